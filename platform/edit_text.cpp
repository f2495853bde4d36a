/*
 * Edits a UTF-16 text through a caret and an anchor; the selection is the span between them, in
 * either order, and is empty when they meet. Typing, deleting and moving leave both at one place.
 * The checks for surrogate halves keep a step from landing inside a pair, and a first half typed
 * alone waits in pendingHigh for its second.
 */
#include "platform/edit_text.h"

#include <algorithm>

namespace {

bool IsHigh(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLow(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

}  // namespace

void EditText::SetText(const std::u16string& value) {
    text = value;
    caret = 0;
    anchor = 0;
    pendingHigh = 0;
}

void EditText::SetLimit(int count) {
    limit = count <= 0 ? 0x7FFFFFFE : count;
}

void EditText::Select(int start, int end) {
    const int size = static_cast<int>(text.size());
    if (end < 0 || end > size) {
        end = size;
    }
    if (start < 0) {
        // Only the selection goes; the caret stays where it was.
        anchor = caret;
        return;
    }
    start = std::min(start, size);
    // A position between the halves of a pair moves onto the pair's start.
    if (start > 0 && start < size && IsLow(text[start]) && IsHigh(text[start - 1])) {
        --start;
    }
    // The start moves back and the end moves on, so a pair touched in its middle is taken whole:
    // with a pair at 1 and 2, Select(2, 2) selects 1 to 3.
    if (end > 0 && end < size && IsLow(text[end]) && IsHigh(text[end - 1])) {
        ++end;
    }
    anchor = start;
    caret = end;
}

bool EditText::IsCaretPlace(int at) const {
    const int size = static_cast<int>(text.size());
    return at >= 0 && at <= size && !(at > 0 && at < size && IsLow(text[at]) && IsHigh(text[at - 1]));
}

// Without a selection this erases nothing and leaves the caret, so Type can call it
// unconditionally.
void EditText::DeleteSelection() {
    const int start = SelectionStart();
    text.erase(static_cast<size_t>(start), static_cast<size_t>(SelectionEnd() - start));
    caret = start;
    anchor = start;
}

bool EditText::Type(char16_t c) {
    if (c == 8) {
        return Backspace();
    }
    if (c < 0x20 || c == 0x7F) {
        return false;
    }
    if (IsHigh(c)) {
        // Another first half replaces the waiting one, and an ordinary character drops it.
        pendingHigh = c;
        return false;
    }
    std::u16string unit(1, c);
    if (IsLow(c)) {
        if (pendingHigh == 0) {
            return false;  // half a pair is not a character
        }
        unit.insert(unit.begin(), pendingHigh);
    }
    pendingHigh = 0;
    const int selected = SelectionEnd() - SelectionStart();
    // Measures the text as it would be after the change: at a limit of 10, a full field with 2
    // units selected still takes a pair, as 10 - 2 + 2 = 10.
    if (static_cast<long long>(text.size()) - selected + static_cast<long long>(unit.size()) > limit) {
        return false;  // the field is full: the key is refused and the selection stays
    }
    DeleteSelection();
    text.insert(static_cast<size_t>(caret), unit);
    caret += static_cast<int>(unit.size());
    anchor = caret;
    return true;
}

bool EditText::Backspace() {
    pendingHigh = 0;
    if (HasSelection()) {
        DeleteSelection();
        return true;
    }
    if (caret == 0) {
        return false;
    }
    int from = caret - 1;
    if (from > 0 && IsLow(text[from]) && IsHigh(text[from - 1])) {
        --from;
    }
    text.erase(static_cast<size_t>(from), static_cast<size_t>(caret - from));
    caret = from;
    anchor = from;
    return true;
}

void EditText::MoveLeft() {
    pendingHigh = 0;
    // A selection collapses to its start without a further step.
    if (HasSelection()) {
        caret = SelectionStart();
    } else if (caret > 0) {
        --caret;
        if (caret > 0 && IsLow(text[caret]) && IsHigh(text[caret - 1])) {
            --caret;
        }
    }
    anchor = caret;
}

void EditText::MoveRight() {
    pendingHigh = 0;
    const int size = static_cast<int>(text.size());
    if (HasSelection()) {
        caret = SelectionEnd();
    } else if (caret < size) {
        // With a pair at 1 and 2, the caret goes from 1 to 2, stands between the halves and goes
        // on to 3.
        ++caret;
        if (caret < size && IsLow(text[caret]) && IsHigh(text[caret - 1])) {
            ++caret;
        }
    }
    anchor = caret;
}
