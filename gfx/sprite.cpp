#include "gfx/sprite.h"

#include <cstddef>
#include <new>

#include "gfx/surface.h"
#include "platform/gdi.h"
#include "platform/resource.h"

Sprite* LoadSprite(const Surface& surface, HBITMAP bitmap) {
    if (bitmap == nullptr) {
        return nullptr;
    }
    Sprite* sprite = new (std::nothrow) Sprite{nullptr, 0, 0, nullptr};
    if (sprite == nullptr) {
        return nullptr;
    }
    const BitmapRows bits = ReadBitmapRows(bitmap);
    sprite->width = bits.width;
    sprite->height = bits.height;
    sprite->pixels = ConvertBitmapRows(surface, bits.width, bits.height, bits.rows);
    // Every keyed blit of the program passes nativeKeyColour, set before the sprites are loaded.
    SetSpriteKey(*sprite, nativeKeyColour);
    // The converted block does not refer to the rows, so the section goes at once.
    if (bits.section != nullptr) {
        DeleteObject(bits.section);
    }
    return sprite;
}

Sprite* LoadSpriteResource(HINSTANCE instance, const Surface& surface, uintptr_t bitmapId) {
    HBITMAP bitmap = LoadBitmapW(instance, MAKEINTRESOURCE(bitmapId));
    Sprite* sprite = LoadSprite(surface, bitmap);
    if (bitmap != nullptr) {
        DeleteObject(bitmap);
    }
    return sprite;
}

uint16_t* ConvertBitmapRows(const Surface& surface, int32_t width, int32_t height, const BYTE* rows) {
    if (rows == nullptr || width < 1 || height < 1 || surface.props.cBPP != 16) {
        return nullptr;
    }
    // Rows are padded to a multiple of four pixels (a multiple of 12 bytes); the padding pixels
    // are never read.
    const size_t stride = static_cast<size_t>((int64_t{width} + 3) / 4 * 4) * 3;
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    uint16_t* block = new (std::nothrow) uint16_t[count];
    if (block == nullptr) {
        return nullptr;
    }
    const DWORD format = surface.props.ffFormat;
    uint16_t* out = block;
    // The last row in memory is the top row of the picture.
    const BYTE* row = rows + static_cast<size_t>(height - 1) * stride;
    for (int32_t line = 0; line < height; ++line) {
        const BYTE* in = row;
        for (int32_t column = 0; column < width; ++column) {
            const COLORREF colour = (COLORREF{in[0]} << 16) | (COLORREF{in[1]} << 8) | COLORREF{in[2]};
            *out++ = PackColour(format, colour);
            in += 3;
        }
        if (line + 1 < height) {
            row -= stride;
        }
    }
    return block;
}

int SetSpriteKey(Sprite& sprite, uint32_t key) {
    sprite.runs = SpriteRuns::Find(sprite.pixels, sprite.width, sprite.height, static_cast<uint16_t>(key));
    return sprite.runs != nullptr ? 1 : 0;
}

void FreeSprite(Sprite* sprite) {
    if (sprite == nullptr) {
        return;
    }
    delete[] sprite->pixels;
    delete sprite;
}
