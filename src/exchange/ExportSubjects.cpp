#include "exchange/ExportSubjects.h"

#include "app/HelpSystem.h"
#include "exchange/ExportRun.h"
#include "records/Module1.h"
#include "toolkit/Dialogs.h"
#include "toolkit/Fonts.h"
#include "toolkit/Placement.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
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

QPushButton* button(Toolkit::Placement& place, QWidget* container, const char* name, const QString& text,
                    int left, int top, int width, int height, int size, bool bold, int anchors) {
    auto* b = place.Make<QPushButton>(container, name, left, top, width, height, anchors);
    b->setText(text);
    b->setFont(Font(QStringLiteral("Tahoma"), size, bold));
    // No button is pressed by Return.
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}
} // namespace

ExportSubjects* ExportSubjects::Instance() {
    return Toolkit::SharedInstance<ExportSubjects>(
        [](QWidget* parent) { return new ExportSubjects(parent); });
}

void ExportSubjects::ShowModal() {
    Toolkit::ShowSharedModal<ExportSubjects>([](QWidget* parent) { return new ExportSubjects(parent); });
}

ExportSubjects::ExportSubjects(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Export Clients"));
    // No button answers Return or Escape.
    Toolkit::IgnoreKeys(this, {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape});
    // Movable and resizable, a minimise button, no close box and no maximise button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint);
    setModal(true);
    resize(290, 300);
    setMinimumSize(290, 280);
    setMaximumSize(32000, 32000);
    buildControls();
    Subject_List_Open();
}

ExportSubjects::~ExportSubjects() = default;

void ExportSubjects::buildControls() {
    auto* place = new Toolkit::Placement(this, QSize(290, 300));
    auto* group = place->Make<QGroupBox>(this, "GroupBox1", 15, 9, 260, 217, AnchorAll);
    group->setTitle(QStringLiteral("Clients"));
    group->setFont(Font(QStringLiteral("Tahoma"), 11));

    auto* list = place->Make<QListWidget>(group, "Subject_List", 21, 27, 248, 166, AnchorAll);
    list->setFont(Font(QStringLiteral("Tahoma"), 12));
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    auto* select = place->Make<QLabel>(group, "StaticText4", 109, 199, 60, 20, AnchorRight | AnchorBottom);
    select->setText(QStringLiteral("Select:"));
    select->setFont(Font(QStringLiteral("Tahoma"), 11));
    select->setAlignment(Qt::AlignCenter);

    QPushButton* all = button(*place, group, "SelAll", QStringLiteral("All"), 174, 200, 36, 20, 11, false,
                              AnchorRight | AnchorBottom);
    QPushButton* none = button(*place, group, "SelNone", QStringLiteral("None"), 222, 200, 46, 20, 11, false,
                               AnchorRight | AnchorBottom);

    auto* deleteToo =
        place->Make<QCheckBox>(this, "ckDeleteToo", 15, 237, 226, 20, AnchorLeft | AnchorBottom);
    deleteToo->setText(QStringLiteral("Delete exported clients from database"));
    deleteToo->setFont(Font(QStringLiteral("Tahoma"), 11));
    deleteToo->setToolTip(QStringLiteral("If checked, the clients which you export will also be removed from "
                                         "your database. This can be used to prune and backup old data."));

    QPushButton* help = button(*place, this, "cmdHelp", QStringLiteral("?"), 249, 234, 26, 20, 11, false,
                               AnchorRight | AnchorBottom);
    help->setToolTip(QStringLiteral("Help"));
    QPushButton* begin = button(*place, this, "Begin", QStringLiteral("Export Checked Clients"), 15, 262, 174,
                                26, 12, true, AnchorLeft | AnchorBottom);
    QPushButton* cancel = button(*place, this, "Cancel", QStringLiteral("Cancel"), 209, 262, 66, 26, 12, true,
                                 AnchorRight | AnchorBottom);

    const QList<QWidget*> order = {list, all, none, deleteToo, begin, cancel, help};
    for (qsizetype i = 0; i + 1 < order.size(); ++i)
        setTabOrder(order[i], order[i + 1]);

    connect(all, &QPushButton::clicked, this, [this] { SelAll_Action(); });
    connect(none, &QPushButton::clicked, this, [this] { SelNone_Action(); });
    connect(begin, &QPushButton::clicked, this, [this] { Begin_Action(); });
    connect(cancel, &QPushButton::clicked, this, [this] { Cancel_Action(); });
    connect(help, &QPushButton::clicked, this, [this] { cmdHelp_Action(); });
}

QGroupBox* ExportSubjects::GroupBox1() const {
    return childNamed<QGroupBox>(this, "GroupBox1");
}
QListWidget* ExportSubjects::Subject_List() const {
    return childNamed<QListWidget>(this, "Subject_List");
}
QPushButton* ExportSubjects::SelAll() const {
    return childNamed<QPushButton>(this, "SelAll");
}
QPushButton* ExportSubjects::SelNone() const {
    return childNamed<QPushButton>(this, "SelNone");
}
QLabel* ExportSubjects::StaticText4() const {
    return childNamed<QLabel>(this, "StaticText4");
}
QCheckBox* ExportSubjects::ckDeleteToo() const {
    return childNamed<QCheckBox>(this, "ckDeleteToo");
}
QPushButton* ExportSubjects::Begin() const {
    return childNamed<QPushButton>(this, "Begin");
}
QPushButton* ExportSubjects::Cancel() const {
    return childNamed<QPushButton>(this, "Cancel");
}
QPushButton* ExportSubjects::cmdHelp() const {
    return childNamed<QPushButton>(this, "cmdHelp");
}

void ExportSubjects::Subject_List_Open() {
    QListWidget* list = Subject_List();
    QFont bold = list->font();
    bold.setBold(true);
    // Row i is client i of the data set; the rows keep no other link to their clients.
    for (const auto& subject : Module1::Subjects) {
        auto* item = new QListWidgetItem(subject->FullName(), list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        item->setFont(bold);
    }
}

void ExportSubjects::SelAll_Action() {
    QListWidget* list = Subject_List();
    for (int row = 0; row < list->count(); ++row)
        list->item(row)->setCheckState(Qt::Checked);
}

void ExportSubjects::SelNone_Action() {
    QListWidget* list = Subject_List();
    for (int row = 0; row < list->count(); ++row)
        list->item(row)->setCheckState(Qt::Unchecked);
}

void ExportSubjects::Begin_Action() {
    QListWidget* list = Subject_List();
    QList<bool> checked;
    checked.reserve(list->count());
    for (int row = 0; row < list->count(); ++row)
        checked.append(list->item(row)->checkState() == Qt::Checked);
    const ExportRun::Result result = ExportRun::ExportClients(checked, ckDeleteToo()->isChecked());
    // After a write, failed or not, the window closes; the notice and a cancelled dialog leave it open.
    if (result == ExportRun::Result::Written || result == ExportRun::Result::WriteFailed)
        done(QDialog::Accepted);
}

void ExportSubjects::Cancel_Action() {
    done(QDialog::Rejected);
}

void ExportSubjects::cmdHelp_Action() {
    HelpSystem::LaunchHelpFile(QStringLiteral("w_export_sub.htm"));
}
