#pragma once

#include "records/SubjectData.h"
#include "records/TestData.h"
#include "records/vbSupportLib.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

// Reads the whole content of a data file or an exchange file, of either generation and any version,
// into values: the preferences and the clients it holds, or the tests, or a typed failure, and the notice
// an old test date leaves for the user. Nothing global is read or changed, and nothing is shown: the
// caller decides what to do with the result (the data-file load puts it into Module1, the import into the
// hand-over lists, the fuzz target throws it away) and shows the notice. A count read from the file never
// sizes anything; it is checked against what is left to read.
namespace FileReader {

// Where the bytes come from. It decides the encoding (current files are UTF-8 with the terminator
// U+0096, first-generation files single Windows-1252 bytes with the terminator byte 0x96), whether a kind
// marker follows the version, and which versions are accepted.
enum class Format {
    // The data file "SaveData.moa": version, preferences, client count, clients.
    // Versions 2.0, 1.4, 1.31, 1.3, 1.2, 1.1 and 1.0.
    DataFile,
    // A current exchange file (".moa" and any name that is not first-generation): version, kind marker,
    // the preferences for kind 0 only, the record count, the records. Versions 2.0, 1.4, 1.31, 1.3, 1.2
    // and 1.1.
    ExchangeFile,
    // The first-generation data file "SaveData.dat" as the start-up load reads it: as DataFile in the
    // first-generation encoding. Versions 1.4, 1.31, 1.3, 1.2, 1.1 and 1.0 (2.0 is refused).
    OldDataFile,
    // A first-generation exchange file (".mol"): as ExchangeFile in the first-generation encoding.
    // Versions 1.4, 1.31, 1.3, 1.2 and 1.1.
    OldExchangeFile,
    // A first-generation data file chosen for import (".dat"): no kind marker, read as kind 0 (AllData).
    // Versions 1.4, 1.31, 1.3, 1.2 and 1.1 (1.0 is refused).
    OldDataFileImport,
};

// Whether files of `format` are first-generation files (Windows-1252 bytes, terminator byte 0x96).
bool IsFirstGeneration(Format format);
// Whether `format` takes files of that version (as the list of each format above says).
bool Takes(Format format, double version);

// The format the import reads a chosen file in, by the last three characters of its name in any case:
// "mol" is OldExchangeFile, "dat" OldDataFileImport, anything else ExchangeFile.
Format ImportFormat(const QString& fileName);

// Kind markers of exchange files. Data files hold no marker and are read as AllData.
inline constexpr qint64 AllData = 0; // the preferences and every client
inline constexpr qint64 Clients = 1; // chosen clients
inline constexpr qint64 Tests = 2;   // chosen tests of one client (no client of their own)

// The preferences a file of kind AllData holds. A file stores only some of them, by its version; the
// others get the values of a new data set, as a load sets them.
struct Preferences {
    // None for version 1.0, which stores no name order: the current order stays.
    std::optional<bool> SortSubjectsByLastName;
    bool printSubOnlyTests = false;
    bool printChartExtraInfo = true;
    bool printChartRecommendations = true;
    bool printChartListAllTests = false;
    bool printChartNoLines = false;

    // Puts them into Module1 (the data-file load does; an import never does).
    void Apply() const;
};

enum class Failure {
    None,
    // The version is none this format accepts; `version` holds the number read (0 for a text that starts
    // with no number). Messages show it as VersionText().
    UnknownVersion,
    // The text ended before the terminator of a value the layout needs (an empty file included).
    EndOfData,
    // A value that cannot be what its position asks for: a count that is not a whole number, is negative
    // or is more than the rest of the file can hold; a questionnaire slot other than 0.
    Damaged,
    // The records did not fit in the memory available: nothing is wrong with the file.
    OutOfMemory,
};

struct Content {
    Failure failure = Failure::None;
    // What was wrong, in plain words (for a log or a test; the messages the user sees are the caller's).
    QString detail;
    // The file's version, once read (0 before).
    double version = 0;
    // The kind: AllData for data files; for exchange files the marker once it was read (also on a
    // failure after it, so that an import can answer a tests file before anything else). A marker other
    // than 0, 1 or 2 ends the read there, without a failure and without records.
    std::optional<qint64> kind;
    // Kind AllData: the preferences of the file.
    Preferences preferences;
    // Kinds AllData and Clients: the clients in file order, each with its answers and tests.
    std::vector<std::shared_ptr<SubjectData>> clients;
    // Kind Tests: the tests in file order.
    std::vector<std::shared_ptr<TestData>> tests;
    // What the first old test date that needed the fallback parse has to tell the user (files older
    // than version 1.4); kept on a failure too, since the date was read before it. The caller shows it
    // with vbSupportLib::ShowDateNotice before anything else it shows for the file.
    vbSupportLib::DateNotice dateNotice = vbSupportLib::DateNotice::None;

    bool ok() const { return failure == Failure::None; }
    // The version as the messages show it ("1.5", "3", "0").
    QString VersionText() const;
};

// Reads `bytes` as a file of `format`. On a failure the records are empty and the preferences are those
// of a new data set; `version`, `kind` and `dateNotice` hold what had been read.
Content Read(const QByteArray& bytes, Format format);
// The content of a file of a version that its format does not take, as Read gives it for one: the failure
// UnknownVersion with that version, nothing else read. For a file refused by its first bytes
// (FileSystem::VersionNotTaken), whose rest was never read.
Content OfUnknownVersion(double version);

} // namespace FileReader
