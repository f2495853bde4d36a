// The trace of observable events: "<virtual ms> <event> [args]", one line each, flushed at once.
#pragma once

#include <cstdio>

class Host;

class Trace {
public:
    Trace(FILE* out, Host& host);
    // Writes one line when a trace file was given; format and arguments as printf.
    void Line(const char* format, ...) __attribute__((format(printf, 2, 3)));
    bool Enabled() const { return out != nullptr; }
    // A line that did not reach the file (a full disk): the errno of the first such failure, else 0.
    int WriteError() const { return writeError; }

private:
    FILE* out;
    Host& host;
    int writeError = 0;
};
