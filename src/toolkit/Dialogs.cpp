#include "toolkit/Dialogs.h"

#include <QApplication>
#include <QKeyEvent>
#include <QList>
#include <QMainWindow>
#include <QWidget>

namespace Toolkit {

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

namespace {
class KeySink : public QObject {
public:
    KeySink(QObject* parent, std::initializer_list<int> keys) : QObject(parent), mKeys(keys) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress && mKeys.contains(static_cast<QKeyEvent*>(event)->key())) {
            event->accept();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QList<int> mKeys;
};
} // namespace

void IgnoreKeys(QDialog* dialog, std::initializer_list<int> keys) {
    dialog->installEventFilter(new KeySink(dialog, keys));
}

} // namespace Toolkit
