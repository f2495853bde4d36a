// The handset's screen in pixels, portrait: the one size every host shows, every screenshot has
// and the display reports through GAPI.
#pragma once

constexpr int SCREEN_WIDTH = 176;
constexpr int SCREEN_HEIGHT = 220;
