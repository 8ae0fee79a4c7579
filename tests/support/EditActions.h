#pragma once

// For window tests only (needs Qt Widgets): the ways people edit a box, with the mouse and the keys.

#include "support/WidgetWaits.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QWidget>
#include <QtTest>

namespace testenv {

// An entry's text as the user reads it: without its mnemonic's "&" and its key after the tab.
inline QString EntryName(const QAction* action) {
    return action->text().section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&'));
}

// Right-clicks `box` (its window active and the box holding the focus): the button's press and release,
// then the context menu request the window system makes of them, so that the box opens its own context
// menu. Returns that menu once it is on screen, in a guard: the menu ends with its box, which the program
// may close meanwhile (an editor of a list closes when the menu takes its focus). Null when none opened, or
// when it went away before it showed (a warning says so).
inline QPointer<QMenu> OpenContextMenu(QWidget* box) {
    const QPoint at(box->width() / 2, box->height() / 2);
    QTest::mouseClick(box, Qt::RightButton, Qt::NoModifier, at);
    QContextMenuEvent request(QContextMenuEvent::Mouse, at, box->mapToGlobal(at));
    QApplication::sendEvent(box, &request);
    const QPointer<QMenu> menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (menu && !WaitForWindowExposed(menu))
        return {};
    return menu;
}

// The entry named `name` of an open menu; nullptr when it has none.
inline QAction* MenuEntry(QMenu* menu, const QString& name) {
    for (QAction* action : menu->actions()) {
        if (!action->isSeparator() && EntryName(action) == name)
            return action;
    }
    return nullptr;
}

// Opens the box's context menu with a right click and chooses `name` in it with the keyboard, as a user
// does: the menu closes, the focus comes back to the box, and the entry's action runs. Returns false when
// no menu opened, the menu went away before it showed, or the entry is missing or greyed.
inline bool ChooseFromContextMenu(QWidget* box, const QString& name) {
    const QPointer<QMenu> menu = OpenContextMenu(box);
    if (!menu)
        return false;
    QAction* entry = MenuEntry(menu, name);
    if (!entry || !entry->isEnabled()) {
        menu->close();
        return false;
    }
    menu->setActiveAction(entry);
    QTest::keyClick(menu, Qt::Key_Return);
    QCoreApplication::processEvents();
    return !QApplication::activePopupWidget();
}

// What a drag out of a text box offers: to move the text, or to copy it. A program may offer only a move.
constexpr Qt::DropActions MoveOrCopy = Qt::MoveAction | Qt::CopyAction;

// The answer `box` gives a drag of `data` from another program moving over it at `at`: its enter, then
// one move. The drag proposes to move the text (Shift), as a drag out of a text box does, and offers the
// actions `offered`. Qt::IgnoreAction when the box refuses it.
inline Qt::DropAction DragOver(QWidget* box, const QMimeData& data, QPoint at, Qt::DropActions offered) {
    QDragEnterEvent enter(at, offered, &data, Qt::LeftButton, Qt::ShiftModifier);
    QApplication::sendEvent(box, &enter);
    QDragMoveEvent move(at, offered, &data, Qt::LeftButton, Qt::ShiftModifier);
    move.setAccepted(enter.isAccepted());
    QApplication::sendEvent(box, &move);
    return move.isAccepted() ? move.dropAction() : Qt::IgnoreAction;
}

inline QPoint MiddleOrAt(QWidget* box, QPoint at) {
    return at.isNull() ? QPoint(box->width() / 2, box->height() / 2) : at;
}

// What `box` answers while `text`, dragged from another program offering `offered`, moves over it at `at`
// (its middle when null), before the drag leaves it again: what the dragging program learns before any
// drop (and shows with its pointer).
inline Qt::DropAction DragAnswer(QWidget* box, const QString& text, QPoint at = {},
                                 Qt::DropActions offered = MoveOrCopy) {
    QMimeData data;
    data.setText(text);
    const Qt::DropAction answer = DragOver(box, data, MiddleOrAt(box, at), offered);
    QDragLeaveEvent leave;
    QApplication::sendEvent(box, &leave);
    return answer;
}

// Drops `text` dragged from another program, offering `offered`, onto `box` at `at` (its middle when
// null). Returns the action the drop ended with: Qt::IgnoreAction when the box refused it, so that the
// drag's source keeps its text; Qt::CopyAction when the source keeps it all the same; Qt::MoveAction when
// the source is to delete what was dragged. A drag the box refused as it moved over it is not dropped
// there: the drag manager ends it.
// (A drag between the program's own boxes is tested on a real window system: support/RealDrag.h.)
inline Qt::DropAction DropText(QWidget* box, const QString& text, QPoint at = {},
                               Qt::DropActions offered = MoveOrCopy) {
    at = MiddleOrAt(box, at);
    QMimeData data;
    data.setText(text);
    const Qt::DropAction answer = DragOver(box, data, at, offered);
    if (answer == Qt::IgnoreAction) {
        QDragLeaveEvent leave;
        QApplication::sendEvent(box, &leave);
        return Qt::IgnoreAction;
    }
    QDropEvent drop(at, offered, &data, Qt::LeftButton, Qt::ShiftModifier);
    drop.setDropAction(answer);
    QApplication::sendEvent(box, &drop);
    return drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
}

// Puts `text` into the focused `box` at its caret (the end of its text) the way named `way`, as a user does:
// "Ctrl+V", "Shift+Insert", "menu Paste", "middle button" (the mouse selection's paste, X11 only), "drop",
// "typed" (one key event carrying the whole text, as a tool that types for the user may send it) or
// "input method" (its commit).
inline void EnterText(QLineEdit* box, const QString& way, const QString& text) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    const QPoint end(box->width() - 4, box->height() / 2);
    if (way == QLatin1String("Ctrl+V")) {
        clipboard->setText(text);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    } else if (way == QLatin1String("Shift+Insert")) {
        clipboard->setText(text);
        QTest::keyClick(box, Qt::Key_Insert, Qt::ShiftModifier);
    } else if (way == QLatin1String("menu Paste")) {
        clipboard->setText(text);
        QVERIFY(ChooseFromContextMenu(box, QStringLiteral("Paste")));
    } else if (way == QLatin1String("middle button")) {
        clipboard->setText(text, QClipboard::Selection);
        QTest::mouseClick(box, Qt::MiddleButton, {}, end);
    } else if (way == QLatin1String("drop")) {
        DropText(box, text, end);
    } else if (way == QLatin1String("typed")) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text);
        QApplication::sendEvent(box, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, text);
        QApplication::sendEvent(box, &release);
    } else if (way == QLatin1String("input method")) {
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(box, &commit);
    } else {
        QFAIL("unknown way");
    }
}

} // namespace testenv
