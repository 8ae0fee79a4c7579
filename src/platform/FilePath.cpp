/*
 * Joins names onto folders to make absolute paths. PathIn reads a relative or empty folder against
 * the working folder by calling itself once, and AbsolutePath passes a whole path through it with
 * an empty folder.
 */
#include "platform/FilePath.h"

#include <QDir>

namespace platform {

QString PathIn(const QString& folder, const QString& name) {
    if (name.startsWith(QLatin1Char('/')))
        return name;
    const QString base = folder.startsWith(QLatin1Char('/')) ? folder
                         : folder.isEmpty()                  ? QDir::currentPath()
                                                             : PathIn(QDir::currentPath(), folder);
    if (name.isEmpty())
        return base;
    // A base already ending in "/", such as the root, takes the name directly: "/" and "a" give
    // "/a", not "//a".
    return base.endsWith(QLatin1Char('/')) ? base + name : base + QLatin1Char('/') + name;
}

QString AbsolutePath(const QString& path) {
    return path.isEmpty() ? QString() : PathIn(QString(), path);
}

bool HoldsNul(const QString& path) {
    return path.contains(QChar(u'\0'));
}

QString HoldsNulMessage() {
    return QStringLiteral("The file name holds a null character (U+0000), which no file name can hold.");
}

} // namespace platform
