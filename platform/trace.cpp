#include "platform/trace.h"

#include <cerrno>
#include <cinttypes>
#include <cstdarg>

#include "platform/host/host.h"

Trace::Trace(FILE* output, Host& clock) : out(output), host(clock) {}

void Trace::Line(const char* format, ...) {
    if (out == nullptr) {
        return;
    }
    bool written = std::fprintf(out, "%" PRIu64 " ", host.Now()) >= 0;
    va_list args;
    va_start(args, format);
    written = std::vfprintf(out, format, args) >= 0 && written;
    va_end(args);
    written = std::fputc('\n', out) != EOF && written;
    // Flushed line by line so that a killed run still leaves everything up to its last event.
    written = std::fflush(out) == 0 && written;
    if (!written && writeError == 0) {
        writeError = errno != 0 ? errno : EIO;
    }
}
