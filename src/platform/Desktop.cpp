#include "platform/Desktop.h"

#include "platform/Environment.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <utility>

namespace platform {

namespace {
// Qt's launcher on Linux runs `xdg-open URL` with this process's environment, which lacks what the
// start-up set aside and holds what it set; the user's programs get the user's environment here. Without
// xdg-open, Qt's launcher looks for another program (the desktop's own launcher, a browser named by
// DEFAULT_BROWSER or BROWSER, or one it knows) and starts it with this process's environment, TZ
// included: Qt offers no way to hand it another one.
bool openWithUsersEnvironment(const QUrl& url) {
    if (!url.isValid())
        return false;
    const QString program = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (program.isEmpty())
        return QDesktopServices::openUrl(url);
    QProcess process;
    process.setProgram(program);
    // As Qt's launcher passes it: the encoded form, so that a space or quote stays within the one argument.
    process.setArguments({QString::fromLatin1(url.toEncoded())});
    process.setProcessEnvironment(Environment::UsersEnvironment());
    return process.startDetached();
}
} // namespace

bool OpenUrl(const QUrl& url) {
    if (Environment::DiffersFromUsers())
        return openWithUsersEnvironment(url);
    return QDesktopServices::openUrl(url);
}

bool OpenLocalFile(const QString& path) {
    return OpenUrl(QUrl::fromLocalFile(path));
}

void SetClipboardText(const QString& text) {
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(text);
}

QString ClipboardText() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    return clipboard ? clipboard->text() : QString();
}

namespace {
std::function<void()>& beepSlot() {
    static std::function<void()> handler;
    return handler;
}
} // namespace

void Beep() {
    if (beepSlot())
        beepSlot()();
}

std::function<void()> SetBeepHandler(std::function<void()> handler) {
    return std::exchange(beepSlot(), std::move(handler));
}

} // namespace platform
