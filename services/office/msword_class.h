#pragma once

// MSWORDCLASS: drives a word processor under the program identifier "Word.Application".
// Every operation composes command texts for the base primitives; a byte argument goes into
// a command as its number unless an operation sends it as a truth. The virtual operations
// follow the base operations in this order.

#include "services/office/msoffice_class.h"

namespace vomar::office {

// The text with every double quote doubled, within a buffer of 255 characters: a longer
// text is cut to 255, and a doubled quote pushes the rest one place right, the last
// character falling off when the buffer is full.
std::string QUOTEOT(std::string_view text);

class MSWORDCLASS : public MSOFFICECLASS {
public:
    // Overrides of the base.
    std::int32_t GETALIGNMENT() override;
    void SETALIGNMENT(std::uint8_t justification) override;
    void SETFONTCOLOR(std::int32_t fontcolor) override;
    void START() override;

    virtual std::uint8_t ADDMERGEFIELD(std::string_view psearch, std::string_view pfield,
                                       std::uint8_t pwhere, std::uint8_t matchcase,
                                       std::uint8_t matchwholeword, std::uint8_t matchwildcards,
                                       std::uint8_t startfrombeginning);
    virtual void CHECKGRAMMAR();
    virtual void CHECKSPELLING();
    virtual void CLOSEALLDOCS();
    virtual void CLOSEALLDOCS(std::uint8_t savechanges);
    virtual void CLOSEDOC();
    virtual void CLOSEDOC(std::uint8_t savechanges);
    virtual void CREATEDOC();
    virtual void CREATEDOC(std::string_view filename);
    virtual void CREATETABLE(std::int16_t style, std::int16_t lines, std::uint8_t autofit);
    virtual void CURSORDOWN(std::int16_t units, std::int16_t unit, std::uint8_t selecting);
    virtual void CURSORLEFT(std::int16_t units, std::int16_t unit, std::uint8_t selecting);
    virtual void CURSORRIGHT(std::int16_t units, std::int16_t unit, std::uint8_t selecting);
    virtual void CURSORUP(std::int16_t units, std::int16_t unit, std::uint8_t selecting);
    virtual bool EXECUTEMERGE(std::uint8_t showerrors, std::uint8_t supressblanklines);
    virtual rt::String<255> GETDEFAULTPATHS(std::uint8_t option);
    virtual rt::String<255> GETDOCUMENTNAME();
    virtual std::int32_t GETDOCUMENTVIEW();
    virtual std::int32_t GETDOCUMENTSCOUNT();
    virtual rt::String<255> GETEMAILADDRESSFIELD();
    virtual rt::String<255> GETEMAILSUBJECT();
    virtual rt::String<255> GETMERGESOURCE();
    virtual std::int32_t GETMERGETYPE();
    virtual void GOBOTTOM();
    virtual void GOTOP();
    virtual void INSERTIMAGE(std::string_view filename, std::uint8_t linktofile,
                             std::uint8_t savewithdocument);
    virtual void NEWPAGE();
    virtual void OPENDOC(std::string_view filename, std::uint8_t preadonly);
    virtual void OPENDOC(std::string_view filename, std::string_view password,
                         std::uint8_t preadonly);
    virtual void PAGESETUP(std::uint8_t papersize, std::uint8_t orientation);
    virtual void PRINTDOC(std::uint8_t pcopies, std::uint8_t pbackgroundprint);
    // The long form; its arguments after `pappend` may be left out (0 or an empty text).
    virtual void PRINTDOC(std::uint8_t pcopies, std::uint8_t pbackgroundprint, std::uint8_t pappend,
                          std::uint8_t prange = 0, std::string_view poutputfilename = {},
                          std::int32_t pfrom = 0, std::int32_t pto = 0, std::uint8_t pitem = 0,
                          std::string_view ppages = {}, std::uint8_t ppagetype = 0,
                          std::uint8_t pprinttofile = 0, std::uint8_t pcollate = 0);
    virtual std::string READTEXT(std::int32_t pstart, std::int32_t pend);
    virtual bool REPLACE(std::string_view search, std::string_view replace, std::uint8_t bookmark,
                         std::uint8_t w_where);
    virtual void SAVE();
    virtual void SAVE(std::string_view filename);
    virtual void SAVE(std::string_view filename, std::string_view password);
    virtual void SAVE(std::string_view filename, std::uint8_t format, std::string_view password,
                      std::string_view writepassword = {}, std::uint8_t recommendreadonly = 0);
    virtual bool SEARCH(std::string_view searchstring, std::uint8_t wrapaction,
                        std::uint8_t searchforward, std::uint8_t beginattop, std::uint8_t matchcase,
                        std::uint8_t matchwholeword, std::uint8_t matchwildcards,
                        std::uint8_t matchsoundslike, std::uint8_t matchallwordforms);
    virtual void SENDTEXT(std::string_view text);
    virtual void SETACTIVEDOCUMENT(std::int32_t indexdocument);
    virtual void SETDEFAULTPATHS(std::uint8_t option, std::string_view optionvalue);
    virtual void SETDOCUMENTVIEW(std::uint8_t documentview);
    virtual void SETEMAILADDRESSFIELD(std::string_view addressfield);
    virtual void SETEMAILSUBJECT(std::string_view mailsubject);
    virtual void SETFOOTER(std::string_view text, std::uint8_t justification,
                           std::string_view fontname, std::int16_t fontsize, std::uint8_t bold,
                           std::uint8_t italic, std::int32_t fontcolor);
    virtual void SETHEADER(std::string_view text, std::uint8_t justification,
                           std::string_view fontname, std::int16_t fontsize, std::uint8_t bold,
                           std::uint8_t italic, std::int32_t fontcolor);
    virtual void SETMARGINS(std::int16_t top, std::int16_t bottom, std::int16_t left,
                            std::int16_t right);
    virtual void SETMERGEOPTIONS(std::uint8_t destination, std::uint8_t supressblanklines);
    virtual void SETMERGERECORDS(std::int32_t pfrom, std::int32_t pto);
    virtual void SETMERGESOURCE(std::string_view sourcefile);
    virtual void SETMERGETYPE(std::uint8_t mergetype);

    // The word processor's colour index of a Windows colour value (0 for any other value).
    static std::int32_t colourIndexOf(std::int32_t colour);

private:
    void setSeekView(int view);
    void pageText(int seekView, std::string_view text, std::uint8_t justification,
                  std::string_view fontname, std::int16_t fontsize, std::uint8_t bold,
                  std::uint8_t italic, std::int32_t fontcolor);
    void moveCursor(const char* method, std::int16_t units, std::int16_t unit,
                    std::uint8_t selecting);
    void sendSaveAs(std::string_view filename, std::uint8_t format, std::string_view password,
                    std::string_view writepassword, std::uint8_t recommendreadonly);
};

} // namespace vomar::office
