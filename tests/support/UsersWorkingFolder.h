#pragma once

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QStringList>
#include <QTemporaryDir>

namespace testenv {

// While it lives, the process's working folder is a new folder (the program started from the user's home,
// as a desktop menu starts it) that holds the user's own files under the given names, each with its own
// text and mode 0644; a name holding "/" lies in a folder of that name. Changes() names what anything
// done meanwhile did to them: a file changed (its bytes or its mode), gone, or added.
//
//     testenv::UsersWorkingFolder home({":x.htm", ":sub/x.htm"});
//     ... save ":x" in the dialog ...
//     QCOMPARE(home.Changes(), QStringList());
class UsersWorkingFolder {
public:
    explicit UsersWorkingFolder(const QStringList& names) : mFormer(QDir::currentPath()) {
        for (const QString& name : names) {
            // Joined by hand: Qt's file classes take a name beginning with ":" for a resource.
            const QString path = mFolder.path() + QLatin1Char('/') + name;
            QDir().mkpath(QFileInfo(path).absolutePath());
            QFile file(path);
            if (file.open(QIODevice::WriteOnly))
                file.write("the user's own " + name.toUtf8() + '\n');
            file.close();
            QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                            QFileDevice::ReadGroup | QFileDevice::ReadOther);
        }
        mBefore = state();
        QDir::setCurrent(mFolder.path());
    }
    ~UsersWorkingFolder() { QDir::setCurrent(mFormer); }
    UsersWorkingFolder(const UsersWorkingFolder&) = delete;
    UsersWorkingFolder& operator=(const UsersWorkingFolder&) = delete;

    QString Path() const { return mFolder.path(); }

    // "changed: name", "gone: name" and "added: name" for each entry that is not as it was; empty when
    // everything is.
    QStringList Changes() const {
        const QMap<QString, QByteArray> now = state();
        QStringList changes;
        for (auto it = mBefore.cbegin(); it != mBefore.cend(); ++it) {
            if (!now.contains(it.key()))
                changes << QStringLiteral("gone: ") + it.key();
            else if (now.value(it.key()) != it.value())
                changes << QStringLiteral("changed: ") + it.key();
        }
        for (auto it = now.cbegin(); it != now.cend(); ++it) {
            if (!mBefore.contains(it.key()))
                changes << QStringLiteral("added: ") + it.key();
        }
        return changes;
    }

private:
    // Each entry below the folder by its relative name: a file's mode and bytes, a folder's mode.
    QMap<QString, QByteArray> state() const {
        QMap<QString, QByteArray> entries;
        QDirIterator it(mFolder.path(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QFileInfo info(path);
            QByteArray seen = QByteArray::number(int(info.permissions()), 8) + ':';
            QFile file(path);
            if (info.isFile() && file.open(QIODevice::ReadOnly))
                seen += file.readAll();
            entries.insert(path.mid(mFolder.path().size() + 1), seen);
        }
        return entries;
    }

    QTemporaryDir mFolder;
    QString mFormer;
    QMap<QString, QByteArray> mBefore;
};

} // namespace testenv
