// The one program-wide table of peg types: the eight code pegs, the two key pegs and the cross
// that serves as a memo mark. It owns the pegs and their sprites; everyone else holds pointers.
#pragma once

#include <cstdint>

#include "platform/types.h"

class PegType;
class Surface;
struct Sprite;

constexpr int32_t MAX_COLOURS = 8;      // code pegs, one per colour
constexpr int32_t PEG_TYPE_COUNT = 11;  // code pegs, two key pegs and the cross

class ColourSet {
public:
    ColourSet();
    // Frees what Load made (the static instance is released at program exit).
    ~ColourSet();
    ColourSet(const ColourSet&) = delete;
    ColourSet& operator=(const ColourSet&) = delete;

    // Loads the eleven bitmaps into sprites in surface's pixel form and makes the peg types.
    // A bitmap that cannot be loaded leaves its peg without a sprite: it plays but draws nothing.
    void Load(HINSTANCE instance, const Surface& surface);
    // Frees the peg types, then the sprites, in the order Load made them; missing ones are
    // skipped, so this is safe after a partial Load, no Load, or a second Release.
    void Release();

    int32_t colourCount;  // 8 once loaded, 0 before
    PegType* codePegs[MAX_COLOURS];
    PegType* whiteKeyPeg;
    PegType* blackKeyPeg;
    PegType* crossMarkerPeg;
    Sprite* sprites[PEG_TYPE_COUNT];  // in load order

private:
    // The peg slot filled by entry i of the load order.
    PegType** EntrySlot(int32_t entry);
};
