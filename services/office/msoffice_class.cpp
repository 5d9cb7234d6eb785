/*
 * Carries out the base office operations by joining the SWITH prefix to a name and handing it to
 * the OLE container that WINDOW resolves for CONTROL. GETPROPERTY turns the container's
 * no-interface answer into "0", and the numeric getters parse that answer with answerNumber.
 * Commands are sent as property reads whose answer is dropped. The container is looked up again on
 * every call, so before INIT binds a window and control, setters do nothing and getters answer 0.
 * WITH and ENDWITH set and clear the prefix that every later call carries.
 */
#include "services/office/msoffice_class.h"

#include "runtime/core/text.h"

#include <climits>

namespace vomar::office {

using rt::automation::OleContainer;
using rt::automation::RuntimeLockUse;

namespace {

constexpr std::int32_t englishUnitedStates = 1033;

} // namespace

// Copies the text and appends a second quote after each one, so a"b becomes a""b. There is no
// length limit, and the result grows by one character per quote beyond the reserved size.
std::string doubledQuotes(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    for (const char c : text) {
        result += c;
        if (c == '"') {
            result += '"';
        }
    }
    return result;
}

OleContainer* MSOFFICECLASS::container() const {
    // Without a window this is nullptr. With a window, the host decides, and it may also answer
    // nullptr for a control number it does not know.
    return WINDOW != nullptr ? WINDOW->oleContainer(CONTROL) : nullptr;
}

std::size_t MSOFFICECLASS::errorCount() const {
    const OleContainer* control = container();
    return control != nullptr ? control->errorCount() : 0;
}

std::string MSOFFICECLASS::lastError() const {
    const OleContainer* control = container();
    return control != nullptr ? control->lastError() : std::string();
}

bool MSOFFICECLASS::reportsErrors() const {
    const OleContainer* control = container();
    return control != nullptr && control->reportErrors();
}

// Parses with rt::valInteger into a long long and clamps to the int32 range. So "3000000000" gives
// INT32_MAX and "-3000000000" gives INT32_MIN instead of wrapping in the cast.
std::int32_t MSOFFICECLASS::answerNumber(std::string_view answer) {
    const long long value = rt::valInteger(answer);
    if (value > INT32_MAX) {
        return INT32_MAX;
    }
    if (value < INT32_MIN) {
        return INT32_MIN;
    }
    return static_cast<std::int32_t>(value);
}

std::int32_t MSOFFICECLASS::readNumber(std::string_view property) {
    return answerNumber(GETPROPERTY(property));
}

void MSOFFICECLASS::ACTIVATE() {
    SENDCOMMAND("Application.Activate");
}

void MSOFFICECLASS::COPY() {
    SENDCOMMAND("Selection.Copy");
}

void MSOFFICECLASS::CUT() {
    SENDCOMMAND("Selection.Cut");
}

void MSOFFICECLASS::ENDWITH() {
    SWITH.clear();
}

std::int32_t MSOFFICECLASS::GETBOLD() {
    return readNumber("Selection.Font.Bold");
}

std::int32_t MSOFFICECLASS::GETDISPLAYALERTS() {
    return readNumber("DisplayAlerts");
}

rt::String<255> MSOFFICECLASS::GETFONT() {
    return GETPROPERTY("Selection.Font.Name");
}

std::int32_t MSOFFICECLASS::GETFONTCOLOR() {
    return readNumber("Selection.Font.ColorIndex");
}

std::int32_t MSOFFICECLASS::GETFONTSIZE() {
    return readNumber("Selection.Font.Size");
}

std::int32_t MSOFFICECLASS::GETITALIC() {
    return readNumber("Selection.Font.Italic");
}

rt::String<255> MSOFFICECLASS::GETPROPERTY(std::string_view property) {
    // The prefix is joined without a separator: after WITH("ActiveDocument.") a read of "Name"
    // asks for "ActiveDocument.Name". The prefix must therefore carry its own trailing dot.
    const std::string name = std::string(SWITH.view()) + std::string(property);
    OleContainer* control = container();
    std::string answer = control != nullptr ? control->getProperty(name, RuntimeLockUse::release)
                                            : std::string(OleContainer::noInterfaceAnswer);
    // Matched without regard to case. Both a missing control and a no-interface answer from the
    // container come back as "0", which is why ISRUNNING and the numeric getters read 0 then.
    if (rt::equalsNoCase(answer, OleContainer::noInterfaceAnswer)) {
        answer = "0";
    }
    return rt::String<255>(answer);
}

std::int32_t MSOFFICECLASS::GETUNDERLINE() {
    return readNumber("Selection.Font.Underline");
}

std::int32_t MSOFFICECLASS::GETVERSION() {
    return readNumber("Application.Version");
}

std::int32_t MSOFFICECLASS::GETVISIBLE() {
    return readNumber("Visible");
}

void MSOFFICECLASS::INIT(rt::automation::OleContainerHost* window, std::int32_t control,
                         std::uint8_t start, std::uint8_t activate, std::uint8_t visible) {
    WINDOW = window;
    CONTROL = control;
    // WINDOW and CONTROL are set first because every later step finds the container through them.
    // START runs only when Application.Version reads 0. SETVISIBLE is always sent, so visible 0
    // hides the application.
    if (start != 0 && !ISRUNNING()) {
        START();
    }
    if (activate != 0) {
        ACTIVATE();
    }
    SETVISIBLE(visible);
}

bool MSOFFICECLASS::ISRUNNING() {
    return readNumber("Application.Version") != 0;
}

void MSOFFICECLASS::MAXIMIZE() {
    SETPROPERTY("Application.WindowState", number(1));
}

void MSOFFICECLASS::MINIMIZE() {
    SETPROPERTY("Application.WindowState", number(2));
}

void MSOFFICECLASS::PASTE() {
    SENDCOMMAND("Selection.Paste");
}

void MSOFFICECLASS::QUIT() {
    SENDCOMMAND("Quit");
    if (OleContainer* control = container()) {
        control->deactivate();
    }
}

void MSOFFICECLASS::RUNMACRO(std::string_view macroname) {
    // The macro name goes between the parentheses as passed, without added quotes, so any quoting
    // is up to the caller.
    SENDCOMMAND("Application.Run(" + std::string(macroname) + ")");
}

void MSOFFICECLASS::SENDCOMMAND(std::string_view olecommand) {
    // A read of a name that ends in a method runs it; the answer is taken as a number and
    // dropped.
    const std::string name = std::string(SWITH.view()) + std::string(olecommand);
    OleContainer* control = container();
    const std::string answer = control != nullptr
                                   ? control->getProperty(name, RuntimeLockUse::release)
                                   : std::string(OleContainer::noInterfaceAnswer);
    // The no-interface answer is not replaced by "0" as it is in GETPROPERTY; the parsed value is
    // dropped either way.
    static_cast<void>(answerNumber(answer));
}

void MSOFFICECLASS::SETBOLD(std::uint8_t state) {
    SETPROPERTY("Selection.Font.Bold", truth(state));
}

void MSOFFICECLASS::SETDISPLAYALERTS(std::uint8_t state) {
    SETPROPERTY("DisplayAlerts", truth(state));
}

void MSOFFICECLASS::SETFONT(std::string_view fontname) {
    SETPROPERTY("Selection.Font.Name", fontname);
}

// The base sends nothing for a colour, so SETFORMAT's colour step has an effect only through an
// override such as MSWORDCLASS::SETFONTCOLOR.
void MSOFFICECLASS::SETFONTCOLOR(std::int32_t) {}

void MSOFFICECLASS::SETFONTSIZE(std::int16_t fontsize) {
    SETPROPERTY("Selection.Font.Size", number(fontsize));
}

void MSOFFICECLASS::SETFORMAT(std::string_view fontname, std::int16_t fontsize,
                              std::int32_t fontcolor, std::uint8_t bold, std::uint8_t italic,
                              std::uint8_t justification) {
    // A name that rt::clip leaves empty keeps the current font, and justification 0 keeps the
    // current alignment. Size, bold, italic and colour are always sent. The calls are virtual, so
    // a derived class's versions run.
    if (!rt::clip(fontname).empty()) {
        SETFONT(fontname);
    }
    SETFONTSIZE(fontsize);
    SETBOLD(bold);
    SETITALIC(italic);
    SETFONTCOLOR(fontcolor);
    if (justification != 0) {
        SETALIGNMENT(justification);
    }
}

void MSOFFICECLASS::SETITALIC(std::uint8_t state) {
    SETPROPERTY("Selection.Font.Italic", truth(state));
}

void MSOFFICECLASS::SETPROPERTY(std::string_view property, std::string_view value) {
    const std::string name = std::string(SWITH.view()) + std::string(property);
    if (OleContainer* control = container()) {
        control->setProperty(name, value, RuntimeLockUse::release);
    }
}

void MSOFFICECLASS::SETREPORTEXCEPTION(std::uint8_t state) {
    if (OleContainer* control = container()) {
        control->setReportErrors(state != 0);
    }
}

void MSOFFICECLASS::SETSCREENUPDATING(std::uint8_t state) {
    SETPROPERTY("ScreenUpdating", truth(state));
}

void MSOFFICECLASS::SETUNDERLINE(std::uint8_t state) {
    SETPROPERTY("Selection.Font.Underline", truth(state));
}

void MSOFFICECLASS::SETVISIBLE(std::uint8_t state) {
    SETPROPERTY("Visible", truth(state));
}

void MSOFFICECLASS::START() {
    if (OleContainer* control = container()) {
        control->setLocale(englishUnitedStates);
    }
}

void MSOFFICECLASS::WITH(std::string_view with) {
    // The prefix is clipped with rt::clip and cut to 255 characters so that it fits the 256-place
    // SWITH. ENDWITH clears it again.
    SWITH = rt::clip(with).substr(0, 255);
}

} // namespace vomar::office
