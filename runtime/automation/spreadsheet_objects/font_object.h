#pragma once

// The font of a range's cells: name, size, bold, italic, underline, colour.

#include "runtime/automation/dispatch.h"

#include <memory>

namespace rt::automation::spreadsheet {

class RangeObject;

class FontObject : public Dispatch {
public:
    FontObject(std::shared_ptr<RangeObject> range) : range_(std::move(range)) {}
    std::string_view typeName() const override { return "Font"; }
    Value get(const std::string& name, const Args& args) override;
    void set(const std::string& name, const Args& args, const Value& value) override;

private:
    std::shared_ptr<RangeObject> range_;
};

} // namespace rt::automation::spreadsheet
