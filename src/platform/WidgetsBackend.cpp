#include "platform/WidgetsBackend.h"

#include "platform/Desktop.h"
#include "platform/DialogParent.h"
#include "platform/FileDialogWidget.h"
#include "platform/MessageBox.h"

#include <QApplication>
#include <QMessageBox>

namespace platform {

namespace {

int showMessageBox(const MessageBoxCall& call) {
    QMessageBox box(DialogParent());
    box.setTextFormat(Qt::PlainText); // never let a client's text be read as markup
    box.setText(call.text);
    // The window system is never handed an empty title: Qt would put the application's name in its place.
    // A box without a title gets a blank one, which shows as no title.
    box.setWindowTitle(call.title.isEmpty() ? QStringLiteral(" ") : call.title);
    switch (call.style & 0x70) {
    case IconStop:
        box.setIcon(QMessageBox::Critical);
        break;
    case IconQuestion:
        box.setIcon(QMessageBox::Question);
        break;
    case IconExclamation:
        box.setIcon(QMessageBox::Warning);
        break;
    case IconInformation:
        box.setIcon(QMessageBox::Information);
        break;
    default:
        box.setIcon(QMessageBox::NoIcon);
        break;
    }
    if (StyleHasYesNo(call.style)) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton((call.style & DefaultSecond) ? QMessageBox::No : QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::No);
        return box.exec() == QMessageBox::Yes ? AnswerYes : AnswerNo;
    }
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
    return AnswerOK;
}

} // namespace

void InstallWidgetsBackend() {
    SetMessageBoxHandler(showMessageBox);
    SetFileDialogHandler(ShowFileDialog);
    SetBeepHandler([] { QApplication::beep(); });
}

} // namespace platform
