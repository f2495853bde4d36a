// The module's one exported symbol: the table the program checks before it opens a window.
#include "platform/host/sdl/sdl_host_module.h"

#include "platform/host/sdl/sdl_host.h"

namespace {

constexpr SdlHostModule WithCreate(SdlHostModule table) {
    table.create = CreateSdlHost;
    return table;
}

}  // namespace

extern "C" const SdlHostModule COLVANTA_SDL_HOST_MODULE = WithCreate(SdlHostModuleLayout());
