/*
 * Draws from the platform instance in force, or answers 0 without one.
 */
#include "platform/random.h"

#include "platform/platform.h"
#include "platform/random_source.h"

DWORD Random() {
    Platform* platform = Platform::CurrentOrNull();
    return platform != nullptr ? platform->GetRandom().Next() : 0;
}
