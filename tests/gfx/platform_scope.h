// A fresh handset platform around a headless host for one test, with its own home folder and the
// display mode the test asks for.
#pragma once

#include <memory>
#include <string>

#include "platform/display.h"
#include "platform/host/headless/headless_host.h"
#include "platform/platform.h"
#include "support/temp_folder.h"

class PlatformScope {
public:
    explicit PlatformScope(DisplayMode mode = DisplayMode::Rgb565, const std::string& script = "")
        : host(HeadlessHost::FromText(script)), platform(*host, Config(mode)) {}

    Display& GetDisplay() { return platform.GetDisplay(); }
    HeadlessHost& GetHost() { return *host; }

private:
    PlatformConfig Config(DisplayMode mode) const {
        PlatformConfig config;
        config.home = folder.Path();
        config.display = mode;
        return config;
    }

    TempFolder folder;
    std::unique_ptr<HeadlessHost> host;
    Platform platform;
};
