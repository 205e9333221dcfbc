#pragma once
// Writes the Qt resource collection that compiles the pictures into the
// program: prefix "/ui", each picture under its numeric id (":/ui/139"), the
// sizes of a multi-size icon under "<id>-<size>" (":/ui/128-16").

#include "ui_pictures.h"

namespace uigen {

bool writeQrc(const QString& path, const std::vector<UiPicture>& pictures);

}  // namespace uigen
