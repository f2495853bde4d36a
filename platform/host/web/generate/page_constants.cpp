// Writes the page's constants (colvanta-handset.js) at build time from the headers the program is
// built from, so the page's key codes, event numbers, home folder and screen size are the
// program's own: the page and the host's event reader cannot number anything two ways.
//   page_constants OUT.js
#include <cstddef>
#include <cstdio>
#include <iterator>

#include "platform/handset_keys.h"
#include "platform/host/web/web_host.h"
#include "platform/screen_size.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: page_constants OUT.js\n");
        return 2;
    }
    std::FILE* out = std::fopen(argv[1], "w");
    if (out == nullptr) {
        std::perror(argv[1]);
        return 1;
    }
    std::fprintf(out,
                 "// Made by the build from the program's headers (the handset's keys, the page's events,\n"
                 "// the screen, the home folder): edit those, not this file.\n"
                 "const HANDSET = Object.freeze({\n    KEY: Object.freeze({");
    const char* separator = "";
    for (const HandsetKeyName& entry : HANDSET_KEYS) {
        std::fprintf(out, "%s'%s': %u", separator, entry.name, entry.key);
        separator = ", ";
    }
    std::fprintf(out, "}),\n    EVENT: Object.freeze({");
    separator = "";
    for (size_t i = 0; i < std::size(WEB_EVENT_KINDS); ++i) {
        std::fprintf(out, "%s%s: %zu", separator, WEB_EVENT_KINDS[i].name, i);
        separator = ", ";
    }
    std::fprintf(out, "}),\n    SCREEN_WIDTH: %d,\n    SCREEN_HEIGHT: %d,\n    HOME: '%s',\n});\n", SCREEN_WIDTH,
                 SCREEN_HEIGHT, WEB_HOME);
    if (std::fclose(out) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
