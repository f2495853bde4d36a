/*
 * Draws either the code's pegs or the cover in their place, as revealed stands at that call.
 */
#include "game/hidden_code.h"

#include "gfx/sprite.h"

HiddenCode::HiddenCode(int32_t width, int32_t height)
    : revealed(0), coverSprite(nullptr), coverWidth(width), coverHeight(height) {}

void HiddenCode::SetUp(Sprite* cover, int32_t newX, int32_t newY, int32_t newStep) {
    coverSprite = cover;
    revealed = 0;
    SetPosition(newX, newY, newStep);
}

void HiddenCode::Draw(Surface& surface) const {
    if (revealed != 0) {
        CodeRow::Draw(surface);
        return;
    }
    // The cover's top left corner is the row's own x and y.
    BlitOpaque(surface, x, y, coverWidth, coverHeight, coverSprite, 0, 0);
}
