#include "game/colour_set.h"

#include "game/peg_type.h"
#include "gfx/sprite.h"

namespace {

// Load order of the peg bitmaps. Which entry each fills is given by `slot`: 0-7 a code peg of that
// colour index, 8 the black key peg, 9 the white key peg, 10 the cross.
struct PegEntry {
    int32_t bitmap;
    int32_t slot;
    int32_t width;
    int32_t height;
    int32_t colourIndex;
};

constexpr int32_t SLOT_BLACK_KEY = 8;
constexpr int32_t SLOT_WHITE_KEY = 9;
constexpr int32_t SLOT_CROSS = 10;

constexpr PegEntry PEG_ENTRIES[PEG_TYPE_COUNT] = {
    {113, 5, 14, 13, 5},             // orange
    {114, 2, 14, 13, 2},             // red
    {115, 0, 14, 13, 0},             // blue
    {118, 1, 14, 13, 1},             // white
    {117, 4, 14, 13, 4},             // green
    {116, 3, 14, 13, 3},             // yellow
    {130, 6, 14, 13, 6},             // purple
    {131, 7, 14, 13, 7},             // black
    {119, SLOT_BLACK_KEY, 7, 7, 1},  // small black ball
    {120, SLOT_WHITE_KEY, 7, 7, 0},  // small white ball
    {157, SLOT_CROSS, 7, 7, 2},      // small red cross
};

}  // namespace

ColourSet::ColourSet() : colourCount(0), whiteKeyPeg(nullptr), blackKeyPeg(nullptr), crossMarkerPeg(nullptr) {
    for (PegType*& peg : codePegs) {
        peg = nullptr;
    }
    for (Sprite*& sprite : sprites) {
        sprite = nullptr;
    }
}

ColourSet::~ColourSet() {
    Release();
}

PegType** ColourSet::EntrySlot(int32_t entry) {
    const int32_t slot = PEG_ENTRIES[entry].slot;
    if (slot < MAX_COLOURS) {
        return &codePegs[slot];
    }
    if (slot == SLOT_BLACK_KEY) {
        return &blackKeyPeg;
    }
    if (slot == SLOT_WHITE_KEY) {
        return &whiteKeyPeg;
    }
    return &crossMarkerPeg;
}

void ColourSet::Load(HINSTANCE instance, const Surface& surface) {
    // A second Load replaces the first instead of leaking it.
    Release();
    for (int32_t i = 0; i < PEG_TYPE_COUNT; ++i) {
        const PegEntry& entry = PEG_ENTRIES[i];
        sprites[i] = LoadSpriteResource(instance, surface, static_cast<uintptr_t>(entry.bitmap));
        *EntrySlot(i) = new PegType(sprites[i], entry.width, entry.height, entry.colourIndex);
    }
    colourCount = MAX_COLOURS;
}

void ColourSet::Release() {
    for (int32_t i = 0; i < PEG_TYPE_COUNT; ++i) {
        PegType** slot = EntrySlot(i);
        delete *slot;
        *slot = nullptr;
    }
    for (Sprite*& sprite : sprites) {
        FreeSprite(sprite);
        sprite = nullptr;
    }
    colourCount = 0;
}
