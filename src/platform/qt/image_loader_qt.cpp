// Picture decoding for the desktop build, by the toolkit's image reader.
#include <QImage>
#include <QString>

#include "platform/qt/image_loader_qt.h"
#include "platform/surface.h"

namespace pq {

std::unique_ptr<Image> QtImageLoader::load(const std::string& name, int width, int height)
{
    const QString file = QString::fromStdString(name);
    QImage picture;
    // A relative name is tried among the resources first; an absolute path, a name starting with
    // ':', or a name the resources lack is loaded as a file below.
    if (!file.startsWith('/') && !file.startsWith(':')) picture.load(QStringLiteral(":/") + file);
    if (picture.isNull()) picture.load(file);
    if (picture.isNull()) return nullptr;
    // The picture is stretched to the given size, ignoring its aspect ratio, only when both sizes
    // are positive; a zero or negative size keeps the picture's own size.
    if (width > 0 && height > 0)
        picture = picture.scaled(width, height, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    // Nothing larger than a surface can hold is worth converting.
    if (picture.width() < 1 || picture.height() < 1 || picture.width() > Surface::kMaxSide ||
        picture.height() > Surface::kMaxSide)
        return nullptr;
    // RGB32 pixels are 0xffRRGGBB words, and the mask below drops the top byte, so each stored
    // pixel is 0x00RRGGBB.
    picture = picture.convertToFormat(QImage::Format_RGB32);

    auto out = std::make_unique<Image>();
    out->width = picture.width();
    out->height = picture.height();
    out->pixels.resize(static_cast<size_t>(out->width) * static_cast<size_t>(out->height));
    for (int y = 0; y < out->height; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = 0; x < out->width; ++x)
            out->pixels[static_cast<size_t>(y) * out->width + x] = row[x] & 0xFFFFFFu;
    }
    return out;
}

}  // namespace pq
