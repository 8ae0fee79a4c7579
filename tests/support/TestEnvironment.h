#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QtTest>
#include <chrono>

#ifdef QT_WIDGETS_LIB
#include "platform/AccessibleTrees.h"
#include "platform/LineEditSelections.h"
#include <QApplication>
#define VELANTRY_TEST_APPLICATION QApplication
#else
#include <QGuiApplication>
#define VELANTRY_TEST_APPLICATION QGuiApplication
#endif

namespace testenv {

// How long the watcher (see PrepareEnvironment) keeps trying to remove a home folder before it looks a
// last time and gives up.
inline constexpr std::chrono::milliseconds WatcherPatience{10000};

// Before the application object exists: HOME, XDG_* and TMPDIR point into a fresh temporary folder, and
// the time zone, language, window platform and the test functions' time limit (`functionSeconds`, see
// velantry_add_test) are fixed unless the test runner already set them. A
// watcher process, started with the folder, removes it once this process has ended, however it ends
// (a crash, an abort at a function's time limit, killed by the test runner), unless this process
// removed it itself. This process becomes a child subreaper: a process that a test started stays below
// it when its own parent ends. There is no session bus. With VELANTRY_TEST_XVFB set, as CTest sets it for
// the tests on X11, the test runs on an X server of its own (Xvfb), which ends with it.
void PrepareEnvironment(int functionSeconds);
// After PrepareEnvironment, before the application object exists, for a test of what an assistive tool (a
// screen reader) meets: a session as a screen reader has it, of the test's own. A session bus (it replaces
// the test's "no session bus") and on it the desktop's launcher of the accessibility bus (at-spi2-core), with
// accessibility on; they and the accessibility bus end with the test process, and their sockets and logs lie
// in its home folder. Qt's bridge on X11 (an XVFB test) finds the accessibility bus through the launcher and
// takes accessibility for being in use (QAccessible::isActive()) once the event loop has run. On failure it
// says why and ends the program.
void StartAccessibilityBus();
// After the application object exists: organisation and application names, the contents folder of the
// build, and default hooks so that no test ever blocks on a message box, a file dialog or a browser.
void AfterGuiApplication();
// AfterGuiApplication, and in a test of widgets what the program's application object sets up for them:
// every line edit's selection mended after a Redo (platform::MendLineEditSelections), and what a screen
// reader gets of every tree view (platform::MendAccessibleTrees). Each test's own file has its own copy
// (static), made as that file is built: with widgets or without.
static inline void AfterApplication() {
    AfterGuiApplication();
#ifdef QT_WIDGETS_LIB
    platform::MendLineEditSelections();
    platform::MendAccessibleTrees();
#endif
}
// The temporary home folder of this test run.
QString HomeFolder();
// After the tests have run: ends the programs the tests started and left running (those below the test
// process, and those that carry the mark that the test process gives every program it starts; never a
// program that someone else started in the folder) and removes the folder with everything in it,
// folders a test left read-only included. What it cannot remove, the watcher removes once this process
// has ended. Does nothing in a forked child of the test process.
void RemoveHome();
// The source tree, for fixture files: the one this test was built from, unless VELANTRY_SOURCE_DIR
// names another.
QString SourceFolder();
// The build's contents folder (Help, Resources, blank.htm beside bin/), unless VELANTRY_CONTENTS_DIR
// names another.
QString ContentsFolder();
// Runs this test program again, as a process of its own with `environment`, and waits at most `ms` for it
// to end (then ends it). True when it ended by itself with status 0; otherwise its output goes to stderr
// and `why` says how it ended.
bool RunThisProgramAgain(const QProcessEnvironment& environment, int ms, QString& why);

} // namespace testenv

// The test functions' time limit in seconds, as velantry_add_test gives it, so that a test run without
// CTest has the same.
#ifndef VELANTRY_TEST_FUNCTION_TIMEOUT
#define VELANTRY_TEST_FUNCTION_TIMEOUT 270
#endif

#define VELANTRY_TEST_MAIN(TestObject)                                                                       \
    int main(int argc, char** argv) {                                                                        \
        testenv::PrepareEnvironment(VELANTRY_TEST_FUNCTION_TIMEOUT);                                         \
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);                                         \
        VELANTRY_TEST_APPLICATION app(argc, argv);                                                           \
        testenv::AfterApplication();                                                                         \
        TestObject tc;                                                                                       \
        const int result = QTest::qExec(&tc, argc, argv);                                                    \
        testenv::RemoveHome();                                                                               \
        return result;                                                                                       \
    }
