/*
 * Picks a dialog's owner in a fixed order: the active modal widget, then the active window, then
 * the first visible QMainWindow among the top-level widgets, else null.
 */
#include "platform/DialogParent.h"

#include <QApplication>
#include <QMainWindow>
#include <QWidget>

namespace platform {

QWidget* DialogParent() {
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget* active = QApplication::activeWindow())
        return active;
    const auto topLevels = QApplication::topLevelWidgets();
    for (QWidget* w : topLevels) {
        if (w->isVisible() && qobject_cast<QMainWindow*>(w))
            return w;
    }
    return nullptr;
}

} // namespace platform
