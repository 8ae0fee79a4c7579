#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace testenv {

// What a real browser made of a page: headless Chromium (Debian's `chromium`) loads the page in a frame
// of a small wrapper page and reports on the loaded document.
struct PageProbe {
    bool ok = false; // the browser ran and reported; otherwise `error` says why
    QString error;
    QString title;            // document.title
    QString text;             // the body's innerText: what a person sees
    QStringList images;       // the src attribute of every <img>, in document order
    QList<bool> imagesLoaded; // for each image: it loaded and has a size
    bool scriptRan = false;   // the page set window.__pwned (hostile test texts try to)
};

// Loads the local file `pagePath` and reports on it. Takes a few seconds; fails (ok false) when
// Chromium is missing or does not answer within a minute.
PageProbe ProbePage(const QString& pagePath);

} // namespace testenv
