#include "platform/random_source.h"

uint32_t RandomSource::Next() {
    if (override) {
        return override();
    }
    return static_cast<uint32_t>(generator());
}
