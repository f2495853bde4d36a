#include "game/code_row.h"

#include "game/colour_set.h"
#include "game/peg_type.h"
#include "lists/int_list.h"
#include "platform/random.h"
#include "platform/registry.h"

namespace {

// A row value is read into six wide characters; anything longer does not fit and is refused.
constexpr DWORD LETTER_BUFFER_CHARS = 6;

bool SlotsMatch(const PegType* a, const PegType* b) {
    if (a == nullptr || b == nullptr) {
        return a == b;
    }
    return a->colourIndex == b->colourIndex;
}

}  // namespace

CodeRow::CodeRow() : slotCount(CODE_SLOTS), x(0), y(0), step(0) {
    Clear();
}

void CodeRow::SetPosition(int32_t newX, int32_t newY, int32_t newStep) {
    x = newX;
    y = newY;
    step = newStep;
}

void CodeRow::SetSlot(int32_t index, PegType* peg) {
    if (index < 0 || index >= slotCount) {
        return;
    }
    slots[index] = peg;
}

PegType* CodeRow::GetSlot(int32_t index) const {
    if (index < 0 || index >= slotCount) {
        return nullptr;
    }
    return slots[index];
}

void CodeRow::Clear() {
    for (PegType*& slot : slots) {
        slot = nullptr;
    }
}

void CodeRow::Draw(Surface& surface) const {
    for (int32_t i = 0; i < slotCount; ++i) {
        if (slots[i] != nullptr) {
            slots[i]->Draw(surface, x + step * i, y);
        }
    }
}

void CodeRow::Score(const CodeRow& guess, int32_t& blacks, int32_t& whites) const {
    bool hiddenUsed[CODE_SLOTS] = {};
    bool guessUsed[CODE_SLOTS] = {};
    blacks = 0;
    whites = 0;
    // Blacks are settled for every position before any white is counted.
    for (int32_t i = 0; i < slotCount; ++i) {
        if (i < guess.slotCount && SlotsMatch(slots[i], guess.slots[i])) {
            ++blacks;
            hiddenUsed[i] = true;
            guessUsed[i] = true;
        }
    }
    for (int32_t i = 0; i < slotCount; ++i) {
        if (hiddenUsed[i]) {
            continue;
        }
        for (int32_t j = 0; j < guess.slotCount; ++j) {
            if (!guessUsed[j] && SlotsMatch(slots[i], guess.slots[j])) {
                ++whites;
                guessUsed[j] = true;
                break;
            }
        }
    }
}

void CodeRow::GenerateCode(const ColourSet& colourSet, int32_t slotsToFill, int32_t colours, bool allowDoubles) {
    if (colours > MAX_COLOURS) {
        colours = MAX_COLOURS;
    }
    if (slotsToFill > slotCount) {
        slotsToFill = slotCount;
    }
    // The colour list and the pick-count list move in step: position k of one is position k of
    // the other. The colour list stays ascending, so position k is the k-th smallest colour left.
    IntList colourList;
    IntList pickCounts;
    for (int32_t c = 0; c < colours; ++c) {
        colourList.Append(c);
        pickCounts.Append(0);
    }
    uint32_t remaining = colours > 0 ? static_cast<uint32_t>(colours) : 0;
    for (int32_t i = 0; i < slotsToFill; ++i) {
        if (remaining == 0) {
            // More slots asked for than the colours can fill: leave the rest empty rather than
            // divide by zero.
            slots[i] = nullptr;
            continue;
        }
        const uint32_t k = static_cast<uint32_t>(Random()) % remaining;
        colourList.SeekTo(k);
        const int32_t colour = colourList.CurrentValue();
        pickCounts.SeekTo(k);
        if (allowDoubles && pickCounts.CurrentValue() != 1) {
            // Picked once: it stays in the lists and may be picked one more time.
            pickCounts.current->value = 1;
        } else {
            pickCounts.RemoveCurrent();
            colourList.RemoveCurrent();
            --remaining;
        }
        slots[i] = colourSet.codePegs[colour];
    }
}

int CodeRow::WriteLetters(HKEY key, LPCWSTR valueName) const {
    WCHAR letters[CODE_SLOTS + 1];
    for (int32_t i = 0; i < slotCount; ++i) {
        // Only A to H can be read back, so a peg that is not a code colour is not stored either.
        if (slots[i] == nullptr || slots[i]->colourIndex < 0 || slots[i]->colourIndex >= MAX_COLOURS) {
            return 0;
        }
        letters[i] = static_cast<WCHAR>(u'A' + slots[i]->colourIndex);
    }
    letters[slotCount] = 0;
    const DWORD size = static_cast<DWORD>(slotCount) * sizeof(WCHAR);
    const LONG result = RegSetValueExW(key, valueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(letters), size);
    return result == ERROR_SUCCESS ? 1 : 0;
}

int CodeRow::ReadLetters(HKEY key, LPCWSTR valueName, const ColourSet& colourSet) {
    WCHAR buffer[LETTER_BUFFER_CHARS] = {};
    DWORD size = sizeof(buffer);
    if (RegQueryValueExW(key, valueName, nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &size) != ERROR_SUCCESS) {
        return 0;
    }
    if (buffer[0] == 0) {
        return 0;
    }
    // A value the game never writes (fewer letters than slots, or a letter naming no colour of
    // the set) is refused like an empty one: every letter is checked before the row changes. The
    // size guards against a last letter only half present. Letters past the slots, in a value
    // that still fits the buffer, are not read.
    const DWORD letters = size / sizeof(WCHAR);
    if (letters < static_cast<DWORD>(slotCount)) {
        return 0;
    }
    const int32_t colours = colourSet.colourCount < MAX_COLOURS ? colourSet.colourCount : MAX_COLOURS;
    PegType* pegs[CODE_SLOTS];
    for (int32_t i = 0; i < slotCount; ++i) {
        const int32_t index = static_cast<int32_t>(buffer[i]) - u'A';
        if (index < 0 || index >= colours || colourSet.codePegs[index] == nullptr) {
            return 0;
        }
        pegs[i] = colourSet.codePegs[index];
    }
    for (int32_t i = 0; i < slotCount; ++i) {
        slots[i] = pegs[i];
    }
    return 1;
}
