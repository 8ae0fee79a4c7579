#include "exchange/ImportFile.h"

#include "platform/MessageBox.h"
#include "storage/FileReader.h"
#include "storage/FileSystem.h"

namespace ImportFile {

namespace {

Result message(const QString& text, int style, const QString& title) {
    Result r;
    r.step = Step::Message;
    r.text = text;
    r.style = style;
    r.title = title;
    return r;
}

Result fileError() {
    return message(QStringLiteral("File error attempting to load file! The file may have been corrupted. "
                                  "Import aborted."),
                   platform::IconStop, QStringLiteral("Error!"));
}

// A file that was not read at all: why, in the program's words, and the system's reason where it gave
// one. Not the damaged file's message: nothing of the file was seen.
Result notRead(const QString& why, const QString& furtherInfo) {
    return message(QStringLiteral("File error attempting to load file! ") + why +
                       QStringLiteral(" Import aborted.") + furtherInfo,
                   platform::IconStop, QStringLiteral("Error!"));
}

// What the import does with a file's content.
Result stepFor(FileReader::Content& content, bool haveClients) {
    if (content.failure == FileReader::Failure::UnknownVersion)
        return message(QStringLiteral("File version of ") + content.VersionText() +
                           QStringLiteral(" does not match any known versions! Import aborted."),
                       platform::IconStop, QStringLiteral("Error!"));
    // A tests file is answered as soon as its kind is known, before anything after it counts.
    if (content.kind == FileReader::Tests && !haveClients)
        return message(QStringLiteral("Selected file contains only test data, no client data. You have no "
                                      "clients in your current data to import this to. You must add at least "
                                      "one client in order to import this test data."),
                       platform::IconExclamation, QStringLiteral("Error"));
    if (content.failure == FileReader::Failure::OutOfMemory)
        return notRead(QStringLiteral("There is not enough memory to import the file."), QString());
    if (!content.ok())
        return fileError();

    Result r;
    if (content.kind == FileReader::AllData || content.kind == FileReader::Clients) {
        r.step = Step::Clients;
        r.clients = std::move(content.clients);
    } else if (content.kind == FileReader::Tests) {
        r.step = Step::Tests;
        r.tests = std::move(content.tests);
    }
    return r;
}

} // namespace

Result Read(const QString& path, bool haveClients) {
    FileReader::Content content;
    try {
        content = FileSystem::ReadContent(path, FileReader::ImportFormat(path));
    } catch (const FileSystem::FileNotRead& e) {
        return notRead(e.message(), e.FurtherInfo());
    }
    Result r = stepFor(content, haveClients);
    r.dateNotice = content.dateNotice;
    return r;
}

} // namespace ImportFile
