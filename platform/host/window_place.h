// The window's scale, place and full screen, kept in the settings file from one start to the next.
#pragma once

#include "platform/host/host.h"
#include "platform/host/sdl/sdl_host_module.h"

class SettingsFile;

// Opens the window as it was when the last run closed, wherever the command line asked nothing
// else: a --scale given wins over the remembered scale, --fullscreen over a remembered window.
void TakeRememberedPlace(const SettingsFile& settings, SdlHostOptions& options);

// Notes where the window is now, for the next start.
void RememberPlace(const HostWindowPlace& place, SettingsFile& settings);
