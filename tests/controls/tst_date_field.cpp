/*
 * Tests a line edit that shows a date as month, day and year segments, with an optional month name
 * and a weekday in parentheses, and edits it one segment at a time. Each test fixes the clock
 * through platform::Clock::SetFixedNow, so that a missing date falls back to a known time and the
 * range of typed years is known, and cleanup clears the clock again. Most tests build a
 * DateWindow, drive it with keyscript::Run key scripts ("R", "L", "T", "S", "U", "D", digits), and
 * then check the text, the selected segment, Date(), the count of DateChanged signals and where
 * the focus is.
 */
#include "controls/DateField.h"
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
// The date field in a window, opened on `start` with the clock at `today`, focused with the month
// selected.
struct DateWindow : keyscript::Window<DateField> {
    // The clock is fixed before anything else because the field reads it for typed years. The
    // start time 14:37:52 lets keys() check that no edit touches the time of day. With the default
    // today of 15 June 2023, typed years run from 1904 to 2028.
    DateWindow(const QDate& start, bool editable, const QDate& today = QDate(2023, 6, 15)) {
        platform::Clock::SetFixedNow(QDateTime(today, QTime(10, 0)));
        control->Editable = editable;
        control->setDate(QDateTime(start, QTime(14, 37, 52)));
    }
};
} // namespace

// Each private slot is one test, and a slot ending in _data supplies the rows for the test of the
// same name.
class TestDateField : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs after every test function, so a fixed clock from one test never reaches the next one.
    void cleanup() { platform::Clock::SetFixedNow(std::nullopt); }

    // With no date set, the field opens on the clock's date and time, 5 June 2023 08:09:10, and it
    // shows only the date.
    void opensOnTodayReadOnly() {
        platform::Clock::SetFixedNow(QDateTime(QDate(2023, 6, 5), QTime(8, 9, 10)));
        keyscript::Window<DateField> w;
        w.control->setReadOnly(false); // as a form's layout does; opening makes the field read-only
        // Showing and focusing the field must emit Open exactly once.
        QSignalSpy opened(w.control, &DateField::Open);
        QVERIFY(w.ShowAndFocus());
        QCOMPARE(opened.count(), 1);
        QCOMPARE(w.control->text(), QStringLiteral("06/05/2023"));
        QCOMPARE(w.control->Date(), QDateTime(QDate(2023, 6, 5), QTime(8, 9, 10)));
        QVERIFY(w.control->isReadOnly());
        QCOMPARE(w.control->selectedText(), QStringLiteral("06")); // Tab selected all: the month
        // Typing, pasting and cutting change nothing of the read-only text.
        QApplication::clipboard()->setText(QStringLiteral("12/12/2012"));
        // Paste, cut, a typed letter and BackSpace are each tried in turn, and the read-only text
        // must survive all four.
        QTest::keyClick(w.control, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(w.control, Qt::Key_X, Qt::ControlModifier);
        Run(w.control, QStringLiteral("x BS"));
        QCOMPARE(w.control->text(), QStringLiteral("06/05/2023"));
    }

    // The date and time given are kept whole. Moving the caller's copy on three days afterwards
    // leaves the field at 5 March.
    void dateValueIsCopiedInAndSharedOut() {
        platform::Clock::SetFixedNow(QDateTime(QDate(2023, 6, 15), QTime(10, 0)));
        DateField field;
        QDateTime given(QDate(2024, 3, 5), QTime(14, 37, 52));
        field.setDate(given);
        given = given.addDays(3);
        QCOMPARE(field.Date(), QDateTime(QDate(2024, 3, 5), QTime(14, 37, 52))); // time of day kept
        QCOMPARE(field.text(), QStringLiteral("03/05/2024"));

        // The value read is the field's own: changing it changes the date, not yet the text.
        field.Date().setTime(QTime(9, 30));
        // Date() hands back the stored value itself, so the setTime and this assignment change the
        // field's date to 6 March at 09:30. The text is not rebuilt by this and still reads
        // 03/05/2024.
        field.Date() = field.Date().addDays(1);
        QCOMPARE(field.Date(), QDateTime(QDate(2024, 3, 6), QTime(9, 30)));
        QCOMPARE(field.text(), QStringLiteral("03/05/2024"));

        // Both nullopt and an invalid QDateTime fall back to the clock's now, 15 June 2023 at
        // 10:00, time of day included, and the text is rebuilt from that value.
        field.setDate(std::nullopt);
        QCOMPARE(field.Date(), QDateTime(QDate(2023, 6, 15), QTime(10, 0)));
        field.setDate(QDateTime());
        QCOMPARE(field.Date(), QDateTime(QDate(2023, 6, 15), QTime(10, 0)));
        QCOMPARE(field.text(), QStringLiteral("06/15/2023"));
    }

    // The month and day are padded to two digits and the year is not, so year 987 shows as "987".
    // The month name replaces the month digits, and the weekday goes in parentheses after the
    // year.
    void displayForms_data() {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<bool>("monthName");
        QTest::addColumn<bool>("dayName");
        QTest::addColumn<QString>("text");
        QTest::newRow("digits") << QDate(2024, 3, 5) << false << false << "03/05/2024";
        QTest::newRow("month name") << QDate(2024, 3, 5) << true << false << "March/05/2024";
        QTest::newRow("day name") << QDate(2024, 3, 5) << false << true << "03/05/2024 (Tuesday)";
        QTest::newRow("both") << QDate(2024, 3, 5) << true << true << "March/05/2024 (Tuesday)";
        QTest::newRow("two-digit parts") << QDate(2023, 12, 31) << false << false << "12/31/2023";
        QTest::newRow("short year") << QDate(987, 1, 2) << false << false << "01/02/987";
    }

    // The date is set first, and each display setter then rebuilds the text from it.
    void displayForms() {
        QFETCH(QDate, date);
        QFETCH(bool, monthName);
        QFETCH(bool, dayName);
        QFETCH(QString, text);
        DateField field;
        field.setDate(QDateTime(date, QTime(12, 0)));
        field.setDisplayMonthName(monthName);
        field.setDisplayDayName(dayName);
        QCOMPARE(field.text(), text);
        QCOMPARE(field.DisplayMonthName(), monthName);
        QCOMPARE(field.DisplayDayName(), dayName);
    }

    // Date() is changed to 1 January 2025 without the text being rebuilt. Setting each flag to
    // false, which the field evidently already holds, leaves the 2024 text in place. Turning the
    // day name on changes a flag, so the text is rebuilt from the current Date(): "01/01/2025
    // (Wednesday)".
    void displaySetterRebuildsOnlyOnChange() {
        DateField field;
        field.setDate(QDateTime(QDate(2024, 3, 5), QTime(12, 0)));
        field.Date() = QDateTime(QDate(2025, 1, 1), QTime(12, 0));
        field.setDisplayDayName(false);
        field.setDisplayMonthName(false);
        QCOMPARE(field.text(), QStringLiteral("03/05/2024"));
        field.setDisplayDayName(true);
        QCOMPARE(field.text(), QStringLiteral("01/01/2025 (Wednesday)"));
    }

    // Where the caret lands decides the segment selected; the slashes belong to the segment before them
    // and the weekday suffix to the year.
    void caretSelectsItsSegment_data() {
        // The positions refer to "03/05/2024 (Tuesday)". Positions 0 to 2 select the month (2 is
        // its slash), 3 to 5 the day, 6 to 10 the year, and position 15, inside the weekday, also
        // selects the year.
        QTest::addColumn<int>("caret");
        QTest::addColumn<QString>("selected");
        QTest::newRow("start") << 0 << "03";
        QTest::newRow("slash after month") << 2 << "03";
        QTest::newRow("day") << 3 << "05";
        QTest::newRow("slash after day") << 5 << "05";
        QTest::newRow("year") << 6 << "2024";
        QTest::newRow("end of year") << 10 << "2024";
        QTest::newRow("weekday suffix") << 15 << "2024";
    }

    // Placing the caret while the field has focus widens it to the whole segment the caret is in.
    void caretSelectsItsSegment() {
        QFETCH(int, caret);
        QFETCH(QString, selected);
        DateWindow w(QDate(2024, 3, 5), true);
        w.control->setDisplayDayName(true);
        QVERIFY(w.ShowAndFocus());
        w.control->setCursorPosition(caret);
        QCOMPARE(w.control->selectedText(), selected);
    }

    // Without focus, a bare caret is left where it is and nothing is selected. A selection of one
    // character at position 7, inside the year, is still widened to "2024".
    void withoutFocusOnlyASelectionIsWidened() {
        DateWindow w(QDate(2024, 3, 5), true);
        QVERIFY(w.ShowAndFocus());
        w.after->setFocus();
        QVERIFY(!w.control->hasSelectedText());
        w.control->setCursorPosition(4);
        QVERIFY(!w.control->hasSelectedText());
        QCOMPARE(w.control->cursorPosition(), 4);
        w.control->setSelection(7, 1);
        QCOMPARE(w.control->selectedText(), QStringLiteral("2024"));
    }

    // Keys typed into a focused field with the month selected; the clock stands at 15 June 2023, so
    // typed years run from 1904 to 2028.
    void keys_data() {
        // text and selected describe what is shown after the keys, date is the stored value, and
        // changes counts the DateChanged signals.
        QTest::addColumn<QDate>("start");
        QTest::addColumn<bool>("editable");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<int>("changes");
        // This date is both the starting date and the default today of DateWindow.
        const QDate jun15(2023, 6, 15);
        // Moving between segments.
        QTest::newRow("right to day") << jun15 << true << "R"
                                      << "06/15/2023"
                                      << "15" << jun15 << 0;
        // Right from the year wraps back to the month, so three Rights from the month end where
        // they began.
        QTest::newRow("right cycles") << jun15 << true << "R R R"
                                      << "06/15/2023"
                                      << "06" << jun15 << 0;
        // Left from the month wraps round to the year.
        QTest::newRow("left wraps to year") << jun15 << true << "L"
                                            << "06/15/2023"
                                            << "2023" << jun15 << 0;
        QTest::newRow("left from year") << jun15 << true << "L L"
                                        << "06/15/2023"
                                        << "15" << jun15 << 0;
        QTest::newRow("tab to day and year") << jun15 << true << "T T"
                                             << "06/15/2023"
                                             << "2023" << jun15 << 0;
        QTest::newRow("shift-tab back") << jun15 << true << "T T S"
                                        << "06/15/2023"
                                        << "15" << jun15 << 0;
        // A read-only field still moves between segments with the arrows and with Tab and
        // Shift-Tab.
        QTest::newRow("read-only moves") << jun15 << false << "R T S L"
                                         << "06/15/2023"
                                         << "06" << jun15 << 0;
        // Month entry.
        QTest::newRow("month 1 2") << jun15 << true << "1 2"
                                   << "12/15/2023"
                                   << "12" << QDate(2023, 12, 15) << 1;
        // 15 is not a month, so the second digit is refused and the month goes back to 06, the
        // shown 1 included.
        QTest::newRow("month 1 5 refused") << jun15 << true << "1 5"
                                           << "06/15/2023"
                                           << "06" << jun15 << 0;
        QTest::newRow("month 0 0 refused") << jun15 << true << "0 0"
                                           << "06/15/2023"
                                           << "06" << jun15 << 0;
        // A lone 1 is shown as 01 but not yet stored, because it could begin 10, 11 or 12.
        QTest::newRow("month 1 shown") << jun15 << true << "1"
                                       << "01/15/2023"
                                       << "01" << jun15 << 0;
        // A 7 is shown but not stored while the month segment stays selected. Leaving the segment,
        // as in the next two rows, stores it and emits one change.
        QTest::newRow("month 7 waits") << jun15 << true << "7"
                                       << "07/15/2023"
                                       << "07" << jun15 << 0;
        QTest::newRow("month 7 right") << jun15 << true << "7 R"
                                       << "07/15/2023"
                                       << "15" << QDate(2023, 7, 15) << 1;
        QTest::newRow("month 7 tab") << jun15 << true << "7 T"
                                     << "07/15/2023"
                                     << "15" << QDate(2023, 7, 15) << 1;
        // Left from the month wraps to the year and stores the pending 9.
        QTest::newRow("month 9 left") << jun15 << true << "9 L"
                                      << "09/15/2023"
                                      << "2023" << QDate(2023, 9, 15) << 1;
        // Typing the month the date already has emits no DateChanged.
        QTest::newRow("same month") << jun15 << true << "0 6"
                                    << "06/15/2023"
                                    << "06" << jun15 << 0;
        // 31 January with month 02 gives 31 February, which rolls over into March. 2023 is not a
        // leap year, so February has 28 days and 31 − 28 puts the date on 3 March.
        QTest::newRow("month carries the day") << QDate(2023, 1, 31) << true << "0 2"
                                               << "03/03/2023"
                                               << "03" << QDate(2023, 3, 3) << 1;
        // A letter is neither inserted nor taken as a digit.
        QTest::newRow("non-digit left alone") << jun15 << true << "x"
                                              << "06/15/2023"
                                              << "06" << jun15 << 0;
        // Day entry.
        QTest::newRow("day 3 1 in June refused") << jun15 << true << "R 3 1"
                                                 << "06/15/2023"
                                                 << "15" << jun15 << 0;
        // June has 30 days, so 3 0 is accepted where 3 1 was refused.
        QTest::newRow("day 3 0") << jun15 << true << "R 3 0"
                                 << "06/30/2023"
                                 << "30" << QDate(2023, 6, 30) << 1;
        QTest::newRow("day 9 waits") << jun15 << true << "R 9"
                                     << "06/09/2023"
                                     << "09" << jun15 << 0;
        // Tab from the day stores the pending 9 and selects the year.
        QTest::newRow("day 9 tab") << jun15 << true << "R 9 T"
                                   << "06/09/2023"
                                   << "2023" << QDate(2023, 6, 9) << 1;
        QTest::newRow("day 0 0 refused") << jun15 << true << "R 0 0"
                                         << "06/15/2023"
                                         << "15" << jun15 << 0;
        // 2024 is a leap year, so the 29th of February is accepted. In 2023 the same keys leave
        // the day at 10 and emit nothing.
        QTest::newRow("29 Feb leap") << QDate(2024, 2, 10) << true << "R 2 9"
                                     << "02/29/2024"
                                     << "29" << QDate(2024, 2, 29) << 1;
        QTest::newRow("29 Feb common") << QDate(2023, 2, 10) << true << "R 2 9"
                                       << "02/10/2023"
                                       << "10" << QDate(2023, 2, 10) << 0;
        // Year entry.
        QTest::newRow("year single 5") << jun15 << true << "L 5"
                                       << "06/15/2025"
                                       << "2025" << QDate(2025, 6, 15) << 1;
        // Typed year digits overlay the current year from the left. A lone 1 on 2023 shows 1023
        // and is not stored, since it could still become 19xx. A lone 5, as in the row above,
        // cannot begin any year from 1904 to 2028 and is stored at once as 2025.
        QTest::newRow("year 1 shown") << jun15 << true << "L 1"
                                      << "06/15/1023"
                                      << "1023" << jun15 << 0;
        // Three digits overlay 198 onto 2023, giving 1983. That is shown only, and the fourth
        // digit decides the year.
        QTest::newRow("year 1 9 8 shown") << jun15 << true << "L 1 9 8"
                                          << "06/15/1983"
                                          << "1983" << jun15 << 0;
        QTest::newRow("year 1987") << jun15 << true << "L 1 9 8 7"
                                   << "06/15/1987"
                                   << "1987" << QDate(1987, 6, 15) << 1;
        // 1903 lies below 1904, so it is refused and the year returns to 2023.
        QTest::newRow("year 1903 refused") << jun15 << true << "L 1 9 0 3"
                                           << "06/15/2023"
                                           << "2023" << jun15 << 0;
        QTest::newRow("year 1904") << jun15 << true << "L 1 9 0 4"
                                   << "06/15/1904"
                                   << "1904" << QDate(1904, 6, 15) << 1;
        // No year from 1904 to 2028 begins with 18, so the 8 is refused and the text stays at the
        // 1023 left by the 1.
        QTest::newRow("year 1 8 refuses 8") << jun15 << true << "L 1 8"
                                            << "06/15/1023"
                                            << "1023" << jun15 << 0;
        // 2 0 overlaid on 2023 shows 2023 again, with the entry still open.
        QTest::newRow("year 2 0 continues") << jun15 << true << "L 2 0"
                                            << "06/15/2023"
                                            << "2023" << jun15 << 0;
        QTest::newRow("year 2028") << jun15 << true << "L 2 0 2 8"
                                   << "06/15/2028"
                                   << "2028" << QDate(2028, 6, 15) << 1;
        // 2029 lies one past the top of the range and is refused.
        QTest::newRow("year 2029 refused") << jun15 << true << "L 2 0 2 9"
                                           << "06/15/2023"
                                           << "2023" << jun15 << 0;
        // Leaving the year stores the shown 1923, whose last two digits come from 2023. Right from
        // the year wraps to the month.
        QTest::newRow("year 1 9 right") << jun15 << true << "L 1 9 R"
                                        << "06/15/1923"
                                        << "06" << QDate(1923, 6, 15) << 1;
        // Shift-Tab from the year moves to the day and stores 1923, just as Right does.
        QTest::newRow("year 1 9 tab leaves, shift-tab") << jun15 << true << "L 1 9 S"
                                                        << "06/15/1923"
                                                        << "15" << QDate(1923, 6, 15) << 1;
        // 2023 has no 29 February, so the date rolls over to 1 March.
        QTest::newRow("29 Feb to common year") << QDate(2024, 2, 29) << true << "L 2 0 2 3"
                                               << "03/01/2023"
                                               << "2023" << QDate(2023, 3, 1) << 1;
        // Stepping.
        QTest::newRow("up December") << QDate(2023, 12, 15) << true << "U"
                                     << "01/15/2024"
                                     << "01" << QDate(2024, 1, 15) << 1;
        // Stepping the month down from January wraps to December of the year before.
        QTest::newRow("down January") << QDate(2024, 1, 15) << true << "D"
                                      << "12/15/2023"
                                      << "12" << QDate(2023, 12, 15) << 1;
        // One month up from 31 January is 31 February, which rolls over to 3 March 2023.
        QTest::newRow("up 31 January") << QDate(2023, 1, 31) << true << "U"
                                       << "03/03/2023"
                                       << "03" << QDate(2023, 3, 3) << 1;
        // Stepping the day crosses month ends: down from 1 March 2024 lands on the leap day.
        QTest::newRow("down 1 March") << QDate(2024, 3, 1) << true << "R D"
                                      << "02/29/2024"
                                      << "29" << QDate(2024, 2, 29) << 1;
        // Up from 30 April, the last day of that month, goes on to 1 May.
        QTest::newRow("up last day") << QDate(2023, 4, 30) << true << "R U"
                                     << "05/01/2023"
                                     << "01" << QDate(2023, 5, 1) << 1;
        // Up one year from 29 February 2024 is 2025, which has no leap day, so the date becomes 1
        // March 2025.
        QTest::newRow("up 29 Feb year") << QDate(2024, 2, 29) << true << "L U"
                                        << "03/01/2025"
                                        << "2025" << QDate(2025, 3, 1) << 1;
        // The range from 1904 to 2028 limits only typing, so stepping from 2028 reaches 2029.
        QTest::newRow("stepping ignores typing range") << QDate(2028, 6, 15) << true << "L U"
                                                       << "06/15/2029"
                                                       << "2029" << QDate(2029, 6, 15) << 1;
        // Each step emits its own DateChanged, so up then down counts 2 even though the date ends
        // where it began.
        QTest::newRow("up down back") << jun15 << true << "U D"
                                      << "06/15/2023"
                                      << "06" << jun15 << 2;
        // The step acts on the stored June, not on the shown 7, giving July with one change. If
        // the 7 had been stored first, the step would give August and two changes.
        QTest::newRow("step drops shown digit") << jun15 << true << "7 U"
                                                << "07/15/2023"
                                                << "07" << QDate(2023, 7, 15) << 1;
        // The held 1 survives the step from June to July, the first change, and joins the 2 to
        // make December, the second change.
        QTest::newRow("held first digit joins after step") << jun15 << true << "1 U 2"
                                                           << "12/15/2023"
                                                           << "12" << QDate(2023, 12, 15) << 2;
        // Not editable: stepping and digits are left to the read-only text field.
        QTest::newRow("read-only up") << jun15 << false << "U D"
                                      << "06/15/2023"
                                      << "06" << jun15 << 0;
        // In a read-only field digits and steps do nothing, while Right still moves the selection
        // to the day.
        QTest::newRow("read-only digits") << jun15 << false << "1 2 R 3"
                                          << "06/15/2023"
                                          << "15" << jun15 << 0;
    }

    // Every row is started from a focused field with the month selected, and the same checks are
    // applied after its keys.
    void keys() {
        QFETCH(QDate, start);
        QFETCH(bool, editable);
        QFETCH(QString, keys);
        QFETCH(QString, text);
        QFETCH(QString, selected);
        QFETCH(QDate, date);
        QFETCH(int, changes);
        DateWindow w(start, editable);
        QVERIFY(w.ShowAndFocus());
        // After focusing, the month, the first two characters of the text, is selected.
        QCOMPARE(w.control->selectedText(), w.control->text().left(2));
        // The spy is made after the field has been set up, so it counts only the changes the keys
        // cause.
        QSignalSpy changed(w.control, &DateField::DateChanged);
        Run(w.control, keys);
        QCOMPARE(w.control->text(), text);
        QCOMPARE(w.control->selectedText(), selected);
        QCOMPARE(w.control->Date().date(), date);
        QCOMPARE(w.control->Date().time(), QTime(14, 37, 52));
        QCOMPARE(changed.count(), changes);
        // No row presses Tab in the year or Shift-Tab in the month, so the focus stays in the
        // field.
        QVERIFY(w.control->hasFocus());
    }

    // With today at 1 January 2019 the typed range ends at 2024, so a lone 5 giving 2025 is
    // refused. Once the clock reads 2020 the range ends at 2025 and the same key is accepted. The
    // range is therefore worked out from the clock at each key, not when the field is made.
    void typedYearFollowsTheClock() {
        DateWindow w(QDate(2023, 6, 15), true, QDate(2019, 1, 1));
        QVERIFY(w.ShowAndFocus());
        Run(w.control, QStringLiteral("L 5"));
        QCOMPARE(w.control->Date().date(), QDate(2023, 6, 15));
        platform::Clock::SetFixedNow(QDateTime(QDate(2020, 1, 1), QTime(0, 0)));
        Run(w.control, QStringLiteral("5"));
        QCOMPARE(w.control->Date().date(), QDate(2025, 6, 15));
    }

    // SelectionValue gives the number in the selected segment: 3 for the month, 5 for the day and
    // 2024 for the year. The weekday suffix does not change it.
    void selectionValue() {
        DateWindow w(QDate(2024, 3, 5), true);
        w.control->setDisplayDayName(true);
        QVERIFY(w.ShowAndFocus());
        QCOMPARE(w.control->SelectionValue(), 3);
        Run(w.control, QStringLiteral("R"));
        QCOMPARE(w.control->SelectionValue(), 5);
        Run(w.control, QStringLiteral("R"));
        QCOMPARE(w.control->SelectionValue(), 2024);
    }

    // Tab in the year and Shift-Tab in the month leave the field; the arrows never do.
    void tabLeavesAtTheEnds() {
        DateWindow w(QDate(2023, 6, 15), true);
        QVERIFY(w.ShowAndFocus());
        // Two Tabs from the month only reach the year. The third Tab leaves the field for the
        // widget after it.
        Run(w.control, QStringLiteral("T T"));
        QVERIFY(w.control->hasFocus());
        Run(w.control, QStringLiteral("T"));
        QVERIFY(w.after->hasFocus());

        // Focusing the field again selects the month again.
        QVERIFY(w.ShowAndFocus());
        // Three Lefts pass through the year and the day and come back to the month without leaving
        // the field.
        Run(w.control, QStringLiteral("L L L"));
        QCOMPARE(w.control->selectedText(), QStringLiteral("06"));
        QVERIFY(w.control->hasFocus());
        // Shift-Tab in the month moves the focus to the widget before the field and drops the
        // field's selection.
        Run(w.control, QStringLiteral("S"));
        QVERIFY(w.before->hasFocus());
        QVERIFY(!w.control->hasSelectedText());
    }

    // Leaving the field takes over the digits typed into the segment being edited.
    void leavingTheFieldCommitsTypedDigits_data() {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("date");
        QTest::newRow("month digit") << "7"
                                     << "07/15/2023" << QDate(2023, 7, 15);
        // Leaving turns a held 1, which was waiting for a second digit, into January.
        QTest::newRow("month first of two") << "1"
                                            << "01/15/2023" << QDate(2023, 1, 15);
        QTest::newRow("day digit") << "R 9"
                                   << "06/09/2023" << QDate(2023, 6, 9);
        QTest::newRow("year two digits") << "L 1 9"
                                         << "06/15/1923" << QDate(1923, 6, 15);
        // 1 9 0 overlaid on 2023 shows 1903. That is outside 1904 to 2028, so leaving drops it and
        // the year stays 2023.
        QTest::newRow("year out of range") << "L 1 9 0"
                                           << "06/15/2023" << QDate(2023, 6, 15);
        QTest::newRow("nothing typed") << "R"
                                       << "06/15/2023" << QDate(2023, 6, 15);
    }

    void leavingTheFieldCommitsTypedDigits() {
        QFETCH(QString, keys);
        QFETCH(QString, text);
        QFETCH(QDate, date);
        DateWindow w(QDate(2023, 6, 15), true);
        QVERIFY(w.ShowAndFocus());
        Run(w.control, keys);
        // The focus is moved away by mouse reason, not by a key in the field, and the pending
        // digits are still taken over.
        w.after->setFocus(Qt::MouseFocusReason);
        QCOMPARE(w.control->text(), text);
        QCOMPARE(w.control->Date().date(), date);
        QVERIFY(!w.control->hasSelectedText());
        // Coming back, the next digits start a fresh entry.
        w.control->setFocus(Qt::TabFocusReason);
        Run(w.control, QStringLiteral("1 1"));
        QCOMPARE(w.control->Date().date().month(), 11);
    }

    // Opening the field's context menu is not leaving it: a digit typed before the menu and one typed
    // after it make one month, and the segment stays selected.
    void contextMenuKeepsTypedDigits() {
        DateWindow w(QDate(2023, 6, 15), true);
        QVERIFY(w.ShowAndFocus());
        Run(w.control, QStringLiteral("1"));
        // The helper opens the field's own context menu and returns it, or null if no menu
        // appeared.
        QMenu* menu = testenv::OpenContextMenu(w.control);
        QVERIFY(menu);
        QTest::keyClick(menu, Qt::Key_Escape);
        // Waits until the popup has really closed before the field is checked and typed into.
        QTRY_VERIFY(!QApplication::activePopupWidget());
        QVERIFY(w.control->hasFocus());
        QCOMPARE(w.control->selectedText(), QStringLiteral("01"));
        // The 1 typed before the menu joins this 2, giving month 12.
        Run(w.control, QStringLiteral("2"));
        QCOMPARE(w.control->Date().date(), QDate(2023, 12, 15));
    }

    // A click into another segment drops the digits typed into the one left; a click into the same
    // segment keeps them.
    void clickIntoAnotherSegmentDropsPendingDigits() {
        DateWindow w(QDate(2023, 6, 15), true);
        QVERIFY(w.ShowAndFocus());
        Run(w.control, QStringLiteral("1"));
        QCOMPARE(w.control->text(), QStringLiteral("01/15/2023"));

        // Find a point inside the day digits and click it.
        QPoint dayPoint;
        // Scans across the middle of the field for a point whose caret position is 4, between the
        // two digits of "15", so the click lands inside the day.
        for (int x = 0; x < w.control->width(); ++x) {
            if (w.control->cursorPositionAt(QPoint(x, w.control->height() / 2)) == 4) {
                dayPoint = QPoint(x, w.control->height() / 2);
                break;
            }
        }
        QVERIFY(!dayPoint.isNull());
        QTest::mouseClick(w.control, Qt::LeftButton, {}, dayPoint);
        // The click drops the pending month 1, which had never been stored, so the shown month
        // goes back to 06 and the day is selected.
        QCOMPARE(w.control->text(), QStringLiteral("06/15/2023"));
        QCOMPARE(w.control->selectedText(), QStringLiteral("15"));
        // The 1 typed into the month does not join the next digit.
        Run(w.control, QStringLiteral("2"));
        // With the 1 gone, the 2 alone becomes day 02.
        QCOMPARE(w.control->text(), QStringLiteral("06/02/2023"));
        // A click inside the same segment keeps the pending digit: 2 then 8 is the 28th.
        QTest::mouseClick(w.control, Qt::LeftButton, {}, dayPoint);
        Run(w.control, QStringLiteral("8"));
        QCOMPARE(w.control->Date().date(), QDate(2023, 6, 28));
    }

    // Home, End and Ctrl+A move the caret through the text field's own handling; a move into another
    // segment drops the pending digits as a click does, so a month digit never starts the year.
    void keyMoveIntoAnotherSegmentDropsPendingDigits() {
        DateWindow w(QDate(2023, 6, 15), true);
        QVERIFY(w.ShowAndFocus());
        Run(w.control, QStringLiteral("1"));
        // End moves the caret into the year, so the month's pending 1 is dropped and the text
        // shows 06 again.
        QTest::keyClick(w.control, Qt::Key_End);
        QCOMPARE(w.control->text(), QStringLiteral("06/15/2023"));
        QCOMPARE(w.control->selectedText(), QStringLiteral("2023"));
        Run(w.control, QStringLiteral("5")); // a lone 5 replaces the year's last digit
        QCOMPARE(w.control->text(), QStringLiteral("06/15/2025"));
        QCOMPARE(w.control->Date().date(), QDate(2025, 6, 15));

        // A move that stays in the segment keeps the pending digit: 1 then 2 is December.
        Run(w.control, QStringLiteral("R 1"));
        // Ctrl+A leaves the month selected, so the caret counts as staying in the segment and the
        // pending 1 is kept for the 2.
        QTest::keyClick(w.control, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(w.control->selectedText(), QStringLiteral("01"));
        Run(w.control, QStringLiteral("2"));
        // The year stays 2025 from the earlier digit, and 1 then 2 makes December.
        QCOMPARE(w.control->Date().date(), QDate(2025, 12, 15));
    }

    // Escape and Return go on to the window: a dialog's default button still answers Return and its
    // Escape still cancels it.
    void escapeAndReturnReachTheWindow() {
        // Runs once with an editable field and once with a read-only one, each time in a new
        // dialog, because the Escape in the first run rejects and hides its dialog.
        for (const bool editable : {true, false}) {
            QDialog dialog;
            auto* field = new DateField(&dialog);
            auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
            // A default button answers Return from any widget in the dialog, so the Return has to
            // pass through the field unhandled.
            ok->setDefault(true);
            QSignalSpy clicked(ok, &QPushButton::clicked);
            field->Editable = editable;
            dialog.show();
            // The dialog is made the active window and the test waits for it, so the key clicks
            // reach the focused field.
            QApplication::setActiveWindow(&dialog);
            QVERIFY(QTest::qWaitForWindowActive(&dialog));
            field->setFocus(Qt::TabFocusReason);
            QTest::keyClick(field, Qt::Key_Return);
            QCOMPARE(clicked.count(), 1);
            // Escape from the field must reach the dialog, which rejects and hides itself.
            QTest::keyClick(field, Qt::Key_Escape);
            QVERIFY(!dialog.isVisible());
            QCOMPARE(dialog.result(), int(QDialog::Rejected));
        }
    }
};

VELANTRY_TEST_MAIN(TestDateField)
#include "tst_date_field.moc"
