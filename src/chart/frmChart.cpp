/*
 * The chart window is a ReportWindow, set up by chartValues(), that shows the chart page for one
 * client's charted tests. ShowModal checks the current client and Module1::tmpTestList. The
 * constructor copies both into the window and sets the four option boxes from Module1's print
 * options. The report window's timer then calls TempTimer_Action, which builds the scales, draws
 * the picture into DrawOverlay, and fills and shows the page. FinishedLoading stays false until
 * that first page is done, so the boxes do nothing before then. After that, each box rebuilds the
 * page, and only "Do Not Show Lines" redraws the picture first. Saving writes the page first and
 * then the picture beside it.
 */
#include "chart/frmChart.h"

#include "app/Services.h"
#include "chart/ChartFiles.h"
#include "chart/ChartPage.h"
#include "chart/ChartPicture.h"
#include "chart/ChartScales.h"
#include "pages/ReportFiles.h"
#include "platform/Desktop.h"
#include "platform/MessageBox.h"
#include "records/Module1.h"
#include "toolkit/Builders.h"
#include "toolkit/Dialogs.h"
#include "toolkit/Fonts.h"
#include "toolkit/Placement.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QGroupBox>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QTextBrowser>

namespace {
// Starts with a space because it is appended straight after each error sentence.
const QString kFreeSpace = QStringLiteral(
    " You should make sure you have free space on your primary hard drive, and report this error if the "
    "problem persists.");

// These are the settings the shared ReportWindow takes for this window: the temporary page and
// body tag, the two failure messages, a 500 ms timer period, the help page, and a pointer to the
// Module1 flag it is given to keep.
ReportWindow::Values chartValues() {
    ReportWindow::Values values;
    values.temporaryPage = ChartFiles::TemporaryPage;
    values.temporaryPageMessage =
        QStringLiteral("The temporary chart file 'QZChart.htm' was not able to be saved properly.") +
        kFreeSpace;
    values.bodyTag = ChartFiles::BodyTag;
    values.saveFailedMessage =
        QStringLiteral("The chart file which should have been created could not be found.") + kFreeSpace;
    values.timerPeriod = 500;
    values.helpPage = QStringLiteral("w_chart.htm");
    values.showingFlag = &Module1::ShowingPrintC;
    return values;
}
} // namespace

void frmChart::ShowModal() {
    // Services::CurrentSubject may be unset; in that case subject is null and nothing opens.
    std::shared_ptr<SubjectData> subject = Services::CurrentSubject ? Services::CurrentSubject() : nullptr;
    const qint64 count = Module1::tmpNumTests();
    if (!subject || count < 1 || count > 7)
        return;
    // A null test would be dereferenced while drawing, so one null entry keeps the window from
    // opening at all.
    for (const auto& test : Module1::tmpTestList) {
        if (!test)
            return;
    }
    // The window takes tmpTestList by value, so later changes to that list do not change what this
    // window charts.
    Toolkit::ShowSharedModal<frmChart>(
        [&](QWidget* parent) { return new frmChart(std::move(subject), Module1::tmpTestList, parent); });
}

frmChart* frmChart::Existing() {
    return Toolkit::ExistingInstance<frmChart>();
}

void frmChart::CloseExisting() {
    // Does nothing when no chart window is open.
    if (frmChart* window = Existing())
        window->close();
}

frmChart::frmChart(std::shared_ptr<SubjectData> subject, std::vector<std::shared_ptr<TestData>> tests,
                   QWidget* parent)
    : ReportWindow(chartValues(), parent), mSubject(std::move(subject)), mTests(std::move(tests)) {
    setObjectName(QStringLiteral("frmChart"));
    setWindowTitle(QStringLiteral("Anionic / Cationic Range and Zone Effects Chart"));
    // A document window: close, minimise and maximise buttons.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinMaxButtonsHint);
    setModal(true);
    CreateControls();
    setMinimumSize(600, 200);
    resize(674, 555);
    // Centres the window on the primary screen's available area; with no screen it stays where the
    // system places it.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(), size());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    {
        // Setting the boxes from the print options is no change of the user's.
        const QSignalBlocker extra(ShowExtraInfo());
        const QSignalBlocker recommend(ShowRecommend());
        const QSignalBlocker all(ShowAllTests());
        const QSignalBlocker noLines(ShowNoLines());
        RememberOption(ShowExtraInfo(), &Module1::printChartExtraInfo);
        RememberOption(ShowRecommend(), &Module1::printChartRecommendations);
        RememberOption(ShowAllTests(), &Module1::printChartListAllTests);
        RememberOption(ShowNoLines(), &Module1::printChartNoLines);
    }
    // Cleared last, so no box can act until the timer has built the first page.
    FinishedLoading = false;
}

void frmChart::CreateControls() {
    using namespace Toolkit;
    auto* place = new Placement(this, QSize(674, 555));
    place->Put(txtPrint(), this, "txtPrint", 4, 4, 666, 496, AnchorAll);
    // The page follows the preview's width and its picture fits the narrowest window; a horizontal
    // scroll bar would only appear for a moment while the first page is laid out.
    txtPrint()->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    auto* frame =
        place->Make<QGroupBox>(this, "Frame1", 4, 498, 665, 53, AnchorLeft | AnchorRight | AnchorBottom);
    frame->setFont(Font(QStringLiteral("Helvetica"), 10));

    // Helper that makes one 20-pixel-high check box inside the frame, with its caption and font.
    auto box = [&](const char* name, const char* caption, int left, int top, int width, int anchors) {
        auto* b = place->Make<QCheckBox>(frame, name, left, top, width, 20, anchors);
        b->setText(QString::fromLatin1(caption));
        b->setFont(Font(QStringLiteral("Tahoma"), 11));
        return b;
    };
    const QFont helvetica12 = Font(QStringLiteral("Helvetica"), 12);
    auto* print = Toolkit::Button(
        place->Make<QPushButton>(frame, "cmdPrint", 9, 510, 80, 30, AnchorLeft | AnchorBottom),
        QStringLiteral("Print Chart"), helvetica12);
    auto* save = Toolkit::Button(
        place->Make<QPushButton>(frame, "cmdSaveHTML", 92, 510, 98, 30, AnchorLeft | AnchorBottom),
        QStringLiteral("Save as HTML"), Font(QStringLiteral("Helvetica"), 11));
    auto* extra = box("ShowExtraInfo", "Show Extra Test Info", 194, 506, 158, AnchorLeft | AnchorBottom);
    auto* recommend = box("ShowRecommend", "Show Recommendations", 194, 527, 158, AnchorLeft | AnchorBottom);
    auto* all =
        box("ShowAllTests", "Show Data For All Charted Tests", 353, 506, 200, AnchorRight | AnchorBottom);
    auto* noLines = box("ShowNoLines", "Do Not Show Lines", 353, 527, 200, AnchorRight | AnchorBottom);
    auto* close = Toolkit::Button(
        place->Make<QPushButton>(frame, "cmdClose", 583, 510, 82, 30, AnchorRight | AnchorBottom),
        QStringLiteral("&Close"), helvetica12);
    // Close is the default button.
    close->setDefault(true);
    auto* help = Toolkit::Button(place->Make<QPushButton>(frame, "cmdHelp", 555, 515, 26, 20, AnchorRight),
                                 QStringLiteral("?"), Font(QStringLiteral("Tahoma"), 11));
    help->setToolTip(QStringLiteral("Help"));

    connect(print, &QPushButton::clicked, this, &frmChart::cmdPrint_Action);
    connect(save, &QPushButton::clicked, this, &frmChart::cmdSaveHTML_Action);
    // The boxes act on every change of their state, however it comes (a click, Space, assistive
    // technology or code), once per change; the window's own setting of them at opening is blocked.
    connect(extra, &QCheckBox::toggled, this, &frmChart::ShowExtraInfo_Action);
    connect(recommend, &QCheckBox::toggled, this, &frmChart::ShowRecommend_Action);
    connect(all, &QCheckBox::toggled, this, &frmChart::ShowAllTests_Action);
    connect(noLines, &QCheckBox::toggled, this, &frmChart::ShowNoLines_Action);
    connect(close, &QPushButton::clicked, this, &frmChart::cmdClose_Action);
    connect(help, &QPushButton::clicked, this, &frmChart::cmdHelp_Action);

    // Tab order runs along the bottom row from left to right, then moves into the preview.
    setTabOrder(print, save);
    setTabOrder(save, extra);
    setTabOrder(extra, recommend);
    setTabOrder(recommend, all);
    setTabOrder(all, noLines);
    setTabOrder(noLines, close);
    setTabOrder(close, help);
    setTabOrder(help, txtPrint());
}

#define VELANTRY_CONTROL(Type, Name)                                                                         \
    Type* frmChart::Name() const {                                                                           \
        return findChild<Type*>(QStringLiteral(#Name));                                                      \
    }
VELANTRY_CONTROL(QGroupBox, Frame1)
VELANTRY_CONTROL(QPushButton, cmdPrint)
VELANTRY_CONTROL(QPushButton, cmdSaveHTML)
VELANTRY_CONTROL(QCheckBox, ShowExtraInfo)
VELANTRY_CONTROL(QCheckBox, ShowRecommend)
VELANTRY_CONTROL(QCheckBox, ShowAllTests)
VELANTRY_CONTROL(QCheckBox, ShowNoLines)
VELANTRY_CONTROL(QPushButton, cmdClose)
VELANTRY_CONTROL(QPushButton, cmdHelp)
#undef VELANTRY_CONTROL

void frmChart::TempTimer_Action() {
    // Cleared at the start so the boxes stay inert while the page is being built, including when
    // this runs again.
    FinishedLoading = false;
    SetShowing();
    // The scales are rebuilt before drawing because the picture places every reading with them.
    Module1::InitChartVals();
    ShowResults();
    // ShowResults has already shown its message and asked the application to exit, so no page is
    // built from a null picture.
    if (DrawOverlay.isNull())
        return; // the program is ending
    ShowBlankPage();
    // A missing template leaves the blank page in place, and FinishedLoading still becomes true,
    // so the boxes will try again.
    if (PrepHTML())
        MakeHTML();
    FinishedLoading = true;
}

void frmChart::ShowResults() {
    // Module1::tmpTest and DateVal come from the last test, which is the foremost one. DateVal
    // also feeds the suggested file name when saving.
    Module1::tmpTest = mTests.back();
    DateVal = Module1::tmpTest->TDate;
    SubjectName = ChartPicture::ChartSubjectName(*mSubject);
    const auto& colors = ChartPicture::ChartColorList();
    // Copies all seven layer colours into the window's own list.
    std::copy(colors.begin(), colors.end(), ColorList.begin());
    DrawOverlay = DrawChartImage(*mSubject, mTests, ShowNoLines()->isChecked());
    if (DrawOverlay.isNull()) {
        platform::MsgBox(
            QStringLiteral("Cannot allocate chart overlay, 'Nil' was returned! Please contact us "
                           "about this error if it persists. The program will now exit."));
        // exit() only asks the event loop to end, so the callers check DrawOverlay afterwards and
        // skip the rest of their work.
        QCoreApplication::exit(0);
    }
}

bool frmChart::PrepHTML() {
    const std::optional<QString> chartTemplate = TemplateText(ChartFiles::ChartTemplate);
    // Without the chart template, nothing is built and HTMLString keeps its previous page.
    if (!chartTemplate)
        return false;
    const ChartPageOptions options{ShowExtraInfo()->isChecked(), ShowRecommend()->isChecked(),
                                   ShowAllTests()->isChecked()};
    QString testsTemplate;
    // The rows template is read only when the page lists data for more than one test; otherwise
    // testsTemplate stays empty and is not needed.
    if (options.allTests && mTests.size() > 1) {
        const std::optional<QString> rows = TemplateText(ChartFiles::TestsTemplate);
        if (!rows)
            return false;
        testsTemplate = *rows;
    }
    // An older picture is removed first, so that a picture that cannot be written leaves none behind
    // for the page to show in its place.
    QFile::remove(ChartPage::TemporaryPicturePath());
    HTMLString = PrepChartPage(DrawOverlay, *mSubject, mTests, options, *chartTemplate, testsTemplate);
    SetPageBuilt();
    return true;
}

// The three text-only boxes share this rebuild, which reuses the current DrawOverlay without
// redrawing it.
void frmChart::rebuildPage() {
    if (PrepHTML())
        MakeHTML();
}

void frmChart::ShowExtraInfo_Action() {
    if (FinishedLoading)
        rebuildPage();
}

void frmChart::ShowRecommend_Action() {
    if (FinishedLoading)
        rebuildPage();
}

void frmChart::ShowAllTests_Action() {
    if (FinishedLoading)
        rebuildPage();
}

// This is the only box that changes the picture, so it redraws before rebuilding. If the redraw
// fails, the program is exiting and no page is rebuilt.
void frmChart::ShowNoLines_Action() {
    if (!FinishedLoading)
        return;
    ShowResults();
    if (!DrawOverlay.isNull())
        rebuildPage();
}

void frmChart::cmdPrint_Action() {
    PrintPage();
}

void frmChart::cmdSaveHTML_Action() {
    // The page is written first and its picture only after it: a page that is refused (a read-only file
    // of the user's) leaves the folder as it was. The picture's name is chosen before the page is
    // written, while the page it replaces can still say which picture is its own; the chart template
    // tells a chart page of ours from another page of that name.
    QString pictureName;
    const QString pagePath =
        SavePage(ChartFiles::SuggestedName(SubjectName, DateVal),
                 [this, &pictureName](const QString& path, QString& page) {
                     // When the chart template cannot be read, an empty template is passed, so the
                     // choice of name rests on the page path alone.
                     pictureName = ChartFiles::SavedPictureName(
                         path, TemplateText(ChartFiles::ChartTemplate).value_or(QString()));
                     page = ChartFiles::LinkPicture(page, pictureName);
                 });
    // An empty path from SavePage means no page was written, so no picture is written either.
    if (pagePath.isEmpty())
        return;
    // The picture goes beside the saved page, under the name chosen while that page was being
    // written.
    const platform::WholeFile::Result written =
        ReportFiles::WritePng(ChartFiles::PicturePath(pagePath, pictureName), DrawOverlay);
    if (!written) {
        // The page stays, linking the missing picture.
        platform::Beep();
        platform::MsgBox(QStringLiteral("The chart image '") + pictureName +
                             QStringLiteral("' was not able to be saved properly.") + kFreeSpace +
                             ReportFiles::FailureDetail(written.number, written.message),
                         platform::IconStop, QStringLiteral("Error"));
    }
}

void frmChart::cmdClose_Action() {
    close();
}

void frmChart::cmdHelp_Action() {
    ShowHelp();
}
