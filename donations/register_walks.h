#pragma once

// Walks of the batch jobs over whole tables of the register. The numbers of the rows are read
// first and each row is then read again by its number, so that the writes and deletes of a
// job never disturb the walk.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace donations {

// The donor's row into the DAVATELJI record buffer; false when there is none.
bool readDonorRow(std::int32_t donor);

// The numbers of all donors in the order of DA:PRIMARY.
std::vector<std::int32_t> donorNumbers();

// The numbers of the donors that the statement returns, in its order; false in `sent` when
// the statement was refused.
std::vector<std::int32_t> donorNumbers(std::string_view statement, bool& sent);

// Every donor in the order of DA:PRIMARY into the buffer, then `each()`.
template <class Each>
void everyDonor(Each each) {
    for (const std::int32_t donor : donorNumbers()) {
        if (readDonorRow(donor)) {
            each();
        }
    }
}

// The same until `each()` answers false.
template <class Each>
void everyDonorWhile(Each each) {
    for (const std::int32_t donor : donorNumbers()) {
        if (readDonorRow(donor) && !each()) {
            return;
        }
    }
}

// The texts of the jobs' messages: program texts into the code page, row texts without their
// trailing blanks, numbers as plain digits, and one message box.
namespace jobtexts {

std::string cp(std::string_view utf8);
std::string trimmed(std::string_view text);
std::string number(std::int64_t value);
void tell(const std::string& text);

} // namespace jobtexts

} // namespace donations
