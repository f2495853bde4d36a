// Small helpers for the board-part tests: a 176 x 220 surface to draw into, and hand-made sprites
// whose pixels say where they were drawn.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "gfx/colour.h"
#include "gfx/sprite.h"
#include "gfx/surface.h"
#include "platform/embedded_resources.h"
#include "platform/gapi.h"
#include "platform/platform.h"
#include "platform/random_source.h"
#include "platform/registry.h"
#include "platform/window.h"
#include "support/platform_fixture.h"

namespace rulesTest {

typedef std::pair<int32_t, int32_t> Spot;  // (x, y)

inline GXDisplayProperties Display565() {
    return GXDisplayProperties{176, 220, 2, 352, 16, kfDirect565};
}

// A back buffer of the handset's shape, cleared to 0, with the key colour in force.
class Canvas {
public:
    Canvas() : surface(Display565()) {
        surface.AllocateBuffer();
        nativeKeyColour = ToNativeColour(surface, KEY_COLOUR);
    }

    uint16_t At(int32_t x, int32_t y) const { return surface.origin[x * surface.xStep + y * surface.yStep]; }

    // Every pixel holding value, in reading order (top to bottom, left to right).
    std::vector<Spot> Find(uint16_t value) const {
        std::vector<Spot> spots;
        for (int32_t y = 0; y < 220; ++y) {
            for (int32_t x = 0; x < 176; ++x) {
                if (At(x, y) == value) {
                    spots.emplace_back(x, y);
                }
            }
        }
        return spots;
    }

    // Pixels that are no longer 0.
    int32_t CountDrawn() const {
        int32_t drawn = 0;
        for (int32_t y = 0; y < 220; ++y) {
            for (int32_t x = 0; x < 176; ++x) {
                drawn += At(x, y) != 0 ? 1 : 0;
            }
        }
        return drawn;
    }

    Surface surface;
};

// A sprite owned by the test. Marker: only its top-left pixel has a colour, the rest is key, so
// each blit of it leaves exactly one pixel where the sprite's corner landed. Solid: all one colour.
class TestSprite {
public:
    TestSprite(int32_t width, int32_t height, uint16_t colour, bool marker = true)
        : pixels(static_cast<size_t>(width * height), marker ? PackColour(kfDirect565, KEY_COLOUR) : colour) {
        pixels[0] = colour;
        sprite = Sprite{pixels.data(), width, height};
    }
    Sprite* Get() { return &sprite; }

private:
    std::vector<uint16_t> pixels;
    Sprite sprite;
};

inline std::vector<Spot> Sorted(std::vector<Spot> spots) {
    std::sort(spots.begin(), spots.end(), [](const Spot& a, const Spot& b) {
        return a.second != b.second ? a.second < b.second : a.first < b.first;
    });
    return spots;
}

// A whole BMP file of one colour (24 bits a pixel), followed by the two zero bytes every
// compiled-in resource carries.
inline std::vector<unsigned char> SolidBitmap(int32_t width, int32_t height, COLORREF colour) {
    const uint32_t rowBytes = (static_cast<uint32_t>(width) * 3 + 3) & ~3u;
    const uint32_t dataBytes = rowBytes * static_cast<uint32_t>(height);
    std::vector<unsigned char> file(54 + dataBytes + 2, 0);
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            file[at + i] = static_cast<unsigned char>(v >> (8 * i));
        }
    };
    file[0] = 'B';
    file[1] = 'M';
    put32(2, 54 + dataBytes);
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<uint32_t>(width));
    put32(22, static_cast<uint32_t>(height));
    file[26] = 1;
    file[28] = 24;
    put32(34, dataBytes);
    for (int32_t row = 0; row < height; ++row) {
        for (int32_t col = 0; col < width; ++col) {
            const size_t at = 54 + row * rowBytes + col * 3;
            file[at] = static_cast<unsigned char>(colour >> 16);     // blue
            file[at + 1] = static_cast<unsigned char>(colour >> 8);  // green
            file[at + 2] = static_cast<unsigned char>(colour);       // red
        }
    }
    return file;
}

// The test platform (support/platform_fixture.h) for the rules: the bitmaps the test gives (none
// by default), the Random values it scripts, the game's registry key open and a window to own
// timers.
class TestPlatform {
public:
    struct Bitmap {
        uint32_t number;
        int32_t width;
        int32_t height;
        COLORREF colour;
    };

    explicit TestPlatform(const std::vector<Bitmap>& bitmaps = {}) {
        for (const Bitmap& bitmap : bitmaps) {
            files.push_back(SolidBitmap(bitmap.width, bitmap.height, bitmap.colour));
        }
        for (size_t i = 0; i < bitmaps.size(); ++i) {
            resources.push_back(
                EmbeddedResource{"bitmap", bitmaps[i].number, "test.bmp", files[i].data(), files[i].size() - 2});
        }
        platform = std::make_unique<PlatformFixture>(PlatformOptions{
            .resources = std::span<const EmbeddedResource>(resources), .random = [this]() { return NextRandom(); }});
        RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Brenholt\\Colvanta", 0, nullptr, REG_OPTION_NON_VOLATILE, 0,
                        nullptr, &key, nullptr);
        WNDCLASSW windowClass = {};
        windowClass.lpfnWndProc = DefWindowProcW;
        windowClass.hInstance = Platform::ProgramInstance();
        windowClass.lpszClassName = u"RulesTestWindow";
        RegisterClassW(&windowClass);
        window = CreateWindowExW(0, u"RulesTestWindow", u"rules", WS_POPUP, 0, 0, 176, 220, nullptr, nullptr,
                                 Platform::ProgramInstance(), nullptr);
    }
    ~TestPlatform() {
        if (window != nullptr) {
            DestroyWindow(window);
        }
        if (key != nullptr) {
            RegCloseKey(key);
        }
        platform.reset();
    }
    TestPlatform(const TestPlatform&) = delete;
    TestPlatform& operator=(const TestPlatform&) = delete;

    HINSTANCE Instance() const { return Platform::ProgramInstance(); }

    // Every value from Random is the next of `values`, the last one repeating.
    void ScriptRandom(std::vector<uint32_t> values) {
        scripted = std::move(values);
        nextScripted = 0;
    }

    // The trace written so far.
    std::string TraceText() { return platform->Trace(); }

    HKEY key = nullptr;
    HWND window = nullptr;

private:
    // The scripted values, the last one repeating; before any is scripted, the values of the
    // platform's own generator with its default seed.
    uint32_t NextRandom() {
        if (scripted.empty()) {
            return unscripted.Next();
        }
        const uint32_t value = scripted[nextScripted < scripted.size() ? nextScripted : scripted.size() - 1];
        ++nextScripted;
        return value;
    }

    RandomSource unscripted{PlatformConfig().seed, nullptr};
    std::vector<uint32_t> scripted;
    size_t nextScripted = 0;
    std::vector<std::vector<unsigned char>> files;
    std::vector<EmbeddedResource> resources;
    std::unique_ptr<PlatformFixture> platform;
};

}  // namespace rulesTest
