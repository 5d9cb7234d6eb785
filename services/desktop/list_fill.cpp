/*
 * Reads a list's rows through the stored function, counting each row it reads. At the end of the
 * result the function is dropped, which makes running() false.
 */
#include "services/desktop/list_fill.h"

#include "runtime/core/fill_hold.h"

namespace shell {

bool ListFill::readOne() {
    if (!next_) {
        return false;
    }
    if (!next_()) {
        // Because the function is dropped here, a later stop() finds nothing running and leaves
        // stopped() false.
        next_ = nullptr;
        return false;
    }
    ++read_;
    return true;
}

bool ListFill::advance(std::size_t rows, std::function<void()> wake) {
    if (!running()) {
        return true;
    }
    const std::size_t allowed = rt::fillRowsAllowed(read_, rows, std::move(wake));
    for (std::size_t n = 0; n < allowed && readOne(); ++n) {
    }
    return allowed > 0;
}

void ListFill::stop() noexcept {
    if (running()) {
        stopped_ = true;
        next_ = nullptr;
    }
}

void ListFill::runToEnd() {
    while (readOne()) {
    }
}

} // namespace shell
