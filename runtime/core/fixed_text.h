#pragma once

// Texts of fixed capacity, as they stand in record buffers and in global and local
// variables: String<N> holds exactly N bytes padded with blanks; CString<N> holds at most
// N - 1 bytes followed by a zero byte. Both are standard-layout and trivially copyable with
// `data` as their only member, so a record struct built of them has fixed field offsets and
// can be copied as bytes.
//
// Both convert to std::string_view (String: all N bytes; CString: up to the zero), so the
// text functions take them directly. Comparisons between fixed texts and with any other
// text ignore trailing blanks and follow byte order.

#include "runtime/core/text.h"

#include <algorithm>
#include <compare>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

namespace rt {

// Anything that reads as a text.
template <class T>
concept TextLike = std::is_convertible_v<const T&, std::string_view>;

template <std::size_t N>
struct String {
    static_assert(N > 0, "a text holds at least one byte");
    static constexpr std::size_t capacity = N;

    char data[N];

    // Blank.
    String() noexcept { clear(); }
    // From any text: a string_view, a literal, a std::string, a fixed text of another size.
    template <TextLike Text>
    String(const Text& text) noexcept {
        assign(std::string_view(text));
    }

    // A shorter text is padded with blanks, a longer one cut after N bytes.
    template <TextLike Text>
    String& operator=(const Text& text) noexcept {
        assign(std::string_view(text));
        return *this;
    }

    void assign(std::string_view text) noexcept {
        const std::size_t count = std::min(text.size(), N);
        if (count > 0) {
            std::memmove(data, text.data(), count);
        }
        std::memset(data + count, ' ', N - count);
    }
    void clear() noexcept { std::memset(data, ' ', N); }

    // All N bytes, trailing blanks included.
    std::string_view view() const noexcept { return {data, N}; }
    operator std::string_view() const noexcept { return view(); }
    std::string str() const { return std::string(view()); }
    std::string clipped() const { return std::string(rt::clip(view())); }
};

template <std::size_t N>
struct CString {
    static_assert(N > 0, "a text holds at least its zero byte");
    static constexpr std::size_t capacity = N;

    char data[N];

    // Empty.
    CString() noexcept { clear(); }
    // From any text: a string_view, a literal, a std::string, a fixed text of another size.
    template <TextLike Text>
    CString(const Text& text) noexcept {
        assign(std::string_view(text));
    }

    // A text of more than N - 1 bytes is cut after N - 1 bytes. The bytes after the text are
    // zero, so equal values have equal bytes.
    template <TextLike Text>
    CString& operator=(const Text& text) noexcept {
        assign(std::string_view(text));
        return *this;
    }

    void assign(std::string_view text) noexcept {
        const std::size_t count = std::min(text.size(), N - 1);
        if (count > 0) {
            std::memmove(data, text.data(), count);
        }
        std::memset(data + count, 0, N - count);
    }
    void clear() noexcept { std::memset(data, 0, N); }

    // The text up to the zero byte (at most N - 1 bytes).
    std::string_view view() const noexcept {
        const void* zero = std::memchr(data, 0, N - 1);
        const auto length = zero == nullptr
                                ? N - 1
                                : static_cast<std::size_t>(static_cast<const char*>(zero) - data);
        return {data, length};
    }
    operator std::string_view() const noexcept { return view(); }
    std::string str() const { return std::string(view()); }
    std::string clipped() const { return std::string(rt::clip(view())); }
};

template <class T>
inline constexpr bool isFixedText = false;
template <std::size_t N>
inline constexpr bool isFixedText<String<N>> = true;
template <std::size_t N>
inline constexpr bool isFixedText<CString<N>> = true;

template <class T>
concept FixedText = isFixedText<std::remove_cv_t<T>>;

template <FixedText A, FixedText B>
bool operator==(const A& a, const B& b) noexcept {
    return equalsClipped(a.view(), b.view());
}

template <FixedText A>
bool operator==(const A& a, std::string_view b) noexcept {
    return equalsClipped(a.view(), b);
}

template <FixedText A, FixedText B>
std::strong_ordering operator<=>(const A& a, const B& b) noexcept {
    return compareClipped(a.view(), b.view());
}

template <FixedText A>
std::strong_ordering operator<=>(const A& a, std::string_view b) noexcept {
    return compareClipped(a.view(), b);
}

static_assert(std::is_standard_layout_v<String<3>> && std::is_trivially_copyable_v<String<3>>);
static_assert(std::is_standard_layout_v<CString<3>> && std::is_trivially_copyable_v<CString<3>>);
static_assert(sizeof(String<7>) == 7 && sizeof(CString<7>) == 7);

} // namespace rt
