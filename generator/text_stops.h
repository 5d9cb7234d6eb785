#pragma once

// The 100 stops of a list's vertical scroll bar over a text key: stop 0 is the lowest key's
// beginning, stop 99 the highest key's, the others evenly between, counted in a number
// system whose digits are the characters that can occur in the key.
//
//   PrepareTextStops(50, 1, 0, first, last);
//   for (int i = 0; i < 100; ++i) stops[i] = NextTextStop();
//
// The state is shared by every window that computes stops (the lists run one at a time
// under the runtime lock).

#include "runtime/core/fixed_text.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace generator {

struct TextStopState {
    rt::String<255> SORTCHARACTERS;
    std::int32_t SORTCHARACTERCOUNT = 0;
    rt::String<255> STRINGROOT;
    std::int32_t STRINGROOTLEN = 0;
    rt::String<4> LOWSTRING;
    rt::String<4> HIGHSTRING;
    std::int32_t LOWVALUE = 0;
    std::int32_t HIGHVALUE = 0;
    std::int32_t STEPVALUE = 0;
    std::int32_t CURRENTSTEP = 0;
};
extern TextStopState QX;

// Flags: 1 letters (upper case only, unless 8), 2 punctuation and the blank, 4 digits, 8
// lower-case letters too; a non-zero `lettersOnly` means flags 1.
void PrepareTextStops(int keyLength, int flags, int lettersOnly, std::string_view lowest,
                      std::string_view highest);
std::string NextTextStop();
void AddStopChar(char c);

// The 100 stops of a list ordered by a name of 50 characters, each cut to 50.
std::vector<std::string> textStops(std::string_view first, std::string_view last);

// The thumb (0 to 100) for the row whose key is `name`: the number of the first stop not
// below the name upper-cased, 1 shown as 0, the end when every stop is below it.
int thumbFor(const std::vector<std::string>& stops, std::string_view name);

} // namespace generator
