// The desktop window, opened through its module: the program links no SDL, and loads the window
// host only when it runs with a window, so a headless start maps none of it.
#pragma once

#include <memory>
#include <string>

#include "platform/host/host.h"
#include "platform/host/sdl/sdl_host_module.h"

// Loads the module from its place fixed at build time, checks that it is the window host this
// program was built with, and opens the window with the program's icon. Null with a one-line
// reason in error when the module is missing, broken or of another build, or when no window can
// be opened.
std::unique_ptr<Host> OpenWindowHost(const SdlHostOptions& options, std::string& error);
