#include "app/Services.h"
#include "chart/ChartFiles.h"
#include "chart/ChartPage.h"
#include "chart/RegisterChartWindows.h"
#include "chart/frmChart.h"
#include "chart/frmSelChart.h"
#include "controls/TestList.h"
#include "pages/ReportFiles.h"
#include "platform/MessageBox.h"
#include "platform/Paths.h"
#include "platform/WidgetsBackend.h"
#include "records/FileTypes.h"
#include "records/Module1.h"
#include "storage/FileSystem.h"
#include "support/Builders.h"
#include "support/Files.h"
#include "support/FullDisk.h"
#include "support/HeadlessBrowser.h"
#include "support/Hooks.h"
#include "support/ModalDialog.h"
#include "support/OtherUser.h"
#include "support/TestEnvironment.h"
#include "support/WidgetWaits.h"

#include <QBuffer>
#include <QCheckBox>
#include <QDir>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTextDocument>

using testenv::DriveModal;

namespace {
// A client with `count` tests, one a day from 1 March 2024, test i with urine pH 5 + i / 10.
std::shared_ptr<SubjectData> clientWithTests(int count) {
    std::vector<std::shared_ptr<TestData>> tests;
    for (int i = 0; i < count; ++i)
        tests.push_back(testenv::MakeTest(QDateTime(QDate(2024, 3, 1 + i), QTime(9, 30)), 5.0f + i / 10.0f));
    return testenv::MakeClient("Ann", "Lee", std::move(tests));
}

// How many pixels of the picture have exactly this colour.
int pixelsOf(const QImage& picture, QRgb color) {
    int count = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            count += (picture.pixel(x, y) & 0xFFFFFF) == (color & 0xFFFFFF);
    return count;
}

// Every entry of the folder, hidden ones too, with its content (empty for a folder).
QMap<QString, QByteArray> folderContents(const QString& folder) {
    QMap<QString, QByteArray> contents;
    for (const QFileInfo& entry :
         QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        contents.insert(entry.fileName(), entry.isDir() ? QByteArray() : testenv::ReadFile(entry.filePath()));
    return contents;
}

const QString kFreeSpace = " You should make sure you have free space on your primary hard drive, and report "
                           "this error if the problem persists.";
} // namespace

class TestChartWindows : public QObject {
    Q_OBJECT

    std::shared_ptr<SubjectData> mClient;
    qint64 mSelected = -1;

    // Opens the chart window for the charted tests and runs `steps` once its first page is shown.
    bool driveChart(const std::function<void(frmChart*)>& steps) {
        return DriveModal<frmChart>([] { frmChart::ShowModal(); },
                                    [&](frmChart* w) {
                                        QVERIFY(testenv::WaitOn(
                                            w, [w] { return w->FinishedLoading; }, 10000));
                                        steps(w);
                                    });
    }
    void chart(std::initializer_list<int> rows) {
        Module1::tmpTestList.clear();
        for (int r : rows)
            Module1::tmpTestList.push_back(mClient->Tests[static_cast<std::size_t>(r)]);
    }
    static QString documents() { return platform::Paths::Get(platform::Paths::Location::Documents); }

private Q_SLOTS:
    void initTestCase() {
        FileTypes::_Initialize();
        FileSystem::GetAppDataItems();
        RegisterChartWindows();
        QVERIFY(QFileInfo::exists(FileSystem::BlankHtmFile));
    }
    void init() {
        Module1::ResetState();
        testenv::OpenedUrls().clear();
        mClient = clientWithTests(10);
        mSelected = 3;
        Services::CurrentSubject = [this] { return mClient; };
        Services::CurrentTestIndex = [this] { return mSelected; };
    }
    void cleanup() {
        Services::CurrentSubject = nullptr;
        Services::CurrentTestIndex = nullptr;
    }

    // Only the main window's test is checked at opening; the checked tests go over in the rows' order on
    // screen, as the stored records themselves.
    void selectionHandsOverInRowOrder() {
        QVERIFY(DriveModal<frmSelChart>([] { frmSelChart::ShowModal(); },
                                        [&](frmSelChart* w) {
                                            TestList* list = w->Test_List();
                                            QCOMPARE(list->RowCount(), 10);
                                            QCOMPARE(list->CheckedTags(), QList<qint64>{3});
                                            QCOMPARE(list->currentItem(), list->topLevelItem(3));
                                            QCOMPARE(list->dragDropMode(), QAbstractItemView::InternalMove);
                                            list->SetChecked(1, true);
                                            list->SetChecked(7, true);
                                            // What a drag of row 1 below row 3 does to the rows: it moves
                                            // with its box and its tag.
                                            QTreeWidgetItem* moved = list->takeTopLevelItem(1);
                                            list->insertTopLevelItem(3, moved);
                                            w->Begin()->click();
                                        }));
        QCOMPARE(Module1::tmpNumTests(), qint64(3));
        QVERIFY(Module1::tmpTestList[0] == mClient->Tests[3]);
        QVERIFY(Module1::tmpTestList[1] == mClient->Tests[1]);
        QVERIFY(Module1::tmpTestList[2] == mClient->Tests[7]);
    }

    // None checked and eight checked are refused with their messages and the window stays; its close box,
    // Escape and Cancel hand over nothing, also after eight were refused.
    void selectionRefusesAndCancels_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("close box") << "close";
        QTest::newRow("Escape") << "escape";
        QTest::newRow("Cancel") << "cancel";
    }
    void selectionRefusesAndCancels() {
        QFETCH(QString, how);
        mSelected = -1;
        testenv::MessageBoxRecorder boxes;
        QVERIFY(DriveModal<frmSelChart>(
            [] { frmSelChart::ShowModal(); },
            [&](frmSelChart* w) {
                QVERIFY(w->Test_List()->CheckedTags().isEmpty());
                QTest::keyClick(w, Qt::Key_Return); // presses nothing
                QVERIFY(boxes.calls().isEmpty());
                w->Begin()->click();
                w->SelAll()->click();
                w->Begin()->click();
                QCOMPARE(
                    boxes.texts(),
                    (QStringList{"You must choose at least one test to continue.",
                                 "You can chart no more than seven tests at once. Please select fewer tests "
                                 "to continue."}));
                QCOMPARE(boxes.calls()[1].style, int(platform::IconInformation));
                QVERIFY(w->isVisible());
                QCOMPARE(Module1::tmpNumTests(), qint64(10));
                w->SelNone()->click();
                QVERIFY(w->Test_List()->CheckedTags().isEmpty());
                w->SelAll()->click();
                if (how == "close")
                    w->close();
                else if (how == "escape")
                    QTest::keyClick(w, Qt::Key_Escape);
                else
                    w->Cancel()->click();
                QVERIFY(!w->isVisible());
            }));
        QCOMPARE(Module1::tmpNumTests(), qint64(0));
    }

    // Without a current client nothing opens; the chart window refuses no tests, more than seven, and
    // opens for one to seven.
    void nothingOpensWithoutWhatItNeeds() {
        Services::CurrentSubject = [] { return std::shared_ptr<SubjectData>(); };
        Module1::tmpTestList = mClient->Tests;
        frmSelChart::ShowModal();
        QCOMPARE(Module1::tmpNumTests(), qint64(0));
        chart({0});
        frmChart::ShowModal();
        QVERIFY(!frmChart::Existing());

        Services::CurrentSubject = [this] { return mClient; };
        Module1::tmpTestList.clear();
        frmChart::ShowModal();
        chart({0, 1, 2, 3, 4, 5, 6, 7});
        frmChart::ShowModal();
        QVERIFY(!frmChart::Existing());
        QVERIFY(!Module1::ShowingPrintC);
    }

    // The build: layers on the background, the page in the preview; each option rebuilds the page and
    // the preview shows the new one; "Do Not Show Lines" draws a new picture, which the preview shows.
    void chartBuildAndOptions() {
        chart({4, 5, 6});
        Module1::printChartExtraInfo = true;
        Module1::printChartRecommendations = true;
        mClient->Tests[6]->Comments = "Drink more water";
        QVERIFY(driveChart([&](frmChart* w) {
            QVERIFY(Module1::ShowingPrintC);
            QVERIFY(w->ShowExtraInfo()->isChecked() && w->ShowRecommend()->isChecked());
            QVERIFY(!w->ShowAllTests()->isChecked() && !w->ShowNoLines()->isChecked());
            QVERIFY(Module1::tmpTest == mClient->Tests[6]);
            QCOMPARE(w->DrawOverlay.size(), QSize(541, 723));
            for (QRgb layer : {qRgb(223, 223, 0), qRgb(255, 160, 0), qRgb(255, 0, 0)})
                QVERIFY2(pixelsOf(w->DrawOverlay, layer) > 20, qPrintable(QString::number(layer, 16)));
            QCOMPARE(pixelsOf(w->DrawOverlay, qRgb(0, 255, 0)), 0);
            QTextBrowser* preview = w->txtPrint();
            QCOMPARE(preview->source(), QUrl::fromLocalFile(ReportFiles::TemporaryPath("QZChart.htm")));
            QVERIFY(preview->toPlainText().contains("Drink more water"));
            QVERIFY(!preview->toPlainText().contains("3/5/24")); // another test's row
            const QString page = w->HTMLString;

            w->ShowAllTests()->click();
            QVERIFY(preview->toPlainText().contains("3/5/24"));
            w->ShowRecommend()->click();
            QVERIFY(!preview->toPlainText().contains("Drink more water"));
            QVERIFY(w->HTMLString != page);

            // The picture the preview shows is the one on disk now, read again after the redraw.
            const QImage before = w->DrawOverlay;
            const auto shown = [&] {
                const QString link = w->HTMLString.section("src='", 1, 1).section('\'', 0, 0);
                return preview->document()
                    ->resource(QTextDocument::ImageResource, QUrl(link))
                    .value<QImage>()
                    .convertToFormat(QImage::Format_RGB32);
            };
            QCOMPARE(shown(), before.convertToFormat(QImage::Format_RGB32));
            w->ShowNoLines()->click();
            QVERIFY(w->DrawOverlay != before);
            QCOMPARE(shown(), w->DrawOverlay.convertToFormat(QImage::Format_RGB32));
            w->ShowNoLines()->click();
            QCOMPARE(w->DrawOverlay, before);
        }));
        QVERIFY(!Module1::ShowingPrintC);
    }

    // A box acts on its change of state however it comes, not only on a click: a state set from outside
    // (as assistive technology sets it) rebuilds the page, and a click rebuilds it once.
    void optionBoxesFollowTheirState() {
        chart({4, 5, 6});
        Module1::printChartRecommendations = true;
        mClient->Tests[6]->Comments = "Drink more water";
        QVERIFY(driveChart([&](frmChart* w) {
            QTextBrowser* preview = w->txtPrint();
            QSignalSpy reloads(preview, &QTextBrowser::sourceChanged);
            w->ShowAllTests()->setChecked(true);
            QVERIFY(preview->toPlainText().contains("3/5/24"));
            const qsizetype perChange = reloads.size();
            QVERIFY(perChange > 0);
            w->ShowRecommend()->setChecked(false);
            QVERIFY(!preview->toPlainText().contains("Drink more water"));
            const QImage before = w->DrawOverlay;
            w->ShowNoLines()->setChecked(true);
            QVERIFY(w->DrawOverlay != before);

            reloads.clear();
            w->ShowExtraInfo()->click();
            QCOMPARE(reloads.size(), perChange);
            reloads.clear();
            QTest::mouseClick(w->ShowNoLines(), Qt::LeftButton);
            QVERIFY(!w->ShowNoLines()->isChecked());
            QCOMPARE(w->DrawOverlay, before);
            QCOMPARE(reloads.size(), perChange);
        }));
    }

    // The four boxes are stored into the print options on every way of closing.
    void optionsStoredOnEveryClose_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("Close button") << "button";
        QTest::newRow("Return") << "return";
        QTest::newRow("close box") << "close";
        QTest::newRow("main window") << "main";
    }
    void optionsStoredOnEveryClose() {
        QFETCH(QString, how);
        chart({2});
        Module1::printChartExtraInfo = true;
        Module1::printChartRecommendations = false;
        Module1::printChartListAllTests = true;
        Module1::printChartNoLines = false;
        QVERIFY(driveChart([&](frmChart* w) {
            QVERIFY(w->ShowExtraInfo()->isChecked() && !w->ShowRecommend()->isChecked());
            QVERIFY(w->ShowAllTests()->isChecked() && !w->ShowNoLines()->isChecked());
            for (QCheckBox* box :
                 {w->ShowExtraInfo(), w->ShowRecommend(), w->ShowAllTests(), w->ShowNoLines()})
                box->click();
            // Stored only at closing.
            QVERIFY(Module1::printChartExtraInfo && !Module1::printChartNoLines);
            QTest::keyClick(w, Qt::Key_Escape); // no cancel button: nothing happens
            QVERIFY(w->isVisible());
            if (how == "button")
                w->cmdClose()->click();
            else if (how == "return")
                QTest::keyClick(w, Qt::Key_Return);
            else if (how == "close")
                w->close();
            else
                Services::Call(Services::CloseChart);
            QVERIFY(!w->isVisible());
        }));
        QVERIFY(!Module1::printChartExtraInfo);
        QVERIFY(Module1::printChartRecommendations);
        QVERIFY(!Module1::printChartListAllTests);
        QVERIFY(Module1::printChartNoLines);
        QVERIFY(!Module1::ShowingPrintC);
    }

    // Print, then Save as HTML with the shipped templates: the browser is handed the armed temporary page;
    // the saved page has a plain body, no print call, and its picture beside it under the derived name.
    void printThenSave() {
        chart({1, 2});
        testenv::FileDialogScript dialogs;
        testenv::MessageBoxRecorder boxes;
        mClient->FName = "Ann/Marie";
        QVERIFY(driveChart([&](frmChart* w) {
            w->cmdPrint()->click();
            const QString temporary = ReportFiles::TemporaryPath("QZChart.htm");
            QCOMPARE(testenv::OpenedUrls(), QList<QUrl>{QUrl::fromLocalFile(temporary)});
            QVERIFY(testenv::ReadFile(temporary).contains("onload='window.print();'"));
            QVERIFY(QFileInfo::exists(ChartPage::TemporaryPicturePath()));

            const QString picture = documents() + "/Chart_annmarie_lee_20240303.png";
            dialogs.answer(documents() + "/Chart for Ann-Marie Lee (2024-03-03).html");
            w->cmdSaveHTML()->click();
            QCOMPARE(dialogs.calls().size(), 1);
            QCOMPARE(dialogs.calls()[0].suggestedName, QString("Chart for Ann-Marie Lee (2024-03-03).html"));
            const QByteArray saved =
                testenv::ReadFile(documents() + "/Chart for Ann-Marie Lee (2024-03-03).html");
            QVERIFY(saved.contains("<body>\n"));
            QVERIFY(!saved.contains("window.print();"));
            QVERIFY(!saved.contains("QZChart.png"));
            QVERIFY(saved.contains("src='Chart_annmarie_lee_20240303.png?o="));
            QCOMPARE(QImage(picture).size(), QSize(541, 723));
            QVERIFY(!QFileInfo::exists(documents() + "/temp_image.png"));
            QVERIFY(w->HTMLString.contains("window.print();"));
            QVERIFY(boxes.calls().isEmpty());

            // A picture that cannot be written (here: the page fits on the disk, the picture does not) is
            // reported; the page is written all the same and links the missing picture.
            QByteArray png;
            QBuffer buffer(&png);
            QVERIFY(buffer.open(QIODevice::WriteOnly) && w->DrawOverlay.save(&buffer, "PNG"));
            const qsizetype pageSize = w->HTMLString.toUtf8().size();
            QVERIFY(png.size() > pageSize + 1024);
            dialogs.answer(documents() + "/Report.htm");
            {
                testenv::FullDisk disk(rlim_t(pageSize + 1024));
                QVERIFY(disk.active());
                w->cmdSaveHTML()->click();
            }
            QCOMPARE(
                boxes.texts(),
                QStringList{"The chart image 'Report.png' was not able to be saved properly." + kFreeSpace});
            QVERIFY(testenv::ReadFile(documents() + "/Report.htm").contains("src='Report.png?o="));
            QVERIFY(!QFileInfo::exists(documents() + "/Report.png"));
        }));
    }

    // Save as HTML beside a picture of the user's, in the real save dialog: nothing is asked, the user's
    // picture stays byte for byte and the chart's takes the next free name. Saved again over that page
    // (the dialog's question answered Yes), the page's own picture is replaced and no other name is taken.
    void savedPictureKeepsTheUsersFile() {
        chart({1, 2});
        const testenv::RealFileDialogs realDialogs;
        testenv::MessageBoxRecorder boxes;
        QTemporaryDir dir(documents() + "/savedXXXXXX");
        const QByteArray photo = "\x89PNG the user's own picture";
        QVERIFY(testenv::WriteFile(dir.filePath("mine.png"), photo));
        QVERIFY(driveChart([&](frmChart* w) {
            const auto save = [w] { w->cmdSaveHTML()->click(); };
            const QImage chartPicture = w->DrawOverlay.convertToFormat(QImage::Format_RGB32);
            QCOMPARE(testenv::TypeIntoFileDialog(save, dir.filePath("mine"), true), QString());
            QCOMPARE(testenv::ReadFile(dir.filePath("mine.png")), photo);
            QVERIFY(testenv::ReadFile(dir.filePath("mine.htm")).contains("<img src='mine-1.png?o="));
            QCOMPARE(QImage(dir.filePath("mine-1.png")).convertToFormat(QImage::Format_RGB32), chartPicture);

            QVERIFY(testenv::WriteFile(dir.filePath("mine-1.png"), "an older picture"));
            QCOMPARE(testenv::TypeIntoFileDialog(save, dir.filePath("mine"), true),
                     QString("mine.htm already exists.\nDo you want to replace it?"));
            QVERIFY(testenv::ReadFile(dir.filePath("mine.htm")).contains("<img src='mine-1.png?o="));
            QCOMPARE(QImage(dir.filePath("mine-1.png")).convertToFormat(QImage::Format_RGB32), chartPicture);
            QCOMPARE(testenv::ReadFile(dir.filePath("mine.png")), photo);
            QCOMPARE(folderContents(dir.path()).keys(), (QStringList{"mine-1.png", "mine.htm", "mine.png"}));
        }));
        QVERIFY(boxes.calls().isEmpty());
    }

    // Saving over a page that is not the program's own chart page in the chosen folder gives it no right
    // to the user's picture there, in the real save dialog: a link to a chart page saved in another folder
    // (whose own picture lies beside it there) with the user's picture of that name beside the link, and
    // another program's page whose first image happens to be "mine.png?o=1". The one question, about
    // mine.htm, answered Yes: the user's mine.png stays byte for byte and the chart's picture takes a free
    // name beside the name the page was saved under, which a browser opening that name shows.
    void replacedPageGivesNoRightToTheUsersPicture_data() {
        QTest::addColumn<bool>("throughLink");
        QTest::newRow("link to a chart page in another folder") << true;
        QTest::newRow("another program's page") << false;
    }
    void replacedPageGivesNoRightToTheUsersPicture() {
        QFETCH(bool, throughLink);
        chart({1, 2});
        const testenv::RealFileDialogs realDialogs;
        testenv::MessageBoxRecorder boxes;
        QTemporaryDir dir(documents() + "/savedXXXXXX");
        const QString here = dir.filePath("here");
        const QString other = dir.filePath("other");
        QVERIFY(QDir().mkdir(here) && QDir().mkdir(other));
        const QByteArray photo = "\x89PNG the user's own picture";
        QVERIFY(testenv::WriteFile(here + "/mine.png", photo));
        QMap<QString, QByteArray> otherBefore;
        QVERIFY(driveChart([&](frmChart* w) {
            const auto save = [w] { w->cmdSaveHTML()->click(); };
            if (throughLink) {
                QCOMPARE(testenv::TypeIntoFileDialog(save, other + "/mine", true), QString());
                QVERIFY(testenv::ReadFile(other + "/mine.htm").contains("<img src='mine.png?o="));
                QVERIFY(QFile::link("../other/mine.htm", here + "/mine.htm"));
            } else {
                QVERIFY(testenv::WriteFile(here + "/mine.htm",
                                           "<!DOCTYPE html>\n<html><head><title>Holiday</title></head>\n"
                                           "<body>\n<img src='mine.png?o=1' width='541'>\n</body></html>\n"));
            }
            otherBefore = folderContents(other);
            const QImage chartPicture = w->DrawOverlay.convertToFormat(QImage::Format_RGB32);
            QCOMPARE(testenv::TypeIntoFileDialog(save, here + "/mine", true),
                     QString("mine.htm already exists.\nDo you want to replace it?"));
            QCOMPARE(testenv::ReadFile(here + "/mine.png"), photo);
            QVERIFY(testenv::ReadFile(here + "/mine.htm").contains("<img src='mine-1.png?o="));
            QCOMPARE(QImage(here + "/mine-1.png").convertToFormat(QImage::Format_RGB32), chartPicture);
        }));
        QVERIFY(boxes.calls().isEmpty());
        QCOMPARE(folderContents(here).keys(), (QStringList{"mine-1.png", "mine.htm", "mine.png"}));
        // The page was written through the link, which stays; the other folder's picture is not touched.
        QCOMPARE(QFileInfo(here + "/mine.htm").isSymLink(), throughLink);
        const QMap<QString, QByteArray> otherAfter = folderContents(other);
        QCOMPARE(otherAfter.keys(), otherBefore.keys());
        QCOMPARE(otherAfter.value("mine.png"), otherBefore.value("mine.png"));

        const testenv::PageProbe probe = testenv::ProbePage(here + "/mine.htm");
        QVERIFY2(probe.ok, qPrintable(probe.error));
        QCOMPARE(probe.imagesLoaded, QList<bool>{true});
    }

    // A page the user made read-only, chosen and its replacing confirmed, is refused with the page's
    // message, and nothing in its folder changes: not the picture beside it, even when the page is an
    // earlier chart page that links it, and no new picture. As the user: permissions do not stop root.
    void refusedPageLeavesTheFolderAsItWas_data() {
        QTest::addColumn<QByteArray>("page"); // null: a chart page that the window saves first
        QTest::newRow("a page of the user's") << QByteArray("<p>the user's page</p>");
        QTest::newRow("an earlier chart page") << QByteArray();
    }
    void refusedPageLeavesTheFolderAsItWas() {
        VELANTRY_SKIP_WITHOUT_OTHER_USER();
        QFETCH(QByteArray, page);
        chart({1});
        QTemporaryDir dir;
        if (!page.isNull()) {
            QVERIFY(testenv::WriteFile(dir.filePath("ro.htm"), page));
            QVERIFY(testenv::WriteFile(dir.filePath("ro.png"), "the user's picture"));
        }
        QMap<QString, QByteArray> before;
        QVERIFY(driveChart([&](frmChart* w) {
            if (page.isNull()) {
                testenv::FileDialogScript dialogs;
                dialogs.answer(dir.filePath("ro.htm"));
                w->cmdSaveHTML_Action();
                QVERIFY(testenv::ReadFile(dir.filePath("ro.htm")).contains("<img src='ro.png?o="));
                // Its own picture, which a picture written now would change.
                QVERIFY(testenv::WriteFile(dir.filePath("ro.png"), "an older chart picture"));
            }
            QVERIFY(QFile::setPermissions(dir.filePath("ro.htm"), QFileDevice::ReadOwner |
                                                                      QFileDevice::ReadGroup |
                                                                      QFileDevice::ReadOther));
            before = folderContents(dir.path());
            const auto asUser = testenv::RunAsUser(dir.path(), [&] {
                testenv::MessageBoxRecorder boxes;
                testenv::FileDialogScript dialogs;
                dialogs.answer(dir.filePath("ro.htm"));
                w->cmdSaveHTML_Action();
                return boxes.texts();
            });
            QVERIFY(asUser);
            QCOMPARE(*asUser,
                     QStringList{"The chart file which should have been created could not be found." +
                                 kFreeSpace + "\n\nFurther info: Permission denied"});
        }));
        const QMap<QString, QByteArray> after = folderContents(dir.path());
        QCOMPARE(after.keys(), before.keys());
        for (const QString& name : before.keys())
            QCOMPARE(after[name], before[name]);
    }

    // Before the first build, Print and Save as HTML do nothing.
    void printAndSaveWaitForTheFirstBuild() {
        chart({1});
        testenv::FileDialogScript dialogs;
        QVERIFY(DriveModal<frmChart>([] { frmChart::ShowModal(); },
                                     [&](frmChart* w) {
                                         QVERIFY(!w->FinishedLoading);
                                         w->cmdPrint()->click();
                                         w->cmdSaveHTML()->click();
                                         QVERIFY(dialogs.calls().isEmpty());
                                         QVERIFY(testenv::OpenedUrls().isEmpty());
                                     }));
    }

    // A real browser shows the saved page with its picture, and a hostile comment as plain text.
    void savedPageInBrowser() {
        chart({0, 1, 2});
        Module1::printChartRecommendations = true;
        Module1::printChartListAllTests = true;
        const QString hostile = "<script>window.__pwned=1</script><img src=x onerror=\"window.__pwned=1\">"
                                "<!-- QZBLOOD --> it's & done";
        mClient->Tests[2]->Comments = hostile;
        mClient->Tests[2]->Temperature = "<b onmouseover='window.__pwned=1'>98.6</b>";
        testenv::FileDialogScript dialogs;
        const QString path = documents() + "/O'Brien #1 & 100% done?.htm";
        QVERIFY(driveChart([&](frmChart* w) {
            dialogs.answer(path);
            w->cmdSaveHTML()->click();
        }));
        QVERIFY(QFileInfo::exists(path));
        const testenv::PageProbe probe = testenv::ProbePage(path);
        QVERIFY2(probe.ok, qPrintable(probe.error));
        QVERIFY(!probe.scriptRan);
        QCOMPARE(probe.imagesLoaded, QList<bool>{true});
        QVERIFY(probe.text.contains(hostile));
        // No marker is left in the page: the only marker text is the one the comment holds.
        const QString rest = QString(probe.text).remove(hostile);
        QVERIFY(!rest.contains("QZ"));
        QVERIFY(!rest.contains("<!--"));
        QVERIFY(probe.text.contains("3/2/24")); // another charted test's row
    }

    // Save as HTML of the chart of a client whose name holds double quotes, through the real save dialog
    // with the name it suggests: the page of that whole name, and its picture, are written in the folder
    // shown; when the page exists, the question names it, No keeps it byte for byte and Yes replaces it.
    // The user's page and picture named by the quoted part ("J.R..htm", "J.R..png", which were written
    // over without a question) are never touched.
    void quotedNameSavesUnderTheWholeName() {
        Module1::SortSubjectsByLastName = true;
        mClient->FName = "John \"J.R.\"";
        mClient->LName = "Smith";
        chart({1});
        QTemporaryDir dir;
        const testenv::RealFileDialogs realDialogs(dir.path());
        testenv::MessageBoxRecorder boxes;
        const QMap<QString, QByteArray> users{{"J.R..htm", "<p>the user's own page</p>"},
                                              {"J.R..png", "\x89PNG the user's own picture"}};
        for (auto file = users.cbegin(); file != users.cend(); ++file)
            QVERIFY(testenv::WriteFile(dir.filePath(file.key()), file.value()));
        const QString suggested = "Chart for Smith, John \"J.R.\" (2024-03-02).html";
        const QString page = dir.filePath(suggested);
        const QString asked = suggested + " already exists.\nDo you want to replace it?";
        QVERIFY(driveChart([&](frmChart* w) {
            // Save as HTML, Return on the suggested name; the question, if any, answered `replace`. Gives
            // the name the box held and the question asked.
            const auto save = [&](bool replace) {
                QStringList seen{"(no dialog)", QString()};
                DriveModal<QFileDialog>(
                    [w] { w->cmdSaveHTML()->click(); },
                    [&](QFileDialog* dialog) { seen = testenv::ReturnOnTheName(dialog, replace); });
                return seen;
            };
            // The folder holds the user's two files as they were, the chart's page and chart pictures: an
            // earlier picture stays when the page replaced no longer links it.
            const auto written = [&] {
                QMap<QString, QByteArray> contents = folderContents(dir.path());
                for (auto file = users.cbegin(); file != users.cend(); ++file)
                    QCOMPARE(contents.take(file.key()), file.value());
                QVERIFY(contents.take(suggested).contains("<img src='"));
                QVERIFY(!contents.isEmpty());
                for (const QString& picture : contents.keys()) {
                    QVERIFY2(picture.endsWith(".png"), qPrintable(picture));
                    QCOMPARE(QImage(dir.filePath(picture)).size(), QSize(541, 723));
                }
            };

            QCOMPARE(save(true), (QStringList{suggested, QString()}));
            written();

            const QMap<QString, QByteArray> before = folderContents(dir.path());
            QCOMPARE(save(false), (QStringList{suggested, asked}));
            QCOMPARE(folderContents(dir.path()), before);

            QVERIFY(testenv::WriteFile(page, "<p>a page saved before</p>"));
            QCOMPARE(save(true), (QStringList{suggested, asked}));
            written();
        }));
        QVERIFY(boxes.calls().isEmpty());
    }

    // A name typed in the real save dialog, in the folder shown, whose picture's name begins with ":": the
    // page and its picture go to that folder, the page links the picture and a browser shows it; the
    // user's file of the picture's name in the working folder is kept byte for byte.
    void colonPictureGoesBesideThePage_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("picture");
        QTest::newRow("in parentheses") << "(:Smith) chart of the first visit"
                                        << "(:Smith) chart of the first visit.htm"
                                        << ":smithchartofthefirstvisit.png";
        QTest::newRow("after a blank") << " :Ann Lee first visit long note"
                                       << " :Ann Lee first visit long note.htm"
                                       << ":annleefirstvisitlongnote.png";
        QTest::newRow("after ./") << "./:c"
                                  << ":c.htm"
                                  << ":c.png";
    }
    void colonPictureGoesBesideThePage() {
        QFETCH(QString, typed);
        QFETCH(QString, page);
        QFETCH(QString, picture);
        chart({1, 2});
        QTemporaryDir shown;
        QTemporaryDir working;
        const testenv::RealFileDialogs realDialogs(shown.path());
        testenv::MessageBoxRecorder boxes;
        const QByteArray users = "\x89PNG the user's own picture";
        QVERIFY(testenv::WriteFile(working.path() + "/" + picture, users));
        const QString formerWorking = QDir::currentPath();
        QVERIFY(QDir::setCurrent(working.path()));
        auto back = qScopeGuard([&] { QDir::setCurrent(formerWorking); });
        QImage chartPicture;
        QVERIFY(driveChart([&](frmChart* w) {
            chartPicture = w->DrawOverlay.convertToFormat(QImage::Format_RGB32);
            QCOMPARE(testenv::TypeIntoFileDialog([w] { w->cmdSaveHTML()->click(); }, typed, true), QString());
        }));
        back.dismiss();
        QVERIFY(QDir::setCurrent(formerWorking));
        QVERIFY(boxes.calls().isEmpty());
        QCOMPARE(folderContents(working.path()), (QMap<QString, QByteArray>{{picture, users}}));
        QStringList written{page, picture};
        written.sort();
        QCOMPARE(folderContents(shown.path()).keys(), written);
        const QString pagePath = shown.path() + "/" + page;
        QVERIFY(
            testenv::ReadFile(pagePath).contains("<img src='" + QUrl::toPercentEncoding(picture) + "?o="));
        QCOMPARE(QImage(shown.path() + "/" + picture).convertToFormat(QImage::Format_RGB32), chartPicture);
        const testenv::PageProbe probe = testenv::ProbePage(pagePath);
        QVERIFY2(probe.ok, qPrintable(probe.error));
        QCOMPARE(probe.imagesLoaded, QList<bool>{true});
    }

    // Save as HTML on the suggested name in the real dialog, for stored names that hold a line break or a
    // character outside the Basic Multilingual Plane at the header's cut: the box shows the name with each
    // line break as one blank and the emoji whole, the page and its picture are written under that name
    // and the picture's name derived from it, and a browser shows the picture. The header still draws the
    // stored name, and the record keeps it.
    void suggestedNamesAsTheBoxShowsThem_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::addColumn<bool>("lastFirst");
        QTest::addColumn<QString>("header");
        QTest::addColumn<QString>("suggested");
        QTest::addColumn<QString>("picture");
        QTest::newRow("line feed") << "Ann\nMarie"
                                   << "Lee" << false << "Ann\nMarie Lee"
                                   << "Chart for Ann Marie Lee (2024-03-02).html"
                                   << "chartannmarielee20240302.png";
        QTest::newRow("CR LF, last name first") << "Ann"
                                                << "Lee\r\nSmith" << true << "Lee\r\nSmith, Ann"
                                                << "Chart for Lee Smith, Ann (2024-03-02).html"
                                                << "chartleesmithann20240302.png";
        const QString smile = QString::fromUtf8("😀");
        QTest::newRow("emoji at the cut") << "Annabelle" + smile + "xy"
                                          << "Smith" << true << "Smith, Annabelle" + smile + "xy"
                                          << "Chart for Smith, Annabelle" + smile + "xy (2024-03-02).html"
                                          << "chartsmithann_le" + smile + "xy20240302.png";
    }
    void suggestedNamesAsTheBoxShowsThem() {
        QFETCH(QString, first);
        QFETCH(QString, last);
        QFETCH(bool, lastFirst);
        QFETCH(QString, header);
        QFETCH(QString, suggested);
        QFETCH(QString, picture);
        Module1::SortSubjectsByLastName = lastFirst;
        mClient->FName = first;
        mClient->LName = last;
        chart({1});
        QTemporaryDir dir;
        const testenv::RealFileDialogs realDialogs(dir.path());
        testenv::MessageBoxRecorder boxes;
        QVERIFY(driveChart([&](frmChart* w) {
            QCOMPARE(w->SubjectName, header);
            QStringList seen;
            DriveModal<QFileDialog>(
                [w] { w->cmdSaveHTML()->click(); },
                [&](QFileDialog* dialog) { seen = testenv::ReturnOnTheName(dialog, true); });
            QCOMPARE(seen, (QStringList{suggested, QString()}));
        }));
        QVERIFY(boxes.calls().isEmpty());
        QCOMPARE(mClient->FName, first);
        QCOMPARE(mClient->LName, last);
        QStringList written{suggested, picture};
        written.sort();
        QCOMPARE(folderContents(dir.path()).keys(), written);
        const QString page = dir.filePath(suggested);
        QVERIFY(testenv::ReadFile(page).contains("<img src='" + QUrl::toPercentEncoding(picture) + "?o="));
        const testenv::PageProbe probe = testenv::ProbePage(page);
        QVERIFY2(probe.ok, qPrintable(probe.error));
        QCOMPARE(probe.imagesLoaded, QList<bool>{true});
    }
};

VELANTRY_TEST_MAIN(TestChartWindows)
#include "tst_chartwindows.moc"
