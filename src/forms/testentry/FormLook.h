#pragma once

#include <QColor>
#include <QFont>
#include <QLineEdit>
#include <QPalette>
#include <QString>
#include <QWidget>

// Fonts, colours and placement shared by the test data form and the BMI update dialog.
namespace FormLook {

// The layouts give font sizes for a screen where a point is a pixel; the boxes are sized for that.
// Where the named font is not installed, Liberation Sans stands in: its narrow metrics fit the boxes.
inline QFont Font(const QString& family, int size, bool bold = false) {
    QFont font;
    font.setFamilies({family, QStringLiteral("Liberation Sans")});
    font.setPixelSize(size);
    font.setBold(bold);
    return font;
}

inline void SetColours(QWidget* widget, const QColor& text, const QColor& base) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Base, base);
    widget->setPalette(palette);
}

// Places a control inside its container by window coordinates (the layouts give every position
// relative to the window, also for controls inside group boxes and placards).
inline void Put(QWidget* control, QWidget* window, QWidget* container, const char* name, int left, int top,
                int width, int height) {
    control->setParent(container);
    control->setObjectName(QString::fromLatin1(name));
    const QPoint origin = container == window ? QPoint() : container->mapTo(window, QPoint(0, 0));
    control->setGeometry(left - origin.x(), top - origin.y(), width, height);
}

} // namespace FormLook
