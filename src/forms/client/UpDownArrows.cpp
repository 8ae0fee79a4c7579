/*
 * Builds two arrow tool buttons that never take the focus and re-emits their clicks as Up and
 * Down. Resizing splits the widget's height between the two buttons.
 */
#include "forms/client/UpDownArrows.h"

#include <QToolButton>

namespace {
QToolButton* makeArrow(QWidget* parent, Qt::ArrowType arrow, const char* name) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setArrowType(arrow);
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoRaise(false);
    return button;
}
} // namespace

UpDownArrows::UpDownArrows(QWidget* parent)
    : QWidget(parent), mUp(makeArrow(this, Qt::UpArrow, "up")),
      mDown(makeArrow(this, Qt::DownArrow, "down")) {
    setFocusPolicy(Qt::NoFocus);
    connect(mUp, &QToolButton::clicked, this, &UpDownArrows::Up);
    connect(mDown, &QToolButton::clicked, this, &UpDownArrows::Down);
}

void UpDownArrows::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The lower button takes the odd pixel. At height 21 the up button is 10 high and the down
    // button 11 high, starting at y 10.
    const int upper = height() / 2;
    mUp->setGeometry(0, 0, width(), upper);
    mDown->setGeometry(0, upper, width(), height() - upper);
}
