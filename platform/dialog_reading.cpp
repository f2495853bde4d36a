// What a dialog shows as text, for a player who hears it instead of seeing it.
#include <algorithm>
#include <tuple>
#include <vector>

#include "platform/dialog_manager.h"
#include "platform/window_manager.h"

std::u16string DialogManager::ShownText(HWND window, bool everything) const {
    Dialog* dialog = FindDialog(window);
    if (dialog == nullptr) {
        return std::u16string();
    }
    const std::u16string* title = windows.Text(window);
    std::u16string said = title != nullptr ? *title : std::u16string();
    std::vector<std::tuple<LONG, LONG, std::u16string>> shown;
    for (const auto& [handle, control] : controls) {
        if (control->dialog != window || (control->kind != ControlKind::Text && control->kind != ControlKind::Edit)) {
            continue;
        }
        const RECT place = ScreenRectOf(handle);
        // On the screen when any of it lies inside the client area, above the soft-key bar.
        if (!everything && (place.bottom <= dialog->client.top || place.top >= dialog->client.bottom)) {
            continue;
        }
        const std::u16string* words = control->kind == ControlKind::Edit ? &control->edit.Text() : windows.Text(handle);
        if (words != nullptr && !words->empty()) {
            shown.emplace_back(place.top, place.left, *words);
        }
    }
    std::stable_sort(shown.begin(), shown.end(), [](const auto& a, const auto& b) {
        return std::tie(std::get<0>(a), std::get<1>(a)) < std::tie(std::get<0>(b), std::get<1>(b));
    });
    for (const auto& entry : shown) {
        said += u'\n';
        said += std::get<2>(entry);
    }
    return said;
}
