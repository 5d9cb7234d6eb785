#pragma once

// Pictures held in memory for image controls: a program stores the encoded bytes of a
// picture (PNG, JPEG, BMP, ...) under a name of the store and gives an image control that
// name in place of a file name. Backends look a name up here before they look for a file.
// Safe from any thread.
//
// Image controls also know these properties (numbers in window units, or "1"):
//   "PictureWidth", "PictureHeight"  the size at which the picture is drawn inside the
//                                    control, from its top left corner (absent or 0: the
//                                    picture is stretched to the control);
//   "HScroll", "VScroll"             the control scrolls when the picture is larger.

#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace rt::ui {

inline constexpr std::string_view storedPicturePrefix = "*picture:";

inline constexpr std::string_view picturePropertyWidth = "PictureWidth";
inline constexpr std::string_view picturePropertyHeight = "PictureHeight";
inline constexpr std::string_view picturePropertyHScroll = "HScroll";
inline constexpr std::string_view picturePropertyVScroll = "VScroll";

// Keeps the bytes and answers their new name ("*picture:7").
std::string storePicture(std::string encodedBytes);

// The bytes of a stored picture; null when the name is not (or no longer) in the store.
std::shared_ptr<const std::string> storedPicture(std::string_view name);

// Forgets a picture; a backend that still shows it keeps what it shows.
void releasePicture(std::string_view name);

bool isStoredPictureName(std::string_view name) noexcept;

// The number of pictures in the store (for tests of their release).
std::size_t storedPictureCount();

// One stored picture, released when the holder goes.
class StoredPicture {
public:
    StoredPicture() = default;
    explicit StoredPicture(std::string encodedBytes)
        : name_(storePicture(std::move(encodedBytes))) {}
    ~StoredPicture() { reset(); }
    StoredPicture(StoredPicture&& other) noexcept : name_(std::exchange(other.name_, {})) {}
    StoredPicture& operator=(StoredPicture&& other) noexcept {
        if (this != &other) {
            reset();
            name_ = std::exchange(other.name_, {});
        }
        return *this;
    }
    StoredPicture(const StoredPicture&) = delete;
    StoredPicture& operator=(const StoredPicture&) = delete;

    const std::string& name() const noexcept { return name_; }
    bool empty() const noexcept { return name_.empty(); }
    std::shared_ptr<const std::string> bytes() const { return storedPicture(name_); }

    void reset() {
        if (!name_.empty()) {
            releasePicture(name_);
            name_.clear();
        }
    }

private:
    std::string name_;
};

} // namespace rt::ui
