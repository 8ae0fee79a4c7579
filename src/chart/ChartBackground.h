#pragma once

#include "chart/ChartCanvas.h"

#include <QImage>

// The chart's background artwork, drawn from the scale table so that its ticks and labels stand on the
// very rows where GetYPos places readings: the five column axes, a tick and a label at every
// breakpoint, the column titles, faint zone lines at the pairs of neighbouring breakpoints that mark a
// zone's edge (8.5 and 8.49 and the like), and a header strip left clear for the name, date and time.
//
// How the program uses this: it does not at run time; the picture is generated once by
// tools/make_chart_background, committed as resources/Resources/tarvin_c.png and compiled into the
// program, where ChartPicture::tarvin_c() reads it.
namespace ChartBackground {

// Draws the background on a canvas of 541 x 723 pixels. Builds the scales when they are not built.
void Draw(ChartCanvas& canvas);
// The background as a new picture.
QImage Render();

} // namespace ChartBackground
