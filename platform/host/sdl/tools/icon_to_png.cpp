// Build step of the installation: turns the program's icon file into the PNG that desktops look
// for, at exactly the size asked (the icon's image is scaled with nearest pixels when it differs).
//   icon_to_png ICON.ico SIZE OUT.png
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: icon_to_png ICON.ico SIZE OUT.png\n");
        return 2;
    }
    const int size = std::atoi(argv[2]);
    if (size <= 0 || size > 1024) {
        std::fprintf(stderr, "icon_to_png: bad size %s\n", argv[2]);
        return 2;
    }
    SDL_RWops* source = SDL_RWFromFile(argv[1], "rb");
    SDL_Surface* icon = source != nullptr ? IMG_LoadICO_RW(source) : nullptr;
    if (source != nullptr) {
        SDL_RWclose(source);
    }
    if (icon == nullptr) {
        std::fprintf(stderr, "icon_to_png: cannot read %s: %s\n", argv[1], SDL_GetError());
        return 1;
    }
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32);
    int result = 1;
    if (out != nullptr) {
        // The transparent corners stay transparent.
        SDL_SetSurfaceBlendMode(icon, SDL_BLENDMODE_NONE);
        SDL_Rect whole{0, 0, size, size};
        if (SDL_BlitScaled(icon, nullptr, out, &whole) == 0 && IMG_SavePNG(out, argv[3]) == 0) {
            result = 0;
        } else {
            std::fprintf(stderr, "icon_to_png: cannot write %s: %s\n", argv[3], SDL_GetError());
        }
        SDL_FreeSurface(out);
    }
    SDL_FreeSurface(icon);
    return result;
}
