// The game's palette on 8-bit displays: entries 10..245 from the atlas's
// colour table, the 20 static colours of the system kept.
#include <string>

#include "graphics/bmp_file.h"
#include "graphics/graphics_local.h"

std::unique_ptr<pq::LogicalPalette> klPalette;

int klDrawLoadPalette(const char* fileName)
{
    if (!fileName) return 0;
    klDrawProcess.paletteName = fileName;
    if (klDisplayBits != 8) return 1;
    klTrace("GetPal\n");

    klBmpHead head;
    {
        klReadOnlyFile direct(fileName);
        klReadOnlyFile fromParent(direct.isOpen() ? nullptr
                                                  : ("../" + std::string(fileName)).c_str());
        klReadOnlyFile& file = direct.isOpen() ? direct : fromParent;
        if (!file.isOpen() || !klReadBmpHead(file, head) || head.bitCount != 8) return 0;
    }

    klDrawClear();  // the game area stays blank while the colours change
    klDrawFlip();
    klDrawResetSystemPalette();
    klDrawBuildPalette(head.colours);
    klDrawRealizePalette();
    return 1;
}

void klDrawReloadPalette()
{
    if (!klDrawProcess.paletteName.empty()) {
        const std::string name = klDrawProcess.paletteName;  // the load stores it again
        klDrawLoadPalette(name.c_str());
    }
}

void klDrawBuildPalette(const klBmpColour table[256])
{
    auto palette = std::make_unique<pq::LogicalPalette>();
    pq::systemPalette().read(palette->entries);
    for (int i = pq::kStaticLow; i < pq::kStaticHigh; ++i)
        palette->entries[i] = {table[i].red, table[i].green, table[i].blue, pq::kPaletteNoCollapse};
    klPalette = std::move(palette);
}

void klDrawResetSystemPalette()
{
    // Realising an all-black palette takes every free system entry, so the
    // game palette realised next fills 10..245 in order.
    pq::LogicalPalette black;
    for (pq::PaletteEntry& e : black.entries) e = {0, 0, 0, pq::kPaletteNoCollapse};
    pq::systemPalette().realize(black);
}

void klDrawRealizePalette()
{
    if (klPalette) pq::systemPalette().realize(*klPalette);
}

const std::string& klDrawPaletteName() { return klDrawProcess.paletteName; }
