#include "TestEnvironment.h"

#include "Hooks.h"
#include "platform/Desktop.h"
#include "platform/Paths.h"

#include <QDesktopServices>
#include <QDir>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace testenv {

namespace {
QTemporaryDir* home() {
    static QTemporaryDir* dir = nullptr;
    if (!dir) {
        dir = new QTemporaryDir(QDir::tempPath() + QStringLiteral("/velantry-test-XXXXXX"));
        if (!dir->isValid()) {
            std::fprintf(stderr, "cannot create a temporary home folder\n");
            std::exit(2);
        }
    }
    return dir;
}

// Opens `folder` and every folder in it to its owner (as root, whoever owns it), each before it is
// listed: a folder a test left read-only or closed would keep its content.
void openToOwner(const QString& folder) {
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QStringList names =
        QDir(folder).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    for (const QString& name : names)
        openToOwner(folder + QLatin1Char('/') + name);
}

void setIfUnset(const char* name, const char* value) {
    if (!qEnvironmentVariableIsSet(name))
        qputenv(name, value);
}

void makeAndSet(const char* name, const QString& path) {
    QDir().mkpath(path);
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv(name, QFile::encodeName(path));
}
} // namespace

QString HomeFolder() {
    return home()->path();
}

void RemoveHome() {
    QTemporaryDir* dir = home();
    openToOwner(dir->path());
    if (!dir->remove())
        std::fprintf(stderr, "could not remove the temporary home folder %s\n", qPrintable(dir->path()));
}

QString SourceFolder() {
    return qEnvironmentVariable("VELANTRY_SOURCE_DIR", QStringLiteral(VELANTRY_TEST_SOURCE_DIR));
}

QString ContentsFolder() {
    return qEnvironmentVariable("VELANTRY_CONTENTS_DIR", QStringLiteral(VELANTRY_TEST_CONTENTS_DIR));
}

void PrepareEnvironment() {
    const QString root = home()->path();
    setIfUnset("QT_QPA_PLATFORM", "offscreen");
    setIfUnset("TZ", "America/New_York");
    qputenv("LANG", "en_US.UTF-8");
    qunsetenv("LC_ALL");
    qunsetenv("LC_NUMERIC");
    qunsetenv("LC_TIME");
    setIfUnset("QTEST_FUNCTION_TIMEOUT", "60000");
    makeAndSet("HOME", root + QStringLiteral("/home"));
    makeAndSet("XDG_DATA_HOME", root + QStringLiteral("/home/.local/share"));
    makeAndSet("XDG_CONFIG_HOME", root + QStringLiteral("/home/.config"));
    makeAndSet("XDG_CACHE_HOME", root + QStringLiteral("/home/.cache"));
    makeAndSet("XDG_RUNTIME_DIR", root + QStringLiteral("/runtime"));
    makeAndSet("TMPDIR", root + QStringLiteral("/tmp"));
    qunsetenv("XDG_DATA_DIRS");
    qunsetenv("XDG_CONFIG_DIRS");
    QDir().mkpath(root + QStringLiteral("/home/Desktop"));
    QDir().mkpath(root + QStringLiteral("/home/Documents"));
}

void AfterApplication() {
    QCoreApplication::setOrganizationName(QStringLiteral("Harrowkin"));
    QCoreApplication::setApplicationName(QStringLiteral("Velantry"));
    const QString contents = ContentsFolder();
    platform::Paths::SetOverride(platform::Paths::Location::Contents, contents);
    platform::Paths::SetOverride(platform::Paths::Location::ApplicationDir,
                                 contents + QStringLiteral("/bin"));
    // No test may block on a modal box or start a program: boxes take their default answer, dialogs are
    // cancelled and URLs are only recorded, unless a test installs its own hooks.
    platform::SetMessageBoxHandler(
        [](const platform::MessageBoxCall& call) { return platform::DefaultAnswer(call.style); });
    platform::SetFileDialogHandler([](const platform::FileDialogCall&) { return QString(); });
    static UrlSink sink;
    for (const char* scheme : {"http", "https", "mailto", "file"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &sink, "open");
}

} // namespace testenv
