// The program's start-up as users start it: this test sets the variables that the start-up changes as
// the user's shell would (relative XDG folder variables, and TZ as the test was given it), moves to another
// working folder and runs the start-up steps before the application object exists, as main does. Then
// nothing of the program or of Qt may use a folder below the working folder, an absolute folder variable
// stays in force, and the programs it starts get the environment as the user gave it. otherStarts runs the
// same checks again for other starts of the user's, each in a run of this test of its own.
#include "platform/Clock.h"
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
#include <QMap>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <algorithm>
#include <cstdio>

using platform::Paths::Location;

namespace {

// A user's values of the variables that the start-up may change, by name; a variable not named is unset.
using Values = QMap<QByteArray, QByteArray>;
const QByteArrayList kVariables = {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "TZ"};
// Set for a run of one start of otherStarts, which gives the user's values in the run's environment.
const char* const kStartVariable = "VELANTRY_TEST_USERS_START";
// A run by itself gives the folder variables values that are not absolute paths; ":d" is one that Qt's own
// file classes would take for a resource path.
const Values kRelativeValues = {
    {"XDG_DATA_HOME", ":d"}, {"XDG_CONFIG_HOME", "rel"}, {"XDG_CACHE_HOME", "./x"}};

// What the user set, read when the test starts (usersValuesAtStart), before it fixes its own environment.
Values& usersValues() {
    static Values values;
    return values;
}
// The values the run was started with, for a run of one start; for a run by itself, the relative values
// and TZ as it was given (CTest gives one).
Values usersValuesAtStart() {
    const bool given = qEnvironmentVariableIsSet(kStartVariable);
    Values values = given ? Values() : kRelativeValues;
    for (const QByteArray& name : kVariables) {
        if ((given || name == "TZ") && qEnvironmentVariableIsSet(name.constData()))
            values.insert(name, qgetenv(name.constData()));
    }
    return values;
}

// The folder that an XDG folder variable gives for the home folder `home`: the user's value when it is an
// absolute path, otherwise `underHome` in the home folder.
QString validFolder(const QByteArray& name, const QString& home, const QString& underHome) {
    const QByteArray value = usersValues().value(name);
    return value.startsWith('/') ? QFile::decodeName(value) : home + underHome;
}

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

// The user's start, before the start-up steps: the user's values, a working folder whose "rel" holds a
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
    for (const QByteArray& name : kVariables) {
        if (usersValues().contains(name))
            qputenv(name.constData(), usersValues().value(name));
        else
            qunsetenv(name.constData());
    }
    return made;
}

} // namespace

class TestXdgStartup : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The folders are the user's absolute ones and otherwise those under the home folder, and no thread or
    // library of the process can read the relative values: they are not in its environment.
    void foldersAreTheValidOnes_data() {
        QTest::addColumn<QString>("found");
        QTest::addColumn<QString>("expected");
        const QString home = QDir::homePath();
        QTest::newRow("data folder") << platform::Paths::Get(Location::AppData)
                                     << validFolder("XDG_DATA_HOME", home, QStringLiteral("/.local/share"));
        QTest::newRow("Desktop") << platform::Paths::Get(Location::Desktop)
                                 << home + QStringLiteral("/Desktop");
        QTest::newRow("Documents") << platform::Paths::Get(Location::Documents)
                                   << home + QStringLiteral("/Documents");
        QTest::newRow("settings (Qt's file dialog history)")
            << QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
            << validFolder("XDG_CONFIG_HOME", home, QStringLiteral("/.config"));
        QTest::newRow("cache") << QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)
                               << validFolder("XDG_CACHE_HOME", home, QStringLiteral("/.cache"));
    }
    void foldersAreTheValidOnes() {
        QFETCH(QString, found);
        QFETCH(QString, expected);
        QCOMPARE(found, expected);
        for (const auto& [name, value] : usersValues().asKeyValueRange()) {
            if (name.startsWith("XDG_") && !value.isEmpty() && !value.startsWith('/'))
                QVERIFY2(!qEnvironmentVariableIsSet(name.constData()), name.constData());
        }
    }

    // The user's report: File > Import..., Escape. Qt's file dialog keeps its history and last folder in
    // the settings folder (the user's absolute one, otherwise the one under the home folder), one for every
    // working folder, and writes nothing where the program was started from.
    void fileDialogKeepsItsHistoryInTheValidFolder() {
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
        QFile settings(validFolder("XDG_CONFIG_HOME", QDir::homePath(), QStringLiteral("/.config")) +
                       QStringLiteral("/QtProject.conf"));
        QVERIFY(settings.open(QIODevice::ReadOnly));
        QVERIFY(settings.readAll().contains("lastVisited"));
    }

    // A page, a mail and a file opened by the program reach the started program (xdg-open) with the
    // user's environment: the relative values back, no TZ where the user had none, the user's TZ as it
    // was; and with the URL as one argument.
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
        // Qt's launcher, which the test's recorder stands in for, would start it with this process's
        // environment.
        QCOMPARE(testenv::OpenedUrls(), QList<QUrl>());
        QTRY_COMPARE_WITH_TIMEOUT(opened.entryList(QDir::Files).size(), 1, 20000);
        QFile report(opened.filePath(opened.entryList(QDir::Files).constFirst()));
        QVERIFY(report.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = report.readAll().split('\n');
        const auto linesFor = [&lines](const QByteArray& start) {
            return std::count_if(lines.begin(), lines.end(),
                                 [&start](const QByteArray& line) { return line.startsWith(start); });
        };
        QCOMPARE(lines.count("argument=" + argument), 1);
        QCOMPARE(linesFor("argument="), 1);
        for (const QByteArray& name : kVariables) {
            if (usersValues().contains(name))
                QVERIFY2(lines.contains(name + '=' + usersValues().value(name)), name.constData());
            else
                QVERIFY2(linesFor(name + '=') == 0, name.constData());
        }
        // The rest of the environment is the process's own.
        QVERIFY(lines.contains("HOME=" + QFile::encodeName(QDir::homePath())));
    }

    // The program itself, started as the user starts it, in a home folder of its own: its data file is
    // made in the valid data folder. Its fonts are looked up in a folder that fontconfig has no cache for,
    // so fontconfig, which reads XDG_CACHE_HOME itself, writes one: in the valid cache folder too, and
    // nothing appears where the program was started from.
    void theProgramUsesTheValidFolders() {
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
        program.setProcessEnvironment(usersEnvironment(
            {{"HOME", QFile::encodeName(home)}, {"FONTCONFIG_FILE", QFile::encodeName(fontConfig)}},
            usersValues()));
        program.setWorkingDirectory(working);
        program.setProgram(testenv::ContentsFolder() + QStringLiteral("/bin/velantry"));
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        program.start();
        QVERIFY(program.waitForStarted(10000));
        const auto end = qScopeGuard([&program] {
            program.kill();
            program.waitForFinished(10000);
        });
        const QString inDataFolder = QStringLiteral("/MOLA Data Zivezovu/SaveData.moa");
        const QString dataFile =
            validFolder("XDG_DATA_HOME", home, QStringLiteral("/.local/share")) + inDataFolder;
        // Where it lands when an absolute folder is not in force.
        const QString defaultDataFile = home + QStringLiteral("/.local/share") + inDataFolder;
        const QString fontCache =
            validFolder("XDG_CACHE_HOME", home, QStringLiteral("/.cache")) + QStringLiteral("/fontconfig");
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(dataFile) || QFileInfo::exists(defaultDataFile) ||
                                     program.state() == QProcess::NotRunning,
                                 60000);
        QTRY_VERIFY_WITH_TIMEOUT(!entriesBelow(fontCache).isEmpty() || !entriesBelow(working).isEmpty() ||
                                     program.state() == QProcess::NotRunning,
                                 30000);
        QCOMPARE(program.state(), QProcess::Running);
        QCOMPARE(entriesBelow(working), QStringList());
        QVERIFY(QFileInfo::exists(dataFile));
        QVERIFY(!entriesBelow(fontCache).isEmpty());
    }

    // Every check above for other starts of the user's, each in a run of this test of its own: without a
    // TZ (the start-up sets one for the program itself), also with nothing else changed; with absolute data
    // and settings folders beside a relative cache folder (the absolute ones stay in force); with the
    // user's TZ, also the value the start-up would have set, and an empty one (UTC).
    void otherStarts_data() {
        if (qEnvironmentVariableIsSet(kStartVariable))
            QSKIP("a run of one start");
        QTest::addColumn<Values>("values");
        const QByteArray home = QFile::encodeName(testenv::HomeFolder());
        const auto withZone = [](Values values, const QByteArray& zone) {
            values.insert("TZ", zone);
            return values;
        };
        QTest::newRow("no TZ") << kRelativeValues;
        QTest::newRow("no TZ, nothing relative") << Values();
        QTest::newRow("no TZ; absolute data and settings folders, a relative cache folder")
            << Values{{"XDG_DATA_HOME", home + "/absolute data"},
                      {"XDG_CONFIG_HOME", home + "/absolute config"},
                      {"XDG_CACHE_HOME", "x"}};
        QTest::newRow("TZ") << withZone(kRelativeValues, "Pacific/Auckland");
        QTest::newRow("TZ of the system's zone file") << withZone(kRelativeValues, ":/etc/localtime");
        QTest::newRow("empty TZ") << withZone(kRelativeValues, "");
    }
    void otherStarts() {
        QFETCH(Values, values);
        QString why;
        QVERIFY2(testenv::RunThisProgramAgain(usersEnvironment({{kStartVariable, "1"}}, values), 120000, why),
                 qPrintable(why));
    }

private:
    // This process's environment with `set` added and, of the variables that the start-up may change,
    // those of `values` set and the others removed.
    static QProcessEnvironment usersEnvironment(const Values& set, const Values& values) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const auto& [name, value] : set.asKeyValueRange())
            environment.insert(QString::fromLatin1(name), QFile::decodeName(value));
        for (const QByteArray& name : kVariables) {
            if (values.contains(name))
                environment.insert(QString::fromLatin1(name), QFile::decodeName(values.value(name)));
            else
                environment.remove(QString::fromLatin1(name));
        }
        return environment;
    }
};

int main(int argc, char** argv) {
    // Before the test fixes its own environment.
    usersValues() = usersValuesAtStart();
    testenv::PrepareEnvironment(VELANTRY_TEST_FUNCTION_TIMEOUT);
    if (!startAsTheUser()) {
        std::fprintf(stderr, "cannot set up the user's working folder\n");
        testenv::RemoveHome();
        return 2;
    }
    // What main does first.
    platform::Environment::SetAsideRelativeXdgFolders();
    platform::Clock::ReadZoneRulesOnce();
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QApplication app(argc, argv);
    testenv::AfterApplication();
    TestXdgStartup tc;
    const int result = QTest::qExec(&tc, argc, argv);
    testenv::RemoveHome();
    return result;
}

#include "tst_xdg_startup.moc"
