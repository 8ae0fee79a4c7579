/*
 * This dialog lets the user pick and order which of the current client's tests to chart. The list
 * shows each of the client's tests as one row, tagged with its index in the client's Tests, with
 * the main window's current test selected; rows can be checked and dragged. "Chart Selected Tests"
 * copies the checked tests into Module1::tmpTestList and closes the dialog only for one to seven
 * of them. Every other way the dialog closes leaves that list empty, which frmChart::ShowModal
 * treats as nothing to chart.
 */
#include "chart/frmSelChart.h"

#include "app/HelpSystem.h"
#include "app/Services.h"
#include "controls/TestList.h"
#include "controls/TestRows.h"
#include "platform/MessageBox.h"
#include "records/Module1.h"
#include "toolkit/Builders.h"
#include "toolkit/Dialogs.h"
#include "toolkit/Fonts.h"
#include "toolkit/Placement.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

void frmSelChart::ShowModal() {
    // Cleared first, so no earlier selection survives when there is no client or the dialog is
    // dismissed.
    Module1::tmpTestList.clear();
    std::shared_ptr<SubjectData> subject = Services::CurrentSubject ? Services::CurrentSubject() : nullptr;
    if (!subject)
        return;
    // Without a CurrentTestIndex service the index is -1, which matches no row, so nothing is
    // preselected.
    const qint64 selected = Services::CurrentTestIndex ? Services::CurrentTestIndex() : -1;
    Toolkit::ShowSharedModal<frmSelChart>(
        [&](QWidget* parent) { return new frmSelChart(std::move(subject), selected, parent); });
}

frmSelChart* frmSelChart::Existing() {
    return Toolkit::ExistingInstance<frmSelChart>();
}

frmSelChart::frmSelChart(std::shared_ptr<SubjectData> subject, qint64 selectedTest, QWidget* parent)
    : QDialog(parent), mSubject(std::move(subject)), mSelectedTest(selectedTest) {
    setObjectName(QStringLiteral("frmSelChart"));
    setWindowTitle(QStringLiteral("Select Tests to Chart"));
    // Return and Enter press no button here; Escape is Cancel (QDialog rejects).
    Toolkit::IgnoreKeys(this, {Qt::Key_Return, Qt::Key_Enter});
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    setSizeGripEnabled(true);
    CreateControls();
    setMinimumSize(600, 189);
    resize(605, 328);
    Test_List_Open();
}

void frmSelChart::CreateControls() {
    using namespace Toolkit;
    auto* place = new Placement(this, QSize(605, 328));
    const QString tahoma = QStringLiteral("Tahoma");

    auto* group = place->Make<QGroupBox>(this, "GroupBox1", 15, 76, 575, 204, AnchorAll);
    group->setTitle(QStringLiteral("Tests"));
    group->setFont(Font(tahoma, 11));

    auto* list = place->Make<TestList>(group, "Test_List", 21, 94, 563, 180, AnchorAll);
    list->setFont(Font(QStringLiteral("Arial"), 12));
    // Dragging lets the user change the order of the rows.
    list->SetRowsMovable(true);
    list->SetBackgroundPaint([this](QPainter& g, const QRect& cell, int row, int column) {
        return Test_List_CellBackgroundPaint(g, cell, row, column);
    });

    auto* all =
        Toolkit::Button(place->Make<QPushButton>(this, "SelAll", 60, 291, 36, 20, AnchorLeft | AnchorBottom),
                        QStringLiteral("All"), Font(tahoma, 11));
    auto* none = Toolkit::Button(
        place->Make<QPushButton>(this, "SelNone", 104, 291, 46, 20, AnchorLeft | AnchorBottom),
        QStringLiteral("None"), Font(tahoma, 11));

    auto* select = place->Make<QLabel>(this, "StaticText1", 15, 290, 48, 20, AnchorLeft | AnchorBottom);
    select->setText(QStringLiteral("Select:"));
    select->setFont(Font(tahoma, 12));
    select->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    auto* begin = Toolkit::Button(
        place->Make<QPushButton>(this, "Begin", 354, 289, 147, 25, AnchorRight | AnchorBottom),
        QStringLiteral("Chart Selected Tests"), Font(tahoma, 11, true));
    auto* cancel = Toolkit::Button(
        place->Make<QPushButton>(this, "Cancel", 510, 289, 80, 25, AnchorRight | AnchorBottom),
        QStringLiteral("Cancel"), Font(tahoma, 11, true));

    auto* text = place->Make<QLabel>(this, "StaticText3", 15, 10, 575, 55, AnchorTopLeft);
    text->setText(QStringLiteral(
        "Check the box next to each test you wish to chart. The ones checked will be charted in a layered "
        "format in different colors, with tests at the bottom of the list (by default the newest) displayed "
        "foremost. You can chart up to seven tests, with the foremost one red, the next orange, then yellow, "
        "green, blue, indigo, and violet. You can reorder the list by clicking on a test and dragging it up "
        "or down in the list."));
    text->setFont(Font(tahoma, 11));
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto* help = Toolkit::Button(
        place->Make<QPushButton>(this, "cmdHelp", 321, 292, 26, 20, AnchorRight | AnchorBottom),
        QStringLiteral("?"), Font(tahoma, 11));
    help->setToolTip(QStringLiteral("Help"));

    // Both labels get an explicit black text colour through a style sheet.
    for (QLabel* label : {select, text})
        label->setStyleSheet(QStringLiteral("color: #000000"));

    connect(all, &QPushButton::clicked, this, &frmSelChart::SelAll_Action);
    connect(none, &QPushButton::clicked, this, &frmSelChart::SelNone_Action);
    connect(begin, &QPushButton::clicked, this, &frmSelChart::Begin_Action);
    connect(cancel, &QPushButton::clicked, this, &frmSelChart::Cancel_Action);
    connect(help, &QPushButton::clicked, this, &frmSelChart::cmdHelp_Action);

    setTabOrder(list, all);
    setTabOrder(all, none);
    setTabOrder(none, begin);
    setTabOrder(begin, cancel);
    setTabOrder(cancel, help);
}

#define VELANTRY_CONTROL(Type, Name)                                                                         \
    Type* frmSelChart::Name() const {                                                                        \
        return findChild<Type*>(QStringLiteral(#Name));                                                      \
    }
VELANTRY_CONTROL(QGroupBox, GroupBox1)
VELANTRY_CONTROL(TestList, Test_List)
VELANTRY_CONTROL(QPushButton, SelAll)
VELANTRY_CONTROL(QPushButton, SelNone)
VELANTRY_CONTROL(QLabel, StaticText1)
VELANTRY_CONTROL(QPushButton, Begin)
VELANTRY_CONTROL(QPushButton, Cancel)
VELANTRY_CONTROL(QLabel, StaticText3)
VELANTRY_CONTROL(QPushButton, cmdHelp)
#undef VELANTRY_CONTROL

void frmSelChart::Test_List_Open() {
    TestList* list = Test_List();
    list->clear();
    const auto& tests = mSubject->Tests;
    QList<QTreeWidgetItem*> rows;
    rows.reserve(static_cast<qsizetype>(tests.size()));
    QTreeWidgetItem* selected = nullptr;
    for (std::size_t i = 0; i < tests.size(); ++i) {
        // Each row's tag is its index in mSubject->Tests; Begin_Action uses the tags to find the
        // tests again after rows have been moved.
        const bool isSelected = static_cast<qint64>(i) == mSelectedTest;
        QTreeWidgetItem* row = list->MakeRow(*tests[i], static_cast<qint64>(i), isSelected);
        if (isSelected)
            selected = row;
        rows.append(row);
    }
    // All rows in one step: a client with thousands of tests opens at once.
    list->addTopLevelItems(rows);
    // The current item is set only after all rows are in the tree, because an item must belong to
    // the list before it can be made current.
    if (selected)
        list->setCurrentItem(selected);
}

bool frmSelChart::Test_List_CellBackgroundPaint(QPainter& g, const QRect& cell, int row, int) {
    // Passes the list's row count along with the row index to the shared test-row painter.
    return TestRows::PaintTestRowBackground(g, cell, row, Test_List()->RowCount());
}

void frmSelChart::SelAll_Action() {
    Test_List()->SetAllChecked(true);
}

void frmSelChart::SelNone_Action() {
    Test_List()->SetAllChecked(false);
}

void frmSelChart::Begin_Action() {
    Module1::tmpTestList.clear();
    // Tags go through at(), which throws for an index outside Tests instead of reading past the
    // end.
    for (const qint64 tag : Test_List()->CheckedTags())
        Module1::tmpTestList.push_back(mSubject->Tests.at(static_cast<std::size_t>(tag)));
    const qint64 count = Module1::tmpNumTests();
    // Eight or more tests are refused with a message and the dialog stays open. The list keeps
    // those tests until the next attempt or a cancel clears it.
    if (count >= 8) {
        Module1::TMB = platform::MsgBox(
            QStringLiteral(
                "You can chart no more than seven tests at once. Please select fewer tests to continue."),
            platform::IconInformation);
    } else if (count < 1) {
        Module1::TMB = platform::MsgBox(QStringLiteral("You must choose at least one test to continue."),
                                        platform::IconInformation);
    } else {
        // On accept, tmpTestList holds the one to seven checked tests for the chart window.
        accept();
    }
}

void frmSelChart::Cancel_Action() {
    reject();
}

// Overrides QDialog::reject, so Cancel, Escape and the title bar's close button all clear the list
// through this one path.
void frmSelChart::reject() {
    Module1::tmpTestList.clear();
    QDialog::reject();
}

void frmSelChart::cmdHelp_Action() {
    HelpSystem::LaunchHelpFile(QStringLiteral("w_selchart.htm"));
}
