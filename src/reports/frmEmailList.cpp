#include "reports/frmEmailList.h"

#include "app/HelpSystem.h"
#include "platform/Desktop.h"
#include "records/Module1.h"
#include "reports/MailingList.h"
#include "toolkit/Dialogs.h"
#include "toolkit/Fonts.h"
#include "toolkit/Placement.h"

#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {
template <typename T> T* childNamed(const QObject* form, const char* name) {
    return form->findChild<T*>(QString::fromLatin1(name));
}
} // namespace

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
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    resize(472, 252);
    setMinimumSize(330, 150);
    setMaximumSize(32000, 32000);
    buildControls();
    // Return presses "Close", the default button; no button answers Escape.
    Toolkit::IgnoreKeys(this, {Qt::Key_Escape});
    txtEmails_Open();
}

frmEmailList::~frmEmailList() = default;

void frmEmailList::buildControls() {
    using namespace Toolkit;
    auto* place = new Placement(this, QSize(472, 252));
    auto* group =
        place->Make<QGroupBox>(this, "GroupBox1", 2, 208, 468, 41, AnchorLeft | AnchorRight | AnchorBottom);
    group->setFont(Font(QStringLiteral("Tahoma"), 11));

    const auto button = [&](const char* name, const QString& caption, int left, int top, int width,
                            int height, int size, int anchors) {
        auto* b = place->Make<QPushButton>(group, name, left, top, width, height, anchors);
        b->setText(caption);
        b->setFont(Font(QStringLiteral("Tahoma"), size));
        b->setAutoDefault(false);
        return b;
    };
    QPushButton* copy = button("CopyToClipboard", QStringLiteral("Copy to Clipboard"), 9, 217, 110, 25, 10,
                               AnchorLeft | AnchorBottom);
    QPushButton* emailTo =
        button("EmailTo", QStringLiteral("E-mail \"To:\""), 126, 217, 77, 25, 10, AnchorLeft | AnchorBottom);
    QPushButton* close =
        button("Close", QStringLiteral("Close"), 383, 217, 80, 25, 12, AnchorRight | AnchorBottom);
    close->setDefault(true);
    QPushButton* help = button("cmdHelp", QStringLiteral("?"), 348, 219, 26, 20, 11, AnchorRight);
    help->setToolTip(QStringLiteral("Help"));

    auto* text = place->Make<QPlainTextEdit>(this, "txtEmails", 2, 2, 468, 203, AnchorAll);
    text->setFont(Font(QStringLiteral("Tahoma"), 11));
    text->setReadOnly(true);
    text->setTabChangesFocus(true);
    text->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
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
    // The area is read-only, so it shows the list as built; the list itself is taken because the area's
    // plain text turns no-break spaces into blanks.
    platform::OpenUrl(MailingList::MailtoUrl(EmailList));
}

void frmEmailList::Close_Action() {
    accept();
}

void frmEmailList::cmdHelp_Action() {
    HelpSystem::LaunchHelpFile(QStringLiteral("w_mailinglist.htm"));
}
