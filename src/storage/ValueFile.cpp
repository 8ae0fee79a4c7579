#include "storage/ValueFile.h"

#include "records/Errors.h"
#include "records/NumberText.h"
#include "records/vbSupportLib.h"

#include <QStringList>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>

namespace ValueFile {

namespace {

constexpr char32_t Replacement = 0xFFFD;

bool isSurrogate(char32_t cp) {
    return cp >= 0xD800 && cp <= 0xDFFF;
}

// Walks the code points of a UTF-16 text from the last to the first and calls f with each. A lone
// surrogate (no character at all) is handed on as U+FFFD.
template <typename F> void forEachCodePointReversed(QStringView text, F&& f) {
    const char16_t* begin = text.utf16();
    const char16_t* p = begin + text.size();
    while (p != begin) {
        const char16_t unit = *--p;
        if (unit < 0xD800 || unit > 0xDFFF) {
            f(static_cast<char32_t>(unit));
        } else if (unit >= 0xDC00 && p != begin && p[-1] >= 0xD800 && p[-1] < 0xDC00) {
            const char16_t high = *--p;
            f(static_cast<char32_t>(0x10000 + ((high - 0xD800) << 10) + (unit - 0xDC00)));
        } else {
            f(Replacement);
        }
    }
}

char16_t* putCodePoint(char16_t* out, char32_t cp) {
    if (cp < 0x10000) {
        *out++ = static_cast<char16_t>(cp);
    } else {
        cp -= 0x10000;
        *out++ = static_cast<char16_t>(0xD800 + (cp >> 10));
        *out++ = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    }
    return out;
}

// Scrambles `text` into `out`, which has room for twice the text's units (a character near the top of
// the basic plane moves above it). Returns the end of what was written.
char16_t* encryptInto(QStringView text, int shift, char16_t* out) {
    forEachCodePointReversed(text, [&](char32_t cp) {
        const qint64 raised = static_cast<qint64>(cp) + shift;
        char32_t result = static_cast<char32_t>(raised);
        if (raised < 0 || raised > 0x10FFFF || raised == Terminator || isSurrogate(result))
            result = Replacement + static_cast<char32_t>(shift);
        out = putCodePoint(out, result);
    });
    return out;
}

// Unscrambles `text` into `out`, which has room for the text's units (lowering a code point never makes
// it longer).
char16_t* decryptInto(QStringView text, int shift, char16_t* out) {
    forEachCodePointReversed(text, [&](char32_t cp) {
        const qint64 lowered = static_cast<qint64>(cp) - shift;
        char32_t result = static_cast<char32_t>(lowered);
        if (lowered < 0 || lowered > 0x10FFFF || isSurrogate(result))
            result = Replacement;
        out = putCodePoint(out, result);
    });
    return out;
}

// Windows-1252 0x80 to 0x9F; the unassigned bytes keep their own code.
constexpr std::array<char16_t, 32> Cp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

[[noreturn]] void endOfData() {
    throw velantry::EndOfDataError(QStringLiteral("The value file ends before the terminator of a value."));
}

// A double that fits a float becomes that float; beyond its range it becomes an infinity.
float toFloat(double value) {
    if (std::isnan(value))
        return std::numeric_limits<float>::quiet_NaN();
    if (value > static_cast<double>(std::numeric_limits<float>::max()))
        return std::numeric_limits<float>::infinity();
    if (value < -static_cast<double>(std::numeric_limits<float>::max()))
        return -std::numeric_limits<float>::infinity();
    return static_cast<float>(value);
}

// A date field read by its leading number and truncated; nullopt when it is far out of any range.
std::optional<int> dateField(const QString& piece) {
    const double value = std::trunc(NumberText::LeadingNumber(piece));
    if (!(value >= -1e6 && value <= 1e6))
        return std::nullopt;
    return static_cast<int>(value);
}

// A local date and time built in one step, or nullopt when the fields name no real date or time. A
// wall-clock time that a daylight-saving change skips (a file written in another time zone can hold one)
// is taken as that long after the start of the day, one gap later on the clock, instead of being lost.
std::optional<QDateTime> localDateTime(QDate date, QTime time) {
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    QDateTime result(date, time);
    if (!result.isValid())
        result = date.startOfDay().addMSecs(time.msecsSinceStartOfDay());
    if (!result.isValid())
        return std::nullopt;
    return result;
}

} // namespace

QString Encrypt(QStringView text, int shift) {
    QString result(text.size() * 2, Qt::Uninitialized);
    char16_t* base = reinterpret_cast<char16_t*>(result.data());
    result.truncate(encryptInto(text, shift, base) - base);
    return result;
}

QString Decrypt(QStringView text, int shift) {
    QString result(text.size(), Qt::Uninitialized);
    char16_t* base = reinterpret_cast<char16_t*>(result.data());
    result.truncate(decryptInto(text, shift, base) - base);
    return result;
}

char32_t Cp1252ToUnicode(unsigned char byte) {
    if (byte >= 0x80 && byte <= 0x9F)
        return Cp1252High[byte - 0x80];
    return byte;
}

int UnicodeToCp1252(char32_t codePoint) {
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF))
        return static_cast<int>(codePoint);
    for (std::size_t i = 0; i < Cp1252High.size(); ++i) {
        if (Cp1252High[i] == codePoint)
            return static_cast<int>(0x80 + i);
    }
    return -1;
}

QByteArray EncryptCp1252(QStringView text, int shift) {
    QByteArray result;
    result.reserve(text.size());
    forEachCodePointReversed(text, [&](char32_t cp) {
        const int code = UnicodeToCp1252(cp);
        int raised = (code < 0 ? '?' : code) + shift;
        if (raised > 0xFF || raised < 0 || raised == 0x96)
            raised = '?' + shift;
        result.append(static_cast<char>(raised));
    });
    return result;
}

QString DecryptCp1252(QByteArrayView bytes, int shift) {
    QString result(bytes.size(), Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(result.data());
    for (qsizetype i = bytes.size(); i-- > 0;) {
        const int code = static_cast<unsigned char>(bytes[i]) - shift;
        *out++ = code < 0 ? static_cast<char16_t>(Replacement)
                          : static_cast<char16_t>(Cp1252ToUnicode(static_cast<unsigned char>(code)));
    }
    return result;
}

Reader Reader::FromUtf8(const QByteArray& bytes) {
    QByteArrayView view(bytes);
    if (view.startsWith("\xEF\xBB\xBF"))
        view = view.sliced(3);
    return Reader(QString::fromUtf8(view));
}

QString Reader::Next() {
    const qsizetype end = QStringView(mText).indexOf(QChar(Terminator), mPos);
    if (end < 0) {
        mPos = mText.size();
        endOfData();
    }
    const QString value = Decrypt(QStringView(mText).mid(mPos, end - mPos), ShiftAmount);
    mPos = end + 1;
    return value;
}

QString OldReader::Next() {
    const char* data = mBytes.constData();
    const void* found =
        std::memchr(data + mPos, TerminatorByte, static_cast<std::size_t>(mBytes.size() - mPos));
    if (!found) {
        mPos = mBytes.size();
        endOfData();
    }
    const qsizetype end = static_cast<const char*>(found) - data;
    const QString value = DecryptCp1252(QByteArrayView(data + mPos, end - mPos), ShiftAmount);
    mPos = end + 1;
    return value;
}

void Writer::Add(QStringView text) {
    const qsizetype start = mText.size();
    mText.resize(start + text.size() * 2 + 1);
    char16_t* base = reinterpret_cast<char16_t*>(mText.data());
    char16_t* out = encryptInto(text, ShiftAmount, base + start);
    *out++ = Terminator;
    mText.truncate(out - base);
}

void OldWriter::Add(QStringView text) {
    mBytes.append(EncryptCp1252(text, ShiftAmount));
    mBytes.append(TerminatorByte);
}

QString TextOf(qint64 value) {
    return QString::number(value);
}
QString TextOf(bool value) {
    return value ? QStringLiteral("True") : QStringLiteral("False");
}
QString TextOf(float value) {
    return NumberText::Shortest(value);
}
QString TextOf(double value) {
    return NumberText::Shortest(value);
}

std::optional<qint64> ParseCount(QStringView text) {
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';
    if (i == text.size())
        return std::nullopt;
    qint64 value = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        if (value > (std::numeric_limits<qint64>::max() - (c - u'0')) / 10)
            return std::nullopt;
        value = value * 10 + (c - u'0');
    }
    return negative ? -value : value;
}

void BadCount(const QString& text) {
    throw velantry::RuntimeError(QStringLiteral("A count of \"") + text +
                                 QStringLiteral("\" is no whole number the rest of the file can hold."));
}

qint64 ToInteger(const QString& text) {
    if (const auto exact = NumberText::ParseInteger(text))
        return *exact;
    const double value = std::trunc(NumberText::LeadingNumber(text));
    if (std::isnan(value))
        return 0;
    // 2^63 is exactly representable; anything at or beyond it is clamped.
    if (value >= 9223372036854775808.0)
        return std::numeric_limits<qint64>::max();
    if (value <= -9223372036854775808.0)
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(value);
}

float ToSingle(const QString& text) {
    if (const auto exact = NumberText::ParseFloat(text))
        return *exact;
    return toFloat(NumberText::LeadingNumber(text));
}

double ToDouble(const QString& text) {
    if (const auto exact = NumberText::ParseDouble(text))
        return *exact;
    return NumberText::LeadingNumber(text);
}

bool ToBoolean(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (trimmed.compare(QStringLiteral("false"), Qt::CaseInsensitive) == 0)
        return false;
    return ToDouble(trimmed) != 0.0;
}

QString DateToString(const std::optional<QDateTime>& date) {
    if (!date || !date->isValid())
        return QString();
    const QDate d = date->date();
    const QTime t = date->time();
    return QStringLiteral("%1-%2-%3-%4-%5-%6")
        .arg(d.year())
        .arg(d.month())
        .arg(d.day())
        .arg(t.hour())
        .arg(t.minute())
        .arg(t.second());
}

std::optional<QDateTime> StringToDate(const QString& text) {
    const QStringList pieces = text.split(QLatin1Char('-'));
    if (pieces.size() < 6)
        return std::nullopt;
    std::array<int, 6> fields{};
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const auto field = dateField(pieces[static_cast<qsizetype>(i)]);
        if (!field)
            return std::nullopt;
        fields[i] = *field;
    }
    return localDateTime(QDate(fields[0], fields[1], fields[2]), QTime(fields[3], fields[4], fields[5]));
}

std::optional<QDateTime> OldStringToDate(const QString& text) {
    if (text.trimmed().isEmpty())
        return std::nullopt;
    const QDateTime date = vbSupportLib::VBStringToDate(
        text.contains(QLatin1Char(' ')) ? text : text + QStringLiteral(" 00:00:00"));
    if (date.isValid())
        return date;
    return std::nullopt;
}

} // namespace ValueFile
