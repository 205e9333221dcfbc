// The interface pictures (buttons, logo, lettering, banner, table, icons),
// compiled into the program and looked up by their numeric resource ids.
#pragma once
#include <QImage>
#include <QPixmap>

// The picture as stored; a null image when the program has no picture `id`.
QImage mgUiImage(int id);

// The picture with every pixel of `transparent` (0xRRGGBB) made clear.
QPixmap mgUiPixmap(int id, QRgb transparent = 0xFF00FF);

// `picture` with every pixel of `transparent` (0xRRGGBB) made clear; null
// for a null picture.
QPixmap mgKeyedPixmap(const QImage& picture, QRgb transparent);
