/*
 * Trims texts and splits a text at a delimiter into the shared GLO_EXPLODE array, using positions
 * from rt::instring that count from 1, with 0 meaning not found.
 */
#include "services/desktop/text_helpers.h"

#include "runtime/core/fixed_text.h"
#include "runtime/core/text.h"
#include "services/datamodel/datamodel_files.h"

std::string CL(std::string_view text) {
    return std::string(rt::trim(text));
}

void QX_EXPLODE(std::string_view text, std::string_view delimiter) {
    for (auto& part : GLO_EXPLODE) {
        part.clear();
    }
    const std::string_view mark = rt::clip(delimiter);
    const std::size_t first = rt::instring(mark, text);
    // Positions count from 1, so the part before the delimiter is first - 1 characters long; e.g.
    // "12.3" gives first = 3 and the part "12".
    if (first != 0) {
        GLO_EXPLODE[0] = text.substr(0, first - 1);
    }
    // The rest after the first delimiter (the whole text when there is none), padded and cut
    // to the working text's 1024 characters.
    const rt::String<1024> rest(first == 0 ? text : text.substr(first - 1 + mark.size()));
    std::string_view remaining = rest.view();
    for (std::size_t element = 1; element < GLO_EXPLODE.size(); ++element) {
        const std::size_t next = rt::instring(mark, remaining);
        if (next == 0) {
            // The last part is clipped of the trailing blanks that the 1024-character padding
            // added.
            GLO_EXPLODE[element] = rt::clip(remaining);
            return;
        }
        GLO_EXPLODE[element] = remaining.substr(0, next - 1);
        remaining = remaining.substr(next - 1 + mark.size());
    }
}
