#include "platform/Desktop.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <utility>

namespace platform {

bool OpenUrl(const QUrl& url) {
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
