#pragma once

#include <QColor>
#include <QLabel>
#include <QString>

class QMenu;
class QAction;

// A text label that acts as a hyperlink: blue caption, pointing-finger cursor over it, red while pressed
// with the pointer on it; releasing there opens URL with the system. Its context menu offers "Open this
// Link" and "Copy URL to clipboard". When it opens it fits its size to its caption, keeping its
// alignment anchor (left edge, centre or right edge).
class URLButton : public QLabel {
    Q_OBJECT
public:
    explicit URLButton(QWidget* parent = nullptr);

    bool UseMyTextStyles = false; // true: the design's underline setting stays; false: underlined at open
    QString URL;                  // for a mail link the bare address, without "mailto:"
    bool IsMailto = false;

    void SetURL(const QString& url, bool isMailto);
    // Opens URL ("mailto:" + URL for a mail link).
    void OpenURL();
    // Puts URL as stored on the clipboard.
    void CopyURL();
    bool DragWasStarted() const { return pDragStarted; }
    // Whether the point (in the parent's coordinates) lies strictly inside the button.
    bool PointInButton(int x, int y) const;
    // Fits the width to the caption (+4) and the height to the line height, keeping the alignment anchor.
    void Resize();
    // 0 left, 1 centred, 2 right; neither moves nor resizes the button.
    void SetJustification(int value);
    void SetCaption(const QString& text);
    void MouseUp(int x, int y);

    // The button's own handlers (x, y in the button's coordinates); the Qt events call them.
    void Event_Open();
    bool Event_MouseDown(int x, int y, bool contextualClick);
    void Event_MouseDrag(int x, int y);
    void Event_MouseUp(int x, int y);
    void Event_MouseEnter();
    void Event_MouseExit();
    bool Event_ConstructContextualMenu(QMenu* menu, int x, int y);
    bool Event_ContextualMenuAction(QAction* item);

    QColor TextColour() const;
    bool InControl() const { return pInControl; }

Q_SIGNALS:
    void Open();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void setTextColour(const QColor& colour);
    void openLink();

    bool pDragStarted = false;
    bool pInControl = false;
    bool mPressed = false;
    int mJustification = 0;
};
