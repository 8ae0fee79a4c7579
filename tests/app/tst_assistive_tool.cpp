// The program used with an assistive tool (a screen reader) reading its windows. Qt's accessibility is in use
// as in a session with a screen reader: through its AT-SPI bridge on X11, which finds the accessibility bus
// of the test's own session (testenv::StartAccessibilityBus). The tool's reading is done here as the bridge
// does it for a tool: through the windows' accessible interfaces, the children of each, hidden ones too.
#include "app/Velantry.h"
#include "controls/TestList.h"
#include "platform/FileQuestions.h"
#include "support/Builders.h"
#include "support/ModalDialog.h"
#include "support/TestEnvironment.h"
#include "support/WidgetWaits.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QListView>
#include <QProcessEnvironment>
#include <QToolButton>
#include <QTreeView>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <malloc.h>
#include <memory>

namespace {

// Set for the run of quitAfterFileDialogs' steps: this test program started again, as a process of its own
// whose end is what is tested.
constexpr char StepsVariable[] = "VELANTRY_TEST_QUIT_STEPS";

// In the run of the steps, an object deleted is filled with 0xA5 and its memory never handed out again, so
// that a read of a deleted object (a model, its private data) fails at once, every time: in Qt's own code
// too, which the sanitizer build does not watch. Otherwise such a read finds what the allocator left there or
// what has taken its place since, and ends the program in some runs only. The sanitizer build's allocator,
// which holds freed memory back anyway, is told to fill it the same way.
bool poisonFreed = false;

} // namespace

#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __asan_default_options() {
    return "max_free_fill_size=1048576:free_fill_byte=165";
}
#else
void operator delete(void* memory) noexcept {
    if (!memory)
        return;
    if (poisonFreed) {
        std::memset(memory, 0xA5, malloc_usable_size(memory));
        return;
    }
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    ::operator delete(memory);
}
void operator delete[](void* memory) noexcept {
    ::operator delete(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
    ::operator delete(memory);
}
#endif

namespace {

// The children of `iface`, all at once, as Qt's bridge gives them to a tool (AT-SPI's GetChildren).
QList<QAccessibleInterface*> childrenOf(QAccessibleInterface* iface) {
    QList<QAccessibleInterface*> children;
    for (int i = 0, count = iface->childCount(); i < count; ++i)
        children << iface->child(i);
    return children;
}

// What a screen reader reads of `iface` and of everything below it: the children, hidden ones too, then
// name, role, state and place of each, and so on below each.
void readAll(QAccessibleInterface* iface, int depth = 0) {
    if (!iface || !iface->isValid() || depth > 40)
        return;
    for (QAccessibleInterface* child : childrenOf(iface)) {
        if (!child || !child->isValid())
            continue;
        child->text(QAccessible::Name);
        child->role();
        child->state();
        child->rect();
        readAll(child, depth + 1);
    }
}

void readWindow(QWidget* window) {
    readAll(QAccessible::queryAccessibleInterface(window));
}

// The names of a tree view's rows as the tool reads them: its cells of the first column, in their order.
QStringList namesRead(QTreeView* view) {
    QStringList names;
    for (QAccessibleInterface* cell : childrenOf(QAccessible::queryAccessibleInterface(view))) {
        if (cell && cell->role() == QAccessible::TreeItem && cell->tableCellInterface()->columnIndex() == 0)
            names << cell->text(QAccessible::Name);
    }
    return names;
}

// The ids under which Qt's cache holds the cells (rows and column headers) of `view` that the tool has had.
QList<QAccessible::Id> cellIds(QTreeView* view) {
    QList<QAccessible::Id> ids;
    for (QAccessibleInterface* cell : childrenOf(QAccessible::queryAccessibleInterface(view)))
        ids << QAccessible::uniqueId(cell);
    return ids;
}

bool writeFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("x") == 1;
}

QString documents() {
    return QDir::homePath() + QStringLiteral("/Documents");
}

// The file dialog of File > Export > All Data..., in Documents.
void exportAllData() {
    platform::GetSaveFileName(QStringLiteral("MOLA Data (UTF8) (*.moa)"), documents(),
                              QStringLiteral("Exported Data.moa"), QStringLiteral("moa"),
                              {QStringLiteral(".moa")});
}

// The file dialog of File > Import..., in `folder`.
void import(const QString& folder) {
    platform::GetOpenFileName(QStringLiteral("MOLA Data (*.moa)"), folder);
}

// An open file dialog, as the user works it.
class Dialog {
public:
    explicit Dialog(QFileDialog* dialog)
        : mDialog(dialog), mList(dialog->findChild<QListView*>(QStringLiteral("listView"))),
          mTree(dialog->findChild<QTreeView*>(QStringLiteral("treeView"))) {}

    QTreeView* Tree() const { return mTree; }
    QAbstractItemModel* Model() const { return mList->model(); }
    QModelIndex Root() const { return mList->rootIndex(); }

    // The names of the rows that the list and the detailed view show.
    QStringList Shown() const {
        QStringList names;
        for (int row = 0; row < mList->model()->rowCount(mList->rootIndex()); ++row)
            names << mList->model()->index(row, 0, mList->rootIndex()).data().toString();
        return names;
    }
    // Waits until the folder's sorted listing is `names`.
    bool Lists(const QStringList& names) {
        return mList && mTree &&
               testenv::WaitOn(
                   mDialog, [&] { return Shown() == names; }, 20000);
    }
    // A file `name` appears in the folder `folder`, which then lists `names`.
    bool FileAppears(const QString& folder, const QString& name, const QStringList& names) {
        return writeFile(folder + QLatin1Char('/') + name) && Lists(names);
    }
    void Press(const char* button) { mDialog->findChild<QToolButton*>(QLatin1String(button))->click(); }
    void Click(const QString& name) {
        const QModelIndex entry = mList->model()->index(int(Shown().indexOf(name)), 0, mList->rootIndex());
        QTest::mouseClick(mList->viewport(), Qt::LeftButton, {}, mList->visualRect(entry).center());
    }
    void Escape() {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : mDialog, Qt::Key_Escape);
    }

private:
    QFileDialog* mDialog;
    QListView* mList;
    QTreeView* mTree;
};

const QStringList Listed = {"d.moa", "e.moa", "f.moa", "other.moa"};
const QStringList WithC = {"c.moa", "d.moa", "e.moa", "f.moa", "other.moa"};
const QStringList WithBC = {"b.moa", "c.moa", "d.moa", "e.moa", "f.moa", "other.moa"};

bool makeFolder(const QString& folder) {
    if (!QDir().mkpath(folder))
        return false;
    for (const QString& name : Listed) {
        if (!writeFile(folder + QLatin1Char('/') + name))
            return false;
    }
    return true;
}

} // namespace

// The steps of the tester, in a run of this test program of its own (quitAfterFileDialogs), which then ends.
// The tool reads each dialog when it opens and when its contents change.
class QuitSteps : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QTRY_VERIFY_WITH_TIMEOUT(QAccessible::isActive(), 20000); }

    // File > Export > All Data..., List View, a click on other.moa, Escape. File > Import..., which opens in
    // the list too; files that sort before the others come into the folder, a click on other.moa; Escape.
    void exportThenImport() {
        QVERIFY(makeFolder(documents()));
        const testenv::RealFileDialogs realDialogs;
        QVERIFY(testenv::DriveModal<QFileDialog>(exportAllData, [](QFileDialog* window) {
            Dialog dialog(window);
            QVERIFY(dialog.Lists(Listed));
            readWindow(window);
            dialog.Press("listModeButton");
            dialog.Click(QStringLiteral("other.moa"));
            readWindow(window);
            dialog.Escape();
        }));
        QVERIFY(testenv::DriveModal<QFileDialog>(
            [] { import(documents()); },
            [](QFileDialog* window) {
                Dialog dialog(window);
                QVERIFY(dialog.Lists(Listed));
                readWindow(window);
                // From now on the tool reads the dialog whenever its rows have been sorted, and the user's
                // click comes while the folder's listing grows, before it is sorted again.
                bool clicked = false;
                QObject reader;
                QObject::connect(dialog.Model(), &QAbstractItemModel::layoutChanged, &reader,
                                 [window] { readWindow(window); });
                QObject::connect(dialog.Model(), &QAbstractItemModel::rowsInserted, &reader,
                                 [&](const QModelIndex& parent) {
                                     if (!clicked && parent == dialog.Root()) {
                                         clicked = true;
                                         dialog.Click(QStringLiteral("other.moa"));
                                     }
                                 });
                QVERIFY(dialog.FileAppears(documents(), QStringLiteral("c.moa"), WithC));
                QVERIFY(clicked);
                QVERIFY(dialog.FileAppears(documents(), QStringLiteral("b.moa"), WithBC));
                dialog.Escape();
            }));
    }
};

class TestAssistiveTool : public QObject {
    Q_OBJECT

    // Makes `folder` with the files Listed, opens File > Import... there, shows its detailed view, and hands
    // the dialog to `steps` once the tool has read the rows of that view. False when the dialog did not open.
    static bool inDetailedView(const QString& folder,
                               const std::function<void(QFileDialog*, Dialog&)>& steps) {
        if (!makeFolder(folder))
            return false;
        const testenv::RealFileDialogs realDialogs;
        return testenv::DriveModal<QFileDialog>(
            [&] { import(folder); },
            [&](QFileDialog* window) {
                Dialog dialog(window);
                dialog.Press("detailModeButton");
                QVERIFY(dialog.Lists(Listed));
                QVERIFY(testenv::WaitOn(window, [&] { return namesRead(dialog.Tree()) == Listed; }));
                steps(window, dialog);
            });
    }

private Q_SLOTS:
    void initTestCase() { QTRY_VERIFY_WITH_TIMEOUT(QAccessible::isActive(), 20000); }

    // The file dialog's detailed view, hidden while its list shows: after a file sorted in before the others,
    // the tool reads in each row the name the row shows. (Qt's hidden view lays out its rows again only when
    // it shows again, and handed out cells of the rows as they were, whose indexes the model did not know.)
    void detailedViewCellsNameTheirRows() {
        const QString folder = QDir::homePath() + QStringLiteral("/rows");
        QStringList shown, read;
        QVERIFY(inDetailedView(folder, [&](QFileDialog*, Dialog& dialog) {
            dialog.Press("listModeButton");
            dialog.Click(QStringLiteral("other.moa"));
            QVERIFY(dialog.FileAppears(folder, QStringLiteral("c.moa"), WithC));
            shown = dialog.Shown();
            read = namesRead(dialog.Tree());
        }));
        QCOMPARE(read, shown);
    }

    // A tree view's cells go from Qt's cache with the view: the file dialog's detailed view when the dialog
    // has closed, a test list when its window has closed. (Qt kept every cell it made for a tree view until
    // the application ended, long after the view and its model had gone.)
    void treeCellsGoWithTheView_data() {
        QTest::addColumn<bool>("fileDialog");
        QTest::newRow("file dialog's detailed view") << true;
        QTest::newRow("test list") << false;
    }
    void treeCellsGoWithTheView() {
        QFETCH(bool, fileDialog);
        QList<QAccessible::Id> ids;
        if (fileDialog) {
            QVERIFY(inDetailedView(QDir::homePath() + QStringLiteral("/cells"),
                                   [&](QFileDialog* window, Dialog& dialog) {
                                       readWindow(window);
                                       ids = cellIds(dialog.Tree());
                                   }));
        } else {
            auto window = std::make_unique<QWidget>();
            auto* list = new TestList(window.get());
            for (int row = 0; row < 3; ++row)
                list->AddRow(*testenv::MakeTest(QDateTime(QDate(2021, 3, 5 + row), QTime(14, 7))), row);
            window->show();
            QVERIFY(testenv::WaitOn(list, [list] { return namesRead(list).size() == 3; }));
            readWindow(window.get());
            ids = cellIds(list);
        }
        QVERIFY(!ids.isEmpty());
        for (QAccessible::Id id : std::as_const(ids))
            QVERIFY2(!QAccessible::accessibleInterface(id), QByteArray::number(id).constData());
    }

    // The tester's steps with a screen reader reading the windows (QuitSteps), in a process of their own:
    // the program then ends with status 0. It ended with SIGSEGV at quit: the hidden detailed view, laid
    // out for the click while c.moa still stood at the end of the listing, kept that layout after the
    // listing was sorted, and handed the tool a cell of c.moa's old row, whose index the model did not know.
    // The next sort put that index onto the one of the list's cell for c.moa, the list's reset of its cells
    // made the model forget both, and the model, gone with the dialog, left the cell's index pointing at it:
    // the application's end, which deleted the cell, read the deleted model.
    void quitAfterFileDialogs() {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(StepsVariable), QStringLiteral("1"));
        QString why;
        QVERIFY2(testenv::RunThisProgramAgain(environment, 180000, why), qPrintable(why));
    }
};

// As main() starts the program, in a session with a screen reader: the environment of a test with its session
// and accessibility buses, then the program's own application object, with the tests' hooks for message
// boxes, file dialogs and URLs.
int main(int argc, char** argv) {
    const bool steps = qEnvironmentVariableIsSet(StepsVariable);
    poisonFreed = steps;
    testenv::PrepareEnvironment(VELANTRY_TEST_FUNCTION_TIMEOUT);
    testenv::StartAccessibilityBus();
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    Velantry app(argc, argv);
    testenv::AfterGuiApplication();
    int result = 0;
    if (steps) {
        QuitSteps tc;
        result = QTest::qExec(&tc, argc, argv);
    } else {
        TestAssistiveTool tc;
        result = QTest::qExec(&tc, argc, argv);
    }
    testenv::RemoveHome();
    return result;
}

#include "tst_assistive_tool.moc"
