// Dialog text: one TrueType face compiled into the program, drawn anti-aliased at the size of the
// handset's 9-point dialog font on its 176 x 220 screen (11 pixels a line).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string_view>
#include <vector>

class Canvas;
struct FT_LibraryRec_;
struct FT_FaceRec_;

class TextRenderer {
public:
    // The em size in pixels that gives the handset's line height.
    static constexpr int DIALOG_FONT_PIXELS = 9;

    TextRenderer() = default;
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    // Gives the bytes of a face with more characters than the compiled-in one (the same design),
    // into bytes; false when there is none to be had.
    using FullerFace = std::function<bool(std::vector<uint8_t>& bytes)>;

    // Opens the compiled-in face at pixelSize; false when the face cannot be read.
    bool Open(int pixelSize = DIALOG_FONT_PIXELS);
    // Opens the face in data instead (kept by the caller while this renderer uses it).
    bool OpenFrom(const uint8_t* data, size_t size, int pixelSize = DIALOG_FONT_PIXELS);
    // The same, but the face is read when it is first used (any call below), so that a program
    // that never shows text does not pay for it.
    void OpenWhenUsed(int pixelSize = DIALOG_FONT_PIXELS);
    void Close();
    // Where the face comes from the first time a text needs a character the face lacks (the
    // browser's program carries only part of the font): asked once, its face then draws every
    // character; glyphs drawn already stay, the two faces drawing them alike.
    void SetFullerFace(FullerFace source) { fuller = std::move(source); }
    // Whether the fuller face has been taken.
    bool UsesFullerFace() const { return fullerTaken; }
    // Whether the face can be used (reading it now if its opening waits).
    bool IsOpen() const { return Ready(); }
    // Whether FreeType holds the face now.
    bool Loaded() const { return face != nullptr; }

    int LineHeight() const { return Ready() ? lineHeight : 0; }
    int Ascent() const { return Ready() ? ascent : 0; }
    // The dialog base units of this face: a dialog unit is baseX / 4 pixels across and
    // baseY / 8 pixels down.
    int BaseUnitX() const { return Ready() ? baseX : 0; }
    int BaseUnitY() const { return Ready() ? baseY : 0; }

    // Advance width in pixels of a line of text (no line breaks are looked at).
    int Width(std::u16string_view text) const;
    // Draws one line with its cell's top-left corner at x, y; returns its width.
    int Draw(Canvas& canvas, int x, int y, std::u16string_view text, uint32_t rgb) const;

    // Breaks text into lines no wider than width: at CR LF, LF or CR, and between words; a word
    // wider than the line is cut between characters. Spaces at a soft break are dropped.
    std::vector<std::u16string_view> Wrap(std::u16string_view text, int width) const;

private:
    // A rendered glyph: its advance, and its coverage (0 to 255) placed from the pen position
    // and the baseline.
    struct Glyph {
        int advance = 0;
        int left = 0;
        int top = 0;
        int width = 0;
        int rows = 0;
        std::vector<uint8_t> coverage;
    };
    // A glyph for each character of the line, each with its pen position.
    struct Placed {
        const Glyph* glyph;
        int pen;
    };

    // Reads the face if its opening waits; whether it is open.
    bool Ready() const;
    bool OpenFace(int pixelSize) const;
    bool OpenFaceFrom(const uint8_t* data, size_t size, int pixelSize) const;
    void CloseFace() const;
    // Takes the fuller face for a character this face lacks; whether it did.
    bool TakeFullerFace() const;
    const Glyph& GlyphFor(char32_t character) const;
    // The line's glyphs and its extent: the leftmost ink (never right of 0) and the rightmost of
    // ink and pen.
    std::vector<Placed> Lay(std::u16string_view text, int& left, int& right) const;

    // The face and its measures change in const calls too, when a waiting opening happens.
    mutable FT_LibraryRec_* library = nullptr;
    mutable FT_FaceRec_* face = nullptr;
    mutable int waitingSize = 0;        // the size of an opening that waits for the first use; 0: none
    mutable int openSize = 0;           // the pixel size of the face open now
    const uint8_t* faceData = nullptr;  // the face's bytes; null: the compiled-in face
    size_t faceSize = 0;
    FullerFace fuller;
    mutable bool fullerAsked = false;  // asked once per opening, kept once given
    mutable bool fullerTaken = false;
    mutable std::vector<uint8_t> fullerBytes;
    mutable int lineHeight = 0;
    mutable int ascent = 0;
    mutable int baseX = 0;
    mutable int baseY = 0;
    // Glyphs are rendered once per opening, as the dialogs ask for them.
    mutable std::map<char32_t, Glyph> glyphs;
};
