// What an edit control holds and how keys change it: the text, the caret, the selection and the
// length limit. Positions count UTF-16 code units; a surrogate pair is never split.
#pragma once

#include <string>

class EditText {
public:
    // The handset's limit when none is set.
    static constexpr int DEFAULT_LIMIT = 30000;

    const std::u16string& Text() const { return text; }
    int Caret() const { return caret; }
    int SelectionStart() const { return caret < anchor ? caret : anchor; }
    int SelectionEnd() const { return caret < anchor ? anchor : caret; }
    bool HasSelection() const { return caret != anchor; }
    int Limit() const { return limit; }

    // A new text (the limit does not apply to it, as on the handset); caret at the start.
    void SetText(const std::u16string& value);
    // 0 sets the largest limit. Text already longer than a new limit is kept.
    void SetLimit(int count);
    // start -1 removes the selection; end -1 (or past the text) means the end of the text. The
    // caret goes to end.
    void Select(int start, int end);
    // Whether the caret may stand at a position: inside the text and never between the halves
    // of a pair.
    bool IsCaretPlace(int at) const;

    // A typed character: replaces the selection, then inserts at the caret when the limit allows.
    // Control characters are not text; backspace (8) deletes. Returns true when the text changed.
    bool Type(char16_t c);
    // Deletes the selection, or the character before the caret.
    bool Backspace();
    void MoveLeft();
    void MoveRight();

private:
    void DeleteSelection();
    std::u16string text;
    int caret = 0;
    int anchor = 0;
    int limit = DEFAULT_LIMIT;
    char16_t pendingHigh = 0;  // first half of a surrogate pair still waiting for its second
};
