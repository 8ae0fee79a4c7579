/*
 * Builds the program's menu bar once and shares it, and finds its menus and items later by
 * objectName through Item. The Edit items hold no text logic of their own. They act on whichever
 * text control has the keyboard focus: a line edit, a spin box's inner line edit, a plain text
 * edit or a rich text edit. Each time the Edit menu opens, the enabled state of its items is
 * recomputed from that same control. canApply decides both whether an item is enabled and whether
 * apply does anything, so a command runs only when the focused control can take it.
 */
#include "app/MenuBar1.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>

namespace {

// The standard editing commands act on the text control that has the keyboard focus.
enum class EditCommand { Undo, Cut, Copy, Paste, Clear };

// A spin box edits its text in an inner QLineEdit, so it is handled as a line edit. If no inner
// line edit is found, the spin box fails every later check and nothing applies.
QLineEdit* focusedLineEdit() {
    QWidget* focus = QApplication::focusWidget();
    if (auto* line = qobject_cast<QLineEdit*>(focus))
        return line;
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(focus))
        return spin->findChild<QLineEdit*>();
    return nullptr;
}

bool canApply(EditCommand command) {
    QWidget* focus = QApplication::focusWidget();
    // Each case of the line-edit switch returns, so a line edit or spin box never reaches the
    // text-edit checks below.
    if (QLineEdit* line = focusedLineEdit()) {
        switch (command) {
        case EditCommand::Undo:
            return !line->isReadOnly() && line->isUndoAvailable();
        case EditCommand::Copy:
            // Copy is refused for any echo mode except Normal, so masked text is never put on the
            // clipboard.
            return line->hasSelectedText() && line->echoMode() == QLineEdit::Normal;
        case EditCommand::Paste:
            return !line->isReadOnly();
        case EditCommand::Cut:
        case EditCommand::Clear:
            // Clear deletes the selection, so like Cut it needs a writable control and a selected
            // range.
            return !line->isReadOnly() && line->hasSelectedText();
        }
    }
    if (auto* plain = qobject_cast<QPlainTextEdit*>(focus)) {
        const bool selected = plain->textCursor().hasSelection();
        switch (command) {
        case EditCommand::Undo:
            return !plain->isReadOnly() && plain->document()->isUndoAvailable();
        case EditCommand::Copy:
            return selected;
        case EditCommand::Paste:
            return !plain->isReadOnly();
        case EditCommand::Cut:
        case EditCommand::Clear:
            return !plain->isReadOnly() && selected;
        }
    }
    // QPlainTextEdit and QTextEdit do not derive from each other, so each needs its own branch.
    if (auto* text = qobject_cast<QTextEdit*>(focus)) {
        const bool selected = text->textCursor().hasSelection();
        switch (command) {
        case EditCommand::Undo:
            return !text->isReadOnly() && text->document()->isUndoAvailable();
        case EditCommand::Copy:
            return selected;
        case EditCommand::Paste:
            return !text->isReadOnly();
        case EditCommand::Cut:
        case EditCommand::Clear:
            return !text->isReadOnly() && selected;
        }
    }
    // Any other focused widget, or none at all, enables no edit command.
    return false;
}

void apply(EditCommand command) {
    // The check is made again when the command runs, because the focus or selection may have
    // changed since the menu opened.
    if (!canApply(command))
        return;
    QWidget* focus = QApplication::focusWidget();
    if (QLineEdit* line = focusedLineEdit()) {
        switch (command) {
        case EditCommand::Undo:
            line->undo();
            break;
        case EditCommand::Cut:
            line->cut();
            break;
        case EditCommand::Copy:
            line->copy();
            break;
        case EditCommand::Paste:
            line->paste();
            break;
        case EditCommand::Clear:
            line->del();
            break;
        }
        return;
    }
    // A generic lambda lets one body serve both text-edit classes, which share these method names.
    auto run = [command](auto* edit) {
        switch (command) {
        case EditCommand::Undo:
            edit->undo();
            break;
        case EditCommand::Cut:
            edit->cut();
            break;
        case EditCommand::Copy:
            edit->copy();
            break;
        case EditCommand::Paste:
            edit->paste();
            break;
        case EditCommand::Clear:
            // textCursor returns a copy of the cursor, and that copy still edits the document, so
            // the selected text is removed.
            edit->textCursor().removeSelectedText();
            break;
        }
    };
    if (auto* plain = qobject_cast<QPlainTextEdit*>(focus))
        run(plain);
    else if (auto* text = qobject_cast<QTextEdit*>(focus))
        run(text);
}

// A function-local static QPointer is created on first use and becomes null when the menu bar is
// destroyed, so Instance then builds a new bar.
QPointer<MenuBar1>& sharedInstance() {
    static QPointer<MenuBar1> instance;
    return instance;
}

} // namespace

MenuBar1* MenuBar1::Instance() {
    QPointer<MenuBar1>& instance = sharedInstance();
    if (!instance)
        instance = new MenuBar1();
    return instance;
}

// The builders run in the order the menus appear on the bar: File, Edit, Client List, Help.
MenuBar1::MenuBar1() {
    setObjectName(QStringLiteral("MenuBar1"));
    Untitled0();
    Untitled1();
    Untitled2();
    Untitled3();
}

// A QMenu parent gets a submenu; any other parent, here the bar itself, gets a top-level menu.
QMenu* MenuBar1::addNamedMenu(QWidget* parent, const QString& name, const QString& caption) {
    QMenu* menu = nullptr;
    if (auto* parentMenu = qobject_cast<QMenu*>(parent))
        menu = parentMenu->addMenu(caption);
    else
        menu = addMenu(caption);
    menu->setObjectName(name);
    return menu;
}

QAction* MenuBar1::addNamedItem(QMenu* menu, const QString& name, const QString& caption,
                                const QKeySequence& shortcut) {
    // The action is a child of its menu, so findChildren on the bar reaches it through the menu
    // when Item searches the tree.
    auto* action = new QAction(caption, menu);
    action->setObjectName(name);
    if (!shortcut.isEmpty())
        action->setShortcut(shortcut);
    menu->addAction(action);
    return action;
}

QAction* MenuBar1::addNamedSeparator(QMenu* menu, const QString& name) {
    auto* action = new QAction(menu);
    action->setObjectName(name);
    action->setSeparator(true);
    menu->addAction(action);
    return action;
}

void MenuBar1::Untitled0() {
    QMenu* file = addNamedMenu(this, QStringLiteral("FileMenu"), QStringLiteral("&File"));
    // Both sort items are checkable, but nothing here makes them exclusive or checks either one.
    QMenu* sort = addNamedMenu(file, QStringLiteral("mnuSortClients"), QStringLiteral("Sort Clients:"));
    addNamedItem(sort, QStringLiteral("mnuSortFirst"), QStringLiteral("by First Name"))->setCheckable(true);
    addNamedItem(sort, QStringLiteral("mnuSortLast"), QStringLiteral("by Last Name"))->setCheckable(true);
    QMenu* exportMenu = addNamedMenu(file, QStringLiteral("mnuExport"), QStringLiteral("Export"));
    addNamedItem(exportMenu, QStringLiteral("FileExportAllData"), QStringLiteral("All Data..."));
    addNamedItem(exportMenu, QStringLiteral("FileExportSubjects"), QStringLiteral("Clients and Tests..."));
    addNamedItem(exportMenu, QStringLiteral("FileExportTests"),
                 QStringLiteral("Tests from Selected Client..."));
    addNamedItem(file, QStringLiteral("FileImport"), QStringLiteral("Import..."));
    addNamedSeparator(file, QStringLiteral("mnuSep1"));
    QAction* quit = addNamedItem(file, QStringLiteral("FileQuit"), QStringLiteral("E&xit"),
                                 QKeySequence(Qt::CTRL | Qt::Key_Q));
    // QuitRole lets Qt move Exit to the application menu on platforms that have one.
    quit->setMenuRole(QAction::QuitRole);
}

void MenuBar1::Untitled1() {
    QMenu* edit = addNamedMenu(this, QStringLiteral("EditMenu"), QStringLiteral("&Edit"));
    struct Entry {
        const char* name;
        const char* caption;
        QKeySequence shortcut;
        EditCommand command;
    };
    // The entry with a null name stands for the separator between Undo and Cut; its command is
    // never read.
    const Entry entries[] = {
        {"EditUndo", "&Undo", QKeySequence(Qt::CTRL | Qt::Key_Z), EditCommand::Undo},
        {nullptr, nullptr, {}, EditCommand::Undo},
        {"EditCut", "Cu&t", QKeySequence(Qt::CTRL | Qt::Key_X), EditCommand::Cut},
        {"EditCopy", "&Copy", QKeySequence(Qt::CTRL | Qt::Key_C), EditCommand::Copy},
        {"EditPaste", "&Paste", QKeySequence(Qt::CTRL | Qt::Key_V), EditCommand::Paste},
        {"EditClear", "Clear", QKeySequence(), EditCommand::Clear},
    };
    for (const Entry& entry : entries) {
        if (!entry.name) {
            addNamedSeparator(edit, QStringLiteral("mnuSep3"));
            continue;
        }
        QAction* action = addNamedItem(edit, QString::fromLatin1(entry.name),
                                       QString::fromLatin1(entry.caption), entry.shortcut);
        // The focused text control handles these keys itself; the shortcuts only name the keys in the
        // menu and serve when the menu is used.
        action->setShortcutContext(Qt::WidgetShortcut);
        // The command is stored on the action itself, so updateEditItems can recompute the
        // action's state without a separate table.
        action->setProperty("editCommand", static_cast<int>(entry.command));
        const EditCommand command = entry.command;
        // Each lambda captures its own copy of the command. Because the bar is the connection's
        // context, the connection ends when the bar is destroyed.
        connect(action, &QAction::triggered, this, [command] { apply(command); });
    }
    // Refreshing on aboutToShow means the states reflect whatever control has focus when the menu
    // opens.
    connect(edit, &QMenu::aboutToShow, this, &MenuBar1::updateEditItems);
}

void MenuBar1::updateEditItems() {
    // These names must match the ones given in Untitled1; a name that Item cannot find is skipped.
    for (const char* name : {"EditUndo", "EditCut", "EditCopy", "EditPaste", "EditClear"}) {
        if (QAction* action = Item(QString::fromLatin1(name)))
            action->setEnabled(canApply(static_cast<EditCommand>(action->property("editCommand").toInt())));
    }
}

void MenuBar1::Untitled2() {
    QMenu* list = addNamedMenu(this, QStringLiteral("ClientListMenu"), QStringLiteral("Client &List"));
    addNamedItem(list, QStringLiteral("FileShowClientContactInfo"),
                 QStringLiteral("Show Client Contact Info..."));
    addNamedItem(list, QStringLiteral("FileCreateEmailMailingList"),
                 QStringLiteral("Create E-mail Mailing List..."));
}

void MenuBar1::Untitled3() {
    QMenu* help = addNamedMenu(this, QStringLiteral("mnuHelp"), QStringLiteral("&Help"));
    // Item("mnuHelp") with no index skips this menu and returns the "View Help..." item.
    // Item("mnuHelp", 1) returns this menu's own action.
    help->setProperty("menuIndex", 1);
    QAction* view = addNamedItem(help, QStringLiteral("mnuHelp"), QStringLiteral("View Help..."),
                                 QKeySequence(Qt::CTRL | Qt::Key_1));
    view->setProperty("menuIndex", 0);
    addNamedItem(help, QStringLiteral("mnuVisitWeb"), QStringLiteral("Visit Website"),
                 QKeySequence(Qt::CTRL | Qt::Key_2));
    addNamedSeparator(help, QStringLiteral("mnuSep2"));
    addNamedItem(help, QStringLiteral("mnuAbout"), QStringLiteral("About..."),
                 QKeySequence(Qt::CTRL | Qt::Key_3));
}

QAction* MenuBar1::Item(const QString& name, int index) const {
    // Only "mnuHelp" names two entries, told apart by their index; any other name is unique. Without an
    // index the item is meant, not the menu.
    auto matches = [index](const QObject* entry) {
        const QVariant own = entry->property("menuIndex");
        // Example: with index -1, a menu that has no menuIndex (such as "FileMenu") matches, so
        // Item("FileMenu") returns its menu action. With index 1, only an entry whose menuIndex is
        // 1 matches.
        return index < 0 ? !own.isValid() || own.toInt() == 0 : own.isValid() && own.toInt() == index;
    };
    // Actions are searched before menus, so a name shared by an item and a menu yields the item
    // unless an index picks the menu.
    for (QAction* action : findChildren<QAction*>(name))
        if (index < 0 || matches(action))
            return action;
    for (QMenu* menu : findChildren<QMenu*>(name))
        if (matches(menu))
            return menu->menuAction();
    return nullptr;
}
