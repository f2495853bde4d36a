// The soft-key bar of a dialog: the shell's menu-bar data (res/menubar-N.bin) read into its
// buttons, the labels from the string table, and the keys the dialog has taken over.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "platform/types.h"

constexpr BYTE TBSTATE_ENABLED = 0x04;
constexpr WORD NOMENU = 0xFFFF;

struct SoftKeyButton {
    UINT command = 0;
    UINT labelString = 0;
    BYTE state = 0;
    std::u16string label;  // empty when the string table has no such string
};

struct SoftKeyBar {
    UINT number = 0;
    std::vector<SoftKeyButton> buttons;  // the first is the left soft key, the second the right
    // Keys taken over with SHCMBM_OVERRIDEKEY: the key's flags, low word for the press and high
    // word for the release (SHMBOF_NODEFAULT, SHMBOF_NOTIFY).
    std::map<UINT, DWORD> overrides;
};

// Reads little-endian words: bar number, button count, then seven words a button (image,
// command, state, style, label string, 0, NOMENU). False when the data is short or the count is
// not what follows; labels are left empty.
bool ParseMenuBarData(const BYTE* data, size_t size, SoftKeyBar& out);
