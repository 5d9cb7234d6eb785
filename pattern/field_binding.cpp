#include "pattern/field_binding.h"

#include "runtime/core/decimal.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "runtime/data/field_access.h"

#include <limits>

namespace pattern {

namespace {

using rt::data::FieldKind;

bool fitsKind(FieldKind kind, long long value) {
    const auto within = [value](auto low, auto high) {
        return value >= static_cast<long long>(low) && value <= static_cast<long long>(high);
    };
    switch (kind) {
    case FieldKind::Long:
        return within(std::numeric_limits<std::int32_t>::min(),
                      std::numeric_limits<std::int32_t>::max());
    case FieldKind::ULong:
        return within(0, std::numeric_limits<std::uint32_t>::max());
    case FieldKind::Short:
        return within(std::numeric_limits<std::int16_t>::min(),
                      std::numeric_limits<std::int16_t>::max());
    case FieldKind::UShort:
        return within(0, std::numeric_limits<std::uint16_t>::max());
    case FieldKind::Byte:
        return within(0, std::numeric_limits<std::uint8_t>::max());
    default:
        return true;
    }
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
