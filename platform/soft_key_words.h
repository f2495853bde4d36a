// What the soft keys do on the program's own screens. The handset writes their words into its
// picture (the board's "Back" and "OK"), where a host with keys of its own (the browser's keypad)
// cannot read them: the program says them here whenever it changes screens. While a dialog is
// open its bar has its own words (DialogManager::SoftKeyLabel).
#pragma once

#include <string>

#include "platform/types.h"

class SoftKeyWords {
public:
    // Null or empty: that key has no word on this screen.
    void Set(LPCWSTR left, LPCWSTR right);
    const std::u16string& Left() const { return left; }
    const std::u16string& Right() const { return right; }

private:
    std::u16string left;
    std::u16string right;
};

// The words of the left and right soft key on the screen now shown; nothing without a platform.
void SetSoftKeyWords(LPCWSTR left, LPCWSTR right);
