/*
 * Reads and writes whole files for tests.
 */
#include "Files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace testenv {

QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

bool WriteFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // True only when the file opened, every byte was written and the flush succeeded; the folder
    // is made first.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

} // namespace testenv
