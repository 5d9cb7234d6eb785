// A view: a cursor over one table in a key's order or an order expression, narrowed by a
// filter expression (and, for SQL tables, an SQL condition of the system's own text).
// Reading a row fills the table's record buffer of the calling thread.
//
//   rt::data::View v(EVIDENCIJA);
//   v.bind("Glo:IdAkcije", GLO_IDAKCIJE).order("+evi:id_akcije,+evi:id").filter("evi:Id_Akcije =
//   Glo:IdAkcije"); if (!v.open()) ...;                 // error 36 style failures leave the error
//   set v.setFetchSize(30); while (v.next()) ...                // false with 33 at the end
#pragma once

#include "runtime/data/expression.h"
#include "runtime/data/table.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace rt::data {

class View {
public:
    explicit View(TableBase& table);
    ~View();
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    // Names known to the filter and order texts besides the table's own fields.
    View& bind(std::string_view name, std::function<Value()> getter);
    View& bind(std::string_view name, const std::int32_t& variable);
    View& bind(std::string_view name, const std::uint32_t& variable);
    View& bind(std::string_view name, const std::uint16_t& variable);
    View& bindText(std::string_view name, const char* data, std::size_t capacity);
    template <class FixedText>
    View& bindText(std::string_view name, const FixedText& text) {
        return bindText(name, text.data, sizeof(text.data));
    }
    View& bindRecord(const TableBase& other);

    // Order: a key of the table, or an order text ("+UPPER(ZUP:Naziv),-ZUP:SifraZupanije").
    // The order text wins over the key while it is not blank.
    View& key(std::size_t key);
    template <class Record>
    View& key(Key<Record> k) {
        return key(std::size_t{k.index});
    }
    View& order(std::string_view orderText);
    // Filter expression over fields and bound names; blank for none.
    View& filter(std::string_view filterText);
    // SQL condition appended to the filter (SQL tables; the system's fixed texts only).
    View& sqlFilter(std::string_view condition);

    // Opens (or reopens) the view with the order and filter in force; the expressions are
    // parsed now and bound names read now. Fails with 36 on a bad order or filter text
    // (the text of the fault in rt::errorText()) or with the driver's error.
    bool open();
    // The number of rows that the view admits with the filter in force (its order and open
    // state do not matter); nullopt with the error set on failure. SQL tables count on the
    // server; other drivers read the rows (and leave the last one in the record buffer).
    std::optional<std::int64_t> count();
    void close();
    bool isOpen() const;

    // Starting points, as for the table's own sequences.
    bool set();           // next: first row; previous: last row
    bool setFromBuffer(); // from the order values in the record buffer
    bool reset(const Position& position);
    // At the row whose record is in the buffer (or in `record`, a copy of one), or on the
    // first page of `firstPage` rows when it is among them (Cursor::startAtRecord); false
    // without an error when the table's driver cannot start so.
    bool setToRecord(std::size_t firstPage = 0, const std::byte* record = nullptr);
    bool onFirstPage() const;
    bool next();
    bool previous();
    void setFetchSize(std::size_t rows);
    std::size_t fetchSize() const;

    // Position of the row last read (for reset and for the table's reget).
    Position position() const;
    // Re-reads a row by position into the buffer, with the change watch armed.
    bool reget(const Position& position);
    void watch();

    TableBase& table() const { return table_; }

private:
    bool usable();

    bool makeSpec(CursorSpec& spec) const;

    TableBase& table_;
    Binder binder_;
    std::size_t key_ = 0;
    bool hasKey_ = false;
    std::string order_;
    std::string filter_;
    std::string sqlFilter_;
    std::size_t fetchSize_ = 0;
    std::unique_ptr<Cursor> cursor_;
    const Driver* driver_ = nullptr; // the driver the cursor reads through
};

} // namespace rt::data
