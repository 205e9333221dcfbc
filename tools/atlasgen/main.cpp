// atlasgen: draws the game's sprite atlas from resources/art/ and writes
// all.bmp plus review pictures. Same sources, same bytes: nothing here reads
// the clock or an unseeded random source.
//
//   atlasgen --art DIR --bmp FILE [--review DIR]

#include "art.h"
#include "atlas_image.h"
#include "bmp_writer.h"
#include "draw_kit.h"
#include "palette.h"
#include "review.h"

#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QStringList>

#include <cstdio>

namespace {

const char* const kGothicFont = "/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf";
const char* const kLatinFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

QString loadFont(const char* file)
{
    const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(file));
    const QStringList families =
        id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty()) {
        std::fprintf(stderr, "atlasgen: cannot load the font %s\n", file);
        return {};
    }
    return families.front();
}

int fail(const QString& message)
{
    std::fprintf(stderr, "atlasgen: %s\n", qPrintable(message));
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
    // The offscreen platform lets the tool run without a display, but only if the environment has
    // not already chosen a platform, and it must be set before QGuiApplication starts.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    QString artDir, bmpPath, reviewDir;
    const QStringList args = app.arguments();
    // Arguments are read as option and value pairs, so each option needs its value right after it.
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == "--art")
            artDir = args[i + 1];
        else if (args[i] == "--bmp")
            bmpPath = args[i + 1];
        else if (args[i] == "--review")
            reviewDir = args[i + 1];
        else
            return fail("unknown option " + args[i]);
    }
    if (artDir.isEmpty() || bmpPath.isEmpty())
        return fail("usage: atlasgen --art DIR --bmp FILE [--review DIR]");

    atlasgen::Palette palette;
    atlasgen::ArtSources art;
    art.palette = &palette;
    QString error;
    if (!palette.load(artDir + "/palette.txt", &error) ||
        !atlasgen::loadPoses(artDir + "/poses.txt", &art.poses, &error))
        return fail(error);
    art.gothicFamily = loadFont(kGothicFont);
    art.latinFamily = loadFont(kLatinFont);
    // loadFont has already printed which font failed, so the program just returns 1 here.
    if (art.gothicFamily.isEmpty() || art.latinFamily.isEmpty()) return 1;

    atlasgen::AtlasImage atlas;
    for (const atlasgen::Region& region : atlasgen::atlasRegions()) {
        // Each region is painted on its own transparent canvas of the region's size, in its own
        // local coordinates.
        QImage canvas = atlasgen::blankCanvas(region.rect.width(), region.rect.height());
        QPainter painter(&canvas);
        atlasgen::setupPainter(painter);
        atlasgen::drawRegion(painter, art, region);
        // The painter is ended before the canvas is handed to place, so all of its drawing is
        // finished in the image.
        painter.end();
        atlas.place(region, canvas, palette, region.opaque);
    }
    if (!atlasgen::writeAtlasBmp(bmpPath, atlas, palette)) return fail("cannot write " + bmpPath);

    if (!reviewDir.isEmpty()) {
        // mkpath creates the review directory and any missing parents; the review pictures are
        // built from the finished atlas.
        QDir().mkpath(reviewDir);
        if (!atlasgen::writeContactSheet(reviewDir + "/atlas-contact.png", atlas, art) ||
            !atlasgen::writeScenes(reviewDir + "/atlas-scenes.png", atlas, art))
            return fail("cannot write the review pictures in " + reviewDir);
    }
    return 0;
}
