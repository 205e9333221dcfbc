// uigen: draws the interface pictures into resources/ui/ (BMP and PNG files
// plus ui.qrc) and, on request, a contact sheet for review. Same sources,
// same bytes: nothing here reads the clock or an unseeded random source.
//
//   uigen --palette FILE --out DIR [--review FILE]

#include "contact_sheet.h"
#include "indexed_picture.h"
#include "qrc_writer.h"
#include "ui_pictures.h"

#include "bmp_writer.h"
#include "draw_kit.h"
#include "palette.h"

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QStringList>

#include <cstdio>

namespace {

// A member pointer into uigen::Fonts, so loadFonts can store each family in its own field.
struct FontFile {
    QString uigen::Fonts::*family;
    const char* path;
};

// Fixed system paths: a missing file stops the run rather than falling back to another font.
const FontFile kFontFiles[] = {
    {&uigen::Fonts::latin, "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"},
    {&uigen::Fonts::condensed, "/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Bold.ttf"},
    {&uigen::Fonts::gothic, "/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf"},
};

int fail(const QString& message)
{
    // Returns 1 so that main can return the result as its exit status.
    std::fprintf(stderr, "uigen: %s\n", qPrintable(message));
    return 1;
}

bool loadFonts(uigen::Fonts* fonts, QString* error)
{
    for (const FontFile& file : kFontFiles) {
        const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(file.path));
        // A negative id and an empty family list give the same error; otherwise the first family
        // is used.
        const QStringList families =
            id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
        if (families.isEmpty()) {
            *error = QString("cannot load the font %1").arg(file.path);
            return false;
        }
        fonts->*file.family = families.front();
    }
    return true;
}

QImage render(int width, int height, const std::function<void(QPainter&)>& draw)
{
    QImage canvas = atlasgen::blankCanvas(width, height);
    QPainter painter(&canvas);
    atlasgen::setupPainter(painter);
    draw(painter);
    // Ends painting before the canvas is returned.
    painter.end();
    return canvas;
}

bool writePicture(const QString& outDir, const uigen::UiPicture& pic, const uigen::DrawContext& ctx,
                  atlasgen::Palette& palette)
{
    using uigen::Storage;
    // Png pictures are drawn square, once at width and once for each extra size, using drawSized
    // when set. For picture 128 the base file and the 256 entry name the same path.
    if (pic.storage == Storage::Png) {
        std::vector<std::pair<int, QString>> files = {{pic.width, pic.fileName()}};
        for (int size : pic.extraSizes) files.emplace_back(size, pic.iconFileName(size));
        for (const auto& [size, name] : files) {
            const QString path = outDir + "/" + name;
            // Icon names carry an icons/ subdirectory, so the parent is created first.
            QDir().mkpath(QFileInfo(path).path());
            const QImage image = render(size, size, [&](QPainter& p) {
                if (pic.drawSized)
                    pic.drawSized(p, ctx, size);
                else
                    pic.draw(p, ctx);
            });
            // Saved non-premultiplied, as PNG alpha is straight.
            if (!image.convertToFormat(QImage::Format_ARGB32).save(path, "PNG")) return false;
        }
        return true;
    }
    // All BMP storages go through toIndexed at width x height.
    const QImage art = render(pic.width, pic.height, [&](QPainter& p) { pic.draw(p, ctx); });
    const uigen::IndexedPicture indexed = uigen::toIndexed(art, pic.storage, palette);
    return atlasgen::writeIndexedBmp(outDir + "/" + pic.fileName(), indexed.width, indexed.height,
                                     indexed.bitsPerPixel, indexed.colours, indexed.indices);
}

}  // namespace

int main(int argc, char** argv)
{
    // Offscreen unless the caller chose a platform, so no display is needed; the application is
    // still required to load fonts.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    QString palettePath, outDir, reviewPath;
    const QStringList args = app.arguments();
    // Options are read in pairs. A last option with no value is skipped, so "--out" at the end
    // leaves outDir empty and gives the usage error.
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == "--palette")
            palettePath = args[i + 1];
        else if (args[i] == "--out")
            outDir = args[i + 1];
        else if (args[i] == "--review")
            reviewPath = args[i + 1];
        else
            return fail("unknown option " + args[i]);
    }
    if (palettePath.isEmpty() || outDir.isEmpty())
        return fail("usage: uigen --palette FILE --out DIR [--review FILE]");

    atlasgen::Palette palette;
    uigen::Fonts fonts;
    QString error;
    // Fonts load only after the palette loads; error holds the message of whichever step failed.
    if (!palette.load(palettePath, &error) || !loadFonts(&fonts, &error)) return fail(error);
    if (!QDir().mkpath(outDir)) return fail("cannot create " + outDir);

    const uigen::DrawContext ctx{palette, fonts};
    const std::vector<uigen::UiPicture> pictures = uigen::uiPictures();
    // Stops at the first picture that fails; the qrc file is written only after every picture.
    for (const uigen::UiPicture& pic : pictures)
        if (!writePicture(outDir, pic, ctx, palette))
            return fail("cannot write " + outDir + "/" + pic.fileName());
    if (!uigen::writeQrc(outDir + "/ui.qrc", pictures))
        return fail("cannot write " + outDir + "/ui.qrc");

    if (!reviewPath.isEmpty() && !uigen::writeContactSheet(reviewPath, outDir, pictures, fonts))
        return fail("cannot write the contact sheet " + reviewPath);
    return 0;
}
