#include "platform/text_renderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <string>

#include "platform/canvas.h"
#include "platform/utf16.h"

// The face's bytes, compiled in from the build machine's fonts (cmake/dialog_font.cmake).
extern "C" const unsigned char COLVANTA_DIALOG_FONT[];
extern "C" const unsigned char COLVANTA_DIALOG_FONT_END[];

namespace {

bool IsBreak(char16_t c) {
    return c == u'\r' || c == u'\n';
}

// Length of the paragraph's next piece that fits in width: whole words when possible.
size_t FitPrefix(const TextRenderer& text, std::u16string_view paragraph, int width) {
    if (text.Width(paragraph) <= width) {
        return paragraph.size();
    }
    size_t lastSpace = std::u16string_view::npos;
    size_t fits = 0;
    for (size_t end = 1; end <= paragraph.size(); ++end) {
        // Never split a surrogate pair.
        if (end < paragraph.size() && paragraph[end] >= 0xDC00 && paragraph[end] <= 0xDFFF) {
            continue;
        }
        if (text.Width(paragraph.substr(0, end)) > width) {
            break;
        }
        fits = end;
        if (end < paragraph.size() && paragraph[end] == u' ') {
            lastSpace = end;
        }
    }
    if (lastSpace != std::u16string_view::npos && lastSpace > 0) {
        return lastSpace;
    }
    // Not even one character fits: take one anyway, so that the text always moves on.
    if (fits == 0) {
        fits = (paragraph.size() > 1 && paragraph[0] >= 0xD800 && paragraph[0] <= 0xDBFF) ? 2 : 1;
    }
    return fits;
}

}  // namespace

TextRenderer::~TextRenderer() {
    Close();
}

bool TextRenderer::Open(int pixelSize) {
    Close();
    if (TTF_Init() != 0) {
        return false;
    }
    const auto size = static_cast<int>(COLVANTA_DIALOG_FONT_END - COLVANTA_DIALOG_FONT);
    SDL_RWops* bytes = SDL_RWFromConstMem(COLVANTA_DIALOG_FONT, size);
    font = bytes != nullptr ? TTF_OpenFontRW(bytes, 1, pixelSize) : nullptr;
    if (font == nullptr) {
        TTF_Quit();
        return false;
    }
    // Full hinting snaps stems to whole pixels: crisp strokes at this small size.
    TTF_SetFontHinting(font, TTF_HINTING_NORMAL);
    lineHeight = TTF_FontLineSkip(font);
    ascent = TTF_FontAscent(font);
    // The handset measures its base units from the average width of the 52 Latin letters.
    const int letters = Width(u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
    baseX = (letters / 26 + 1) / 2;
    baseY = TTF_FontHeight(font);
    return true;
}

void TextRenderer::Close() {
    if (font != nullptr) {
        TTF_CloseFont(font);
        font = nullptr;
        TTF_Quit();
    }
}

int TextRenderer::Width(std::u16string_view text) const {
    if (font == nullptr || text.empty()) {
        return 0;
    }
    const std::string utf8 = utf16::ToUtf8(text.data(), text.size());
    int w = 0;
    int h = 0;
    if (TTF_SizeUTF8(font, utf8.c_str(), &w, &h) != 0) {
        return 0;
    }
    return w;
}

int TextRenderer::Draw(Canvas& canvas, int x, int y, std::u16string_view text, uint32_t rgb) const {
    if (font == nullptr || text.empty()) {
        return 0;
    }
    const std::string utf8 = utf16::ToUtf8(text.data(), text.size());
    const SDL_Color colour{static_cast<Uint8>(rgb >> 16), static_cast<Uint8>(rgb >> 8), static_cast<Uint8>(rgb), 255};
    SDL_Surface* line = TTF_RenderUTF8_Blended(font, utf8.c_str(), colour);
    if (line == nullptr) {
        return 0;
    }
    int width = line->w;
    if (SDL_LockSurface(line) == 0) {
        // Blended text comes as ARGB8888: the colour everywhere, the coverage in alpha.
        canvas.BlendImage(static_cast<const uint32_t*>(line->pixels), line->w, line->h, line->pitch / 4, x, y);
        SDL_UnlockSurface(line);
    }
    SDL_FreeSurface(line);
    return width;
}

std::vector<std::u16string_view> TextRenderer::Wrap(std::u16string_view text, int width) const {
    std::vector<std::u16string_view> lines;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = start;
        while (end < text.size() && !IsBreak(text[end])) {
            ++end;
        }
        std::u16string_view paragraph = text.substr(start, end - start);
        do {
            const size_t take = FitPrefix(*this, paragraph, width);
            lines.push_back(paragraph.substr(0, take));
            paragraph.remove_prefix(take);
            while (!paragraph.empty() && paragraph.front() == u' ') {
                paragraph.remove_prefix(1);
            }
        } while (!paragraph.empty());
        if (end >= text.size()) {
            break;
        }
        // CR LF is one break; so are a lone CR and a lone LF.
        start = end + ((text[end] == u'\r' && end + 1 < text.size() && text[end + 1] == u'\n') ? 2 : 1);
    }
    return lines;
}
