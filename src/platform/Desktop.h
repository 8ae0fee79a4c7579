#pragma once

#include <QString>
#include <QUrl>
#include <functional>

namespace platform {

// Opens a URL (web page, mailto: link, file URL) in the system's default program. Returns whether the
// system accepted it. Goes through QDesktopServices, so a handler set with
// QDesktopServices::setUrlHandler for the scheme sees it first; but when the start-up set variables
// aside (Environment.h), it starts `xdg-open URL` itself, with the environment as the user gave it, and no
// handler sees the URL.
bool OpenUrl(const QUrl& url);
// Opens a local file in the system's default program for it (a page in the browser).
bool OpenLocalFile(const QString& path);

// Puts text on the system clipboard.
void SetClipboardText(const QString& text);
QString ClipboardText();

// The system's alert sound. The widgets library installs the real one.
void Beep();
std::function<void()> SetBeepHandler(std::function<void()> handler);

} // namespace platform
