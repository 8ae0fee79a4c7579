/*
 * Builds and runs the "Import Clients" window. ImportMerge::Classify compares the clients waiting
 * in Module1::tmpSubjectList with Module1::Subjects and leaves identical ones out. Each remaining
 * client becomes a row whose font records its class; a matched row also holds the stored index in
 * TagRole. ImpSubjectList keeps the clients in row order. SelDefault_Action and Begin_Action read
 * those fonts back, so the styling set in Subject_List_Open is state they depend on. A single-shot
 * timer closes the window with a notice when nothing was listed.
 */
#include "exchange/ImportSubjects.h"

#include "app/DataSet.h"
#include "app/HelpSystem.h"
#include "exchange/ImportMerge.h"
#include "platform/MessageBox.h"
#include "records/Module1.h"
#include "toolkit/Builders.h"
#include "toolkit/Dialogs.h"
#include "toolkit/Fonts.h"
#include "toolkit/Placement.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

namespace {

using Toolkit::AnchorAll;
using Toolkit::AnchorBottom;
using Toolkit::AnchorRight;
using Toolkit::AnchorTop;

// A row's cell tag: the index in Module1::Subjects of the stored client the imported client matched.
constexpr int TagRole = Qt::UserRole;
// No anchor flag set; used for the legend's lines and two of its labels.
constexpr int NoAnchor = 0;

QFont tahoma(int size, bool bold = false) {
    return Toolkit::Font(QStringLiteral("Tahoma"), size, bold);
}

// Subject_List_Open makes only new-client rows bold and never sets italic, so this picks out
// exactly the level 0 rows; a style change there must be matched here.
bool isNewClientRow(const QListWidgetItem* item) {
    return item->font().bold() && !item->font().italic();
}

} // namespace

ImportSubjects* ImportSubjects::Instance() {
    return Toolkit::SharedInstance<ImportSubjects>(
        [](QWidget* parent) { return new ImportSubjects(parent); });
}

void ImportSubjects::ShowModal() {
    Toolkit::ShowSharedModal<ImportSubjects>([](QWidget* parent) { return new ImportSubjects(parent); });
}

// The timer is started last, after the list is filled, so its check sees the finished list; it
// fires from the event loop, after construction has returned.
ImportSubjects::ImportSubjects(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Import Clients"));
    // No button of this window is the cancel button.
    Toolkit::IgnoreKeys(this, {Qt::Key_Escape});
    // The title bar shows no close or maximise button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint);
    setModal(true);
    // The minimum equals the initial design size, so the window can grow but never shrink below
    // it.
    resize(463, 249);
    setMinimumSize(463, 249);
    buildControls();
    Subject_List_Open();
    Timer1()->start();
}

ImportSubjects::~ImportSubjects() = default;

void ImportSubjects::buildControls() {
    auto* place = new Toolkit::Placement(this, QSize(463, 249));
    const int bottomRight = AnchorBottom | AnchorRight;
    const int topRight = AnchorTop | AnchorRight;

    auto* group1 = place->Make<QGroupBox>(this, "GroupBox1", 15, 15, 252, 217, AnchorAll);
    group1->setTitle(QStringLiteral("Subjects"));
    group1->setFont(tahoma(11));

    // Selection only highlights a row; which clients are imported is decided by the check boxes
    // alone.
    auto* list = place->Make<QListWidget>(group1, "Subject_List", 21, 33, 240, 166, AnchorAll);
    list->setFont(tahoma(12));
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    Toolkit::Label(place->Make<QLabel>(group1, "StaticText4", 21, 205, 60, 20, bottomRight),
                   QStringLiteral("Select:"), tahoma(11), Qt::AlignCenter);
    Toolkit::Button(place->Make<QPushButton>(group1, "SelAll", 89, 206, 36, 20, bottomRight),
                    QStringLiteral("All"), tahoma(11));
    Toolkit::Button(place->Make<QPushButton>(group1, "SelNone", 138, 206, 46, 20, bottomRight),
                    QStringLiteral("None"), tahoma(11));
    Toolkit::Button(place->Make<QPushButton>(group1, "SelDefault", 197, 206, 62, 20, bottomRight),
                    QStringLiteral("Default"), tahoma(11));

    auto* group2 = place->Make<QGroupBox>(this, "GroupBox2", 273, 15, 175, 116, topRight);
    group2->setTitle(QStringLiteral("Legend"));
    group2->setFont(tahoma(14));
    Toolkit::Label(place->Make<QLabel>(group2, "StaticText2", 278, 35, 161, 17, topRight),
                   QStringLiteral("* New client data"), tahoma(10, true), Qt::AlignCenter);
    // A sunken horizontal line, 77 by 2, placed at the given height in the legend.
    auto separator = [place](QWidget* container, const char* name, int top) {
        auto* line = place->Make<QFrame>(container, name, 320, top, 77, 2, NoAnchor);
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
    };
    separator(group2, "Separator1", 52);
    // The legend copies the row styles: bold for new clients, underlined for a name match with
    // other personal data, plain for matching data with other tests.
    QFont underlined = tahoma(10);
    underlined.setUnderline(true);
    Toolkit::Label(place->Make<QLabel>(group2, "StaticText1", 280, 56, 161, 30, NoAnchor),
                   QStringLiteral("* Name matches, but other personal data does not"), underlined,
                   Qt::AlignCenter, true);
    separator(group2, "Separator2", 90);
    Toolkit::Label(place->Make<QLabel>(group2, "StaticText3", 278, 95, 163, 33, NoAnchor),
                   QStringLiteral("* All client's personal data matches, but contains different test data"),
                   tahoma(10), Qt::AlignCenter, true);

    Toolkit::Label(place->Make<QLabel>(this, "StaticText5", 273, 134, 175, 33, topRight),
                   QStringLiteral("Note: exact client matches will not be shown in the list"), tahoma(10),
                   Qt::AlignCenter, true);
    Toolkit::Button(place->Make<QPushButton>(this, "Begin", 273, 171, 175, 26, bottomRight),
                    QStringLiteral("Import Checked Clients"), tahoma(12, true));
    QPushButton* help =
        Toolkit::Button(place->Make<QPushButton>(this, "cmdHelp", 274, 207, 26, 20, bottomRight),
                        QStringLiteral("?"), tahoma(11));
    help->setToolTip(QStringLiteral("Help"));
    Toolkit::Button(place->Make<QPushButton>(this, "Cancel", 308, 204, 140, 26, bottomRight),
                    QStringLiteral("Cancel"), tahoma(12, true));

    // Found again through Timer1() by its object name; single-shot with a 10 ms interval, so it
    // fires once per start.
    auto* timer = new QTimer(this);
    timer->setObjectName(QStringLiteral("Timer1"));
    timer->setSingleShot(true);
    timer->setInterval(10);

    setTabOrder(list, SelAll());
    setTabOrder(SelAll(), SelNone());
    setTabOrder(SelNone(), SelDefault());
    setTabOrder(SelDefault(), Begin());
    setTabOrder(Begin(), Cancel());
    setTabOrder(Cancel(), cmdHelp());

    connect(SelAll(), &QPushButton::clicked, this, &ImportSubjects::SelAll_Action);
    connect(SelNone(), &QPushButton::clicked, this, &ImportSubjects::SelNone_Action);
    connect(SelDefault(), &QPushButton::clicked, this, &ImportSubjects::SelDefault_Action);
    connect(Begin(), &QPushButton::clicked, this, &ImportSubjects::Begin_Action);
    connect(Cancel(), &QPushButton::clicked, this, &ImportSubjects::Cancel_Action);
    connect(cmdHelp(), &QPushButton::clicked, this, &ImportSubjects::cmdHelp_Action);
    connect(timer, &QTimer::timeout, this, &ImportSubjects::Timer1_Action);
}

// ---------------------------------------------------------------------------------------------------
// Controls

QGroupBox* ImportSubjects::GroupBox2() const {
    // Every accessor looks its control up by object name at each call; nothing is cached, so a
    // name must change here and in buildControls together.
    return Toolkit::ChildNamed<QGroupBox>(this, "GroupBox2");
}
QLabel* ImportSubjects::StaticText1() const {
    return Toolkit::ChildNamed<QLabel>(this, "StaticText1");
}
QLabel* ImportSubjects::StaticText2() const {
    return Toolkit::ChildNamed<QLabel>(this, "StaticText2");
}
QLabel* ImportSubjects::StaticText3() const {
    return Toolkit::ChildNamed<QLabel>(this, "StaticText3");
}
QFrame* ImportSubjects::Separator1() const {
    return Toolkit::ChildNamed<QFrame>(this, "Separator1");
}
QFrame* ImportSubjects::Separator2() const {
    return Toolkit::ChildNamed<QFrame>(this, "Separator2");
}
QGroupBox* ImportSubjects::GroupBox1() const {
    return Toolkit::ChildNamed<QGroupBox>(this, "GroupBox1");
}
QListWidget* ImportSubjects::Subject_List() const {
    return Toolkit::ChildNamed<QListWidget>(this, "Subject_List");
}
QPushButton* ImportSubjects::SelAll() const {
    return Toolkit::ChildNamed<QPushButton>(this, "SelAll");
}
QPushButton* ImportSubjects::SelNone() const {
    return Toolkit::ChildNamed<QPushButton>(this, "SelNone");
}
QPushButton* ImportSubjects::SelDefault() const {
    return Toolkit::ChildNamed<QPushButton>(this, "SelDefault");
}
QLabel* ImportSubjects::StaticText4() const {
    return Toolkit::ChildNamed<QLabel>(this, "StaticText4");
}
QPushButton* ImportSubjects::Begin() const {
    return Toolkit::ChildNamed<QPushButton>(this, "Begin");
}
QPushButton* ImportSubjects::Cancel() const {
    return Toolkit::ChildNamed<QPushButton>(this, "Cancel");
}
QTimer* ImportSubjects::Timer1() const {
    return Toolkit::ChildNamed<QTimer>(this, "Timer1");
}
QLabel* ImportSubjects::StaticText5() const {
    return Toolkit::ChildNamed<QLabel>(this, "StaticText5");
}
QPushButton* ImportSubjects::cmdHelp() const {
    return Toolkit::ChildNamed<QPushButton>(this, "cmdHelp");
}

// ---------------------------------------------------------------------------------------------------
// Handlers

void ImportSubjects::Subject_List_Open() {
    // Adds one row and one ImpSubjectList entry per client, so row r and ImpSubjectList[r] are the
    // same client. Example: imported A (new), B (same name, other data, matching the stored client
    // at index 4) and C (identical to a stored client) give a bold checked row for A with no tag
    // and an underlined unchecked row for B tagged 4. C gets no row, and ImpSubjectList becomes A,
    // B.
    QListWidget* list = Subject_List();
    // Rows start from the list's own font, so only bold and underline differ between them.
    const QFont base = list->font();
    const auto candidates = ImportMerge::Classify(Module1::tmpSubjectList, Module1::Subjects);
    ImpSubjectList.clear();
    ImpSubjectList.reserve(candidates.size());
    // Repainting is held off while the rows are added and turned back on at the end.
    list->setUpdatesEnabled(false);
    for (const ImportMerge::Candidate& candidate : candidates) {
        auto* item = new QListWidgetItem(candidate.client->FullName());
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        QFont f = base;
        // Level 0 rows are bold and checked by default; level 1 and 2 rows start unchecked, level
        // 1 underlined, and carry the matched stored index for Begin_Action.
        if (candidate.level == 0) {
            f.setBold(true);
            item->setCheckState(Qt::Checked);
        } else {
            f.setUnderline(candidate.level == 1);
            item->setCheckState(Qt::Unchecked);
            item->setData(TagRole, candidate.storedIndex);
        }
        item->setFont(f);
        list->addItem(item);
        ImpSubjectList.push_back(candidate.client);
    }
    list->setUpdatesEnabled(true);
}

void ImportSubjects::SelAll_Action() {
    QListWidget* list = Subject_List();
    for (int r = 0; r < list->count(); ++r)
        list->item(r)->setCheckState(Qt::Checked);
}

void ImportSubjects::SelNone_Action() {
    QListWidget* list = Subject_List();
    for (int r = 0; r < list->count(); ++r)
        list->item(r)->setCheckState(Qt::Unchecked);
}

// Puts back the checks Subject_List_Open gave: new clients checked, matched ones unchecked.
void ImportSubjects::SelDefault_Action() {
    QListWidget* list = Subject_List();
    for (int r = 0; r < list->count(); ++r) {
        QListWidgetItem* item = list->item(r);
        item->setCheckState(isNewClientRow(item) ? Qt::Checked : Qt::Unchecked);
    }
}

// Goes through the rows in order. A checked new client is appended through DataSet::ImportClient.
// A checked matched client is merged into the stored client its tag names, only after the user
// answers Yes. New clients go after the stored ones, so the tags of later rows still name the same
// stored clients. The window closes as accepted whatever the answers were, even with nothing
// checked.
void ImportSubjects::Begin_Action() {
    QListWidget* list = Subject_List();
    for (qint64 r = 0; r < ImpNumSubjects(); ++r) {
        const QListWidgetItem* item = list->item(static_cast<int>(r));
        if (item->checkState() != Qt::Checked)
            continue;
        const std::shared_ptr<SubjectData>& client = ImpSubjectList[static_cast<std::size_t>(r)];
        if (isNewClientRow(item)) {
            DataSet::ImportClient(client);
            continue;
        }
        const QString name = item->text();
        // An underlined row (level 1) asks about replacing the stored client's data; a plain row
        // (level 2) asks only about its tests, since its personal data already match.
        const QString question =
            item->font().underline()
                ? QStringLiteral("Are you sure you want to replace the stored client data for '") + name +
                      QStringLiteral("' with the imported data? If you choose Yes, imported tests will be "
                                     "combined with original ones. If an original test and an imported one "
                                     "share the same date and time, the original will be overwritten.")
                : QStringLiteral("Are you sure you want to import test data for '") + name +
                      QStringLiteral("'? If you choose Yes, imported tests will be combined with original "
                                     "ones. If an original test and an imported one share the same date and "
                                     "time, the original will be overwritten.");
        // Answering No leaves the stored client and its tests as they were.
        if (platform::MsgBox(question, platform::StyleYesNo + platform::IconQuestion) == platform::AnswerYes)
            ImportMerge::MergeClient(item->data(TagRole).toLongLong(), client);
    }
    done(QDialog::Accepted);
}

void ImportSubjects::Cancel_Action() {
    done(QDialog::Rejected);
}

// Runs once, shortly after the window is built. When Classify left no rows, because every imported
// client was identical to a stored one or none was imported, the user is told and the window
// closes as rejected. Otherwise the window stays as it is.
void ImportSubjects::Timer1_Action() {
    if (ImpNumSubjects() != 0)
        return;
    platform::MsgBox(QStringLiteral("All data in import queue matches data you already have. Import has "
                                    "therefore been cancelled."));
    done(QDialog::Rejected);
}

void ImportSubjects::cmdHelp_Action() {
    HelpSystem::LaunchHelpFile(QStringLiteral("w_import_sub.htm"));
}

// Routes any close request that reaches QDialog::reject into Cancel_Action, so every such path
// ends the same way.
void ImportSubjects::reject() {
    Cancel_Action();
}
