#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

// The fonts of the windows' layout tables. The chart picture, drawn into an image rather than on a
// window, has its own pixel-font rule with its own fallbacks: ChartFont (chart/ChartCanvas.h).
//
//     label->setFont(Toolkit::Font(QStringLiteral("Tahoma"), 11));
//     button->setFont(Toolkit::Font(QStringLiteral("Tahoma"), 11, true));
namespace Toolkit {

// The layouts give font sizes for a screen where a point is a pixel, and the controls are sized for
// that, so the size is set in pixels. Where the named family is not installed, Liberation Sans stands
// in: its narrow metrics fit the laid-out boxes.
QFont Font(const QString& family, int pixelSize, bool bold = false);

} // namespace Toolkit
