// Draws the chart's background picture from the scale table and writes it as a PNG:
//   make_chart_background <output.png>

#include "chart/ChartBackground.h"

#include <QGuiApplication>
#include <QImage>
#include <cstdio>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_chart_background <output.png>\n");
        return 2;
    }
    const QImage picture = ChartBackground::Render();
    if (!picture.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "could not write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
