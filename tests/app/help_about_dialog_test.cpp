// The Help and About dialogs: which keys close them and with what, the About texts, and the pages
// as the screen shows them.
#include <gtest/gtest.h>

#include <string>

#include "app/about_dialog.h"
#include "app/help_dialog.h"
#include "app/surfaces.h"
#include "platform/dialog.h"
#include "platform/window.h"
#include "support/dialog_fixture.h"

namespace {

constexpr uint32_t PAGE = 0xFFFFFF;
constexpr INT_PTR STAYS_OPEN = -100;

std::u16string TextOf(HWND window) {
    WCHAR text[LOAD_TEXT_SIZE];
    text[0] = 0;
    GetWindowTextW(window, text, LOAD_TEXT_SIZE);
    return text;
}

TEST(HelpAboutDialogTest, KeysThatCloseEachDialog) {
    const struct {
        const char* what;
        bool about;
        UINT key;
        INT_PTR result;  // STAYS_OPEN: the key does nothing, the program's close ends the dialog
    } cases[] = {
        {"help: Done", false, VK_F1, IDM_DONE},
        {"help: the unlabelled right key does nothing", false, VK_F2, STAYS_OPEN},
        {"help: Back (Cancel) does nothing", false, VK_ESCAPE, STAYS_OPEN},
        {"help: the action key is OK", false, VK_RETURN, IDOK},
        {"about: its Cancel key", true, VK_F1, IDM_DONE},
        {"about: Back is Cancel", true, VK_ESCAPE, IDCANCEL},
        {"about: the action key is OK", true, VK_RETURN, IDOK},
        {"about: no right key", true, VK_F2, STAYS_OPEN},
    };
    for (const auto& c : cases) {
        DialogFixture f;
        appInstance = Platform::ProgramInstance();
        f.host.Key(c.key);
        bool open = false;
        f.host.Check([&] { open = f.Dialogs().ActiveDialog() != nullptr; });
        const INT_PTR result = c.about ? ShowAboutDialog(nullptr) : ShowHelpDialog();
        EXPECT_EQ(open, c.result == STAYS_OPEN) << c.what;
        // The close at the end of the steps is WM_CLOSE, whose low word (0) is the result.
        EXPECT_EQ(result, c.result == STAYS_OPEN ? 0 : c.result) << c.what;
        const std::string id = c.about ? "174" : "104";
        EXPECT_EQ(
            f.TraceLines("dialog"),
            (std::vector<std::string>{"dialog " + id + " open", "dialog " + id + " close " + std::to_string(result)}))
            << c.what;
    }
}

// What a host shows on its own soft keys comes from the open dialog's bar; nothing without one.
TEST(HelpAboutDialogTest, SoftKeyLabelsComeFromTheOpenDialogsBar) {
    const struct {
        bool about;
        std::u16string left;
        std::u16string right;
    } cases[] = {
        {false, u"Done", u""},   // the help bar's second button has no string
        {true, u"Cancel", u""},  // the about bar has one button
    };
    for (const auto& c : cases) {
        DialogFixture f;
        appInstance = Platform::ProgramInstance();
        EXPECT_EQ(f.Dialogs().SoftKeyLabel(0), u"");
        f.host.Check([&] {
            EXPECT_EQ(f.Dialogs().SoftKeyLabel(0), c.left) << c.about;
            EXPECT_EQ(f.Dialogs().SoftKeyLabel(1), c.right) << c.about;
            EXPECT_EQ(f.Dialogs().SoftKeyLabel(2), u"") << c.about;
            EXPECT_EQ(f.Dialogs().SoftKeyLabel(-1), u"") << c.about;
        });
        f.host.Key(VK_F1);
        c.about ? ShowAboutDialog(nullptr) : ShowHelpDialog();
        EXPECT_EQ(f.Dialogs().SoftKeyLabel(0), u"") << "after the dialog closed";
    }
}

TEST(HelpAboutDialogTest, AboutShowsItsTitleVersionAndCredits) {
    DialogFixture f;
    appInstance = Platform::ProgramInstance();
    f.host.Check([&] {
        HWND dialog = f.Dialogs().ActiveDialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(TextOf(dialog), u"About");
        EXPECT_EQ(TextOf(GetDlgItem(dialog, IDC_ABOUT_VERSION)), u"Version 1.0");
        EXPECT_EQ(TextOf(GetDlgItem(dialog, IDC_ABOUT_PRODUCT)), u"Colvanta for Smartphone");
        const std::u16string credits = TextOf(GetDlgItem(dialog, IDC_ABOUT_CREDITS));
        EXPECT_NE(credits.find(u"\r\n"), std::u16string::npos);
        // Every text shows inside its control, the credits on several lines.
        for (int id : {1045, IDC_ABOUT_VERSION, IDC_ABOUT_PRODUCT}) {
            EXPECT_GT(f.host.CountDifferent(f.Dialogs().ScreenRectOf(GetDlgItem(dialog, id)), PAGE), 20) << id;
        }
        const RECT box = f.Dialogs().ScreenRectOf(GetDlgItem(dialog, IDC_ABOUT_CREDITS));
        const int line = f.Dialogs().Text().LineHeight();
        for (int i = 0; i < 3; ++i) {
            const RECT band{box.left, box.top + i * line, box.right, box.top + (i + 1) * line};
            EXPECT_GT(f.host.CountDifferent(band, PAGE), 20) << "credits line " << i;
        }
        // "Cancel" on the left soft key.
        const RECT key = f.Dialogs().SoftKeyRect(0);
        const uint32_t bar = f.host.Pixel(key.right - 10, key.bottom - 2);
        EXPECT_GT(f.host.CountDifferent(RECT{key.left, key.top + 2, key.right - 2, key.bottom}, bar), 20);
    });
    f.host.Key(VK_F1);
    ShowAboutDialog(nullptr);
}

TEST(HelpAboutDialogTest, HelpScrollsToTheEndOfItsPage) {
    DialogFixture f;
    appInstance = Platform::ProgramInstance();
    std::vector<uint32_t> top;
    RECT client{};
    auto picture = [&] {
        std::vector<uint32_t> pixels;
        for (LONG y = client.top; y < client.bottom; ++y) {
            for (int x = 0; x < 176; ++x) {
                pixels.push_back(f.host.Pixel(x, static_cast<int>(y)));
            }
        }
        return pixels;
    };
    f.host.Check([&] {
        client = f.Dialogs().ScreenRectOf(f.Dialogs().ActiveDialog());
        // A caption band with the title above the page.
        EXPECT_GT(client.top, 0);
        EXPECT_GT(f.host.CountDifferent(RECT{0, 0, 50, client.top}, f.host.Pixel(170, 2)), 10);
        top = picture();
    });
    f.host.Key(VK_DOWN, 30);
    f.host.Check([&] {
        // The page (191 dialog units, and the room the 104-pixel keypad picture takes beyond its
        // 51-unit box) ends at the bottom of the screen's page area.
        const int unit = f.Dialogs().Text().BaseUnitY();
        const int page = (191 * unit + 4) / 8 + 104 - (51 * unit + 4) / 8;
        EXPECT_EQ(f.Dialogs().ScrollOffset(f.Dialogs().ActiveDialog()), page - (client.bottom - client.top));
        EXPECT_NE(picture(), top);
    });
    f.host.Key(VK_UP, 30);
    f.host.Check([&] { EXPECT_EQ(picture(), top); });
    f.host.Key(VK_F1);
    EXPECT_EQ(ShowHelpDialog(), IDM_DONE);
}

}  // namespace
