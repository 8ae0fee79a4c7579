#pragma once

#include <QString>
#include <QUrl>
#include <functional>

namespace platform {

// Opens a URL (web page, mailto: link, file URL) in the system's default program. Returns whether the
// system accepted it. While this process's environment is the user's, goes through QDesktopServices, so
// a handler set with QDesktopServices::setUrlHandler for the scheme sees it first; when the start-up
// changed the environment (set variables aside, or set TZ: Environment.h), it starts `xdg-open URL`
// itself, with the environment as the user gave it, and no handler sees the URL. Without xdg-open, Qt's
// launcher opens it, and the program it starts gets this process's environment.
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
