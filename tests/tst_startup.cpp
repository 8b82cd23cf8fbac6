/*
 * Drives the program's start-up through a scripted tick source, so the splash wait ends on known
 * readings instead of real time. ScriptedTicks replaces the global tick reader for the life of a
 * test. It can run a callback at each reading, which lets a test inspect or click the splash at a
 * chosen moment of the wait. The splash is looked up among the top-level widgets, either visible
 * or merely alive, to tell a hidden splash from a freed one. NameAtFirstWindow watches application
 * events to catch the application name when the first native surface appears.
 */
#include "guitest.h"
#include "mainwindowtest.h"
#include "platform/ticks.h"
#include "platform/widgets/edits.h"
#include "platform/widgets/listbox.h"
#include "testfiles.h"
#include "ui/BilimorU.h"
#include "ui/about.h"
#include "ui/startup.h"

#include <QPlatformSurfaceEvent>
#include <QTemporaryDir>
#include <QWindow>

using namespace testfiles;

namespace {

// A tick count that gives the listed values in turn, then runs on by a second a reading.
class ScriptedTicks
{
public:
    // The lambda captures this, so the object must stay alive and in place for as long as the tick
    // source may be read; the destructor puts the default source back.
    explicit ScriptedTicks(QList<quint32> values) : m_values(std::move(values))
    {
        application::setTickSource([this] { return next(); });
    }
    ~ScriptedTicks() { application::setTickSource({}); }

    int reads = 0;
    std::function<void(int read)> onRead;

private:
    // The callback runs before the value is taken, so it sees the widgets as they are at that
    // reading. With values {0}, the readings give 0, 1000, 2000 and so on.
    quint32 next()
    {
        ++reads;
        if (onRead)
            onRead(reads);
        if (!m_values.isEmpty())
            m_last = m_values.takeFirst();
        else
            m_last += 1000;
        return m_last;
    }
    // Consumed from the front, one per reading.
    QList<quint32> m_values;
    quint32 m_last = 0;
};

// Only a shown splash counts: a hidden but undeleted one gives null.
TForm3* visibleSplash()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* form = qobject_cast<TForm3*>(w); form && form->isVisible())
            return form;
    }
    return nullptr;
}

// Unlike visibleSplash, this also finds a hidden splash, so false means the splash was deleted.
bool splashExists()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (qobject_cast<TForm3*>(w))
            return true;
    }
    return false;
}

// The application's name at the moment the first native window is made.
class NameAtFirstWindow : public QObject
{
public:
    NameAtFirstWindow() { qApp->installEventFilter(this); }
    ~NameAtFirstWindow() override { qApp->removeEventFilter(this); }

    QString name;

protected:
    // The isNull check keeps only the first name seen; returning false lets every event go on to
    // its receiver.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (name.isNull() && event->type() == QEvent::PlatformSurface &&
            static_cast<QPlatformSurfaceEvent*>(event)->surfaceEventType() == QPlatformSurfaceEvent::SurfaceCreated)
            name = QCoreApplication::applicationName();
        return false;
    }
};

} // namespace

class TestStartup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void waitForSplash_data();
    void waitForSplash();
    void splashThenMainWindow();
    void loadMessageOverTheSplash();
    void clicksOnTheSplash();
    void failedCreation();
    void applicationName();
};

// Each row gives the start tick, the readings, and how many readings the wait must take. In the
// first row the elapsed times are 300, 1000, 1999 and 2001, so the wait ends on the fourth, and
// the second row shows that 2000 itself is not enough. In the wrapping row, counted modulo 2^32
// from the start, the readings lie 1023, 1792, 2000 and 2001 ms on.
void TestStartup::waitForSplash_data()
{
    QTest::addColumn<quint32>("start");
    QTest::addColumn<QList<quint32>>("ticks");
    QTest::addColumn<int>("reads");
    QTest::addRow("created within 300 ms") << 1000u << QList<quint32>{1300, 2000, 2999, 3001} << 4;
    QTest::addRow("exactly 2000 ms waits on") << 0u << QList<quint32>{2000, 2000, 2001} << 3;
    QTest::addRow("created in 5 s: one pass") << 0u << QList<quint32>{5000} << 1;
    QTest::addRow("the tick count wraps") << 0xFFFFFC00u << QList<quint32>{0xFFFFFFFF, 0x300, 0x3D0, 0x3D1} << 4;
}

void TestStartup::waitForSplash()
{
    QFETCH(quint32, start);
    QFETCH(QList<quint32>, ticks);
    QFETCH(int, reads);
    ScriptedTicks source(ticks);
    QWidget window;
    auto splash = std::make_unique<TForm3>();
    splash->showAsSplash();
    // The splash is handed over; after the wait the test expects the window shown and no TForm3
    // left at all.
    new SplashWait(std::move(splash), start, window);
    // Right after construction the window must still be hidden: showing it is left to the wait.
    QVERIFY(!window.isVisible());
    QTRY_VERIFY(window.isVisible());
    QCOMPARE(source.reads, reads);
    QVERIFY(!splashExists());
}

void TestStartup::splashThenMainWindow()
{
    QTemporaryDir dir;
    writeDictionary(dir.path(), QStringList{u"Закон|мыйзам"_qs} + fillerEntries(100));
    MessageRecorder messages;
    ScriptedTicks ticks({0, 300, 1500, 2001});
    QList<bool> splashUpAtEachRead;
    TForm1* created = nullptr;
    // Records at each reading whether the splash is up while the main window is not yet shown. The
    // pointer is set by the factory below, so it may still be null on early readings.
    ticks.onRead = [&](int) {
        const TForm3* splash = visibleSplash();
        splashUpAtEachRead.append(splash && (!created || !created->isVisible()));
        if (splash) {
            QCOMPARE(splash->size(), QSize(394, 115));
            QVERIFY(splash->windowFlags().testFlag(Qt::FramelessWindowHint));
            QVERIFY(!splash->Bevel1->isVisible());
            QVERIFY(!splash->TntLabel7->isVisible());
            QVERIFY(!splash->Button1->isVisible());
        }
    };
    // The factory runs inside startBilimor; keeping a raw pointer lets the callback check the
    // window before startBilimor returns.
    const auto form = startBilimor([&] {
        auto window = std::make_unique<TForm1>(dir.path());
        created = window.get();
        return window;
    });
    QVERIFY(form);
    QTRY_VERIFY(form->isVisible());
    // A QVERIFY inside the callback only leaves the lambda, so a failure there is caught here
    // before the remaining checks.
    if (QTest::currentTestFailed())
        return;
    // There is one entry per scripted value: the splash stays up over all four readings.
    QCOMPARE(splashUpAtEachRead, (QList<bool>{true, true, true, true}));
    QVERIFY(!splashExists()); // freed
    QVERIFY(form->isVisible());
    QCOMPARE(application::title(), u"Кевортан"_qs);
    QVERIFY(messages.requests.isEmpty());
}

void TestStartup::loadMessageOverTheSplash()
{
    QTemporaryDir dir; // no dictionary
    MessageRecorder messages;
    bool splashUp = false;
    // The request comes while the missing dictionary is loaded, and the flag tells whether the
    // splash was showing at that moment.
    messages.onRequest = [&](const application::MessageRequest&) { splashUp = visibleSplash() != nullptr; };
    // The second reading is already 2500 past the first, so the wait ends on it.
    ScriptedTicks ticks({0, 2500});
    const auto form = startBilimor([&] { return std::make_unique<TForm1>(dir.path()); });
    QCOMPARE(messages.requests.size(), 1);
    QVERIFY(splashUp);
    QCOMPARE(controlsOf(*form).vords->count(), 0);
}

void TestStartup::clicksOnTheSplash()
{
    QTemporaryDir dir;
    writeDictionary(dir.path(), fillerEntries(100));
    MessageRecorder messages;
    ScriptedTicks ticks({0, 100, 200, 300, 2001});
    TForm1* created = nullptr;
    // Each reading is a step. Clicks on the picture and on the version panel at the second must
    // leave the splash up; a click on the bare panel at the third must hide it.
    ticks.onRead = [&](int read) {
        TForm3* splash = visibleSplash();
        if (read == 2) {
            QVERIFY(splash);
            QTest::mouseClick(splash->Image2, Qt::LeftButton, {}, QPoint(100, 30)); // a picture: nothing
            QTest::mouseClick(splash->Panel1, Qt::LeftButton);                      // the version: nothing
        }
        if (read == 3) {
            QVERIFY(splash);
            QTest::mouseClick(splash->TntPanel1, Qt::LeftButton, {}, QPoint(360, 100)); // the bare panel
        }
        if (read == 4) {
            QVERIFY(!splash);               // hidden at once
            QVERIFY(!created->isVisible()); // the main window waits for the end of the wait
        }
    };
    const auto form = startBilimor([&] {
        auto window = std::make_unique<TForm1>(dir.path());
        created = window.get();
        return window;
    });
    QTRY_VERIFY(form->isVisible());
    if (QTest::currentTestFailed())
        return;
    // All five readings were made, so the click hid the splash without cutting the wait short.
    QCOMPARE(ticks.reads, 5);
}

void TestStartup::failedCreation()
{
    MessageRecorder messages;
    ScriptedTicks ticks({0});
    // The factory throws, so startBilimor must return null, free the splash and report the
    // exception text as an error message.
    const auto form = startBilimor([]() -> std::unique_ptr<TForm1> { throw std::runtime_error("нет памяти"); });
    QVERIFY(!form);
    QVERIFY(!splashExists());
    QCOMPARE(messages.requests.size(), 1);
    QCOMPARE(messages.requests[0].text, u"нет памяти"_qs);
    QCOMPARE(messages.requests[0].icon, application::MessageIcon::Error);
}

void TestStartup::applicationName()
{
    QTemporaryDir dir;
    writeDictionary(dir.path(), fillerEntries(100));
    MessageRecorder messages;
    ScriptedTicks ticks({0, 2001});
    // Another name is set first, so the comparisons show that startBilimor replaced it before the
    // splash got its native window.
    QCoreApplication::setApplicationName(u"tst_startup"_qs);
    // The window system takes the class of the program's windows (WM_CLASS on X11) when the first
    // of them is made, the splash.
    NameAtFirstWindow watch;
    const auto form = startBilimor([&] { return std::make_unique<TForm1>(dir.path()); });
    QVERIFY(form);
    QTRY_VERIFY(form->isVisible());
    QCOMPARE(watch.name, u"Кевортан"_qs);
    QCOMPARE(QCoreApplication::applicationName(), u"Кевортан"_qs);
    QCOMPARE(QGuiApplication::applicationDisplayName(), u"Кевортан"_qs);
    QCOMPARE(application::title(), u"Кевортан"_qs);
    // The caption stays the window's own: the name is not appended to it.
    QCOMPARE(form->windowTitle(), u"Дармелин"_qs);
    QCOMPARE(form->windowHandle()->title(), u"Дармелин"_qs);
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
