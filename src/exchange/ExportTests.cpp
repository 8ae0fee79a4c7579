#include "exchange/ExportTests.h"

#include "app/HelpSystem.h"
#include "app/Services.h"
#include "controls/TestList.h"
#include "exchange/ExportRun.h"
#include "records/Module1.h"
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

template <typename T> T* childNamed(const QObject* window, const char* name) {
    return window->findChild<T*>(QString::fromLatin1(name));
}

std::shared_ptr<SubjectData> currentClient() {
    return Services::CurrentSubject ? Services::CurrentSubject() : nullptr;
}

QPushButton* button(Toolkit::Placement& place, QWidget* window, const char* name, const QString& text,
                    int left, int top, int width, int height, bool bold) {
    auto* b = place.Make<QPushButton>(window, name, left, top, width, height, AnchorRight | AnchorBottom);
    b->setText(text);
    b->setFont(Font(QStringLiteral("Tahoma"), 11, bold));
    // No button is pressed by Return.
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}
} // namespace

ExportTests* ExportTests::Instance() {
    return Toolkit::SharedInstance<ExportTests>([](QWidget* parent) { return new ExportTests(parent); });
}

void ExportTests::ShowModal() {
    Toolkit::ShowSharedModal<ExportTests>([](QWidget* parent) { return new ExportTests(parent); });
}

ExportTests::ExportTests(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Export Tests"));
    // No button answers Return or Escape.
    Toolkit::IgnoreKeys(this, {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape});
    // Movable and resizable, close and minimise buttons, no maximise button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinimizeButtonHint);
    setModal(true);
    resize(605, 265);
    setMinimumSize(583, 189);
    setMaximumSize(32000, 32000);
    buildControls();
    Test_List_Open();
}

ExportTests::~ExportTests() = default;

void ExportTests::buildControls() {
    auto* place = new Toolkit::Placement(this, QSize(605, 265));
    const QFont tahoma11 = Font(QStringLiteral("Tahoma"), 11);

    auto* group = place->Make<QGroupBox>(this, "GroupBox1", 15, 15, 575, 204, AnchorAll);
    group->setTitle(QStringLiteral("Tests"));
    group->setFont(tahoma11);
    // The dialogs' nine columns, a check box in the first; no column is centred.
    auto* list = place->Make<TestList>(group, "Test_List", 21, 33, 563, 180, AnchorAll);
    list->setFont(Font(QStringLiteral("Arial"), 12));

    const int leftBottom = AnchorLeft | AnchorBottom;
    auto* all = place->Make<QPushButton>(this, "SelAll", 65, 228, 36, 20, leftBottom);
    auto* none = place->Make<QPushButton>(this, "SelNone", 108, 228, 46, 20, leftBottom);
    all->setText(QStringLiteral("All"));
    none->setText(QStringLiteral("None"));
    for (QPushButton* b : {all, none}) {
        b->setFont(tahoma11);
        b->setAutoDefault(false);
    }
    auto* deleteToo = place->Make<QCheckBox>(this, "ckDeleteToo", 166, 228, 150, 20, leftBottom);
    deleteToo->setText(QStringLiteral("Delete exported tests"));
    deleteToo->setFont(tahoma11);
    deleteToo->setToolTip(
        QStringLiteral("If checked, the tests which you export will also be removed from your "
                       "database. This can be used to prune and backup old data."));
    auto* select = place->Make<QLabel>(this, "StaticText1", 15, 227, 63, 20, leftBottom);
    select->setText(QStringLiteral("Select:"));
    select->setFont(Font(QStringLiteral("Tahoma"), 12));
    QPushButton* begin =
        button(*place, this, "Begin", QStringLiteral("Export Checked Tests"), 357, 226, 147, 25, true);
    QPushButton* cancel = button(*place, this, "Cancel", QStringLiteral("Cancel"), 510, 226, 80, 25, true);
    QPushButton* help = button(*place, this, "cmdHelp", QStringLiteral("?"), 325, 229, 26, 20, false);
    help->setToolTip(QStringLiteral("Help"));

    const QList<QWidget*> order = {list, all, none, deleteToo, begin, cancel, help};
    for (qsizetype i = 0; i + 1 < order.size(); ++i)
        setTabOrder(order[i], order[i + 1]);

    connect(all, &QPushButton::clicked, this, [this] { SelAll_Action(); });
    connect(none, &QPushButton::clicked, this, [this] { SelNone_Action(); });
    connect(begin, &QPushButton::clicked, this, [this] { Begin_Action(); });
    connect(cancel, &QPushButton::clicked, this, [this] { Cancel_Action(); });
    connect(help, &QPushButton::clicked, this, [this] { cmdHelp_Action(); });
}

QGroupBox* ExportTests::GroupBox1() const {
    return childNamed<QGroupBox>(this, "GroupBox1");
}
TestList* ExportTests::Test_List() const {
    return childNamed<TestList>(this, "Test_List");
}
QPushButton* ExportTests::SelAll() const {
    return childNamed<QPushButton>(this, "SelAll");
}
QPushButton* ExportTests::SelNone() const {
    return childNamed<QPushButton>(this, "SelNone");
}
QCheckBox* ExportTests::ckDeleteToo() const {
    return childNamed<QCheckBox>(this, "ckDeleteToo");
}
QLabel* ExportTests::StaticText1() const {
    return childNamed<QLabel>(this, "StaticText1");
}
QPushButton* ExportTests::Begin() const {
    return childNamed<QPushButton>(this, "Begin");
}
QPushButton* ExportTests::Cancel() const {
    return childNamed<QPushButton>(this, "Cancel");
}
QPushButton* ExportTests::cmdHelp() const {
    return childNamed<QPushButton>(this, "cmdHelp");
}

void ExportTests::Test_List_Open() {
    // One checked row per test of the current client, row n tagged n; without a current client the list
    // stays empty.
    if (const std::shared_ptr<SubjectData> client = currentClient())
        Test_List()->Fill(client->Tests, true);
}

void ExportTests::SelAll_Action() {
    Test_List()->SetAllChecked(true);
}

void ExportTests::SelNone_Action() {
    Test_List()->SetAllChecked(false);
}

void ExportTests::Begin_Action() {
    // Without a current client the list is empty and the press ends in the notice.
    const std::shared_ptr<SubjectData> client = currentClient();
    SubjectData noClient;
    const TestList* list = Test_List();
    QList<ExportRun::TestRow> rows;
    for (int r = 0; r < list->RowCount(); ++r)
        rows.append({list->Tag(r), list->IsChecked(r)});
    const ExportRun::Result result =
        ExportRun::ExportTests(client ? *client : noClient, rows, ckDeleteToo()->isChecked());
    // After a write, failed or not, the window closes; the notice and a cancelled dialog leave it open.
    if (result == ExportRun::Result::Written || result == ExportRun::Result::WriteFailed)
        done(QDialog::Accepted);
}

void ExportTests::Cancel_Action() {
    done(QDialog::Rejected);
}

void ExportTests::cmdHelp_Action() {
    HelpSystem::LaunchHelpFile(QStringLiteral("w_export_test.htm"));
}
