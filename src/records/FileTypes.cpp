/*
 * Builds the program's eight file-type descriptions from one table and answers lookups on them by
 * display name and by file extension. _Initialize fills each global property, appends it to
 * pAllFileTypes and registers it in a process-wide registry, all in table order. ByName and
 * TypeOfFile call it first, while the eight getters only return their property and give null until
 * it has run. Because the registry keeps table order, a lookup by extension finds the earliest
 * entry that lists it.
 */
#include "records/FileTypes.h"

#include <QFileInfo>

// Splits on semicolons and drops empty pieces: ".htm;.html" gives {".htm", ".html"}, and a
// trailing ";" adds nothing.
QStringList FileTypeDescription::ExtensionList() const {
    return Extensions.split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

namespace FileTypes {

namespace {
std::shared_ptr<FileTypeDescription> make(const char* name, const char* extensions, const char* type,
                                          const char* creator) {
    // Every description is marked imported, with an empty MIME type and an empty ConformsTo.
    auto description = std::make_shared<FileTypeDescription>();
    description->DisplayName = QString::fromUtf8(name);
    description->Extensions = QString::fromUtf8(extensions);
    description->TypeCode = QString::fromUtf8(type);
    description->CreatorCode = QString::fromUtf8(creator);
    description->MIMEType = QString();
    description->Imported = true;
    description->ConformsTo = QString();
    return description;
}

// The platform's registry of types: registering the same description twice does nothing.
std::vector<std::shared_ptr<FileTypeDescription>>& registry() {
    static std::vector<std::shared_ptr<FileTypeDescription>> types;
    return types;
}
void registerType(const std::shared_ptr<FileTypeDescription>& type) {
    // Identity is the shared pointer, not the contents, so two descriptions with equal fields
    // would both be kept.
    for (const auto& known : registry())
        if (known == type)
            return;
    registry().push_back(type);
}
} // namespace

void _Initialize() {
    // A non-empty list means the table is already built, so the properties, and every pointer
    // already handed out, stay the same across calls.
    if (!pAllFileTypes.empty())
        return;
    struct Entry {
        std::shared_ptr<FileTypeDescription>* property;
        std::shared_ptr<FileTypeDescription> (*getter)();
        const char* name;
        const char* extensions;
        const char* type;
        const char* creator;
    };
    const Entry entries[] = {
        {&pOrvelData, OrvelData, "MOLA Data (v1)", ".mol", "MOLD", "MOLD"},
        {&pOrvelQnA, OrvelQnA, "MOLA QnA (v1)", ".moq", "MOLQ", "MOLQ"},
        {&pHTMLDocument, HTMLDocument, "HTML Document", ".htm;.html", "HTML", "sfri"},
        {&pOrvelDataUTF8, OrvelDataUTF8, "MOLA Data (UTF8)", ".moa", "MOLA", "MOLA"},
        {&pOrvelDataBoth, OrvelDataBoth, "MOLA Data", ".moa;.mol;.dat", "MOLB", "MOLB"},
        {&pOrvelQnAUTF8, OrvelQnAUTF8, "MOLA QnA (UTF8)", ".mqa", "MOQA", "MOQA"},
        {&pOrvelQnABoth, OrvelQnABoth, "MOLA QnA", ".mqa;.moq", "MOQB", "MOQB"},
        {&pOrvelDataInternal, OrvelDataInternal, "MOLA Data (v1 internal)", ".dat", "MOLD", "MOLD"},
    };
    for (const Entry& entry : entries) {
        *entry.property = make(entry.name, entry.extensions, entry.type, entry.creator);
        pAllFileTypes.push_back(*entry.property);
        // The getter returns the property just assigned, so the registry holds the same object as
        // pAllFileTypes.
        registerType(entry.getter());
    }
}

std::shared_ptr<FileTypeDescription> OrvelData() {
    return pOrvelData;
}
std::shared_ptr<FileTypeDescription> OrvelQnA() {
    return pOrvelQnA;
}
std::shared_ptr<FileTypeDescription> HTMLDocument() {
    return pHTMLDocument;
}
std::shared_ptr<FileTypeDescription> OrvelDataUTF8() {
    return pOrvelDataUTF8;
}
std::shared_ptr<FileTypeDescription> OrvelDataBoth() {
    return pOrvelDataBoth;
}
std::shared_ptr<FileTypeDescription> OrvelQnAUTF8() {
    return pOrvelQnAUTF8;
}
std::shared_ptr<FileTypeDescription> OrvelQnABoth() {
    return pOrvelQnABoth;
}
std::shared_ptr<FileTypeDescription> OrvelDataInternal() {
    return pOrvelDataInternal;
}

std::shared_ptr<FileTypeDescription> ByName(const QString& displayName) {
    _Initialize();
    for (const auto& type : registry())
        if (type->DisplayName == displayName)
            return type;
    return nullptr;
}

QString DialogFilter(const QString& displayNames) {
    QStringList entries;
    for (const QString& name : displayNames.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const auto type = ByName(name);
        if (!type)
            continue;
        QStringList patterns;
        for (const QString& extension : type->ExtensionList()) {
            // "MOLA QnA" yields "MOLA QnA (*.mqa *.MQA *.moq *.MOQ)"; several names are joined
            // with ";;", the separator Qt puts between filters.
            patterns << QLatin1Char('*') + extension.toLower();
            patterns << QLatin1Char('*') + extension.toUpper();
        }
        entries << QStringLiteral("%1 (%2)").arg(type->DisplayName, patterns.join(QLatin1Char(' ')));
    }
    return entries.join(QStringLiteral(";;"));
}

bool HasExtension(const QString& path, const QString& extension) {
    // Only the file name is tested, so a folder name never counts; "a.HTML" matches ".html".
    return QFileInfo(path).fileName().endsWith(extension, Qt::CaseInsensitive);
}

QString TypeOfFile(const QString& path) {
    _Initialize();
    // The first match in table order wins: "client.DAT" is reported as "MOLA Data", never as "MOLA
    // Data (v1 internal)", and "x.moq" is reported as "MOLA QnA (v1)".
    for (const auto& type : registry())
        for (const QString& extension : type->ExtensionList())
            if (HasExtension(path, extension))
                return type->DisplayName;
    return QString();
}

} // namespace FileTypes
