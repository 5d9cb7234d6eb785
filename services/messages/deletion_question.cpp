#include "services/messages/deletion_question.h"

#include "runtime/ui/message_box.h"

#include <algorithm>

namespace services {

bool deletionConfirmed(std::string_view question, std::string_view caption, rt::ui::Icon icon,
                       std::string_view buttonTexts) {
    const int buttons =
        1 + static_cast<int>(std::count(buttonTexts.begin(), buttonTexts.end(), '|'));
    return rt::ui::message(question, caption, icon, buttonTexts, buttons) == 1;
}

} // namespace services
