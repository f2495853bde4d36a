/*
 * Turns the argument vector into checked options, and works out the folder that saved data goes
 * in. ParseCommandLine splits an argument into name and value, looks the name up in two tables,
 * has Apply check and store it, and tests combinations of options once the loop is done.
 * DisplayModeInArguments walks the same arguments separately and reports no errors, so it has to
 * step over values just as the full parse does. ResolveHomeFolder works on strings alone: the
 * caller passes in the environment values and the working directory.
 */
#include "platform/command_line.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/display.h"

namespace {

// These two tables decide whether a name is known and whether it consumes a value; Apply then acts
// on it. A new option needs an entry here and a branch in Apply, because Apply returns true for a
// name it has no branch for and the option would be accepted without effect.
const char* const VALUE_OPTIONS[] = {"--home",   "--seed",  "--display",          "--scale",
                                     "--script", "--trace", "--export-resources", "--challenge"};
const char* const FLAG_OPTIONS[] = {"--fullscreen", "--mute", "--speak", "--headless", "--help", "--version"};

bool IsOneOf(const std::string& name, const char* const* list, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        if (name == list[i]) {
            return true;
        }
    }
    return false;
}

bool TakesValue(const std::string& name) {
    return IsOneOf(name, VALUE_OPTIONS, sizeof VALUE_OPTIONS / sizeof VALUE_OPTIONS[0]);
}

bool IsFlag(const std::string& name) {
    return IsOneOf(name, FLAG_OPTIONS, sizeof FLAG_OPTIONS / sizeof FLAG_OPTIONS[0]);
}

// A whole decimal number in [low, high], digits only.
bool ParseNumber(const std::string& text, unsigned long long low, unsigned long long high, unsigned long long& out) {
    // The digit test comes first because strtoull itself would accept leading spaces and a sign,
    // and would turn "-1" into a huge positive number. Twenty digits are enough for the largest
    // 64-bit value; longer text is refused even when it is only leading zeros.
    if (text.empty() || text.size() > 20 || text.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    // strtoull reports overflow only through errno and never clears it, so an older error would
    // otherwise reject a good number. 99999999999999999999 passes the length test but is caught
    // here.
    errno = 0;
    unsigned long long value = std::strtoull(text.c_str(), nullptr, 10);
    if (errno != 0 || value < low || value > high) {
        return false;
    }
    out = value;
    return true;
}

// Stores one option whose name the tables have already accepted. A repeated option overwrites the
// earlier value, so the last one wins.
bool Apply(const std::string& name, const std::string& value, CommandLineOptions& options, std::string& error) {
    unsigned long long number = 0;
    if (name == "--home") {
        if (value.empty()) {
            error = "--home needs a folder";
            return false;
        }
        options.home = value;
    } else if (name == "--challenge") {
        if (value.empty()) {
            error = "--challenge needs the token a shared game gives";
            return false;
        }
        options.challenge = value;
    } else if (name == "--seed") {
        if (!ParseNumber(value, 0, UINT32_MAX, number)) {
            error = "--seed needs a whole number from 0 to 4294967295, not '" + value + "'";
            return false;
        }
        // Lets the caller tell "--seed 0" from no seed at all, since seed is 0 in both cases.
        options.seedGiven = true;
        options.seed = static_cast<uint32_t>(number);
    } else if (name == "--display") {
        if (!ParseDisplayMode(value.c_str(), options.display)) {
            error = "--display must be 565, 555, rotated or 8bpp, not '" + value + "'";
            return false;
        }
    } else if (name == "--scale") {
        // The range starts at 1 because a stored 0 means that no scale was given.
        if (!ParseNumber(value, 1, 32, number)) {
            error = "--scale needs a whole number from 1 to 32, not '" + value + "'";
            return false;
        }
        options.scale = static_cast<int>(number);
    } else if (name == "--script" || name == "--trace" || name == "--export-resources") {
        if (value.empty()) {
            error = name + " needs a file or folder name";
            return false;
        }
        (name == "--script" ? options.script : name == "--trace" ? options.trace : options.exportDir) = value;
    } else if (name == "--fullscreen") {
        options.fullscreen = true;
    } else if (name == "--mute") {
        options.mute = true;
    } else if (name == "--speak") {
        options.speak = true;
    } else if (name == "--headless") {
        options.headless = true;
    } else if (name == "--help") {
        options.help = true;
    } else if (name == "--version") {
        options.version = true;
    }
    return true;
}

}  // namespace

// Stops at the first bad argument; options then still holds whatever was applied before it, so use
// it only after a true result.
bool ParseCommandLine(int argc, const char* const* argv, CommandLineOptions& options, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        std::string name = arg;
        std::string value;
        bool inlineValue = false;
        size_t equals = arg.find('=');
        // Splits at the first equals sign only, so "--home=/a=b" gives the name --home and the
        // value /a=b.
        if (arg.rfind("--", 0) == 0 && equals != std::string::npos) {
            name = arg.substr(0, equals);
            value = arg.substr(equals + 1);
            inlineValue = true;
        }
        if (TakesValue(name)) {
            // An inline value counts even when empty: "--home=" does not take the next argument
            // and is refused by Apply.
            if (!inlineValue) {
                if (i + 1 >= argc) {
                    error = name + " needs a value";
                    return false;
                }
                // The next argument is taken whatever it looks like, so "--home --mute" names a
                // folder called --mute and does not mute.
                value = argv[++i];
            }
        } else if (IsFlag(name)) {
            if (inlineValue) {
                error = name + " takes no value";
                return false;
            }
        } else if (arg.rfind("-", 0) == 0 && arg != "-") {
            error = "unknown option '" + arg + "'";
            return false;
        } else {
            error = "unexpected argument '" + arg + "'";
            return false;
        }
        if (!Apply(name, value, options, error)) {
            return false;
        }
    }
    // These requests skip the pairing rules below, so "--help --headless" is accepted. An unknown
    // option or bad value has already failed in the loop, even beside --help.
    if (options.help || options.version || !options.exportDir.empty()) {
        return true;
    }
    if (options.headless && options.script.empty()) {
        error = "--headless needs --script FILE";
        return false;
    }
    if (!options.headless && !options.script.empty()) {
        error = "--script runs only with --headless";
        return false;
    }
    return true;
}

const char* UsageText() {
    return "usage: colvanta [--home DIR] [--seed N] [--display MODE] [--scale N] [--fullscreen] [--mute]\n"
           "                [--speak] [--trace FILE] [--challenge TOKEN]\n"
           "       colvanta --headless --script FILE [--trace FILE] [--home DIR] [--seed N] [--display MODE]\n"
           "       colvanta --export-resources DIR\n"
           "       colvanta --help | --version\n";
}

const char* HelpText() {
    return "Colvanta, a colour code-breaking game.\n"
           "\n"
           "  --home DIR              where the saved game and the high scores are kept\n"
           "                          (default: $COLVANTA_HOME, $XDG_DATA_HOME/colvanta or\n"
           "                          ~/.local/share/colvanta)\n"
           "  --seed N                the same seed and the same keys give the same codes\n"
           "  --display MODE          565 (default), 555, rotated or 8bpp\n"
           "  --scale N               window size as a whole multiple of 176 x 220\n"
           "  --fullscreen            start full screen (F11 toggles)\n"
           "                          without --scale or --fullscreen the window opens as it\n"
           "                          last closed (settings.ini in the home folder)\n"
           "  --mute                  open no audio device\n"
           "  --speak                 say every change through speech-dispatcher (F3 toggles)\n"
           "  --headless              no window, a virtual clock; runs --script and exits\n"
           "  --script FILE           script commands, one a line ('-': standard input)\n"
           "  --trace FILE            write the observable events ('-': standard output)\n"
           "  --export-resources DIR  write every embedded resource as a file and exit\n"
           "  --challenge TOKEN       play at once the game a friend shared (its level, mode\n"
           "                          and code); the review's Share gives the token\n"
           "  --help, --version\n";
}

DisplayMode DisplayModeInArguments(int argc, const char* const* argv) {
    DisplayMode mode = DisplayMode::Rgb565;
    for (int i = 1; i < argc && argv[i] != nullptr; ++i) {
        std::string arg = argv[i];
        if (arg.rfind("--display=", 0) == 0) {
            ParseDisplayMode(arg.c_str() + std::strlen("--display="), mode);
        } else if (arg == "--display") {
            if (i + 1 < argc) {
                ParseDisplayMode(argv[i + 1], mode);
            }
            // Steps over the mode just read. If --display was the last argument, i passes argc and
            // the loop ends.
            ++i;
        } else if (TakesValue(arg)) {
            ++i;  // a value such as "--home --display" is a folder name, not an option
        }
    }
    return mode;
}

std::string ResolveHomeFolder(const std::string& homeOption, const char* colvantaHome, const char* xdgDataHome,
                              const char* userHome, const std::string& workingDir) {
    std::string home;
    // The first usable source wins, and an empty string counts as not set.
    if (!homeOption.empty()) {
        home = homeOption;
    } else if (colvantaHome != nullptr && *colvantaHome != '\0') {
        home = colvantaHome;
    } else if (xdgDataHome != nullptr && xdgDataHome[0] == '/') {
        // A relative $XDG_DATA_HOME is invalid and ignored, as the base-directory rules say.
        home = std::string(xdgDataHome) + "/colvanta";
    } else if (userHome != nullptr && *userHome != '\0') {
        home = std::string(userHome) + "/.local/share/colvanta";
    } else {
        return "";
    }
    // Any source but the XDG one can be relative here: "data" with the working directory /work
    // becomes /work/data. With an empty workingDir the path stays relative.
    if (home[0] != '/' && !workingDir.empty()) {
        home = workingDir + "/" + home;
    }
    // One slash between names and none at the end, however the parts were written.
    std::string tidy;
    // Drops a slash that follows another, so "/work//data/" becomes "/work/data/" and the loop
    // below removes the last one. Names such as ".." are kept as written.
    for (char c : home) {
        if (c != '/' || tidy.empty() || tidy.back() != '/') {
            tidy.push_back(c);
        }
    }
    // The size test keeps the root folder "/" from becoming an empty string, which callers read as
    // no folder found.
    while (tidy.size() > 1 && tidy.back() == '/') {
        tidy.pop_back();
    }
    return tidy;
}
