// Trace lines the program writes beside the handset's own events (the review of a game, the
// statistics): the line as given, after the virtual time, when a trace file was asked for.
#pragma once

// One line of UTF-8 text, without its line break. Nothing without a platform or a trace file.
void TraceEvent(const char* line);
