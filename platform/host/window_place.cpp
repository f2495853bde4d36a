/*
 * Moves the window's scale, position and full-screen state between the settings and the host
 * options, with the same keys for reading and writing.
 */
#include "platform/host/window_place.h"

#include "platform/settings_file.h"

namespace {

constexpr const char* SCALE = "window-scale";
constexpr const char* X = "window-x";
constexpr const char* Y = "window-y";
constexpr const char* FULLSCREEN = "window-fullscreen";

// The whole scales the command line takes.
constexpr int LOWEST_SCALE = 1;
constexpr int HIGHEST_SCALE = 32;
// Far beyond any desktop, so that a damaged number cannot overflow the window's arithmetic.
constexpr int FARTHEST = 1 << 20;

}  // namespace

void TakeRememberedPlace(const SettingsFile& settings, SdlHostOptions& options) {
    // A scale of 0 or less means none was asked for; otherwise the stored one is not even read.
    if (options.scale <= 0 && settings.Integer(SCALE, LOWEST_SCALE, HIGHEST_SCALE, options.scale)) {
        options.scaleRemembered = true;
    }
    bool fullscreen = false;
    if (!options.fullscreen && settings.Flag(FULLSCREEN, fullscreen)) {
        options.fullscreen = fullscreen;
    }
    int x = 0;
    int y = 0;
    // Both coordinates or neither: they go through locals, so a lone valid x leaves options
    // unplaced.
    if (settings.Integer(X, -FARTHEST, FARTHEST, x) && settings.Integer(Y, -FARTHEST, FARTHEST, y)) {
        options.placed = true;
        options.x = x;
        options.y = y;
    }
}

void RememberPlace(const HostWindowPlace& place, SettingsFile& settings) {
    // Nothing is limited here; the ranges are applied when the values are read back.
    settings.SetInteger(SCALE, place.scale);
    settings.SetInteger(X, place.x);
    settings.SetInteger(Y, place.y);
    settings.SetFlag(FULLSCREEN, place.fullscreen);
}
