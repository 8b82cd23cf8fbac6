// Built without ThreadSanitizer into every test of the 'tsan' preset (cmake/BilimorTesting.cmake).
//
// Qt is not built with ThreadSanitizer, so TSan cannot see the ordering that Qt's own code gives
// between threads: Qt's mutexes wait on futexes that TSan does not intercept, and its atomics are
// not instrumented. Two orderings of Qt matter to the project's code, which TSan does check:
//
//  - QThreadPool hands a task over to one of its threads through a queue under Qt's mutex.
//    Unseen, everything that the window thread did before it started a task (made the
//    dictionary, captured it in the task) looks like a race with the task's reads on the pool.
//  - A QFuture's state is shared by the future and its promise, and freed with the result in it
//    by whichever of them lets it go last, through a reference count in Qt's code. Unseen, the
//    window thread that drops the last future of an index build looks as if it destroyed the
//    indexes while the pool's thread still wrote them.
//
// The definitions below take the place of Qt's QThreadPool::start(std::function<void()>, int) and
// QFutureInterfaceBase::derefT() in the test programs (the linker prefers a program's own
// definition to that of a shared library, for the calls of the program's code). Each does what
// Qt's does, and tells TSan of the ordering that Qt's gives, and no more: a release before a task
// is queued and an acquire before it runs; a release at every letting go of a future's state and
// an acquire by the one that lets it go last, as an atomic reference count orders them.

#include <QFutureInterfaceBase>
#include <QRunnable>
#include <QThreadPool>

#include <dlfcn.h>
#include <functional>
#include <sanitizer/tsan_interface.h>
#include <utility>

void QThreadPool::start(std::function<void()> functionToRun, int priority)
{
    // A cell of its own for each task, so that one task's hand-over orders nothing else.
    char* handOver = new char;
    QRunnable* runnable = QRunnable::create([handOver, work = std::move(functionToRun)]() mutable {
        __tsan_acquire(handOver);
        delete handOver;
        work();
    });
    __tsan_release(handOver);
    start(runnable, priority);
}

bool QFutureInterfaceBase::derefT() const noexcept
{
    using DerefT = bool (*)(const QFutureInterfaceBase*);
    static const auto qtDerefT = reinterpret_cast<DerefT>(dlsym(RTLD_NEXT, "_ZNK20QFutureInterfaceBase6derefTEv"));
    if (d == nullptr) // a moved-from future has no state
        return qtDerefT(this);
    __tsan_release(d);
    const bool stillReferenced = qtDerefT(this);
    if (!stillReferenced)
        __tsan_acquire(d);
    return stillReferenced;
}
