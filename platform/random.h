// The platform's source of uniformly distributed 32-bit values.
#pragma once

#include "platform/types.h"

// Seeded once per run by the host (--seed N, else the clock).
DWORD Random();
