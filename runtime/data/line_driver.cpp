/*
 * Runs a text file as one field per row. Each whole line read becomes the table's first field, and
 * writing formats only that first field. A table without fields stores nothing and writes empty
 * lines.
 */
#include "runtime/data/line_driver.h"

#include "runtime/data/field_access.h"
#include "runtime/data/line_file.h"

namespace rt::data {

namespace {

class LineDriver final : public text::TextFileDriver {
public:
    using TextFileDriver::TextFileDriver;

    bool readFields(text::LineReader& reader, std::vector<std::string>& fields) const override {
        fields.resize(1);
        return reader.readLine(fields[0]);
    }

    void storeFields(const std::vector<std::string>& fields, std::byte* record) const override {
        // Either side being empty leaves the record exactly as the caller cleared it.
        if (!table().fields.empty() && !fields.empty()) {
            setFieldText(table().fields.front(), record, fields.front());
        }
    }

    std::string formatLine(const std::byte* record) const override {
        return table().fields.empty() ? std::string() : fieldText(table().fields.front(), record);
    }
};

} // namespace

std::unique_ptr<Driver> makeLineDriver(DriverContext context) {
    return std::make_unique<LineDriver>(std::move(context));
}

} // namespace rt::data
