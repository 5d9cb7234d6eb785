#pragma once

// MSOFFICECLASS: the common base of the classes that drive an office application over OLE
// automation. Every operation composes command texts and hands them to the OLE container
// control of a window through three primitives (SENDCOMMAND, SETPROPERTY, GETPROPERTY),
// each of which puts the prefix set by WITH in front of the name. The virtual operations
// stand in their slot order; derived classes append theirs behind the last.
//
// Texts are Windows-1250 bytes; a text argument goes into a command exactly as passed,
// trailing blanks included, unless an operation says otherwise.

#include "runtime/automation/ole_container_host.h"
#include "runtime/core/fixed_text.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace vomar::office {

class MSOFFICECLASS {
public:
    MSOFFICECLASS() = default;
    virtual ~MSOFFICECLASS() = default;
    MSOFFICECLASS(const MSOFFICECLASS&) = delete;
    MSOFFICECLASS& operator=(const MSOFFICECLASS&) = delete;

    // The number by which the window knows its OLE container control.
    std::int32_t CONTROL = 0;
    // The answer of the last selection command of the spreadsheet class.
    rt::CString<20> OBJECT;
    // The prefix put in front of every property name.
    rt::CString<256> SWITH;
    // The window that holds the control (not owned).
    rt::automation::OleContainerHost* WINDOW = nullptr;

    virtual void ACTIVATE();
    virtual void COPY();
    virtual void CUT();
    virtual void ENDWITH();
    virtual std::int32_t GETALIGNMENT() = 0;
    virtual std::int32_t GETBOLD();
    virtual std::int32_t GETDISPLAYALERTS();
    virtual rt::String<255> GETFONT();
    virtual std::int32_t GETFONTCOLOR();
    virtual std::int32_t GETFONTSIZE();
    virtual std::int32_t GETITALIC();
    virtual rt::String<255> GETPROPERTY(std::string_view property);
    virtual std::int32_t GETUNDERLINE();
    virtual std::int32_t GETVERSION();
    virtual std::int32_t GETVISIBLE();
    virtual void INIT(rt::automation::OleContainerHost* window, std::int32_t control,
                      std::uint8_t start, std::uint8_t activate, std::uint8_t visible);
    virtual bool ISRUNNING();
    virtual void MAXIMIZE();
    virtual void MINIMIZE();
    virtual void PASTE();
    virtual void QUIT();
    virtual void RUNMACRO(std::string_view macroname);
    virtual void SENDCOMMAND(std::string_view olecommand);
    virtual void SETALIGNMENT(std::uint8_t justification) = 0;
    virtual void SETBOLD(std::uint8_t state);
    virtual void SETDISPLAYALERTS(std::uint8_t state);
    virtual void SETFONT(std::string_view fontname);
    virtual void SETFONTCOLOR(std::int32_t fontcolor);
    virtual void SETFONTSIZE(std::int16_t fontsize);
    virtual void SETFORMAT(std::string_view fontname, std::int16_t fontsize, std::int32_t fontcolor,
                           std::uint8_t bold, std::uint8_t italic, std::uint8_t justification);
    virtual void SETITALIC(std::uint8_t state);
    virtual void SETPROPERTY(std::string_view property, std::string_view value);
    virtual void SETREPORTEXCEPTION(std::uint8_t state);
    virtual void SETSCREENUPDATING(std::uint8_t state);
    virtual void SETUNDERLINE(std::uint8_t state);
    virtual void SETVISIBLE(std::uint8_t state);
    virtual void START();
    virtual void WITH(std::string_view with);

    // The automation errors of the bound control so far (0 without a control) and the text
    // of the last: a caller compares the count before and after its calls to learn whether
    // they did what it asked.
    std::size_t errorCount() const;
    std::string lastError() const;
    // Whether the bound control shows its automation errors as they happen (SETREPORTEXCEPTION).
    bool reportsErrors() const;

protected:
    // The container of the bound control, or nullptr (no window, no such control).
    rt::automation::OleContainer* container() const;
    // A number as it goes into a command: plain decimal, a minus sign when negative.
    static std::string number(long long value) { return std::to_string(value); }
    // The truth value the base operations send: "1" when not 0, else "0".
    static std::string truth(long long value) { return value != 0 ? "1" : "0"; }
    // An answer taken as a number: the whole part of a leading number, 0 for other texts.
    static std::int32_t answerNumber(std::string_view answer);
    // Reads a name as a number (the getters' rule).
    std::int32_t readNumber(std::string_view property);
};

// A text with each double quote written twice, for a file name that goes between the
// double quotes of a command.
std::string doubledQuotes(std::string_view text);

} // namespace vomar::office
