// The program's command line: the options, their checking, the usage text and the home folder.
#pragma once

#include <cstdint>
#include <string>

#include "platform/platform.h"

struct CommandLineOptions {
    std::string home;  // "" when not given
    bool seedGiven = false;
    uint32_t seed = 0;
    DisplayMode display = DisplayMode::Rgb565;
    int scale = 0;  // 0: the largest whole scale that fits
    bool fullscreen = false;
    bool mute = false;
    bool speak = false;  // speech in the window from the start
    bool headless = false;
    std::string script;     // "-" for standard input
    std::string trace;      // "-" for standard output, "" for none
    std::string exportDir;  // --export-resources
    std::string challenge;  // --challenge TOKEN, read by main (a bad token is refused there)
    bool help = false;
    bool version = false;
};

// Fills options from argv[1..argc-1]; false with a one-line reason in error for bad arguments.
bool ParseCommandLine(int argc, const char* const* argv, CommandLineOptions& options, std::string& error);

// The usage lines (for bad arguments) and the whole help text (--help).
const char* UsageText();
const char* HelpText();

// The --display mode found in argv, read before the program's static objects are constructed;
// the default when it is absent or not a mode (the full parse reports that later).
DisplayMode DisplayModeInArguments(int argc, const char* const* argv);

// The home folder: --home, else $COLVANTA_HOME, else $XDG_DATA_HOME/colvanta, else
// ~/.local/share/colvanta; made absolute against workingDir. "" when none can be found.
std::string ResolveHomeFolder(const std::string& homeOption, const char* colvantaHome, const char* xdgDataHome,
                              const char* userHome, const std::string& workingDir);
