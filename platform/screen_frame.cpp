#include "platform/screen_frame.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int WIDTH = ScreenFrame::WIDTH;
constexpr int HEIGHT = ScreenFrame::HEIGHT;
// Rows of the picture filled together when the frame's rows are not runs (the rotated layout):
// one pass over the frame's memory then writes this many picture rows side by side, so neither
// side is walked across with a large stride.
constexpr int BAND = 8;

// Rows first to end - 1 of the picture.
struct RowRange {
    int first;
    int end;
};

template <uint32_t (*Colour)(uint32_t)>
void ConvertRows(const uint16_t* origin, ptrdiff_t yStep, uint32_t* out, ptrdiff_t pitch, RowRange range) {
    for (int y = range.first; y < range.end; ++y) {
        const uint16_t* row = origin + y * yStep;
        uint32_t* target = out + y * pitch;
        // A plain loop over a run: an optimised build vectorises it.
        for (int x = 0; x < WIDTH; ++x) {
            target[x] = Colour(row[x]);
        }
    }
}

template <uint32_t (*Colour)(uint32_t)>
void ConvertBands(const uint16_t* origin, ptrdiff_t xStep, ptrdiff_t yStep, uint32_t* out, ptrdiff_t pitch,
                  RowRange range) {
    for (int top = range.first; top < range.end; top += BAND) {
        const int rows = std::min(BAND, range.end - top);
        for (int x = 0; x < WIDTH; ++x) {
            const uint16_t* column = origin + x * xStep + top * yStep;
            uint32_t* target = out + top * pitch + x;
            for (int dy = 0; dy < rows; ++dy) {
                target[dy * pitch] = Colour(column[dy * yStep]);
            }
        }
    }
}

template <uint32_t (*Colour)(uint32_t)>
void Convert16(const ScreenFrame& frame, uint32_t* out, ptrdiff_t pitch, RowRange range) {
    const auto* origin = static_cast<const uint16_t*>(frame.origin);
    if (frame.RowsAreRuns()) {
        ConvertRows<Colour>(origin, frame.yStep, out, pitch, range);
    } else {
        ConvertBands<Colour>(origin, frame.xStep, frame.yStep, out, pitch, range);
    }
}

uint32_t Keep(uint32_t v) {
    return v & 0x00FFFFFF;
}

}  // namespace

uint32_t ScreenFrame::At(int x, int y) const {
    if (Empty() || x < 0 || y < 0 || x >= WIDTH || y >= HEIGHT) {
        return 0;
    }
    const ptrdiff_t at = x * xStep + y * yStep;
    switch (format) {
        case Format::Rgb565:
            return Rgb565ToPicture(static_cast<const uint16_t*>(origin)[at]);
        case Format::Rgb555:
            return Rgb555ToPicture(static_cast<const uint16_t*>(origin)[at]);
        case Format::Xrgb8888:
            return Keep(static_cast<const uint32_t*>(origin)[at]);
        case Format::None:
            break;
    }
    return 0;
}

void ConvertScreenFrame(const ScreenFrame& frame, uint32_t* out, ptrdiff_t pitch, int first, int count) {
    const long long end = std::min<long long>(static_cast<long long>(first) + std::max(count, 0), HEIGHT);
    const RowRange range{std::max(first, 0), static_cast<int>(end)};
    if (frame.Empty()) {
        for (int y = range.first; y < range.end; ++y) {
            std::fill(out + y * pitch, out + y * pitch + WIDTH, 0u);
        }
        return;
    }
    switch (frame.format) {
        case ScreenFrame::Format::Rgb565:
            Convert16<Rgb565ToPicture>(frame, out, pitch, range);
            break;
        case ScreenFrame::Format::Rgb555:
            Convert16<Rgb555ToPicture>(frame, out, pitch, range);
            break;
        case ScreenFrame::Format::Xrgb8888: {
            const auto* origin = static_cast<const uint32_t*>(frame.origin);
            for (int y = range.first; y < range.end; ++y) {
                for (int x = 0; x < WIDTH; ++x) {
                    out[y * pitch + x] = Keep(origin[x * frame.xStep + y * frame.yStep]);
                }
            }
            break;
        }
        case ScreenFrame::Format::None:
            break;
    }
}
