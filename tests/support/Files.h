#pragma once

#include <QByteArray>
#include <QString>

namespace testenv {

// The whole content of the file at `path`; "<missing>" when it cannot be read, so that a comparison
// with the content a test expects fails and shows why.
QByteArray ReadFile(const QString& path);
// Makes the file's folder and writes `bytes` as the file's whole content; false when it cannot.
bool WriteFile(const QString& path, const QByteArray& bytes);

} // namespace testenv
