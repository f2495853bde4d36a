// A dialog template as the resource compiler of this program writes it (res/dialog-N.txt): the
// dialog's size in dialog units, its styles, caption and font, and its controls in order.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/types.h"

enum class ControlKind { Icon, Bitmap, Text, Edit };

struct DialogControlTemplate {
    ControlKind kind = ControlKind::Text;
    int id = -1;
    int x = 0;  // position and size in dialog units
    int y = 0;
    int width = 0;
    int height = 0;
    DWORD style = 0;
    uint32_t resource = 0;  // icons and bitmaps: the picture's resource number
    std::u16string text;    // texts and edits: the first text
};

struct DialogTemplate {
    uint32_t number = 0;
    int width = 0;  // dialog units
    int height = 0;
    DWORD style = 0;
    DWORD exStyle = 0;
    std::u16string caption;
    int fontPoints = 0;
    std::u16string fontName;
    std::vector<DialogControlTemplate> controls;
};

// Reads the text form. False, with the line number and the reason in error, on anything it does
// not understand: a template is read whole or not at all.
bool ParseDialogTemplate(std::string_view text, DialogTemplate& out, std::string& error);

// Static control styles that change how a control looks.
constexpr DWORD SS_LEFT = 0x0000;
constexpr DWORD SS_CENTER = 0x0001;
constexpr DWORD SS_RIGHT = 0x0002;
constexpr DWORD SS_ICON = 0x0003;
constexpr DWORD SS_NOPREFIX = 0x0080;
constexpr DWORD SS_BITMAP = 0x000E;
constexpr DWORD SS_TYPEMASK = 0x001F;
// Edit control styles.
constexpr DWORD ES_CENTER = 0x0001;
constexpr DWORD ES_MULTILINE = 0x0004;
constexpr DWORD ES_READONLY = 0x0800;
// Dialog styles.
constexpr DWORD DS_MODALFRAME = 0x0080;
constexpr DWORD DS_SETFONT = 0x0040;
constexpr DWORD DS_CENTER = 0x0800;
