#pragma once

// The rows of a list read while its window already shows the first of them.
//
// A list's writer sends its statement and hands the data view, instead of rows, how to read
// the next one: a function that reads one row of the result and adds it as a row of the list
// (or passes it over), answering false when the result has no more rows. The data view reads
// the rows in slices between the person's events, on its own thread, into rows of its own
// that only that thread writes (what other threads write goes to QXPODACI as ever), and shows
// them after each slice, so it never shows a row half written. Without a window the rows go to
// QXPODACI. A fill that reads nothing (the default) stands for a list whose rows are all in
// QXPODACI already.

#include <cstddef>
#include <functional>

namespace shell {

class ListFill {
public:
    // Reads the next row of the result into the list's rows, or passes it over; false at the
    // end.
    using NextRow = std::function<bool()>;

    // The rows a window reads before it shows them: a page at first, so the first rows are on
    // the screen at once, then slices long enough that showing them costs nothing beside
    // reading them.
    static constexpr std::size_t firstSlice = 64;
    static constexpr std::size_t slice = 4096;

    ListFill() = default;
    explicit ListFill(NextRow next) : next_(std::move(next)) {}

    // Rows are left to read.
    bool running() const noexcept { return static_cast<bool>(next_); }
    // The person stopped the fill before the end of the result.
    bool stopped() const noexcept { return stopped_; }
    // The result's rows read so far (those passed over included).
    std::size_t rowsRead() const noexcept { return read_; }

    // Reads up to `rows` rows, fewer at the end of the result or where a test holds the fill
    // (rt::fillRowsAllowed); when held, `wake` is called once the fill may go on. False when
    // the fill is held and read nothing.
    bool advance(std::size_t rows, std::function<void()> wake);
    // Reads no further rows; stopped() from now on when rows were left.
    void stop() noexcept;
    // Reads every row that is left (a caller that shows no window).
    void runToEnd();

private:
    bool readOne();

    NextRow next_;
    std::size_t read_ = 0;
    bool stopped_ = false;
};

} // namespace shell
