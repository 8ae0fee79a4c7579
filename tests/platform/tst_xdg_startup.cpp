// The program's start-up as a user with relative XDG folder variables has it: this test sets them, as
// the user's shell would, moves to another working folder and runs the start-up step before the
// application object exists, as main does. Then nothing of the program or of Qt may use a folder below
// the working folder, and the programs it starts get the variables back as the user gave them.
#include "platform/Desktop.h"
#include "platform/Environment.h"
#include "platform/Paths.h"
#include "support/Hooks.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <algorithm>
#include <cstdio>

using platform::Paths::Location;

namespace {

// What the user set: three values that are not absolute paths; ":d" is one that Qt's own file classes
// would take for a resource path.
const QList<QPair<QByteArray, QByteArray>> kUsersValues = {
    {"XDG_DATA_HOME", ":d"}, {"XDG_CONFIG_HOME", "rel"}, {"XDG_CACHE_HOME", "./x"}};

// The folder the program is started from, beside the home folder's own files.
QString workingFolder() {
    return QDir::homePath() + QStringLiteral("/else");
}
// Where the fake xdg-open writes what it was given: one file per start.
QString openedFolder() {
    return testenv::HomeFolder() + QStringLiteral("/opened");
}

// Every entry below `folder`, by its name relative to it.
QStringList entriesBelow(const QString& folder) {
    QStringList names;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        names << it.next().mid(folder.size() + 1);
    names.sort();
    return names;
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

// The user's start, before the start-up step: the relative values, a working folder whose "rel" holds a
// user-dirs.dirs that names other Desktop and Documents folders, and a fake xdg-open first on PATH that
// writes its arguments and environment to a file of the opened folder.
bool startAsTheUser() {
    const QString working = workingFolder();
    const QString script = testenv::HomeFolder() + QStringLiteral("/bin/xdg-open");
    const QByteArray opened = QFile::encodeName(openedFolder());
    const bool made =
        writeFile(working + QStringLiteral("/rel/user-dirs.dirs"),
                  "XDG_DESKTOP_DIR=\"$HOME/Wrong Desktop\"\nXDG_DOCUMENTS_DIR=\"$HOME/Wrong Documents\"\n") &&
        writeFile(script, "#!/bin/sh\n{ printf 'argument=%s\\n' \"$@\"; env; } > '" + opened +
                              "/.writing-$$' && mv '" + opened + "/.writing-$$' '" + opened + "/$$'\n") &&
        QFile::setPermissions(script,
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner) &&
        QDir().mkpath(openedFolder()) && QDir::setCurrent(working);
    qputenv("PATH", QFile::encodeName(QFileInfo(script).path()) + ':' + qgetenv("PATH"));
    for (const auto& [name, value] : kUsersValues)
        qputenv(name.constData(), value);
    return made;
}

} // namespace

class TestXdgStartup : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The folders are those under the home folder, and no thread or library of the process can read the
    // relative values: they are not in its environment.
    void foldersAreThoseUnderTheHomeFolder_data() {
        QTest::addColumn<QString>("found");
        QTest::addColumn<QString>("expected");
        const QString home = QDir::homePath();
        QTest::newRow("data folder") << platform::Paths::Get(Location::AppData)
                                     << home + QStringLiteral("/.local/share");
        QTest::newRow("Desktop") << platform::Paths::Get(Location::Desktop)
                                 << home + QStringLiteral("/Desktop");
        QTest::newRow("Documents") << platform::Paths::Get(Location::Documents)
                                   << home + QStringLiteral("/Documents");
        QTest::newRow("settings (Qt's file dialog history)")
            << QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
            << home + QStringLiteral("/.config");
        QTest::newRow("cache") << QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)
                               << home + QStringLiteral("/.cache");
    }
    void foldersAreThoseUnderTheHomeFolder() {
        QFETCH(QString, found);
        QFETCH(QString, expected);
        QCOMPARE(found, expected);
        for (const auto& [name, value] : kUsersValues)
            QVERIFY2(!qEnvironmentVariableIsSet(name.constData()), name.constData());
    }

    // The user's report: File > Import..., Escape. Qt's file dialog keeps its history and last folder in
    // the settings folder under the home folder, one for every working folder, and writes nothing where
    // the program was started from.
    void fileDialogKeepsItsHistoryUnderTheHomeFolder() {
        const QStringList before = entriesBelow(workingFolder());
        QCOMPARE(before, QStringList({QStringLiteral("rel"), QStringLiteral("rel/user-dirs.dirs")}));
        {
            QFileDialog dialog(nullptr, QStringLiteral("Import"), platform::Paths::StartFolder());
            dialog.setOption(QFileDialog::DontUseNativeDialog);
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            QTest::keyClick(&dialog, Qt::Key_Escape);
            QVERIFY(!dialog.isVisible());
        }
        QCOMPARE(entriesBelow(workingFolder()), before);
        QFile settings(QDir::homePath() + QStringLiteral("/.config/QtProject.conf"));
        QVERIFY(settings.open(QIODevice::ReadOnly));
        QVERIFY(settings.readAll().contains("lastVisited"));
    }

    // A page, a mail and a file opened by the program reach the started program (xdg-open) with the
    // user's environment, the relative values included, and with the URL as one argument.
    void startedProgramsGetTheUsersValues_data() {
        QTest::addColumn<QUrl>("url");
        QTest::addColumn<QByteArray>("argument");
        QTest::newRow("web page") << QUrl(QStringLiteral("https://example.org/a b?q=\"x y\""))
                                  << QByteArray("https://example.org/a%20b?q=%22x%20y%22");
        QTest::newRow("mail") << QUrl(QStringLiteral("mailto:a@example.org?subject=Two words"))
                              << QByteArray("mailto:a@example.org?subject=Two%20words");
        const QString page = QDir::homePath() + QStringLiteral("/a page.htm");
        QTest::newRow("local file") << QUrl::fromLocalFile(page)
                                    << "file://" + QFile::encodeName(page).replace(" ", "%20");
    }
    void startedProgramsGetTheUsersValues() {
        QFETCH(QUrl, url);
        QFETCH(QByteArray, argument);
        QDir opened(openedFolder());
        for (const QString& name : opened.entryList(QDir::Files))
            QVERIFY(opened.remove(name));
        testenv::OpenedUrls().clear();
        QVERIFY(url.isLocalFile() ? platform::OpenLocalFile(url.toLocalFile()) : platform::OpenUrl(url));
        // Qt's launcher, which the test's recorder stands in for, would start it without them.
        QCOMPARE(testenv::OpenedUrls(), QList<QUrl>());
        QTRY_COMPARE_WITH_TIMEOUT(opened.entryList(QDir::Files).size(), 1, 20000);
        QFile report(opened.filePath(opened.entryList(QDir::Files).constFirst()));
        QVERIFY(report.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = report.readAll().split('\n');
        QCOMPARE(lines.count("argument=" + argument), 1);
        QCOMPARE(std::count_if(lines.begin(), lines.end(),
                               [](const QByteArray& line) { return line.startsWith("argument="); }),
                 1);
        for (const auto& [name, value] : kUsersValues)
            QVERIFY2(lines.contains(name + '=' + value), name.constData());
        // The rest of the environment is the process's own.
        QVERIFY(lines.contains("HOME=" + QFile::encodeName(QDir::homePath())));
    }

    // The program itself, started as the user starts it, in a home folder of its own: its data file is
    // made under the home folder. Its fonts are looked up in a folder that fontconfig has no cache for,
    // so fontconfig, which reads XDG_CACHE_HOME itself, writes one: under the home folder too, and nothing
    // appears where the program was started from.
    void theProgramUsesTheFoldersUnderTheHomeFolder() {
        const QString home = testenv::HomeFolder() + QStringLiteral("/program home");
        const QString working = home + QStringLiteral("/else");
        const QString fonts = home + QStringLiteral("/fonts");
        const QString fontConfig = home + QStringLiteral("/fonts.conf");
        QVERIFY(QDir().mkpath(working) && QDir().mkpath(fonts));
        QVERIFY(QFile::copy(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"),
                            fonts + QStringLiteral("/DejaVuSans.ttf")));
        const QString config =
            QStringLiteral("<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
                           "<fontconfig><dir>%1</dir><cachedir prefix=\"xdg\">fontconfig</cachedir>"
                           "</fontconfig>\n")
                .arg(fonts.toHtmlEscaped());
        QVERIFY(writeFile(fontConfig, config.toUtf8()));

        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), home);
        environment.insert(QStringLiteral("FONTCONFIG_FILE"), fontConfig);
        for (const auto& [name, value] : kUsersValues)
            environment.insert(QString::fromLatin1(name), QString::fromLatin1(value));
        program.setProcessEnvironment(environment);
        program.setWorkingDirectory(working);
        program.setProgram(testenv::ContentsFolder() + QStringLiteral("/bin/velantry"));
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        program.start();
        QVERIFY(program.waitForStarted(10000));
        const auto end = qScopeGuard([&program] {
            program.kill();
            program.waitForFinished(10000);
        });
        const QString dataFile = home + QStringLiteral("/.local/share/MOLA Data Zivezovu/SaveData.moa");
        const QString fontCache = home + QStringLiteral("/.cache/fontconfig");
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(dataFile) || program.state() == QProcess::NotRunning,
                                 60000);
        QTRY_VERIFY_WITH_TIMEOUT(!entriesBelow(fontCache).isEmpty() || !entriesBelow(working).isEmpty() ||
                                     program.state() == QProcess::NotRunning,
                                 30000);
        QCOMPARE(program.state(), QProcess::Running);
        QCOMPARE(entriesBelow(working), QStringList());
        QVERIFY(QFileInfo::exists(dataFile));
        QVERIFY(!entriesBelow(fontCache).isEmpty());
    }
};

int main(int argc, char** argv) {
    testenv::PrepareEnvironment(VELANTRY_TEST_FUNCTION_TIMEOUT);
    if (!startAsTheUser()) {
        std::fprintf(stderr, "cannot set up the user's working folder\n");
        testenv::RemoveHome();
        return 2;
    }
    // What main does first.
    platform::Environment::SetAsideRelativeXdgFolders();
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QApplication app(argc, argv);
    testenv::AfterApplication();
    TestXdgStartup tc;
    const int result = QTest::qExec(&tc, argc, argv);
    testenv::RemoveHome();
    return result;
}

#include "tst_xdg_startup.moc"
