/*
 * Loads the interface pictures compiled into the program's resources under ":/ui" by numeric id.
 * Keyed pixmaps are built from those images by clearing one colour, and icons gather every size
 * variant stored for an id.
 */
#include "controls/ui_picture.h"

#include <QDir>
#include <QFile>
#include <QString>

QImage mgUiImage(int id) { return QImage(QStringLiteral(":/ui/%1").arg(id)); }

QPixmap mgUiPixmap(int id, QRgb transparent) { return mgKeyedPixmap(mgUiImage(id), transparent); }

QPixmap mgKeyedPixmap(const QImage& source, QRgb transparent)
{
    if (source.isNull()) return {};
    QImage picture = source.convertToFormat(QImage::Format_ARGB32);
    // Pixels are compared on their red, green and blue bits only, so alpha is ignored. A match
    // becomes 0, which is fully transparent.
    const QRgb key = transparent & 0xFFFFFFu;
    for (int y = 0; y < picture.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            if ((row[x] & 0xFFFFFFu) == key) row[x] = 0;
    }
    return QPixmap::fromImage(picture);
}

QIcon mgUiIcon(int id)
{
    QIcon icon;
    const QDir folder(QStringLiteral(":/ui"));
    for (const QString& name : folder.entryList({QStringLiteral("%1-*").arg(id)}, QDir::Files))
        icon.addFile(folder.filePath(name));
    // The plain ":/ui/<id>" file is used only when no "<id>-*" size variant was found.
    if (icon.isNull() && QFile::exists(QStringLiteral(":/ui/%1").arg(id)))
        icon.addFile(QStringLiteral(":/ui/%1").arg(id));
    return icon;
}
