// The notice of a failed save: said once on standard error and in the trace, drawn over the top
// of what the screen shows for its time, and nothing at all while saving works.
#include "platform/save_notice.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "platform/core_test_fixture.h"
#include "platform/display.h"

namespace {

constexpr uint32_t NOTICE_BACKGROUND = 0x800000;
constexpr uint32_t PAGE = 0x123456;

// The screen shown with every pixel PAGE: how many pixels of the top rows differ from it.
int ChangedAtTheTop(CoreFixture& core) {
    Display& display = core.GetPlatform().GetDisplay();
    display.Screen().Fill(PAGE);
    display.ShowScreen();
    const std::vector<uint32_t>& shown = core.GetHost().Screen();
    int changed = 0;
    for (int i = 0; i < ScreenImage::WIDTH * 20; ++i) {
        changed += shown[i] != PAGE ? 1 : 0;
    }
    EXPECT_EQ(shown[ScreenImage::WIDTH * 30], PAGE) << "only the top is covered";
    return changed;
}

TEST(SaveNoticeTest, AFailedSaveIsSaidOnceAndShownForItsTime) {
    CoreFixture core;
    EXPECT_EQ(ChangedAtTheTop(core), 0) << "nothing while saving works";
    EXPECT_TRUE(core.TraceLines().empty());

    testing::internal::CaptureStderr();
    NoteSaveFailure("/home/x/registry.reg", EROFS);
    NoteSaveFailure("/home/x/Colvanta.dat", ENOSPC);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said,
              "colvanta: cannot save /home/x/registry.reg: Read-only file system; the game goes on without "
              "saving\n");
    EXPECT_EQ(core.TraceLines(), (std::vector<std::string>{"0 save failed /home/x/registry.reg",
                                                           "0 say Nothing can be saved: Read-only file system."}));

    EXPECT_GT(ChangedAtTheTop(core), 100);
    EXPECT_EQ(core.GetHost().Screen()[ScreenImage::WIDTH - 1], NOTICE_BACKGROUND);
    EXPECT_EQ(core.GetPlatform().GetDisplay().Screen().At(ScreenImage::WIDTH - 1, 0), PAGE)
        << "drawn over what the host is given, never into the picture itself";
    core.GetHost().Pause(SaveNotice::SHOWN_MS - 1);
    EXPECT_GT(ChangedAtTheTop(core), 100);
    core.GetHost().Pause(1);
    EXPECT_EQ(ChangedAtTheTop(core), 0) << "gone once its time is up, and never again";
    EXPECT_EQ(core.TraceLines().size(), 2u);
}

}  // namespace
