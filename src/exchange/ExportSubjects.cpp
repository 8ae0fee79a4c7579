/*
 * Builds and runs the "Export Clients" window. It has one checkable row per client of
 * Module1::Subjects, All and None buttons, a delete check box, and the export, cancel and help
 * buttons. buildControls places each control under an object name, and the accessors find the
 * controls again by those names, so each name must match in both places. Begin_Action turns the
 * rows into a list of check states and hands it to ExportRun::ExportClients, which chooses the
 * file, writes it and removes the clients when asked. The only link from a row to its client is
 * its index, so the list must keep data-set order between filling and export.
 */
#include "exchange/ExportSubjects.h"

#include "app/HelpSystem.h"
#include "exchange/ExportRun.h"
#include "records/Module1.h"
#include "toolkit/Builders.h"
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
} // namespace

ExportSubjects* ExportSubjects::Instance() {
    // Both entry points build the window with the same factory.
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
    // The starting size equals the design size given to the placement below, and the window may
    // shrink to no less than 280 high.
    resize(290, 300);
    setMinimumSize(290, 280);
    setMaximumSize(32000, 32000);
    buildControls();
    // The list is filled once, when the window is built.
    Subject_List_Open();
}

ExportSubjects::~ExportSubjects() = default;

void ExportSubjects::buildControls() {
    // The coordinates below are given within this 290 by 300 design.
    auto* place = new Toolkit::Placement(this, QSize(290, 300));
    auto* group = place->Make<QGroupBox>(this, "GroupBox1", 15, 9, 260, 217, AnchorAll);
    group->setTitle(QStringLiteral("Clients"));
    group->setFont(Font(QStringLiteral("Tahoma"), 11));

    auto* list = place->Make<QListWidget>(group, "Subject_List", 21, 27, 248, 166, AnchorAll);
    list->setFont(Font(QStringLiteral("Tahoma"), 12));
    // The highlight is separate from the check marks; only the check marks choose what is
    // exported.
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    auto* select = place->Make<QLabel>(group, "StaticText4", 109, 199, 60, 20, AnchorRight | AnchorBottom);
    select->setText(QStringLiteral("Select:"));
    select->setFont(Font(QStringLiteral("Tahoma"), 11));
    select->setAlignment(Qt::AlignCenter);

    QPushButton* all = Toolkit::Button(
        place->Make<QPushButton>(group, "SelAll", 174, 200, 36, 20, AnchorRight | AnchorBottom),
        QStringLiteral("All"), Font(QStringLiteral("Tahoma"), 11));
    QPushButton* none = Toolkit::Button(
        place->Make<QPushButton>(group, "SelNone", 222, 200, 46, 20, AnchorRight | AnchorBottom),
        QStringLiteral("None"), Font(QStringLiteral("Tahoma"), 11));

    auto* deleteToo =
        place->Make<QCheckBox>(this, "ckDeleteToo", 15, 237, 226, 20, AnchorLeft | AnchorBottom);
    deleteToo->setText(QStringLiteral("Delete exported clients from database"));
    deleteToo->setFont(Font(QStringLiteral("Tahoma"), 11));
    deleteToo->setToolTip(QStringLiteral("If checked, the clients which you export will also be removed from "
                                         "your database. This can be used to prune and backup old data."));

    QPushButton* help = Toolkit::Button(
        place->Make<QPushButton>(this, "cmdHelp", 249, 234, 26, 20, AnchorRight | AnchorBottom),
        QStringLiteral("?"), Font(QStringLiteral("Tahoma"), 11));
    help->setToolTip(QStringLiteral("Help"));
    QPushButton* begin =
        Toolkit::Button(place->Make<QPushButton>(this, "Begin", 15, 262, 174, 26, AnchorLeft | AnchorBottom),
                        QStringLiteral("Export Checked Clients"), Font(QStringLiteral("Tahoma"), 12, true));
    QPushButton* cancel = Toolkit::Button(
        place->Make<QPushButton>(this, "Cancel", 209, 262, 66, 26, AnchorRight | AnchorBottom),
        QStringLiteral("Cancel"), Font(QStringLiteral("Tahoma"), 12, true));

    // Tab goes through the list and the buttons in reading order, with help last even though it
    // sits above the main buttons.
    const QList<QWidget*> order = {list, all, none, deleteToo, begin, cancel, help};
    // Each pass links one control to the next, so the last link runs from Cancel to help.
    for (qsizetype i = 0; i + 1 < order.size(); ++i)
        setTabOrder(order[i], order[i + 1]);

    connect(all, &QPushButton::clicked, this, [this] { SelAll_Action(); });
    connect(none, &QPushButton::clicked, this, [this] { SelNone_Action(); });
    connect(begin, &QPushButton::clicked, this, [this] { Begin_Action(); });
    connect(cancel, &QPushButton::clicked, this, [this] { Cancel_Action(); });
    connect(help, &QPushButton::clicked, this, [this] { cmdHelp_Action(); });
}

// Each accessor looks up its control on every call, by the object name given in buildControls.
QGroupBox* ExportSubjects::GroupBox1() const {
    return Toolkit::ChildNamed<QGroupBox>(this, "GroupBox1");
}
QListWidget* ExportSubjects::Subject_List() const {
    return Toolkit::ChildNamed<QListWidget>(this, "Subject_List");
}
QPushButton* ExportSubjects::SelAll() const {
    return Toolkit::ChildNamed<QPushButton>(this, "SelAll");
}
QPushButton* ExportSubjects::SelNone() const {
    return Toolkit::ChildNamed<QPushButton>(this, "SelNone");
}
QLabel* ExportSubjects::StaticText4() const {
    return Toolkit::ChildNamed<QLabel>(this, "StaticText4");
}
QCheckBox* ExportSubjects::ckDeleteToo() const {
    return Toolkit::ChildNamed<QCheckBox>(this, "ckDeleteToo");
}
QPushButton* ExportSubjects::Begin() const {
    return Toolkit::ChildNamed<QPushButton>(this, "Begin");
}
QPushButton* ExportSubjects::Cancel() const {
    return Toolkit::ChildNamed<QPushButton>(this, "Cancel");
}
QPushButton* ExportSubjects::cmdHelp() const {
    return Toolkit::ChildNamed<QPushButton>(this, "cmdHelp");
}

void ExportSubjects::Subject_List_Open() {
    QListWidget* list = Subject_List();
    QFont bold = list->font();
    bold.setBold(true);
    // Row i is client i of the data set; the rows keep no other link to their clients.
    for (const auto& subject : Module1::Subjects) {
        // Each item is created with the list as its parent, so the list holds it.
        auto* item = new QListWidgetItem(subject->FullName(), list);
        // The flag gives each row a check box the user can toggle.
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        item->setFont(bold);
    }
}

void ExportSubjects::SelAll_Action() {
    QListWidget* list = Subject_List();
    // This only sets the check marks; nothing is exported until the main button is pressed.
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
    // There is one entry per row, in row order, so entry i stands for client i.
    for (int row = 0; row < list->count(); ++row)
        checked.append(list->item(row)->checkState() == Qt::Checked);
    // The delete choice is read at the moment the button is pressed.
    const ExportRun::Result result = ExportRun::ExportClients(checked, ckDeleteToo()->isChecked());
    // After a write, failed or not, the window closes; the notice, a cancelled dialog and a refused file
    // (the data file) leave it open.
    if (result == ExportRun::Result::Written || result == ExportRun::Result::WriteFailed)
        done(QDialog::Accepted);
}

void ExportSubjects::Cancel_Action() {
    // Cancel closes the window without writing or removing anything.
    done(QDialog::Rejected);
}

void ExportSubjects::cmdHelp_Action() {
    // Opens this window's help page.
    HelpSystem::LaunchHelpFile(QStringLiteral("w_export_sub.htm"));
}
