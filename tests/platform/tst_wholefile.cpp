/*
 * Tests platform::WholeFile's Write, SameFile and IsTemporaryOf. init gives each test run a fresh
 * temporary folder, and path() builds names inside it. modeOf and namesIn let a test check a
 * file's permission bits and whether any extra entry, hidden ones included, was left in a folder.
 * Write returns a result that tests true on success and carries written, message and an errno
 * value in number. The failure cases check that number and that the former bytes, mode and folder
 * listing are unchanged. Cases that need another user, a mount namespace, a mountable small file
 * system or O_TMPFILE support skip when these are missing.
 */
#include "platform/WholeFile.h"
#include "support/Files.h"
#include "support/FullDisk.h"
#include "support/OtherUser.h"
#include "support/SmallFileSystem.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <optional>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using platform::WholeFile::Access;

namespace {

// Follows links, as stat does, and returns the permission bits with the setuid, setgid and sticky
// bits (mask 07777). It returns 0 when stat fails, so a missing file and a file of mode 0 look
// alike.
mode_t modeOf(const QString& path) {
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// Lists hidden and system entries too, so a leftover dot-named temporary file shows up. Sorting by
// name lets the result be compared with literal lists.
QStringList namesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

// Whether the file system of `folder` can hold an unnamed file (O_TMPFILE).
bool offersUnnamedFiles(const QString& folder) {
    // O_TMPFILE asks for a file with no name in the folder; any failure is read as no support. The
    // descriptor is closed at once, which discards the unnamed file, so nothing stays in the
    // folder.
    const int fd = ::open(QFile::encodeName(folder).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

} // namespace

class TestWholeFile : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> mDir;
    // The name is joined unchanged, so it may hold slashes or, as in one failure row, an embedded
    // NUL.
    QString path(const QString& name) const { return mDir->filePath(name); }

private Q_SLOTS:
    // Qt Test calls init before each test function and each data row. Replacing the pointer
    // destroys the previous QTemporaryDir, which removes its folder and contents.
    void init() { mDir = std::make_unique<QTemporaryDir>(); }

    void replacesWhole() {
        QVERIFY(testenv::WriteFile(path("data"), "old and longer than the new text"));
        // Three bytes replace a longer file, so any tail of the old text left after "new" would
        // fail the comparison below.
        const auto written = platform::WholeFile::Write(path("data"), "new", Access::KeepExisting);
        QVERIFY(written);
        // On success number is 0.
        QCOMPARE(written.number, 0);
        QCOMPARE(testenv::ReadFile(path("data")), QByteArray("new"));
        // An empty QByteArray still creates the file, with size 0.
        QVERIFY(platform::WholeFile::Write(path("empty"), QByteArray(), Access::KeepExisting));
        QCOMPARE(QFileInfo(path("empty")).size(), 0);
        // Only the two targets may be present: no temporary name may be left beside them.
        QCOMPARE(namesIn(mDir->path()), (QStringList{"data", "empty"}));
    }

    // Every way a write can fail leaves the former file byte for byte and no temporary file behind, and
    // says why.
    void failureKeepsFormerFile_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("number");
        // Both full-disk rows expect EFBIG, the number this test expects when the FullDisk helper
        // limits how far a file may grow.
        QTest::newRow("disk full halfway") << "full" << EFBIG;
        QTest::newRow("disk full at once") << "full at once" << EFBIG;
        QTest::newRow("folder missing") << "missing folder" << ENOENT;
        // The target is a folder that holds an entry, so replacing it by rename is refused.
        QTest::newRow("rename refused") << "directory" << EISDIR;
        // A file the user made read-only, in a folder the user may write: a rename would get through.
        QTest::newRow("read-only file") << "read-only" << EACCES;
        QTest::newRow("read-only file, its mode kept") << "read-only, mode kept" << EACCES;
        // The system would read "data<U+0000>x" as "data" and replace it.
        QTest::newRow("name holding U+0000") << "nul" << EINVAL;
    }
    void failureKeepsFormerFile() {
        QFETCH(QString, how);
        QFETCH(int, number);
        // The 40 former bytes are far fewer than the 5000 written, so any partial write would
        // change the file's content.
        const QByteArray former("the former file, 40 bytes long.........");
        QVERIFY(testenv::WriteFile(path("data"), former));
        QString target = path("data");
        if (how == "missing folder")
            target = path("gone/data");
        if (how == "nul")
            target = path("data") + QChar(u'\0') + QStringLiteral("x");
        if (how == "directory") {
            target = path("folder");
            // "inside" makes the folder non-empty.
            QVERIFY(QDir().mkpath(path("folder/inside")));
        }
        const bool readOnly = how.startsWith("read-only");
        if (readOnly)
            VELANTRY_SKIP_WITHOUT_OTHER_USER();
        // For the read-only rows the target is "data" itself, set to read-only for owner, group
        // and others.
        if (readOnly)
            QVERIFY(QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::ReadGroup |
                                                      QFileDevice::ReadOther));
        // Mode and listing are taken after setup, so the checks below compare against the prepared
        // state.
        const mode_t formerMode = modeOf(path("data"));
        const QStringList before = namesIn(mDir->path());
        // 5000 bytes are more than the 1000 the halfway row allows, so that write is cut short
        // partway.
        const QByteArray bytes(5000, 'x');
        platform::WholeFile::Result written;
        if (readOnly) {
            // As the user: permissions do not stop root.
            const Access access = how.endsWith("mode kept") ? Access::KeepExisting : Access::OwnerOnly;
            const auto asUser = testenv::RunAsUser(mDir->path(), [&] {
                const auto r = platform::WholeFile::Write(target, bytes, access);
                // The result comes back as strings: QString::number on a bool gives "1" or "0",
                // which the line that rebuilds it compares with "1".
                return QStringList{QString::number(r.written), QString::number(r.number), r.message};
            });
            QVERIFY(asUser);
            QCOMPARE(asUser->size(), 3);
            // Brace initialisation fills Result's fields in order written, message, number, so the
            // string indexes 0, 2 and 1 go to those fields.
            written = {asUser->at(0) == "1", asUser->at(2), asUser->at(1).toInt()};
        } else {
            // A file may grow to 1000 bytes (a write is cut short there), or not at all.
            std::optional<testenv::FullDisk> disk;
            if (how.startsWith("full")) {
                // A limit of 0 lets no byte fit; 1000 cuts the write short after 1000 bytes.
                disk.emplace(how == "full at once" ? 0 : 1000);
                QVERIFY(disk->active());
            }
            written = platform::WholeFile::Write(target, bytes, Access::OwnerOnly);
        }
        // The three checks below on "data" hold for every row, including those whose target was
        // "gone/data" or the folder.
        QVERIFY(!written);
        QCOMPARE(written.number, number);
        QVERIFY(!written.message.isEmpty());
        QCOMPARE(testenv::ReadFile(path("data")), former);
        QCOMPARE(modeOf(path("data")), formerMode);
        QCOMPARE(namesIn(mDir->path()), before);
    }

    // Any name the file system accepts, up to its longest (255 bytes), is written and replaced; the
    // temporary file's name does not grow with it. Through an unnamed file, and under a temporary name
    // where no unnamed file can be named: there, as root, /proc is hidden in a mount namespace of a
    // child's own.
    void longestNames_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("withoutProc");
        // Byte counts as UTF-8: 246 + 4 = 250; 255 single-byte letters; U+00E9 takes two bytes, so
        // 127 × 2 + 1 = 255.
        const QList<std::pair<const char*, QString>> names{
            {"250 bytes", QString(246, 'n') + ".moa"},
            {"255 bytes", QString(255, 'n')},
            {"255 bytes of UTF-8", QString(127, QChar(0xE9)) + "a"},
        };
        // Each name gets one row with /proc and one with it hidden.
        for (const auto& [tag, name] : names) {
            QTest::addRow("%s", tag) << name << false;
            QTest::addRow("%s, no /proc", tag) << name << true;
        }
    }
    void longestNames() {
        QFETCH(QString, name);
        QFETCH(bool, withoutProc);
        const QString target = path(name);
        // The second write replaces a file with the same longest name, and with OwnerOnly; that is
        // why the checks below expect "second" and mode 0600.
        const auto writeTwice = [&] {
            return platform::WholeFile::Write(target, "first", Access::KeepExisting).written &&
                   platform::WholeFile::Write(target, "second", Access::OwnerOnly).written;
        };
        if (!withoutProc) {
            QVERIFY(writeTwice());
        } else {
            // The namespace change and the mounts happen only in the forked child, so the test
            // process keeps its view of /proc.
            const pid_t child = ::fork();
            if (child == 0) {
                // Unsharing gives a private mount namespace, and making "/" recursively private
                // stops the new mount from spreading back. An empty 4k tmpfs over /proc removes
                // /proc/self/fd, and the access check confirms it is gone.
                const bool hidden = ::unshare(CLONE_NEWNS) == 0 &&
                                    ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                                    ::mount("tmpfs", "/proc", "tmpfs", 0, "size=4k") == 0 &&
                                    ::access("/proc/self/fd", F_OK) != 0;
                ::_exit(!hidden ? 2 : writeTwice() ? 0 : 1);
            }
            int status = 0;
            QCOMPARE(::waitpid(child, &status, 0), child);
            QVERIFY(WIFEXITED(status));
            // A setup failure is a skip, not a failure; 1 still fails the comparison below.
            if (WEXITSTATUS(status) == 2)
                QSKIP("No mount namespace of its own can be made here.");
            QCOMPARE(WEXITSTATUS(status), 0);
        }
        // These checks run in the parent, outside the child's namespace, and apply to both
        // branches.
        QCOMPARE(testenv::ReadFile(target), QByteArray("second"));
        QCOMPARE(modeOf(target), mode_t(0600));
        QCOMPARE(namesIn(mDir->path()), QStringList{name});
    }

    // A write ended halfway (the process killed) leaves the former file and nothing beside it, where the
    // file system offers unnamed files.
    void killedWriteLeavesNothing() {
        // The kill test runs only where the folder can hold unnamed files.
        if (!offersUnnamedFiles(mDir->path()))
            QSKIP("The file system of the temporary folder has no unnamed files.");
        const QByteArray former("former");
        QVERIFY(testenv::WriteFile(path("export.moa"), former));
        QVERIFY(testenv::EndedMidWrite([&] {
            platform::WholeFile::Write(path("export.moa"), QByteArray(5000, 'x'), Access::KeepExisting);
        }));
        // The former bytes and a folder holding only the target show the killed write left no
        // partial content and no named temporary file.
        QCOMPARE(testenv::ReadFile(path("export.moa")), former);
        QCOMPARE(namesIn(mDir->path()), QStringList{"export.moa"});
    }

    void permissions() {
        // A fixed umask of 022 makes the mode of a new file predictable; the scope guard restores
        // the caller's umask when the function returns.
        const auto umaskWas = ::umask(022);
        const auto restore = qScopeGuard([umaskWas] { ::umask(umaskWas); });
        QVERIFY(testenv::WriteFile(path("shared"), "a"));
        QVERIFY(QFile::setPermissions(path("shared"), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                          QFileDevice::ReadGroup | QFileDevice::ReadOther));
        QVERIFY(testenv::WriteFile(path("group"), "a"));
        ::chmod(QFile::encodeName(path("group")).constData(), 0640);

        // OwnerOnly narrows an existing 0644 file to 0600.
        QVERIFY(platform::WholeFile::Write(path("shared"), "b", Access::OwnerOnly));
        QCOMPARE(modeOf(path("shared")), mode_t(0600));
        // KeepExisting keeps 0640.
        QVERIFY(platform::WholeFile::Write(path("group"), "b", Access::KeepExisting));
        QCOMPARE(modeOf(path("group")), mode_t(0640));
        // A new file under KeepExisting gets 0666 masked by the umask: 0666 & ~022 = 0644.
        QVERIFY(platform::WholeFile::Write(path("new"), "b", Access::KeepExisting));
        QCOMPARE(modeOf(path("new")), mode_t(0644));
        // A new file under OwnerOnly gets 0600.
        QVERIFY(platform::WholeFile::Write(path("private"), "b", Access::OwnerOnly));
        QCOMPARE(modeOf(path("private")), mode_t(0600));
    }

    // A link is followed as the system follows it: the file it points to is replaced, in its own folder,
    // and the link stays. A link's text that is not absolute is read from the folder the link really lies
    // in, also when the link was reached through a linked folder ("linked sub" is "real/sub").
    void symbolicLink_data() {
        QTest::addColumn<QString>("written");   // the path given to the writer
        QTest::addColumn<QString>("reached");   // the file that gets the bytes
        QTest::addColumn<QStringList>("links"); // links that must stay links
        QTest::newRow("link") << "link"
                              << "real/data" << QStringList{"link"};
        QTest::newRow("link to link") << "link to link"
                                      << "real/data" << QStringList{"link", "link to link"};
        QTest::newRow("relative link") << "real/relative"
                                       << "real/data" << QStringList{"real/relative"};
        // "linked sub" resolves to real/sub, and "up" holds "../data", which is read from real/sub
        // and so reaches real/data, not the top-level "data".
        QTest::newRow("relative link up, through a linked folder")
            << "linked sub/up"
            << "real/data" << QStringList{"real/sub/up"};
        // "beside" holds "inner", read from real/sub, so the bytes go to real/sub/inner.
        QTest::newRow("relative link beside it, through a linked folder")
            << "linked sub/beside"
            << "real/sub/inner" << QStringList{"real/sub/beside"};
        // The system resolves "linked sub" before "..", so ".." leaves real/sub for real, and the
        // path reaches real/data.
        QTest::newRow("dot-dot after a linked folder") << "linked sub/../data"
                                                       << "real/data" << QStringList{"linked sub"};
        // "new up" is a dangling link to "../new"; writing through it must create real/new and
        // keep the link.
        QTest::newRow("new file through a relative link") << "linked sub/new up"
                                                          << "real/new" << QStringList{"real/sub/new up"};
    }
    void symbolicLink() {
        QFETCH(QString, written);
        QFETCH(QString, reached);
        QFETCH(QStringList, links);
        QVERIFY(QDir().mkpath(path("real/sub")));
        QVERIFY(testenv::WriteFile(path("real/data"), "old"));
        QVERIFY(testenv::WriteFile(path("real/sub/inner"), "old"));
        // This decoy "data" above "real" catches a relative link text read from the folder the
        // path was spelt through instead of the link's own folder.
        QVERIFY(testenv::WriteFile(path("data"), "a file of the same name above"));
        QVERIFY(QFile::link(path("real/data"), path("link")));
        QVERIFY(QFile::link(path("link"), path("link to link")));
        // Raw symlink keeps the link text exactly as given, relative.
        const auto relativeLink = [this](const char* text, const char* at) {
            return ::symlink(text, QFile::encodeName(path(at)).constData()) == 0;
        };
        QVERIFY(relativeLink("data", "real/relative"));
        QVERIFY(relativeLink("real/sub", "linked sub"));
        QVERIFY(relativeLink("../data", "real/sub/up"));
        QVERIFY(relativeLink("inner", "real/sub/beside"));
        QVERIFY(relativeLink("../new", "real/sub/new up"));
        // The top folder is listed before the write so the check below can show nothing was added
        // or removed there.
        const QStringList before = namesIn(mDir->path());

        QVERIFY(platform::WholeFile::Write(path(written), "new", Access::KeepExisting));
        QCOMPARE(testenv::ReadFile(path(reached)), QByteArray("new"));
        for (const QString& link : links)
            QVERIFY2(QFileInfo(path(link)).isSymLink(), qPrintable(link));
        QCOMPARE(testenv::ReadFile(path("data")), QByteArray("a file of the same name above"));
        QCOMPARE(namesIn(mDir->path()), before);
        if (reached != "real/data")
            QCOMPARE(testenv::ReadFile(path("real/data")), QByteArray("old"));
        // real/sub keeps its four entries, with no temporary file and no file created beside the
        // dangling link.
        QCOMPARE(namesIn(path("real/sub")), (QStringList{"beside", "inner", "new up", "up"}));
    }

    // A loop of links is refused, and stays as it was.
    void linkLoop() {
        // QFile::link takes the target first, so "loop a" points to "loop b" and "loop b" back to
        // "loop a".
        QVERIFY(QFile::link(path("loop b"), path("loop a")));
        QVERIFY(QFile::link(path("loop a"), path("loop b")));
        const auto written = platform::WholeFile::Write(path("loop a"), "new", Access::KeepExisting);
        QVERIFY(!written);
        // ELOOP is the number the system reports when resolving a loop of links.
        QCOMPARE(written.number, ELOOP);
        QVERIFY(QFileInfo(path("loop a")).isSymLink());
        QCOMPARE(namesIn(mDir->path()), (QStringList{"loop a", "loop b"}));
    }

    // Whether a path names a given file, however it is spelt: the file "data" in folder "a", and a name
    // that does not exist yet, compared with each way of reaching them.
    void sameFile_data() {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("same");
        QTest::newRow("itself") << "a/data"
                                << "a/data" << true;
        QTest::newRow("dot-dot") << "b/../a/./data"
                                 << "a/data" << true;
        QTest::newRow("link") << "link"
                              << "a/data" << true;
        QTest::newRow("link to link") << "link to link"
                                      << "a/data" << true;
        QTest::newRow("hard link") << "b/hard"
                                   << "a/data" << true;
        QTest::newRow("linked folder") << "folder link/data"
                                       << "a/data" << true;
        QTest::newRow("the file is the link") << "a/data"
                                              << "link" << true;
        QTest::newRow("copy") << "b/copy"
                              << "a/data" << false;
        QTest::newRow("new name beside it") << "a/other"
                                            << "a/data" << false;
        QTest::newRow("not there yet, dot-dot") << "b/../a/new"
                                                << "a/new" << true;
        QTest::newRow("not there yet, linked folder") << "folder link/new"
                                                      << "a/new" << true;
        QTest::newRow("not there yet, dangling link") << "dangling"
                                                      << "a/new" << true;
        QTest::newRow("not there yet, other folder") << "b/new"
                                                     << "a/new" << false;
        // Both spellings are the same, but the folder does not exist, so no file can be named and
        // the answer is false.
        QTest::newRow("missing folder") << "gone/new"
                                        << "gone/new" << false;
    }
    void sameFile() {
        QFETCH(QString, chosen);
        QFETCH(QString, file);
        QFETCH(bool, same);
        // "b/copy" gets the same bytes as "a/data", so the "copy" row must be told apart by file
        // identity, not content.
        QVERIFY(testenv::WriteFile(path("a/data"), "data"));
        QVERIFY(testenv::WriteFile(path("b/copy"), "data"));
        QVERIFY(::link(QFile::encodeName(path("a/data")).constData(),
                       QFile::encodeName(path("b/hard")).constData()) == 0);
        QVERIFY(QFile::link(path("a/data"), path("link")));
        QVERIFY(QFile::link(path("link"), path("link to link")));
        QVERIFY(QFile::link(path("a"), path("folder link")));
        // "dangling" points to a/new, which does not exist yet.
        QVERIFY(QFile::link(path("a/new"), path("dangling")));
        QCOMPARE(platform::WholeFile::SameFile(path(chosen), path(file)), same);
        // Both argument orders are checked, so the answer must not depend on which path comes
        // first.
        QCOMPARE(platform::WholeFile::SameFile(path(file), path(chosen)), same);
    }

    // The temporary names no person would choose, this version's and the one earlier versions used beside
    // the target, and only they, count as leftovers.
    void temporaryNames_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("temporary");
        // By these rows, a name counts only with the leading dot and exactly six characters after
        // the last hyphen. Underscore, hyphen, non-ASCII digits and an accented letter in those
        // six are all refused.
        QTest::newRow("ours") << ".velantry-save-Ab12Cd" << true;
        QTest::newRow("ours, not hidden") << "velantry-save-Ab12Cd" << false;
        QTest::newRow("ours, five") << ".velantry-save-Ab12C" << false;
        QTest::newRow("ours, seven") << ".velantry-save-Ab12Cde" << false;
        QTest::newRow("ours, other sign") << ".velantry-save-Ab_2Cd" << false;
        QTest::newRow("ours, Arabic-Indic digit") << QString::fromUtf8(".velantry-save-Ab\u06612Cd") << false;
        // The longer form counts only with the target's own file name in it; the "other file" row
        // is refused for "SaveData.moa".
        QTest::newRow("earlier") << ".SaveData.moa.velantry-save-Ab12Cd" << true;
        QTest::newRow("backup") << "SaveData.moa.backup" << false;
        QTest::newRow("six letters") << "SaveData.moa.Oldest" << false;
        QTest::newRow("six digits") << "SaveData.moa.200101" << false;
        QTest::newRow("not hidden") << "SaveData.moa.velantry-save-Ab12Cd" << false;
        QTest::newRow("five") << ".SaveData.moa.velantry-save-Ab12C" << false;
        QTest::newRow("seven") << ".SaveData.moa.velantry-save-Ab12Cde" << false;
        QTest::newRow("other sign") << ".SaveData.moa.velantry-save-Ab-2Cd" << false;
        QTest::newRow("fullwidth digit")
            << QString::fromUtf8(".SaveData.moa.velantry-save-Ab\uff112Cd") << false;
        QTest::newRow("letter with accent")
            << QString::fromUtf8(".SaveData.moa.velantry-save-Ab12C\u00e9") << false;
        QTest::newRow("other file") << ".Other.moa.velantry-save-Ab12Cd" << false;
    }
    void temporaryNames() {
        QFETCH(QString, name);
        QFETCH(bool, temporary);
        // The target is given as a bare file name, not a path.
        QCOMPARE(platform::WholeFile::IsTemporaryOf(name, "SaveData.moa"), temporary);
    }

    // A real full file system, where one can be mounted (as root); skipped elsewhere.
    void realFullFileSystem() {
        const QString mountPoint = path("small");
        QVERIFY(QDir().mkpath(mountPoint));
        // The helper mounts a small file system at the folder; when it cannot, the test skips.
        const testenv::SmallFileSystem small(mountPoint);
        if (!small.mounted())
            QSKIP("No small file system can be mounted here.");
        const QString target = mountPoint + "/data";
        // The 20000-byte file fits, but the later 60000-byte write is expected to run out of space
        // on this file system.
        const QByteArray former(20000, 'o');
        QVERIFY(platform::WholeFile::Write(target, former, Access::OwnerOnly));
        const auto written = platform::WholeFile::Write(target, QByteArray(60000, 'n'), Access::OwnerOnly);
        QVERIFY(!written);
        // A real full file system reports ENOSPC, where the simulated full disk earlier gave
        // EFBIG.
        QCOMPARE(written.number, ENOSPC);
        QCOMPARE(testenv::ReadFile(target), former);
        // Only "data" is left on the small file system, so the failed write removed its temporary
        // file.
        QCOMPARE(namesIn(mountPoint), QStringList{"data"});
    }
};

VELANTRY_TEST_MAIN(TestWholeFile)
#include "tst_wholefile.moc"
