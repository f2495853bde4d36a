// The command line: what each form sets, what is refused and why, the --display mode read before
// the program's static objects, and the home folder's order of places.
#include "platform/command_line.h"

#include <gtest/gtest.h>

namespace {

// Puts a program name in front, as in argv, so the cases list just what follows it. The vector is
// taken by value, which keeps the insertion out of the caller's table.
bool Parse(std::vector<const char*> args, CommandLineOptions& options, std::string& error) {
    args.insert(args.begin(), "colvanta");
    return ParseCommandLine(static_cast<int>(args.size()), args.data(), options, error);
}

TEST(CommandLineTest, ReadsTheWindowedForm) {
    CommandLineOptions options;
    std::string error;
    ASSERT_TRUE(Parse({"--home", "/tmp/h", "--seed", "4294967295", "--display", "rotated", "--scale", "3",
                       "--fullscreen", "--mute", "--trace", "t.txt"},
                      options, error))
        << error;
    EXPECT_EQ(options.home, "/tmp/h");
    EXPECT_TRUE(options.seedGiven);
    // This is 2^32 - 1, the largest seed accepted; 4294967296 is among the refused values further
    // down.
    EXPECT_EQ(options.seed, 4294967295u);
    EXPECT_EQ(options.display, DisplayMode::Rotated);
    EXPECT_EQ(options.scale, 3);
    EXPECT_TRUE(options.fullscreen);
    EXPECT_TRUE(options.mute);
    EXPECT_FALSE(options.headless);
    EXPECT_EQ(options.trace, "t.txt");
}

TEST(CommandLineTest, ReadsTheHeadlessForm) {
    CommandLineOptions options;
    std::string error;
    // A value may follow its option as the next argument or after an equals sign, and a lone "-"
    // is accepted as a value although it begins like an option.
    ASSERT_TRUE(Parse({"--headless", "--script=-", "--trace", "-", "--display=555", "--seed", "0"}, options, error))
        << error;
    EXPECT_TRUE(options.headless);
    EXPECT_EQ(options.script, "-");
    EXPECT_EQ(options.trace, "-");
    EXPECT_EQ(options.display, DisplayMode::Rgb555);
    // Seed 0 is a real choice, so a separate flag has to tell it from no seed at all.
    EXPECT_TRUE(options.seedGiven);
    EXPECT_EQ(options.seed, 0u);
}

TEST(CommandLineTest, DefaultsWithNoArguments) {
    CommandLineOptions options;
    std::string error;
    ASSERT_TRUE(Parse({}, options, error));
    EXPECT_FALSE(options.seedGiven);
    EXPECT_EQ(options.display, DisplayMode::Rgb565);
    // A scale of 0 stands for none given; it cannot come from the command line, where the range is
    // 1 to 32.
    EXPECT_EQ(options.scale, 0);
    EXPECT_TRUE(options.home.empty());
}

// The last case matters most: --headless without a script is refused on its own, but --help lifts
// that demand.
TEST(CommandLineTest, StandaloneFormsNeedNothingElse) {
    for (std::vector<const char*> args : std::vector<std::vector<const char*>>{
             {"--help"}, {"--version"}, {"--export-resources", "out"}, {"--headless", "--help"}}) {
        CommandLineOptions options;
        std::string error;
        EXPECT_TRUE(Parse(args, options, error)) << args[0] << ": " << error;
    }
}

TEST(CommandLineTest, RefusesBadArgumentsWithOneClearReason) {
    struct Case {
        std::vector<const char*> args;
        std::string error;
    };
    // The texts are compared whole, so rewording a message means changing it here too. A missing
    // value and an empty one are told apart: --home alone "needs a value", while --home with an
    // empty string "needs a folder".
    const Case cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"-h"}, "unknown option '-h'"},
        {{"play"}, "unexpected argument 'play'"},
        {{"--home"}, "--home needs a value"},
        {{"--home", ""}, "--home needs a folder"},
        {{"--seed", "-1"}, "--seed needs a whole number from 0 to 4294967295, not '-1'"},
        {{"--seed", "4294967296"}, "--seed needs a whole number from 0 to 4294967295, not '4294967296'"},
        {{"--seed", "12x"}, "--seed needs a whole number from 0 to 4294967295, not '12x'"},
        {{"--display", "565x"}, "--display must be 565, 555, rotated or 8bpp, not '565x'"},
        {{"--scale", "0"}, "--scale needs a whole number from 1 to 32, not '0'"},
        {{"--mute=yes"}, "--mute takes no value"},
        {{"--headless"}, "--headless needs --script FILE"},
        {{"--script", "s.txt"}, "--script runs only with --headless"},
        {{"--trace"}, "--trace needs a value"},
    };
    for (const Case& c : cases) {
        CommandLineOptions options;
        std::string error;
        EXPECT_FALSE(Parse(c.args, options, error)) << c.args[0];
        EXPECT_EQ(error, c.error);
    }
}

// This early reading reports no errors: an unknown or missing mode gives Rgb565, and the last of
// several modes wins. It still has to step over the values of other options, or a folder called
// "--display" would be taken for the option.
TEST(CommandLineTest, FindsTheDisplayModeBeforeTheFullParse) {
    struct Case {
        std::vector<const char*> args;
        DisplayMode mode;
    };
    const Case cases[] = {
        {{}, DisplayMode::Rgb565},
        {{"--display", "555"}, DisplayMode::Rgb555},
        {{"--headless", "--display=rotated"}, DisplayMode::Rotated},
        {{"--display", "8bpp", "--display", "555"}, DisplayMode::Rgb555},
        {{"--home", "--display", "8bpp"}, DisplayMode::Rgb565},  // "--display" is the folder's name there
        {{"--display", "nonsense"}, DisplayMode::Rgb565},
        {{"--display"}, DisplayMode::Rgb565},
    };
    for (const Case& c : cases) {
        std::vector<const char*> args = c.args;
        args.insert(args.begin(), "colvanta");
        EXPECT_EQ(DisplayModeInArguments(static_cast<int>(args.size()), args.data()), c.mode);
    }
}

TEST(CommandLineTest, HomeFolderComesFromTheFirstPlaceThatGivesOne) {
    // The places in order of precedence, then the expected folder. Null and empty both count as
    // not given.
    struct Case {
        std::string option;
        const char* colvantaHome;
        const char* xdgDataHome;
        const char* userHome;
        std::string home;
    };
    // The option and colvantaHome name the home folder itself, whereas the other two name a parent
    // to which a subfolder is added: "/x" gives "/x/colvanta". With no place at all the answer is
    // empty.
    const Case cases[] = {
        {"/opt/h", "/c", "/x", "/u", "/opt/h"},
        {"", "/c", "/x", "/u", "/c"},
        {"", "", "/x", "/u", "/x/colvanta"},
        {"", nullptr, "/x/", "/u", "/x/colvanta"},
        {"", nullptr, "relative", "/u", "/u/.local/share/colvanta"},  // a relative XDG folder is ignored
        {"", nullptr, nullptr, "/u", "/u/.local/share/colvanta"},
        {"games/h", nullptr, nullptr, "/u", "/work/games/h"},  // made absolute
        {"/opt/h/", nullptr, nullptr, "/u", "/opt/h"},
        {"", nullptr, nullptr, nullptr, ""},
    };
    for (const Case& c : cases) {
        // The places are passed as arguments, so the test does not depend on the environment it
        // runs in. "/work" is the base for a relative option: "games/h" becomes "/work/games/h".
        EXPECT_EQ(ResolveHomeFolder(c.option, c.colvantaHome, c.xdgDataHome, c.userHome, "/work"), c.home)
            << c.option << " " << (c.colvantaHome ? c.colvantaHome : "-");
    }
}

}  // namespace
