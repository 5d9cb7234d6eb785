/*
 * A View collects bindings, a key or order text, a filter and an SQL condition, and turns them
 * into a CursorSpec only when open or count runs, so settings changed later take effect at the
 * next open. open makes the cursor through the table's current driver and remembers that driver.
 * Each navigation call first asks usable whether the table still reads through that same driver,
 * dropping the cursor and failing with FileNotOpen when it does not. The fetch size is kept on the
 * view so it outlives a reopen, and open, count and each navigation call clear the error first so
 * only their own failure is left set.
 */
#include "runtime/data/view.h"

#include "runtime/core/error.h"

namespace rt::data {

// The binder gets the table's declaration so that bound names resolve alongside the table's own
// fields.
View::View(TableBase& table) : table_(table), binder_(&table.declaration()) {}

View::~View() = default;

View& View::bind(std::string_view name, std::function<Value()> getter) {
    binder_.bind(name, std::move(getter));
    return *this;
}

View& View::bind(std::string_view name, const std::int32_t& variable) {
    binder_.bind(name, variable);
    return *this;
}

View& View::bind(std::string_view name, const std::uint32_t& variable) {
    binder_.bind(name, variable);
    return *this;
}

View& View::bind(std::string_view name, const std::uint16_t& variable) {
    binder_.bind(name, variable);
    return *this;
}

View& View::bindText(std::string_view name, const char* data, std::size_t capacity) {
    binder_.bindText(name, data, capacity);
    return *this;
}

View& View::bindRecord(const TableBase& other) {
    // The lambda holds `other` by reference, so the other table must outlive this view; its record
    // bytes are fetched when the binder calls the lambda, not now.
    binder_.bindRecord(other.declaration(), [&other] { return other.recordBytes(); });
    return *this;
}

// Setting a key leaves any order text in place, and makeSpec prefers a non-blank order text over
// the key.
View& View::key(std::size_t key) {
    key_ = key;
    hasKey_ = true;
    return *this;
}

View& View::order(std::string_view orderText) {
    order_ = std::string(orderText);
    return *this;
}

View& View::filter(std::string_view filterText) {
    filter_ = std::string(filterText);
    return *this;
}

View& View::sqlFilter(std::string_view condition) {
    sqlFilter_ = std::string(condition);
    return *this;
}

bool View::open() {
    rt::clearError();
    // The old cursor goes first, so any failed open below leaves the view closed.
    cursor_.reset();
    Driver* driver = table_.driver();
    if (driver == nullptr) {
        rt::setError(rt::error::FileNotOpen);
        return false;
    }
    CursorSpec spec;
    if (!makeSpec(spec)) {
        return false;
    }
    cursor_ = driver->cursor(spec);
    if (!cursor_) {
        return false;
    }
    // The driver is recorded only once a cursor exists; usable and isOpen compare it with the
    // table's driver to detect a close or a reopen.
    driver_ = driver;
    // A fetch size of 0 leaves the cursor's own default.
    if (fetchSize_ != 0) {
        cursor_->setFetchSize(fetchSize_);
    }
    if (!cursor_->startAtBeginning()) {
        cursor_.reset();
        return false;
    }
    return true;
}

bool View::makeSpec(CursorSpec& spec) const {
    const TableDeclaration& decl = table_.declaration();
    try {
        if (!rt::isBlank(order_)) {
            spec.order = parseOrder(order_, binder_);
        } else if (hasKey_) {
            // key_ must index decl.keys; at throws std::out_of_range for anything else, and only
            // ExpressionError is caught here.
            spec.key = &decl.keys.at(key_);
            spec.order = keyOrder(decl, *spec.key);
        }
        if (!rt::isBlank(filter_)) {
            spec.filter = parseExpression(filter_, binder_);
        }
    } catch (const ExpressionError& e) {
        // A parse fault becomes InvalidDataFile, tagged "EXPRESSION", with the parser's message as
        // its text.
        rt::setError(rt::error::InvalidDataFile, "EXPRESSION", e.what());
        return false;
    }
    // The SQL condition is passed on as it stands, without parsing or binding.
    if (!rt::isBlank(sqlFilter_)) {
        spec.sqlFilter = sqlFilter_;
    }
    return true;
}

std::optional<std::int64_t> View::count() {
    rt::clearError();
    Driver* driver = table_.driver();
    if (driver == nullptr) {
        rt::setError(rt::error::FileNotOpen);
        return std::nullopt;
    }
    CursorSpec spec;
    if (!makeSpec(spec)) {
        return std::nullopt;
    }
    // count builds the same spec as open but never touches cursor_, so an open view keeps its
    // place.
    return driver->count(spec);
}

void View::close() {
    cursor_.reset();
}

bool View::isOpen() const {
    // Being const, this only reports a stale cursor; usable is what drops it.
    return cursor_ != nullptr && table_.driver() == driver_;
}

namespace {

bool notOpen() {
    rt::setError(rt::error::FileNotOpen);
    return false;
}

} // namespace

// The cursor is usable while the table stays open with the driver it was made by; a view
// whose table was closed (or closed and opened again) must be opened again.
bool View::usable() {
    if (cursor_ && table_.driver() != driver_) {
        cursor_.reset();
    }
    return cursor_ != nullptr;
}

bool View::set() {
    rt::clearError();
    return usable() ? cursor_->startAtBeginning() : notOpen();
}

bool View::setFromBuffer() {
    rt::clearError();
    return usable() ? cursor_->startAtValue() : notOpen();
}

bool View::reset(const Position& position) {
    rt::clearError();
    return usable() ? cursor_->startAtPosition(position) : notOpen();
}

bool View::setToRecord(std::size_t firstPage, const std::byte* record) {
    rt::clearError();
    if (!usable()) {
        return notOpen();
    }
    // A null record means the table's own record buffer.
    return cursor_->startAtRecord(firstPage, record == nullptr ? table_.recordBytes() : record);
}

bool View::onFirstPage() const {
    return isOpen() && cursor_->onFirstPage();
}

bool View::next() {
    rt::clearError();
    return usable() ? cursor_->next() : notOpen();
}

bool View::previous() {
    rt::clearError();
    return usable() ? cursor_->previous() : notOpen();
}

void View::setFetchSize(std::size_t rows) {
    fetchSize_ = rows;
    // The new size reaches a live cursor at once; otherwise it is stored and applied by the next
    // open.
    if (usable()) {
        cursor_->setFetchSize(rows);
    }
}

std::size_t View::fetchSize() const {
    return fetchSize_;
}

Position View::position() const {
    return isOpen() ? cursor_->position() : Position{};
}

// The re-read goes through the table rather than the cursor, so it works while the view is closed;
// the watch is armed before the read.
bool View::reget(const Position& position) {
    table_.watch();
    return table_.reget(position);
}

void View::watch() {
    table_.watch();
}

} // namespace rt::data
