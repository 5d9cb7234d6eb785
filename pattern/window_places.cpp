/*
 * Keeps each window's last rectangle in one map for the whole process, keyed by window name and
 * guarded by a single mutex, so any thread may read or record a place.
 */
#include "pattern/window_places.h"

#include <map>
#include <mutex>

namespace pattern {

namespace {

struct Places {
    std::mutex mutex;
    // std::less<> lets find take the string_view directly, with no temporary std::string.
    std::map<std::string, rt::ui::Rect, std::less<>> byWindow;
};

Places& places() {
    static Places kept;
    return kept;
}

} // namespace

std::optional<rt::ui::Rect> lastPlace(std::string_view window) {
    Places& kept = places();
    const std::lock_guard lock(kept.mutex);
    const auto found = kept.byWindow.find(window);
    if (found == kept.byWindow.end()) {
        return std::nullopt;
    }
    return found->second;
}

void rememberPlace(const std::string& window, rt::ui::Rect rect) {
    Places& kept = places();
    const std::lock_guard lock(kept.mutex);
    kept.byWindow[window] = rect;
}

} // namespace pattern
