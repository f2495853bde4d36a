// The desktop window host as the program sees it: a module (a shared object) the program opens
// at run time, and only when a window is asked for, so that a headless start maps neither SDL nor
// the libraries it brings. The program and the module are built together from this header, which
// names no SDL type; the program refuses a module whose table does not match its own.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/host/host.h"

// A picture for the window's icon: width x height 0xAARRGGBB words, top row first; none while
// pixels is null. The program hands it over so that the module needs none of its resources.
struct WindowIcon {
    const uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
};

struct SdlHostOptions {
    int scale = 0;  // whole scale of the 176 x 220 screen; 0: the largest that fits
    // The scale is the last run's rather than asked for: one too large for the desktop now is cut
    // down without a word.
    bool scaleRemembered = false;
    bool fullscreen = false;
    // The window opens with its top-left corner at x, y (the last run's place) where its top
    // still lies on a display; centred otherwise.
    bool placed = false;
    int x = 0;
    int y = 0;
    bool mute = false;   // open no audio device
    bool speak = false;  // speech on from the start (F3 switches it)
    WindowIcon icon;
};

// Raised whenever this table, the options or the Host interface changes.
constexpr uint32_t SDL_HOST_MODULE_VERSION = 1;

// What the module exports, one table under one name. The version comes first so that a module of
// any version can be told apart; the sizes, and the build's digest of the headers the two share
// (COLVANTA_WINDOW_INTERFACE_DIGEST, from CMake), catch a module of other sources that kept it.
struct SdlHostModule {
    uint32_t version;
    uint32_t tableSize;
    uint32_t optionsSize;
    uint32_t hostEventSize;
    uint32_t screenFrameSize;
    uint64_t interfaceDigest;
    // Opens the window; null with a one-line reason in error when there is no display.
    std::unique_ptr<Host> (*create)(const SdlHostOptions& options, std::string& error);
};

// The table as this build lays it out, for the module to export and the program to compare.
constexpr SdlHostModule SdlHostModuleLayout() {
    SdlHostModule table{};
    table.version = SDL_HOST_MODULE_VERSION;
    table.tableSize = sizeof(SdlHostModule);
    table.optionsSize = sizeof(SdlHostOptions);
    table.hostEventSize = sizeof(HostEvent);
    table.screenFrameSize = sizeof(ScreenFrame);
    table.interfaceDigest = COLVANTA_WINDOW_INTERFACE_DIGEST;
    return table;
}

// The name the table is exported under (the module's only exported symbol).
constexpr const char* SDL_HOST_MODULE_SYMBOL = "COLVANTA_SDL_HOST_MODULE";
extern "C" const SdlHostModule COLVANTA_SDL_HOST_MODULE;
