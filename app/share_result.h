// Share: a finished game as a short text a player can send, which gives none of the colours away
// (the level, the result, one line of key-peg symbols a row), and the challenge token that plays
// the same code. The host hands them on: the clipboard, the browser's share sheet, the trace.
#pragma once

#include <string>

struct FinishedGame;

// The text without the line that plays the challenge (the host adds its own form of it), as
// UTF-8 lines joined by line breaks.
std::string ShareText(const FinishedGame& finished);

// Hands the text and the game's challenge token to the platform's share service.
void ShareResult(const FinishedGame& finished);
