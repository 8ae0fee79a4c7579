/*
 * Checks the platform layer against the test environment: message boxes and file dialogs whose
 * recording hooks return scripted answers, URLs recorded instead of opened, a clock that can be
 * fixed, a one-time read of the time zone rules, and Paths with its overrides, private temporary
 * folders and start folder. Several cases change the process environment (TZ, TMPDIR, HOME) or
 * Paths overrides. They restore these with scope guards, which also run when a failed QCOMPARE
 * returns early, or with explicit calls, because later cases in the same process read the same
 * state.
 */
#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "platform/FileQuestions.h"
#include "platform/MessageBox.h"
#include "platform/Paths.h"
#include "support/Hooks.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <ctime>
#include <sys/stat.h>
#include <unistd.h>

using platform::Paths::Location;

class TestPlatform : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void messageBoxHookRecordsAndAnswers() {
        // The recorder answers every box while it lives; its one scripted answer is used by the
        // first box only.
        testenv::MessageBoxRecorder boxes;
        boxes.answer(platform::AnswerYes);
        QCOMPARE(platform::MsgBox(QStringLiteral("Delete <b>it</b>?"), 308, QStringLiteral("Caution")), 6);
        // Unscripted: the default button answers; 308 has No as its default, 36 has Yes.
        QCOMPARE(platform::MsgBox(QStringLiteral("again"), 308, QStringLiteral("Caution")), 7);
        QCOMPARE(platform::MsgBox(QStringLiteral("sure?"), 36), 6);
        QCOMPARE(platform::MsgBox(QStringLiteral("note"), 64), 1);
        // Each call is recorded in order with its text, style and title, and a title left out is
        // recorded empty.
        QCOMPARE(boxes.calls().size(), 4);
        QCOMPARE(boxes.calls()[0].text, QStringLiteral("Delete <b>it</b>?"));
        QCOMPARE(boxes.calls()[0].style, 308);
        QCOMPARE(boxes.calls()[0].title, QStringLiteral("Caution"));
        QCOMPARE(boxes.calls()[3].title, QString());
    }

    void styleCodes() {
        // Styles with and without Yes and No buttons; DefaultAnswer follows the same default as
        // the unscripted boxes above.
        for (int style : {0, 16, 48, 64})
            QVERIFY(!platform::StyleHasYesNo(style));
        for (int style : {20, 36, 308})
            QVERIFY(platform::StyleHasYesNo(style));
        QCOMPARE(platform::DefaultAnswer(20), 6);
        QCOMPARE(platform::DefaultAnswer(308), 7);
    }

    void fileDialogScript() {
        testenv::FileDialogScript dialogs;
        // One scripted path answers the save dialog; the open dialog after it finds no answer and
        // returns empty, as a cancelled dialog does.
        dialogs.answer(QStringLiteral("/tmp/x.moa"));
        QCOMPARE(platform::GetSaveFileName(QStringLiteral("f"), QStringLiteral("/d"), QStringLiteral("n.moa"),
                                           QStringLiteral("moa")),
                 QStringLiteral("/tmp/x.moa"));
        QCOMPARE(platform::GetOpenFileName(QStringLiteral("g")), QString()); // cancelled
        QCOMPARE(dialogs.calls().size(), 2);
        // Each record keeps whether it was a save, the suggested name and the filter.
        QVERIFY(dialogs.calls()[0].save);
        QCOMPARE(dialogs.calls()[0].suggestedName, QStringLiteral("n.moa"));
        QCOMPARE(dialogs.calls()[1].filter, QStringLiteral("g"));
    }

    void urlsAreRecordedNotOpened() {
        // The list outlives single cases, so it is cleared first and the counts below cover this
        // case only.
        testenv::OpenedUrls().clear();
        QVERIFY(platform::OpenUrl(QUrl(QStringLiteral("mailto:a@example.org"))));
        QVERIFY(platform::OpenLocalFile(QStringLiteral("/tmp/page.htm")));
        QCOMPARE(testenv::OpenedUrls().size(), 2);
        // A local file is recorded as its file URL.
        QCOMPARE(testenv::OpenedUrls()[1], QUrl::fromLocalFile(QStringLiteral("/tmp/page.htm")));
    }

    void clockOverride() {
        const QDateTime fixed(QDate(2020, 2, 29), QTime(23, 59, 58));
        // While a fixed time is set, Now returns exactly it; std::nullopt gives the real clock
        // back.
        platform::Clock::SetFixedNow(fixed);
        QCOMPARE(platform::Clock::Now(), fixed);
        platform::Clock::SetFixedNow(std::nullopt);
        QVERIFY(platform::Clock::Now().date().year() >= 2024);
    }

    // The zone rules are read once: with TZ unset it names the system's own zone, and local dates (a
    // daylight-saving gap included) convert as before; a TZ that is set stays as it is.
    void zoneRulesReadOnce() {
        const QByteArray given = qgetenv("TZ");
        // tzset makes the C library read the restored TZ again.
        const auto restore = qScopeGuard([given] {
            qputenv("TZ", given);
            tzset();
        });
        // With TZ already set, the call must leave it untouched.
        platform::Clock::ReadZoneRulesOnce();
        QCOMPARE(qgetenv("TZ"), given);

        // Unset, so that the call below has to name the system's own zone.
        qunsetenv("TZ");
        tzset();
        const QDateTime gap(QDate(2021, 3, 14), QTime(2, 30));
        const QDateTime summer(QDate(2021, 7, 1), QTime(12, 0));
        // A local time that falls in a daylight-saving gap may be invalid, so an invalid time is
        // compared as -1 before and after.
        const qint64 before[2] = {gap.isValid() ? gap.toMSecsSinceEpoch() : -1, summer.toMSecsSinceEpoch()};
        platform::Clock::ReadZoneRulesOnce();
#if defined(__GLIBC__)
        // On glibc the call points TZ at the system's zone file.
        QCOMPARE(qgetenv("TZ"), QByteArray(":/etc/localtime"));
#endif
        const QDateTime gapAfter(QDate(2021, 3, 14), QTime(2, 30));
        // The same local times convert to the same instants as before the call.
        QCOMPARE(gapAfter.isValid() ? gapAfter.toMSecsSinceEpoch() : -1, before[0]);
        QCOMPARE(QDateTime(QDate(2021, 7, 1), QTime(12, 0)).toMSecsSinceEpoch(), before[1]);
    }

    void pathsFollowTheTestHome() {
        const QString home = QDir::homePath();
        // The test's home lies under the test environment's home folder, and AppData and Desktop
        // follow from it.
        QVERIFY(home.startsWith(testenv::HomeFolder()));
        QCOMPARE(platform::Paths::Get(Location::AppData), home + QStringLiteral("/.local/share"));
        QCOMPARE(platform::Paths::Get(Location::Desktop), home + QStringLiteral("/Desktop"));
        // The build's contents folder, where the resources are copied.
        QVERIFY(QFileInfo::exists(platform::Paths::Get(Location::Contents) + QStringLiteral("/blank.htm")));
    }

    void overridesAndPrivateTemp() {
        const QString base = testenv::HomeFolder() + QStringLiteral("/override");
        // An override is returned exactly as given.
        platform::Paths::SetOverride(Location::Desktop, base + QStringLiteral("/desk"));
        QCOMPARE(platform::Paths::Get(Location::Desktop), base + QStringLiteral("/desk"));
        platform::Paths::SetOverride(Location::PrivateTemp, base + QStringLiteral("/private"));
        const QString temp = platform::Paths::Get(Location::PrivateTemp);
        QCOMPARE(temp, base + QStringLiteral("/private"));
        // Making the private folder clears group read and every bit for others.
        QCOMPARE(QFileInfo(temp).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther |
                                                  QFileDevice::WriteOther | QFileDevice::ExeOther),
                 QFileDevice::Permissions());
        // ClearOverrides brings Desktop back to the path under home.
        platform::Paths::ClearOverrides();
        QCOMPARE(platform::Paths::Get(Location::Desktop), QDir::homePath() + QStringLiteral("/Desktop"));
        // The default private folder lies in the system's temporary folder, owner-only.
        const QString system = platform::Paths::Get(Location::PrivateTemp);
        QVERIFY(system.startsWith(QDir::tempPath()));
        QVERIFY(QFileInfo(system).isDir());
        QVERIFY(!(QFileInfo(system).permissions() & QFileDevice::ReadOther));
        // ClearOverrides also cleared any Contents override, so it is set back to the test's
        // contents folder for the cases that follow.
        platform::Paths::SetOverride(Location::Contents, testenv::ContentsFolder());
    }

    // A TMPDIR that names no folder, or a file, gives way to the system's own temporary folder; the folder
    // of a missing TMPDIR is never made at the root of the file system.
    void privateTempWithUnusableTmpdir_data() {
        QTest::addColumn<QString>("tmpdir");
        const QString home = testenv::HomeFolder();
        QTest::newRow("missing") << home + QStringLiteral("/no such folder");
        QTest::newRow("a file") << home + QStringLiteral("/tmpdir is a file");
    }
    void privateTempWithUnusableTmpdir() {
        QFETCH(QString, tmpdir);
        if (tmpdir.endsWith(QStringLiteral("file"))) {
            QFile file(tmpdir);
            // The file is created empty and closed when QFile leaves the block, so TMPDIR names a
            // file, not a folder.
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        const QByteArray former = qgetenv("TMPDIR");
        const auto restore = qScopeGuard([former] { qputenv("TMPDIR", former); });
        qputenv("TMPDIR", QFile::encodeName(tmpdir));
        // The system's own temporary folder, where the fallback is made; a folder of this test's own
        // stands in for it, as the real one is shared with other runs of the tests and the user's program.
        QCOMPARE(platform::Paths::Get(Location::SystemTemp), QDir(QStringLiteral("/tmp")).canonicalPath());
        QTemporaryDir system(testenv::HomeFolder() + QStringLiteral("/system-XXXXXX"));
        QVERIFY(system.isValid());
        platform::Paths::SetOverride(Location::SystemTemp, system.path());
        // Setting an empty override removes it again, even when a check fails.
        const auto restoreSystem =
            qScopeGuard([] { platform::Paths::SetOverride(Location::SystemTemp, QString()); });
        // The fallback folder is named per user, by the numeric user id.
        const QString expected = system.path() + QStringLiteral("/velantry-%1").arg(::getuid());
        QCOMPARE(platform::Paths::Get(Location::PrivateTemp), expected);
        const QFileInfo folder(expected);
        // A real folder, owned by the user, closed to group and others.
        QVERIFY(folder.isDir() && !folder.isSymLink());
        QCOMPARE(folder.ownerId(), ::getuid());
        QCOMPARE(folder.permissions() &
                     (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                      QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther),
                 QFileDevice::Permissions());
    }

    // A private folder is closed to group and others; a missing one is made owner-only, an existing one
    // keeps what its owner may do, so that a folder the user made read-only stays read-only.
    void privateFolderModes_data() {
        QTest::addColumn<int>("before"); // -1: missing, -2: a file
        QTest::addColumn<int>("after");
        QTest::addColumn<bool>("made");
        // Group and other bits are cleared while the owner bits stay: 0555 becomes 0500, 0333
        // becomes 0300, 0777 becomes 0700.
        QTest::newRow("missing") << -1 << 0700 << true;
        QTest::newRow("open to all") << 0777 << 0700 << true;
        QTest::newRow("usual") << 0755 << 0700 << true;
        QTest::newRow("private") << 0700 << 0700 << true;
        QTest::newRow("read-only") << 0555 << 0500 << true;
        QTest::newRow("read-only, owner only") << 0500 << 0500 << true;
        QTest::newRow("write and enter only") << 0333 << 0300 << true;
        QTest::newRow("a file in its place") << -2 << 0644 << false;
    }
    void privateFolderModes() {
        QFETCH(int, before);
        QFETCH(int, after);
        QFETCH(bool, made);
        const QTemporaryDir root;
        // Two levels below the temporary root, so the missing case has to make the parent as well.
        const QString folder = root.filePath(QStringLiteral("parent/folder"));
        const QByteArray native = QFile::encodeName(folder);
        // A file stands where the folder should be; MakePrivateFolder returns false and leaves its
        // mode at 0644.
        if (before == -2) {
            QVERIFY(QDir().mkpath(root.filePath(QStringLiteral("parent"))));
            QFile file(folder);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(::chmod(native.constData(), 0644), 0);
        } else if (before >= 0) {
            QVERIFY(QDir().mkpath(folder));
            QCOMPARE(::chmod(native.constData(), static_cast<mode_t>(before)), 0);
        }
        QCOMPARE(platform::Paths::MakePrivateFolder(folder), made);
        struct stat info {};
        QCOMPARE(::stat(native.constData(), &info), 0);
        // Masking with 07777 keeps the permission, setuid, setgid and sticky bits and drops the
        // file type; afterwards the mode is set to 0700 so the temporary root can be removed,
        // which a 0500 or 0300 folder would prevent.
        QCOMPARE(int(info.st_mode & 07777), after);
        ::chmod(native.constData(), 0700);
    }

    // A relative HOME (without XDG variables) keeps every folder under it, as before.
    void relativeHomeStaysAsItIs() {
        const QByteArray savedHome = qgetenv("HOME");
        const QByteArray savedData = qgetenv("XDG_DATA_HOME");
        qputenv("HOME", "relhome");
        qunsetenv("XDG_DATA_HOME");
        // Both variables are put back even if the comparison fails.
        const auto restore = qScopeGuard([&] {
            qputenv("HOME", savedHome);
            qputenv("XDG_DATA_HOME", savedData);
        });
        // A relative HOME is used as it is, not made absolute.
        QCOMPARE(platform::Paths::Get(Location::AppData), QStringLiteral("relhome/.local/share"));
    }

    // File dialogs open in Documents while it exists, otherwise in the home folder.
    void startFolder_data() {
        QTest::addColumn<QString>("documents"); // "folder", "missing" or "file"
        QTest::addColumn<bool>("home");
        QTest::newRow("Documents") << "folder" << false;
        QTest::newRow("no Documents") << "missing" << true;
        QTest::newRow("Documents is a file") << "file" << true;
    }
    void startFolder() {
        QFETCH(QString, documents);
        QFETCH(bool, home);
        const QString path = platform::Paths::Get(Location::Documents);
        QCOMPARE(path, QDir::homePath() + QStringLiteral("/Documents"));
        const QString away = path + QStringLiteral(".away");
        if (documents != "folder") {
            // The real Documents folder is moved aside, and for the file row a file takes its
            // place.
            QVERIFY(QDir().rename(path, away));
            if (documents == "file") {
                QFile file(path);
                QVERIFY(file.open(QIODevice::WriteOnly));
            }
        }
        // The guard removes that file and moves Documents back, so later cases find it again.
        const auto restore = qScopeGuard([&] {
            if (documents != "folder") {
                QFile::remove(path);
                QDir().rename(away, path);
            }
        });
        // StartFolder gives Documents only while it is a folder, and otherwise gives home.
        QCOMPARE(platform::Paths::StartFolder(), home ? QDir::homePath() : path);
    }
};

VELANTRY_TEST_MAIN(TestPlatform)
#include "tst_platform.moc"
