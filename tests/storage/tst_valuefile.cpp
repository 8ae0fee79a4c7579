#include "records/Errors.h"
#include "records/Module1.h"
#include "storage/ValueFile.h"
#include "support/TestEnvironment.h"

#include <cmath>
#include <limits>

using ValueFile::Reader;
using ValueFile::Writer;

namespace {
QString fromUcs4(char32_t cp) {
    return QString::fromUcs4(&cp, 1);
}
} // namespace

// The value encoding, the text forms of values and the date texts, checked against bytes worked out by
// hand (the shift is 5) as well as by round trips.
class TestValueFile : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { Module1::ResetState(); }

    void handComputedBytes_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("bytes");
        // Reversed, every code point raised by 5, then C2 96.
        QTest::newRow("two letters") << QStringLiteral("ab") << QByteArray("gf\xC2\x96");
        QTest::newRow("empty value") << QString() << QByteArray("\xC2\x96");
        QTest::newRow("above U+FFFF") << (QStringLiteral("a") + fromUcs4(0x1F600))
                                      << QByteArray("\xF0\x9F\x98\x85"
                                                    "f\xC2\x96");
        QTest::newRow("accented") << QStringLiteral("é") << QByteArray("\xC3\xAE\xC2\x96");
        // U+0096 itself is stored raised (U+009B) and so never ends the value.
        QTest::newRow("terminator character") << fromUcs4(0x96) << QByteArray("\xC2\x9B\xC2\x96");
        // U+0091 would be raised onto the terminator and U+D7FF into the surrogates: both are stored as
        // U+FFFD (raised: U+10002).
        QTest::newRow("would be terminator") << fromUcs4(0x91) << QByteArray("\xF0\x90\x80\x82\xC2\x96");
        QTest::newRow("would be surrogate") << fromUcs4(0xD7FF) << QByteArray("\xF0\x90\x80\x82\xC2\x96");
    }
    void handComputedBytes() {
        QFETCH(QString, value);
        QFETCH(QByteArray, bytes);
        Writer writer;
        writer.Add(value);
        QCOMPARE(writer.ToUtf8(), bytes);

        Reader reader = Reader::FromUtf8(bytes + bytes);
        const bool replaced = value == fromUcs4(0x91) || value == fromUcs4(0xD7FF);
        const QString expected = replaced ? fromUcs4(0xFFFD) : value;
        QCOMPARE(reader.Next(), expected);
        QCOMPARE(reader.Next(), expected); // the framing holds for the value after it
        QCOMPARE(reader.Remaining(), 0);
    }

    // Bytes that are not valid UTF-8 read as U+FFFD, the character they stand for, not lowered by the
    // shift; the valid characters around them unscramble as usual and the framing holds.
    void invalidUtf8_data() {
        QTest::addColumn<QByteArray>("bytes"); // one value as stored, without its terminator
        QTest::addColumn<QString>("value");
        const QString r = fromUcs4(0xFFFD);
        QTest::newRow("byte FF") << QByteArray("\xFF"
                                               "gf")
                                 << QStringLiteral("ab") + r;
        QTest::newRow("lone continuation") << QByteArray("g\x80"
                                                         "f")
                                           << QStringLiteral("a") + r + "b";
        QTest::newRow("cut sequence") << QByteArray("g\xE2\x82") << r + QStringLiteral("b");
        QTest::newRow("overlong") << QByteArray("\xC0\xAF"
                                                "g")
                                  << QStringLiteral("b") + r + r;
        QTest::newRow("encoded surrogate") << QByteArray("\xED\xA0\x80"
                                                         "g")
                                           << QStringLiteral("b") + r;
        // A stored U+FFFD is a character of the file: it unscrambles to U+FFF8 like any other.
        QTest::newRow("stored U+FFFD") << QByteArray("\xEF\xBF\xBD") << fromUcs4(0xFFF8);
    }
    void invalidUtf8() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, value);
        Reader reader = Reader::FromUtf8(bytes + "\xC2\x96"
                                                 "f\xC2\x96");
        QCOMPARE(reader.Next(), value);
        QCOMPARE(reader.Next(), QStringLiteral("a"));
        QCOMPARE(reader.Remaining(), 0);
    }

    // Numbers, Booleans and dates are taken without a text in between, exactly as the conversions of
    // their texts take them.
    void typedValues() {
        const QStringList texts{"6.4",
                                "+3",
                                "7.9kg",
                                "",
                                "1e300",
                                "True",
                                "false",
                                "2",
                                "-0",
                                "2021-3-5-14-7-9",
                                "2021-03-05-14-07-09-1",
                                "2021-2-30-0-0-0",
                                "x",
                                "123456789012345678901234567890123456789012345678901234567890123456789"};
        Writer writer;
        for (const QString& text : texts)
            writer.Add(text);
        Reader singles = Reader::FromUtf8(writer.ToUtf8());
        Reader integers = Reader::FromUtf8(writer.ToUtf8());
        Reader doubles = Reader::FromUtf8(writer.ToUtf8());
        Reader booleans = Reader::FromUtf8(writer.ToUtf8());
        Reader dates = Reader::FromUtf8(writer.ToUtf8());
        for (const QString& text : texts) {
            const float single = singles.NextSingle();
            QVERIFY(single == ValueFile::ToSingle(text) ||
                    (std::isnan(single) && std::isnan(ValueFile::ToSingle(text))));
            QCOMPARE(integers.NextInteger(), ValueFile::ToInteger(text));
            QCOMPARE(doubles.NextDouble(), ValueFile::ToDouble(text));
            QCOMPARE(booleans.NextBoolean(), ValueFile::ToBoolean(text));
            QCOMPARE(dates.NextDate(), ValueFile::StringToDate(text));
        }
        // The writer's own forms of numbers, Booleans and dates, as texts.
        Writer typed;
        typed.Add(static_cast<qint64>(-42));
        typed.Add(6.4f);
        typed.Add(true);
        typed.AddDate(QDateTime(QDate(2021, 3, 5), QTime(14, 7, 9)));
        typed.AddDate(std::nullopt);
        Reader back = Reader::FromUtf8(typed.ToUtf8());
        QStringList values;
        while (back.Remaining() > 0)
            values << back.Next();
        QCOMPARE(values, (QStringList{"-42", "6.4", "True", "2021-3-5-14-7-9", ""}));
    }

    void valuesComeBackAsText() {
        Writer writer;
        writer.Add(static_cast<qint64>(-42));
        writer.Add(true);
        writer.Add(false);
        writer.Add(6.4f);
        writer.Add(2.0);
        writer.Add(std::optional<QString>()); // an answer never given
        writer.Add(QStringLiteral("Zoë 山田 🙂"));
        Reader reader = Reader::FromUtf8(writer.ToUtf8());
        QCOMPARE(reader.Next(), QStringLiteral("-42"));
        QCOMPARE(reader.Next(), QStringLiteral("True"));
        QCOMPARE(reader.Next(), QStringLiteral("False"));
        QCOMPARE(ValueFile::ToSingle(reader.Next()), 6.4f);
        const QString version = reader.Next();
        QCOMPARE(ValueFile::ToDouble(version), 2.0);
        QCOMPARE(reader.Next(), QString());
        QCOMPARE(reader.Next(), QStringLiteral("Zoë 山田 🙂"));
        QVERIFY_THROWS_EXCEPTION(velantry::EndOfDataError, reader.Next());
    }

    void endOfData_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty text") << QByteArray();
        QTest::newRow("last value without terminator") << QByteArray("7\xC2\x96jzwY");
    }
    void endOfData() {
        QFETCH(QByteArray, bytes);
        Reader reader = Reader::FromUtf8(bytes);
        if (!bytes.isEmpty())
            QCOMPARE(reader.Next(), QStringLiteral("2"));
        QVERIFY_THROWS_EXCEPTION(velantry::EndOfDataError, reader.Next());
        // The failure is catchable and leaves nothing half read behind.
        QVERIFY_THROWS_EXCEPTION(velantry::EndOfDataError, reader.Next());
    }

    void conversionsFromText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("integer");
        QTest::addColumn<double>("number");
        QTest::addColumn<bool>("boolean");
        QTest::newRow("integer") << "12" << qint64(12) << 12.0 << true;
        QTest::newRow("version 1.40") << "1.40" << qint64(1) << 1.4 << true;
        QTest::newRow("words") << "True" << qint64(0) << 0.0 << true;
        QTest::newRow("lower case false") << "false" << qint64(0) << 0.0 << false;
        QTest::newRow("leading number") << "7.9kg" << qint64(7) << 7.9 << true;
        QTest::newRow("nothing") << "" << qint64(0) << 0.0 << false;
        QTest::newRow("huge") << "1e300" << std::numeric_limits<qint64>::max() << 1e300 << true;
    }
    void conversionsFromText() {
        QFETCH(QString, text);
        QFETCH(qint64, integer);
        QFETCH(double, number);
        QFETCH(bool, boolean);
        QCOMPARE(ValueFile::ToInteger(text), integer);
        QCOMPARE(ValueFile::ToDouble(text), number);
        QCOMPARE(ValueFile::ToBoolean(text), boolean);
    }

    void singlesRoundTrip() {
        for (float value : {0.0f, 6.4f, -3.25f, 1e-7f, 123456.78f, std::numeric_limits<float>::max()})
            QCOMPARE(ValueFile::ToSingle(ValueFile::TextOf(value)), value);
        QVERIFY(std::isinf(ValueFile::ToSingle(QStringLiteral("1e300"))));
    }

    void dateTexts_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("date"); // invalid: no date
        const QDateTime march(QDate(2021, 3, 5), QTime(14, 7, 9));
        QTest::newRow("plain") << "2021-3-5-14-7-9" << march;
        QTest::newRow("leading zeros") << "2021-03-05-14-07-09" << march;
        QTest::newRow("seven pieces") << "2021-3-5-14-7-9-77" << march;
        QTest::newRow("midnight") << "2020-1-1-0-0-0" << QDateTime(QDate(2020, 1, 1), QTime(0, 0));
        QTest::newRow("five pieces") << "2021-3-5-14-7" << QDateTime();
        QTest::newRow("empty") << "" << QDateTime();
        QTest::newRow("no dash") << "3/5/2021 2:07:09 PM" << QDateTime();
        QTest::newRow("31 April") << "2021-4-31-0-0-0" << QDateTime();
        QTest::newRow("hour 24") << "2021-4-1-24-0-0" << QDateTime();
        QTest::newRow("huge year") << "99999999999-1-1-0-0-0" << QDateTime();
        // 2:30 on the morning the clocks go forward (in the tests' time zone) is kept, one gap later.
        QTest::newRow("time the clock skips")
            << "2021-3-14-2-30-0" << QDate(2021, 3, 14).startOfDay().addSecs(2 * 3600 + 30 * 60);
    }
    void dateTexts() {
        QFETCH(QString, text);
        QFETCH(QDateTime, date);
        const auto read = ValueFile::StringToDate(text);
        QCOMPARE(read.has_value(), date.isValid());
        if (date.isValid()) {
            QCOMPARE(*read, date);
            QCOMPARE(ValueFile::StringToDate(ValueFile::DateToString(read)), read);
        }
    }

    void dateToString() {
        QCOMPARE(ValueFile::DateToString(QDateTime(QDate(2021, 3, 5), QTime(14, 7, 9))),
                 QStringLiteral("2021-3-5-14-7-9"));
        QCOMPARE(ValueFile::DateToString(QDateTime(QDate(2021, 1, 1), QTime(0, 0))),
                 QStringLiteral("2021-1-1-0-0-0"));
        QCOMPARE(ValueFile::DateToString(std::nullopt), QString());
        QCOMPARE(ValueFile::StringToDate(QString()), std::nullopt);
    }

    void oldDateTexts_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("date");
        QTest::newRow("with time") << "3/5/2021 2:07:09 PM" << QDateTime(QDate(2021, 3, 5), QTime(14, 7, 9));
        QTest::newRow("date alone is midnight") << "3/5/2021" << QDateTime(QDate(2021, 3, 5), QTime(0, 0));
        QTest::newRow("empty is no date") << "" << QDateTime();
        QTest::newRow("time the clock skips")
            << "3/14/2021 2:30:00 AM" << QDate(2021, 3, 14).startOfDay().addSecs(2 * 3600 + 30 * 60);
    }
    void oldDateTexts() {
        QFETCH(QString, text);
        QFETCH(QDateTime, date);
        vbSupportLib::DateNotice notice = vbSupportLib::DateNotice::None;
        const auto read = ValueFile::OldStringToDate(text, notice);
        QCOMPARE(notice, vbSupportLib::DateNotice::None);
        QCOMPARE(read.has_value(), date.isValid());
        if (date.isValid()) {
            QCOMPARE(*read, date);
            // It survives the next save as the current date text.
            QCOMPARE(ValueFile::StringToDate(ValueFile::DateToString(read)), read);
        }
    }

    // First-generation values: split at the byte 0x96 before decoding; 0x80 to 0x9F by our own table.
    void firstGenerationBytes() {
        // "é–Œ" is E9 96 8C in Windows-1252: reversed and raised, 91 9B EE, then the terminator.
        const QString text = QStringLiteral("é–Œ");
        ValueFile::OldWriter writer;
        writer.Add(text);
        writer.Add(QString());
        QCOMPARE(writer.Bytes(), QByteArray("\x91\x9B\xEE\x96\x96"));

        ValueFile::OldReader reader(writer.Bytes());
        QCOMPARE(reader.Next(), text);
        QCOMPARE(reader.Next(), QString());
        QVERIFY_THROWS_EXCEPTION(velantry::EndOfDataError, reader.Next());

        // Every code from 0x80 to 0x9F, stored raised by 5, decodes to its Windows-1252 character; the
        // unassigned codes keep their own value. (0x91 raised is the terminator byte and cannot be stored.)
        const char16_t table[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
        QByteArray bytes;
        for (int code = 0x80; code <= 0x9F; ++code) {
            if (code != 0x91)
                bytes.append(static_cast<char>(code + 5)).append('\x96');
        }
        ValueFile::OldReader all(bytes);
        for (int code = 0x80; code <= 0x9F; ++code) {
            if (code != 0x91)
                QCOMPARE(all.Next(), QString(QChar(table[code - 0x80])));
        }
    }

    void firstGenerationFraming() {
        // '‘' (0x91) would be raised onto the terminator and '山' has no byte: both are stored as "?".
        ValueFile::OldWriter writer;
        writer.Add(QStringLiteral("a‘山"));
        QCOMPARE(writer.Bytes(), QByteArray("DDf\x96"));
        // A 0x96 byte inside what was meant as one value ends it there.
        ValueFile::OldReader reader(QByteArray("gf\x96"
                                               "h\x96"));
        QCOMPARE(reader.Next(), QStringLiteral("ab"));
        QCOMPARE(reader.Next(), QStringLiteral("c"));
    }
};

VELANTRY_TEST_MAIN(TestValueFile)
#include "tst_valuefile.moc"
