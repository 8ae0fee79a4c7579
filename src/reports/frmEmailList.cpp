/*
 * Runs the modal mailing-list dialog. The constructor lays out the controls, then builds the list
 * once from Module1::Subjects into EmailList and shows it in a read-only text area. The buttons
 * work from EmailList, not from the area's text: copy puts it on the clipboard, and e-mail turns
 * it into a mailto URL for the mail program. Controls are looked up again by their object names,
 * so each name given in buildControls must match its accessor.
 */
#include "reports/frmEmailList.h"

#include "app/HelpSystem.h"
#include "controls/TextArea.h"
#include "platform/Desktop.h"
#include "records/Module1.h"
#include "reports/MailingList.h"
#include "toolkit/Builders.h"
#include "toolkit/Dialogs.h"
#include "toolkit/Fonts.h"
#include "toolkit/Placement.h"

#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>

frmEmailList* frmEmailList::Instance() {
    return Toolkit::SharedInstance<frmEmailList>(Make);
}

void frmEmailList::ShowModal() {
    Toolkit::ShowSharedModal<frmEmailList>(Make);
}

frmEmailList* frmEmailList::Make(QWidget* parent) {
    return new frmEmailList(parent);
}

frmEmailList::frmEmailList(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Client E-mail Mailing List"));
    // With CustomizeWindowHint, only the listed hints appear, so the title bar carries the title
    // and a close button and nothing else.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    resize(472, 252);
    setMinimumSize(330, 150);
    setMaximumSize(32000, 32000);
    buildControls();
    // Return presses "Close", the default button; no button answers Escape.
    Toolkit::IgnoreKeys(this, {Qt::Key_Escape});
    // The list is built last, once the text area exists, because txtEmails_Open finds the area by
    // its name.
    txtEmails_Open();
}

frmEmailList::~frmEmailList() = default;

void frmEmailList::buildControls() {
    using namespace Toolkit;
    // Positions and sizes below are given in the 472 by 252 layout passed here, the same size the
    // constructor sets at first.
    auto* place = new Placement(this, QSize(472, 252));
    auto* group =
        place->Make<QGroupBox>(this, "GroupBox1", 2, 208, 468, 41, AnchorLeft | AnchorRight | AnchorBottom);
    group->setFont(Font(QStringLiteral("Tahoma"), 11));

    const auto tahoma = [](int size) { return Font(QStringLiteral("Tahoma"), size); };
    QPushButton* copy =
        Button(place->Make<QPushButton>(group, "CopyToClipboard", 9, 217, 110, 25, AnchorLeft | AnchorBottom),
               QStringLiteral("Copy to Clipboard"), tahoma(10));
    QPushButton* emailTo =
        Button(place->Make<QPushButton>(group, "EmailTo", 126, 217, 77, 25, AnchorLeft | AnchorBottom),
               QStringLiteral("E-mail \"To:\""), tahoma(10));
    QPushButton* close =
        Button(place->Make<QPushButton>(group, "Close", 383, 217, 80, 25, AnchorRight | AnchorBottom),
               QStringLiteral("Close"), tahoma(12));
    close->setDefault(true);
    QPushButton* help = Button(place->Make<QPushButton>(group, "cmdHelp", 348, 219, 26, 20, AnchorRight),
                               QStringLiteral("?"), tahoma(11));
    help->setToolTip(QStringLiteral("Help"));

    // The text area is made after the buttons, but the setTabOrder calls below still put it first
    // in the tab order.
    auto* text = place->Make<TextArea>(this, "txtEmails", 2, 2, 468, 203, AnchorAll);
    text->setFont(Font(QStringLiteral("Tahoma"), 11));
    text->setReadOnly(true);
    // Tab moves the focus out instead of typing a tab, so the buttons can be reached from the area
    // by keyboard.
    text->setTabChangesFocus(true);
    text->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // With wrapping at the widget's width and no horizontal bar, the long comma-joined list flows
    // over several lines and scrolls only vertically.
    text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    text->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    QPalette palette = text->palette();
    palette.setColor(QPalette::Text, Qt::black);
    palette.setColor(QPalette::Base, QColor(0xF7, 0xF8, 0xFB));
    text->setPalette(palette);

    // Tab order: the text area first, then the buttons of the box.
    setTabOrder(text, copy);
    setTabOrder(copy, emailTo);
    setTabOrder(emailTo, close);
    setTabOrder(close, help);

    connect(copy, &QPushButton::clicked, this, [this] { CopyToClipboard_Action(); });
    connect(emailTo, &QPushButton::clicked, this, [this] { EmailTo_Action(); });
    connect(close, &QPushButton::clicked, this, [this] { Close_Action(); });
    connect(help, &QPushButton::clicked, this, [this] { cmdHelp_Action(); });
}

// Each accessor finds its child by the object name given to Make in buildControls; the two names
// must stay identical.
QGroupBox* frmEmailList::GroupBox1() const {
    return Toolkit::ChildNamed<QGroupBox>(this, "GroupBox1");
}
QPushButton* frmEmailList::CopyToClipboard() const {
    return Toolkit::ChildNamed<QPushButton>(this, "CopyToClipboard");
}
QPushButton* frmEmailList::EmailTo() const {
    return Toolkit::ChildNamed<QPushButton>(this, "EmailTo");
}
QPushButton* frmEmailList::Close() const {
    return Toolkit::ChildNamed<QPushButton>(this, "Close");
}
QPushButton* frmEmailList::cmdHelp() const {
    return Toolkit::ChildNamed<QPushButton>(this, "cmdHelp");
}
QPlainTextEdit* frmEmailList::txtEmails() const {
    return Toolkit::ChildNamed<QPlainTextEdit>(this, "txtEmails");
}

// Module1::Subjects is read once, at opening: clients added or changed while the dialog is open
// appear only in a newly built instance.
void frmEmailList::txtEmails_Open() {
    EmailList = MailingList::BuildEmailList(Module1::Subjects);
    txtEmails()->setPlainText(EmailList);
}

void frmEmailList::CopyToClipboard_Action() {
    // The stored list is copied, so the clipboard gets exactly the text the mailto link is built
    // from.
    platform::SetClipboardText(EmailList);
}

void frmEmailList::EmailTo_Action() {
    // The area is read-only, so it shows the list as built; the list itself is taken because the area's
    // plain text turns no-break spaces into blanks.
    platform::OpenUrl(MailingList::MailtoUrl(EmailList));
}

void frmEmailList::Close_Action() {
    // accept ends the modal run that ShowModal started.
    accept();
}

void frmEmailList::cmdHelp_Action() {
    HelpSystem::LaunchHelpFile(QStringLiteral("w_mailinglist.htm"));
}
