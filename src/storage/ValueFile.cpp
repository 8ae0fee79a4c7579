#include "storage/ValueFile.h"

#include "records/Errors.h"
#include "records/NumberText.h"
#include "records/vbSupportLib.h"

#include <QStringList>
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>
#include <system_error>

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

// The date text of a valid date, written into `out` (room for six numbers and five dashes); its length.
qsizetype dateText(const QDateTime& date, char* out, std::size_t capacity) {
    const QDate d = date.date();
    const QTime t = date.time();
    const int fields[6] = {d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second()};
    char* p = out;
    char* const end = out + capacity;
    for (int i = 0; i < 6; ++i) {
        if (i > 0)
            *p++ = '-';
        p = std::to_chars(p, end, fields[i]).ptr;
    }
    return p - out;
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

Reader Reader::FromUtf8(QByteArray bytes) {
    Reader reader;
    reader.mBytes = std::move(bytes);
    if (QByteArrayView(reader.mBytes).startsWith("\xEF\xBB\xBF"))
        reader.mPos = 3;
    return reader;
}

QByteArrayView Reader::nextRaw() {
    // The terminator is the pair C2 96. 0xC2 only ever starts a character, so a pair found at a byte
    // boundary is the terminator however the bytes before it are formed.
    const char* data = mBytes.constData();
    const qsizetype size = mBytes.size();
    qsizetype from = mPos;
    for (;;) {
        const void* found = std::memchr(data + from, TerminatorByte, static_cast<std::size_t>(size - from));
        if (!found) {
            mPos = size;
            endOfData();
        }
        const qsizetype at = static_cast<const char*>(found) - data;
        if (at > mPos && static_cast<unsigned char>(data[at - 1]) == 0xC2) {
            const QByteArrayView raw(data + mPos, at - 1 - mPos);
            mPos = at + 1;
            return raw;
        }
        from = at + 1;
    }
}

QString Reader::Next() {
    const QByteArrayView raw = nextRaw();
    const auto* bytes = reinterpret_cast<const unsigned char*>(raw.data());
    const qsizetype n = raw.size();
    // Each byte gives at most one UTF-16 unit, except a four-byte character, which gives two.
    QString result(n, Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(result.data()) + n;
    char16_t* const begin = reinterpret_cast<char16_t*>(result.data());
    // Walks the characters from the first to the last and writes them from the end backwards, so the
    // text comes out reversed; each code point is lowered by the shift. A code point that comes out as no
    // character becomes U+FFFD; so does every byte run that is not valid UTF-8 (not lowered: it stands
    // for no character of the file).
    auto put = [&](char32_t cp, bool valid) {
        if (!valid) {
            *--out = static_cast<char16_t>(Replacement);
            return;
        }
        const qint64 lowered = static_cast<qint64>(cp) - ShiftAmount;
        char32_t c = static_cast<char32_t>(lowered);
        if (lowered < 0 || isSurrogate(c))
            c = Replacement;
        if (c < 0x10000) {
            *--out = static_cast<char16_t>(c);
        } else {
            c -= 0x10000;
            *--out = static_cast<char16_t>(0xDC00 + (c & 0x3FF));
            *--out = static_cast<char16_t>(0xD800 + (c >> 10));
        }
    };
    qsizetype i = 0;
    while (i < n) {
        const unsigned char b = bytes[i];
        if (b < 0x80) {
            put(b, true);
            ++i;
            continue;
        }
        int length = 0;
        char32_t cp = 0;
        char32_t min = 0;
        if (b >= 0xC2 && b <= 0xDF) {
            length = 2;
            cp = b & 0x1F;
            min = 0x80;
        } else if (b >= 0xE0 && b <= 0xEF) {
            length = 3;
            cp = b & 0x0F;
            min = 0x800;
        } else if (b >= 0xF0 && b <= 0xF4) {
            length = 4;
            cp = b & 0x07;
            min = 0x10000;
        }
        int taken = 1;
        bool valid = length > 0;
        while (valid && taken < length) {
            if (i + taken >= n || (bytes[i + taken] & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            cp = (cp << 6) | (bytes[i + taken] & 0x3F);
            ++taken;
        }
        if (valid && (cp < min || cp > 0x10FFFF || isSurrogate(cp)))
            valid = false;
        put(cp, valid);
        i += taken;
    }
    // Fewer units than bytes: move the text to the front.
    const qsizetype units = reinterpret_cast<char16_t*>(result.data()) + n - out;
    if (out != begin) {
        std::memmove(begin, out, static_cast<std::size_t>(units) * sizeof(char16_t));
        result.truncate(units);
    }
    return result;
}

qsizetype Reader::nextAscii(char* out, qsizetype capacity, QString& text) {
    const qsizetype start = mPos;
    const QByteArrayView raw = nextRaw();
    const qsizetype n = raw.size();
    if (n <= capacity) {
        bool ascii = true;
        for (qsizetype k = 0; k < n; ++k) {
            const auto b = static_cast<unsigned char>(raw[k]);
            if (b >= 0x80 || b < ShiftAmount) {
                ascii = false;
                break;
            }
            out[n - 1 - k] = static_cast<char>(b - ShiftAmount);
        }
        if (ascii)
            return n;
    }
    mPos = start;
    text = Next();
    return -1;
}

namespace {

// A whole text that std::from_chars reads completely (an optional plus sign in front), as
// NumberText::Parse* read it.
template <typename T> std::optional<T> parseWhole(const char* begin, const char* end) {
    if (begin != end && *begin == '+')
        ++begin;
    T value{};
    const auto result = std::from_chars(begin, end, value);
    if (begin == end || result.ec != std::errc() || result.ptr != end)
        return std::nullopt;
    return value;
}

constexpr qsizetype NumberCapacity = 64;

} // namespace

template <typename T> T Reader::nextNumber(T (*convert)(const QString&)) {
    char buffer[NumberCapacity];
    QString text;
    const qsizetype n = nextAscii(buffer, NumberCapacity, text);
    if (n >= 0) {
        if (const auto value = parseWhole<T>(buffer, buffer + n))
            return *value;
        text = QString::fromLatin1(buffer, n);
    }
    return convert(text);
}

qint64 Reader::NextInteger() {
    return nextNumber<qint64>(&ToInteger);
}

float Reader::NextSingle() {
    return nextNumber<float>(&ToSingle);
}

double Reader::NextDouble() {
    return nextNumber<double>(&ToDouble);
}

bool Reader::NextBoolean() {
    char buffer[NumberCapacity];
    QString text;
    const qsizetype n = nextAscii(buffer, NumberCapacity, text);
    if (n >= 0) {
        const std::string_view word(buffer, static_cast<std::size_t>(n));
        if (word == "True")
            return true;
        if (word == "False")
            return false;
        text = QString::fromLatin1(buffer, n);
    }
    return ToBoolean(text);
}

std::optional<QDateTime> Reader::NextDate() {
    char buffer[NumberCapacity];
    QString text;
    const qsizetype n = nextAscii(buffer, NumberCapacity, text);
    if (n < 0)
        return StringToDate(text);
    // The form this program writes, six runs of digits joined by "-", read in place; any other text
    // takes the general reading.
    std::array<int, 6> fields{};
    std::size_t field = 0;
    int digits = 0;
    bool plain = n > 0;
    for (qsizetype k = 0; k < n && plain; ++k) {
        const char c = buffer[k];
        if (c >= '0' && c <= '9' && digits < 9) {
            fields[field] = fields[field] * 10 + (c - '0');
            ++digits;
        } else if (c == '-' && digits > 0 && field < 5) {
            ++field;
            digits = 0;
        } else {
            plain = false;
        }
    }
    // Fields far out of any range take the general reading too, which refuses them.
    if (!plain || field != 5 || digits == 0 || *std::max_element(fields.begin(), fields.end()) > 1000000)
        return StringToDate(QString::fromLatin1(buffer, n));
    return localDateTime(QDate(fields[0], fields[1], fields[2]), QTime(fields[3], fields[4], fields[5]));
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

qint64 OldReader::NextInteger() {
    return ToInteger(Next());
}
float OldReader::NextSingle() {
    return ToSingle(Next());
}
double OldReader::NextDouble() {
    return ToDouble(Next());
}
bool OldReader::NextBoolean() {
    return ToBoolean(Next());
}
std::optional<QDateTime> OldReader::NextDate() {
    return StringToDate(Next());
}

void Writer::Add(QStringView text) {
    // Scrambled (characters reversed, each raised by the shift) and encoded as UTF-8 in one pass.
    const qsizetype start = mBytes.size();
    grow(text.size() * 4 + 2);
    mBytes.resize(start + text.size() * 4 + 2);
    auto* base = reinterpret_cast<unsigned char*>(mBytes.data());
    unsigned char* out = base + start;
    forEachCodePointReversed(text, [&](char32_t cp) {
        const qint64 raised = static_cast<qint64>(cp) + ShiftAmount;
        char32_t c = static_cast<char32_t>(raised);
        if (raised > 0x10FFFF || raised == Terminator || isSurrogate(c))
            c = Replacement + static_cast<char32_t>(ShiftAmount);
        if (c < 0x80) {
            *out++ = static_cast<unsigned char>(c);
        } else if (c < 0x800) {
            *out++ = static_cast<unsigned char>(0xC0 | (c >> 6));
            *out++ = static_cast<unsigned char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            *out++ = static_cast<unsigned char>(0xE0 | (c >> 12));
            *out++ = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
            *out++ = static_cast<unsigned char>(0x80 | (c & 0x3F));
        } else {
            *out++ = static_cast<unsigned char>(0xF0 | (c >> 18));
            *out++ = static_cast<unsigned char>(0x80 | ((c >> 12) & 0x3F));
            *out++ = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
            *out++ = static_cast<unsigned char>(0x80 | (c & 0x3F));
        }
    });
    *out++ = 0xC2;
    *out++ = 0x96;
    mBytes.truncate(out - base);
}

void Writer::grow(qsizetype more) {
    // Doubling keeps building a file linear in its size when no size was reserved.
    const qsizetype needed = mBytes.size() + more;
    if (needed > mBytes.capacity())
        mBytes.reserve(std::max(needed, mBytes.capacity() * 2));
}

void Writer::addAscii(const char* text, qsizetype size) {
    const qsizetype start = mBytes.size();
    grow(size + 2);
    mBytes.resize(start + size + 2);
    char* out = mBytes.data() + start;
    for (qsizetype k = size; k-- > 0;)
        *out++ = static_cast<char>(text[k] + ShiftAmount);
    *out++ = '\xC2';
    *out = TerminatorByte;
}

void Writer::Add(qint64 value) {
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    addAscii(buffer, result.ptr - buffer);
}

void Writer::Add(bool value) {
    if (value)
        addAscii("True", 4);
    else
        addAscii("False", 5);
}

void Writer::Add(float value) {
    char buffer[NumberCapacity];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    addAscii(buffer, result.ptr - buffer);
}

void Writer::Add(double value) {
    char buffer[NumberCapacity];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    addAscii(buffer, result.ptr - buffer);
}

void Writer::AddDate(const std::optional<QDateTime>& date) {
    if (!date || !date->isValid()) {
        addAscii("", 0);
        return;
    }
    char buffer[NumberCapacity];
    const qsizetype n = dateText(*date, buffer, sizeof buffer);
    addAscii(buffer, n);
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
    char buffer[NumberCapacity];
    return QString::fromLatin1(buffer, dateText(*date, buffer, sizeof buffer));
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

std::optional<QDateTime> OldStringToDate(const QString& text, vbSupportLib::DateNotice& notice) {
    if (text.trimmed().isEmpty())
        return std::nullopt;
    const QDateTime date = vbSupportLib::VBStringToDate(
        text.contains(QLatin1Char(' ')) ? text : text + QStringLiteral(" 00:00:00"), notice);
    if (date.isValid())
        return date;
    return std::nullopt;
}

std::optional<double> HeadVersion(QByteArrayView head, bool firstGeneration) {
    try {
        if (firstGeneration) {
            OldReader reader(head.toByteArray());
            return ToDouble(reader.Next());
        }
        Reader reader = Reader::FromUtf8(head.toByteArray());
        return ToDouble(reader.Next());
    } catch (const velantry::EndOfDataError&) {
        return std::nullopt;
    }
}

} // namespace ValueFile
