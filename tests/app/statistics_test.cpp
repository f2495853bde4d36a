// The statistics file: what reads as damaged (with what is read of it all the same), and what a
// damaged file becomes on disk: kept aside whole, told once, replaced by a clean file.
#include "app/statistics.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "support/platform_fixture.h"
#include "support/temp_folder.h"

namespace {

// The newline belongs to the header: a file with no records must come out of Format() as exactly
// this text.
constexpr char HEADER[] = "colvanta statistics 1\n";
// After the mode and level come played 5, won 3, current streak 1, best streak 2, then ten row
// counts. The counts must add up to the wins: here 1 + 1 + 1 = 3. The line also keeps streak <=
// best <= won <= played, so it reads as undamaged.
constexpr char GOOD[] = "timed 2 5 3 1 2 0,1,1,1,0,0,0,0,0,0\n";

// The good line's record, as every damaged text below must still give it.
void ExpectGoodRecord(const Statistics& statistics, const std::string& what) {
    const ModeLevelRecord& record = statistics.Of(GameMode::Timed, 2);
    EXPECT_EQ(record.played, 5) << what;
    EXPECT_EQ(record.won, 3) << what;
    EXPECT_EQ(record.streak, 1) << what;
    EXPECT_EQ(record.best, 2) << what;
    // Row indexes start at 0, and the good line's first count is 0, so its three wins lie at
    // indexes 1 to 3.
    EXPECT_EQ(record.rows[1] + record.rows[2] + record.rows[3], 3) << what;
}

TEST(StatisticsText, WhatIsWrittenReadsBackAndCountsAgree) {
    Statistics statistics;
    ASSERT_TRUE(statistics.Parse(std::string(HEADER) + GOOD + "challenge 0 1 0 0 0 0,0,0,0,0,0,0,0,0,0\n" +
                                 "left 00ff00ff00ff00ff\n"));
    ExpectGoodRecord(statistics, "clean");
    // The 16 hex digits after "left" are read as one 64-bit number, highest digit first.
    EXPECT_TRUE(statistics.CountedAlready(0x00ff00ff00ff00ffULL));
    // Zero must not pass for a counted game, even while another mark is held.
    EXPECT_FALSE(statistics.CountedAlready(0));
    Statistics again;
    EXPECT_TRUE(again.Parse(statistics.Format()));
    EXPECT_EQ(again.Format(), statistics.Format());
    // Records without games are not written; an empty file is just the header.
    EXPECT_EQ(Statistics().Format(), HEADER);
}

TEST(StatisticsText, AnythingNeverWrittenIsDamageAndTheRestIsKept) {
    struct Case {
        const char* what;
        std::string text;
    };
    // This text is undamaged by itself, so in the cases built on it the added text alone makes
    // Parse fail.
    const std::string head = std::string(HEADER) + GOOD;
    // Each count case breaks one rule and keeps the others: "3 1 1 2 1" has best 2 above won 1,
    // while its rows still add up to 1. Ten digits are refused although 1000000000 would fit in 32
    // bits. The repeated timed record must not replace the first, whose played count of 5 is
    // checked below. The zero byte case gives its length, 38, because a string built from the bare
    // literal would end at that byte.
    const Case cases[] = {
        {"no header", std::string(GOOD)},
        {"another version", std::string("colvanta statistics 2\n") + GOOD},
        {"a cut last line", head + "normal 0 1 1 1 1 1,0,0"},
        {"an empty line", head + "\n"},
        {"a line end of another system", head + "normal 0 1 0 0 0 0,0,0,0,0,0,0,0,0,0\r\n"},
        {"an unknown mode", head + "crazy 0 1 0 0 0 0,0,0,0,0,0,0,0,0,0\n"},
        {"a level the game has not", head + "normal 4 1 0 0 0 0,0,0,0,0,0,0,0,0,0\n"},
        {"a leading zero", head + "normal 0 01 0 0 0 0,0,0,0,0,0,0,0,0,0\n"},
        {"a sign", head + "normal 0 +1 0 0 0 0,0,0,0,0,0,0,0,0,0\n"},
        {"ten digits", head + "normal 0 1000000000 0 0 0 0,0,0,0,0,0,0,0,0,0\n"},
        {"no games", head + "normal 0 0 0 0 0 0,0,0,0,0,0,0,0,0,0\n"},
        {"more wins than games", head + "normal 0 1 2 2 2 2,0,0,0,0,0,0,0,0,0\n"},
        {"a best streak beyond the wins", head + "normal 0 3 1 1 2 1,0,0,0,0,0,0,0,0,0\n"},
        {"a streak beyond the best", head + "normal 0 3 2 2 1 2,0,0,0,0,0,0,0,0,0\n"},
        {"rows that do not add up to the wins", head + "normal 0 3 2 1 1 1,0,0,0,0,0,0,0,0,0\n"},
        {"nine rows", head + "normal 0 1 0 0 0 0,0,0,0,0,0,0,0,0\n"},
        {"eleven rows", head + "normal 0 1 0 0 0 0,0,0,0,0,0,0,0,0,0,0\n"},
        {"a field too many", head + "normal 0 1 0 0 0 0,0,0,0,0,0,0,0,0,0 0\n"},
        {"a record given twice", head + "timed 2 1 0 0 0 0,0,0,0,0,0,0,0,0,0\n"},
        {"a saved-game mark too short", head + "left 00ff\n"},
        {"a saved-game mark in capitals", head + "left 00FF00FF00FF00FF\n"},
        {"two saved-game marks", head + "left 00ff00ff00ff00ff\nleft 00ff00ff00ff00ff\n"},
        {"a zero byte", head + std::string("normal 0 1 0 0 0 0,0,0,0,0,0,0,0,0,0\0\n", 38)},
    };
    for (const Case& c : cases) {
        Statistics statistics;
        // False does not mean that nothing was read: the same object must still hold the good
        // record, whether the damage comes before or after it.
        EXPECT_FALSE(statistics.Parse(c.text)) << c.what;
        ExpectGoodRecord(statistics, c.what);
        // What is written from it is clean.
        Statistics rewritten;
        EXPECT_TRUE(rewritten.Parse(statistics.Format())) << c.what;
    }
}

TEST(StatisticsFile, ADamagedFileIsKeptAsideWholeToldOnceAndWrittenAgainClean) {
    struct Case {
        const char* what;
        std::string bytes;  // empty: a folder at the name
    };
    // Only the first case gives records back. The second also starts with the good line, but
    // MAX_FILE filler bytes on top of it put the file over the limit, and none of it is used.
    const Case cases[] = {
        {"a damaged line", std::string(HEADER) + GOOD + "normal 9 9 9 9 9 9\n"},
        {"far too large", std::string(HEADER) + GOOD + std::string(Statistics::MAX_FILE, 'x') + "\n"},
        {"a folder", ""},
    };
    for (const Case& c : cases) {
        PlatformFixture platform;
        // With .bad-1 already taken, the damaged file has to go to the next number, .bad-2.
        const std::string file = platform.Home() + "/" + Statistics::FILE_NAME;
        // An older file kept aside is never replaced.
        TempFolder::WriteAll(file + ".bad-1", "older");
        if (c.bytes.empty()) {
            ASSERT_EQ(mkdir(file.c_str(), 0700), 0);
        } else {
            TempFolder::WriteAll(file, c.bytes);
        }
        // Capturing has to begin before Load(), which writes its message to stderr; fetching the
        // text ends the capture, so the second start below needs its own.
        testing::internal::CaptureStderr();
        Statistics statistics;
        statistics.Load();
        const std::string told = testing::internal::GetCapturedStderr();

        EXPECT_EQ(TempFolder::ReadAll(file + ".bad-1"), "older") << c.what;
        if (c.bytes.empty()) {
            struct stat kept = {};
            EXPECT_EQ(stat((file + ".bad-2").c_str(), &kept), 0) << c.what;
            // The folder itself must have been moved, not replaced by a file of that name.
            EXPECT_TRUE(S_ISDIR(kept.st_mode)) << c.what;
        } else {
            EXPECT_EQ(TempFolder::ReadAll(file + ".bad-2"), c.bytes) << c.what;
        }
        EXPECT_NE(told.find("kept as statistics.txt.bad-2"), std::string::npos) << c.what << ": " << told;
        EXPECT_NE(platform.Trace().find("set aside statistics.txt statistics.txt.bad-2\n"), std::string::npos)
            << c.what;

        // The file is whole again, with what could be read of the damaged one.
        Statistics read;
        // Nothing here asks for a save, so Load() itself must have written the clean file.
        EXPECT_TRUE(read.Parse(TempFolder::ReadAll(file))) << c.what;
        // The std::string makes this a comparison of text; two const char pointers would compare
        // addresses.
        EXPECT_EQ(read.Of(GameMode::Timed, 2).played, c.what == std::string("a damaged line") ? 5 : 0) << c.what;

        // The next start finds nothing to tell.
        platform.Restart();
        testing::internal::CaptureStderr();
        Statistics next;
        // This load reads the clean file the first one left, so it must stay silent and use no
        // further number.
        next.Load();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << c.what;
        EXPECT_FALSE(TempFolder::Exists(file + ".bad-3")) << c.what;
    }
}

TEST(StatisticsFile, AMissingFileIsNoDamage) {
    PlatformFixture platform;
    Statistics statistics;
    // With no file, Load() leaves every checked trace of damage out: it creates no file, sets
    // nothing aside, and the record reads as zero games.
    statistics.Load();
    EXPECT_FALSE(TempFolder::Exists(platform.Home() + "/" + Statistics::FILE_NAME));
    EXPECT_EQ(platform.Trace().find("set aside"), std::string::npos);
    EXPECT_EQ(statistics.Of(GameMode::Normal, 0).played, 0);
}

}  // namespace
