/*
 * Decodes the bytes of a data or exchange file into a Content value. Read chooses the
 * first-generation or the UTF-8 reader, and readBody, written once for both readers, reads the
 * version and checks it with Takes. It then reads the kind marker if the format has one and
 * finally the preferences, clients or tests that the kind calls for. Errors thrown by the readers
 * become a typed failure. The records and preferences are reset, but the version, kind and date
 * notice read so far are kept.
 */
#include "storage/FileReader.h"

#include "records/Errors.h"
#include "records/Module1.h"
#include "storage/RecordLayouts.h"
#include "storage/ValueFile.h"

#include <new>

namespace FileReader {

namespace {

// Only the two exchange formats carry a marker; DataFile, OldDataFile and OldDataFileImport are
// read as AllData.
bool hasKindMarker(Format format) {
    return format == Format::ExchangeFile || format == Format::OldExchangeFile;
}

// The preferences of kind AllData by version: six values above 1.3, the first five at 1.3, only the
// name order at 1.2 and 1.1, none at 1.0; the others keep the values of a new data set.
template <typename R> Preferences readPreferences(R& reader, double version) {
    using ValueFile::ToBoolean;
    Preferences p;
    if (version < 1.1)
        return p;
    p.SortSubjectsByLastName = ToBoolean(reader.Next());
    if (version < 1.3)
        return p;
    p.printSubOnlyTests = ToBoolean(reader.Next());
    p.printChartExtraInfo = ToBoolean(reader.Next());
    p.printChartRecommendations = ToBoolean(reader.Next());
    p.printChartListAllTests = ToBoolean(reader.Next());
    // Example: version 1.31 is above 1.3, so all six values are read, as for 1.4 and 2.0; version
    // 1.3 reads five.
    if (version > 1.3)
        p.printChartNoLines = ToBoolean(reader.Next());
    return p;
}

// The client count and the clients in the layout of the version.
template <typename R>
std::vector<std::shared_ptr<SubjectData>> readClients(R& reader, double version,
                                                      vbSupportLib::DateNotice& notice) {
    using namespace RecordLayouts;
    // Version 1.0 goes wholly to its own routine; no count is read here for it.
    if (version == 1.0)
        return ReadClients1_0(reader, notice);
    std::vector<std::shared_ptr<SubjectData>> clients;
    // A count of zero gives an empty list.
    const qint64 count = ReadSubjectCount(reader, version);
    for (qint64 i = 0; i < count; ++i)
        clients.push_back(version == 1.1 ? ReadSubject1_1(reader, notice)
                                         : ReadSubject(reader, version, notice));
    return clients;
}

// No 1.0 path is needed: kind Tests is only read from exchange formats, and Takes refuses 1.0 for
// both of them.
template <typename R>
std::vector<std::shared_ptr<TestData>> readTests(R& reader, double version,
                                                 vbSupportLib::DateNotice& notice) {
    using namespace RecordLayouts;
    std::vector<std::shared_ptr<TestData>> tests;
    const qint64 count = ReadTestCount(reader, version);
    for (qint64 i = 0; i < count; ++i)
        tests.push_back(version == 1.1 ? ReadTest1_1(reader, notice) : ReadTest(reader, version, notice));
    return tests;
}

template <typename R> void readBody(R& reader, Format format, Content& content) {
    content.version = ValueFile::ToDouble(reader.Next());
    // A refused version replaces the whole content, so kind stays unset and nothing after the
    // version is read.
    if (!Takes(format, content.version)) {
        content = OfUnknownVersion(content.version);
        return;
    }
    // Kind is stored before any record is read, so it survives a later failure, which the fail
    // lambda in Read does not clear.
    content.kind = hasKindMarker(format) ? ValueFile::ToInteger(reader.Next()) : AllData;
    switch (*content.kind) {
    case AllData:
        content.preferences = readPreferences(reader, content.version);
        content.clients = readClients(reader, content.version, content.dateNotice);
        break;
    case Clients:
        content.clients = readClients(reader, content.version, content.dateNotice);
        break;
    case Tests:
        content.tests = readTests(reader, content.version, content.dateNotice);
        break;
    default: // no kind this program knows: nothing more is read
        break;
    }
}

} // namespace

bool IsFirstGeneration(Format format) {
    return format == Format::OldDataFile || format == Format::OldExchangeFile ||
           format == Format::OldDataFileImport;
}

// Versions by exact equality: this program writes 2.0 (current files only); first-generation files
// carry 1.4 down to 1.1; data files of both generations may also be of version 1.0.
bool Takes(Format format, double version) {
    // The versions are compared exactly. Example: 1.31 is taken by every format, 2.0 only by
    // DataFile and ExchangeFile, and 1.0 only by DataFile and OldDataFile.
    if (version == 2.0)
        return !IsFirstGeneration(format);
    if (version == 1.4 || version == 1.31 || version == 1.3 || version == 1.2 || version == 1.1)
        return true;
    if (version == 1.0)
        return format == Format::DataFile || format == Format::OldDataFile;
    return false;
}

Format ImportFormat(const QString& fileName) {
    // Example: "backup.MOL" ends in "MOL" and gives OldExchangeFile. A name shorter than three
    // characters matches neither ending and is read as ExchangeFile.
    const QString ending = fileName.right(3);
    if (ending.compare(QStringLiteral("mol"), Qt::CaseInsensitive) == 0)
        return Format::OldExchangeFile;
    if (ending.compare(QStringLiteral("dat"), Qt::CaseInsensitive) == 0)
        return Format::OldDataFileImport;
    return Format::ExchangeFile;
}

void Preferences::Apply() const {
    // The name order changes only when the file stored one; the five print choices always
    // overwrite the current values.
    if (SortSubjectsByLastName)
        Module1::SortSubjectsByLastName = *SortSubjectsByLastName;
    Module1::printSubOnlyTests = printSubOnlyTests;
    Module1::printChartExtraInfo = printChartExtraInfo;
    Module1::printChartRecommendations = printChartRecommendations;
    Module1::printChartListAllTests = printChartListAllTests;
    Module1::printChartNoLines = printChartNoLines;
}

QString Content::VersionText() const {
    return ValueFile::TextOf(version);
}

Content OfUnknownVersion(double version) {
    Content content;
    content.failure = Failure::UnknownVersion;
    content.version = version;
    content.detail = QStringLiteral("Unknown file version ") + content.VersionText();
    return content;
}

Content Read(const QByteArray& bytes, Format format) {
    Content content;
    // Only the records and the preferences are reset; version, kind and dateNotice keep what was
    // read before the error.
    auto fail = [&](Failure failure, const QString& detail) {
        content.failure = failure;
        content.detail = detail;
        content.preferences = Preferences();
        content.clients.clear();
        content.tests.clear();
    };
    try {
        if (IsFirstGeneration(format)) {
            ValueFile::OldReader reader(bytes);
            readBody(reader, format, content);
        } else {
            ValueFile::Reader reader = ValueFile::Reader::FromUtf8(bytes);
            readBody(reader, format, content);
        }
    } catch (const velantry::EndOfDataError& e) {
        fail(Failure::EndOfData, e.message());
    } catch (const velantry::RuntimeError& e) {
        fail(Failure::Damaged, e.message());
    } catch (const std::bad_alloc&) {
        // A lack of memory is reported as its own failure, separate from damage to the file; any
        // other exception passes to the caller.
        fail(Failure::OutOfMemory, QStringLiteral("Out of memory."));
    }
    return content;
}

} // namespace FileReader
