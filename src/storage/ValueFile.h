#pragma once

#include "records/vbSupportLib.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>
#include <QStringView>
#include <QtGlobal>
#include <optional>
#include <utility>

// The value file: a flat run of values, each the scrambled text of one value followed by a terminator.
// The data file, the exchange files and the questionnaire files all hold their content this way; the
// current files are UTF-8 text with the terminator U+0096, the first-generation files single bytes
// (Windows-1252) with the terminator byte 0x96.
//
// Scrambling reverses a value's text and raises every character code by ShiftAmount. The current files
// work on Unicode code points, the first-generation files on Windows-1252 byte codes.
namespace ValueFile {

// The one shift of every scrambler and unscrambler: data, exchange, first-generation and questionnaire
// files alike.
inline constexpr int ShiftAmount = 5;

// The terminator: U+0096 in current files (bytes C2 96), the byte 0x96 in first-generation files.
inline constexpr char16_t Terminator = 0x96;
inline constexpr char TerminatorByte = static_cast<char>(0x96);

// Reverses the text and raises each code point by `shift`. A character whose raised code point would be
// the terminator, a surrogate or beyond U+10FFFF is stored as U+FFFD, so a value never breaks the framing.
QString Encrypt(QStringView text, int shift);
// Reverses the text and lowers each code point by `shift`. Code points that come out as no character
// (damaged files) become U+FFFD.
QString Decrypt(QStringView text, int shift);

// Windows-1252: the character of a byte (our own table for 0x80 to 0x9F; the five unassigned bytes stand
// for the control characters of the same code), and the byte of a character, or -1 when there is none.
char32_t Cp1252ToUnicode(unsigned char byte);
int UnicodeToCp1252(char32_t codePoint);

// First-generation scrambling over byte codes. Encrypt takes a text, stores each character as its
// Windows-1252 byte raised by `shift`; a character without a byte, or one whose raised code would leave
// the byte range or be the terminator, is stored as "?". Decrypt takes the raw bytes of one value and
// gives the text; a code that drops below 0 becomes U+FFFD.
QByteArray EncryptCp1252(QStringView text, int shift);
QString DecryptCp1252(QByteArrayView bytes, int shift);

// Reads one current value file straight from its UTF-8 bytes. Keeps a position, so reading the whole
// file is linear in its size; a value is decoded only when it is taken. Bytes that are not valid UTF-8
// read as U+FFFD. Besides texts it takes numbers, Booleans and dates without making a text of them,
// converting exactly as ToInteger, ToSingle, ToDouble, ToBoolean and StringToDate do.
class Reader {
public:
    Reader() = default;
    // A file's bytes, taken as UTF-8 (a leading byte-order mark is skipped).
    static Reader FromUtf8(QByteArray bytes);

    // The next value, unscrambled. Each of these throws velantry::EndOfDataError when the bytes end
    // before a terminator.
    QString Next();
    qint64 NextInteger();
    float NextSingle();
    double NextDouble();
    bool NextBoolean();
    // The next value as a date text of today's form (StringToDate).
    std::optional<QDateTime> NextDate();
    // Bytes not read yet; every value still to come takes at least two of them (its terminator).
    qsizetype Remaining() const { return mBytes.size() - mPos; }

private:
    // The bytes of the next value (scrambled) and the position after its terminator.
    QByteArrayView nextRaw();
    // The next value unscrambled into `out` when it is plain ASCII of at most `capacity` characters;
    // its length, or -1 (then `text` holds the value as Next() gives it).
    qsizetype nextAscii(char* out, qsizetype capacity, QString& text);
    // The next value as a number: parsed in place when it is a plain ASCII number, otherwise converted
    // by `convert` exactly as the text readers do.
    template <typename T> T nextNumber(T (*convert)(const QString&));

    QByteArray mBytes;
    qsizetype mPos = 0;
};

// Reads one first-generation value file: bytes, split at 0x96 before any decoding.
class OldReader {
public:
    OldReader() = default;
    explicit OldReader(QByteArray bytes) : mBytes(std::move(bytes)) {}

    // The next value, unscrambled and decoded from Windows-1252. Throws velantry::EndOfDataError when the
    // bytes end before a terminator.
    QString Next();
    qint64 NextInteger();
    float NextSingle();
    double NextDouble();
    bool NextBoolean();
    std::optional<QDateTime> NextDate();
    qsizetype Remaining() const { return mBytes.size() - mPos; }

private:
    QByteArray mBytes;
    qsizetype mPos = 0;
};

// The text forms of values and back. Numbers are locale-free; a Boolean is "True" or "False". Reading is
// forgiving the way older files need it: a number text that is not complete is read by its leading
// number (0 when there is none), a Boolean is True for "true" in any case or a non-zero number.
QString TextOf(qint64 value);
QString TextOf(bool value);
QString TextOf(float value);
QString TextOf(double value);
qint64 ToInteger(const QString& text);
float ToSingle(const QString& text);
double ToDouble(const QString& text);
bool ToBoolean(const QString& text);

// A count as a file stores it, read strictly: the whole text must be a whole number, an optional sign
// and digits ("+3" is 3); anything else (" 3", "3x", "30l", "", "abc") gives nothing.
std::optional<qint64> ParseCount(QStringView text);

// Takes the next value of `reader` as a count of items of at least `minValuesEach` values each. A text
// that is no whole number, a negative count, or one that the rest of the file cannot hold throws
// velantry::RuntimeError: a damaged count fails the read instead of dropping records or sizing anything.
template <typename R> qint64 ReadCount(R& reader, qint64 minValuesEach);

// The value kinds both writers take besides texts: each is appended as its text form, and a
// questionnaire answer never given as the empty text. `Self` appends a text with Add(QStringView).
template <typename Self> class AddsTextForms {
public:
    void Add(const QString& text) { self().Add(QStringView(text)); }
    void Add(const char* text) = delete; // texts are QStrings; a char* would silently become a bool
    void Add(qint64 value) { Add(TextOf(value)); }
    void Add(int value) { Add(static_cast<qint64>(value)); }
    void Add(bool value) { Add(TextOf(value)); }
    void Add(float value) { Add(TextOf(value)); }
    void Add(double value) { Add(TextOf(value)); }
    void Add(const std::optional<QString>& value) { self().Add(value ? QStringView(*value) : QStringView()); }

private:
    Self& self() { return static_cast<Self&>(*this); }
};

QString DateToString(const std::optional<QDateTime>& date);

// Builds one current value file in memory, as UTF-8 bytes; the caller writes it out in one piece.
// Numbers, Booleans and dates are written straight into the buffer.
class Writer : public AddsTextForms<Writer> {
public:
    using AddsTextForms<Writer>::Add;
    void Clear() { mBytes.clear(); }
    void Add(QStringView text);
    void Add(qint64 value);
    void Add(int value) { Add(static_cast<qint64>(value)); }
    void Add(bool value);
    void Add(float value);
    void Add(double value);
    // A date as its date text (DateToString); no date is the empty value.
    void AddDate(const std::optional<QDateTime>& date);

    const QByteArray& ToUtf8() const { return mBytes; }
    // The bytes built, handed over; the writer is empty afterwards.
    QByteArray TakeUtf8() { return std::exchange(mBytes, QByteArray()); }
    void Reserve(qsizetype bytes) { mBytes.reserve(bytes); }

private:
    // Appends an ASCII text given in reading order, scrambled, and the terminator.
    void addAscii(const char* text, qsizetype size);
    // Makes room for `more` bytes after the end.
    void grow(qsizetype more);

    QByteArray mBytes;
};

// Builds one first-generation value file (Windows-1252 bytes) in memory.
class OldWriter : public AddsTextForms<OldWriter> {
public:
    using AddsTextForms<OldWriter>::Add;
    void Clear() { mBytes.clear(); }
    void Add(QStringView text);
    void AddDate(const std::optional<QDateTime>& date) { Add(DateToString(date)); }

    const QByteArray& Bytes() const { return mBytes; }

private:
    QByteArray mBytes;
};

// Date text: year-month-day-hour-minute-second in local time, without leading zeros
// (2021-3-5-14-7-9). No date is the empty text.
QString DateToString(const std::optional<QDateTime>& date);
// The date a date text names, or no date for a text with fewer than six pieces or fields that name no
// real date and time. Pieces are read by their leading number, truncated; pieces after the sixth are
// ignored. The date is built in one step; a time that a daylight-saving change skips on that day is
// taken as that long after midnight.
std::optional<QDateTime> StringToDate(const QString& text);
// The test date of files older than version 1.4: the empty text is no date, a text without its time part
// means midnight of that day; otherwise vbSupportLib::VBStringToDate reads it, setting `notice` as it
// does. A skipped time is taken as StringToDate takes it.
std::optional<QDateTime> OldStringToDate(const QString& text, vbSupportLib::DateNotice& notice);

[[noreturn]] void BadCount(const QString& text);

// The version that a value file whose first bytes are `head` begins with (its first value as a number,
// as ToDouble reads it), read as a current file or, with `firstGeneration`, as a first-generation file;
// nothing when no value ends within `head`.
std::optional<double> HeadVersion(QByteArrayView head, bool firstGeneration);

template <typename R> qint64 ReadCount(R& reader, qint64 minValuesEach) {
    const QString text = reader.Next();
    const std::optional<qint64> count = ParseCount(text);
    if (!count || *count < 0 || *count > reader.Remaining() / minValuesEach)
        BadCount(text);
    return *count;
}

} // namespace ValueFile
