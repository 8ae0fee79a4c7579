#pragma once

#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

namespace testenv {

// The longest that one browser run (ProbePage, or PrintPage with its reading back) may take before it
// gives up and says so. A test that makes n of them needs time limits (velantry_add_test's TIMEOUT and
// FUNCTION_TIMEOUT) above n times this, or it is ended without that message.
inline constexpr int BrowserRunSeconds = 60;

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
// Chromium is missing or does not answer within BrowserRunSeconds.
PageProbe ProbePage(const QString& pagePath);

// What a real browser prints of a page: headless Chromium prints the page to PDF (its default paper, no
// header or footer) and `pdftotext` (poppler-utils) reads the text back, in the order it was drawn, and
// the place of every word.
// Text that runs off the paper is not on it, so it is not in `text`.
struct PrintedPage {
    bool ok = false; // the page was printed and read back; otherwise `error` says why
    QString error;
    QString text;
    // Where each word was printed (`pdftotext -bbox`), in points from the top left of its sheet.
    struct Word {
        int sheet = 0; // 0 for the first
        QRectF box;
        QString text;
    };
    QList<Word> words;
    QList<QSizeF> sheets; // each sheet's size in points
};

// Prints the local file `pagePath`. Takes a few seconds; fails (ok false) when Chromium or pdftotext is
// missing, or the two together take longer than BrowserRunSeconds.
PrintedPage PrintPage(const QString& pagePath);

} // namespace testenv
