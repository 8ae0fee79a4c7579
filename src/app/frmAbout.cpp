#include "app/frmAbout.h"

#include "app/ProductInfo.h"
#include "app/URLButton.h"
#include "platform/Paths.h"
#include "records/Module1.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>

namespace {

// The rounded panel behind the name, the copyright and the link.
class RoundRectangle : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(QPen(QColor(0x00, 0x00, 0x00), 1));
        painter.setBrush(QColor(0xCB, 0xD2, 0xDA));
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    }
};

QPointer<frmAbout>& sharedBox() {
    static QPointer<frmAbout> box;
    return box;
}

QFont designFont(const QString& family, int pixelSize) {
    QFont font(family);
    font.setPixelSize(pixelSize);
    return font;
}

void blackText(QLabel* label) {
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, QColor(0, 0, 0));
    label->setPalette(p);
}

} // namespace

void frmAbout::ShowModal(QWidget* parent) {
    QPointer<frmAbout>& shared = sharedBox();
    if (shared) {
        // Already showing: bring it to the front.
        shared->raise();
        shared->activateWindow();
        return;
    }
    auto* box = new frmAbout(parent);
    shared = box;
    box->exec();
    // Closing releases the box; the next opening builds a new one.
    delete box;
}

frmAbout* frmAbout::Existing() {
    return sharedBox();
}

frmAbout::frmAbout(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    setFixedSize(350, 197);

    auto* panel = new RoundRectangle(this);
    panel->setObjectName(QStringLiteral("RoundRectangle1"));
    panel->setGeometry(148, 10, 192, 128);
    // The panel's controls are designed in window coordinates.
    auto inPanel = [](int left, int top, int width, int height) {
        return QRect(left - 148, top - 10, width, height);
    };

    auto* version = new QLabel(QStringLiteral("MOLA Data Zivezovu and Storage"), panel);
    version->setObjectName(QStringLiteral("Program_Version"));
    version->setGeometry(inPanel(152, 17, 184, 35));
    version->setFont(designFont(QStringLiteral("Tahoma"), 11));
    version->setTextFormat(Qt::PlainText);
    version->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    version->setWordWrap(true);
    blackText(version);

    auto* copyright = new QLabel(ProductInfo::Copyright, panel);
    copyright->setObjectName(QStringLiteral("Copyright"));
    copyright->setGeometry(inPanel(155, 51, 175, 20));
    copyright->setFont(designFont(QStringLiteral("Tahoma"), 11));
    copyright->setTextFormat(Qt::PlainText);
    copyright->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    blackText(copyright);

    auto* link = new URLButton(panel);
    link->setObjectName(QStringLiteral("WebLink"));
    link->setGeometry(inPanel(158, 109, 172, 25));
    link->setText(QStringLiteral("Visit website"));
    QFont linkFont = link->font();
    linkFont.setUnderline(true);
    link->setFont(linkFont);
    link->SetJustification(1);
    link->UseMyTextStyles = true;
    link->SetURL(ProductInfo::WebPage, false);
    link->setToolTip(ProductInfo::WebPage);

    auto* logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("Logo"));
    const QImage picture = icon_128();
    if (!picture.isNull())
        logo->setPixmap(QPixmap::fromImage(picture));
    logo->setGeometry(10, 10, 128, 128);
    logo->setFocusPolicy(Qt::NoFocus);
    logo->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OK"));
    ok->setGeometry(125, 162, 100, 25);
    ok->setFont(designFont(QStringLiteral("Tahoma"), 11));
    ok->setAutoDefault(true);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &frmAbout::OK_Action);

    auto* separator = new QFrame(this);
    separator->setObjectName(QStringLiteral("Separator1"));
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);
    separator->setGeometry(10, 148, 330, 4);
    separator->setEnabled(false);

    // The controls open with the window.
    Program_Version_Open();
    link->Event_Open();
    ok->setFocus();
}

frmAbout::~frmAbout() = default;

QWidget* frmAbout::RoundRectangle1() const {
    return findChild<QWidget*>(QStringLiteral("RoundRectangle1"));
}
QLabel* frmAbout::Program_Version() const {
    return findChild<QLabel*>(QStringLiteral("Program_Version"));
}
QLabel* frmAbout::Copyright() const {
    return findChild<QLabel*>(QStringLiteral("Copyright"));
}
URLButton* frmAbout::WebLink() const {
    return findChild<URLButton*>(QStringLiteral("WebLink"));
}
QLabel* frmAbout::Logo() const {
    return findChild<QLabel*>(QStringLiteral("Logo"));
}
QPushButton* frmAbout::OK() const {
    return findChild<QPushButton*>(QStringLiteral("OK"));
}
QFrame* frmAbout::Separator1() const {
    return findChild<QFrame*>(QStringLiteral("Separator1"));
}

void frmAbout::Program_Version_Open() {
    QLabel* label = Program_Version();
    label->setText(label->text() + QLatin1Char(' ') + Module1::ProgramVersion);
}

void frmAbout::OK_Action() {
    accept();
}

void frmAbout::keyPressEvent(QKeyEvent* event) {
    // Escape does nothing here: the box closes by OK, Return or its close box.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

QImage frmAbout::icon_128() {
    static QImage cached;
    if (!cached.isNull())
        return cached;
    const QString contents = platform::Paths::Get(platform::Paths::Location::Contents);
    if (!contents.isEmpty())
        cached.load(contents + QStringLiteral("/Resources/icon_128.jpg"));
    return cached;
}
