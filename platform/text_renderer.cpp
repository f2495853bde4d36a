#include "platform/text_renderer.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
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
    faceData = nullptr;
    faceSize = 0;
    return OpenFace(pixelSize);
}

bool TextRenderer::OpenFrom(const uint8_t* data, size_t size, int pixelSize) {
    Close();
    faceData = data;
    faceSize = size;
    return OpenFace(pixelSize);
}

void TextRenderer::OpenWhenUsed(int pixelSize) {
    Close();
    waitingSize = pixelSize;
}

bool TextRenderer::Ready() const {
    if (face == nullptr && waitingSize > 0) {
        // One attempt: a face that cannot be read stays closed, as after a failed Open.
        const int size = waitingSize;
        waitingSize = 0;
        OpenFace(size);
    }
    return face != nullptr;
}

bool TextRenderer::OpenFace(int pixelSize) const {
    if (fullerTaken) {
        return OpenFaceFrom(fullerBytes.data(), fullerBytes.size(), pixelSize);
    }
    if (faceData != nullptr) {
        return OpenFaceFrom(faceData, faceSize, pixelSize);
    }
    return OpenFaceFrom(COLVANTA_DIALOG_FONT, static_cast<size_t>(COLVANTA_DIALOG_FONT_END - COLVANTA_DIALOG_FONT),
                        pixelSize);
}

bool TextRenderer::OpenFaceFrom(const uint8_t* data, size_t size, int pixelSize) const {
    if (FT_Init_FreeType(&library) != 0) {
        library = nullptr;
        return false;
    }
    if (FT_New_Memory_Face(library, data, static_cast<FT_Long>(size), 0, &face) != 0 || !FT_IS_SCALABLE(face) ||
        FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(pixelSize) * 64, 0, 0) != 0) {
        CloseFace();
        return false;
    }
    openSize = pixelSize;
    // The face's vertical metrics at this size, each rounded up to whole pixels.
    const FT_Fixed scale = face->size->metrics.y_scale;
    auto ceilPixels = [](FT_Long value) { return static_cast<int>((value + 63) >> 6); };
    ascent = ceilPixels(FT_MulFix(face->ascender, scale));
    lineHeight = ceilPixels(FT_MulFix(face->height, scale));
    // The handset measures its base units from the average width of the 52 Latin letters.
    const int letters = Width(u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
    baseX = (letters / 26 + 1) / 2;
    baseY = ascent - ceilPixels(FT_MulFix(face->descender, scale));
    return true;
}

void TextRenderer::Close() {
    // The face first: it may be built on the fuller font's bytes.
    CloseFace();
    waitingSize = 0;
    fullerAsked = false;
    fullerTaken = false;
    fullerBytes.clear();
}

bool TextRenderer::TakeFullerFace() const {
    if (fullerTaken || fullerAsked || !fuller) {
        return false;
    }
    fullerAsked = true;
    std::vector<uint8_t> bytes;
    if (!fuller(bytes) || bytes.empty()) {
        return false;
    }
    // The new face is opened beside the old one, which stays if the new cannot be read.
    FT_Face taken = nullptr;
    if (FT_New_Memory_Face(library, bytes.data(), static_cast<FT_Long>(bytes.size()), 0, &taken) != 0 ||
        !FT_IS_SCALABLE(taken) || FT_Set_Char_Size(taken, 0, static_cast<FT_F26Dot6>(openSize) * 64, 0, 0) != 0) {
        if (taken != nullptr) {
            FT_Done_Face(taken);
        }
        return false;
    }
    FT_Done_Face(face);
    face = taken;
    fullerBytes = std::move(bytes);  // the vector's storage moves with it: the face's bytes stay put
    fullerTaken = true;
    return true;
}

void TextRenderer::CloseFace() const {
    glyphs.clear();
    if (face != nullptr) {
        FT_Done_Face(face);
        face = nullptr;
    }
    if (library != nullptr) {
        FT_Done_FreeType(library);
        library = nullptr;
    }
}

const TextRenderer::Glyph& TextRenderer::GlyphFor(char32_t character) const {
    auto found = glyphs.find(character);
    if (found != glyphs.end()) {
        return found->second;
    }
    Glyph& glyph = glyphs[character];
    // The hinter's normal mode snaps stems to whole pixels: crisp strokes at this small size, and
    // whole-pixel advances. A character the face lacks comes from the fuller face when there is
    // one, else draws the missing-glyph box.
    FT_UInt index = FT_Get_Char_Index(face, character);
    if (index == 0 && TakeFullerFace()) {
        index = FT_Get_Char_Index(face, character);
    }
    if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | FT_LOAD_TARGET_NORMAL) != 0 ||
        FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) {
        return glyph;
    }
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    glyph.advance = static_cast<int>((slot->advance.x + 32) >> 6);
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY && bitmap.buffer != nullptr) {
        glyph.width = static_cast<int>(bitmap.width);
        glyph.rows = static_cast<int>(bitmap.rows);
        glyph.coverage.resize(static_cast<size_t>(glyph.width) * glyph.rows);
        for (int y = 0; y < glyph.rows; ++y) {
            const unsigned char* row = bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch;
            std::copy(row, row + glyph.width, glyph.coverage.begin() + static_cast<ptrdiff_t>(y) * glyph.width);
        }
    }
    return glyph;
}

std::vector<TextRenderer::Placed> TextRenderer::Lay(std::u16string_view text, int& left, int& right) const {
    std::vector<Placed> placed;
    left = 0;
    right = 0;
    const std::string utf8 = utf16::ToUtf8(text.data(), text.size());
    const auto* bytes = reinterpret_cast<const unsigned char*>(utf8.data());
    int pen = 0;
    for (size_t at = 0; at < utf8.size();) {
        char32_t character = 0;
        at += utf16::DecodeLoose(bytes + at, utf8.size() - at, character);
        const Glyph& glyph = GlyphFor(character);
        placed.push_back({&glyph, pen});
        if (glyph.width > 0) {
            left = std::min(left, pen + glyph.left);
            right = std::max(right, pen + glyph.left + glyph.width);
        }
        pen += glyph.advance;
        right = std::max(right, pen);
    }
    return placed;
}

int TextRenderer::Width(std::u16string_view text) const {
    if (text.empty() || !Ready()) {
        return 0;
    }
    int left = 0;
    int right = 0;
    Lay(text, left, right);
    return right - left;
}

int TextRenderer::Draw(Canvas& canvas, int x, int y, std::u16string_view text, uint32_t rgb) const {
    if (text.empty() || !Ready()) {
        return 0;
    }
    int left = 0;
    int right = 0;
    const std::vector<Placed> placed = Lay(text, left, right);
    // The line's cell starts at its leftmost ink, so a glyph reaching left of its pen still shows.
    const int width = right - left;
    const int height = baseY;
    std::vector<uint8_t> coverage(static_cast<size_t>(width) * height, 0);
    for (const Placed& each : placed) {
        const Glyph& glyph = *each.glyph;
        for (int row = 0; row < glyph.rows; ++row) {
            const int cy = ascent - glyph.top + row;
            for (int column = 0; column < glyph.width; ++column) {
                const int cx = each.pen + glyph.left - left + column;
                if (cy < 0 || cy >= height || cx < 0 || cx >= width) {
                    continue;
                }
                // Where two glyphs overlap, their coverage bytes are OR-ed: odd, but it is how
                // the dialogs' text has always looked (between the larger and the sum).
                coverage[static_cast<size_t>(cy) * width + cx] |=
                    glyph.coverage[static_cast<size_t>(row) * glyph.width + column];
            }
        }
    }
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            canvas.BlendPixel(x + column, y + row, rgb, coverage[static_cast<size_t>(row) * width + column]);
        }
    }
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
