/*
 * Adapts the shared text-file driver to delimited lines. The separator is read once from the
 * declaration's options when the driver is made. Reading splits a record with LineReader, and
 * storing and formatting walk the declared fields element by element in one order, so a line's
 * i-th field and the record's i-th element pair up both ways.
 */
#include "runtime/data/delimited_driver.h"

#include "runtime/data/field_access.h"
#include "runtime/data/line_file.h"

namespace rt::data {

namespace {

class DelimitedDriver final : public text::TextFileDriver {
public:
    explicit DelimitedDriver(DriverContext context)
        : TextFileDriver(std::move(context)),
          separator_(text::separatorFromOptions(table().options)) {}

    bool readFields(text::LineReader& reader, std::vector<std::string>& fields) const override {
        return reader.readRecord(fields, separator_);
    }

    void storeFields(const std::vector<std::string>& fields, std::byte* record) const override {
        std::size_t next = 0;
        for (const FieldDeclaration& field : table().fields) {
            for (std::size_t element = 0; element < field.count; ++element, ++next) {
                // When the line runs out of fields, the remaining elements are not written by this
                // call. Line fields beyond the last element are never visited.
                if (next >= fields.size()) {
                    return;
                }
                setFieldText(field, record, fields[next], element);
            }
        }
    }

    std::string formatLine(const std::byte* record) const override {
        std::vector<std::string> texts;
        for (const FieldDeclaration& field : table().fields) {
            for (std::size_t element = 0; element < field.count; ++element) {
                texts.push_back(fieldText(field, record, element));
            }
        }
        // formatRecord takes views, which point into `texts`; that vector outlives them within
        // this call.
        const std::vector<std::string_view> views(texts.begin(), texts.end());
        return text::formatRecord(views, separator_);
    }

private:
    char separator_;
};

} // namespace

std::unique_ptr<Driver> makeDelimitedDriver(DriverContext context) {
    return std::make_unique<DelimitedDriver>(std::move(context));
}

} // namespace rt::data
