// The page probe that the page tests rely on: it must see a script that really ran, an escaped one that
// did not, and tell a loaded picture from a missing one. Otherwise every "no script ran" check passes
// for nothing.
#include "support/HeadlessBrowser.h"
#include "support/TestEnvironment.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

// Each row writes a page holding its body plus two pictures, one present and one missing, and
// reads it back through ProbePage.
class BrowserProbeTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void seesScriptsTextAndPictures_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("scriptRan");
        QTest::addColumn<QString>("text");
        // The expected text shows the entities and the UTF-8 bytes decoded, with no script run.
        QTest::newRow("escaped") << QByteArray(
                                        "<p>&lt;script&gt;window.__pwned=1&lt;/script&gt; &amp; \xc3\xbc</p>")
                                 << false << QStringLiteral("<script>window.__pwned=1</script> & \u00fc");
        QTest::newRow("script") << QByteArray("<p>a</p><script>window.__pwned=1</script>") << true
                                << QStringLiteral("a");
        // An onerror handler on a broken image counts as a script run, and its image adds an extra
        // entry to probe.images.
        QTest::newRow("handler") << QByteArray("<p>b</p><img src=\"x\" onerror=\"window.__pwned=1\">") << true
                                 << QStringLiteral("b");
    }
    void seesScriptsTextAndPictures() {
        QFETCH(QByteArray, body);
        QFETCH(bool, scriptRan);
        QFETCH(QString, text);
        QTemporaryDir dir;
        // The picture is saved under a name with a space, so the page must refer to it as
        // pic%20one.png.
        QImage picture(3, 2, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QVERIFY(picture.save(dir.filePath(QStringLiteral("pic one.png"))));
        QFile page(dir.filePath(QStringLiteral("page.htm")));
        QVERIFY(page.open(QIODevice::WriteOnly));
        page.write(
            "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>T &amp; U</title></head><body>" +
            body + "<img src=\"pic%20one.png\"><img src=\"missing.png\"></body></html>");
        page.close();

        const testenv::PageProbe probe = testenv::ProbePage(page.fileName());
        // On failure the probe's own error text is printed.
        QVERIFY2(probe.ok, qPrintable(probe.error));
        QCOMPARE(probe.title, QStringLiteral("T & U"));
        QCOMPARE(probe.text.trimmed(), text);
        QCOMPARE(probe.scriptRan, scriptRan);
        // The handler row adds an image before the two pictures, so only the last two entries are
        // compared; n >= 2 keeps mid(n - 2) in range.
        const int n = static_cast<int>(probe.images.size());
        QVERIFY(n >= 2);
        QCOMPARE(probe.images.mid(n - 2),
                 QStringList({QStringLiteral("pic%20one.png"), QStringLiteral("missing.png")}));
        // imagesLoaded runs parallel to images: true for the picture written, false for the
        // missing one.
        QCOMPARE(probe.imagesLoaded.mid(n - 2), QList<bool>({true, false}));
    }
};

VELANTRY_TEST_MAIN(BrowserProbeTest)
#include "tst_browser_probe.moc"
