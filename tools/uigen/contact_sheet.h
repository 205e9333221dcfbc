#pragma once
// The review sheet of the interface pictures: each picture as the program
// loads it from resources/ui/, enlarged and at 1:1, with its id and name;
// then the bar's buttons in a row on a button face and the lettering stacked
// as the opening shows it.

#include "ui_pictures.h"

namespace uigen {

bool writeContactSheet(const QString& path, const QString& uiDir,
                       const std::vector<UiPicture>& pictures, const Fonts& fonts);

}  // namespace uigen
