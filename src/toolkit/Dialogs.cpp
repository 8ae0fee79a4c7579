/*
 * Swallows chosen key presses at a dialog through an event filter that the dialog owns.
 */
#include "toolkit/Dialogs.h"

#include <QKeyEvent>
#include <QList>

namespace Toolkit {

namespace {
class KeySink : public QObject {
public:
    KeySink(QObject* parent, std::initializer_list<int> keys) : QObject(parent), mKeys(keys) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress && mKeys.contains(static_cast<QKeyEvent*>(event)->key())) {
            // Returning true stops the press here, before QDialog's own key handling presses a
            // default button or rejects.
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
