/*
 * Each skin swatch is loaded only when first asked for, from the Resources folder under the
 * contents path. It is then held in a file-scope cache object, one per picture, and
 * ResetSkinPictures empties all four.
 */
#include "forms/client/SkinPictures.h"

#include "platform/Paths.h"

#include <QString>

namespace {
struct CachedPicture {
    const char* fileName;
    std::optional<QImage> picture;

    // A failed load leaves the cache empty and returns nullopt, so the next call reads the file
    // again.
    std::optional<QImage> get() {
        if (picture)
            return picture;
        const QString path = platform::Paths::Get(platform::Paths::Location::Contents) +
                             QStringLiteral("/Resources/") + QString::fromLatin1(fileName);
        QImage image;
        if (image.load(path))
            picture = image;
        return picture;
    }
};

CachedPicture skin2{"Skin2.jpg", std::nullopt};
CachedPicture skin4{"Skin4.jpg", std::nullopt};
CachedPicture skin8{"Skin8.jpg", std::nullopt};
CachedPicture skin10{"Skin10.jpg", std::nullopt};
} // namespace

std::optional<QImage> Skin2() {
    return skin2.get();
}
std::optional<QImage> Skin4() {
    return skin4.get();
}
std::optional<QImage> Skin8() {
    return skin8.get();
}
std::optional<QImage> Skin10() {
    return skin10.get();
}

void ResetSkinPictures() {
    for (CachedPicture* cached : {&skin2, &skin4, &skin8, &skin10})
        cached->picture.reset();
}
