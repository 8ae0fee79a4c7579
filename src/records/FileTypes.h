#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

// The eight kinds of file the program reads and writes. Dialogs and callers name them by display name.
struct FileTypeDescription {
    QString DisplayName;
    QString Extensions; // ".moa;.mol;.dat"
    QString TypeCode;
    QString CreatorCode;
    QString MIMEType;
    bool Imported = false;
    QString ConformsTo;

    QStringList ExtensionList() const; // {".moa", ".mol", ".dat"}
};

namespace FileTypes {

inline std::shared_ptr<FileTypeDescription> pOrvelData, pOrvelQnA, pHTMLDocument, pOrvelDataUTF8,
    pOrvelDataBoth, pOrvelQnAUTF8, pOrvelQnABoth, pOrvelDataInternal;
inline std::vector<std::shared_ptr<FileTypeDescription>> pAllFileTypes;

// Builds, lists and registers the eight types; a second call does nothing.
void _Initialize();

std::shared_ptr<FileTypeDescription> OrvelData();
std::shared_ptr<FileTypeDescription> OrvelQnA();
std::shared_ptr<FileTypeDescription> HTMLDocument();
std::shared_ptr<FileTypeDescription> OrvelDataUTF8();
std::shared_ptr<FileTypeDescription> OrvelDataBoth();
std::shared_ptr<FileTypeDescription> OrvelQnAUTF8();
std::shared_ptr<FileTypeDescription> OrvelQnABoth();
std::shared_ptr<FileTypeDescription> OrvelDataInternal();

// The registered type of this display name, or null.
std::shared_ptr<FileTypeDescription> ByName(const QString& displayName);

// A Qt dialog filter for one display name or several joined by ";": one entry per name, each with its
// patterns in lower and upper case, e.g. "MOLA Data (UTF8) (*.moa *.MOA)". Unknown names are skipped.
QString DialogFilter(const QString& displayNames);

// The display name a file reports as its type: the first registered type, in table order, that lists
// the file's extension, compared without regard to case. Empty when none does.
QString TypeOfFile(const QString& path);

// True when the file name ends in the extension (with its point), ignoring case.
bool HasExtension(const QString& path, const QString& extension);

} // namespace FileTypes
