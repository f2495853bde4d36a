// Spoken output: one sentence at a time, for a player who does not see the screen.
#pragma once

#include "platform/types.h"

constexpr DWORD SPEAK_POLITE = 0x0000;  // after what the player is doing
constexpr DWORD SPEAK_ALERT = 0x0001;   // at once: a game won or lost

// Says a zero-terminated sentence, replacing any sentence still being said. FALSE without a
// platform or for an empty sentence.
BOOL SpeakText(LPCWSTR text, DWORD flags);
// Names the screen shown and gives its text to read at leisure (zero-terminated; text may be
// empty), for a host that shows them beside the picture. FALSE without a platform.
BOOL DescribeScreen(LPCWSTR name, LPCWSTR text);
