/*
 * Builds the table of interface pictures. Two helpers fill in a UiPicture: button always makes a
 * 24 x 24 keyed picture whose draw lambda calls drawButton, and picture takes any size, storage
 * and drawing function. uiPictures lists them in no id order, then appends the application icon
 * with its extra sizes and icon base. fileName and iconFileName derive each picture's path under
 * the output directory from id, name, storage and iconBase.
 */
#include "ui_pictures.h"

namespace uigen {
namespace {

constexpr int kButtonSize = 24;

UiPicture button(int id, const char* name, ButtonGlyph glyph, ButtonTone tone)
{
    UiPicture pic;
    pic.id = id;
    pic.name = QString::fromLatin1(name);
    pic.width = pic.height = kButtonSize;
    pic.storage = Storage::KeyedBmp8;
    // Glyph and tone are captured by value, so the lambda remains valid after button returns.
    pic.draw = [glyph, tone](QPainter& p, const DrawContext& ctx) {
        drawButton(p, ctx, glyph, tone);
    };
    return pic;
}

UiPicture picture(int id, const char* name, int width, int height, Storage storage,
                  std::function<void(QPainter&, const DrawContext&)> draw)
{
    UiPicture pic;
    pic.id = id;
    pic.name = QString::fromLatin1(name);
    pic.width = width;
    pic.height = height;
    pic.storage = storage;
    pic.draw = std::move(draw);
    return pic;
}

}  // namespace

QString UiPicture::iconFileName(int size) const
{
    // Example: iconBase "porotta" and size 16 give "icons/porotta-16.png".
    return QString("icons/%1-%2.png").arg(iconBase).arg(size);
}

QString UiPicture::fileName() const
{
    // An icon's own file is its width's icon file: picture 128 becomes icons/porotta-256.png.
    if (!iconBase.isEmpty()) return iconFileName(width);
    // Example: 139 "start" KeyedBmp8 gives "139-start.bmp"; Png storage gives ".png".
    return QString("%1-%2.%3").arg(id).arg(name).arg(storage == Storage::Png ? "png" : "bmp");
}

std::vector<UiPicture> uiPictures()
{
    using G = ButtonGlyph;
    using T = ButtonTone;
    // Ids are not sorted here; the qrc writer sorts its own copy by id.
    std::vector<UiPicture> list = {
        // bar buttons: state 0 bright, hover and pushed darker, disabled grey
        button(139, "start", G::Start, T::Bright),
        button(138, "start-hover", G::Start, T::Dark),
        button(145, "start-disabled", G::Start, T::Grey),
        button(141, "stop", G::Stop, T::Bright),
        button(140, "stop-hover", G::Stop, T::Dark),
        button(146, "stop-disabled", G::Stop, T::Grey),
        button(137, "reset", G::Reset, T::Bright),
        button(136, "reset-hover", G::Reset, T::Dark),
        button(144, "reset-disabled", G::Reset, T::Grey),
        button(135, "high-scores", G::HighScores, T::Bright),
        button(134, "high-scores-hover", G::HighScores, T::Dark),
        button(157, "help", G::Help, T::Bright),
        button(156, "help-hover", G::Help, T::Dark),
        button(143, "version", G::Version, T::Bright),
        button(142, "version-hover", G::Version, T::Dark),
        button(133, "exit", G::Exit, T::Bright),
        button(132, "exit-hover", G::Exit, T::Dark),

        picture(147, "logo", 125, 27, Storage::KeyedBmp8, drawLogo),
        picture(159, "lettering-white", 170, 66, Storage::LetteringBmp4,
                [](QPainter& p, const DrawContext& ctx) { drawLettering(p, ctx, 255); }),
        picture(160, "lettering-grey", 170, 66, Storage::LetteringBmp4,
                [](QPainter& p, const DrawContext& ctx) { drawLettering(p, ctx, 160); }),
        picture(161, "lettering-dark", 170, 66, Storage::LetteringBmp4,
                [](QPainter& p, const DrawContext& ctx) { drawLettering(p, ctx, 85); }),
        picture(149, "banner", 328, 120, Storage::OpaqueBmp8, drawBanner),
        picture(155, "score-table", 350, 232, Storage::OpaqueBmp8, drawScoreTable),

        picture(152, "send-ranking", 16, 16, Storage::Png, drawSendIcon),
        picture(154, "new-record", 32, 32, Storage::Png, drawRecordIcon),
    };
    // The application icon: the 256-pixel drawing is picture 128 itself; the
    // smaller sizes are drawn for their size, not scaled down.
    UiPicture app = picture(128, "application", 256, 256, Storage::Png,
                            [](QPainter& p, const DrawContext& ctx) { drawAppIcon(p, ctx, 256); });
    // writePicture prefers drawSized for every Png file of this picture, so each size is drawn
    // rather than scaled.
    app.drawSized = drawAppIcon;
    // Includes 256, the width, so alias "128-256" names the same file as alias "128".
    app.extraSizes = {16, 24, 32, 48, 64, 128, 256};
    app.iconBase = "porotta";
    list.push_back(app);
    return list;
}

}  // namespace uigen
