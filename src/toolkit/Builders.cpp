/*
 * Fills in controls a placement has just made, returning the same pointer so a builder call can
 * wrap the making call.
 */
#include "toolkit/Builders.h"

#include <QLabel>
#include <QPushButton>

namespace Toolkit {

QPushButton* Button(QPushButton* button, const QString& caption, const QFont& font) {
    button->setText(caption);
    button->setFont(font);
    button->setAutoDefault(false);
    return button;
}

QLabel* Label(QLabel* label, const QString& text, const QFont& font, Qt::Alignment alignment, bool wordWrap) {
    // Plain text, so markup in the text shows as typed.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setFont(font);
    label->setAlignment(alignment);
    label->setWordWrap(wordWrap);
    return label;
}

} // namespace Toolkit
