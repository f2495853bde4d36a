/*
 * Decodes menu-bar data into a SoftKeyBar, checking the whole length before any button is read.
 */
#include "platform/soft_key_bar.h"

namespace {

constexpr size_t WORDS_PER_BUTTON = 7;

WORD WordAt(const BYTE* data, size_t index) {
    return static_cast<WORD>(data[2 * index] | (data[2 * index + 1] << 8));
}

}  // namespace

bool ParseMenuBarData(const BYTE* data, size_t size, SoftKeyBar& out) {
    // Cleared first, so a failed parse leaves an empty bar, not the previous one.
    out = SoftKeyBar{};
    if (data == nullptr || size < 4 || size % 2 != 0) {
        return false;
    }
    const size_t count = WordAt(data, 1);
    // Two buttons need 2 + 2 * 7 = 16 words, exactly 32 bytes.
    if (size / 2 != 2 + count * WORDS_PER_BUTTON) {
        return false;
    }
    out.number = WordAt(data, 0);
    for (size_t i = 0; i < count; ++i) {
        const size_t base = 2 + i * WORDS_PER_BUTTON;
        SoftKeyButton button;
        button.command = WordAt(data, base + 1);
        button.state = static_cast<BYTE>(WordAt(data, base + 2));
        button.labelString = WordAt(data, base + 4);
        out.buttons.push_back(button);
    }
    return true;
}
