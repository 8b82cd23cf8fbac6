#pragma once

#include <QTest>

// Checks in the helpers that test functions call to make what they test (a file written, a
// window opened). A failed check is recorded as QVERIFY and QCOMPARE record it, then ends the test
// function at once: Qt Test catches the exception and goes on with the next test function,
// instead of running the rest on a fixture that could not be made. Never inside a handler that the
// event loop calls: an exception must not cross it.
namespace testutil {
struct HelperFailed
{};
} // namespace testutil

#define STOP_UNLESS2(condition, message)                                                                               \
    do {                                                                                                               \
        if (!QTest::qVerify(static_cast<bool>(condition), #condition, (message), __FILE__, __LINE__))                  \
            throw testutil::HelperFailed();                                                                            \
    } while (false)

#define STOP_UNLESS(condition) STOP_UNLESS2(condition, "")

#define STOP_UNLESS_EQUAL(actual, expected)                                                                            \
    do {                                                                                                               \
        if (!QTest::qCompare(actual, expected, #actual, #expected, __FILE__, __LINE__))                                \
            throw testutil::HelperFailed();                                                                            \
    } while (false)
