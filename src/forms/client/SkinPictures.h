#pragma once

#include <QImage>
#include <optional>

// The four skin-tone swatches shown in the client form's skin list, light to dark: "Skin2.jpg",
// "Skin4.jpg", "Skin8.jpg" and "Skin10.jpg" in the Resources folder of the contents folder. A picture
// once loaded is served from a cache for the rest of the run; a picture that could not be loaded is
// asked for again at the next call.
std::optional<QImage> Skin2();
std::optional<QImage> Skin4();
std::optional<QImage> Skin8();
std::optional<QImage> Skin10();

// Forgets the cached pictures (tests).
void ResetSkinPictures();
