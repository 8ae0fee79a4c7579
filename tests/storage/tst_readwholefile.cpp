#include "storage/FileSystem.h"
#include "storage/SpecialFiles.h"
#include "support/Files.h"
#include "support/OtherUser.h"
#include "support/TestEnvironment.h"
#include "support/UsersWorkingFolder.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <stdexcept>
#include <type_traits>

using namespace fixtures;

namespace {

const QByteArray Plain("the bytes of a plain file");

// What reading the path as an exchange file gives: the bytes read, or why nothing was, as the user is told.
QString outcome(const QString& path) {
    try {
        return QStringLiteral("read: ") +
               QString::fromUtf8(
                   FileSystem::ReadFile(path, FileSystem::BeginningOf(FileReader::Format::ExchangeFile)));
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
    std::unique_ptr<LargeFiles> mLarge;

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(mDir.isValid());
        mFiles = std::make_unique<SpecialFiles>(mDir.path(), Plain);
        QVERIFY(QFile::link(mFiles->pipe, mDir.path() + QStringLiteral("/link-to-pipe.moa")));
        QVERIFY(QFile::link(mFiles->plain, mDir.path() + QStringLiteral("/link-to-plain.moa")));
    }
    void cleanupTestCase() {
        mFiles.reset();
        mLarge.reset();
    }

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
            << QStringLiteral("The file name holds a null character (U+0000), which no file name can hold.");
        QTest::newRow("empty name") << QString() << QStringLiteral("No file was named.");
    }
    void names() {
        QFETCH(QString, path);
        QFETCH(QString, expected);
        PipeWatch watch(mFiles->pipe);
        QCOMPARE(outcome(path), expected);
        QVERIFY2(!watch.opened(), "the named pipe was opened");
    }

    // A reader's look at a file's beginning (platform::PlainFile::Read): it sees the first bytes, and knows
    // whether they are the whole file; what it refuses is not read further, whatever follows.
    void beginning_data() {
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("fits");
        QTest::addColumn<bool>("whole");
        QTest::newRow("empty file") << 0 << true << true;
        QTest::newRow("shorter than the head") << 100 << true << true;
        QTest::newRow("exactly the head") << 256 << true << true;
        QTest::newRow("one byte more than the head") << 257 << true << false;
        QTest::newRow("much longer than the head") << 5'000'000 << true << false;
        QTest::newRow("refused after the head") << 5'000'000 << false << false;
    }
    void beginning() {
        using platform::PlainFile::Outcome;
        QFETCH(int, size);
        QFETCH(bool, fits);
        QFETCH(bool, whole);
        const QString path = mDir.filePath(QStringLiteral("beginning.moa"));
        QByteArray bytes(size, 'x');
        for (int i = 0; i < size; ++i)
            bytes[i] = char('a' + i % 26);
        QVERIFY(testenv::WriteFile(path, bytes));
        QByteArray seen;
        std::optional<bool> seenWhole;
        platform::PlainFile::Rules rules;
        rules.largest = FileSystem::LargestFile;
        rules.headBytes = 256;
        rules.beginsRight = [&](QByteArrayView head, bool isWhole) {
            seen = head.toByteArray();
            seenWhole = isWhole;
            return fits;
        };
        const platform::PlainFile::Result read = platform::PlainFile::Read(path, rules);
        QCOMPARE(read.outcome, fits ? Outcome::Read : Outcome::NotOfItsKind);
        QCOMPARE(read.bytes, fits ? bytes : QByteArray());
        QCOMPARE(seen, bytes.left(256));
        QCOMPARE(seenWhole, std::optional<bool>(whole));
    }

    // Only a whole file is ever handed over: one whose first value is a version its reader does not take is
    // refused by that look, small or large, with the version, so that no caller can keep its first bytes
    // for the file. Values are scrambled as the files store them: "8" is 3, "7" is 2.
    void versions_data() {
        QTest::addColumn<int>("format");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("expected");
        using F = FileReader::Format;
        const QByteArray pad(300, 'x');
        QTest::newRow("version taken, longer than the head")
            << int(F::ExchangeFile) << "7\xC2\x96" + pad << QStringLiteral("read 303 bytes");
        QTest::newRow("version 3, longer than the head")
            << int(F::ExchangeFile) << "8\xC2\x96" + pad << QStringLiteral("version 3 not taken");
        QTest::newRow("version 3, shorter than the head")
            << int(F::ExchangeFile) << QByteArray("8\xC2\x96") << QStringLiteral("version 3 not taken");
        QTest::newRow("version 2, first-generation data file for import")
            << int(F::OldDataFileImport) << "7\x96" + pad << QStringLiteral("version 2 not taken");
        QTest::newRow("version 1, taken at start but not for import")
            << int(F::OldDataFileImport) << "6\x96" + pad << QStringLiteral("version 1 not taken");
        QTest::newRow("version 1, first-generation data file at start")
            << int(F::OldDataFile) << "6\x96" + pad << QStringLiteral("read 302 bytes");
    }
    void versions() {
        QFETCH(int, format);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, expected);
        const QString path = mDir.filePath(QStringLiteral("versions.moa"));
        QVERIFY(testenv::WriteFile(path, bytes));
        QByteArray read;
        QString seen;
        try {
            read = FileSystem::ReadFile(path, FileSystem::BeginningOf(FileReader::Format(format)));
            seen = QStringLiteral("read %1 bytes").arg(read.size());
        } catch (const FileSystem::VersionNotTaken& e) {
            seen = QStringLiteral("version %1 not taken").arg(ValueFile::TextOf(e.version()));
            // Any caller that takes it for a file not read names the file and its version.
            QCOMPARE(e.message(), QStringLiteral("'") + path + QStringLiteral("' is of version ") +
                                      ValueFile::TextOf(e.version()) +
                                      QStringLiteral(", which the program does not read."));
        }
        QCOMPARE(seen, expected);
        if (!read.isEmpty())
            QCOMPARE(read, bytes);
    }

    // A reader must say which versions it takes: one described without them fails as it is made, not at
    // its first file longer than the head with std::bad_function_call.
    void readerWithoutVersions() {
        static_assert(!std::is_default_constructible_v<FileSystem::Beginning>);
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                                 FileSystem::Beginning(false, {}, QStringLiteral("a file of the program")));
    }

    // A file far larger than any of the program's is refused by its size, and one that does not begin as
    // the reader's files do after its first bytes: never read whole, so the memory stays small.
    void largeFiles_data() {
        if (!mLarge)
            mLarge = std::make_unique<LargeFiles>(mDir.path(), FileSystem::ClientsFileBytes({}));
        AddLargeRows(*mLarge, QStringLiteral("an exchange file of the program"));
    }
    void largeFiles() {
        QFETCH(QString, path);
        QFETCH(QString, why);
        const MemoryGrowth memory;
        QCOMPARE(outcome(path), why);
        QCOMPARE_LT(memory.peak(), qint64(16) << 20);
        // The size limit is the program's, whatever the reader: a data file's reader refuses the file too.
        if (QFileInfo(path).size() > FileSystem::LargestFile) {
            try {
                FileSystem::ReadFile(path, FileSystem::BeginningOf(FileReader::Format::DataFile));
                QFAIL("the file was read");
            } catch (const FileSystem::FileNotRead& e) {
                QCOMPARE(e.message(), why);
            }
        }
    }

    // A file under the size limit is read into a buffer of its size, and one that does not fit in the
    // memory the system grants says so, in the program's words. One that does not begin as the reader's
    // files do is refused after its first bytes: nothing is set aside for the whole file before that look.
    // Made to happen in a child whose memory is limited.
    void fileLargerThanTheMemory_data() {
        if (!mLarge)
            mLarge = std::make_unique<LargeFiles>(mDir.path(), FileSystem::ClientsFileBytes({}));
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("why");
        const QString fits = mDir.filePath(QStringLiteral("160-MiB.moa"));
        LargeFiles::make(fits, FileSystem::ClientsFileBytes({}), qint64(160) << 20);
        QTest::newRow("160 MiB, beginning as the reader's files do")
            << fits << QStringLiteral("read 160 MiB");
        QTest::newRow("900 MiB, beginning as the reader's files do")
            << mLarge->large << "'" + mLarge->large + "' is too large to be read into the memory available.";
        QTest::newRow("900 MiB of something else")
            << mLarge->largeForeign
            << "'" + mLarge->largeForeign +
                   "' is not an exchange file of the program: it does not begin as one does.";
    }
    void fileLargerThanTheMemory() {
        QFETCH(QString, path);
        QFETCH(QString, why);
        VELANTRY_SKIP_WITH_ADDRESS_SANITIZER();
        const std::optional<QStringList> seen = testenv::RunInChild([&] {
            // Room for 160 MiB, not for the 256 MiB that a buffer growing by powers of two would take.
            if (!LimitMemoryTo(qint64(200) << 20))
                return QStringList{QStringLiteral("no limit")};
            try {
                const QByteArray bytes =
                    FileSystem::ReadFile(path, FileSystem::BeginningOf(FileReader::Format::ExchangeFile));
                return QStringList{QStringLiteral("read %1 MiB").arg(bytes.size() >> 20)};
            } catch (const FileSystem::FileNotRead& e) {
                return QStringList{e.message()};
            }
        });
        QVERIFY(seen);
        QCOMPARE(*seen, QStringList{why});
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
    // (up to the room kept for a file that grows while it is read), by a reader that takes its beginning.
    void fileReportingNoSizeIsReadWhole() {
        platform::PlainFile::Rules rules;
        rules.largest = FileSystem::LargestFile;
        rules.headBytes = FileSystem::HeadBytes;
        rules.beginsRight = [](QByteArrayView head, bool) { return head.startsWith("Name:"); };
        const QByteArray status = platform::PlainFile::Read(QStringLiteral("/proc/self/status"), rules).bytes;
        QVERIFY(status.startsWith("Name:"));
        QVERIFY(status.contains("\nPid:"));
    }
};

VELANTRY_TEST_MAIN(TestReadWholeFile)
#include "tst_readwholefile.moc"
