#include "reports/frmEmailList.h"

#include "app/HelpSystem.h"
#include "platform/Desktop.h"
#include "records/Module1.h"
#include "reports/MailingList.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>

QPointer<frmEmailList> frmEmailList::sInstance;

namespace {
template <typename T> T* childNamed(const QObject* form, const char* name) {
    return form->findChild<T*>(QString::fromLatin1(name));
}
} // namespace

frmEmailList* frmEmailList::Instance() {
    if (!sInstance)
        sInstance = new frmEmailList(nullptr);
    return sInstance;
}

void frmEmailList::ShowModal() {
    frmEmailList* dialog = Instance();
    dialog->exec();
    delete dialog;
}

frmEmailList::frmEmailList(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Client E-mail Mailing List"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    resize(472, 252);
    setMinimumSize(330, 150);
    setMaximumSize(32000, 32000);
    buildControls();
    txtEmails_Open();
}

frmEmailList::~frmEmailList() = default;

void frmEmailList::buildControls() {
    // PLACEHOLDER placement until the window toolkit lands.
}

QGroupBox* frmEmailList::GroupBox1() const {
    return childNamed<QGroupBox>(this, "GroupBox1");
}
QPushButton* frmEmailList::CopyToClipboard() const {
    return childNamed<QPushButton>(this, "CopyToClipboard");
}
QPushButton* frmEmailList::EmailTo() const {
    return childNamed<QPushButton>(this, "EmailTo");
}
QPushButton* frmEmailList::Close() const {
    return childNamed<QPushButton>(this, "Close");
}
QPushButton* frmEmailList::cmdHelp() const {
    return childNamed<QPushButton>(this, "cmdHelp");
}
QPlainTextEdit* frmEmailList::txtEmails() const {
    return childNamed<QPlainTextEdit>(this, "txtEmails");
}

void frmEmailList::txtEmails_Open() {
    EmailList = MailingList::BuildEmailList(Module1::Subjects);
    txtEmails()->setPlainText(EmailList);
}

void frmEmailList::CopyToClipboard_Action() {
    platform::SetClipboardText(EmailList);
}

void frmEmailList::EmailTo_Action() {
    // The area is read-only, so its text is the list as built.
    platform::OpenUrl(MailingList::MailtoUrl(txtEmails()->toPlainText()));
}

void frmEmailList::Close_Action() {
    accept();
}

void frmEmailList::cmdHelp_Action() {
    HelpSystem::LaunchHelpFile(QStringLiteral("w_mailinglist.htm"));
}

void frmEmailList::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // "Close" is the default button.
        Close_Action();
        return;
    case Qt::Key_Escape:
        // No button answers Escape.
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}
