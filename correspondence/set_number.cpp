/*
 * Checks a set or sheet number before it is stored. A number of 1 or more passes at once. A lower
 * number, for example 0, shows the refusal message with "0" and the field's name, moves the focus
 * to the field and answers false.
 */
#include "correspondence/set_number.h"

#include "runtime/core/cp1250.h"
#include "runtime/core/text.h"
#include "runtime/ui/entry_refusal.h"
#include "runtime/ui/message_box.h"
#include "runtime/ui/window.h"

#include <string>

namespace correspondence {

bool setNumberAboveZero(pattern::Form& form, std::string_view field, std::string_view name,
                        std::int64_t number) {
    if (number >= 1) {
        return true;
    }
    rt::ui::message(rt::utf8ToCp1250("U polju \"" + std::string(name) + "\" broj je premalen: \"" +
                                     rt::numberText(number) +
                                     "\"|Najmanji broj koji polje prima je 1."),
                    std::string(rt::ui::refusalCaption), rt::ui::Icon::Exclamation);
    form.window().select(form.controlOf(field));
    return false;
}

} // namespace correspondence
