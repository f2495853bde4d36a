// The desktop host: a real window, keyboard and gamepad, and an audio device.
#pragma once

#include <memory>
#include <string>

#include "platform/host/host.h"

struct SdlHostOptions {
    int scale = 0;            // whole scale of the 176 x 220 screen; 0: the largest that fits
    bool fullscreen = false;
    bool mute = false;        // open no audio device
};

// Opens the window; null with a one-line reason in error when there is no display.
std::unique_ptr<Host> CreateSdlHost(const SdlHostOptions& options, std::string& error);
