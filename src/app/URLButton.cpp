/*
 * A label that behaves as a hyperlink. Qt mouse events are routed to Event_ handlers. These
 * handlers track whether a left press is still over the label, colour the text red while it is and
 * blue otherwise, and open the link when the button is released over it. A right-click menu offers
 * to open the link or copy the URL. The stored URL is opened as it is, or with "mailto:" in front
 * when it is marked as a mail address. Event_Open sets the resting look and emits Open.
 */
#include "app/URLButton.h"

#include "platform/Desktop.h"

#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QMenu>
#include <QMouseEvent>
#include <QUrl>

namespace {
const QColor kRest(0x00, 0x00, 0xFF);
const QColor kPressed(0xFF, 0x00, 0x00);
const QString kOpenItem = QStringLiteral("Open this Link");
const QString kCopyItem = QStringLiteral("Copy URL to clipboard");
} // namespace

URLButton::URLButton(QWidget* parent) : QLabel(parent) {
    // Plain text keeps the caption from being read as rich text. No text interaction means clicks
    // reach the mouse handlers instead of selecting text.
    setTextFormat(Qt::PlainText);
    setTextInteractionFlags(Qt::NoTextInteraction);
    setAttribute(Qt::WA_TranslucentBackground);
    setAutoFillBackground(false);
    setWordWrap(false);
}

void URLButton::SetURL(const QString& url, bool isMailto) {
    URL = url;
    IsMailto = isMailto;
}

void URLButton::OpenURL() {
    platform::OpenUrl(QUrl(IsMailto ? QStringLiteral("mailto:") + URL : URL));
}

void URLButton::CopyURL() {
    platform::SetClipboardText(URL);
}

bool URLButton::PointInButton(int x, int y) const {
    const QRect g = geometry();
    // The test uses geometry, which is in parent coordinates, and the edges are excluded. Example:
    // at x 10 with width 50, only x from 11 to 59 is inside.
    return g.left() < x && x < g.left() + g.width() && g.top() < y && y < g.top() + g.height();
}

void URLButton::Resize() {
    QFont measured = font();
    measured.setBold(false);
    measured.setItalic(false);
    const QFontMetricsF metrics(measured);
    const int oldWidth = width();
    // The width is measured on a plain version of the font, plus 4 pixels of margin.
    const int newWidth = static_cast<int>(metrics.horizontalAdvance(text()) + 4.0);
    int left = x();
    // The anchored edge stays in place when the width changes. Example: if the width goes from 100
    // to 60, a centred button moves right by 20 and a right-justified one by 40.
    if (mJustification == 1)
        left += (oldWidth - newWidth) / 2;
    else if (mJustification == 2)
        left += oldWidth - newWidth;
    setGeometry(left, y(), newWidth, static_cast<int>(metrics.height()));
}

void URLButton::SetJustification(int value) {
    // 1 centres the text, 2 right-aligns it, and any other value left-aligns it.
    mJustification = value;
    Qt::Alignment horizontal = Qt::AlignLeft;
    if (value == 1)
        horizontal = Qt::AlignHCenter;
    else if (value == 2)
        horizontal = Qt::AlignRight;
    setAlignment(horizontal | Qt::AlignVCenter);
}

void URLButton::SetCaption(const QString& text) {
    setText(text);
    Resize();
}

void URLButton::MouseUp(int x, int y) {
    Event_MouseUp(x, y);
}

void URLButton::Event_Open() {
    pInControl = false;
    // The underline is added only when the label's own text styles are not in use.
    if (!UseMyTextStyles) {
        QFont f = font();
        f.setUnderline(true);
        setFont(f);
    }
    setTextColour(kRest);
    Resize();
    Q_EMIT Open();
}

bool URLButton::Event_MouseDown(int, int, bool contextualClick) {
    // A non-left press is not taken, so mousePressEvent ignores the event and later moves and
    // releases do nothing.
    if (contextualClick)
        return false;
    pInControl = true;
    setTextColour(kPressed);
    return true;
}

void URLButton::Event_MouseDrag(int x, int y) {
    const bool was = pInControl;
    // Local coordinates are used here, with the edges included. The colour and cursor change only
    // when the pointer crosses the boundary.
    pInControl = x >= 0 && x <= width() && y >= 0 && y <= height();
    if (pInControl == was)
        return;
    if (pInControl) {
        setTextColour(kPressed);
        setCursor(Qt::PointingHandCursor);
    } else {
        setTextColour(kRest);
        setCursor(Qt::ArrowCursor);
    }
}

void URLButton::Event_MouseUp(int, int) {
    // Dragging off the label before release clears pInControl, which cancels the open.
    if (pInControl)
        openLink();
    pInControl = false;
    setTextColour(kRest);
    pDragStarted = false;
}

void URLButton::Event_MouseEnter() {
    setCursor(Qt::PointingHandCursor);
}

void URLButton::Event_MouseExit() {
    // Leaving the label also cancels a pending open.
    pInControl = false;
    setCursor(Qt::ArrowCursor);
}

bool URLButton::Event_ConstructContextualMenu(QMenu* menu, int, int) {
    menu->addAction(kOpenItem);
    menu->addAction(kCopyItem);
    return true;
}

bool URLButton::Event_ContextualMenuAction(QAction* item) {
    if (!item)
        return true;
    // The chosen item is recognised by its caption text.
    if (item->text() == kOpenItem)
        OpenURL();
    else if (item->text() == kCopyItem)
        CopyURL();
    return true;
}

QColor URLButton::TextColour() const {
    return palette().color(QPalette::WindowText);
}

// QLabel draws its text in the palette's WindowText colour.
void URLButton::setTextColour(const QColor& colour) {
    QPalette p = palette();
    p.setColor(QPalette::WindowText, colour);
    setPalette(p);
}

void URLButton::openLink() {
    // A click opens the link as "Open this Link" does, so a mail link reaches the mail program.
    OpenURL();
}

void URLButton::mousePressEvent(QMouseEvent* event) {
    const bool contextual = event->button() != Qt::LeftButton;
    mPressed = Event_MouseDown(event->position().toPoint().x(), event->position().toPoint().y(), contextual);
    if (mPressed)
        event->accept();
    else
        event->ignore();
}

void URLButton::mouseMoveEvent(QMouseEvent* event) {
    if (mPressed)
        Event_MouseDrag(event->position().toPoint().x(), event->position().toPoint().y());
}

void URLButton::mouseReleaseEvent(QMouseEvent* event) {
    // Only a left-button release ends a press that was taken; releases of other buttons leave it
    // pending.
    if (!mPressed || event->button() != Qt::LeftButton)
        return;
    mPressed = false;
    Event_MouseUp(event->position().toPoint().x(), event->position().toPoint().y());
}

void URLButton::enterEvent(QEnterEvent*) {
    Event_MouseEnter();
}

void URLButton::leaveEvent(QEvent*) {
    Event_MouseExit();
}

void URLButton::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    if (!Event_ConstructContextualMenu(&menu, event->pos().x(), event->pos().y()))
        return;
    // exec returns null when the menu is dismissed without a choice, and then nothing happens.
    if (QAction* chosen = menu.exec(event->globalPos()))
        Event_ContextualMenuAction(chosen);
}
