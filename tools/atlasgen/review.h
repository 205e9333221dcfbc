#pragma once
// Review pictures: the atlas with every region outlined and named, and game
// screens composed from the atlas the way the game draws them (index 0
// transparent, scaled sprites by nearest pixel).

#include <QString>

namespace atlasgen {

class AtlasImage;
struct ArtSources;

bool writeContactSheet(const QString& path, const AtlasImage& atlas, const ArtSources& art);
bool writeScenes(const QString& path, const AtlasImage& atlas, const ArtSources& art);

}  // namespace atlasgen
