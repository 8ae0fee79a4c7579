#pragma once

#include "toolkit/Builders.h"
#include "toolkit/Fonts.h"
#include "toolkit/Placement.h"

#include <QDialog>
#include <QPushButton>
#include <QString>

// What the client printout and the contact-list windows share: the templates' body tag, the save failure
// message, the window kind and the look of their buttons and boxes.
namespace PrintWindowLook {

inline const QString BodyTag = QStringLiteral(
    "<body oncontextmenu='return false' onselectstart='return false' onload='//<!-- PRINTNOW -->'>");
inline const QString SaveFailedMessage = QStringLiteral(
    "The HTML file was not able to be saved properly. You should make sure you have free space "
    "on your primary hard drive, and report this error if the problem persists.");

// A resizable window with close, minimise and maximise buttons.
inline void SetWindowKind(QDialog* window) {
    window->setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    window->setModal(true);
}

inline QFont ControlFont() {
    return Toolkit::Font(QStringLiteral("Tahoma"), 11);
}

// A push button that Return does not press (only the window's default button answers Return).
inline QPushButton* Button(Toolkit::Placement* place, QWidget* container, const char* name,
                           const QString& caption, int left, int top, int width, int height, int anchors) {
    return Toolkit::Button(place->Make<QPushButton>(container, name, left, top, width, height, anchors),
                           caption, ControlFont());
}

// A check box or radio button.
template <typename Kind>
Kind* OptionBox(Toolkit::Placement* place, QWidget* container, const char* name, const QString& caption,
                int left, int top, int width, int height, int anchors) {
    auto* box = place->Make<Kind>(container, name, left, top, width, height, anchors);
    box->setText(caption);
    box->setFont(ControlFont());
    return box;
}

} // namespace PrintWindowLook
