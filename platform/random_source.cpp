/*
 * Tries the supplied function on each call before falling back to the generator.
 */
#include "platform/random_source.h"

uint32_t RandomSource::Next() {
    if (values) {
        return values();
    }
    return static_cast<uint32_t>(generator());
}
