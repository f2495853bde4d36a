// Shared objects in the window host module's place, each with one fault the program must refuse
// with a clear line instead of running it: another interface version, the same version with
// another layout or from other sources, no table at all, and a table whose code needs a symbol
// nothing defines. One more is a whole module whose constructor leaves a mark, to show whether the
// program ran any of a module it should have refused. And one that is accepted: a host that
// closes at once and then never finishes cleaning up, as a desktop that does not answer can make
// a real one do.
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

#if defined(FIXTURE_STUCK_CLEAN_UP)
// Hands out a close, and hangs when it is destroyed.
class StuckHost : public Host {
public:
    ~StuckHost() override {
        for (;;) {
            pause();
        }
    }
    uint64_t Now() override { return 0; }
    bool WaitEvent(uint64_t /*deadline*/, HostEvent& event) override {
        event.kind = HostEvent::Kind::Close;
        return true;
    }
    void Pause(uint32_t /*ms*/) override {}
    void ShowScreen(const ScreenFrame& /*frame*/) override {}
    void PlayWave(const uint8_t* /*data*/, size_t /*size*/) override {}
    void BringToFront() override {}
    void PostRaise() override {}
};

std::unique_ptr<Host> CreateStuck(const SdlHostOptions&, std::string&) {
    return std::make_unique<StuckHost>();
}
#endif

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
#elif defined(FIXTURE_STUCK_CLEAN_UP)
    table.create = CreateStuck;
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
