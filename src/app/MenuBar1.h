#pragma once

#include <QMenuBar>

class QAction;
class QMenu;

// The program's one menu bar: File, Edit, Client List and Help. Every menu and item carries its name as
// objectName; the Help menu and its "View Help..." item share the name "mnuHelp" (the menu is index 1,
// the item index 0, in the property "menuIndex").
class MenuBar1 : public QMenuBar {
    Q_OBJECT
public:
    // The shared instance, created on the first call; a new one once the window holding it is gone.
    static MenuBar1* Instance();

    // The entry of that name anywhere in the tree (a menu's own action for a menu), or null.
    QAction* Item(const QString& name, int index = -1) const;

private:
    MenuBar1();
    void Untitled0();
    void Untitled1();
    void Untitled2();
    void Untitled3();
    QMenu* addNamedMenu(QWidget* parent, const QString& name, const QString& caption);
    QAction* addNamedItem(QMenu* menu, const QString& name, const QString& caption,
                          const QKeySequence& shortcut = QKeySequence());
    QAction* addNamedSeparator(QMenu* menu, const QString& name);
    void updateEditItems();
};
