/*
 * Builds the about box as a fixed 350×197 modal dialog. A Toolkit::Placement positions every
 * control by a pixel rectangle, and each accessor finds its control again by object name through
 * findChild. The constructor first creates each control. It then calls Program_Version_Open, which
 * appends the version to the title label, and the link's Event_Open, which fits the link around
 * its caption. ShowModal and Existing go through the toolkit's shared-instance helpers. The logo
 * is loaded on demand and kept in a function-local static.
 */
#include "app/frmAbout.h"

#include "app/ProductInfo.h"
#include "app/URLButton.h"
#include "platform/Paths.h"
#include "records/Module1.h"
#include "toolkit/Dialogs.h"
#include "toolkit/Fonts.h"
#include "toolkit/Placement.h"

#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

namespace {

// The rounded panel behind the name, the copyright and the link.
class RoundRectangle : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // The rectangle is inset by half a pixel, so the 1-pixel antialiased pen falls wholly inside
    // the widget and no edge of the border is clipped; both corner radii are 8.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(QPen(QColor(0x00, 0x00, 0x00), 1));
        painter.setBrush(QColor(0xCB, 0xD2, 0xDA));
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    }
};

// Only the WindowText role is replaced, so the text is black whatever the style's palette gives,
// while every other role of the label's palette is kept.
void blackText(QLabel* label) {
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, QColor(0, 0, 0));
    label->setPalette(p);
}

} // namespace

void frmAbout::ShowModal() {
    Toolkit::ShowSharedModal<frmAbout>([](QWidget* parent) { return new frmAbout(parent); });
}

frmAbout* frmAbout::Existing() {
    return Toolkit::ExistingInstance<frmAbout>();
}

frmAbout::frmAbout(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    // Every rectangle given to Placement below has to fit this fixed area: the panel ends at x 340
    // and the OK button at y 187.
    setFixedSize(350, 197);
    // Escape does nothing here: the box closes by OK, Return or its close box.
    Toolkit::IgnoreKeys(this, {Qt::Key_Escape});

    using Toolkit::Font;
    auto* place = new Toolkit::Placement(this);
    // Placement takes dialog coordinates even for the panel's children: the version label at 152
    // would run past the 192-pixel-wide panel if the coordinates were the panel's own.
    auto* panel = place->Make<RoundRectangle>(this, "RoundRectangle1", 148, 10, 192, 128);

    auto* version = place->Make<QLabel>(panel, "Program_Version", 152, 17, 184, 35);
    version->setText(QStringLiteral("MOLA Data Zivezovu and Storage"));
    version->setFont(Font(QStringLiteral("Tahoma"), 11));
    version->setTextFormat(Qt::PlainText);
    version->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    version->setWordWrap(true);
    blackText(version);

    auto* copyright = place->Make<QLabel>(panel, "Copyright", 155, 51, 175, 20);
    copyright->setText(ProductInfo::Copyright);
    copyright->setFont(Font(QStringLiteral("Tahoma"), 11));
    copyright->setTextFormat(Qt::PlainText);
    copyright->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    blackText(copyright);

    // The underline goes on the font here, and UseMyTextStyles is set to true, so Event_Open keeps
    // this underline instead of adding its own; SetJustification(1) makes later resizes keep the
    // link's centre.
    auto* link = place->Make<URLButton>(panel, "WebLink", 158, 109, 172, 25);
    link->setText(QStringLiteral("Visit website"));
    QFont linkFont = link->font();
    linkFont.setUnderline(true);
    link->setFont(linkFont);
    link->SetJustification(1);
    link->UseMyTextStyles = true;
    link->SetURL(ProductInfo::WebPage, false);
    link->setToolTip(ProductInfo::WebPage);

    auto* logo = place->Make<QLabel>(this, "Logo", 10, 10, 128, 128);
    // icon_128 returns a null image when the file is missing or unreadable; the label then stays
    // empty in its 128×128 place.
    const QImage picture = icon_128();
    if (!picture.isNull())
        logo->setPixmap(QPixmap::fromImage(picture));
    logo->setFocusPolicy(Qt::NoFocus);
    logo->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto* ok = place->Make<QPushButton>(this, "OK", 125, 162, 100, 25);
    ok->setText(QStringLiteral("OK"));
    ok->setFont(Font(QStringLiteral("Tahoma"), 11));
    ok->setAutoDefault(true);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &frmAbout::OK_Action);

    auto* separator = place->Make<QFrame>(this, "Separator1", 10, 148, 330, 4);
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);
    separator->setEnabled(false);

    // The controls open with the window.
    Program_Version_Open();
    // This runs after the font and caption are set, so the fitted width is measured with the
    // underlined font. Being centred, the link stays centred on x 158 + 172/2 = 244.
    link->Event_Open();
    // OK is both the default button and the focused one, so Return presses it at once.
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

// Appends to whatever text the label holds, so a second call would repeat the version; the
// constructor calls it once for each new box.
void frmAbout::Program_Version_Open() {
    QLabel* label = Program_Version();
    label->setText(label->text() + QLatin1Char(' ') + Module1::ProgramVersion);
}

void frmAbout::OK_Action() {
    accept();
}

// The cache fills only after a successful load. An empty Contents path or a failed load leaves it
// null, so the next call tries again. The static image is shared by every box.
QImage frmAbout::icon_128() {
    static QImage cached;
    if (!cached.isNull())
        return cached;
    const QString contents = platform::Paths::Get(platform::Paths::Location::Contents);
    if (!contents.isEmpty())
        cached.load(contents + QStringLiteral("/Resources/icon_128.jpg"));
    return cached;
}
