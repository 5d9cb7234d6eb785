#include "pattern/field_binding.h"

#include "runtime/core/decimal.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "runtime/data/field_access.h"

#include <cstdint>
#include <optional>

namespace pattern {

namespace {

using rt::data::FieldKind;

// What a whole-number field of the kind holds; none for any other kind.
std::optional<rt::ui::NumberRange> rangeOfKind(FieldKind kind) {
    switch (kind) {
    case FieldKind::Long:
        return rt::ui::rangeOf<std::int32_t>();
    case FieldKind::ULong:
        return rt::ui::rangeOf<std::uint32_t>();
    case FieldKind::Short:
        return rt::ui::rangeOf<std::int16_t>();
    case FieldKind::UShort:
        return rt::ui::rangeOf<std::uint16_t>();
    case FieldKind::Byte:
        return rt::ui::rangeOf<std::uint8_t>();
    default:
        return std::nullopt;
    }
}

bool fitsKind(FieldKind kind, long long value) {
    const auto range = rangeOfKind(kind);
    return !range || (value >= range->lowest && value <= range->highest);
}

} // namespace

std::string showField(const rt::data::FieldDeclaration& field, const std::byte* record,
                      std::string_view picture) {
    if (rt::data::isInteger(field.kind)) {
        const long long value = rt::data::fieldInteger(field, record);
        return picture.empty() ? rt::numberText(value) : rt::format(value, picture);
    }
    if (field.kind == FieldKind::Decimal) {
        const rt::Decimal value = rt::data::fieldDecimal(field, record);
        return picture.empty() ? value.toString() : rt::format(value, picture);
    }
    const std::string text = rt::data::fieldText(field, record);
    return picture.empty() ? text : rt::format(std::string_view(text), picture);
}

std::string showField(const rt::data::FieldDeclaration& field, const std::byte* record,
                      const std::optional<rt::Picture>& picture) {
    if (rt::data::isInteger(field.kind)) {
        return rt::formatInteger(rt::data::fieldInteger(field, record), picture);
    }
    if (field.kind == FieldKind::Decimal) {
        return rt::format(rt::data::fieldDecimal(field, record), picture);
    }
    if (field.kind == FieldKind::String || field.kind == FieldKind::CString) {
        // Formatted from the record itself: every text cell of a new page is shown so.
        return rt::format(rt::data::storedText(field, record), picture);
    }
    return rt::format(std::string_view(rt::data::fieldText(field, record)), picture);
}

rt::ui::Binding fieldBinding(const rt::data::FieldDeclaration& field, std::byte* record,
                             TypedBlanks blanks) {
    rt::ui::Binding binding;
    binding.name = field.name;
    binding.show = [&field, record](std::string_view picture) {
        return showField(field, record, picture);
    };
    if (rt::data::isInteger(field.kind)) {
        binding.store = [&field, record](std::string_view text, std::string_view picture) {
            long long value = 0;
            if (!rt::ui::readInteger(text, picture, value) || !fitsKind(field.kind, value)) {
                return false;
            }
            rt::data::setFieldInteger(field, record, value);
            return true;
        };
        binding.range = rangeOfKind(field.kind);
    } else if (field.kind == FieldKind::Decimal) {
        binding.store = [&field, record](std::string_view text, std::string_view picture) {
            rt::Decimal value = rt::data::fieldDecimal(field, record);
            if (!rt::ui::readDecimal(text, picture, value.scale(), value)) {
                return false;
            }
            rt::data::setFieldDecimal(field, record, value);
            return true;
        };
    } else {
        binding.store = [&field, record, blanks](std::string_view text, std::string_view picture) {
            std::string value;
            if (!rt::ui::readText(blanks == TypedBlanks::Dropped ? rt::trim(text) : text, picture,
                                  value)) {
                return false;
            }
            rt::data::setFieldText(field, record, value);
            return true;
        };
    }
    binding.raw = [&field, record] { return rt::data::fieldText(field, record); };
    binding.assignRaw = [&field, record](std::string_view text) {
        rt::data::setFieldText(field, record, text);
    };
    return binding;
}

} // namespace pattern
