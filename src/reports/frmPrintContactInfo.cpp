/*
 * Runs the contact-list print window on top of ReportWindow, with windowValues supplying its page
 * name, messages, timer period, help page and showing flag. Event_Open copies Module1::Subjects
 * into Module1::tmpSubjectList and builds the pages. Every later sort or box change rebuilds
 * HTMLString (the whole list) and PreviewString (the first PreviewRows clients, only for longer
 * lists) and shows them. FinishedLoading stays false until TempTimer_Action has shown the first
 * page, so clicks before then change nothing. The sort buttons reorder tmpSubjectList in place, so
 * the chosen order survives later option changes.
 */
#include "reports/frmPrintContactInfo.h"

#include "pages/PrintWindowLook.h"
#include "records/Module1.h"
#include "records/vbSupportLib.h"
#include "reports/ContactOrder.h"
#include "toolkit/Dialogs.h"
#include "toolkit/Placement.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTextBrowser>

namespace {

// Gathers the settings ReportWindow takes for this window. The showing flag is
// Module1::ShowingPrintContact, the same flag CloseOpen clears when no window is open.
ReportWindow::Values windowValues() {
    ReportWindow::Values values;
    values.temporaryPage = QStringLiteral("QZContact.htm");
    values.temporaryPageMessage = QStringLiteral(
        "The temporary file 'QZContact.htm' was not able to be saved properly. You should make "
        "sure you have free space on your primary hard drive, and report this error if the "
        "problem persists.");
    values.bodyTag = PrintWindowLook::BodyTag;
    values.saveFailedMessage = PrintWindowLook::SaveFailedMessage;
    values.timerPeriod = 100;
    values.helpPage = QStringLiteral("w_contactprint.htm");
    values.showingFlag = &Module1::ShowingPrintContact;
    return values;
}

} // namespace

frmPrintContactInfo* frmPrintContactInfo::Instance() {
    return Toolkit::SharedInstance<frmPrintContactInfo>(Make);
}

void frmPrintContactInfo::ShowModal() {
    Toolkit::ShowSharedModal<frmPrintContactInfo>(Make);
}

// With an open window, close() runs that window's own closing. Without one, only the showing flag
// is reset.
void frmPrintContactInfo::CloseOpen() {
    if (frmPrintContactInfo* open = Toolkit::ExistingInstance<frmPrintContactInfo>())
        open->close();
    else
        Module1::ShowingPrintContact = false;
}

frmPrintContactInfo* frmPrintContactInfo::Make(QWidget* parent) {
    return new frmPrintContactInfo(parent);
}

frmPrintContactInfo::frmPrintContactInfo(QWidget* parent) : ReportWindow(windowValues(), parent) {
    setWindowTitle(QStringLiteral("Print Contact Info"));
    PrintWindowLook::SetWindowKind(this);
    resize(746, 485);
    setMinimumSize(746, 200);
    setMaximumSize(32000, 32000);
    buildControls();
    // Event_Open runs after buildControls, because Columns() and ShowResults read the check boxes
    // by their names.
    Event_Open();
}

frmPrintContactInfo::~frmPrintContactInfo() = default;

void frmPrintContactInfo::buildControls() {
    using namespace Toolkit;
    using PrintWindowLook::Button;
    using PrintWindowLook::OptionBox;
    auto* place = new Placement(this, QSize(746, 485));
    place->Put(txtPrint(), this, "txtPrint", 1, 1, 744, 410, AnchorAll);
    auto* frame =
        place->Make<QGroupBox>(this, "Frame1", 4, 412, 738, 69, AnchorLeft | AnchorRight | AnchorBottom);
    QPushButton* print =
        Button(place, frame, "cmdPrint", QStringLiteral("Print Data"), 8, 432, 81, 30, AnchorLeft);
    QPushButton* save = Button(place, frame, "cmdSaveHTML", QStringLiteral("Save as HTML"), 94, 432, 98, 30,
                               AnchorLeft | AnchorBottom);
    auto* byName =
        OptionBox<QRadioButton>(place, frame, "SortByName", QStringLiteral("Sort Alphabetically by Name"),
                                197, 429, 172, 20, AnchorLeft);
    auto* byDate = OptionBox<QRadioButton>(
        place, frame, "SortByDate", QStringLiteral("Sort by Last Test Date"), 197, 446, 166, 20, AnchorLeft);
    // The default sort is checked before its toggled signal is connected, so setting it starts no
    // sort or rebuild.
    byName->setChecked(true);
    const auto box = [&](const char* name, const char* caption, int left, int top, int width, bool on) {
        auto* b = OptionBox<QCheckBox>(place, frame, name, QString::fromLatin1(caption), left, top, width, 20,
                                       AnchorLeft);
        // Each box gets its start state before its signal is connected. These states match the
        // defaults of ContactListPage::Columns.
        b->setChecked(on);
        // Any box change only rebuilds the page; the list keeps the order it has.
        connect(b, &QCheckBox::toggled, this, [this] { Option_Action(); });
        return b;
    };
    box("ShowAddress", "Show Home Address", 365, 419, 131, true);
    box("ShowEmail", "Show E-mail Address", 365, 438, 137, true);
    box("HideEmptyClients", "Hide Clients who have no relevant info", 365, 457, 246, true);
    box("ShowPhone", "Show Phone Numbers", 500, 419, 135, true);
    box("ShowTestDate", "Show Last Test Date", 500, 438, 131, false);
    QPushButton* help = Button(place, frame, "cmdHelp", QStringLiteral("?"), 633, 437, 26, 20, AnchorRight);
    help->setToolTip(QStringLiteral("Help"));
    QPushButton* close = Button(place, frame, "cmdClose", QStringLiteral("Close"), 664, 432, 73, 30,
                                AnchorRight | AnchorBottom);
    close->setDefault(true);

    connect(print, &QPushButton::clicked, this, [this] { cmdPrint_Action(); });
    connect(save, &QPushButton::clicked, this, [this] { cmdSaveHTML_Action(); });
    // The two radio buttons are one group (their frame): choosing one clears the other.
    connect(byName, &QRadioButton::toggled, this, [this](bool on) {
        // toggled fires both for the button turned off and for the one turned on. Reacting only to
        // "on" sorts once per choice.
        if (on)
            SortByName_Action();
    });
    connect(byDate, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            SortByDate_Action();
    });
    connect(help, &QPushButton::clicked, this, [this] { cmdHelp_Action(); });
    connect(close, &QPushButton::clicked, this, [this] { cmdClose_Action(); });
}

QGroupBox* frmPrintContactInfo::Frame1() const {
    // Each accessor finds its child by the object name given in buildControls; the two names must
    // stay identical.
    return findChild<QGroupBox*>(QStringLiteral("Frame1"));
}
QPushButton* frmPrintContactInfo::cmdPrint() const {
    return findChild<QPushButton*>(QStringLiteral("cmdPrint"));
}
QPushButton* frmPrintContactInfo::cmdSaveHTML() const {
    return findChild<QPushButton*>(QStringLiteral("cmdSaveHTML"));
}
QRadioButton* frmPrintContactInfo::SortByName() const {
    return findChild<QRadioButton*>(QStringLiteral("SortByName"));
}
QRadioButton* frmPrintContactInfo::SortByDate() const {
    return findChild<QRadioButton*>(QStringLiteral("SortByDate"));
}
QCheckBox* frmPrintContactInfo::ShowAddress() const {
    return findChild<QCheckBox*>(QStringLiteral("ShowAddress"));
}
QCheckBox* frmPrintContactInfo::ShowEmail() const {
    return findChild<QCheckBox*>(QStringLiteral("ShowEmail"));
}
QCheckBox* frmPrintContactInfo::HideEmptyClients() const {
    return findChild<QCheckBox*>(QStringLiteral("HideEmptyClients"));
}
QCheckBox* frmPrintContactInfo::ShowPhone() const {
    return findChild<QCheckBox*>(QStringLiteral("ShowPhone"));
}
QCheckBox* frmPrintContactInfo::ShowTestDate() const {
    return findChild<QCheckBox*>(QStringLiteral("ShowTestDate"));
}
QPushButton* frmPrintContactInfo::cmdClose() const {
    return findChild<QPushButton*>(QStringLiteral("cmdClose"));
}
QPushButton* frmPrintContactInfo::cmdHelp() const {
    return findChild<QPushButton*>(QStringLiteral("cmdHelp"));
}

void frmPrintContactInfo::Event_Open() {
    FinishedLoading = false;
    SetShowing();
    // The window's own list: the stored records themselves, in the data set's order (the main window's
    // name order); the first page is not sorted again.
    Module1::tmpSubjectList = Module1::Subjects;
    // Only the strings are built here; TempTimer_Action shows the first page later.
    ShowResults();
}

// Reads the five boxes into the struct ContactListPage takes, at the moment of each rebuild.
ContactListPage::Columns frmPrintContactInfo::Columns() const {
    ContactListPage::Columns columns;
    columns.ShowAddress = ShowAddress()->isChecked();
    columns.ShowEmail = ShowEmail()->isChecked();
    columns.ShowPhone = ShowPhone()->isChecked();
    columns.ShowTestDate = ShowTestDate()->isChecked();
    columns.HideEmptyClients = HideEmptyClients()->isChecked();
    return columns;
}

void frmPrintContactInfo::SortClients(bool byName) {
    ContactOrder::SortClients(Module1::tmpSubjectList, byName);
}

void frmPrintContactInfo::ShowResults() {
    // The template is read again on every rebuild, and TemplateText yields no value when the file
    // cannot be read.
    const std::optional<QString> text = TemplateText(ContactListPage::TemplateName);
    if (!text) {
        // Nothing is printed or saved from a template that could not be read.
        HTMLString.clear();
        PreviewString.clear();
        // With the page marked as not built, showPage shows the blank page instead of calling
        // MakeHTML.
        SetPageBuilt(false);
        return;
    }
    const ContactListPage::Columns columns = Columns();
    // One moment serves both pages, so the full page and the preview print the same date and time.
    const QDateTime now = vbSupportLib::Now();
    HTMLString = ContactListPage::BuildPage(*text, Module1::tmpSubjectList, columns, now);
    // A long list is previewed in part, so that the window answers at once.
    PreviewString.clear();
    if (Module1::tmpNumSubjects() > ContactListPage::PreviewRows)
        PreviewString = ContactListPage::BuildPage(*text, Module1::tmpSubjectList, columns, now,
                                                   ContactListPage::PreviewRows);
    SetPageBuilt();
}

void frmPrintContactInfo::showPage() {
    if (PageBuilt())
        MakeHTML();
    else
        ShowBlankPage();
}

void frmPrintContactInfo::TempTimer_Action() {
    // The blank page is shown first, then the built page (or the blank one again). Only after this
    // are sort and option changes acted on.
    ShowBlankPage();
    showPage();
    FinishedLoading = true;
}

void frmPrintContactInfo::cmdPrint_Action() {
    PrintPage();
}

QString frmPrintContactInfo::SuggestedName() {
    // The suggested file name ends with today's date as year-month-day digits, followed by
    // ".html".
    return QStringLiteral("MOLA Client Contact Info (") +
           vbSupportLib::Now().date().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(").html");
}

void frmPrintContactInfo::cmdSaveHTML_Action() {
    SavePage(SuggestedName());
}

void frmPrintContactInfo::SortByName_Action() {
    if (!FinishedLoading)
        return;
    // The list is sorted before the rebuild; ShowResults alone would rebuild the pages in the old
    // order.
    SortClients(true);
    ShowResults();
    showPage();
}

void frmPrintContactInfo::SortByDate_Action() {
    if (!FinishedLoading)
        return;
    SortClients(false);
    ShowResults();
    showPage();
}

void frmPrintContactInfo::Option_Action() {
    // An option change rebuilds from tmpSubjectList as it stands, so the sort chosen last is kept.
    if (!FinishedLoading)
        return;
    ShowResults();
    showPage();
}

void frmPrintContactInfo::cmdClose_Action() {
    close();
}

void frmPrintContactInfo::cmdHelp_Action() {
    ShowHelp();
}
