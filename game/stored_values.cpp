/*
 * Builds row value names and moves 4-byte numbers through an open registry key, reporting failure
 * by return value.
 */
#include "game/stored_values.h"

#include "platform/crt.h"
#include "platform/registry.h"

namespace storedValues {

void RowName(WCHAR (&name)[ROW_NAME_CHARS], int32_t row) {
    // Row 9 gives "L9"; eight characters leave room for six digits.
    swprintf(name, ROW_NAME_CHARS, u"L%u", static_cast<unsigned>(row));
}

int WriteNumber(HKEY key, const StoredValue& value, DWORD number) {
    const LONG result =
        RegSetValueExW(key, value.name, 0, value.type, reinterpret_cast<const BYTE*>(&number), sizeof(number));
    return result == ERROR_SUCCESS ? 1 : 0;
}

bool ReadNumber(HKEY key, const StoredValue& value, DWORD& number) {
    // A stored value shorter than 4 bytes fills only part of this.
    number = 0;
    DWORD size = sizeof(number);
    return RegQueryValueExW(key, value.name, nullptr, nullptr, reinterpret_cast<BYTE*>(&number), &size) ==
           ERROR_SUCCESS;
}

}  // namespace storedValues
