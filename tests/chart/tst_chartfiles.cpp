#include "chart/ChartFiles.h"
#include "support/TestEnvironment.h"

class TestChartFiles : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void pictureName_data() {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("picture");
        QTest::newRow("stops after step 3") << "Chart for Abcd, Ef (2020-01-02).html"
                                            << "chart_for_abcd_ef_20200102.png";
        QTest::newRow("stops after step 2") << "Chart for Abc, De (2020-01-02).html"
                                            << "chart_for_abc_de_2020-01-02.png";
        QTest::newRow("steps 5 and 6") << "Quarterly summary for the whole family.htm"
                                       << "quarterlysumm_hewholefamily.png";
        QTest::newRow("step 4 leaves a capital C") << "Chart for Abcdefgh Ijk (2020-01-02).htm"
                                                   << "Chart_abcdefgh_ijk_20200102.png";
        QTest::newRow("step 5 lowers it again") << "Chart for Jo Ann Smithers-Longname (2021-12-31).htm"
                                                << "chartjoannsmi_gname20211231.png";
        QTest::newRow("short name keeps its case") << "Report.htm"
                                                   << "Report.png";
        QTest::newRow("no suffix") << "Report"
                                   << "Report.png";
        QTest::newRow("suffix in capitals") << "My Chart.HTML"
                                            << "My_Chart.png";
        QTest::newRow("html without a point") << "myhtml"
                                              << "m.png";
        QTest::newRow("27 characters stay") << QString(27, 'A') + ".htm" << QString(27, 'A') + ".png";
        QTest::newRow("28 characters shortened")
            << QString(28, 'A') + ".htm" << QString(13, 'a') + "_" + QString(13, 'a') + ".png";
        QTest::newRow("empty stem") << ".htm"
                                    << "chart.png";
        QTest::newRow("nothing but the suffix") << "html"
                                                << "chart.png";
        // A cut never splits a character outside the basic plane.
        QTest::newRow("astral characters")
            << QString::fromUtf8("😀").repeated(30) + ".htm"
            << QString::fromUtf8("😀").repeated(13) + "_" + QString::fromUtf8("😀").repeated(13) + ".png";
    }
    void pictureName() {
        QFETCH(QString, page);
        QFETCH(QString, picture);
        QCOMPARE(ChartFiles::PictureName(page), picture);
    }

    void linkPicture_data() {
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QString>("link");
        QTest::newRow("plain") << "Report.png"
                               << "Report.png";
        QTest::newRow("apostrophe") << "O'Neil.png"
                                    << "O%27Neil.png";
        QTest::newRow("query and fragment") << "a#b?c&d%e.png"
                                            << "a%23b%3Fc%26d%25e.png";
        QTest::newRow("blank and non-ASCII") << "Zoë x.png"
                                             << "Zo%C3%AB%20x.png";
    }
    void linkPicture() {
        QFETCH(QString, picture);
        QFETCH(QString, link);
        const QString page = "<img src='QZChart.png?o=815' width='541'>QZChart.png<img src='QZChart.png'>";
        QCOMPARE(ChartFiles::LinkPicture(page, picture),
                 "<img src='" + link + "?o=815' width='541'>QZChart.png<img src='QZChart.png'>");
    }

    void suggestedName() {
        QCOMPARE(ChartFiles::SuggestedName("Ann Lee", QDateTime(QDate(2020, 1, 2), QTime(23, 59))),
                 QString("Chart for Ann Lee (2020-01-02).html"));
        QCOMPARE(ChartFiles::SuggestedName("Ann Lee", std::nullopt), QString("Chart for Ann Lee ().html"));
    }
};

VELANTRY_TEST_MAIN(TestChartFiles)
#include "tst_chartfiles.moc"
