#include "platform/platform.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/dialog_manager.h"
#include "platform/display.h"
#include "platform/random_source.h"
#include "platform/registry_store.h"
#include "platform/resource_store.h"
#include "platform/save_notice.h"
#include "platform/soft_key_words.h"
#include "platform/sound_player.h"
#include "platform/speech_output.h"
#include "platform/trace.h"
#include "platform/window_manager.h"

namespace {

// The instance in force: the platform's free functions (CreateWindowExW, SetTimer, ...) have no
// other way to reach it. Set by the constructor, given back to the previous one by the destructor.
Platform* current = nullptr;

bool MakeFolder(const std::string& path, std::string& error) {
    struct stat info = {};
    if (stat(path.c_str(), &info) == 0) {
        if (!S_ISDIR(info.st_mode)) {
            error = path + " is not a folder";
            return false;
        }
        return true;
    }
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
        error = "cannot create the folder " + path + ": " + std::strerror(errno);
        return false;
    }
    // Owner-only whatever the umask left of it: the saved game and the scores are the user's alone.
    chmod(path.c_str(), 0700);
    return true;
}

}  // namespace

bool CreateHomeFolder(const std::string& path, std::string& error) {
    if (path.empty()) {
        error = "no home folder";
        return false;
    }
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        std::string parent = path.substr(0, slash);
        struct stat info = {};
        if (stat(parent.c_str(), &info) != 0 && !MakeFolder(parent, error)) {
            return false;
        }
    }
    return MakeFolder(path, error);
}

std::string HomeFolderWarning(const std::string& path) {
    struct stat info = {};
    if (stat(path.c_str(), &info) != 0) {
        return std::string();
    }
    if (info.st_uid != geteuid()) {
        return "the home folder " + path + " belongs to another user (" + std::to_string(info.st_uid) +
               "), who can change the files kept there";
    }
    if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        return "the home folder " + path + " can be written by other users, who can change the files kept there";
    }
    return std::string();
}

Platform::Platform(Host& machine, const PlatformConfig& settings) : host(machine), config(settings) {
    previous = current;
    current = this;
    if (!config.home.empty()) {
        // The entry reports a folder that cannot be made; here the store then just fails to save.
        std::string error;
        CreateHomeFolder(config.home, error);
    }
    trace = std::make_unique<Trace>(config.trace, host);
    resources = std::make_unique<ResourceStore>(config.resources ? *config.resources : EmbeddedResources());
    speech = std::make_unique<SpeechOutput>(host, *trace);
    saves = std::make_unique<SaveNotice>(*trace, speech.get());
    registry = std::make_unique<RegistryStore>(config.home);
    display = std::make_unique<Display>(host, *trace, config.display);
    display->SetNotice(saves.get());
    sound = std::make_unique<SoundPlayer>(host, *trace, *resources);
    windows = std::make_unique<WindowManager>(host, *trace, *display, config.instance);
    dialogs = std::make_unique<DialogManager>(host, *windows, *display, *resources, *trace);
    words = std::make_unique<SoftKeyWords>();
    random = std::make_unique<RandomSource>(config.seed, config.random);
    windows->SetAfterDispatch([this] { FlushRegistry(); });
    display->SetBeforeShow([this] { FlushRegistry(); });
}

void Platform::FlushRegistry() {
    if (registry->FlushPending() == 0) {
        saves->Failed(registry->FilePath(), registry->LastError());
    }
}

Platform::~Platform() {
    FlushRegistry();
    // Torn down in the reverse order of construction.
    random.reset();
    dialogs.reset();
    windows.reset();
    sound.reset();
    display.reset();
    registry.reset();
    saves.reset();
    speech.reset();
    resources.reset();
    trace.reset();
    current = previous;
}

Platform& Platform::Current() {
    if (current == nullptr) {
        std::fputs("colvanta: the platform was used before it was set up\n", stderr);
        std::abort();
    }
    return *current;
}

bool Platform::Exists() {
    return current != nullptr;
}

Platform* Platform::CurrentOrNull() {
    return current;
}

// Any non-null value serves: there is one module and every resource call names it. This one is
// where the handset loads a program's module.
HINSTANCE Platform::ProgramInstance() {
    return reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(0x00010000));
}
