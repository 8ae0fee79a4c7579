/*
 * Checks the skin swatch pictures: each of the four shipped swatches loads, and their centre
 * pixels darken from Skin2 through Skin10; with the contents folder pointed at an empty temporary
 * one, Skin4 gives no image until the file is copied in, after which it keeps being returned.
 * ResetSkinPictures runs before each check so earlier lookups do not carry over.
 */
#include "forms/client/SkinPictures.h"
#include "platform/Paths.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QTemporaryDir>

class TestSkinPictures : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void shippedSwatchesGoFromLightToDark() {
        ResetSkinPictures();
        const std::optional<QImage> swatches[] = {Skin2(), Skin4(), Skin8(), Skin10()};
        // 256 lies above any lightness, so the first swatch always passes the comparison.
        int previous = 256;
        for (const auto& swatch : swatches) {
            QVERIFY(swatch && !swatch->isNull());
            const int lightness = swatch->pixelColor(swatch->width() / 2, swatch->height() / 2).lightness();
            QVERIFY2(lightness < previous, qPrintable(QString::number(lightness)));
            previous = lightness;
        }
    }

    void missingPictureIsAskedForAgainAndAFoundOneIsKept() {
        const QString shipped = platform::Paths::Get(platform::Paths::Location::Contents);
        QTemporaryDir contents;
        QVERIFY(QDir(contents.path()).mkpath(QStringLiteral("Resources")));
        platform::Paths::SetOverride(platform::Paths::Location::Contents, contents.path());
        ResetSkinPictures();

        QVERIFY(!Skin4());
        const QString path = contents.path() + QStringLiteral("/Resources/Skin4.jpg");
        QVERIFY(QFile::copy(shipped + QStringLiteral("/Resources/Skin4.jpg"), path));
        QVERIFY(Skin4());
        QVERIFY(QFile::remove(path));
        QVERIFY(Skin4()); // served from the cache for the rest of the run

        // Points the contents back at the shipped folder and resets again, so later code sees the
        // real pictures.
        platform::Paths::SetOverride(platform::Paths::Location::Contents, shipped);
        ResetSkinPictures();
    }
};

VELANTRY_TEST_MAIN(TestSkinPictures)
#include "tst_skinpictures.moc"
