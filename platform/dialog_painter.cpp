// DialogManager: the picture of an open dialog (the page, its controls, the caption, the soft-key
// bar and the scroll mark) and the GDI text a dialog draws while it paints.
#include <algorithm>
#include <climits>

#include "platform/dialog_manager.h"
#include "platform/display.h"
#include "platform/gdi.h"
#include "platform/screen_frame.h"
#include "platform/screen_image.h"
#include "platform/window_manager.h"

namespace {

// Composes a dialog's whole screen on an off-screen canvas, then copies it to the display in one
// step. Paint lends that canvas to the dialog for the length of one WM_PAINT; DrawText, DrawBits
// and ExtTextOut find it through the dialog that owns the DC and draw nothing when it is not lent.
// The controls go over the dialog's own drawing, and PaintFrame adds the surroundings last.
// Drawing calls take coordinates relative to the canvas origin, which carries the scroll position,
// while clip rectangles are in screen pixels; code that narrows the clip must therefore convert
// with Offset first, and must put the old clip back.
constexpr uint32_t PAGE = 0xFFFFFF;
constexpr uint32_t INK = 0x000000;
constexpr uint32_t CAPTION_BACK = 0x1F3F77;
constexpr uint32_t CAPTION_INK = 0xFFFFFF;
constexpr uint32_t BAR_BACK = 0x262626;
constexpr uint32_t BAR_EDGE = 0x5A5A5A;
constexpr uint32_t BAR_INK = 0xFFFFFF;
constexpr uint32_t BAR_INK_DISABLED = 0x8C8C8C;
constexpr uint32_t SELECTION = 0x2A5DB0;
constexpr uint32_t SELECTED_INK = 0xFFFFFF;
constexpr uint32_t FIELD_LINE = 0xA8B4C8;
constexpr uint32_t SCROLL_TRACK = 0xE2E2E2;
constexpr uint32_t SCROLL_THUMB = 0x7C7C7C;
constexpr uint32_t FRAME = 0x404040;
constexpr int SCROLL_WIDTH = 3;
constexpr int LABEL_MARGIN = 6;

// Rectangles that do not meet give an empty one, never an inverted one: spans 0 to 10 and 20 to 30
// give left 20 and right 10, and right is then raised to 20.
RECT Intersect(const RECT& a, const RECT& b) {
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
    if (r.right < r.left) {
        r.right = r.left;
    }
    if (r.bottom < r.top) {
        r.bottom = r.top;
    }
    return r;
}

// Turns a rectangle in page coordinates into screen pixels when given the canvas origin, ready to
// be used as a clip.
RECT Offset(const RECT& r, const POINT& by) {
    return RECT{r.left + by.x, r.top + by.y, r.right + by.x, r.bottom + by.y};
}

// Prefix processing: "&x" marks x as the mnemonic (underlined), "&&" is one ampersand.
std::u16string StripPrefix(std::u16string_view text, int& mnemonic) {
    // The index in mnemonic counts characters of the stripped text, not of the source: "E&xit &&
    // save" becomes "Exit & save" with mnemonic 1. Only the first mark is recorded, though later
    // ones are removed too, and -1 means there was none. An ampersand that ends the text has
    // nothing to mark and stays as it is.
    std::u16string out;
    mnemonic = -1;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && i + 1 < text.size()) {
            ++i;
            if (text[i] != u'&' && mnemonic < 0) {
                mnemonic = static_cast<int>(out.size());
            }
        }
        out += text[i];
    }
    return out;
}

// A null pointer gives an empty view whatever the length says.
std::u16string_view View(LPCWSTR text, size_t length) {
    return text != nullptr ? std::u16string_view(text, length) : std::u16string_view();
}

}  // namespace

int DialogManager::CaptionHeight() const {
    // Text lower than 11 pixels still gets a caption of 16; a line height of 13 gives 18.
    // PaintFrame places the caption this far above the client area.
    return std::max(text.LineHeight(), 11) + 5;
}

int DialogManager::BarHeight() const {
    return std::max(text.LineHeight(), 11) + 7;
}

void DialogManager::Paint(Dialog& dialog) {
    HWND window = dialog.window;
    // The canvas covers the whole screen, not just the dialog, because the copy at the end
    // replaces every screen pixel.
    Canvas canvas(ScreenImage::WIDTH, ScreenImage::HEIGHT);
    const bool fullWidth = dialog.client.left == 0 && dialog.client.right == ScreenImage::WIDTH;
    if (!fullWidth) {
        // A dialog smaller than the screen sits over what the screen showed.
        canvas.Load(dialog.screenBefore.data());
    }
    const int clientWidth = dialog.client.right - dialog.client.left;
    const int clientHeight = dialog.client.bottom - dialog.client.top;
    canvas.SetClip(dialog.client);
    // Moving the origin up by the scroll position lets everything below draw at its page position:
    // with the client top at 20 and a scroll of 30, something at page row 100 lands on screen row
    // 90. The clip, set in screen pixels, keeps what is scrolled out from covering the caption.
    canvas.SetOrigin(dialog.client.left, dialog.client.top - dialog.scroll);
    // The larger height matters in both directions: a short page still fills the client area, and
    // a long one stays blank paper down to its end when scrolled.
    canvas.FillRect(RECT{0, 0, clientWidth, std::max(clientHeight, dialog.contentHeight)}, PAGE);

    // The dialog's own painting first, then its controls over it, as child windows lie over
    // their parent.
    dialog.canvas = &canvas;
    // A zero result means the procedure did not handle the message, so the BeginPaint and EndPaint
    // pair is run for it here.
    if (!dialog.procedure(window, WM_PAINT, 0, 0)) {
        PAINTSTRUCT paint;
        windows.BeginPaint(window, &paint);
        windows.EndPaint(window, &paint);
    }
    // The canvas is a local of this method, so the pointer must be gone before it returns; a null
    // pointer is also how the text and bitmap calls know that no painting is under way.
    dialog.canvas = nullptr;
    // Bottom of the stack first. The template's first control lies on top of the others made from
    // the template (a later text stays readable over an earlier picture's edge), and a control
    // the dialog makes afterwards lies on top of them all.
    std::vector<Control*> stack;
    for (auto& [handle, control] : controls) {
        if (control->dialog == window && windows.IsVisible(handle)) {
            stack.push_back(control.get());
        }
    }
    // The partition must be stable, since the reversal below relies on the order the controls were
    // found in. Template controls T1, T2, T3 and a later M1 end up as T3, T2, T1, M1, so T1 is
    // painted after T2 and T3, and M1 last.
    std::stable_partition(stack.begin(), stack.end(), [](const Control* c) { return c->fromTemplate; });
    const auto made = std::find_if(stack.begin(), stack.end(), [](const Control* c) { return !c->fromTemplate; });
    std::reverse(stack.begin(), made);
    for (Control* control : stack) {
        PaintControl(canvas, *control);
    }
    // The frame lies partly outside the client area and is given in screen pixels, so both the
    // clip and the scrolled origin have to go first.
    canvas.ResetClip();
    canvas.SetOrigin(0, 0);
    PaintFrame(canvas, dialog);

    // Calling Screen also marks the picture, rather than the last game frame, as what shows.
    // ShowScreen must come after it, or it could hand the host the frame buffer instead.
    std::copy(canvas.Pixels(), canvas.Pixels() + ScreenImage::WIDTH * ScreenImage::HEIGHT, display.Screen().Pixels());
    display.ShowScreen();
}

void DialogManager::PaintControl(Canvas& canvas, Control& control) {
    const RECT rect = control.rect;
    const RECT clientClip = canvas.Clip();
    // Clipping to the control and the client area together keeps long text or a large picture off
    // its neighbours, and a half-scrolled control off the caption and bar.
    canvas.SetClip(Intersect(clientClip, Offset(rect, canvas.Origin())));
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    switch (control.kind) {
        case ControlKind::Text: {
            const std::u16string* value = windows.Text(control.window);
            int mnemonic = -1;
            // The wrapped lines are views into this string, so it has to live, unchanged, until
            // the loop ends.
            const std::u16string shown = (control.style & SS_NOPREFIX) != 0 || value == nullptr
                                             ? (value != nullptr ? *value : std::u16string())
                                             : StripPrefix(*value, mnemonic);
            const DWORD align = control.style & SS_TYPEMASK;
            int y = rect.top;
            for (std::u16string_view line : text.Wrap(shown, width)) {
                const int lineWidth = text.Width(line);
                const int x = align == SS_CENTER  ? rect.left + (width - lineWidth) / 2
                              : align == SS_RIGHT ? rect.right - lineWidth
                                                  : rect.left;
                text.Draw(canvas, x, y, line, INK);
                // The distance between the two pointers is where this line starts in the full
                // text. If "Open file" wraps before "file" and the mnemonic is 5, the second line
                // starts at 5 and its first letter is underlined.
                const int at = static_cast<int>(line.data() - shown.data());
                if (mnemonic >= at && mnemonic < at + static_cast<int>(line.size())) {
                    const int from = x + text.Width(line.substr(0, static_cast<size_t>(mnemonic - at)));
                    const int to = from + text.Width(line.substr(static_cast<size_t>(mnemonic - at), 1));
                    canvas.FillRect(RECT{from, y + text.Ascent() + 1, to, y + text.Ascent() + 2}, INK);
                }
                y += text.LineHeight();
            }
            break;
        }
        case ControlKind::Icon:
            canvas.BlendImage(control.picture.pixels.data(), control.picture.width, control.picture.height,
                              control.picture.width, rect.left, rect.top);
            break;
        case ControlKind::Bitmap:
            // At its own size; the control is at least that large, so it is centred in any room left.
            canvas.BlendImage(control.picture.pixels.data(), control.picture.width, control.picture.height,
                              control.picture.width, rect.left + (width - control.picture.width) / 2,
                              rect.top + (height - control.picture.height) / 2);
            break;
        case ControlKind::Edit:
            PaintEdit(canvas, control, rect);
            break;
    }
    canvas.SetClip(clientClip);
}

void DialogManager::PaintEdit(Canvas& canvas, Control& control, const RECT& rect) {
    const EditText& edit = control.edit;
    const std::u16string& value = edit.Text();
    const int width = rect.right - rect.left;
    const int line = text.LineHeight();
    // A multiline field is painted as wrapped text with one pixel free on either side; the
    // sideways scroll, selection, rule and caret belong to the single-line path below.
    if ((control.style & ES_MULTILINE) != 0) {
        canvas.FillRect(rect, PAGE);
        int y = rect.top;
        for (std::u16string_view each : text.Wrap(value, width - 2)) {
            text.Draw(canvas, rect.left + 1, y, each, INK);
            y += line;
        }
        return;
    }
    const std::u16string_view all(value);
    const int caretX = text.Width(all.substr(0, static_cast<size_t>(edit.Caret())));
    // Scrolled sideways just enough to keep the caret inside the field.
    const int room = std::max(width - 2, 1);
    // The scroll position is kept in the control between paints, so the text moves only when the
    // caret would leave the field. With a room of 78 and the caret at 100, scrollX goes from 0 to
    // 22; a caret moved back to 10 then pulls it down to 10, and one moved to 50 would have left
    // it at 22.
    if (caretX - control.scrollX > room) {
        control.scrollX = caretX - room;
    }
    if (caretX < control.scrollX) {
        control.scrollX = caretX;
    }
    const int x = rect.left - control.scrollX;
    const int y = rect.top;
    // Only the band the line and its rule take is the field's own: a field taller than the rows
    // it lies among (the name field is 18 pixels, the rows 16 apart) leaves the next row whole.
    canvas.FillRect(RECT{rect.left, rect.top, rect.right, std::min<LONG>(rect.bottom, rect.top + line + 3)}, PAGE);
    text.Draw(canvas, x, y, all, INK);
    if (edit.HasSelection()) {
        const int from = x + text.Width(all.substr(0, static_cast<size_t>(edit.SelectionStart())));
        const int to = x + text.Width(all.substr(0, static_cast<size_t>(edit.SelectionEnd())));
        const RECT band{from, y, to + 1, y + line};
        canvas.FillRect(band, SELECTION);
        const RECT outer = canvas.Clip();
        canvas.SetClip(Intersect(outer, Offset(band, canvas.Origin())));
        // The whole line is drawn again at the same place with the clip narrowed to the band,
        // rather than the selected part alone, so each letter stays exactly where the first
        // drawing put it.
        text.Draw(canvas, x, y, all, SELECTED_INK);
        canvas.SetClip(outer);
    }
    if ((control.style & ES_READONLY) == 0) {
        // A faint rule shows where the name goes, the caret where the next letter lands.
        canvas.FillRect(RECT{rect.left, y + line + 1, rect.right - 2, y + line + 2}, FIELD_LINE);
        // Drawn after the selection so that the band cannot cover it.
        if (control.focused) {
            canvas.FillRect(RECT{x + caretX, y, x + caretX + 1, y + line}, INK);
        }
    }
}

void DialogManager::PaintFrame(Canvas& canvas, const Dialog& dialog) {
    const int line = text.LineHeight();
    const bool fullWidth = dialog.client.left == 0 && dialog.client.right == ScreenImage::WIDTH;
    const int captionTop = dialog.client.top - (dialog.caption ? CaptionHeight() : 0);
    if (!fullWidth) {
        // The outline lies one pixel outside the dialog and its caption, so it takes nothing from
        // the client area; four thin strips leave the inside untouched.
        const RECT outline{dialog.client.left - 1, captionTop - 1, dialog.client.right + 1, dialog.client.bottom + 1};
        canvas.FillRect(RECT{outline.left, outline.top, outline.right, outline.top + 1}, FRAME);
        canvas.FillRect(RECT{outline.left, outline.bottom - 1, outline.right, outline.bottom}, FRAME);
        canvas.FillRect(RECT{outline.left, outline.top, outline.left + 1, outline.bottom}, FRAME);
        canvas.FillRect(RECT{outline.right - 1, outline.top, outline.right, outline.bottom}, FRAME);
    }
    if (dialog.caption) {
        const RECT bar{dialog.client.left, captionTop, dialog.client.right, dialog.client.top};
        canvas.FillRect(bar, CAPTION_BACK);
        const std::u16string* title = windows.Text(dialog.window);
        // A title wider than the caption is cut at its edge.
        canvas.SetClip(bar);
        if (title != nullptr) {
            text.Draw(canvas, bar.left + 4, bar.top + (CaptionHeight() - line) / 2, *title, CAPTION_INK);
        }
        canvas.ResetClip();
    }
    const int clientHeight = dialog.client.bottom - dialog.client.top;
    if ((dialog.layout.style & WS_VSCROLL) != 0 && dialog.contentHeight > clientHeight) {
        // A thin mark at the right edge: how much of the page shows, and where.
        const RECT track{dialog.client.right - SCROLL_WIDTH, dialog.client.top, dialog.client.right,
                         dialog.client.bottom};
        canvas.FillRect(track, SCROLL_TRACK);
        // The thumb is to the track as the visible part is to the page: 200 of 400 rows give 100.
        // The minimum of 6 keeps it visible on a very long page.
        const int thumb = std::max(clientHeight * clientHeight / dialog.contentHeight, 6);
        const int most = dialog.contentHeight - clientHeight;
        // Scroll 0 puts the thumb at the top and the furthest scroll puts it flush with the
        // bottom. With 200 of 400 rows showing, a scroll of 50 gives 100 * 50 / 200, or 25 pixels
        // down.
        const int top = track.top + (clientHeight - thumb) * dialog.scroll / std::max(most, 1);
        canvas.FillRect(RECT{track.left, top, track.right, top + thumb}, SCROLL_THUMB);
    }
    // A full-width dialog gets the bar even without a menu bar; a smaller one without a menu bar
    // leaves the old screen showing there.
    if (dialog.menuBar == nullptr && !fullWidth) {
        return;
    }
    const RECT left = SoftKeyRect(0);
    const RECT right = SoftKeyRect(1);
    const RECT bar{0, left.top, ScreenImage::WIDTH, ScreenImage::HEIGHT};
    canvas.FillRect(bar, BAR_BACK);
    canvas.FillRect(RECT{bar.left, bar.top, bar.right, bar.top + 1}, BAR_EDGE);
    canvas.FillRect(RECT{left.right, bar.top + 4, left.right + 1, bar.bottom - 3}, BAR_EDGE);
    // The label is centred below the one-pixel edge: a line height of 13 makes a bar of 20, and
    // the text starts at 1 + (19 - 13) / 2, or 4 rows down.
    const int y = bar.top + 1 + (BarHeight() - 1 - line) / 2;
    for (size_t i = 0; i < dialog.bar.buttons.size() && i < 2; ++i) {
        const SoftKeyButton& button = dialog.bar.buttons[i];
        const uint32_t ink = (button.state & TBSTATE_ENABLED) != 0 ? BAR_INK : BAR_INK_DISABLED;
        const RECT& area = i == 0 ? left : right;
        canvas.SetClip(area);
        const int labelWidth = text.Width(button.label);
        // The right label is set against the right edge, so one that is too long loses its
        // beginning to the clip, while the left label loses its end.
        const int x = i == 0 ? area.left + LABEL_MARGIN : area.right - LABEL_MARGIN - labelWidth;
        text.Draw(canvas, x, y, button.label, ink);
        canvas.ResetClip();
    }
}

int DialogManager::DrawText(HDC dc, LPCWSTR value, int length, RECT* rect, UINT format) {
    Dialog* dialog = FindDialog(windows.DcWindow(dc));
    if (dialog == nullptr || value == nullptr || rect == nullptr) {
        return 0;
    }
    // A negative length means the text runs to its terminating zero.
    const size_t count = length < 0 ? std::u16string_view(value).size() : static_cast<size_t>(length);
    int mnemonic = -1;
    std::u16string shown =
        (format & DT_NOPREFIX) != 0 ? std::u16string(View(value, count)) : StripPrefix(View(value, count), mnemonic);
    const int width = rect->right - rect->left;
    std::vector<std::u16string_view> lines;
    if ((format & DT_SINGLELINE) != 0) {
        // One line: breaks inside the text are not followed.
        std::erase_if(shown, [](char16_t c) { return c == u'\r' || c == u'\n'; });
        lines.push_back(shown);
    } else {
        // Without DT_WORDBREAK the width is made so large that lines are not broken for their
        // length.
        lines = text.Wrap(shown, (format & DT_WORDBREAK) != 0 ? width : INT_MAX / 2);
    }
    const int line = text.LineHeight();
    const int height = static_cast<int>(lines.size()) * line;
    // Measuring comes before the canvas check, so it also works outside WM_PAINT. It rewrites the
    // right and bottom edges of the caller's rectangle and draws nothing.
    if ((format & DT_CALCRECT) != 0) {
        int widest = 0;
        for (std::u16string_view each : lines) {
            widest = std::max(widest, text.Width(each));
        }
        rect->right = rect->left + widest;
        rect->bottom = rect->top + height;
        return height;
    }
    if (dialog->canvas == nullptr) {
        return 0;
    }
    Canvas& canvas = *dialog->canvas;
    int y = rect->top;
    // Vertical placement applies to single-line text only: a line of 12 in a rectangle from 10 to
    // 40 starts at 10 + (30 - 12) / 2, or 19. Other text starts at the top.
    if ((format & DT_SINGLELINE) != 0 && (format & DT_VCENTER) != 0) {
        y = rect->top + (rect->bottom - rect->top - line) / 2;
    } else if ((format & DT_SINGLELINE) != 0 && (format & DT_BOTTOM) != 0) {
        y = rect->bottom - line;
    }
    const RECT outer = canvas.Clip();
    // With DT_NOCLIP the text may leave its rectangle but still stays within the clip already in
    // force.
    if ((format & DT_NOCLIP) == 0) {
        canvas.SetClip(Intersect(outer, Offset(*rect, canvas.Origin())));
    }
    for (std::u16string_view each : lines) {
        const int lineWidth = text.Width(each);
        const int x = (format & DT_CENTER) != 0  ? rect->left + (width - lineWidth) / 2
                      : (format & DT_RIGHT) != 0 ? rect->right - lineWidth
                                                 : rect->left;
        // Each line clears the paper behind it first, so text drawn again at the same place does
        // not pile up on the old.
        canvas.FillRect(RECT{x, y, x + lineWidth, y + line}, PAGE);
        text.Draw(canvas, x, y, each, INK);
        y += line;
    }
    canvas.SetClip(outer);
    return height;
}

int DialogManager::DrawBits(HDC dc, int x, int y, DWORD width, DWORD height, int sourceX, int sourceY, UINT startScan,
                            UINT lines, const void* bits, const BITMAPINFO& info) {
    Dialog* dialog = FindDialog(windows.DcWindow(dc));
    const BITMAPINFOHEADER& header = info.bmiHeader;
    // Accepts 16-bit pixels with explicit colour masks only, and returns 0 for anything else
    // without drawing.
    if (dialog == nullptr || dialog->canvas == nullptr || header.biBitCount != 16 ||
        header.biCompression != BI_BITFIELDS || header.biWidth <= 0 || header.biHeight == 0) {
        return 0;
    }
    const bool is565 = info.bmiColors[0] == 0xF800 && info.bmiColors[1] == 0x07E0 && info.bmiColors[2] == 0x001F;
    const bool is555 = info.bmiColors[0] == 0x7C00 && info.bmiColors[1] == 0x03E0 && info.bmiColors[2] == 0x001F;
    // A negative height marks a bitmap stored top row first; the row count is its absolute value.
    const LONG rows = header.biHeight < 0 ? -header.biHeight : header.biHeight;
    // The game hands whole bitmaps; a band of rows would need its own row numbering.
    if ((!is565 && !is555) || startScan != 0 || lines != static_cast<UINT>(rows) || sourceX < 0 || sourceY < 0 ||
        sourceX + static_cast<int64_t>(width) > header.biWidth || sourceY + static_cast<int64_t>(height) > rows) {
        return 0;
    }
    // Rows are padded to four bytes: 5 pixels take 10 bytes, stored as 12, which gives a pitch of
    // 6 pixels.
    const size_t pitch = ((static_cast<size_t>(header.biWidth) * 2 + 3) / 4) * 2;  // in 16-bit pixels
    const auto* pixels = static_cast<const uint16_t*>(bits);
    std::vector<uint32_t> argb(static_cast<size_t>(width) * height);
    for (DWORD row = 0; row < height; ++row) {
        const LONG from = sourceY + static_cast<LONG>(row);
        // Rows are counted from the top of the picture, so a bottom-up bitmap is read from its
        // end: of 10 rows, picture row 0 is stored row 9.
        const uint16_t* source = pixels + pitch * static_cast<size_t>(header.biHeight < 0 ? from : rows - 1 - from);
        for (DWORD column = 0; column < width; ++column) {
            const uint16_t pixel = source[sourceX + static_cast<int>(column)];
            const uint32_t rgb = is565 ? Rgb565ToPicture(pixel) : Rgb555ToPicture(pixel);
            // BlendImage expects an alpha value, which these formats lack, so every pixel is made
            // fully opaque.
            argb[static_cast<size_t>(row) * width + column] = 0xFF000000U | rgb;
        }
    }
    dialog->canvas->BlendImage(argb.data(), static_cast<int>(width), static_cast<int>(height), static_cast<int>(width),
                               x, y);
    return static_cast<int>(height);
}

BOOL DialogManager::ExtTextOut(HDC dc, int x, int y, UINT options, const RECT* rect, LPCWSTR value, UINT length) {
    Dialog* dialog = FindDialog(windows.DcWindow(dc));
    // Null text is accepted with length 0, which lets a caller use the call just to fill a
    // rectangle.
    if (dialog == nullptr || dialog->canvas == nullptr || (value == nullptr && length != 0)) {
        return FALSE;
    }
    Canvas& canvas = *dialog->canvas;
    const RECT outer = canvas.Clip();
    if (rect != nullptr && (options & ETO_OPAQUE) != 0) {
        canvas.FillRect(*rect, PAGE);
    }
    if (rect != nullptr && (options & ETO_CLIPPED) != 0) {
        canvas.SetClip(Intersect(outer, Offset(*rect, canvas.Origin())));
    }
    const std::u16string_view shown = View(value, length);
    const int width = text.Width(shown);
    // The paper behind the text is cleared whether or not ETO_OPAQUE was given; that option only
    // adds the caller's rectangle.
    canvas.FillRect(RECT{x, y, x + width, y + text.LineHeight()}, PAGE);
    text.Draw(canvas, x, y, shown, INK);
    canvas.SetClip(outer);
    return TRUE;
}
