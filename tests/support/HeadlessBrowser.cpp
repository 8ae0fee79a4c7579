/*
 * Runs headless Chromium and pdftotext as child processes to check how a browser shows and prints
 * a local page. PrintPage prints the page to a PDF in a scratch folder, then reads it twice with
 * pdftotext, once for the text and once for each word's box, all against one deadline. ProbePage
 * loads the page in a frame of a wrapper page and pulls a Base64 JSON report out of the dumped
 * DOM. Each result sets ok only when every step worked, and error otherwise.
 */
#include "HeadlessBrowser.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <QXmlStreamReader>
#include <algorithm>
#include <chrono>

namespace testenv {

namespace {

// The wrapper page: once the frame has loaded (and its pictures with it), it writes a Base64 JSON
// report into #out, which --dump-dom then prints. Frames of file pages share an origin only with
// --allow-file-access-from-files.
QByteArray wrapperPage(const QUrl& page) {
    // After the frame's load event the script waits 300 ms, then collects the title, the visible
    // text, each image's src and whether it completed with a nonzero natural width;
    // encodeURIComponent then unescape gives btoa bytes it accepts, so non-Latin-1 text survives,
    // and any exception writes FAILED instead.
    static const char* const kTemplate = R"(<!DOCTYPE html><html><head><meta charset="utf-8"></head><body>
<iframe id="f" src="%1" style="width:900px;height:1200px"></iframe><pre id="out">PENDING</pre>
<script>
document.getElementById('f').addEventListener('load', function () {
  var f = this;
  setTimeout(function () {
    var out = document.getElementById('out');
    try {
      var w = f.contentWindow, d = f.contentDocument;
      var r = {title: d.title, text: d.body ? d.body.innerText : '', images: [], loaded: [],
               scriptRan: !!w.__pwned};
      for (var i = 0; i < d.images.length; i++) {
        r.images.push(d.images[i].getAttribute('src'));
        r.loaded.push(d.images[i].complete && d.images[i].naturalWidth > 0);
      }
      out.textContent = 'REPORT' + btoa(unescape(encodeURIComponent(JSON.stringify(r))));
    } catch (e) { out.textContent = 'FAILED ' + e; }
  }, 300);
});
</script></body></html>)";
    // The page's encoded file URL fills %1 as the iframe's src; the template is ASCII, so reading
    // it as Latin-1 and writing UTF-8 changes nothing else.
    return QString::fromLatin1(kTemplate).arg(QString::fromLatin1(page.toEncoded())).toUtf8();
}

// Runs `program` to its end; false (and `error` set) when it is missing, fails or is not done by
// `deadline`.
bool runToEnd(const QString& program, const QStringList& arguments, const QDeadlineTimer& deadline,
              QByteArray& output, QString& error) {
    // Looked up on PATH first, so a missing tool gives a clear message instead of a failed start.
    const QString path = QStandardPaths::findExecutable(program);
    if (path.isEmpty()) {
        error = program + QStringLiteral(" is not installed (scripts/setup.sh installs it)");
        return false;
    }
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(path, arguments);
    // The wait is at least 1 ms, so a spent deadline still gives a bounded wait and never -1,
    // which waitForFinished takes as no limit.
    if (!process.waitForFinished(int(std::max<qint64>(deadline.remainingTime(), 1)))) {
        process.kill();
        process.waitForFinished();
        error = program + QStringLiteral(" did not finish within %1 s").arg(BrowserRunSeconds);
        return false;
    }
    // Stdout overwrites `output` even on a failed exit; callers use it only when true is returned.
    output = process.readAllStandardOutput();
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        error = program + QStringLiteral(" failed: ") +
                QString::fromUtf8(process.readAllStandardError().right(500));
        return false;
    }
    return true;
}

QStringList quietBrowserArguments(const QTemporaryDir& scratch) {
    return {QStringLiteral("--headless"),
            QStringLiteral("--no-sandbox"),
            QStringLiteral("--disable-gpu"),
            QStringLiteral("--no-first-run"),
            QStringLiteral("--disable-background-networking"),
            QStringLiteral("--disable-component-update"),
            QStringLiteral("--disable-sync"),
            QStringLiteral("--disable-quic"),
            QStringLiteral("--user-data-dir=") + scratch.filePath(QStringLiteral("profile"))};
}

} // namespace

PrintedPage PrintPage(const QString& pagePath) {
    PrintedPage printed;
    QTemporaryDir scratch;
    if (!scratch.isValid()) {
        printed.error = QStringLiteral("no scratch folder");
        return printed;
    }
    // Started once and passed to all three runs, so Chromium and both pdftotext passes together
    // must fit in BrowserRunSeconds.
    const QDeadlineTimer deadline{std::chrono::seconds(BrowserRunSeconds)};
    const QString pdf = scratch.filePath(QStringLiteral("page.pdf"));
    QByteArray output;
    QStringList arguments = quietBrowserArguments(scratch);
    arguments << QStringLiteral("--no-pdf-header-footer") << QStringLiteral("--print-to-pdf=") + pdf
              << QUrl::fromLocalFile(pagePath).toString();
    if (!runToEnd(QStringLiteral("chromium"), arguments, deadline, output, printed.error))
        return printed;
    // A clean exit alone is not taken as proof that the PDF was written.
    if (!QFile::exists(pdf)) {
        printed.error = QStringLiteral("chromium printed no PDF");
        return printed;
    }
    // -raw keeps the text in the order it was drawn, so that a word wrapped over several lines of one
    // table cell comes out in one piece.
    if (!runToEnd(QStringLiteral("pdftotext"),
                  {QStringLiteral("-raw"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf,
                   QStringLiteral("-")},
                  deadline, output, printed.error))
        return printed;
    // Saved now because the -bbox pass below reuses `output`.
    printed.text = QString::fromUtf8(output);
    if (!runToEnd(QStringLiteral("pdftotext"),
                  {QStringLiteral("-bbox"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf,
                   QStringLiteral("-")},
                  deadline, output, printed.error))
        return printed;
    // <page width=".." height=".."> holds <word xMin=".." yMin=".." xMax=".." yMax="..">text</word>.
    QXmlStreamReader xml(output);
    // Only start elements matter: <page width="612" height="792"> appends a 612 by 792 sheet, and
    // each later <word> gets the index of the last sheet appended, 0 for the first.
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        const auto number = [&](const char* name) { return a.value(QLatin1String(name)).toDouble(); };
        if (xml.name() == QLatin1String("page")) {
            printed.sheets.append(QSizeF(number("width"), number("height")));
        } else if (xml.name() == QLatin1String("word") && !printed.sheets.isEmpty()) {
            // The two points are opposite corners, so a word with xMin 72 and xMax 100 gets a box
            // 28 points wide.
            const QRectF box(QPointF(number("xMin"), number("yMin")),
                             QPointF(number("xMax"), number("yMax")));
            printed.words.append({int(printed.sheets.size()) - 1, box, xml.readElementText()});
        }
    }
    // A broken list leaves the sheets and words read so far in place, but ok stays false.
    if (xml.hasError()) {
        printed.error = QStringLiteral("pdftotext -bbox gave no readable list: ") + xml.errorString();
        return printed;
    }
    printed.ok = true;
    return printed;
}

PageProbe ProbePage(const QString& pagePath) {
    PageProbe probe;
    const QString chromium = QStandardPaths::findExecutable(QStringLiteral("chromium"));
    if (chromium.isEmpty()) {
        probe.error = QStringLiteral("chromium is not installed (scripts/setup.sh installs it)");
        return probe;
    }
    QTemporaryDir scratch;
    QFile wrapper(scratch.filePath(QStringLiteral("probe.htm")));
    if (!scratch.isValid() || !wrapper.open(QIODevice::WriteOnly) ||
        wrapper.write(wrapperPage(QUrl::fromLocalFile(pagePath))) < 0) {
        probe.error = QStringLiteral("cannot write the wrapper page");
        return probe;
    }
    wrapper.close();

    QProcess browser;
    browser.setProcessChannelMode(QProcess::SeparateChannels);
    // --virtual-time-budget=5000 lets the page run up to 5000 ms of virtual time, enough for the
    // wrapper's 300 ms timer, before --dump-dom prints the DOM to stdout.
    browser.start(chromium, quietBrowserArguments(scratch)
                                << QStringLiteral("--allow-file-access-from-files")
                                << QStringLiteral("--virtual-time-budget=5000")
                                << QStringLiteral("--dump-dom")
                                << QUrl::fromLocalFile(wrapper.fileName()).toString());
    // This run has its own full BrowserRunSeconds limit rather than a shared deadline; on expiry
    // the browser is killed and reaped.
    if (!browser.waitForFinished(BrowserRunSeconds * 1000)) {
        browser.kill();
        browser.waitForFinished();
        probe.error = QStringLiteral("chromium did not finish within %1 s").arg(BrowserRunSeconds);
        return probe;
    }
    const QString dom = QString::fromUtf8(browser.readAllStandardOutput());
    // Matches only a finished report: PENDING or a FAILED message gives no match, and the error
    // then shows the tails of the DOM and of stderr.
    static const QRegularExpression report(QStringLiteral("<pre id=\"out\">REPORT([A-Za-z0-9+/=]*)</pre>"));
    const QRegularExpressionMatch match = report.match(dom);
    if (!match.hasMatch()) {
        probe.error = QStringLiteral("no report from chromium: ") + dom.right(500) +
                      QString::fromUtf8(browser.readAllStandardError().right(500));
        return probe;
    }
    // A report that does not decode to a JSON object gives an empty object, so every field below
    // keeps its default while ok is true.
    const QJsonObject json =
        QJsonDocument::fromJson(QByteArray::fromBase64(match.captured(1).toLatin1())).object();
    probe.ok = true;
    probe.title = json.value(QStringLiteral("title")).toString();
    probe.text = json.value(QStringLiteral("text")).toString();
    probe.scriptRan = json.value(QStringLiteral("scriptRan")).toBool();
    // Both arrays are filled by one loop in the script, so imagesLoaded[i] belongs to images[i].
    for (const QJsonValue& src : json.value(QStringLiteral("images")).toArray())
        probe.images.append(src.toString());
    for (const QJsonValue& loaded : json.value(QStringLiteral("loaded")).toArray())
        probe.imagesLoaded.append(loaded.toBool());
    return probe;
}

} // namespace testenv
