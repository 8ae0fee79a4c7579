/*
 * Tests the TimeField control: how it formats a held time, how keys move between and edit its
 * segments, and how focus, the clipboard, the context menu and Escape/Return behave. Each test
 * either builds a bare TimeField or shows one in a TimeWindow, then checks the text, the selected
 * segment, the held Time and TimeChanged counts. Rows from each `_data` slot drive the test of the
 * same name. A fixed clock set through platform::Clock stands in for the current time and is
 * cleared after every test.
 */
#include "controls/TimeField.h"
#include "platform/Clock.h"
#include "support/EditActions.h"
#include "support/KeyScript.h"
#include "support/TestEnvironment.h"

#include <QClipboard>
#include <QDialog>
#include <QPushButton>
#include <QSignalSpy>

using keyscript::Run;

namespace {
// Builds a shared Time set field by field; seconds default to 0, so At(9, 30) is 09:30:00.
std::shared_ptr<Time> At(int h, int m, int s = 0) {
    auto t = std::make_shared<Time>(false);
    t->setHours(h);
    t->setMinutes(m);
    t->setSeconds(s);
    return t;
}

// The time field in a window, focused with the hours selected.
struct TimeWindow : keyscript::Window<TimeField> {
    // Sets Editable and both display switches before handing over the start time, so the first
    // text drawn already uses the row's display form.
    TimeWindow(const std::shared_ptr<Time>& start, bool seconds, bool ampm, bool editable) {
        control->Editable = editable;
        control->setDisplaySeconds(seconds);
        control->setDisplayAMPM(ampm);
        control->setTime(start);
    }
};
} // namespace

// QtTest runs each private slot as a test, calling cleanup after every one; a slot `x_data`
// supplies the rows that `x` reads with QFETCH.
class TestTimeField : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Clears the fixed clock so a time fixed by one test cannot reach the next.
    void cleanup() { platform::Clock::SetFixedNow(std::nullopt); }

    // With no time set, the field takes the fixed clock's time when it opens.
    void opensOnTheCurrentTime() {
        platform::Clock::SetFixedNow(QDateTime(QDate(2023, 6, 15), QTime(14, 37, 52)));
        keyscript::Window<TimeField> w;
        QSignalSpy opened(w.control, &TimeField::Open);
        QVERIFY(w.ShowAndFocus());
        QCOMPARE(opened.count(), 1);
        // Seconds are hidden and the hours still use the 12-hour form without a marker: 14:37
        // shows as "02:37".
        QCOMPARE(w.control->text(), QStringLiteral("02:37"));
        // The held time keeps the seconds that the text hides: 14 * 3600 + 37 * 60 + 52 = 52672.
        QCOMPARE(w.control->Time()->TotalSeconds(), 14 * 3600 + 37 * 60 + 52);
        QVERIFY(!w.control->isReadOnly());
        // Opening selects the hours segment, the first two characters.
        QCOMPARE(w.control->selectedText(), QStringLiteral("02"));
    }

    // setTime takes a copy of the Time given, while Time() hands back the field's own object.
    void timeIsCopiedInAndSharedOut() {
        platform::Clock::SetFixedNow(QDateTime(QDate(2023, 6, 15), QTime(8, 5, 0)));
        TimeField field;
        field.setDisplayAMPM(true);
        auto given = At(13, 30);
        field.setTime(given);
        given->setHours(3);
        // Changing `given` after setTime leaves the field at 13, so the field holds its own copy.
        QCOMPARE(field.Time()->Hours(), 13);
        QCOMPARE(field.text(), QStringLiteral("01:30 PM"));

        // The Time read is the field's own: changing it changes the time, not yet the text.
        field.Time()->setMinutes(45);
        QCOMPARE(field.Time()->Minutes(), 45);
        // Writing through Time() changes the value but does not redraw the text.
        QCOMPARE(field.text(), QStringLiteral("01:30 PM"));
        // Setting the AM/PM switch to the value it already has is expected not to redraw, so the
        // stale minutes stay visible.
        field.setDisplayAMPM(true); // unchanged: no redraw
        QCOMPARE(field.text(), QStringLiteral("01:30 PM"));
        field.setDisplaySeconds(true);
        // Turning seconds on redraws from the held time, which now shows the minutes set through
        // Time().
        QCOMPARE(field.text(), QStringLiteral("01:45:00 PM"));

        // A null time falls back to the clock: 08:05:00 is shown with the seconds and the marker
        // still switched on.
        field.setTime(nullptr);
        QCOMPARE(field.text(), QStringLiteral("08:05:00 AM"));
    }

    // Rows pair a time and display switches with the expected text; 0 h shows as 12 AM, 12 h as 12
    // PM, and 13 h as 01 PM.
    void displayForms_data() {
        QTest::addColumn<int>("h");
        QTest::addColumn<int>("m");
        QTest::addColumn<int>("s");
        QTest::addColumn<bool>("seconds");
        QTest::addColumn<bool>("ampm");
        QTest::addColumn<QString>("text");
        QTest::newRow("midnight") << 0 << 0 << 0 << false << true << "12:00 AM";
        QTest::newRow("noon") << 12 << 0 << 0 << false << true << "12:00 PM";
        QTest::newRow("00:05") << 0 << 5 << 0 << false << true << "12:05 AM";
        QTest::newRow("13:30") << 13 << 30 << 0 << false << true << "01:30 PM";
        QTest::newRow("13:30 no marker") << 13 << 30 << 0 << false << false << "01:30";
        QTest::newRow("seconds") << 23 << 59 << 59 << true << true << "11:59:59 PM";
        QTest::newRow("seconds no marker") << 9 << 8 << 7 << true << false << "09:08:07";
    }

    // Display switches are set before the time, as in TimeWindow.
    void displayForms() {
        QFETCH(int, h);
        QFETCH(int, m);
        QFETCH(int, s);
        QFETCH(bool, seconds);
        QFETCH(bool, ampm);
        QFETCH(QString, text);
        TimeField field;
        field.setDisplaySeconds(seconds);
        field.setDisplayAMPM(ampm);
        field.setTime(At(h, m, s));
        QCOMPARE(field.text(), text);
    }

    // Keys typed into a focused field with the hours selected. Display: "" hours and minutes, "A" with
    // AM/PM, "S" with seconds, "SA" with both.
    void keys_data() {
        // Columns are the start time, display letters, whether the field is editable, the key
        // script, and then the expected text, selected segment, held time and number of
        // TimeChanged signals.
        QTest::addColumn<QTime>("start");
        QTest::addColumn<QString>("display");
        QTest::addColumn<bool>("editable");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QTime>("time");
        QTest::addColumn<int>("changes");
        // Moving between segments.
        QTest::newRow("left to AM/PM") << QTime(9, 30) << "A" << true << "L"
                                       << "09:30 AM"
                                       << "AM" << QTime(9, 30) << 0;
        QTest::newRow("left right") << QTime(9, 30) << "A" << true << "L R"
                                    << "09:30 AM"
                                    << "09" << QTime(9, 30) << 0;
        // With only hours and minutes there are two segments, so one step right reaches the
        // minutes and a second wraps back to the hours.
        QTest::newRow("right cycle of two") << QTime(9, 30) << "" << true << "R"
                                            << "09:30"
                                            << "30" << QTime(9, 30) << 0;
        QTest::newRow("right back to hours") << QTime(9, 30) << "" << true << "R R"
                                             << "09:30"
                                             << "09" << QTime(9, 30) << 0;
        // Left from the first segment wraps to the last one.
        QTest::newRow("left from hours, 2 segments") << QTime(9, 30) << "" << true << "L"
                                                     << "09:30"
                                                     << "30" << QTime(9, 30) << 0;
        QTest::newRow("right through four") << QTime(9, 30, 15) << "SA" << true << "R R R"
                                            << "09:30:15 AM"
                                            << "AM" << QTime(9, 30, 15) << 0;
        QTest::newRow("right wraps from four") << QTime(9, 30, 15) << "SA" << true << "R R R R"
                                               << "09:30:15 AM"
                                               << "09" << QTime(9, 30, 15) << 0;
        QTest::newRow("left through four") << QTime(9, 30, 15) << "SA" << true << "L L L L"
                                           << "09:30:15 AM"
                                           << "09" << QTime(9, 30, 15) << 0;
        QTest::newRow("tab and shift-tab") << QTime(9, 30) << "A" << true << "T T S"
                                           << "09:30 AM"
                                           << "30" << QTime(9, 30) << 0;
        // A read-only field still moves between segments: Tab goes to the minutes, Right to AM,
        // Left back to the minutes.
        QTest::newRow("read-only moves") << QTime(9, 30) << "A" << false << "T R L"
                                         << "09:30 AM"
                                         << "30" << QTime(9, 30) << 0;
        // Stepping.
        QTest::newRow("hour up 11:15 PM") << QTime(23, 15) << "A" << true << "U"
                                          << "12:15 AM"
                                          << "12" << QTime(0, 15) << 1;
        // Stepping the hours wraps around the day: 00:15 down gives 23:15, shown as 11:15 PM, with
        // one TimeChanged.
        QTest::newRow("hour down 12:15 AM") << QTime(0, 15) << "A" << true << "D"
                                            << "11:15 PM"
                                            << "11" << QTime(23, 15) << 1;
        // A minute step carries into the hours and past midnight: 23:59 up gives 00:00, while the
        // selection stays on the minutes.
        QTest::newRow("minute up 11:59 PM") << QTime(23, 59) << "A" << true << "R U"
                                            << "12:00 AM"
                                            << "00" << QTime(0, 0) << 1;
        // A minute step down borrows from the hours: 10:00 gives 09:59.
        QTest::newRow("minute down carries") << QTime(10, 0) << "A" << true << "R D"
                                             << "09:59 AM"
                                             << "59" << QTime(9, 59) << 1;
        // Stepping the AM/PM segment shifts the time by twelve hours: 09:30 becomes 21:30.
        QTest::newRow("AM/PM up") << QTime(9, 30) << "A" << true << "L U"
                                  << "09:30 PM"
                                  << "PM" << QTime(21, 30) << 1;
        QTest::newRow("AM/PM down") << QTime(21, 30) << "A" << true << "L D"
                                    << "09:30 AM"
                                    << "AM" << QTime(9, 30) << 1;
        // Seconds carry into the minutes: 10:30:59 up gives 10:31:00.
        QTest::newRow("second up carries") << QTime(10, 30, 59) << "SA" << true << "R R U"
                                           << "10:31:00 AM"
                                           << "00" << QTime(10, 31) << 1;
        // Without AM/PM the seconds are the last of three segments, so Left from the hours reaches
        // them.
        QTest::newRow("second down") << QTime(10, 30, 0) << "S" << true << "L D"
                                     << "10:29:59"
                                     << "59" << QTime(10, 29, 59) << 1;
        QTest::newRow("AM/PM after seconds") << QTime(10, 30, 0) << "SA" << true << "L U"
                                             << "10:30:00 PM"
                                             << "PM" << QTime(22, 30) << 1;
        // Every step emits TimeChanged, four in all, even though the time ends where it started.
        QTest::newRow("step raises each time") << QTime(9, 30) << "A" << true << "U D U D"
                                               << "09:30 AM"
                                               << "09" << QTime(9, 30) << 4;
        // Typing hours: the digit rule works on the 24-hour hours.
        QTest::newRow("hours 1 2") << QTime(9, 30) << "A" << true << "1 2"
                                   << "12:30 PM"
                                   << "12" << QTime(12, 30) << 2;
        // Typing into the hours replaces the 24-hour value, so 15:00 followed by "1" becomes 01:00
        // AM, not 01:00 PM.
        QTest::newRow("hours 1") << QTime(15, 0) << "A" << true << "1"
                                 << "01:00 AM"
                                 << "01" << QTime(1, 0) << 1;
        // The rows fit one rule: the last digit of the current value times ten plus the typed
        // digit is kept if it is in range, otherwise the typed digit alone. From 9, "2" gives 92,
        // which is out of range, so 2; then "5" gives 25, also out of range, so 5.
        QTest::newRow("hours 2 5") << QTime(9, 30) << "A" << true << "2 5"
                                   << "05:30 AM"
                                   << "05" << QTime(5, 30) << 2;
        // From 9: "2" gives 2, "3" gives 23, and "0" gives 30, which is out of range, so 0 (12:00
        // AM).
        QTest::newRow("hours 2 3 0") << QTime(9, 0) << "A" << true << "2 3 0"
                                     << "12:00 AM"
                                     << "12" << QTime(0, 0) << 3;
        QTest::newRow("hours 2 3") << QTime(9, 0) << "A" << true << "2 3"
                                   << "11:00 PM"
                                   << "11" << QTime(23, 0) << 2;
        // Typing minutes and seconds.
        QTest::newRow("minutes 4 5") << QTime(10, 30) << "A" << true << "R 4 5"
                                     << "10:45 AM"
                                     << "45" << QTime(10, 45) << 2;
        // From 30: 04, 45, 56, then 60 is out of range, so 00; four TimeChanged signals.
        QTest::newRow("minutes 4 5 6 0") << QTime(10, 30) << "A" << true << "R 4 5 6 0"
                                         << "10:00 AM"
                                         << "00" << QTime(10, 0) << 4;
        // The rule also builds on the value already there: minutes 05 followed by "0" give 50.
        QTest::newRow("minutes 5 then 0") << QTime(10, 5) << "A" << true << "R 0"
                                          << "10:50 AM"
                                          << "50" << QTime(10, 50) << 1;
        QTest::newRow("minutes 6 then 0") << QTime(10, 6) << "A" << true << "R 0"
                                          << "10:00 AM"
                                          << "00" << QTime(10, 0) << 1;
        // 09 followed by "9" gives 99, out of range, so 9 again; the time is unchanged and no
        // signal fires.
        QTest::newRow("minutes 9 then 9") << QTime(10, 9) << "A" << true << "R 9"
                                          << "10:09 AM"
                                          << "09" << QTime(10, 9) << 0;
        // Seconds follow the same rule: 00, then 03, then 37.
        QTest::newRow("seconds 3 7") << QTime(10, 30, 0) << "SA" << true << "R R 3 7"
                                     << "10:30:37 AM"
                                     << "37" << QTime(10, 30, 37) << 2;
        // AM/PM letters.
        QTest::newRow("A before noon") << QTime(9, 0) << "A" << true << "L A"
                                       << "09:00 AM"
                                       << "AM" << QTime(9, 0) << 0;
        // "P" on a morning time adds twelve hours: 09:00 becomes 21:00.
        QTest::newRow("P before noon") << QTime(9, 0) << "A" << true << "L P"
                                       << "09:00 PM"
                                       << "PM" << QTime(21, 0) << 1;
        // Lower-case letters are accepted: "a" turns 21:00 into 09:00.
        QTest::newRow("a after noon") << QTime(21, 0) << "A" << true << "L a"
                                      << "09:00 AM"
                                      << "AM" << QTime(9, 0) << 1;
        // "P" on a time already PM changes nothing and emits no signal.
        QTest::newRow("P at noon") << QTime(12, 0) << "A" << true << "L P"
                                   << "12:00 PM"
                                   << "PM" << QTime(12, 0) << 0;
        // Keys the segment has no use for are consumed without effect.
        QTest::newRow("letter in hours") << QTime(9, 0) << "A" << true << "x"
                                         << "09:00 AM"
                                         << "09" << QTime(9, 0) << 0;
        // The keys in these rows are swallowed: the text, selection and time stay as they were.
        QTest::newRow("letter in minutes") << QTime(9, 0) << "A" << true << "R A"
                                           << "09:00 AM"
                                           << "00" << QTime(9, 0) << 0;
        QTest::newRow("digit in AM/PM") << QTime(9, 0) << "A" << true << "L 5"
                                        << "09:00 AM"
                                        << "AM" << QTime(9, 0) << 0;
        // Backspace does not clear the hours.
        QTest::newRow("backspace in hours") << QTime(9, 0) << "A" << true << "BS"
                                            << "09:00 AM"
                                            << "09" << QTime(9, 0) << 0;
        // Not editable: stepping and typing change nothing.
        QTest::newRow("read-only up") << QTime(9, 0) << "A" << false << "U D"
                                      << "09:00 AM"
                                      << "09" << QTime(9, 0) << 0;
        // Moves still work when read-only, so the selection reaches the minutes, but the digits
        // are ignored.
        QTest::newRow("read-only digit") << QTime(9, 0) << "A" << false << "1 R 5"
                                         << "09:00 AM"
                                         << "00" << QTime(9, 0) << 0;
    }

    void keys() {
        QFETCH(QTime, start);
        QFETCH(QString, display);
        QFETCH(bool, editable);
        QFETCH(QString, keys);
        QFETCH(QString, text);
        QFETCH(QString, selected);
        QFETCH(QTime, time);
        QFETCH(int, changes);
        // The display letters map to the switches: "S" turns seconds on and "A" turns AM/PM on.
        TimeWindow w(At(start.hour(), start.minute(), start.second()), display.contains(QLatin1Char('S')),
                     display.contains(QLatin1Char('A')), editable);
        QVERIFY(w.ShowAndFocus());
        // Before any key, the first two characters (the hours) must be selected.
        QCOMPARE(w.control->selectedText(), w.control->text().left(2));
        // The spy starts after opening, so only changes caused by the keys are counted.
        QSignalSpy changed(w.control, &TimeField::TimeChanged);
        Run(w.control, keys);
        QCOMPARE(w.control->text(), text);
        QCOMPARE(w.control->selectedText(), selected);
        const auto t = w.control->Time();
        // Rebuilds a QTime from the held fields so it can be compared with the row's expected
        // time.
        QCOMPARE(QTime(int(t->Hours()), int(t->Minutes()), int(t->Seconds())), time);
        QCOMPARE(changed.count(), changes);
        // The keys in the rows never move focus out of the field.
        QVERIFY(w.control->hasFocus());
    }

    // SelectionValue is the number behind the selected segment at 21:08:07: the hours give 21 in
    // the 24-hour form, not 9.
    void selectionValue_data() {
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<qint64>("value");
        QTest::newRow("hours") << "SA"
                               << "" << qint64(21);
        QTest::newRow("minutes") << "SA"
                                 << "R" << qint64(8);
        QTest::newRow("seconds") << "SA"
                                 << "R R" << qint64(7);
        // The AM/PM segment gives 1 here, for a PM time, whether it follows the seconds or the
        // minutes.
        QTest::newRow("AM/PM after seconds") << "SA"
                                             << "L" << qint64(1);
        QTest::newRow("AM/PM third") << "A"
                                     << "L" << qint64(1);
    }

    // Every row uses 21:08:07 and an editable field.
    void selectionValue() {
        QFETCH(QString, display);
        QFETCH(QString, keys);
        QFETCH(qint64, value);
        TimeWindow w(At(21, 8, 7), display.contains(QLatin1Char('S')), display.contains(QLatin1Char('A')),
                     true);
        QVERIFY(w.ShowAndFocus());
        Run(w.control, keys);
        QCOMPARE(w.control->SelectionValue(), value);
    }

    // Tab moves on from the last segment only while the field is not editable; an editable field keeps
    // the focus there. Shift-Tab alike from the first segment.
    void tabAtTheEnds() {
        // Read-only: two Tabs reach AM, and a third passes focus to the next widget and clears the
        // field's selection.
        TimeWindow w(At(9, 30), false, true, false);
        QVERIFY(w.ShowAndFocus());
        Run(w.control, QStringLiteral("T T"));
        QCOMPARE(w.control->selectedText(), QStringLiteral("AM"));
        Run(w.control, QStringLiteral("T"));
        QVERIFY(w.after->hasFocus());
        QVERIFY(!w.control->hasSelectedText());

        // Once editable, Tab on the last segment and Shift-Tab on the first keep the focus and the
        // selection in the field.
        w.control->Editable = true;
        QVERIFY(w.ShowAndFocus());
        Run(w.control, QStringLiteral("L T"));
        QVERIFY(w.control->hasFocus());
        QCOMPARE(w.control->selectedText(), QStringLiteral("AM"));
        Run(w.control, QStringLiteral("R S"));
        QVERIFY(w.control->hasFocus());
        QCOMPARE(w.control->selectedText(), QStringLiteral("09"));
    }

    // In "09:30 AM", a caret at 4 lies inside "30" and a caret at 7 inside "AM"; each selects its
    // whole segment.
    void focusSelectsTheSegmentUnderTheCaret() {
        TimeWindow w(At(9, 30), false, true, true);
        QVERIFY(w.ShowAndFocus());
        w.control->setCursorPosition(4);
        QCOMPARE(w.control->selectedText(), QStringLiteral("30"));
        w.control->setCursorPosition(7);
        QCOMPARE(w.control->selectedText(), QStringLiteral("AM"));
        w.after->setFocus();
        QVERIFY(!w.control->hasSelectedText());
        // Losing focus drops the selection and leaves the caret at 6, where the AM segment starts.
        QCOMPARE(w.control->cursorPosition(), 6);
        w.control->setFocus(Qt::MouseFocusReason);
        // Focus gained by mouse selects the segment under the caret again.
        QCOMPARE(w.control->selectedText(), QStringLiteral("AM"));
    }

    // The text always shows the time the field holds: an edit of the text field's own (a paste, say) is
    // undone at once.
    void textAlwaysShowsTheTime() {
        // The pasted "05:00 PM" is rejected: the text reverts and the held hours stay 9.
        TimeWindow w(At(9, 30), false, true, true);
        QVERIFY(w.ShowAndFocus());
        QApplication::clipboard()->setText(QStringLiteral("05:00 PM"));
        w.control->selectAll();
        w.control->paste();
        QCOMPARE(w.control->text(), QStringLiteral("09:30 AM"));
        QCOMPARE(w.control->Time()->Hours(), 9);
    }

    // The field is edited by keys only: its context menu greys the entries that would edit the text and
    // leaves Copy and Select All.
    void contextMenuOffersNoEditing() {
        // The clipboard holds text first, so a greyed Paste shows a rule of the field rather than
        // an empty clipboard.
        TimeWindow w(At(9, 30), false, true, true);
        QVERIFY(w.ShowAndFocus());
        QApplication::clipboard()->setText(QStringLiteral("05:00 PM"));
        QMenu* menu = testenv::OpenContextMenu(w.control);
        QVERIFY(menu);
        for (const char* name : {"Undo", "Redo", "Cut", "Paste", "Delete"}) {
            const QAction* entry = testenv::MenuEntry(menu, QString::fromLatin1(name));
            QVERIFY2(entry, name);
            QVERIFY2(!entry->isEnabled(), name);
        }
        QVERIFY(testenv::MenuEntry(menu, QStringLiteral("Select All"))->isEnabled());
        // Escape closes the menu; QTRY waits until no popup is active before the next menu opens.
        QTest::keyClick(menu, Qt::Key_Escape);
        QTRY_VERIFY(!QApplication::activePopupWidget());
        // Copy takes only the selected hours and leaves the text and the selection as they were.
        QVERIFY(testenv::ChooseFromContextMenu(w.control, QStringLiteral("Copy")));
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("09"));
        QCOMPARE(w.control->text(), QStringLiteral("09:30 AM"));
        QCOMPARE(w.control->selectedText(), QStringLiteral("09"));
    }

    // Escape and Return go on to the window even in an editable field, which consumes every other key.
    void escapeAndReturnReachTheWindow() {
        // The OK button is the dialog's default, so a Return that reaches the dialog clicks it.
        QDialog dialog;
        auto* field = new TimeField(&dialog);
        auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
        ok->setDefault(true);
        QSignalSpy clicked(ok, &QPushButton::clicked);
        field->Editable = true;
        field->setDisplayAMPM(true);
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        // Focus by Tab must leave a segment selected, as in an opened field.
        field->setFocus(Qt::TabFocusReason);
        QVERIFY(field->hasSelectedText());
        QTest::keyClick(field, Qt::Key_Return);
        QTest::keyClick(field, Qt::Key_Enter);
        // Return and Enter each reach the default button, which clicks it twice.
        QCOMPARE(clicked.count(), 2);
        QTest::keyClick(field, Qt::Key_Escape);
        // Escape reaches the dialog, which closes it as rejected.
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }
};

VELANTRY_TEST_MAIN(TestTimeField)
#include "tst_time_field.moc"
