/*
 * Unit tests for the entry-control logic: time-of-day arithmetic in Time, the calendar helpers in
 * DateCalc, and NumericEntry's key filter, text cleaning and paste reading. The Time tests are
 * table driven. Each row of timeOperations_data is a space-separated script that Apply runs step
 * by step on a midnight Time, checking after every step that TotalSeconds agrees with the three
 * fields, before the 24-hour, short and long renderings are compared. Tests that depend on the
 * current time pin it with platform::Clock::SetFixedNow, and cleanup clears that pin after every
 * test.
 */
#include "controls/DateCalc.h"
#include "controls/NumericEntry.h"
#include "controls/Time.h"
#include "platform/Clock.h"
#include "support/TestEnvironment.h"

namespace {
// Renders the 24-hour fields, each padded to two digits, so 9 h 5 m 3 s gives "09:05:03". Rows can
// then compare the raw hour, which ShortTime would show on the 12-hour clock.
QString Hms(const Time& t) {
    return QStringLiteral("%1:%2:%3")
        .arg(t.Hours(), 2, 10, QLatin1Char('0'))
        .arg(t.Minutes(), 2, 10, QLatin1Char('0'))
        .arg(t.Seconds(), 2, 10, QLatin1Char('0'));
}

// Holds only when the total equals the fields in seconds, so 01:01:01 must give 3661. It is
// checked after each scripted step, so a setter that updates one view but not the other fails at
// the step that broke it.
bool Consistent(const Time& t) {
    return t.TotalSeconds() == t.Hours() * 3600 + t.Minutes() * 60 + t.Seconds();
}

// Applies one operation written as "h=24", "m=-1", "s=60", "t=3661", "su", "sd", "mu", "md", "ampm".
void Apply(Time& t, const QString& op) {
    // A letter, '=' and at least one more character select a setter. "h=" alone is too short and
    // falls through to the failure below. toLongLong gives 0 for text it cannot read, so "h=x"
    // sets hour 0 instead of failing.
    if (op.size() > 2 && op.at(1) == QLatin1Char('=')) {
        const qint64 v = op.mid(2).toLongLong();
        switch (op.at(0).toLatin1()) {
        case 'h':
            t.setHours(v);
            return;
        case 'm':
            t.setMinutes(v);
            return;
        case 's':
            t.setSeconds(v);
            return;
        case 't':
            t.setTotalSeconds(v);
            return;
        // A letter other than h, m, s or t leaves the switch and reaches the failure below instead
        // of returning.
        default:
            break;
        }
    } else if (op == QLatin1String("su")) {
        t.SecondUp();
        return;
    } else if (op == QLatin1String("sd")) {
        t.SecondDown();
        return;
    } else if (op == QLatin1String("mu")) {
        t.MinuteUp();
        return;
    } else if (op == QLatin1String("md")) {
        t.MinuteDown();
        return;
    } else if (op == QLatin1String("ampm")) {
        t.ShiftAMPM();
        return;
    }
    // Reached by any operation not matched above. QFAIL marks the current test failed and returns
    // from Apply.
    QFAIL(qPrintable(QStringLiteral("unknown operation ") + op));
}
} // namespace

// Each private slot is a test. A slot ending in _data fills the table that the slot of the same
// name without the suffix reads row by row with QFETCH.
class TestEntryLogic : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs after each test function, so a clock pinned by timeStartValues or typedYearRange does
    // not carry into the next test.
    void cleanup() { platform::Clock::SetFixedNow(std::nullopt); }

    void timeStartValues() {
        // Passing false builds midnight. Its 12-hour forms show hour 0 as 12.
        const Time midnight(false);
        QCOMPARE(Hms(midnight), QStringLiteral("00:00:00"));
        QCOMPARE(midnight.TotalSeconds(), 0);
        QCOMPARE(midnight.ShortTime(), QStringLiteral("12:00"));
        QCOMPARE(midnight.LongTime(), QStringLiteral("12:00:00"));

        // Time(true) reads the current time, so the clock is pinned first to make the expected
        // fields exact.
        platform::Clock::SetFixedNow(QDateTime(QDate(2023, 6, 15), QTime(14, 37, 52)));
        const Time now(true);
        QCOMPARE(Hms(now), QStringLiteral("14:37:52"));
        QCOMPARE(now.TotalSeconds(), 14 * 3600 + 37 * 60 + 52);
    }

    // Each row starts at 00:00:00 and applies the operations in turn.
    void timeOperations_data() {
        QTest::addColumn<QString>("ops");
        QTest::addColumn<QString>("hms");
        QTest::addColumn<QString>("shortTime");
        QTest::addColumn<QString>("longTime");
        // ShortTime and LongTime carry no AM/PM marker: hour 12 shows as 12 and hour 13 as 01, so
        // 1:30 and 13:30 render alike.
        QTest::newRow("hour 12") << "h=12"
                                 << "12:00:00"
                                 << "12:00"
                                 << "12:00:00";
        QTest::newRow("hour 13") << "h=13 m=30"
                                 << "13:30:00"
                                 << "01:30"
                                 << "01:30:00";
        QTest::newRow("hour 9") << "h=9 m=30"
                                << "09:30:00"
                                << "09:30"
                                << "09:30:00";
        QTest::newRow("hour 0 min 5") << "m=5"
                                      << "00:05:00"
                                      << "12:05"
                                      << "12:05:00";
        // Hours reduce modulo 24 in both directions: 24 gives 0, and both -1 and -25 give 23,
        // since -25 = -2*24 + 23.
        QTest::newRow("hour 24 wraps") << "h=5 h=24"
                                       << "00:00:00"
                                       << "12:00"
                                       << "12:00:00";
        QTest::newRow("hour -1 wraps") << "h=-1"
                                       << "23:00:00"
                                       << "11:00"
                                       << "11:00:00";
        QTest::newRow("hour -25 wraps") << "h=-25"
                                        << "23:00:00"
                                        << "11:00"
                                        << "11:00:00";
        // A field setter wraps only its own field. Seconds 60 become 0 and -1 becomes 59 with the
        // minute left at 7, and 75 becomes 15.
        QTest::newRow("seconds 60 no carry") << "m=7 s=60"
                                             << "00:07:00"
                                             << "12:07"
                                             << "12:07:00";
        QTest::newRow("seconds -1 no borrow") << "m=7 s=-1"
                                              << "00:07:59"
                                              << "12:07"
                                              << "12:07:59";
        QTest::newRow("seconds 75") << "s=75"
                                    << "00:00:15"
                                    << "12:00"
                                    << "12:00:15";
        // Minutes behave the same way: 60 gives 0 and -1 gives 59, while the hour stays 3.
        QTest::newRow("minutes 60 no carry") << "h=3 m=60"
                                             << "03:00:00"
                                             << "03:00"
                                             << "03:00:00";
        QTest::newRow("minutes -1 no borrow") << "h=3 m=-1"
                                              << "03:59:00"
                                              << "03:59"
                                              << "03:59:00";
        // setTotalSeconds replaces all fields and wraps modulo 86400. 86400 gives midnight
        // whatever the earlier hour 5, -1 gives 23:59:59, and 3661 = 3600 + 60 + 1 gives 01:01:01.
        QTest::newRow("total 86400") << "h=5 t=86400"
                                     << "00:00:00"
                                     << "12:00"
                                     << "12:00:00";
        QTest::newRow("total -1") << "t=-1"
                                  << "23:59:59"
                                  << "11:59"
                                  << "11:59:59";
        QTest::newRow("total 3661") << "t=3661"
                                    << "01:01:01"
                                    << "01:01"
                                    << "01:01:01";
        // Unlike the setters, the steps carry across fields and across midnight. One second past
        // 86399 is 00:00:00, and one second before midnight is 23:59:59.
        QTest::newRow("second up at midnight-1") << "t=86399 su"
                                                 << "00:00:00"
                                                 << "12:00"
                                                 << "12:00:00";
        QTest::newRow("second down at midnight") << "sd"
                                                 << "23:59:59"
                                                 << "11:59"
                                                 << "11:59:59";
        // 10:59:59 plus one second carries through seconds and minutes into the hour, giving
        // 11:00:00. MinuteUp from 10:59:30 carries the same way and keeps the seconds.
        QTest::newRow("second up carries") << "h=10 m=59 s=59 su"
                                           << "11:00:00"
                                           << "11:00"
                                           << "11:00:00";
        QTest::newRow("minute up carries") << "h=10 m=59 s=30 mu"
                                           << "11:00:30"
                                           << "11:00"
                                           << "11:00:30";
        // MinuteDown from 00:00:10 borrows from the hour and wraps past midnight to 23:59:10,
        // leaving the seconds untouched.
        QTest::newRow("minute down borrows") << "s=10 md"
                                             << "23:59:10"
                                             << "11:59"
                                             << "11:59:10";
        QTest::newRow("minute down at 00:00:30") << "s=30 md"
                                                 << "23:59:30"
                                                 << "11:59"
                                                 << "11:59:30";
        QTest::newRow("minute up plain") << "m=4 mu"
                                         << "00:05:00"
                                         << "12:05"
                                         << "12:05:00";
        QTest::newRow("second down plain") << "s=4 sd"
                                           << "00:00:03"
                                           << "12:00"
                                           << "12:00:03";
        // ShiftAMPM moves the hour by twelve within the day: 0 becomes 12, 12 becomes 0 and 13
        // becomes 1, so two shifts restore the start.
        QTest::newRow("ampm from 0") << "ampm"
                                     << "12:00:00"
                                     << "12:00"
                                     << "12:00:00";
        QTest::newRow("ampm from 12") << "h=12 ampm"
                                      << "00:00:00"
                                      << "12:00"
                                      << "12:00:00";
        QTest::newRow("ampm from 13") << "h=13 m=5 s=6 ampm"
                                      << "01:05:06"
                                      << "01:05"
                                      << "01:05:06";
        QTest::newRow("ampm twice") << "h=7 m=8 ampm ampm"
                                    << "07:08:00"
                                    << "07:08"
                                    << "07:08:00";
    }

    void timeOperations() {
        QFETCH(QString, ops);
        QFETCH(QString, hms);
        QFETCH(QString, shortTime);
        QFETCH(QString, longTime);
        // Every row starts from midnight, the state that the scripts in timeOperations_data
        // assume.
        Time t(false);
        for (const QString& op : ops.split(QLatin1Char(' '))) {
            Apply(t, op);
            // The operation text becomes the failure message, naming the step after which the
            // fields and the total disagreed.
            QVERIFY2(Consistent(t), qPrintable(op));
        }
        QCOMPARE(Hms(t), hms);
        QCOMPARE(t.ShortTime(), shortTime);
        QCOMPARE(t.LongTime(), longTime);
    }

    void timeCopiesThroughTotalSeconds() {
        Time a(false);
        // 23:59:58 is 86398 seconds, and passing that total into a fresh Time must rebuild the
        // same fields.
        a.setTotalSeconds(23 * 3600 + 59 * 60 + 58);
        Time b(false);
        b.setTotalSeconds(a.TotalSeconds());
        QCOMPARE(Hms(b), QStringLiteral("23:59:58"));
        // Stepping the copy to 23:59:59 must leave the source at its own value, so the two objects
        // share no state.
        b.SecondUp();
        QCOMPARE(Hms(a), QStringLiteral("23:59:58"));
    }

    // The stepping operations reach MinuteUp, MinuteDown and the Hours setter through their overrides.
    void timeSteppingUsesOverrides() {
        // Counts calls to the virtual members and forwards each one to Time. This shows which of
        // them the stepping methods dispatch through.
        struct Counting : Time {
            int minuteUps = 0, minuteDowns = 0, hourSets = 0;
            void MinuteUp() override {
                ++minuteUps;
                Time::MinuteUp();
            }
            void MinuteDown() override {
                ++minuteDowns;
                Time::MinuteDown();
            }
            void setHours(qint64 v) override {
                ++hourSets;
                Time::setHours(v);
            }
        } t;
        // Trace: setSeconds(59) gives 00:00:59. SecondUp rolls the seconds to 0 and calls
        // MinuteUp, giving 00:01:00. SecondDown rolls back to 59 and calls MinuteDown, giving
        // 00:00:59. ShiftAMPM calls setHours(12), giving 12:00:59.
        t.setSeconds(59);
        t.SecondUp();
        t.SecondDown();
        t.ShiftAMPM();
        QCOMPARE(t.minuteUps, 1);
        QCOMPARE(t.minuteDowns, 1);
        QCOMPARE(t.hourSets, 1);
        QCOMPARE(Hms(t), QStringLiteral("12:00:59"));
    }

    void calendarNames() {
        QCOMPARE(DateCalc::Month2STR(1), QStringLiteral("January"));
        QCOMPARE(DateCalc::Month2STR(9), QStringLiteral("September"));
        QCOMPARE(DateCalc::Month2STR(12), QStringLiteral("December"));
        // Month numbers outside 1..12 and day numbers outside 1..7 are expected to give the first
        // name, January or Sunday.
        QCOMPARE(DateCalc::Month2STR(0), QStringLiteral("January"));
        QCOMPARE(DateCalc::Month2STR(13), QStringLiteral("January"));
        QCOMPARE(DateCalc::Day2STR(1), QStringLiteral("Sunday"));
        QCOMPARE(DateCalc::Day2STR(4), QStringLiteral("Wednesday"));
        QCOMPARE(DateCalc::Day2STR(7), QStringLiteral("Saturday"));
        QCOMPARE(DateCalc::Day2STR(0), QStringLiteral("Sunday"));
        QCOMPARE(DateCalc::Day2STR(8), QStringLiteral("Sunday"));
        // DayOfWeek counts from 1 for Sunday to 7 for Saturday, the same numbering Day2STR takes.
        QCOMPARE(DateCalc::DayOfWeek(QDate(2024, 3, 5)), 3);  // Tuesday
        QCOMPARE(DateCalc::DayOfWeek(QDate(2024, 3, 10)), 1); // Sunday
        QCOMPARE(DateCalc::DayOfWeek(QDate(2024, 3, 9)), 7);  // Saturday
    }

    void daysOfMonth_data() {
        QTest::addColumn<qint64>("month");
        QTest::addColumn<qint64>("year");
        QTest::addColumn<qint64>("days");
        // Leap years follow the Gregorian rule. 2000 is divisible by 400 and is leap, 1900 is
        // divisible by 100 but not 400 and is not, and 2024 is divisible by 4 and is leap.
        QTest::newRow("Feb 2000") << qint64(2) << qint64(2000) << qint64(29);
        QTest::newRow("Feb 1900") << qint64(2) << qint64(1900) << qint64(28);
        QTest::newRow("Feb 2024") << qint64(2) << qint64(2024) << qint64(29);
        QTest::newRow("Feb 2023") << qint64(2) << qint64(2023) << qint64(28);
        QTest::newRow("Jan") << qint64(1) << qint64(2023) << qint64(31);
        QTest::newRow("Apr") << qint64(4) << qint64(2023) << qint64(30);
        QTest::newRow("Aug") << qint64(8) << qint64(2023) << qint64(31);
        QTest::newRow("Dec") << qint64(12) << qint64(2023) << qint64(31);
    }

    void daysOfMonth() {
        QFETCH(qint64, month);
        QFETCH(qint64, year);
        QFETCH(qint64, days);
        // DaysOfMonth and LastDayOfMonth must agree on every row.
        QCOMPARE(DateCalc::DaysOfMonth(month, year), days);
        QCOMPARE(DateCalc::LastDayOfMonth(month, year), days);
    }

    void daysOfMonthOutsideTheYear() {
        // Month numbers outside 1..12 are expected to give 30 days, whether the year is leap or
        // not.
        QCOMPARE(DateCalc::DaysOfMonth(13, 2023), 30);
        QCOMPARE(DateCalc::DaysOfMonth(0, 2024), 30);
    }

    // Setting one field carries like the calendar, never clamps like QDate::addMonths.
    void calendarCarry_data() {
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QChar>("field");
        QTest::addColumn<qint64>("value");
        QTest::addColumn<QDate>("expected");
        // Each step of twelve outside 1..12 moves one year. Month 13 from December 2023 lands in
        // January 2024, month 0 from January 2024 in December 2023, and month -12 in 2024 in
        // December 2022.
        QTest::newRow("month 13") << QDate(2023, 12, 15) << QChar('m') << qint64(13) << QDate(2024, 1, 15);
        QTest::newRow("month 0") << QDate(2024, 1, 15) << QChar('m') << qint64(0) << QDate(2023, 12, 15);
        QTest::newRow("month -12") << QDate(2024, 5, 1) << QChar('m') << qint64(-12) << QDate(2022, 12, 1);
        // The value is the target month, 2. Day 31 then overflows: February 2023 has 28 days, so
        // 31 February is 3 March, while in 2024 it has 29, giving 2 March.
        QTest::newRow("31 Jan + 1 month")
            << QDate(2023, 1, 31) << QChar('m') << qint64(2) << QDate(2023, 3, 3);
        QTest::newRow("31 Jan + 1 month leap")
            << QDate(2024, 1, 31) << QChar('m') << qint64(2) << QDate(2024, 3, 2);
        QTest::newRow("31 Mar set to February")
            << QDate(2023, 3, 31) << QChar('m') << qint64(2) << QDate(2023, 3, 3);
        // Day 0 is the last day of the previous month, here 29 February 2024. Day 32 of December
        // 2023 is one past 31, so 1 January 2024.
        QTest::newRow("day 0") << QDate(2024, 3, 15) << QChar('d') << qint64(0) << QDate(2024, 2, 29);
        QTest::newRow("day 32") << QDate(2023, 12, 1) << QChar('d') << qint64(32) << QDate(2024, 1, 1);
        // 29 February moved to 2025, which is not a leap year, carries to 1 March, where
        // QDate::addYears would clamp to 28 February.
        QTest::newRow("29 Feb + 1 year")
            << QDate(2024, 2, 29) << QChar('y') << qint64(2025) << QDate(2025, 3, 1);
        QTest::newRow("year plain") << QDate(2024, 6, 2) << QChar('y') << qint64(1987) << QDate(1987, 6, 2);
    }

    void calendarCarry() {
        QFETCH(QDate, start);
        QFETCH(QChar, field);
        QFETCH(qint64, value);
        QFETCH(QDate, expected);
        // A time of day is set so each row also checks that changing a date field keeps it.
        const QDateTime value0(start, QTime(14, 37, 52));
        QDateTime result;
        if (field == QLatin1Char('m'))
            result = DateCalc::WithMonth(value0, value);
        else if (field == QLatin1Char('d'))
            result = DateCalc::WithDay(value0, value);
        else
            result = DateCalc::WithYear(value0, value);
        QCOMPARE(result.date(), expected);
        QCOMPARE(result.time(), QTime(14, 37, 52));
    }

    void calendarCarryOutsideTheCalendarKeepsTheValue() {
        const QDateTime start(QDate(1, 1, 1), QTime(9, 0));
        // QDate has no year 0, and -9000000000 lies far outside its range. In both cases the start
        // value is expected back unchanged.
        QCOMPARE(DateCalc::WithYear(start, 0), start);
        QCOMPARE(DateCalc::WithYear(start, -9000000000LL), start);
    }

    void typedYearRange() {
        // With now pinned in 2023, the accepted years run from 1904 to 2028, 119 back and 5 ahead.
        // Pinning 2019 makes 2025 fail, so the range moves with the clock.
        platform::Clock::SetFixedNow(QDateTime(QDate(2023, 6, 15), QTime(10, 0)));
        QVERIFY(!DateCalc::TypedYearInRange(1903));
        QVERIFY(DateCalc::TypedYearInRange(1904));
        QVERIFY(DateCalc::TypedYearInRange(2028));
        QVERIFY(!DateCalc::TypedYearInRange(2029));
        platform::Clock::SetFixedNow(QDateTime(QDate(2019, 1, 1), QTime(0, 0)));
        QVERIFY(!DateCalc::TypedYearInRange(2025));
    }

    void numericKeyFilter_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<bool>("passes");
        // Columns are the key as text, the box's current text, the selected part that typing would
        // replace, and whether the key may be typed.
        QTest::newRow("digit") << "7"
                               << "12"
                               << "" << true;
        QTest::newRow("zero") << "0"
                              << ""
                              << "" << true;
        // Control codes below 32 are expected to pass: backspace 8, tab 9, return 13, and codes 28
        // and 22. Code 127 is refused further down.
        QTest::newRow("backspace") << "\b"
                                   << "12"
                                   << "" << true;
        QTest::newRow("tab") << "\t"
                             << "12"
                             << "" << true;
        QTest::newRow("return") << "\r"
                                << "12"
                                << "" << true;
        QTest::newRow("left arrow") << QString(QChar(28)) << "12"
                                    << "" << true;
        QTest::newRow("ctrl+v") << QString(QChar(22)) << "12"
                                << "" << true;
        // A point passes only while the text holds no separator, or when the selection being
        // replaced contains the separator it has.
        QTest::newRow("point into empty") << "."
                                          << ""
                                          << "" << true;
        QTest::newRow("second point") << "."
                                      << "2.5"
                                      << "" << false;
        QTest::newRow("point over selected point") << "."
                                                   << "2.5"
                                                   << "2.5" << true;
        QTest::newRow("point over selection without point") << "."
                                                            << "2.5"
                                                            << "2" << false;
        // Signs are refused even into an empty box.
        QTest::newRow("minus") << "-"
                               << ""
                               << "" << false;
        QTest::newRow("plus") << "+"
                              << ""
                              << "" << false;
        // A comma is the decimal point, under the same one-point rule.
        QTest::newRow("comma") << ","
                               << "1"
                               << "" << true;
        QTest::newRow("comma after point") << ","
                                           << "2.5"
                                           << "" << false;
        QTest::newRow("point after comma") << "."
                                           << "2,"
                                           << "" << false;
        QTest::newRow("comma over selected point") << ","
                                                   << "2.5"
                                                   << ".5" << true;
        QTest::newRow("comma over selection without point") << ","
                                                            << "2.5"
                                                            << "2" << false;
        // Typed keys are cleaned one by one, so a typed comma is the point at once and grouping cannot be
        // typed: a separator of either kind stays refused in a text that holds one, also in an uncleaned
        // text holding both kinds.
        QTest::newRow("point after a typed comma") << "."
                                                   << "1,234"
                                                   << "" << false;
        QTest::newRow("comma into a text holding both") << ","
                                                        << "1,234.5"
                                                        << "" << false;
        // Only ASCII digits count as digits. A space, a letter, code 127 and digits from other
        // scripts are refused.
        QTest::newRow("space") << " "
                               << "1"
                               << "" << false;
        QTest::newRow("letter") << "e"
                                << "1"
                                << "" << false;
        QTest::newRow("code 127") << QString(QChar(127)) << "1"
                                  << "" << false;
        QTest::newRow("full-width digit") << QString(QChar(0xFF11)) << "1"
                                          << "" << false;
        QTest::newRow("arabic-indic digit") << QString(QChar(0x0663)) << "1"
                                            << "" << false;
    }

    void numericKeyFilter() {
        QFETCH(QString, key);
        QFETCH(QString, text);
        QFETCH(QString, selected);
        QFETCH(bool, passes);
        // The selection is passed apart from the text so the filter can tell whether typing
        // replaces the existing separator.
        QCOMPARE(NumericEntry::AcceptsKey(key, text, selected), passes);
    }

    // The text as it stands after a paste, with the caret after the pasted part, and what the cleaning
    // makes of both.
    void numericCleaning_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("caret");
        QTest::addColumn<QString>("cleaned");
        QTest::addColumn<int>("caretAfter");
        // The caret moves left by the number of characters removed before it. In "a1.2.3" with the
        // caret at 6, the 'a' and the second point go, leaving "1.23" with the caret at its end,
        // 4.
        QTest::newRow("a1.2.3 pasted") << "a1.2.3" << 6 << "1.23" << 4;
        QTest::newRow("x between digits") << "1x2" << 2 << "12" << 1;
        QTest::newRow("prefix unchanged") << "1.5.5" << 2 << "1.55" << 2;
        QTest::newRow("removed before and after") << "a.1.5" << 2 << ".15" << 1;
        QTest::newRow("nothing numeric") << "abc" << 3 << "" << 0;
        // A comma serving as the decimal point is rewritten as a point in place, so the length and
        // the caret do not change.
        QTest::newRow("decimal comma") << "6,4" << 2 << "6.4" << 2;
        QTest::newRow("one comma before three digits") << "1,234" << 5 << "1.234" << 5;
        QTest::newRow("leading comma") << ",5" << 2 << ".5" << 2;
        // Separators that no digit follows decide nothing and are dropped.
        QTest::newRow("number copied with the comma after it") << "1234.5," << 7 << "1234.5" << 6;
        QTest::newRow("comma then trailing point") << "3,5." << 4 << "3.5" << 3;
        QTest::newRow("comma and blank after") << "72.5, " << 6 << "72.5" << 4;
        QTest::newRow("grouped, comma after it") << "1,234,567," << 10 << "1234567" << 7;
        QTest::newRow("one comma, comma after it") << "1,234," << 6 << "1.234" << 5;
        // ... unless the text has no other separator: a point typed after digits waits for the next one.
        QTest::newRow("lone trailing point") << "12." << 3 << "12." << 3;
        QTest::newRow("lone trailing comma") << "12," << 3 << "12." << 3;
        QTest::newRow("trailing point then comma") << "5.," << 3 << "5." << 2;
        QTest::newRow("lone comma") << "," << 1 << "." << 1;
        // One kind used more than once: grouping when each is followed by exactly three digits, otherwise
        // the first is the point.
        QTest::newRow("comma groups") << "1,234,567" << 9 << "1234567" << 7;
        QTest::newRow("point groups") << "1.234.567" << 9 << "1234567" << 7;
        QTest::newRow("commas only: the first is the point") << "1,2,3" << 5 << "1.23" << 4;
        QTest::newRow("group of four") << "1,234,5678" << 10 << "1.2345678" << 9;
        // Both kinds: the kind that comes last is the point when the other kind is grouping throughout.
        QTest::newRow("grouping comma, decimal point") << "1,234.5" << 7 << "1234.5" << 6;
        QTest::newRow("grouping points, decimal comma") << "1.234,5" << 7 << "1234.5" << 6;
        QTest::newRow("several groups") << "1,234,567.8" << 11 << "1234567.8" << 9;
        QTest::newRow("several point groups") << "1.234.567,8" << 11 << "1234567.8" << 9;
        QTest::newRow("report conductivity") << "4,480.0" << 7 << "4480.0" << 6;
        // ... otherwise the first separator is the point and the later ones are dropped.
        QTest::newRow("comma pasted after point") << "2.5,7" << 5 << "2.57" << 4;
        QTest::newRow("comma before point") << "1,5.5" << 2 << "1.55" << 2;
        QTest::newRow("point before comma") << "12.5,0" << 6 << "12.50" << 5;
        // Signs go like any other character. In -1,2.5.6 the comma comes first, so it is kept and
        // becomes the point, giving 1.256 with the caret at 5.
        QTest::newRow("signs and commas") << "-1,2.5.6" << 8 << "1.256" << 5;
        QTest::newRow("comma next to point") << "1,.5" << 2 << "1.5" << 2;
        // The caret stays after what it stood after, whatever is removed behind it.
        QTest::newRow("caret before grouping") << "1,234.5" << 1 << "1234.5" << 1;
        QTest::newRow("caret after grouping") << "1.234,5" << 3 << "1234.5" << 2;
        QTest::newRow("caret inside grouped paste") << "1,234,567.8" << 3 << "1234567.8" << 2;
        QTest::newRow("clean text unchanged") << "12.5" << 2 << "12.5" << 2;
        QTest::newRow("point first stays") << ".5.5" << 4 << ".55" << 3;
        // Full-width digits are removed like letters, so 1, U+FF12, 2 cleans to 12 and the caret
        // at 3 becomes 2.
        QTest::newRow("full-width digits removed") << QStringLiteral("1\uFF122") << 3 << "12" << 2;
        // The caret counts only kept characters and is clamped to the cleaned length. Before 'b'
        // in ab1 it becomes 0, and 9 in 1a becomes 1.
        QTest::newRow("caret never negative") << "ab1" << 1 << "1" << 0;
        QTest::newRow("caret past the end") << "1a" << 9 << "1" << 1;
    }

    void numericCleaning() {
        QFETCH(QString, text);
        QFETCH(int, caret);
        QFETCH(QString, cleaned);
        QFETCH(int, caretAfter);
        // Cleaning and caret mapping are separate calls on the same input, so they must agree on
        // which characters go.
        QCOMPARE(NumericEntry::RemoveNonNumeric(text), cleaned);
        QCOMPARE(NumericEntry::CaretAfterClean(text, caret), caretAfter);
    }

    // Text pasted over a box's whole text, read under the desktop's number format: a lone separator
    // before a group of three is grouping where the desktop groups with it, except behind zeros only.
    void pastedNumberReading_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("result");
        // These rows read alike under every format. A comma behind zeros only is the point, a
        // group of four cannot be grouping, and a leading comma becomes ".125".
        for (const char* locale : {"C", "en_US", "de_DE", "fr_FR"}) {
            const QString l = QString::fromLatin1(locale);
            QTest::addRow("%s: 0,125", locale) << l << "0,125"
                                               << "0.125";
            QTest::addRow("%s: 0.125", locale) << l << "0.125"
                                               << "0.125";
            QTest::addRow("%s: 00,125", locale) << l << "00,125"
                                                << "00.125";
            QTest::addRow("%s: 0,1250", locale) << l << "0,1250"
                                                << "0.1250";
            QTest::addRow("%s: ,125", locale) << l << ",125"
                                              << ".125";
        }
        // Under the C and en_US formats, which group with commas, 10,125 is a thousands group.
        // Under de_DE, which groups with points, 10.125 is grouped instead and the comma is the
        // decimal point. fr_FR also reads the comma as decimal.
        for (const char* locale : {"C", "en_US"}) {
            const QString l = QString::fromLatin1(locale);
            QTest::addRow("%s: 10,125 is grouped", locale) << l << "10,125"
                                                           << "10125";
            QTest::addRow("%s: 10.125", locale) << l << "10.125"
                                                << "10.125";
        }
        QTest::newRow("de_DE: 10,125") << "de_DE"
                                       << "10,125"
                                       << "10.125";
        QTest::newRow("de_DE: 10.125 is grouped") << "de_DE"
                                                  << "10.125"
                                                  << "10125";
        QTest::newRow("fr_FR: 10,125") << "fr_FR"
                                       << "10,125"
                                       << "10.125";
    }

    void pastedNumberReading() {
        QFETCH(QString, locale);
        QFETCH(QString, pasted);
        QFETCH(QString, result);
        // The pasted text replaces the whole existing text "72", from 0 to its length, so the
        // result holds only the pasted number.
        const QString text = QStringLiteral("72");
        const NumericEntry::Edited edited = NumericEntry::CleanInsertion(
            text, 0, static_cast<int>(text.size()), pasted, false, QLocale(locale));
        QCOMPARE(edited.text, result);
        // The caret is expected at the end of the insertion, which here is the end of the whole
        // result.
        QCOMPARE(edited.caret, result.size());
    }
};

VELANTRY_TEST_MAIN(TestEntryLogic)
#include "tst_entry_logic.moc"
