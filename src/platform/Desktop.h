#pragma once

#include <QString>
#include <QUrl>
#include <functional>

namespace platform {

// Opens a URL (web page, mailto: link, file URL) in the system's default program. Returns whether the
// system accepted it. It takes one of two paths, by whether the start-up changed this process's
// environment (Environment::DiffersFromUsers):
// - Changed: the program starts `xdg-open URL` itself, with the environment as the user gave it
//   (Environment::UsersEnvironment), and no handler set with QDesktopServices::setUrlHandler sees the URL.
//   The start-up sets TZ whenever the user has not (Clock::ReadZoneRulesOnce), and a desktop session seldom
//   sets it, so this is the path of nearly every run of the program. Only where xdg-open cannot be found
//   does the URL go to QDesktopServices after all, and the program that Qt's launcher then starts gets this
//   process's environment, TZ included.
// - Unchanged (the user set TZ, and no XDG folder variable was set aside): QDesktopServices::openUrl, so a
//   handler for the scheme sees the URL first. The window tests take this path: they fix TZ before
//   anything runs and run no start-up of the program's, so the handlers they set record every URL and no
//   program is started. A test of the other path runs the start-up itself and puts its own xdg-open
//   first on PATH.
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
