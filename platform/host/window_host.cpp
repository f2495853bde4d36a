#include "platform/host/window_host.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <span>
#include <vector>

#include "platform/embedded_resources.h"
#include "platform/host/window_module_file.h"
#include "platform/image_codec.h"

namespace {

// The build names the module's file and its installed folder, relative to the program's folder
// (games/ to lib/<triplet>/colvanta/ in the package).
constexpr const char* MODULE_FILE = COLVANTA_WINDOW_MODULE_FILE;
constexpr const char* INSTALLED_FOLDER = COLVANTA_WINDOW_MODULE_FOLDER;
constexpr uint32_t APP_ICON = 101;

// The folder of the program's own file as the kernel knows it, whatever name started it.
std::string ProgramFolder() {
    std::vector<char> buffer(4096);
    const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (length <= 0 || static_cast<size_t>(length) >= buffer.size()) {
        return {};
    }
    std::string path(buffer.data(), static_cast<size_t>(length));
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash == 0 ? 1 : slash);
}

// The module's places: next to the program (a build tree), then where the installation puts it.
// Both hang off the program's own file, never off the environment, the working folder or the
// loader's search path, so that only who may replace the program may replace its window host.
std::vector<std::string> ModulePlaces(const std::string& programFolder) {
    return {programFolder + "/" + MODULE_FILE, programFolder + "/" + INSTALLED_FOLDER + "/" + MODULE_FILE};
}

// Who installed the program: besides root, the only one whose module it may run.
uid_t ProgramOwner() {
    struct stat status = {};
    return stat("/proc/self/exe", &status) == 0 ? status.st_uid : 0;
}

bool IsFile(const std::string& path) {
    struct stat status = {};
    return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

// The table of the module at path, checked against this build's; null with a reason in error.
const SdlHostModule* LoadModule(const std::string& path, std::string& error) {
    // RTLD_NOW: a symbol the module lacks is refused here rather than failing in the middle of a
    // game. RTLD_LOCAL: its symbols stay its own. The module is never closed: the host's code
    // must outlive the host, and the libraries it brought (SDL, X11, audio) may leave exit
    // handlers and thread-local destructors behind that run when the process ends.
    // The file is opened once and checked, and that same file is loaded: nothing swapped in at
    // its path meanwhile is ever run.
    const int fd = windowModuleFile::OpenTrusted(path, ProgramOwner(), error);
    if (fd < 0) {
        return nullptr;
    }
    if (!windowModuleFile::HoldsEverySegment(fd, error)) {
        close(fd);
        error = "cannot load the window host " + path + ": " + error;
        return nullptr;
    }
    const std::string loaded = windowModuleFile::LoadPath(fd);
    void* handle = dlopen(loaded.c_str(), RTLD_NOW | RTLD_LOCAL);
    close(fd);
    if (handle == nullptr) {
        const char* said = dlerror();
        std::string reason = said != nullptr ? said : path;
        const size_t at = reason.find(loaded);
        if (at != std::string::npos) {
            reason.replace(at, loaded.size(), path);
        }
        error = "cannot load the window host: " + reason;
        return nullptr;
    }
    const auto* table = static_cast<const SdlHostModule*>(dlsym(handle, SDL_HOST_MODULE_SYMBOL));
    if (table == nullptr) {
        error = "cannot load the window host " + path + ": it is not one (no " + SDL_HOST_MODULE_SYMBOL + ")";
        return nullptr;
    }
    constexpr SdlHostModule EXPECTED = SdlHostModuleLayout();
    if (table->version != EXPECTED.version) {
        error = "cannot load the window host " + path + ": it has interface " + std::to_string(table->version) +
                ", this program needs " + std::to_string(EXPECTED.version) + " (install them together)";
        return nullptr;
    }
    if (table->tableSize != EXPECTED.tableSize || table->optionsSize != EXPECTED.optionsSize ||
        table->hostEventSize != EXPECTED.hostEventSize || table->screenFrameSize != EXPECTED.screenFrameSize ||
        table->interfaceDigest != EXPECTED.interfaceDigest || table->create == nullptr) {
        error = "cannot load the window host " + path + ": it was built from other sources than this program";
        return nullptr;
    }
    return table;
}

// The program's icon at its largest size; a desktop scales it as it needs.
ArgbImage ProgramIcon() {
    for (const EmbeddedResource& resource : EmbeddedResources()) {
        if (resource.number != APP_ICON || std::strcmp(resource.kind, "icon") != 0) {
            continue;
        }
        const IconEntry* largest = nullptr;
        const std::vector<IconEntry> entries = ReadIconDirectory(std::span(resource.data, resource.size));
        for (const IconEntry& entry : entries) {
            if (largest == nullptr || entry.width * entry.height > largest->width * largest->height) {
                largest = &entry;
            }
        }
        return largest != nullptr ? DecodeIconImage(largest->image) : ArgbImage{};
    }
    return {};
}

}  // namespace

std::unique_ptr<Host> OpenWindowHost(const SdlHostOptions& options, std::string& error) {
    const std::string folder = ProgramFolder();
    if (folder.empty()) {
        error = "cannot find the window host: the program's own file is unknown (is /proc mounted?)";
        return nullptr;
    }
    const std::vector<std::string> places = ModulePlaces(folder);
    std::string path;
    for (const std::string& place : places) {
        if (IsFile(place)) {
            path = place;
            break;
        }
    }
    if (path.empty()) {
        error = std::string("the window host is not installed: no ") + MODULE_FILE + " in " + folder + " or " + folder +
                "/" + INSTALLED_FOLDER + "; --headless runs without it";
        return nullptr;
    }
    const SdlHostModule* module = LoadModule(path, error);
    if (module == nullptr) {
        return nullptr;
    }
    // Kept until the window is open: SDL copies the icon into the window.
    const ArgbImage icon = ProgramIcon();
    SdlHostOptions opening = options;
    if (!icon.Empty()) {
        opening.icon = {icon.pixels.data(), icon.width, icon.height};
    }
    return module->create(opening, error);
}
