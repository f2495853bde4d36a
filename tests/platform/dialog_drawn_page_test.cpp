// A dialog that draws its own page: pictures handed over as 16-bit bitmaps land on the screen
// where the page has them, in the colours the board shows, and a page taller than the dialog,
// told by its scroll range, scrolls with the keys.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/dialog.h"
#include "platform/gdi.h"
#include "platform/screen_frame.h"
#include "platform/window.h"
#include "support/dialog_fixture.h"

namespace {

constexpr uint32_t PAGE = 0xFFFFFF;
constexpr int PAGE_HEIGHT = 400;
// A full-screen page with a caption and WS_VSCROLL, and no controls: the dialog draws it all.
const char DRAWN[] = "DIALOG 905\nSIZE 100 60\nSTYLE 0x80E00000\nCAPTION \"Drawn\"\nFONT 9 \"Nina\"\n";

// A 3 x 2 picture (rows padded to 8 bytes), top row first: every pixel a different colour.
struct Picture {
    BITMAPINFO info{};
    std::vector<uint16_t> pixels;
    Picture(bool is565, int rowsSign) {
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = 3;
        info.bmiHeader.biHeight = 2 * rowsSign;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 16;
        info.bmiHeader.biCompression = BI_BITFIELDS;
        info.bmiColors[0] = is565 ? 0xF800 : 0x7C00;
        info.bmiColors[1] = is565 ? 0x07E0 : 0x03E0;
        info.bmiColors[2] = 0x001F;
        pixels = {0xF800, 0x07E0, 0x001F, 0, 0x7C00, 0x03E0, 0x1234, 0, 0};
    }
    // The colour of picture pixel (x, y) on the screen.
    uint32_t Shown(bool is565, int x, int y, bool topDown) const {
        const uint16_t v = pixels[static_cast<size_t>((topDown ? y : 1 - y) * 4 + x)];
        return is565 ? Rgb565ToPicture(v) : Rgb555ToPicture(v);
    }
};

struct Drawing {
    const Picture* picture = nullptr;
    int x = 0;
    int y = 0;
    int drawn = -1;   // what SetDIBitsToDevice answered at the last paint
    DWORD width = 3;  // the block asked for
};
Drawing* drawing = nullptr;

BOOL DrawingProc(HWND dialog, UINT message, WPARAM /*wParam*/, LPARAM /*lParam*/) {
    switch (message) {
        case WM_INITDIALOG: {
            SHINITDLGINFO info{SHIDIM_FLAGS, dialog, SHIDIF_SIZEDLGFULLSCREEN};
            SHInitDialog(&info);
            const SCROLLINFO range{sizeof(SCROLLINFO), SIF_RANGE, 0, PAGE_HEIGHT - 1, 0, 0, 0};
            SetScrollInfo(dialog, SB_VERT, &range, TRUE);
            return TRUE;
        }
        case WM_PAINT: {
            PAINTSTRUCT paint;
            HDC dc = BeginPaint(dialog, &paint);
            const Picture& p = *drawing->picture;
            drawing->drawn = SetDIBitsToDevice(dc, drawing->x, drawing->y, drawing->width, 2, 0, 0, 0, 2,
                                               p.pixels.data(), &p.info, DIB_RGB_COLORS);
            EndPaint(dialog, &paint);
            return TRUE;
        }
        case WM_CLOSE:
            EndDialog(dialog, 0);
            return TRUE;
        default:
            return FALSE;
    }
}

TEST(DialogDrawnPageTest, PicturesLandWhereThePageHasThemInBothPixelFormsAndRowOrders) {
    const struct {
        bool is565;
        int rowsSign;  // -1 top row first, 1 bottom row first
    } cases[] = {{true, -1}, {false, -1}, {true, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.is565 ? "565" : "555") << " rows " << c.rowsSign);
        DialogFixture f;
        const Picture picture(c.is565, c.rowsSign);
        Drawing each{&picture, 20, 30};
        drawing = &each;
        f.host.Check([&] {
            const RECT client = f.Dialogs().ScreenRectOf(f.Dialogs().ActiveDialog());
            EXPECT_EQ(each.drawn, 2);
            for (int y = 0; y < 2; ++y) {
                for (int x = 0; x < 3; ++x) {
                    EXPECT_EQ(f.host.Pixel(20 + x, client.top + 30 + y), picture.Shown(c.is565, x, y, c.rowsSign < 0))
                        << x << "," << y;
                }
            }
            // Nothing beside it.
            EXPECT_EQ(f.host.Pixel(23, client.top + 30), PAGE);
            EXPECT_EQ(f.host.Pixel(20, client.top + 32), PAGE);
        });
        DialogBoxIndirectParamW(nullptr, reinterpret_cast<LPCDLGTEMPLATE>(DRAWN), nullptr, DrawingProc, 0);
        drawing = nullptr;
    }
}

TEST(DialogDrawnPageTest, APageTallerThanTheDialogScrollsToItsLastRow) {
    DialogFixture f;
    const Picture picture(true, -1);
    // The picture's lower row is the page's last row.
    Drawing each{&picture, 10, PAGE_HEIGHT - 2};
    drawing = &each;
    int most = 0;
    f.host.Check([&] {
        HWND dialog = f.Dialogs().ActiveDialog();
        const RECT client = f.Dialogs().ScreenRectOf(dialog);
        most = PAGE_HEIGHT - (client.bottom - client.top);
        EXPECT_GT(most, 0);
        EXPECT_EQ(f.Dialogs().ScrollOffset(dialog), 0);
        // Below the dialog: not on the screen.
        EXPECT_EQ(f.host.CountDifferent(RECT{10, client.top, 13, client.bottom}, PAGE), 0);
    });
    f.host.Key(VK_DOWN, 200);
    f.host.Check([&] {
        HWND dialog = f.Dialogs().ActiveDialog();
        const RECT client = f.Dialogs().ScreenRectOf(dialog);
        EXPECT_EQ(f.Dialogs().ScrollOffset(dialog), most);
        EXPECT_EQ(f.host.Pixel(10, client.bottom - 1), picture.Shown(true, 0, 1, true));
        EXPECT_EQ(f.host.Pixel(12, client.bottom - 2), picture.Shown(true, 2, 0, true));
    });
    f.host.Key(VK_UP, 200);
    f.host.Check([&] { EXPECT_EQ(f.Dialogs().ScrollOffset(f.Dialogs().ActiveDialog()), 0); });
    DialogBoxIndirectParamW(nullptr, reinterpret_cast<LPCDLGTEMPLATE>(DRAWN), nullptr, DrawingProc, 0);
    drawing = nullptr;
}

TEST(DialogDrawnPageTest, BitmapsOfOtherFormsAndDrawingsOutsideAPaintAreRefused) {
    DialogFixture f;
    Picture wrong(true, -1);
    wrong.info.bmiColors[0] = 0x00FF;  // masks of no pixel form the game has
    Picture deep(true, -1);
    deep.info.bmiHeader.biBitCount = 32;
    const Picture good(true, -1);
    const struct {
        const Picture* picture;
        DWORD width;
    } cases[] = {{&wrong, 3}, {&deep, 3}, {&good, 4}};  // the last reaches past the picture's edge
    for (const auto& c : cases) {
        Drawing each{c.picture, 20, 30, -1, c.width};
        drawing = &each;
        f.host.Check([&] {
            EXPECT_EQ(each.drawn, 0);
            const RECT client = f.Dialogs().ScreenRectOf(f.Dialogs().ActiveDialog());
            EXPECT_EQ(f.host.CountDifferent(RECT{20, client.top + 30, 24, client.top + 32}, PAGE), 0);
        });
        f.host.Key(VK_ESCAPE);
        DialogBoxIndirectParamW(nullptr, reinterpret_cast<LPCDLGTEMPLATE>(DRAWN), nullptr, DrawingProc, 0);
    }
    drawing = nullptr;
    EXPECT_EQ(SetDIBitsToDevice(nullptr, 0, 0, 3, 2, 0, 0, 0, 2, good.pixels.data(), &good.info, DIB_RGB_COLORS), 0);
}

}  // namespace
