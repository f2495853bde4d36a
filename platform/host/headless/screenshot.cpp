#include "platform/host/headless/screenshot.h"

#include <SDL.h>
#include <SDL_image.h>

#include <vector>

bool SaveScreenPng(const std::string& path, const uint32_t* pixels, int width, int height, std::string& error) {
    // Three bytes a pixel, red first, so the file is plain RGB whatever the machine's byte order.
    std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
    for (size_t i = 0; i < static_cast<size_t>(width) * height; ++i) {
        rgb[3 * i] = static_cast<uint8_t>(pixels[i] >> 16);
        rgb[3 * i + 1] = static_cast<uint8_t>(pixels[i] >> 8);
        rgb[3 * i + 2] = static_cast<uint8_t>(pixels[i]);
    }
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(rgb.data(), width, height, 24, width * 3, SDL_PIXELFORMAT_RGB24);
    if (surface == nullptr) {
        error = std::string("cannot make the picture: ") + SDL_GetError();
        return false;
    }
    bool saved = IMG_SavePNG(surface, path.c_str()) == 0;
    SDL_FreeSurface(surface);
    if (!saved) {
        error = "cannot write " + path + ": " + SDL_GetError();
    }
    return saved;
}
