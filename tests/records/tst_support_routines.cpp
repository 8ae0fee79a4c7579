#include "platform/Clock.h"
#include "records/CompareText.h"
#include "records/Errors.h"
#include "records/FileTypes.h"
#include "records/Module1.h"
#include "records/vbSupportLib.h"
#include "support/Hooks.h"
#include "support/TestEnvironment.h"

// Older files' date texts, name ordering and the file types.
class TestSupportRoutines : public QObject {
    Q_OBJECT

    const QDateTime today{QDate(2026, 5, 20), QTime(8, 0)};

private Q_SLOTS:
    void init() {
        Module1::ResetState();
        vbSupportLib::dateErrorShown = false;
        platform::Clock::SetFixedNow(today);
    }
    void cleanup() { platform::Clock::SetFixedNow(std::nullopt); }

    // Names in the order of the user's language; texts the collation holds equal are ordered by code
    // points, so only identical texts are equal.
    void nameOrder_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b"); // a strictly before b
        QTest::newRow("plain") << "en_US"
                               << "Adams"
                               << "Baker";
        QTest::newRow("case ignored first") << "en_US"
                                            << "adams"
                                            << "Baker";
        QTest::newRow("accented among its letter") << "en_US"
                                                   << "Ólafsdóttir"
                                                   << "Zimmer";
        QTest::newRow("accent after plain") << "en_US"
                                            << "Olafsdottir"
                                            << "Ólafsdóttir";
        QTest::newRow("lower case before upper") << "en_US"
                                                 << "adams"
                                                 << "Adams";
        QTest::newRow("German umlaut") << "de_DE"
                                       << "Müller"
                                       << "Mutter";
        QTest::newRow("Swedish: Ö after Z") << "sv_SE"
                                            << "Zimmer"
                                            << "Ölund";
        QTest::newRow("English: Ö among the O's") << "en_US"
                                                  << "Ölund"
                                                  << "Zimmer";
        // Canonically equal, different code points: the collator holds them equal, the code points
        // put the plain e (with its combining accent after it) before the precomposed letter.
        QTest::newRow("tie broken by code points") << "en_US"
                                                   << "Andre\u0301"
                                                   << "Andr\u00e9";
    }
    void nameOrder() {
        QFETCH(QString, locale);
        QFETCH(QString, a);
        QFETCH(QString, b);
        const auto restore = qScopeGuard([] { QLocale::setDefault(QLocale::system()); });
        QLocale::setDefault(QLocale(locale));
        QVERIFY(CompareText::IsAFirstAlphabetically(a, b));
        QVERIFY(!CompareText::IsAFirstAlphabetically(b, a));
        QVERIFY(!CompareText::Equal(a, b));
        QVERIFY(CompareText::SortKey(a) < CompareText::SortKey(b));
        QVERIFY(!(CompareText::SortKey(b) < CompareText::SortKey(a)));
        QCOMPARE(CompareText::Compare(a, a), 0);
        QCOMPARE(CompareText::SortKey(a).compare(CompareText::SortKey(a)), 0);
    }

    void space() {
        QCOMPARE(vbSupportLib::Space(3), QStringLiteral("   "));
        QCOMPARE(vbSupportLib::Space(0), QString());
        QCOMPARE(vbSupportLib::Space(-2), QString());
    }

    void nowFollowsClock() { QCOMPARE(vbSupportLib::Now(), today); }

    void olderDateTexts_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("expected");
        QTest::addColumn<QString>("box"); // title of the notice's box, empty for none
        // The system's parse (en_US short form with a four-digit year) needs no notice.
        QTest::newRow("system form PM")
            << "12/31/2003 9:30:00 PM" << QDateTime(QDate(2003, 12, 31), QTime(21, 30)) << "";
        QTest::newRow("system form 12 PM stays")
            << "1/5/2004 12:15:00 PM" << QDateTime(QDate(2004, 1, 5), QTime(12, 15)) << "";
        QTest::newRow("system form 12 AM")
            << "1/5/2004 12:15:00 AM" << QDateTime(QDate(2004, 1, 5), QTime(0, 15)) << "";
        QTest::newRow("1 PM") << "1/5/2004 1:05:00 PM" << QDateTime(QDate(2004, 1, 5), QTime(13, 5)) << "";
        QTest::newRow("short time fixed positions")
            << "1/5/2004 9:30" << QDateTime(QDate(2004, 1, 5), QTime(9, 0)) << "";
        QTest::newRow("blank after marker")
            << "1/5/2004 9:30:00 PM " << QDateTime(QDate(2004, 1, 5), QTime(9, 30)) << "";
        // Fallbacks: year first, day first, and month first.
        QTest::newRow("year first") << "2003/12/31 09:30:00" << QDateTime(QDate(2003, 12, 31), QTime(9, 30))
                                    << "Warning";
        QTest::newRow("day first") << "15-12-2003 12:05:00 AM" << QDateTime(QDate(2003, 12, 15), QTime(0, 5))
                                   << "Warning";
        QTest::newRow("two-digit year is year 3")
            << "12/31/03x 10:00:00" << QDateTime(QDate(3, 12, 31), QTime(10, 0)) << "Warning";
        // New York skips 2:00 to 3:00 on 14 March 2021: the skipped time keeps its day, an hour later.
        QTest::newRow("time in a daylight-saving gap")
            << "3/14/2021 2:30:00 AM" << QDateTime(QDate(2021, 3, 14), QTime(3, 30)) << "";
        // Fields that name no date give no date, never today's.
        QTest::newRow("huge year field: no date")
            << "99999999999999999999999/1/1 10:00:00" << QDateTime() << "Warning";
        QTest::newRow("no separators: no date") << "31.12.2003 10:00:00" << QDateTime() << "Error";
    }
    void olderDateTexts() {
        QFETCH(QString, text);
        QFETCH(QDateTime, expected);
        QFETCH(QString, box);
        testenv::MessageBoxRecorder boxes;
        vbSupportLib::DateNotice notice = vbSupportLib::DateNotice::None;
        QCOMPARE(vbSupportLib::VBStringToDate(text, notice), expected);
        // The parse shows nothing; its notice shows the box when the caller asks for it.
        QVERIFY(boxes.calls().isEmpty());
        vbSupportLib::ShowDateNotice(notice);
        if (box.isEmpty()) {
            QCOMPARE(notice, vbSupportLib::DateNotice::None);
            QVERIFY(boxes.calls().isEmpty());
        } else {
            QCOMPARE(boxes.calls().size(), 1);
            QCOMPARE(boxes.calls()[0].title, box);
            QCOMPARE(boxes.calls()[0].style, 48);
        }
    }

    // The result of an old date text depends on the text alone: the same on any day the program runs.
    // A day past the month's end is the month's last day; a month outside 1 to 12 or year 0 is no date.
    // A year of two digits in the user's short form is read in the desktop platforms' window.
    void oldDatesNeverTakeToday_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("expected");
        QTest::newRow("30 February") << "2/30/2001 10:00:00" << QDateTime(QDate(2001, 2, 28), QTime(10, 0));
        QTest::newRow("31 April, day first")
            << "31-4-2001 10:00:00" << QDateTime(QDate(2001, 4, 30), QTime(10, 0));
        QTest::newRow("month 13") << "13/13/2001 10:00:00" << QDateTime();
        QTest::newRow("day 0") << "1/0/2001 10:00:00" << QDateTime();
        QTest::newRow("year first, 31 February")
            << "2001/2/31 10:00:00" << QDateTime(QDate(2001, 2, 28), QTime(10, 0));
        QTest::newRow("year 0") << "1/2/0x 10:00:00" << QDateTime();
        // The files' date text holds years 1 to a million; a date beyond them could not be saved.
        QTest::newRow("year past a million") << "1/2/2000000 10:00:00" << QDateTime();
        QTest::newRow("hours back before year 1") << "1/1/1x -48:00:00" << QDateTime();
        QTest::newRow("two-digit year 03")
            << "12/31/03 10:00:00" << QDateTime(QDate(2003, 12, 31), QTime(10, 0));
        QTest::newRow("two-digit year 29") << "1/5/29 10:00:00" << QDateTime(QDate(2029, 1, 5), QTime(10, 0));
        QTest::newRow("two-digit year 30") << "1/5/30 10:00:00" << QDateTime(QDate(1930, 1, 5), QTime(10, 0));
        QTest::newRow("two-digit year 99") << "1/5/99 10:00:00" << QDateTime(QDate(1999, 1, 5), QTime(10, 0));
        QTest::newRow("29 February 00") << "2/29/00 10:00:00" << QDateTime(QDate(2000, 2, 29), QTime(10, 0));
    }
    void oldDatesNeverTakeToday() {
        QFETCH(QString, text);
        QFETCH(QDateTime, expected);
        testenv::MessageBoxRecorder boxes;
        for (const QDate day : {QDate(2026, 5, 20), QDate(2031, 11, 2)}) {
            platform::Clock::SetFixedNow(QDateTime(day, QTime(8, 0)));
            vbSupportLib::DateNotice notice = vbSupportLib::DateNotice::None;
            const QDateTime read = vbSupportLib::VBStringToDate(text, notice);
            QCOMPARE(read.isValid(), expected.isValid());
            if (expected.isValid())
                QCOMPARE(read, expected);
        }
    }

    // A read keeps the notice of the first text that needed the fallback; a run shows one box at most,
    // whichever read it comes from.
    void noticeOncePerRun() {
        using vbSupportLib::DateNotice;
        testenv::MessageBoxRecorder boxes;
        DateNotice notice = DateNotice::None;
        vbSupportLib::VBStringToDate(QStringLiteral("2003/12/31 09:30:00"), notice);
        vbSupportLib::VBStringToDate(QStringLiteral("31.12.2003 10:00:00"), notice);
        QCOMPARE(notice, DateNotice::Complications);
        DateNotice later = DateNotice::None;
        vbSupportLib::VBStringToDate(QStringLiteral("31.12.2003 10:00:00"), later);
        QCOMPARE(later, DateNotice::Error);
        QVERIFY(boxes.calls().isEmpty());
        QVERIFY(!vbSupportLib::dateErrorShown);

        vbSupportLib::ShowDateNotice(notice);
        vbSupportLib::ShowDateNotice(later);
        QCOMPARE(boxes.calls().size(), 1);
        QCOMPARE(boxes.calls()[0].title, QStringLiteral("Warning"));
        QVERIFY(vbSupportLib::dateErrorShown);
    }

    // A text without a time part fails, after the notice of its date part has been kept.
    void missingTimePartFails() {
        using vbSupportLib::DateNotice;
        const std::pair<QString, DateNotice> cases[] = {
            {QStringLiteral("1/5/2004"), DateNotice::None},
            {QStringLiteral("2003/12/31"), DateNotice::Complications},
            {QString(), DateNotice::Error}};
        for (const auto& [text, expected] : cases) {
            DateNotice notice = DateNotice::None;
            QVERIFY_THROWS_EXCEPTION(velantry::OutOfBoundsError, vbSupportLib::VBStringToDate(text, notice));
            QCOMPARE(notice, expected);
        }
    }

    void fileTypes() {
        FileTypes::_Initialize();
        FileTypes::_Initialize(); // a second registration changes nothing
        const QStringList names = {
            "MOLA Data (v1)", "MOLA QnA (v1)",   "HTML Document", "MOLA Data (UTF8)",
            "MOLA Data",      "MOLA QnA (UTF8)", "MOLA QnA",      "MOLA Data (v1 internal)"};
        QCOMPARE(FileTypes::pAllFileTypes.size(), std::size_t(8));
        for (std::size_t i = 0; i < 8; ++i)
            QCOMPARE(FileTypes::pAllFileTypes[i]->DisplayName, names[static_cast<qsizetype>(i)]);
        QCOMPARE(FileTypes::pAllFileTypes[3], FileTypes::OrvelDataUTF8());
        QCOMPARE(FileTypes::OrvelData()->TypeCode, QStringLiteral("MOLD"));
        QCOMPARE(FileTypes::OrvelDataInternal()->CreatorCode, QStringLiteral("MOLD"));
        QCOMPARE(FileTypes::HTMLDocument()->CreatorCode, QStringLiteral("sfri"));

        // A chosen file's type, whatever the case of its extension.
        QCOMPARE(FileTypes::TypeOfFile(QStringLiteral("/x/a.moq")), QStringLiteral("MOLA QnA (v1)"));
        QCOMPARE(FileTypes::TypeOfFile(QStringLiteral("/x/A.MOQ")), QStringLiteral("MOLA QnA (v1)"));
        QVERIFY(FileTypes::TypeOfFile(QStringLiteral("/x/a.mqa")) != QStringLiteral("MOLA QnA (v1)"));
        QCOMPARE(FileTypes::TypeOfFile(QStringLiteral("/x/a.Moa")), QStringLiteral("MOLA Data (UTF8)"));
        QCOMPARE(FileTypes::TypeOfFile(QStringLiteral("/x/a.txt")), QString());

        // Qt reads the last parenthesised group of a filter as its patterns: each name gets its own.
        QCOMPARE(FileTypes::DialogFilter(QStringLiteral("MOLA Data (UTF8)")),
                 QStringLiteral("MOLA Data (UTF8) (*.moa *.MOA)"));
        QCOMPARE(FileTypes::DialogFilter(QStringLiteral("MOLA QnA")),
                 QStringLiteral("MOLA QnA (*.mqa *.MQA *.moq *.MOQ)"));
        QCOMPARE(FileTypes::DialogFilter(QStringLiteral("MOLA Data;MOLA Data (v1)"))
                     .split(QStringLiteral(";;"))
                     .size(),
                 2);
    }
};

VELANTRY_TEST_MAIN(TestSupportRoutines)
#include "tst_support_routines.moc"
