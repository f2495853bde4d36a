// Shared objects in the window host module's place, each with one fault the program must refuse
// with a clear line instead of running it: another interface version, the same version with
// another layout or from other sources, no table at all, and a table whose code needs a symbol
// nothing defines. One more is a whole module whose constructor leaves a mark, to show whether the
// program ran any of a module it should have refused.
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/host/sdl/sdl_host_module.h"

#if defined(FIXTURE_NO_TABLE)
extern "C" const int COLVANTA_SOMETHING_ELSE = 1;
#else
// Defined nowhere: the loader must notice when the module is loaded, not when this is called.
std::unique_ptr<Host> CreateFromNowhere(const SdlHostOptions& options, std::string& error);

namespace {

std::unique_ptr<Host> CreateNothing(const SdlHostOptions&, std::string& error) {
    error = "the fixture opens no window";
    return nullptr;
}

constexpr SdlHostModule Faulty(SdlHostModule table) {
    table.create = CreateNothing;
#if defined(FIXTURE_OTHER_VERSION)
    table.version += 1;
#elif defined(FIXTURE_OTHER_LAYOUT)
    table.optionsSize += 8;
#elif defined(FIXTURE_OTHER_SOURCES)
    table.interfaceDigest ^= 1;  // every size the same, as after a new virtual function in Host
#elif defined(FIXTURE_UNRESOLVED)
    table.create = CreateFromNowhere;
#endif
    return table;
}

}  // namespace

extern "C" const SdlHostModule COLVANTA_SDL_HOST_MODULE = Faulty(SdlHostModuleLayout());

#if defined(FIXTURE_CONSTRUCTOR)
// Runs as soon as the loader maps the module, before the program can look at its table.
__attribute__((constructor)) void LeaveMark() {
    const char* mark = std::getenv("COLVANTA_FIXTURE_MARK");
    if (mark != nullptr) {
        close(open(mark, O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
    }
}
#endif
#endif
