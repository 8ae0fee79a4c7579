/*
 * Builds and runs the program's main window: a client selector above a list of that client's
 * tests, with buttons and menu commands that add, edit, delete, print, chart, export and import
 * the records held in Module1. Instance creates the one window on first use and runs Event_Open,
 * which loads the data file and fills the selector. Selection flows one way: SortSubjectList
 * refills the selector and calls lstSubjects_Change, which for a new client calls
 * Update_lstSubjects, then SortTestList and Update_lstTests, which decide what is enabled or
 * shown. Other forms are reached through Services::Call, and records pass to and from them in
 * Module1::tmpSubject, tmpTest and tmpTestList.
 */
#include "app/frmSubManager.h"

#include "app/AppSession.h"
#include "app/DataSet.h"
#include "app/HelpSystem.h"
#include "app/ListOrder.h"
#include "app/MenuBar1.h"
#include "app/ProductInfo.h"
#include "app/Services.h"
#include "app/Velantry.h"
#include "app/frmAbout.h"
#include "controls/TestList.h"
#include "controls/TestRows.h"
#include "platform/Desktop.h"
#include "platform/FileQuestions.h"
#include "platform/MessageBox.h"
#include "platform/Paths.h"
#include "records/CompareText.h"
#include "records/FileTypes.h"
#include "records/Module1.h"
#include "records/vbSupportLib.h"
#include "storage/FileSystem.h"
#include "toolkit/Builders.h"
#include "toolkit/Fonts.h"
#include "toolkit/Placement.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStringListModel>
#include <QTreeWidget>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// A QPointer becomes null by itself when the window is deleted, so Existing then returns null
// instead of a dangling pointer, and Instance builds a fresh window.
QPointer<frmSubManager>& sharedWindow() {
    static QPointer<frmSubManager> window;
    return window;
}

// A group box title shows "&" as an access key; a client's name is shown as typed.
QString plainTitle(const QString& text) {
    // Each "&" is doubled: a name "A & B" becomes "A && B", which the group box shows as "A & B"
    // with no access key.
    QString escaped = text;
    escaped.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return escaped;
}

// The test list's column count. Columns 2 to 8 are centred, in the header and in every row;
// columns 0 and 1 keep their default alignment.
constexpr int kColumns = 9;

// The static_cast holds only while the selector keeps the QStringListModel set in CreateControls;
// any other model here would be misread.
QStringListModel* subjectRows(QComboBox* list) {
    return static_cast<QStringListModel*>(list->model());
}

} // namespace

// ---------------------------------------------------------------------------------------------------
// Creation

frmSubManager* frmSubManager::Instance() {
    // The pointer is stored before Event_Open, so that Existing and the Services hooks already
    // find this window while it opens. On a throw the window is marked closed, so Event_Close
    // would neither save nor exit, and is then deleted; the QPointer clears, and a later call
    // builds anew.
    QPointer<frmSubManager>& window = sharedWindow();
    if (!window) {
        auto* created = new frmSubManager();
        window = created;
        try {
            created->Event_Open();
        } catch (...) {
            // A fatal failure while opening: the window never appears.
            created->mClosed = true;
            delete created;
            throw;
        }
    }
    return window;
}

frmSubManager* frmSubManager::Existing() {
    return sharedWindow();
}

// The Services hooks look up Existing on each call rather than capturing this, so once no window
// exists they return an empty subject and -1 instead of reaching a deleted object.
frmSubManager::frmSubManager() {
    setObjectName(QStringLiteral("frmSubManager"));
    setWindowTitle(QStringLiteral("Error: a Title should be here"));
    // Layout: the shared menu bar first, then the window's design.
    setMenuBar(MenuBar1::Instance());
    CreateControls();
    AddMenuHandlers();
    Services::CurrentSubject = [] {
        frmSubManager* window = Existing();
        return window ? window->CurrentSubject() : std::shared_ptr<SubjectData>();
    };
    Services::CurrentTestIndex = [] {
        frmSubManager* window = Existing();
        if (!window)
            return qint64(-1);
        const int row = window->SelectedTestRow();
        return row < 0 ? qint64(-1) : window->FindTestIndex(row);
    };
}

// The QPointer still points here while this destructor body runs, since it clears only in
// QObject's destructor. Only the shared window clears the hooks; deleting any other frmSubManager
// leaves them in place.
frmSubManager::~frmSubManager() {
    if (sharedWindow() == this) {
        Services::CurrentSubject = nullptr;
        Services::CurrentTestIndex = nullptr;
    }
}

// Placement is given a design size of 574×309. Each control's anchors decide how it moves or
// stretches when the window is resized: AnchorAll stretches both ways, AnchorRight | AnchorBottom
// keeps a control at the lower right.
void frmSubManager::CreateControls() {
    using namespace Toolkit;
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("centralWidget"));
    setCentralWidget(central);
    central->setMinimumSize(556, 225);
    auto* place = new Placement(central, QSize(574, 309));
    const QFont buttonFont = Font(QStringLiteral("Arial"), 10);

    auto* frameTests = place->Make<QGroupBox>(central, "FrameTests", 4, 64, 565, 240, AnchorAll);
    frameTests->setTitle(QStringLiteral("Tests stored for [Client]"));
    frameTests->setFont(Font(QStringLiteral("Arial"), 11, true));

    auto* tests = place->Make<TestList>(frameTests, "lstTests", 13, 84, 546, 181, AnchorAll);
    tests->setFont(Font(QStringLiteral("Arial"), 12));
    tests->SetColumns(TestRows::MainTestHeadings(), TestRows::MainTestColumnWidths());
    tests->SetCheckable(false);
    // The callback's result is passed straight back from lstTests_CellBackgroundPaint to the list,
    // which paints the row backgrounds.
    tests->SetBackgroundPaint([this](QPainter& g, const QRect& cell, int row, int column) {
        return lstTests_CellBackgroundPaint(g, cell, row, column);
    });
    connect(tests, &QTreeWidget::itemSelectionChanged, this, &frmSubManager::lstTests_Change);
    // Mouse events of a tree widget arrive at its viewport, so the filter goes there; eventFilter
    // turns double-clicks into lstTests_DoubleClick.
    tests->viewport()->installEventFilter(this);

    struct ButtonDesign {
        const char* name;
        const char* caption;
        QRect rect; // window coordinates
        int anchors;
    };
    const ButtonDesign testButtons[] = {
        {"cmdNewTest", "Add New Test...", QRect(13, 273, 105, 25), AnchorLeft | AnchorBottom},
        {"cmdViewTest", "View/Edit Data...", QRect(291, 273, 113, 25), AnchorRight | AnchorBottom},
        {"cmdChartTest", "Chart...", QRect(410, 273, 77, 25), AnchorRight | AnchorBottom},
        {"cmdDelTest", "Delete", QRect(498, 273, 61, 25), AnchorRight | AnchorBottom},
    };
    // The lambda captures place and buttonFont by reference, so it is used only while
    // CreateControls runs.
    auto makeButton = [&](QWidget* container, const ButtonDesign& design) {
        return Toolkit::Button(place->Make<QPushButton>(container, design.name, design.rect.left(),
                                                        design.rect.top(), design.rect.width(),
                                                        design.rect.height(), design.anchors),
                               QString::fromLatin1(design.caption), buttonFont);
    };
    // Every test button starts disabled; Update_lstTests enables them once a client with a
    // selected test is shown.
    for (const ButtonDesign& design : testButtons)
        makeButton(frameTests, design)->setEnabled(false);
    // Return presses "View/Edit Data..." (keyPressEvent); shown as the default button.
    cmdViewTest()->setDefault(true);
    connect(cmdNewTest(), &QPushButton::clicked, this, &frmSubManager::cmdNewTest_Action);
    connect(cmdViewTest(), &QPushButton::clicked, this, &frmSubManager::cmdViewTest_Action);
    connect(cmdChartTest(), &QPushButton::clicked, this, &frmSubManager::cmdChartTest_Action);
    connect(cmdDelTest(), &QPushButton::clicked, this, &frmSubManager::cmdDelTest_Action);

    auto* label = place->Make<QLabel>(frameTests, "Label1", 215, 277, 69, 21, AnchorRight | AnchorBottom);
    label->setText(QStringLiteral("Selected:"));
    QFont labelFont = QApplication::font();
    labelFont.setBold(true);
    label->setFont(labelFont);
    label->setStyleSheet(QStringLiteral("color: #000000"));
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    auto* frameClients =
        place->Make<QGroupBox>(central, "FrameClients", 4, 4, 565, 56, AnchorLeft | AnchorTop | AnchorRight);
    frameClients->setTitle(QStringLiteral("Clients"));
    frameClients->setFont(Font(QStringLiteral("Arial"), 12, true));

    auto* subjects = place->Make<QComboBox>(frameClients, "lstSubjects", 13, 25, 211, 25,
                                            AnchorLeft | AnchorTop | AnchorRight);
    subjects->setFont(Font(QStringLiteral("Helvetica"), 12));
    // The rows are one list of names, set in one step however many clients there are.
    subjects->setModel(new QStringListModel(subjects));
    // The selector keeps its placed size and its rows are all one height: neither its size nor its list
    // measures every name (tens of thousands of clients).
    subjects->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    if (auto* rows = qobject_cast<QListView*>(subjects->view()))
        rows->setUniformItemSizes(true);
    connect(subjects, &QComboBox::currentIndexChanged, this, [this] { lstSubjects_Change(); });

    // The four client buttons open 2 pixels below their designed top edge (25), at 27.
    const ButtonDesign clientButtons[] = {
        {"cmdAddSubject", "New...", QRect(233, 27, 51, 25), AnchorTop | AnchorRight},
        {"cmdPrintData", "Print Data", QRect(291, 27, 70, 25), AnchorTop | AnchorRight},
        {"cmdEditSubject", "Edit Selected...", QRect(367, 27, 93, 25), AnchorTop | AnchorRight},
        {"cmdDelSubject", "Delete Selected", QRect(466, 27, 95, 25), AnchorTop | AnchorRight},
    };
    // The address comparison picks the first array element, so only "New..." starts enabled; the
    // other client buttons wait for Update_lstSubjects to find a selected client.
    for (const ButtonDesign& design : clientButtons)
        makeButton(frameClients, design)->setEnabled(&design == &clientButtons[0]);
    connect(cmdAddSubject(), &QPushButton::clicked, this, &frmSubManager::cmdAddSubject_Action);
    connect(cmdPrintData(), &QPushButton::clicked, this, &frmSubManager::cmdPrintData_Action);
    connect(cmdEditSubject(), &QPushButton::clicked, this, &frmSubManager::cmdEditSubject_Action);
    connect(cmdDelSubject(), &QPushButton::clicked, this, &frmSubManager::cmdDelSubject_Action);

    // Tab order follows creation order inside each group box; the clients come first for the user.
    setTabOrder(subjects, cmdAddSubject());
    // These calls chain across the two group boxes, so Tab moves from the last client button to
    // the test list.
    setTabOrder(cmdAddSubject(), cmdPrintData());
    setTabOrder(cmdPrintData(), cmdEditSubject());
    setTabOrder(cmdEditSubject(), cmdDelSubject());
    setTabOrder(cmdDelSubject(), tests);
    setTabOrder(tests, cmdNewTest());
    setTabOrder(cmdNewTest(), cmdViewTest());
    setTabOrder(cmdViewTest(), cmdChartTest());
    setTabOrder(cmdChartTest(), cmdDelTest());

    // The menu bar's height is added, so the area below the menu bar gets the designed 309 pixels.
    resize(574, 309 + menuBar()->sizeHint().height());
}

void frmSubManager::AddMenuHandlers() {
    // Each handler is a member-function pointer called through this. The bool the handlers return
    // is dropped by the connection. Help is connected on its own because its handler takes an item
    // index.
    auto on = [this](QAction* action, auto handler) {
        connect(action, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    };
    on(mnuAbout(), &frmSubManager::_mnuAbout_Action);
    connect(mnuHelp(0), &QAction::triggered, this, [this] { _mnuHelp_Action(0); });
    on(mnuSortFirst(), &frmSubManager::_mnuSortFirst_Action);
    on(mnuSortLast(), &frmSubManager::_mnuSortLast_Action);
    on(mnuVisitWeb(), &frmSubManager::_mnuVisitWeb_Action);
    on(FileExportAllData(), &frmSubManager::_FileExportAllData_Action);
    on(FileExportSubjects(), &frmSubManager::_FileExportSubjects_Action);
    on(FileExportTests(), &frmSubManager::_FileExportTests_Action);
    on(FileImport(), &frmSubManager::_FileImport_Action);
    on(FileShowClientContactInfo(), &frmSubManager::_FileShowClientContactInfo_Action);
    on(FileCreateEmailMailingList(), &frmSubManager::_FileCreateEmailMailingList_Action);
    // Exit closes the main window, which saves and ends the program.
    connect(FileQuit(), &QAction::triggered, this, &QWidget::close);
}

// ---------------------------------------------------------------------------------------------------
// Accessors

#define VELANTRY_CONTROL(Type, Name)                                                                         \
    Type* frmSubManager::Name() const {                                                                      \
        return findChild<Type*>(QStringLiteral(#Name));                                                      \
    }
// Each accessor searches the window's children by object name on every call, so these names must
// match those in CreateControls exactly; a renamed control makes its accessor return null.
VELANTRY_CONTROL(QGroupBox, FrameTests)
VELANTRY_CONTROL(TestList, lstTests)
VELANTRY_CONTROL(QPushButton, cmdNewTest)
VELANTRY_CONTROL(QPushButton, cmdViewTest)
VELANTRY_CONTROL(QPushButton, cmdChartTest)
VELANTRY_CONTROL(QPushButton, cmdDelTest)
VELANTRY_CONTROL(QLabel, Label1)
VELANTRY_CONTROL(QGroupBox, FrameClients)
VELANTRY_CONTROL(QComboBox, lstSubjects)
VELANTRY_CONTROL(QPushButton, cmdAddSubject)
VELANTRY_CONTROL(QPushButton, cmdPrintData)
VELANTRY_CONTROL(QPushButton, cmdEditSubject)
VELANTRY_CONTROL(QPushButton, cmdDelSubject)
#undef VELANTRY_CONTROL

#define VELANTRY_MENU_ITEM(Name)                                                                             \
    QAction* frmSubManager::Name() const {                                                                   \
        auto* bar = qobject_cast<MenuBar1*>(menuBar());                                                      \
        return bar ? bar->Item(QStringLiteral(#Name)) : nullptr;                                             \
    }
VELANTRY_MENU_ITEM(mnuAbout)
VELANTRY_MENU_ITEM(mnuVisitWeb)
VELANTRY_MENU_ITEM(FileCreateEmailMailingList)
VELANTRY_MENU_ITEM(FileShowClientContactInfo)
VELANTRY_MENU_ITEM(FileQuit)
VELANTRY_MENU_ITEM(FileImport)
VELANTRY_MENU_ITEM(FileExportTests)
VELANTRY_MENU_ITEM(FileExportSubjects)
VELANTRY_MENU_ITEM(FileExportAllData)
VELANTRY_MENU_ITEM(mnuSortLast)
VELANTRY_MENU_ITEM(mnuSortFirst)
#undef VELANTRY_MENU_ITEM

QAction* frmSubManager::mnuHelp(int index) const {
    // The Help items share one name in MenuBar1 and are told apart by index; with no MenuBar1 on
    // the window this returns null.
    auto* bar = qobject_cast<MenuBar1*>(menuBar());
    return bar ? bar->Item(QStringLiteral("mnuHelp"), index) : nullptr;
}

// The selector's row is used directly as an index into Module1::Subjects, so the selector's rows
// must stay in the order of that vector. A row of -1, or one past the end, gives null.
std::shared_ptr<SubjectData> frmSubManager::CurrentSubject() const {
    const int row = lstSubjects()->currentIndex();
    if (row < 0 || row >= static_cast<int>(Module1::Subjects.size()))
        return nullptr;
    return Module1::Subjects[static_cast<std::size_t>(row)];
}

// Returns the row of the first selected item, or -1 when nothing is selected.
int frmSubManager::SelectedTestRow() const {
    const QList<QTreeWidgetItem*> selected = lstTests()->selectedItems();
    return selected.isEmpty() ? -1 : lstTests()->indexOfTopLevelItem(selected.constFirst());
}

// ---------------------------------------------------------------------------------------------------
// Opening, closing, activation

void frmSubManager::Event_Open() {
    // With no application object, as in tests, the version falls back to ProductInfo::Version().
    Velantry* application = App();
    Module1::ProgramVersion =
        ProductInfo::VersionText(application ? application->Session.Version() : ProductInfo::Version());
    setWindowTitle(QStringLiteral("MOLA Data Zivezovu and Storage ") + Module1::ProgramVersion);
    FileShowClientContactInfo()->setVisible(false);
    FileCreateEmailMailingList()->setVisible(false);
    // Closing the last window ends the event loop; closeEvent saves first through Event_Close.
    QApplication::setQuitOnLastWindowClosed(true);
    // Centres the header of columns 2 to 8, matching the rows that SortTestList centres.
    for (int c = 2; c < kColumns; ++c)
        lstTests()->headerItem()->setTextAlignment(c, Qt::AlignCenter);

    // Both end the program at once (velantry::ExitProgram) after showing their message when the data
    // folder or file cannot be used; nothing is saved then.
    FileSystem::GetAppDataItems();
    FileSystem::LoadDAT();
    // A missing help folder is reported there; the program goes on without help pages.
    HelpSystem::InitHelpFiles();

    // The check marks show the sort setting as it stands after the data is loaded.
    mnuSortLast()->setChecked(Module1::SortSubjectsByLastName);
    mnuSortFirst()->setChecked(!Module1::SortSubjectsByLastName);
    // Position 1 is 1-based: the client first in Module1::Subjects before sorting is selected,
    // wherever the sort puts it.
    SortSubjectList(1);
}

// Both closeEvent and direct calls reach this method; mClosed makes it run once, so the data is
// saved at most once. exit(0) ends the event loop, and RunProgram goes on from there.
void frmSubManager::Event_Close() {
    if (mClosed)
        return;
    mClosed = true;
    if (Module1::Save_On_Exit)
        app::SaveDataFileAtClose();
    QCoreApplication::exit(0);
}

// Each time the main window is activated again, any open chart or printout that Module1 flags as
// showing is closed through Services.
void frmSubManager::Event_Activate() {
    if (Module1::ShowingPrintC)
        Services::Call(Services::CloseChart);
    if (Module1::ShowingPrintS)
        Services::Call(Services::CloseClientPrintout);
    if (Module1::ShowingPrintContact)
        Services::Call(Services::CloseContactPrintout);
}

void frmSubManager::closeEvent(QCloseEvent* event) {
    Event_Close();
    event->accept();
}

bool frmSubManager::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate)
        Event_Activate();
    return QMainWindow::event(event);
}

// Only the keypad modifier is masked out, so Shift+Return or Ctrl+Return go to the normal
// handling. The key is accepted even when "View/Edit Data..." is disabled, so it goes no further.
void frmSubManager::keyPressEvent(QKeyEvent* event) {
    // Return, or Enter on the keypad (which carries the keypad modifier), presses the default button.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        if (cmdViewTest()->isEnabled())
            cmdViewTest()->click();
        event->accept();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

bool frmSubManager::eventFilter(QObject* watched, QEvent* event) {
    // Returning true keeps the tree's own double-click handling from running as well.
    if (watched == lstTests()->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        lstTests_DoubleClick();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------------
// Client selector

void frmSubManager::SortSubjectList(qint64 sel, bool sorted) {
    // sel is a 1-based position in Module1::Subjects before any sorting; 0, or a value past the
    // count, selects the first row. The model is emptied with signals blocked, so no change
    // handler sees the empty list.
    QComboBox* list = lstSubjects();
    {
        const QSignalBlocker blocker(list);
        subjectRows(list)->setStringList({});
    }
    auto& subjects = Module1::Subjects;
    const qint64 count = Module1::NumSubjects();
    // With no clients the method returns before lstSubjects_Change, so the buttons are not updated
    // here; callers that can reach this case call Update_lstSubjects themselves.
    if (count <= 0) {
        FileExportAllData()->setVisible(false);
        FileExportSubjects()->setVisible(false);
        FileExportTests()->setVisible(false);
        // The next client shown sets the window up afresh, whatever its name.
        mLastSubject.reset();
        LastSubject.clear();
        return;
    }
    // The client to select is remembered by identity, so that two clients of one full name never mix.
    std::shared_ptr<SubjectData> key;
    // Example: sel 3 with 5 clients keeps Subjects[2]; once sorted, IndexOf finds that object's
    // new row, say 0.
    if (sel >= 1 && sel <= count)
        key = subjects[static_cast<std::size_t>(sel - 1)];
    // With sorted true the names are only read (ListOrder::SubjectNames); otherwise
    // ListOrder::SortSubjects produces them. Either way the row is looked up afterwards, in the
    // order the vector now has.
    const QStringList names = sorted ? ListOrder::SubjectNames(subjects) : ListOrder::SortSubjects(subjects);
    qint64 row = key ? ListOrder::IndexOf(subjects, key) : 0;
    // A client no longer found falls back to the first row.
    if (row < 0)
        row = 0;
    {
        const QSignalBlocker blocker(list);
        // Signals stay blocked while the names and the row are set, so lstSubjects_Change runs
        // exactly once, in the call below.
        subjectRows(list)->setStringList(names);
        list->setCurrentIndex(static_cast<int>(row));
    }
    // Setting the row from code counts as a change of selection, as a choice by the user does.
    lstSubjects_Change();
}

// A refresh happens when the client object or its shown name differs from the last one handled.
// Choosing the same unchanged client again does nothing. Renaming a client changes the text and
// refreshes. mLastSubject does not keep a deleted client alive: once expired it locks to null,
// which differs.
void frmSubManager::lstSubjects_Change() {
    const int row = lstSubjects()->currentIndex();
    if (row < 0)
        return;
    const std::shared_ptr<SubjectData> subject = CurrentSubject();
    const QString text = lstSubjects()->itemText(row);
    if (subject != mLastSubject.lock() || !CompareText::Equal(text, LastSubject)) {
        Update_lstSubjects(0);
        mLastSubject = subject;
        LastSubject = text;
    }
}

// sel is passed on to SortTestList as the 1-based position of the test to select. Update_lstTests
// runs at the end in both branches, so the test buttons always match the list.
void frmSubManager::Update_lstSubjects(qint64 sel) {
    const int row = lstSubjects()->currentIndex();
    if (row == -1) {
        cmdNewTest()->setEnabled(false);
        cmdEditSubject()->setEnabled(false);
        cmdDelSubject()->setEnabled(false);
        cmdPrintData()->setEnabled(false);
        FileExportTests()->setVisible(false);
        FileExportSubjects()->setVisible(false);
        FileExportAllData()->setVisible(false);
        FileCreateEmailMailingList()->setVisible(false);
        FileShowClientContactInfo()->setVisible(false);
        const QSignalBlocker blocker(lstTests());
        lstTests()->clear();
    } else {
        cmdEditSubject()->setEnabled(true);
        cmdDelSubject()->setEnabled(true);
        cmdNewTest()->setEnabled(true);
        cmdPrintData()->setEnabled(true);
        // The Export Tests item is only ever shown here; SortTestList then sets it again from the
        // number of tests.
        if (CurrentSubject()->NumTests() >= 1)
            FileExportTests()->setVisible(true);
        FileExportSubjects()->setVisible(true);
        FileExportAllData()->setVisible(true);
        FileCreateEmailMailingList()->setVisible(true);
        FileShowClientContactInfo()->setVisible(true);
        // The title is escaped so that an "&" in a client's name is shown as typed.
        FrameTests()->setTitle(QStringLiteral("Tests stored for ") +
                               plainTitle(lstSubjects()->itemText(row)));
        SortTestList(sel);
    }
    Update_lstTests();
}

// ---------------------------------------------------------------------------------------------------
// Test list

void frmSubManager::SortTestList(qint64 sel) {
    // sel is a 1-based position in the client's Tests before sorting. The test is kept as an
    // object, then found again by IndexOf after ListOrder::SortTests reorders the vector.
    const std::shared_ptr<SubjectData> subject = CurrentSubject();
    if (!subject)
        return;
    auto& tests = subject->Tests;
    const qint64 count = subject->NumTests();
    // The test to select is remembered by identity: of several tests with one date and time, the one
    // just added or edited stays selected.
    std::shared_ptr<TestData> key;
    if (sel >= 1 && sel <= count)
        key = tests[static_cast<std::size_t>(sel - 1)];
    ListOrder::SortTests(tests);

    TestList* list = lstTests();
    // Signals stay blocked through the refill and the selection; lstTests_Change is called once,
    // at the end.
    const QSignalBlocker blocker(list);
    list->clear();
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<qsizetype>(count));
    for (qint64 r = 0; r < count; ++r) {
        // Each row's tag is its index r in the sorted Tests, which FindTestIndex later reads back.
        QTreeWidgetItem* item = list->MakeRow(*tests[static_cast<std::size_t>(r)], r);
        for (int c = 2; c < kColumns; ++c)
            item->setTextAlignment(c, Qt::AlignCenter);
        // Only the first row, the first test in the sorted order, is shown in bold.
        if (r == 0) {
            QFont bold = list->font();
            bold.setBold(true);
            for (int c = 0; c < kColumns; ++c)
                item->setFont(c, bold);
        }
        items.append(item);
    }
    list->addTopLevelItems(items);
    qint64 row = -1;
    // With sel 0, or no test at that position, the last row is selected: 4 tests select row 3. A
    // key that IndexOf no longer finds leaves nothing selected.
    if (sel != 0 && key)
        row = ListOrder::IndexOf(tests, key);
    else if (count > 0)
        row = count - 1;
    if (row >= 0)
        list->setCurrentItem(list->topLevelItem(static_cast<int>(row)));
    FileExportTests()->setVisible(count >= 1);
    // The row selected from code counts as a change of selection.
    lstTests_Change();
}

void frmSubManager::Update_lstTests() {
    // The View, Delete and Chart buttons need both a row and a selection.
    const bool enable = lstTests()->topLevelItemCount() > 0 && SelectedTestRow() >= 0;
    cmdViewTest()->setEnabled(enable);
    cmdDelTest()->setEnabled(enable);
    cmdChartTest()->setEnabled(enable);
}

// Reads the tag, which is the index in the client's Tests; cmdDelTest_Action renumbers the tags,
// so they stay true after a deletion.
qint64 frmSubManager::FindTestIndex(int row) const {
    return lstTests()->Tag(row);
}

void frmSubManager::lstTests_DoubleClick() {
    // Charting needs a client; with none the list is empty and there is nothing to chart.
    if (CurrentSubject())
        Run_ChartTest();
}

void frmSubManager::lstTests_Change() {
    Update_lstTests();
}

bool frmSubManager::lstTests_CellBackgroundPaint(QPainter& g, const QRect& cell, int row,
                                                 int /*column*/) const {
    // The column is ignored: a row's background depends only on its row and the row count.
    return TestRows::PaintTestRowBackground(g, cell, row, lstTests()->RowCount());
}

// ---------------------------------------------------------------------------------------------------
// Client commands

void frmSubManager::cmdAddSubject_Action() {
    // A new blank record goes into tmpSubject, and the client form fills it in. A negative result
    // from AddClient changes nothing; otherwise the 0-based index plus 1 becomes SortSubjectList's
    // position, with sorted true.
    Module1::tmpSubject = std::make_shared<SubjectData>();
    Services::Call(Services::ShowClientForm);
    const qint64 added = DataSet::AddClient(Module1::tmpSubject);
    if (added >= 0)
        SortSubjectList(added + 1, true);
}

void frmSubManager::cmdPrintData_Action() {
    Module1::tmpSubject = CurrentSubject();
    Services::Call(Services::ShowClientPrintout);
}

void frmSubManager::cmdEditSubject_Action() {
    const int row = lstSubjects()->currentIndex();
    if (row < 0)
        return;
    Module1::tmpSubject = CurrentSubject();
    Services::Call(Services::ShowClientForm);
    // The client form edits tmpSubject, which points at the client itself. The 0-based index
    // returned by ReplaceClient, plus 1, selects the client again; a result of -1 gives 0, the
    // first row.
    SortSubjectList(DataSet::ReplaceClient(row, Module1::tmpSubject) + 1, true);
}

void frmSubManager::cmdDelSubject_Action() {
    const int row = lstSubjects()->currentIndex();
    if (row < 0)
        return;
    // DefaultSecond makes No the default answer; only Yes goes on to delete.
    const int answer =
        platform::MsgBox(QStringLiteral("Are you ABSOLUTELY sure you want to delete this client? All of "
                                        "this client's info and all their test data will be lost if "
                                        "you click Yes!"),
                         platform::StyleYesNo | platform::IconExclamation | platform::DefaultSecond,
                         QStringLiteral("Caution"));
    if (answer != platform::AnswerYes)
        return;
    DataSet::DeleteClient(row);
    if (Module1::NumSubjects() == 0) {
        // With no clients left, SortSubjectList returns early; Update_lstSubjects, seeing row -1,
        // then disables the buttons and empties the test list.
        SortSubjectList(0);
        Update_lstSubjects(0);
    } else {
        // The deleted row's index as a position selects the client just above it (the first row when
        // the first client was deleted).
        SortSubjectList(row);
        Update_lstSubjects(0);
    }
}

// ---------------------------------------------------------------------------------------------------
// Test commands

void frmSubManager::cmdNewTest_Action() {
    const std::shared_ptr<SubjectData> subject = CurrentSubject();
    if (!subject)
        return;
    // ChartNow starts false; the test form may set it, and a chart then follows the save. A new
    // test starts with the client's BMI result and Debris 1.
    Module1::ChartNow = false;
    auto test = std::make_shared<TestData>();
    test->BMIValue = subject->BMIResult;
    test->Debris = 1;
    Module1::tmpTest = test;
    Services::Call(Services::ShowTestForm);
    // A negative result means nothing was added; otherwise the index plus 1 selects the new test.
    const qint64 added = DataSet::AddTest(*subject, Module1::tmpTest);
    if (added >= 0)
        SortTestList(added + 1);
    if (Module1::ChartNow)
        Run_ChartTest();
}

void frmSubManager::cmdViewTest_Action() {
    const std::shared_ptr<SubjectData> subject = CurrentSubject();
    const int row = SelectedTestRow();
    if (!subject || row < 0)
        return;
    Module1::ChartNow = false;
    const qint64 index = FindTestIndex(row);
    // The tag is checked against the current count before any vector is indexed.
    if (index < 0 || index >= subject->NumTests())
        return;
    // The form works on a copy, so the stored test changes only through ReplaceTest.
    SetTest(Module1::tmpTest, *subject->Tests[static_cast<std::size_t>(index)]);
    Services::Call(Services::ShowTestForm);
    // The edited copy is stored back in every case, as a record of its own.
    std::shared_ptr<TestData> stored;
    if (Module1::tmpTest)
        SetTest(stored, *Module1::tmpTest);
    // The index returned by ReplaceTest, plus 1, selects the replaced test again after sorting.
    SortTestList(DataSet::ReplaceTest(*subject, index, stored) + 1);
    if (Module1::ChartNow)
        Run_ChartTest();
}

void frmSubManager::cmdChartTest_Action() {
    Run_ChartTest();
}

void frmSubManager::Run_ChartTest() {
    // The selection window leaves its choice here; start from none, so that a window closed without a
    // choice charts nothing rather than an earlier choice.
    Module1::tmpTestList.clear();
    // The selection window leaves its choice in tmpTestList; an empty choice shows no chart.
    Services::Call(Services::ShowChartSelection);
    if (Module1::tmpNumTests() == 0)
        return;
    Services::Call(Services::ShowChart);
}

void frmSubManager::cmdDelTest_Action() {
    const std::shared_ptr<SubjectData> subject = CurrentSubject();
    const int row = SelectedTestRow();
    if (!subject || row < 0)
        return;
    const int answer = platform::MsgBox(
        QStringLiteral(
            "Are you sure you want to delete this test? All of the test data will be lost if you click Yes."),
        platform::StyleYesNo | platform::IconExclamation | platform::DefaultSecond,
        QStringLiteral("Caution"));
    if (answer != platform::AnswerYes)
        return;
    const qint64 index = FindTestIndex(row);
    if (index < 0 || index >= subject->NumTests())
        return;
    // The list is patched in place rather than rebuilt, so the sort order and the scroll position
    // stay as they were.
    DataSet::DeleteTest(*subject, index);

    TestList* list = lstTests();
    {
        const QSignalBlocker blocker(list);
        // takeTopLevelItem hands the item to the caller, so it is deleted here. Example: with 5
        // rows and row 2 deleted, the old rows 3 and 4 become rows 2 and 3 with tags 2 and 3; this
        // relies on each row r showing test r.
        delete list->takeTopLevelItem(row);
        // Every row's tag is again the index of the test it shows, and the first row is bold.
        for (int r = row; r < list->RowCount(); ++r)
            list->SetTag(r, r);
        if (row == 0 && list->topLevelItemCount() > 0) {
            QFont bold = list->font();
            bold.setBold(true);
            for (int c = 0; c < kColumns; ++c)
                list->topLevelItem(0)->setFont(c, bold);
        }
    }
    // With no tests left, Update_lstSubjects rebuilds the list through SortTestList, which hides
    // Export Tests and disables the test buttons.
    if (subject->NumTests() == 0) {
        Update_lstSubjects(0);
    } else {
        // The test that moved into the deleted row is selected (the new last row when the last was deleted).
        const int next = std::min(row, list->topLevelItemCount() - 1);
        {
            const QSignalBlocker blocker(list);
            list->setCurrentItem(list->topLevelItem(next));
        }
        lstTests_Change();
    }
}

// dst always gets a new object built from src and never shares src; dst's former object is
// released as its last owner goes.
void frmSubManager::SetTest(std::shared_ptr<TestData>& dst, const TestData& src) {
    dst = std::make_shared<TestData>(src);
}

// ---------------------------------------------------------------------------------------------------
// Menu commands

void frmSubManager::sortBy(bool lastName) {
    // sorted is left at false, so SortSubjectList sorts the clients again in the new order and
    // selects the first row.
    mnuSortFirst()->setChecked(!lastName);
    mnuSortLast()->setChecked(lastName);
    Module1::SortSubjectsByLastName = lastName;
    SortSubjectList(0);
}

// The returned false is dropped by the connection made in AddMenuHandlers.
bool frmSubManager::_mnuSortFirst_Action() {
    sortBy(false);
    return false;
}

bool frmSubManager::_mnuSortLast_Action() {
    sortBy(true);
    return false;
}

bool frmSubManager::_FileExportAllData_Action() {
    // The suggested file name carries today's date as yyyy-MM-dd. An empty path means the dialog
    // was cancelled. When the path lacks ".moa" it is added: "backup" becomes "backup.moa".
    const QString suggested = QStringLiteral("Exported Data (") +
                              vbSupportLib::Now().date().toString(QStringLiteral("yyyy-MM-dd")) +
                              QStringLiteral(").moa");
    QString path = platform::GetSaveFileName(FileTypes::DialogFilter(QStringLiteral("MOLA Data (UTF8)")),
                                             platform::Paths::StartFolder(), suggested, QStringLiteral("moa"),
                                             {QStringLiteral(".moa")});
    if (path.isEmpty())
        return true;
    if (!FileTypes::HasExtension(path, QStringLiteral(".moa")))
        path += QStringLiteral(".moa");
    // Refused as a cancelled dialog is: nothing is written.
    if (FileSystem::RefusedAsExport(path))
        return true;
    // Returns true for a cancelled or refused export and false once written; the menu connection
    // ignores the value.
    FileSystem::SaveDAT(path);
    return false;
}

void frmSubManager::refreshAfterClientExchange() {
    // The client now at the selected row's former position stays current (the first when none is).
    SortSubjectList(DataSet::FinishClientExchange(lstSubjects()->currentIndex()) + 1, true);
    // The test list is rebuilt here even if lstSubjects_Change found the same client;
    // Update_lstSubjects then sets the buttons, including the case of no clients left.
    if (Module1::NumSubjects() >= 1)
        SortTestList(0);
    Update_lstSubjects(0);
}

bool frmSubManager::_FileExportSubjects_Action() {
    Services::Call(Services::ShowExportSubjects);
    refreshAfterClientExchange();
    return false;
}

bool frmSubManager::_FileExportTests_Action() {
    const std::shared_ptr<SubjectData> subject = CurrentSubject();
    if (!subject)
        return false;
    Services::Call(Services::ShowExportTests);
    // After the export form, the client's tests are finished and the list is rebuilt with its last
    // test selected.
    DataSet::FinishTestExport(*subject);
    SortTestList(0);
    Update_lstSubjects(0);
    return false;
}

bool frmSubManager::_FileImport_Action() {
    Services::Call(Services::ImportDAT);
    refreshAfterClientExchange();
    return false;
}

bool frmSubManager::_FileShowClientContactInfo_Action() {
    Services::Call(Services::ShowContactPrintout);
    return false;
}

bool frmSubManager::_FileCreateEmailMailingList_Action() {
    Services::Call(Services::ShowMailingList);
    return false;
}

bool frmSubManager::_mnuAbout_Action() {
    frmAbout::ShowModal();
    return false;
}

bool frmSubManager::_mnuHelp_Action(int /*index*/) {
    // The index is ignored: every Help item opens the same start page.
    HelpSystem::LaunchHelpFile(QStringLiteral("index.htm"));
    return false;
}

bool frmSubManager::_mnuVisitWeb_Action() {
    // The product web page opens with the system's handler, as the about box's link does.
    platform::OpenUrl(QUrl(ProductInfo::WebPage));
    return false;
}
