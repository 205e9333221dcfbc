// The interface pictures (buttons, logo, lettering, banner, table, icons),
// compiled into the program and looked up by their numeric resource ids.
#pragma once
#include <QIcon>
#include <QImage>
#include <QPixmap>

// The picture as stored; a null image when the program has no picture `id`.
QImage mgUiImage(int id);

// The picture with every pixel of `transparent` (0xRRGGBB) made clear.
QPixmap mgUiPixmap(int id, QRgb transparent = 0xFF00FF);

// `picture` with every pixel of `transparent` (0xRRGGBB) made clear; null
// for a null picture.
QPixmap mgKeyedPixmap(const QImage& picture, QRgb transparent);

// Icon `id` with every size it was drawn in (the application icon 128 comes
// in 16 to 256 pixels, stored as ":/ui/128-<size>"), so the desktop picks the
// size it needs instead of scaling one down; null when there is no icon `id`.
QIcon mgUiIcon(int id);
