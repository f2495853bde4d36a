#include "platform/screen_frame.h"

#include <algorithm>
#include <bit>

// x86-64 always has SSE2, and the browser's build has it through Emscripten's headers over
// WebAssembly SIMD; elsewhere the plain loops below do the work.
#if defined(__SSE2__)
#include <emmintrin.h>
#define COLVANTA_SSE2 1
#endif

namespace {

using Format = ScreenFrame::Format;

constexpr int WIDTH = ScreenFrame::WIDTH;
constexpr int HEIGHT = ScreenFrame::HEIGHT;
// Rows of the picture filled together when the frame's rows are not runs (the rotated layout):
// one pass over the frame's memory then writes this many picture rows side by side, so neither
// side is walked across with a large stride.
constexpr int BAND = ScreenFrame::BAND_ROWS;

// Rows first to end - 1 of the picture, written from out (row first) on.
struct RowRange {
    int first;
    int end;
};

// The three 8-bit channels joined in the order asked.
template <PictureOrder Order>
uint32_t Join(uint32_t r, uint32_t g, uint32_t b) {
    if constexpr (Order == PictureOrder::Xrgb) {
        return (r << 16) | (g << 8) | b;
    } else if constexpr (std::endian::native == std::endian::little) {
        return 0xFF000000u | (b << 16) | (g << 8) | r;
    } else {
        return (r << 24) | (g << 16) | (b << 8) | 0xFFu;
    }
}

// One pixel through the colour rules in the header; the reference the vector code matches.
template <Format From, PictureOrder Order>
uint32_t Pixel(uint16_t v) {
    const uint32_t xrgb = From == Format::Rgb565 ? Rgb565ToPicture(v) : Rgb555ToPicture(v);
    if constexpr (Order == PictureOrder::Xrgb) {
        return xrgb;
    } else {
        return Join<Order>((xrgb >> 16) & 0xFF, (xrgb >> 8) & 0xFF, xrgb & 0xFF);
    }
}

#if COLVANTA_SSE2
// Eight pixels at once, the same rules as Pixel. A 5-bit channel c shifted to the top of its 16
// bits is widened by one high multiply: (c << 11) * 264 >> 16 is c * 8.25, rounded down, which
// is (c << 3) | (c >> 2). The 6-bit green of 565 is widened with two masks instead, as its
// repeated bits are joined by OR and would carry in a sum.
template <Format From, PictureOrder Order>
void Pixels8(__m128i v, uint32_t* out) {
    const __m128i widen = _mm_set1_epi16(264);
    __m128i r;
    __m128i g8;  // green in the upper byte of each 16 bits
    if constexpr (From == Format::Rgb565) {
        r = _mm_mulhi_epu16(_mm_and_si128(v, _mm_set1_epi16(static_cast<short>(0xF800))), widen);
        g8 = _mm_or_si128(_mm_slli_epi16(_mm_and_si128(v, _mm_set1_epi16(0x07E0)), 5),
                          _mm_and_si128(v, _mm_set1_epi16(0x0700)));
    } else {
        r = _mm_mulhi_epu16(_mm_slli_epi16(_mm_and_si128(v, _mm_set1_epi16(0x7C00)), 1), widen);
        const __m128i top = _mm_set1_epi16(static_cast<short>(0xF800));
        g8 = _mm_slli_epi16(_mm_mulhi_epu16(_mm_and_si128(_mm_slli_epi16(v, 6), top), widen), 8);
    }
    const __m128i b = _mm_mulhi_epu16(_mm_slli_epi16(v, 11), widen);
    __m128i low;
    __m128i high;
    if constexpr (Order == PictureOrder::Xrgb) {
        low = _mm_or_si128(g8, b);  // bytes B, G
        high = r;                   // bytes R, 0
    } else {
        low = _mm_or_si128(g8, r);                                           // bytes R, G
        high = _mm_or_si128(b, _mm_set1_epi16(static_cast<short>(0xFF00)));  // bytes B, A
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi16(low, high));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4), _mm_unpackhi_epi16(low, high));
}

// Eight columns of eight rows, each column one register, turned into eight rows of eight.
// Inlined so that the sixteen registers hold the columns rather than memory.
[[gnu::always_inline]] inline void Transpose8(__m128i c[8]) {
    __m128i t[8];
    for (int i = 0; i < 4; ++i) {
        t[2 * i] = _mm_unpacklo_epi16(c[2 * i], c[2 * i + 1]);
        t[2 * i + 1] = _mm_unpackhi_epi16(c[2 * i], c[2 * i + 1]);
    }
    const __m128i u[8] = {
        _mm_unpacklo_epi32(t[0], t[2]), _mm_unpackhi_epi32(t[0], t[2]), _mm_unpacklo_epi32(t[1], t[3]),
        _mm_unpackhi_epi32(t[1], t[3]), _mm_unpacklo_epi32(t[4], t[6]), _mm_unpackhi_epi32(t[4], t[6]),
        _mm_unpacklo_epi32(t[5], t[7]), _mm_unpackhi_epi32(t[5], t[7]),
    };
    for (int i = 0; i < 4; ++i) {
        c[2 * i] = _mm_unpacklo_epi64(u[i], u[i + 4]);
        c[2 * i + 1] = _mm_unpackhi_epi64(u[i], u[i + 4]);
    }
}
#endif

template <Format From, PictureOrder Order>
void ConvertRows(const uint16_t* origin, ptrdiff_t yStep, uint32_t* out, ptrdiff_t pitch, RowRange range) {
    for (int y = range.first; y < range.end; ++y) {
        const uint16_t* row = origin + y * yStep;
        uint32_t* target = out + (y - range.first) * pitch;
        int x = 0;
#if COLVANTA_SSE2
        for (; x + 8 <= WIDTH; x += 8) {
            Pixels8<From, Order>(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x)), target + x);
        }
#endif
        for (; x < WIDTH; ++x) {
            target[x] = Pixel<From, Order>(row[x]);
        }
    }
}

template <Format From, PictureOrder Order>
void ConvertBands(const uint16_t* origin, ptrdiff_t xStep, ptrdiff_t yStep, uint32_t* out, ptrdiff_t pitch,
                  RowRange range) {
    for (int top = range.first; top < range.end; top += BAND) {
        const int rows = std::min(BAND, range.end - top);
        uint32_t* band = out + (top - range.first) * pitch;
        int x = 0;
#if COLVANTA_SSE2
        // A column's eight pixels lie side by side (the rotated layout): eight columns are read
        // as eight registers and transposed into eight rows.
        if (yStep == 1 && rows == BAND) {
            for (; x + 8 <= WIDTH; x += 8) {
                __m128i c[8];
                for (int i = 0; i < 8; ++i) {
                    c[i] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(origin + (x + i) * xStep + top));
                }
                Transpose8(c);
                for (int dy = 0; dy < BAND; ++dy) {
                    Pixels8<From, Order>(c[dy], band + dy * pitch + x);
                }
            }
        }
#endif
        for (; x < WIDTH; ++x) {
            const uint16_t* column = origin + x * xStep + top * yStep;
            for (int dy = 0; dy < rows; ++dy) {
                band[dy * pitch + x] = Pixel<From, Order>(column[dy * yStep]);
            }
        }
    }
}

template <Format From, PictureOrder Order>
void Convert16(const ScreenFrame& frame, uint32_t* out, ptrdiff_t pitch, RowRange range) {
    const auto* origin = static_cast<const uint16_t*>(frame.origin);
    if (frame.RowsAreRuns()) {
        ConvertRows<From, Order>(origin, frame.yStep, out, pitch, range);
    } else {
        ConvertBands<From, Order>(origin, frame.xStep, frame.yStep, out, pitch, range);
    }
}

template <PictureOrder Order>
void ConvertPicture(const ScreenFrame& frame, uint32_t* out, ptrdiff_t pitch, RowRange range) {
    const auto* origin = static_cast<const uint32_t*>(frame.origin);
    for (int y = range.first; y < range.end; ++y) {
        for (int x = 0; x < WIDTH; ++x) {
            const uint32_t v = origin[x * frame.xStep + y * frame.yStep];
            out[(y - range.first) * pitch + x] = Join<Order>((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
        }
    }
}

template <PictureOrder Order>
void Convert(const ScreenFrame& frame, uint32_t* out, ptrdiff_t pitch, RowRange range) {
    switch (frame.format) {
        case Format::Rgb565:
            Convert16<Format::Rgb565, Order>(frame, out, pitch, range);
            break;
        case Format::Rgb555:
            Convert16<Format::Rgb555, Order>(frame, out, pitch, range);
            break;
        case Format::Xrgb8888:
            ConvertPicture<Order>(frame, out, pitch, range);
            break;
        case Format::None:
            break;
    }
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
            return static_cast<const uint32_t*>(origin)[at] & 0x00FFFFFF;
        case Format::None:
            break;
    }
    return 0;
}

void ConvertScreenFrame(const ScreenFrame& frame, uint32_t* out, ptrdiff_t pitch, int first, int count,
                        PictureOrder order) {
    const long long end = std::min<long long>(static_cast<long long>(first) + std::max(count, 0), HEIGHT);
    const RowRange range{std::max(first, 0), static_cast<int>(end)};
    // Rows asked for above the screen have no place to go: out is where the first row asked goes.
    out += (range.first - first) * pitch;
    if (frame.Empty()) {
        const uint32_t black = order == PictureOrder::Xrgb ? 0 : Join<PictureOrder::Rgba>(0, 0, 0);
        for (int y = range.first; y < range.end; ++y) {
            std::fill(out + (y - range.first) * pitch, out + (y - range.first) * pitch + WIDTH, black);
        }
        return;
    }
    if (order == PictureOrder::Xrgb) {
        Convert<PictureOrder::Xrgb>(frame, out, pitch, range);
    } else {
        Convert<PictureOrder::Rgba>(frame, out, pitch, range);
    }
}
