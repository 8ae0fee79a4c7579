/*
 * Builds and shows the printable sheet of the client in Module1::tmpSubject. The constructor lays
 * out the controls, gives the check box its remembered state and then calls Event_Open, which
 * builds HTMLString from the template the box chooses. The preview is filled only when
 * TempTimer_Action runs, and that also sets FinishedLoading; from then on each toggle of the box
 * rebuilds and reshows the page. Printing, saving, help and the showing flag are handled by
 * ReportWindow, using the values from windowValues.
 */
#include "reports/frmPrintSubjectData.h"

#include "app/Services.h"
#include "pages/PrintWindowLook.h"
#include "records/Module1.h"
#include "records/vbSupportLib.h"
#include "reports/ClientPrintoutPage.h"
#include "toolkit/Dialogs.h"
#include "toolkit/Placement.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QTextBrowser>

// The same body tag the shared print look uses, also handed to the base class in windowValues.
const QString frmPrintSubjectData::BodyTag = PrintWindowLook::BodyTag;

namespace {

// Settings handed to ReportWindow. showingFlag points at Module1::ShowingPrintS, the flag
// CloseOpen clears itself when no window is open.
ReportWindow::Values windowValues() {
    ReportWindow::Values values;
    values.temporaryPage = QStringLiteral("QZSubject.htm");
    values.temporaryPageMessage = QStringLiteral(
        "The temporary file 'QZSubject.htm' was not able to be saved properly. You should make "
        "sure you have free space on your primary hard drive, and report this error if the "
        "problem persists.");
    values.bodyTag = PrintWindowLook::BodyTag;
    values.saveFailedMessage = PrintWindowLook::SaveFailedMessage;
    values.timerPeriod = 5;
    values.helpPage = QStringLiteral("w_subprint.htm");
    values.showingFlag = &Module1::ShowingPrintS;
    return values;
}

} // namespace

frmPrintSubjectData* frmPrintSubjectData::Instance() {
    return Toolkit::SharedInstance<frmPrintSubjectData>(Make);
}

void frmPrintSubjectData::ShowModal() {
    Toolkit::ShowSharedModal<frmPrintSubjectData>(Make);
}

// With no window open there is nothing to close, so the showing flag is cleared here instead of
// being left set.
void frmPrintSubjectData::CloseOpen() {
    if (frmPrintSubjectData* open = Toolkit::ExistingInstance<frmPrintSubjectData>())
        open->close();
    else
        Module1::ShowingPrintS = false;
}

frmPrintSubjectData* frmPrintSubjectData::Make(QWidget* parent) {
    return new frmPrintSubjectData(parent);
}

// The order matters: the check box must exist before RememberOption can find it by name, and
// Event_Open runs last so the first page is built from the remembered state.
frmPrintSubjectData::frmPrintSubjectData(QWidget* parent) : ReportWindow(windowValues(), parent) {
    setWindowTitle(QStringLiteral("Print Client Data"));
    PrintWindowLook::SetWindowKind(this);
    resize(746, 451);
    setMinimumSize(580, 200);
    setMaximumSize(32000, 32000);
    buildControls();
    // The box holds the remembered state before the page is built from it.
    RememberOption(OnlyTestData(), &Module1::printSubOnlyTests);
    Event_Open();
}

frmPrintSubjectData::~frmPrintSubjectData() = default;

// Positions are given in the 746 by 451 design size passed to Placement; the anchors decide which
// edges each control keeps as the window is resized.
void frmPrintSubjectData::buildControls() {
    using namespace Toolkit;
    auto* place = new Placement(this, QSize(746, 451));
    place->Put(txtPrint(), this, "txtPrint", 1, 1, 744, 410, AnchorAll);
    auto* frame =
        place->Make<QGroupBox>(this, "Frame1", 4, 410, 738, 35, AnchorLeft | AnchorRight | AnchorBottom);
    QPushButton* print = PrintWindowLook::Button(place, frame, "cmdPrint", QStringLiteral("Print Data"), 4,
                                                 419, 81, 21, AnchorLeft | AnchorBottom);
    QPushButton* save = PrintWindowLook::Button(place, frame, "cmdSaveHTML", QStringLiteral("Save as HTML"),
                                                102, 419, 98, 21, AnchorLeft | AnchorBottom);
    QCheckBox* only = PrintWindowLook::OptionBox<QCheckBox>(place, frame, "OnlyTestData",
                                                            QStringLiteral("Only display test data"), 269,
                                                            419, 162, 20, AnchorLeft | AnchorBottom);
    QPushButton* help =
        PrintWindowLook::Button(place, frame, "cmdHelp", QStringLiteral("?"), 630, 419, 26, 20, AnchorRight);
    help->setToolTip(QStringLiteral("Help"));
    QPushButton* close = PrintWindowLook::Button(place, frame, "cmdClose", QStringLiteral("Close"), 665, 419,
                                                 73, 21, AnchorRight | AnchorBottom);
    close->setDefault(true);

    connect(print, &QPushButton::clicked, this, [this] { cmdPrint_Action(); });
    connect(save, &QPushButton::clicked, this, [this] { cmdSaveHTML_Action(); });
    connect(only, &QCheckBox::toggled, this, [this] { OnlyTestData_Action(); });
    connect(help, &QPushButton::clicked, this, [this] { cmdHelp_Action(); });
    connect(close, &QPushButton::clicked, this, [this] { cmdClose_Action(); });
}

// Each accessor finds its child by the object name given in buildControls, so the two names must
// stay the same; findChild returns null when no child matches.
QGroupBox* frmPrintSubjectData::Frame1() const {
    return findChild<QGroupBox*>(QStringLiteral("Frame1"));
}
QPushButton* frmPrintSubjectData::cmdPrint() const {
    return findChild<QPushButton*>(QStringLiteral("cmdPrint"));
}
QPushButton* frmPrintSubjectData::cmdSaveHTML() const {
    return findChild<QPushButton*>(QStringLiteral("cmdSaveHTML"));
}
QCheckBox* frmPrintSubjectData::OnlyTestData() const {
    return findChild<QCheckBox*>(QStringLiteral("OnlyTestData"));
}
QPushButton* frmPrintSubjectData::cmdClose() const {
    return findChild<QPushButton*>(QStringLiteral("cmdClose"));
}
QPushButton* frmPrintSubjectData::cmdHelp() const {
    return findChild<QPushButton*>(QStringLiteral("cmdHelp"));
}

// FinishedLoading stays false until the timer shows the page, so toggles of the box before then
// build nothing.
void frmPrintSubjectData::Event_Open() {
    FinishedLoading = false;
    SetShowing();
    ShowResults();
}

// The box picks the template: ticked gives the tests-only sheet. A page needs both a readable
// template and a client. Without either, HTMLString is emptied and PageBuilt is false, so showPage
// shows the blank page and nothing stale is printed or saved.
void frmPrintSubjectData::ShowResults() {
    const bool onlyTests = OnlyTestData()->isChecked();
    const std::optional<QString> text = TemplateText(ClientPrintoutPage::TemplateName(onlyTests));
    if (!text || !Module1::tmpSubject) {
        // Nothing is printed or saved from a template that could not be read.
        HTMLString.clear();
        SetPageBuilt(false);
        return;
    }
    HTMLString = ClientPrintoutPage::BuildPage(*text, *Module1::tmpSubject, onlyTests, vbSupportLib::Now());
    SetPageBuilt();
}

void frmPrintSubjectData::showPage() {
    if (PageBuilt())
        MakeHTML();
    else
        ShowBlankPage();
}

// The blank page goes in first, then the built page if there is one; only after that do changes to
// the box rebuild.
void frmPrintSubjectData::TempTimer_Action() {
    ShowBlankPage();
    showPage();
    FinishedLoading = true;
}

void frmPrintSubjectData::cmdPrint_Action() {
    PrintPage();
}

// Services::CurrentSubject is used when it is set, otherwise tmpSubject. With no client at all,
// the name part is empty and the date follows straight after "Client Data for ".
QString frmPrintSubjectData::SuggestedName() const {
    const std::shared_ptr<SubjectData> current =
        Services::CurrentSubject ? Services::CurrentSubject() : Module1::tmpSubject;
    const QString name = current ? current->FullName() : QString();
    return QStringLiteral("Client Data for ") + name + QStringLiteral(" (") +
           vbSupportLib::Now().date().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(").html");
}

void frmPrintSubjectData::cmdSaveHTML_Action() {
    SavePage(SuggestedName());
}

void frmPrintSubjectData::OnlyTestData_Action() {
    // The box taking its remembered state at opening builds nothing extra.
    if (!FinishedLoading)
        return;
    // Rebuilding must come before showing, because showPage decides what to show from the
    // PageBuilt state that ShowResults sets.
    ShowResults();
    showPage();
}

void frmPrintSubjectData::cmdClose_Action() {
    close();
}

void frmPrintSubjectData::cmdHelp_Action() {
    ShowHelp();
}
