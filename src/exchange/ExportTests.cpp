/*
 * Builds and runs the "Export Tests" window over the tests of the main window's current client,
 * and hands the checked rows to ExportRun::ExportTests. The constructor sets the window up,
 * buildControls creates every control under an object name, and Test_List_Open fills the list. The
 * accessors find controls again by those names at each call, so the name passed to Make and the
 * one its accessor looks up must stay the same. Begin_Action turns the rows into tag and check
 * pairs, and only a run that reached the write step closes the window.
 */
#include "exchange/ExportTests.h"

#include "app/HelpSystem.h"
#include "app/Services.h"
#include "controls/TestList.h"
#include "exchange/ExportRun.h"
#include "records/Module1.h"
#include "toolkit/Builders.h"
#include "toolkit/Dialogs.h"
#include "toolkit/Fonts.h"
#include "toolkit/Placement.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace {
using Toolkit::AnchorAll;
using Toolkit::AnchorBottom;
using Toolkit::AnchorLeft;
using Toolkit::AnchorRight;
using Toolkit::Font;

// When Services holds no current-client function there is no client; otherwise the function's
// answer is returned as it is, null included.
std::shared_ptr<SubjectData> currentClient() {
    return Services::CurrentSubject ? Services::CurrentSubject() : nullptr;
}
} // namespace

ExportTests* ExportTests::Instance() {
    return Toolkit::SharedInstance<ExportTests>([](QWidget* parent) { return new ExportTests(parent); });
}

void ExportTests::ShowModal() {
    Toolkit::ShowSharedModal<ExportTests>([](QWidget* parent) { return new ExportTests(parent); });
}

// Order matters here: buildControls must run before Test_List_Open, because Test_List() finds the
// list by object name and would find nothing earlier.
ExportTests::ExportTests(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Export Tests"));
    // No button answers Return or Escape.
    Toolkit::IgnoreKeys(this, {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape});
    // Movable and resizable, close and minimise buttons, no maximise button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinimizeButtonHint);
    setModal(true);
    // The initial size equals the design size given to Placement below; the minimum lets the
    // window shrink somewhat, and the maximum leaves it practically unbounded.
    resize(605, 265);
    setMinimumSize(583, 189);
    setMaximumSize(32000, 32000);
    buildControls();
    Test_List_Open();
}

ExportTests::~ExportTests() = default;

void ExportTests::buildControls() {
    // Positions and sizes below are in the 605 by 265 design space; the anchor flags passed with
    // each control tell Placement which window edges it keeps to when the window is resized.
    auto* place = new Toolkit::Placement(this, QSize(605, 265));
    const QFont tahoma11 = Font(QStringLiteral("Tahoma"), 11);
    const QFont tahoma11Bold = Font(QStringLiteral("Tahoma"), 11, true);

    auto* group = place->Make<QGroupBox>(this, "GroupBox1", 15, 15, 575, 204, AnchorAll);
    group->setTitle(QStringLiteral("Tests"));
    group->setFont(tahoma11);
    // The dialogs' nine columns, a check box in the first; no column is centred.
    auto* list = place->Make<TestList>(group, "Test_List", 21, 33, 563, 180, AnchorAll);
    list->setFont(Font(QStringLiteral("Arial"), 12));

    // The selection buttons and the delete check box keep to the left and bottom edges, while
    // Begin, Cancel and help keep to the right and bottom.
    const int leftBottom = AnchorLeft | AnchorBottom;
    auto* all = Toolkit::Button(place->Make<QPushButton>(this, "SelAll", 65, 228, 36, 20, leftBottom),
                                QStringLiteral("All"), tahoma11);
    auto* none = Toolkit::Button(place->Make<QPushButton>(this, "SelNone", 108, 228, 46, 20, leftBottom),
                                 QStringLiteral("None"), tahoma11);
    auto* deleteToo = place->Make<QCheckBox>(this, "ckDeleteToo", 166, 228, 150, 20, leftBottom);
    deleteToo->setText(QStringLiteral("Delete exported tests"));
    deleteToo->setFont(tahoma11);
    deleteToo->setToolTip(
        QStringLiteral("If checked, the tests which you export will also be removed from your "
                       "database. This can be used to prune and backup old data."));
    auto* select = place->Make<QLabel>(this, "StaticText1", 15, 227, 63, 20, leftBottom);
    select->setText(QStringLiteral("Select:"));
    select->setFont(Font(QStringLiteral("Tahoma"), 12));
    QPushButton* begin = Toolkit::Button(
        place->Make<QPushButton>(this, "Begin", 357, 226, 147, 25, AnchorRight | AnchorBottom),
        QStringLiteral("Export Checked Tests"), tahoma11Bold);
    QPushButton* cancel = Toolkit::Button(
        place->Make<QPushButton>(this, "Cancel", 510, 226, 80, 25, AnchorRight | AnchorBottom),
        QStringLiteral("Cancel"), tahoma11Bold);
    QPushButton* help = Toolkit::Button(
        place->Make<QPushButton>(this, "cmdHelp", 325, 229, 26, 20, AnchorRight | AnchorBottom),
        QStringLiteral("?"), tahoma11);
    help->setToolTip(QStringLiteral("Help"));

    // Consecutive pairs are linked, so the seven controls give six setTabOrder calls; help comes
    // last in tab order although it sits left of Begin.
    const QList<QWidget*> order = {list, all, none, deleteToo, begin, cancel, help};
    for (qsizetype i = 0; i + 1 < order.size(); ++i)
        setTabOrder(order[i], order[i + 1]);

    // The dialog is the context object of each connection, so the connections go away with it.
    connect(all, &QPushButton::clicked, this, [this] { SelAll_Action(); });
    connect(none, &QPushButton::clicked, this, [this] { SelNone_Action(); });
    connect(begin, &QPushButton::clicked, this, [this] { Begin_Action(); });
    connect(cancel, &QPushButton::clicked, this, [this] { Cancel_Action(); });
    connect(help, &QPushButton::clicked, this, [this] { cmdHelp_Action(); });
}

// Nothing is cached: each accessor searches the children by object name at every call, so a
// control renamed in buildControls must be renamed here too.
QGroupBox* ExportTests::GroupBox1() const {
    return Toolkit::ChildNamed<QGroupBox>(this, "GroupBox1");
}
TestList* ExportTests::Test_List() const {
    return Toolkit::ChildNamed<TestList>(this, "Test_List");
}
QPushButton* ExportTests::SelAll() const {
    return Toolkit::ChildNamed<QPushButton>(this, "SelAll");
}
QPushButton* ExportTests::SelNone() const {
    return Toolkit::ChildNamed<QPushButton>(this, "SelNone");
}
QCheckBox* ExportTests::ckDeleteToo() const {
    return Toolkit::ChildNamed<QCheckBox>(this, "ckDeleteToo");
}
QLabel* ExportTests::StaticText1() const {
    return Toolkit::ChildNamed<QLabel>(this, "StaticText1");
}
QPushButton* ExportTests::Begin() const {
    return Toolkit::ChildNamed<QPushButton>(this, "Begin");
}
QPushButton* ExportTests::Cancel() const {
    return Toolkit::ChildNamed<QPushButton>(this, "Cancel");
}
QPushButton* ExportTests::cmdHelp() const {
    return Toolkit::ChildNamed<QPushButton>(this, "cmdHelp");
}

void ExportTests::Test_List_Open() {
    // One checked row per test of the current client, row n tagged n; without a current client the list
    // stays empty.
    if (const std::shared_ptr<SubjectData> client = currentClient())
        Test_List()->Fill(client->Tests, true);
}

// Checks every row; on an empty list it does nothing.
void ExportTests::SelAll_Action() {
    Test_List()->SetAllChecked(true);
}

void ExportTests::SelNone_Action() {
    Test_List()->SetAllChecked(false);
}

void ExportTests::Begin_Action() {
    // Without a current client the list is empty and the press ends in the notice.
    const std::shared_ptr<SubjectData> client = currentClient();
    // An empty local record is passed when there is no client, since the call needs a client
    // record; it lives until the call returns.
    SubjectData noClient;
    const TestList* list = Test_List();
    QList<ExportRun::TestRow> rows;
    // Each row is sent as its tag and check state, not its position: rows tagged 0, 1 and 2 with
    // the middle one unchecked give {0, checked}, {1, unchecked}, {2, checked}.
    for (int r = 0; r < list->RowCount(); ++r)
        rows.append({list->Tag(r), list->IsChecked(r)});
    const ExportRun::Result result =
        ExportRun::ExportTests(client ? *client : noClient, rows, ckDeleteToo()->isChecked());
    // After a write, failed or not, the window closes; the notice, a cancelled dialog and a refused file
    // (the data file) leave it open.
    if (result == ExportRun::Result::Written || result == ExportRun::Result::WriteFailed)
        done(QDialog::Accepted);
}

// Ends the modal run as rejected without calling ExportRun.
void ExportTests::Cancel_Action() {
    done(QDialog::Rejected);
}

void ExportTests::cmdHelp_Action() {
    HelpSystem::LaunchHelpFile(QStringLiteral("w_export_test.htm"));
}
