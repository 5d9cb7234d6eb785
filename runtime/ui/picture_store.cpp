/*
 * Keeps encoded picture bytes in one process-wide map under names made of storedPicturePrefix and
 * a running number. Every access to the map takes the same mutex, so storing, looking up,
 * releasing and counting may come from any thread in any order.
 */
#include "runtime/ui/picture_store.h"

#include <map>
#include <mutex>

namespace rt::ui {

namespace {

struct Store {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<const std::string>, std::less<>> pictures;
    // Only ever counts up, so a released picture's name is not handed out again to a later
    // picture.
    unsigned long long lastNumber = 0;
};

Store& store() {
    static Store instance;
    return instance;
}

} // namespace

std::string storePicture(std::string encodedBytes) {
    Store& s = store();
    // The shared pointer is built before the lock is taken, so the bytes are moved outside the
    // mutex. A lookup hands out another owner of the same bytes, so they outlive a release while a
    // caller still holds them.
    auto bytes = std::make_shared<const std::string>(std::move(encodedBytes));
    const std::lock_guard lock(s.mutex);
    std::string name = std::string(storedPicturePrefix) + std::to_string(++s.lastNumber);
    s.pictures.emplace(name, std::move(bytes));
    return name;
}

std::shared_ptr<const std::string> storedPicture(std::string_view name) {
    Store& s = store();
    const std::lock_guard lock(s.mutex);
    const auto found = s.pictures.find(name);
    // An unknown or released name answers null rather than empty bytes.
    return found == s.pictures.end() ? nullptr : found->second;
}

void releasePicture(std::string_view name) {
    Store& s = store();
    const std::lock_guard lock(s.mutex);
    const auto found = s.pictures.find(name);
    if (found != s.pictures.end()) {
        s.pictures.erase(found);
    }
}

bool isStoredPictureName(std::string_view name) noexcept {
    return name.starts_with(storedPicturePrefix);
}

std::size_t storedPictureCount() {
    Store& s = store();
    const std::lock_guard lock(s.mutex);
    return s.pictures.size();
}

} // namespace rt::ui
