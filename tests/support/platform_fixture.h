// A fresh handset platform for one test: its own home folder, a host (the headless host running a
// script, or one the test brings), the trace kept in memory, and whatever else of the platform's
// configuration the test asks for. Every test platform is made here.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/embedded_resources.h"
#include "platform/host/headless/headless_host.h"
#include "platform/platform.h"
#include "platform/window_manager.h"
#include "support/temp_folder.h"

struct PlatformOptions {
    std::string script;  // for the headless host
    DisplayMode display = DisplayMode::Rgb565;
    std::optional<std::span<const EmbeddedResource>> resources;  // unset: the program's own
    InstanceLock* instance = nullptr;
    uint32_t seed = 1;
    std::function<uint32_t()> random;  // unset: the generator of `seed`
    std::string home;                  // empty: a fresh folder, removed at the end
    Host* host = nullptr;              // not owned; null: a headless host running `script`
};

class PlatformFixture {
public:
    explicit PlatformFixture(const PlatformOptions& options = PlatformOptions());
    ~PlatformFixture();
    PlatformFixture(const PlatformFixture&) = delete;
    PlatformFixture& operator=(const PlatformFixture&) = delete;

    // Leaves the platform and starts a new one on the same home folder and trace, as a program
    // started again does (the headless host starts again with an empty script).
    void Restart();

    Platform& GetPlatform() { return *platform; }
    Display& GetDisplay() { return platform->GetDisplay(); }
    WindowManager& Windows() { return platform->Windows(); }
    // Only for the headless host the fixture made.
    HeadlessHost& GetHost() { return *headless; }
    const std::string& Home() const { return settings.home.empty() ? folder.Path() : settings.home; }

    // Every trace line written so far, with its virtual time in front.
    std::string Trace();
    std::vector<std::string> TraceLines();

private:
    void Start();
    void Stop();

    PlatformOptions settings;
    TempFolder folder;
    std::unique_ptr<HeadlessHost> headless;
    FILE* traceFile = nullptr;
    char* traceBuffer = nullptr;
    size_t traceSize = 0;
    std::unique_ptr<Platform> platform;
};
