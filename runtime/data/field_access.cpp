/*
 * Reads and writes the fields of a raw record buffer, each located by its declaration's offset,
 * capacity and element index through fieldAddress. STRING fields are blank-padded bytes, CSTRING
 * fields are zero-terminated within their capacity, and integer kinds are loaded and stored at
 * their own width. DECIMAL fields hold an rt::Decimal object in place, so they are always reached
 * through decimalAt and assigned, never byte-copied. The whole-record helpers (clear, copy,
 * compare) just loop over the table's declared fields and call the per-field versions.
 */
#include "runtime/data/field_access.h"

#include "runtime/core/decimal.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <new>

namespace rt::data {

namespace {

// Goes through memcpy so that a field at any offset in the buffer is read without needing
// alignment for T.
template <class T>
T load(const std::byte* p) {
    T value;
    std::memcpy(&value, p, sizeof value);
    return value;
}

template <class T>
void store(std::byte* p, T value) {
    std::memcpy(p, &value, sizeof value);
}

// Treats the bytes at p as a Decimal object already living there, so writes go through Decimal's
// assignment and not through raw bytes.
const rt::Decimal& decimalAt(const std::byte* p) {
    return *std::launder(reinterpret_cast<const rt::Decimal*>(p));
}

rt::Decimal& decimalAt(std::byte* p) {
    return *std::launder(reinterpret_cast<rt::Decimal*>(p));
}

// Places of 0 give whole numbers; any other count of places gives a scale of 2.
int decimalScale(const FieldDeclaration& f) {
    return f.places == 0 ? 0 : 2;
}

// The length of `text` without its trailing blanks; a padded field is mostly blanks, so they
// are skipped eight at a time.
std::size_t lengthWithoutTrailingBlanks(const char* text, std::size_t length) {
    // Every byte of this word is a blank (0x20), so a whole 8-byte word can be tested at once and
    // byte order does not matter. Example: capacity 20 holding "Ana" and 17 blanks. Bytes 12..19
    // are blank, so length becomes 12; bytes 4..11 are blank, so length becomes 4; the byte loop
    // then drops byte 3, giving 3.
    constexpr std::uint64_t eightBlanks = 0x2020202020202020ULL;
    while (length >= sizeof eightBlanks) {
        std::uint64_t word;
        std::memcpy(&word, text + length - sizeof word, sizeof word);
        if (word != eightBlanks) {
            break;
        }
        length -= sizeof word;
    }
    while (length > 0 && text[length - 1] == ' ') {
        --length;
    }
    return length;
}

} // namespace

// The elements of an array field lie back to back, each capacity bytes wide.
std::byte* fieldAddress(const FieldDeclaration& f, std::byte* record, std::size_t index) {
    return record + f.offset + index * f.capacity;
}

const std::byte* fieldAddress(const FieldDeclaration& f, const std::byte* record,
                              std::size_t index) {
    return record + f.offset + index * f.capacity;
}

std::string_view storedText(const FieldDeclaration& f, const std::byte* record, std::size_t index) {
    const char* c = reinterpret_cast<const char*>(fieldAddress(f, record, index));
    switch (f.kind) {
    case FieldKind::String:
        return {c, lengthWithoutTrailingBlanks(c, f.capacity)};
    case FieldKind::CString: {
        // A CSTRING with no zero in its capacity is taken whole.
        const void* zero = std::memchr(c, 0, f.capacity);
        return {c, zero == nullptr ? f.capacity
                                   : static_cast<std::size_t>(static_cast<const char*>(zero) - c)};
    }
    default:
        return {};
    }
}

std::string fieldText(const FieldDeclaration& f, const std::byte* record, std::size_t index) {
    const std::byte* p = fieldAddress(f, record, index);
    switch (f.kind) {
    case FieldKind::String:
    case FieldKind::CString:
        return std::string(storedText(f, record, index));
    case FieldKind::Decimal:
        return decimalAt(p).rescaled(decimalScale(f)).toString();
    default:
        return std::to_string(fieldInteger(f, record, index));
    }
}

std::string columnText(const FieldDeclaration& f, const std::byte* record, std::size_t index) {
    if (f.kind != FieldKind::CString) {
        return fieldText(f, record, index);
    }
    // A CSTRING may carry blanks before its zero, so they are trimmed here as well. STRING needs
    // nothing more, because fieldText already drops its padding.
    const std::string_view text = storedText(f, record, index);
    return std::string(text.substr(0, lengthWithoutTrailingBlanks(text.data(), text.size())));
}

void setFieldText(const FieldDeclaration& f, std::byte* record, std::string_view text,
                  std::size_t index) {
    std::byte* p = fieldAddress(f, record, index);
    switch (f.kind) {
    case FieldKind::String: {
        // A text longer than the capacity is cut; a shorter one is padded with blanks up to the
        // capacity.
        const std::size_t n = std::min<std::size_t>(text.size(), f.capacity);
        std::memcpy(p, text.data(), n);
        std::memset(p + n, ' ', f.capacity - n);
        return;
    }
    case FieldKind::CString: {
        // One byte is kept for the terminating zero, and the zero fill also clears any bytes left
        // from a longer earlier value.
        const std::size_t n = std::min<std::size_t>(text.size(), f.capacity - 1);
        std::memcpy(p, text.data(), n);
        std::memset(p + n, 0, f.capacity - n);
        return;
    }
    case FieldKind::Decimal:
        decimalAt(p) = rt::numberFromText(text).rescaled(decimalScale(f));
        return;
    default: {
        // Whole numbers as the database sends them, without the general conversion.
        std::int64_t value = 0;
        // The fast path accepts only text that is entirely a plain whole number. Anything else,
        // such as "12.7" (which stops at the '.'), goes through the general conversion and is
        // truncated to 12.
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (ec != std::errc() || end != text.data() + text.size()) {
            value = rt::numberFromText(text).truncatedToInt64();
        }
        setFieldInteger(f, record, value, index);
        return;
    }
    }
}

// Each width is widened to int64 keeping its signedness, so a ULong of 4000000000 stays positive.
std::int64_t fieldInteger(const FieldDeclaration& f, const std::byte* record, std::size_t index) {
    const std::byte* p = fieldAddress(f, record, index);
    switch (f.kind) {
    case FieldKind::Long:
        return load<std::int32_t>(p);
    case FieldKind::ULong:
        return load<std::uint32_t>(p);
    case FieldKind::Short:
        return load<std::int16_t>(p);
    case FieldKind::UShort:
        return load<std::uint16_t>(p);
    case FieldKind::Byte:
        return load<std::uint8_t>(p);
    case FieldKind::Decimal:
        return decimalAt(p).truncatedToInt64();
    case FieldKind::String:
    case FieldKind::CString:
        return rt::numberFromText(fieldText(f, record, index)).truncatedToInt64();
    }
    // Reached only for a kind outside the cases above.
    return 0;
}

void setFieldInteger(const FieldDeclaration& f, std::byte* record, std::int64_t value,
                     std::size_t index) {
    std::byte* p = fieldAddress(f, record, index);
    switch (f.kind) {
    case FieldKind::Long:
        // Narrowing casts keep only the low bits of the target width: 70000 stored in a Short
        // reads back as 4464.
        store(p, static_cast<std::int32_t>(value));
        return;
    case FieldKind::ULong:
        store(p, static_cast<std::uint32_t>(value));
        return;
    case FieldKind::Short:
        store(p, static_cast<std::int16_t>(value));
        return;
    case FieldKind::UShort:
        store(p, static_cast<std::uint16_t>(value));
        return;
    case FieldKind::Byte:
        store(p, static_cast<std::uint8_t>(value));
        return;
    case FieldKind::Decimal:
        decimalAt(p) = rt::Decimal(value).rescaled(decimalScale(f));
        return;
    case FieldKind::String:
    case FieldKind::CString:
        // Texts get the decimal form through setFieldText, so its padding and cutting rules apply.
        setFieldText(f, record, std::to_string(value), index);
        return;
    }
}

rt::Decimal fieldDecimal(const FieldDeclaration& f, const std::byte* record, std::size_t index) {
    return decimalAt(fieldAddress(f, record, index));
}

void setFieldDecimal(const FieldDeclaration& f, std::byte* record, const rt::Decimal& value,
                     std::size_t index) {
    decimalAt(fieldAddress(f, record, index)) = value.rescaled(decimalScale(f));
}

bool fieldIsZero(const FieldDeclaration& f, const std::byte* record, std::size_t index) {
    switch (f.kind) {
    case FieldKind::String:
    case FieldKind::CString:
        // For a CSTRING this looks only up to its zero; an empty text counts as zero.
        return fieldText(f, record, index).find_first_not_of(' ') == std::string::npos;
    case FieldKind::Decimal:
        return decimalAt(fieldAddress(f, record, index)).isZero();
    default:
        return fieldInteger(f, record, index) == 0;
    }
}

// Clears every element of an array field, not just element 0. CSTRING and the integer kinds become
// zero bytes.
void clearField(const FieldDeclaration& f, std::byte* record) {
    for (std::size_t i = 0; i < f.count; ++i) {
        std::byte* p = fieldAddress(f, record, i);
        switch (f.kind) {
        case FieldKind::String:
            std::memset(p, ' ', f.capacity);
            break;
        case FieldKind::Decimal:
            // Assigned and not zero-filled, because the bytes hold a Decimal object.
            decimalAt(p) = rt::Decimal(0).rescaled(decimalScale(f));
            break;
        default:
            std::memset(p, 0, f.capacity);
            break;
        }
    }
}

void clearRecord(const TableDeclaration& table, std::byte* record) {
    for (const auto& f : table.fields) {
        clearField(f, record);
    }
}

void copyField(const FieldDeclaration& f, const std::byte* from, std::byte* to) {
    // Decimal elements are copied by assignment, one at a time. Every other kind is plain bytes,
    // copied in one move starting at the field's offset.
    if (f.kind == FieldKind::Decimal) {
        for (std::size_t i = 0; i < f.count; ++i) {
            decimalAt(fieldAddress(f, to, i)) = decimalAt(fieldAddress(f, from, i));
        }
    } else {
        std::memmove(to + f.offset, from + f.offset, f.size());
    }
}

void copyRecord(const TableDeclaration& table, const std::byte* from, std::byte* to) {
    for (const auto& f : table.fields) {
        copyField(f, from, to);
    }
}

bool sameField(const FieldDeclaration& f, const std::byte* a, const std::byte* b) {
    for (std::size_t element = 0; element < f.count; ++element) {
        const std::byte* pa = fieldAddress(f, a, element);
        const std::byte* pb = fieldAddress(f, b, element);
        // Decimals compare by value, and CSTRINGs compare only up to their zero, so bytes left
        // after it do not count. STRING and the integer kinds compare all capacity bytes,
        // including any padding.
        if (f.kind == FieldKind::Decimal) {
            if (decimalAt(pa) != decimalAt(pb)) {
                return false;
            }
        } else if (f.kind == FieldKind::CString) {
            if (fieldText(f, a, element) != fieldText(f, b, element)) {
                return false;
            }
        } else if (std::memcmp(pa, pb, f.capacity) != 0) {
            return false;
        }
    }
    return true;
}

bool sameRecord(const TableDeclaration& table, const std::byte* a, const std::byte* b) {
    // Stops at the first field that differs.
    return std::all_of(table.fields.begin(), table.fields.end(),
                       [&](const FieldDeclaration& f) { return sameField(f, a, b); });
}

} // namespace rt::data
