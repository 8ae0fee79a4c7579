#pragma once

#include <QFont>
#include <QObject>
#include <QString>

class QLabel;
class QPushButton;

// A window's buttons and labels given their text and look, and its controls found again by name. The
// builders take a control that the placement has just made:
//
//     auto* ok = Toolkit::Button(place->Make<QPushButton>(this, "OK", 510, 289, 80, 25),
//     QStringLiteral("OK"),
//                                Toolkit::Font(QStringLiteral("Tahoma"), 11, true));
//     ok->setDefault(true);                                    // only where Return presses it
//     Toolkit::Label(place->Make<QLabel>(this, "StaticText1", 15, 290, 48, 20), QStringLiteral("Select:"),
//                    Toolkit::Font(QStringLiteral("Tahoma"), 12));
//
//     QPushButton* frmExample::OK() const { return Toolkit::ChildNamed<QPushButton>(this, "OK"); }
namespace Toolkit {

// The child (at any depth) of kind T named `name`, or null.
template <typename T> T* ChildNamed(const QObject* window, const char* name) {
    return window->findChild<T*>(QString::fromLatin1(name));
}

// Gives `button` its caption and font. Return does not press it (no auto-default): a window whose Return
// presses a button makes that one the default button.
QPushButton* Button(QPushButton* button, const QString& caption, const QFont& font);

// Gives `label` its text, shown as plain text, never as markup, its font and its alignment; with
// `wordWrap` the text wraps at the label's width.
QLabel* Label(QLabel* label, const QString& text, const QFont& font,
              Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter, bool wordWrap = false);

} // namespace Toolkit
