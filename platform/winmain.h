// The program's entry, called by the process entry once the platform stands; defined by the app.
#pragma once

#include "platform/types.h"

// Returns the exit code of the run.
int WinMain(HINSTANCE instance, HINSTANCE previous, LPWSTR commandLine, int showCommand);
