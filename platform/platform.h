// One running instance of the handset platform: its host, its settings and its services.
// The platform's free functions (CreateWindowExW, SetTimer, RegSetValueExW, ...) act on the
// instance in force; a program has one for its whole run, a unit test creates a fresh one.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "platform/embedded_resources.h"
#include "platform/gapi.h"
#include "platform/types.h"

class Host;
class Trace;
class WindowManager;
class DialogManager;
class Display;
class ResourceStore;
class RegistryStore;
class SoundPlayer;
class SpeechOutput;
class RandomSource;
class InstanceLock;
class SaveNotice;
class SettingsFile;
class SoftKeyWords;

enum class DisplayMode { Rgb565, Rgb555, Rotated, Bpp8 };

struct PlatformConfig {
    std::string home;   // home folder, created owner-only when missing
    uint32_t seed = 1;  // seed of the Random source
    // Where Random's values come from instead, when set: tests choose their hidden codes here.
    std::function<uint32_t()> random;
    DisplayMode display = DisplayMode::Rgb565;
    FILE* trace = nullptr;  // trace lines go here when set (not owned)
    // The resources to serve; unset: the ones compiled into the program. Tests give their own.
    std::optional<std::span<const EmbeddedResource>> resources;
    // The single-instance lock of the home folder (not owned); unset: no other process is looked for.
    InstanceLock* instance = nullptr;
    // The home's settings file, loaded (not owned); unset: nothing is remembered between starts.
    SettingsFile* settings = nullptr;
};

// Creates the folder (and missing parents) owner-only when it is missing. False, with a one-line
// reason in error, when it cannot be made or is not a folder.
bool CreateHomeFolder(const std::string& path, std::string& error);

// A warning for a home folder other people could change files in: one not owned by this user,
// or one that others may write into. Empty when the folder is the user's own.
std::string HomeFolderWarning(const std::string& path);

// The display record a mode reports (176 x 220 in every mode).
GXDisplayProperties DisplayPropertiesFor(DisplayMode mode);

class Platform {
public:
    Platform(Host& host, const PlatformConfig& config);
    ~Platform();
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    // The instance in force; only valid while one exists.
    static Platform& Current();
    static bool Exists();
    // The instance in force, or null (the free functions answer failure without one).
    static Platform* CurrentOrNull();
    // The handle of the program's one module, given to WinMain.
    static HINSTANCE ProgramInstance();

    Host& GetHost() { return host; }
    const PlatformConfig& Config() const { return config; }
    Trace& GetTrace() { return *trace; }
    WindowManager& Windows() { return *windows; }
    DialogManager& Dialogs() { return *dialogs; }
    SoftKeyWords& Words() { return *words; }
    Display& GetDisplay() { return *display; }
    ResourceStore& Resources() { return *resources; }
    RegistryStore& Registry() { return *registry; }
    SaveNotice& Saves() { return *saves; }
    SoundPlayer& Sound() { return *sound; }
    SpeechOutput& Speech() { return *speech; }
    RandomSource& GetRandom() { return *random; }

private:
    // Writes the registry's pending values; a failure is told once (SaveNotice).
    void FlushRegistry();

    Host& host;
    PlatformConfig config;
    std::unique_ptr<Trace> trace;
    std::unique_ptr<ResourceStore> resources;
    std::unique_ptr<SpeechOutput> speech;
    std::unique_ptr<SaveNotice> saves;
    std::unique_ptr<RegistryStore> registry;
    std::unique_ptr<Display> display;
    std::unique_ptr<SoundPlayer> sound;
    std::unique_ptr<WindowManager> windows;
    std::unique_ptr<DialogManager> dialogs;
    std::unique_ptr<SoftKeyWords> words;
    std::unique_ptr<RandomSource> random;
    Platform* previous = nullptr;
};
