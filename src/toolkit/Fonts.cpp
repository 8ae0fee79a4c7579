/*
 * Builds a pixel-sized font, falling back to Liberation Sans where the family is absent.
 */
#include "toolkit/Fonts.h"

namespace Toolkit {

QFont Font(const QString& family, int pixelSize, bool bold) {
    QFont font;
    font.setFamilies({family, QStringLiteral("Liberation Sans")});
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

} // namespace Toolkit
