#include "storage/FileSystem.h"
#include "storage/SpecialFiles.h"
#include "support/OtherUser.h"
#include "support/TestEnvironment.h"
#include "support/UsersWorkingFolder.h"

#include <QTemporaryDir>
#include <cerrno>

using namespace fixtures;

namespace {

const QByteArray Plain("the bytes of a plain file");

// What reading the path gives: the bytes read, or why nothing was, as the user is told.
QString outcome(const QString& path) {
    try {
        return QStringLiteral("read: ") + QString::fromUtf8(FileSystem::ReadWholeFile(path));
    } catch (const FileSystem::FileNotRead& e) {
        return e.message() + e.FurtherInfo();
    }
}

QString refused(const QString& path, const char* what) {
    return QStringLiteral("'") + path + QStringLiteral("' is ") + QLatin1String(what) +
           QStringLiteral(", not a file that the program can read.");
}

} // namespace

// The reader of every file the user names: only a plain file is read, anything else is refused at once
// with the program's words, and a file that cannot be opened says the system's reason.
class TestReadWholeFile : public QObject {
    Q_OBJECT

    QTemporaryDir mDir;
    std::unique_ptr<SpecialFiles> mFiles;

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(mDir.isValid());
        mFiles = std::make_unique<SpecialFiles>(mDir.path(), Plain);
        QVERIFY(QFile::link(mFiles->pipe, mDir.path() + QStringLiteral("/link-to-pipe.moa")));
        QVERIFY(QFile::link(mFiles->plain, mDir.path() + QStringLiteral("/link-to-plain.moa")));
    }
    void cleanupTestCase() { mFiles.reset(); }

    void names_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected");
        const SpecialFiles& f = *mFiles;
        QTest::newRow("plain file") << f.plain << QStringLiteral("read: ") + QString::fromUtf8(Plain);
        QTest::newRow("link to a plain file") << mDir.path() + QStringLiteral("/link-to-plain.moa")
                                              << QStringLiteral("read: ") + QString::fromUtf8(Plain);
        QTest::newRow("named pipe without a writer") << f.pipe << refused(f.pipe, "a named pipe");
        const QString link = mDir.path() + QStringLiteral("/link-to-pipe.moa");
        QTest::newRow("link to a named pipe") << link << refused(link, "a named pipe");
        QTest::newRow("folder") << f.subfolder << refused(f.subfolder, "a folder");
        QTest::newRow("character device") << QStringLiteral("/dev/null") << refused("/dev/null", "a device");
        if (!f.socket.isEmpty())
            QTest::newRow("socket") << f.socket << refused(f.socket, "a socket");
        QTest::newRow("missing file") << f.missing
                                      << QStringLiteral("'") + f.missing +
                                             QStringLiteral("' could not be opened.") + SystemReason(ENOENT);
        QTest::newRow("name below a plain file")
            << f.belowAFile
            << QStringLiteral("'") + f.belowAFile + QStringLiteral("' could not be opened.") +
                   SystemReason(ENOTDIR);
        // Up to its U+0000 the name is the plain file's: nothing at all is read.
        QTest::newRow("name holding U+0000")
            << f.withNul
            << QStringLiteral(
                   "The file name holds a null character (U+0000), which no file name can hold. No "
                   "file was read.");
        QTest::newRow("empty name") << QString() << QStringLiteral("No file was named.");
    }
    void names() {
        QFETCH(QString, path);
        QFETCH(QString, expected);
        const PipeWatch watch(mFiles->pipe);
        QCOMPARE(outcome(path), expected);
        QVERIFY2(!watch.opened(), "the named pipe was opened");
    }

    // /dev/zero never ends: read only once a device is known to be refused, so that a reader that reads
    // devices fails here instead of filling the memory.
    void endlessDevice() {
        QCOMPARE(outcome(QStringLiteral("/dev/null")), refused("/dev/null", "a device"));
        QCOMPARE(outcome(QStringLiteral("/dev/zero")), refused("/dev/zero", "a device"));
    }

    // A file its user may not read (mode 000) says so. Root reads it all the same, so as root the read
    // runs as another user (testenv::RunAsUser).
    void fileTheUserMayNotRead() {
        VELANTRY_SKIP_WITHOUT_OTHER_USER();
        QTemporaryDir dir;
        const QString path = dir.path() + QStringLiteral("/locked.moa");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(Plain) == Plain.size());
        file.close();
        QVERIFY(QFile::setPermissions(path, {}));
        const std::optional<QStringList> seen =
            testenv::RunAsUser(dir.path(), [&] { return QStringList{outcome(path)}; });
        QVERIFY(seen);
        QCOMPARE(*seen, QStringList{QStringLiteral("'") + path + QStringLiteral("' could not be opened.") +
                                    SystemReason(EACCES)});
    }

    // A relative name lies in the working folder, one beginning with ":" too (Qt alone would look for it
    // among the program's resources).
    void relativeNamesLieInTheWorkingFolder() {
        testenv::UsersWorkingFolder home({QStringLiteral(":c.moa"), QStringLiteral("d.moa")});
        QCOMPARE(outcome(QStringLiteral(":c.moa")), QStringLiteral("read: the user's own :c.moa\n"));
        QCOMPARE(outcome(QStringLiteral("d.moa")), QStringLiteral("read: the user's own d.moa\n"));
    }

    // A file of the system's information folder reports the size 0 and still holds text: it is read whole
    // (up to the room kept for a file that grows while it is read).
    void fileReportingNoSizeIsReadWhole() {
        const QByteArray status = FileSystem::ReadWholeFile(QStringLiteral("/proc/self/status"));
        QVERIFY(status.startsWith("Name:"));
        QVERIFY(status.contains("\nPid:"));
    }
};

VELANTRY_TEST_MAIN(TestReadWholeFile)
#include "tst_readwholefile.moc"
