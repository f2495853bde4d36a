// The headless script: one command a line (key, type, tap, drag, wait, shot, focus, close), `#`
// comments.
#pragma once

#include <cstdint>
#include <string>

#include "platform/types.h"

struct ScriptCommand {
    enum class Kind { Key, Type, Tap, Drag, Wait, Shot, FocusOut, FocusIn, Close };
    Kind kind = Kind::Close;
    UINT key = 0;         // Key: the virtual key code
    int count = 1;        // Key: presses
    std::u16string text;  // Type: the characters, as UTF-16 code units
    uint32_t ms = 0;      // Wait; Tap: how long the pointer stays down
    std::string file;     // Shot
    int x0 = 0;           // Tap: the point; Drag: where it starts
    int y0 = 0;
    int x1 = 0;  // Drag: where it ends
    int y1 = 0;
};

enum class ScriptLine { Command, Blank, Bad };

// Reads one line (without its newline). Bad: error says why, for "script:LINE: <error>".
ScriptLine ParseScriptLine(const std::string& line, ScriptCommand& command, std::string& error);
