/*
 * Checks the two text helpers that fill report templates. ReplaceFirst swaps the first exact,
 * case-sensitive match of a marker for a value in place and returns whether it found one.
 * FormatText turns user text into HTML: markup is escaped, each line break becomes <br> and runs
 * of blanks become &nbsp;. The rows reach each check through QFETCH, and a last check fills a page
 * marker by marker.
 */
#include "pages/ReportText.h"
#include "support/TestEnvironment.h"

class TestReportText : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void replaceFirst_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("marker");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("found");
        QTest::newRow("twice: only the first") << "a<!-- QZX -->b<!-- QZX -->"
                                               << "<!-- QZX -->"
                                               << "1"
                                               << "a1b<!-- QZX -->" << true;
        QTest::newRow("missing") << "abc"
                                 << "<!-- QZX -->"
                                 << "1"
                                 << "abc" << false;
        // Matching is case-sensitive: the lower-case marker is skipped and the upper-case one
        // after it is replaced.
        QTest::newRow("case counts") << "<!-- qzx --><!-- QZX -->"
                                     << "<!-- QZX -->"
                                     << "1"
                                     << "<!-- qzx -->1" << true;
        // The inserted value is not searched again, so its copy of the marker stays in the result
        // as plain text.
        QTest::newRow("value holds the marker") << "<!-- QZX -->."
                                                << "<!-- QZX -->"
                                                << "<!-- QZX -->!"
                                                << "<!-- QZX -->!." << true;
        // An empty value still counts as found and simply removes the marker.
        QTest::newRow("empty value") << "x<!-- QZX -->y"
                                     << "<!-- QZX -->"
                                     << ""
                                     << "xy" << true;
    }
    void replaceFirst() {
        QFETCH(QString, text);
        QFETCH(QString, marker);
        QFETCH(QString, value);
        QFETCH(QString, expected);
        QFETCH(bool, found);
        // ReplaceFirst edits text in place, so the second compare checks the edited string; when
        // nothing is found, the string must come back unchanged.
        QCOMPARE(ReportText::ReplaceFirst(text, marker, value), found);
        QCOMPARE(text, expected);
    }

    void formatText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("CR LF, CR, LF each one break") << "a\r\nb\rc\nd"
                                                      << "a<br>b<br>c<br>d";
        // CR LF counts as one break but LF CR as two, so CR LF must be matched as a pair before
        // the single characters.
        QTest::newRow("LF CR is two breaks") << "a\n\rb"
                                             << "a<br><br>b";
        QTest::newRow("blank lines") << "a\r\n\r\nb\n\n"
                                     << "a<br><br>b<br><br>";
        QTest::newRow("two blanks") << "a  b"
                                    << "a&nbsp;&nbsp;b";
        // Each pair of blanks becomes two &nbsp; and a leftover single blank stays a space: three
        // blanks give one pair plus a space, and four give two pairs.
        QTest::newRow("three blanks") << "a   b"
                                      << "a&nbsp;&nbsp; b";
        QTest::newRow("four blanks") << "a    b"
                                     << "a&nbsp;&nbsp;&nbsp;&nbsp;b";
        // Double quotes and apostrophes are escaped as well, as &quot; and &#39;.
        QTest::newRow("markup") << "<b>x</b> & \"y\" 'z'"
                                << "&lt;b&gt;x&lt;/b&gt; &amp; &quot;y&quot; &#39;z&#39;";
        QTest::newRow("a marker is text") << "<!-- QZBLOOD -->"
                                          << "&lt;!-- QZBLOOD --&gt;";
        // An entity or tag the user typed is shown literally, because its & and < are escaped too.
        QTest::newRow("entity typed by the user") << "&nbsp;<br>"
                                                  << "&amp;nbsp;&lt;br&gt;";
        QTest::newRow("debris text") << "<4M"
                                     << "&lt;4M";
        // Non-ASCII characters and tabs pass through unchanged.
        QTest::newRow("non-ASCII kept") << "Zoë ✓\t"
                                        << "Zoë ✓\t";
        QTest::newRow("empty") << ""
                               << "";
    }
    void formatText() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(ReportText::FormatText(text), expected);
    }

    // A page filled in order: a value holding the text of a later marker, or the print call's pieces,
    // leaves the later markers where the template put them.
    void hostileValueCannotTakeAMarkersPlace() {
        QString page = "<p><!-- QZCOMMENTS --></p><td><!-- QZBLOOD --></td>";
        ReportText::ReplaceFirst(page, u"<!-- QZCOMMENTS -->",
                                 ReportText::FormatText(u"x <!-- QZBLOOD --><script>alert(1)</script>"));
        // The comment value's copy of the marker was escaped by FormatText, so the first exact
        // match is now the one in the table cell.
        ReportText::ReplaceFirst(page, u"<!-- QZBLOOD -->", u"120/80");
        QCOMPARE(page, QString("<p>x &lt;!-- QZBLOOD --&gt;&lt;script&gt;alert(1)&lt;/script&gt;</p>"
                               "<td>120/80</td>"));
    }
};

VELANTRY_TEST_MAIN(TestReportText)
#include "tst_reporttext.moc"
