#include "platform/trace.h"

#include <cinttypes>
#include <cstdarg>

#include "platform/host/host.h"

Trace::Trace(FILE* output, Host& clock) : out(output), host(clock) {}

void Trace::Line(const char* format, ...) {
    if (out == nullptr) {
        return;
    }
    std::fprintf(out, "%" PRIu64 " ", host.Now());
    va_list args;
    va_start(args, format);
    std::vfprintf(out, format, args);
    va_end(args);
    std::fputc('\n', out);
    // Flushed line by line so that a killed run still leaves everything up to its last event.
    std::fflush(out);
}
