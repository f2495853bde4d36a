// Sharing a finished game: its text and the token that plays the same code, handed to the host,
// which adds the way to play the token where it runs (a command line, a link to the site) and
// puts the whole where the player can send it.
#pragma once

#include "platform/types.h"

// Zero-terminated text (lines joined by line breaks) and token. Traced as `share TEXT`, with the
// desktop's line for the token, line breaks written as \n. FALSE without a platform or a token.
BOOL ShareResultText(LPCWSTR text, LPCWSTR token);
