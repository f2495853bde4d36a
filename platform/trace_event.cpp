/*
 * Writes the line through "%s", so a percent sign in it stays plain text.
 */
#include "platform/trace_event.h"

#include "platform/platform.h"
#include "platform/trace.h"

void TraceEvent(const char* line) {
    Platform* platform = Platform::CurrentOrNull();
    if (platform != nullptr && line != nullptr) {
        platform->GetTrace().Line("%s", line);
    }
}
