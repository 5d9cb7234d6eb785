#include "services/messages/standard_messages.h"

#include "runtime/core/cp1250.h"
#include "runtime/core/croatian_case.h"
#include "runtime/core/text.h"
#include "runtime/ui/message_box.h"

#include <array>

namespace services {

namespace {

namespace button = rt::ui::button;
using rt::ui::Icon;

// When a message has two forms, which one applies.
enum class Condition {
    ErrorIsNoneOr89, // the error described is 0 or 89 "Record Changed By Another Station"
    Text1IsDown,     // the first text is "Down" (trailing blanks aside)
    Text1IsPut,      // the first text is "Put" (trailing blanks aside)
};

// Caption and text in UTF-8. In the text {E} stands for the error text, {T1} and {T2} for the
// two texts as passed and {t1} for the first text in lower case.
struct Wording {
    std::string_view caption;
    std::string_view text;
};

struct Alternative {
    Condition when;
    Wording wording;
};

struct MessageRow {
    int id;
    Wording wording;
    Icon icon;
    int buttons;
    int defaultButton;
    std::optional<Alternative> alternative = std::nullopt;
    std::string_view haltText = {}; // the program ends after the box (UTF-8)
    int continueAnswer = 0;         // ...unless this was the answer
    bool answerMatters = true;
};

constexpr int ok = button::ok;
constexpr int yesNo = button::yes + button::no;
constexpr int yesNoCancel = button::yes + button::no + button::cancel;
constexpr int okCancel = button::ok + button::cancel;
constexpr int retryCancel = button::retry + button::cancel;
constexpr Icon exclamation = Icon::Exclamation;
constexpr Icon question = Icon::Question;

// clang-format off
const std::array<MessageRow, 38> messages{{
    {1, {"Neispravna datoteka",
         "Greška : ({E}) kod pregleda datoteke {T1}.  Pritisnite  OK za izlazak."},
     exclamation, ok, button::ok, std::nullopt, "Neispravna datoteka !"},
    {2, {"Neispravan kljuć datoteke",
         "{T1} Kljuć datoteke je neispravan. Dali želite da se kreira novi kljuć?"},
     question, yesNo, button::yes, std::nullopt, "Neispravan kljuć!", button::yes},
    {3, {"Greška repariranja ključeva datoteke",
         "Greška : ({E}) repariranja ključeva za {T1}.  Pritisnite  OK za izlazak. "},
     exclamation, ok, button::ok, std::nullopt, "Greška kod izrade ključeva!"},
    {4, {"Greška kod kreiranja ",
         "Greška: ({E}) kod kreiranja {T1}.  Pritisnite  OK za izlazak. "},
     exclamation, ok, button::ok, std::nullopt, "Greška kod kreiranja!"},
    {5, {"Greška kod kreiranja datoteke ",
         "Greška: ({E}) kod kreiranja, otvaranja  datoteke:{T1}.  Pritisnite  OK za izlazak , "
         "provjerite server ,"},
     exclamation, ok, button::ok, std::nullopt, "Greška kod kreiranja datoteke!"},
    {6, {"Procedura nije dostupna",
         "Procedura  {T1} nije dostupna provjerite kod programera da je ukljući."},
     exclamation, ok, button::ok},
    {7, {"",
         "Ne mogu pročitati kljuć datoteke .  Grečka: {E}.  Unos prekinut"},
     exclamation, ok, button::ok},
    {8, {"Greška veličine",
         "Vrijednost od {T1} mora biti manja od  {T2}."},
     exclamation, ok, button::ok},
    {9, {" Greška veličine",
         "Vrijednost od  {T1} mora biti veća od  {T2}."},
     exclamation, ok, button::ok},
    {10, {"Range Error",
          " Vrijednost od  {T1} mora biti  između  {T2}."},
     exclamation, ok, button::ok},
    {11, {"Field Contents Error",
          "The value for {T1} must be found in the {T2} file."},
     exclamation, ok, button::ok},
    {12, {"Referential Integrity Update Error",
          "This record is referenced from the file {T1}.  Linking field(s) have been restricted "
          "from change and have been reset to original values."},
     exclamation, ok, button::ok},
    {13, {" Zabranjeno brisanje",
          "Podatak je povezan sa drugom bazom  {T1}.  Ne možete brisati dok postoje podaci "
          "povezani sa datotekom Povezanos postoji ."},
     exclamation, ok, button::ok},
    {14, {"Record Insert Error",
          "An error was experienced during the update of record.  Error: {E}."},
     exclamation, ok, button::ok},
    {15, {"Update Operation Error",
          "An error ({E}) was experienced when attempting to update a record from the file.  "
          "Probable Cause: {T1}."},
     exclamation, ok, button::ok,
     Alternative{Condition::ErrorIsNoneOr89,
                 {"Update Operation Error", "This record was changed by another station."}}},
    {16, {"Record Update Error",
          "An error was experienced changing this record.  Do you want to try to save again?"},
     exclamation, yesNoCancel, button::cancel},
    {17, {"Delete Operation Error",
          "An error ({E}) was experienced when attempting to delete a record from the file {T1}."},
     exclamation, ok, button::ok},
    {18, {"Record Update Error",
          "An error was experienced deleting this record.  Do you want to try to save again?"},
     exclamation, yesNoCancel, button::cancel},
    {19, {"Upozorenje", "Nemate ovlastenje za unos podataka..."}, exclamation, ok, button::ok},
    {20, {"Upozorenje", "Nemate ovlastenje za promjenu podataka..."}, exclamation, ok, button::ok},
    {21, {"Upozorenje", "Nemate ovlastenje za brisanje podataka..."}, exclamation, ok, button::ok},
    {22, {" Kreiranje datoteke onemogućeno",
          "Datoteka {T1}nije porinađena, i kreiranje datoteke nije moguće.  Pritisnite  OK za "
          "izlaz  iz aplikacije.(Provjerite pristup serveru .)  "},
     exclamation, ok, button::ok, std::nullopt, "File Creation Error!"},
    {23, {"Odustajanje", "Dali ste sigurni da zelite odustati?"}, question, yesNo, button::no},
    {24, {"Ne može se unjeti dva ista podatka",
          "Postoji već upisan slog pod tim kljućem  Kljuc:{T1}"},
     exclamation, ok, button::ok},
    {25, {"Automatska dodjela broja nije uspjela ",
          " Pokušaj automatskog dodavanja broja sloga je propao-  , pogrešan .  Greška: {E}."},
     exclamation, retryCancel, button::cancel},
    {26, {"Greška kod otvaranja ",
          "{T1} Greška kod učitavanja datoteke.  Greška: {E}."},
     exclamation, ok, button::ok},
    {27, {" Opozov zahtjeva",
          "Dali ste sigurni da želite stopirati učitavnje datoteke {T1}?"},
     question, okCancel, button::cancel},
    {28, {"Greška kod učitavanja datoteke.",
          "{T1} Greška kod učitavanja datoteke.  Datoteka koju ste zatrazili je prazna ."},
     exclamation, ok, button::ok},
    {29, {"Početak datoteke",
          "Na početku datoteke ste  .  Dali želite startati ponovo od kraja datoteke ?"},
     question, yesNo, button::yes,
     Alternative{Condition::Text1IsDown,
                 {"Kraj datoteke",
                  "Došli ste do kraja datoteke.  Dali želite startati ponovo od početka?"}}},
    {30, {"Nemate dozvolljen pristup datoteci",
          "Datoteku: ({T1}) ne mogu otvoriti   Greska: {E}."},
     exclamation, ok, button::ok},
    {31, {"Process DELETE Error",
          "An error was experienced when deleting a record from the {T2} file.  Error: {E}"},
     exclamation, ok, button::ok,
     Alternative{Condition::Text1IsPut,
                 {"Process PUT Error",
                  "An error was experienced when making changes to the {T2} file.  Error: {E}"}}},
    {32, {"Potvrda brisanja",
          "Vi'ste oznacili slog za brisanje.  Pritisnite  OK da potvrdite brisanje oznacenog "
          "sloga."},
     question, okCancel, button::cancel},
    {33, {"Update Cancelled", "Dali želite spremitit promjenu na slogu?"},
     question, yesNoCancel, button::no},
    {34, {"Transaction Framing Error",
          "Error: ({E}) attempting to frame the {t1} transaction on {T2}.  {T1} transaction "
          "cancelled."},
     exclamation, ok, button::ok, std::nullopt, {}, 0, false},
    {35, {"Greška pristua slogu",
          "Greška: ({E}) kod pokušaja pristupa slogu sa {T1} datoteke.  Povratak u  predhodni "
          "prozor."},
     exclamation, ok, button::ok, std::nullopt, {}, 0, false},
    {36, {"Greška kod pogleda",
          "Greška: ({E}) kod pokušaja otvaranja tekućeg pregleda . Filter i područje prikaza "
          "nije uključeno."},
     exclamation, ok, button::ok, std::nullopt, {}, 0, false},
    {37, {"Record Added", "Upis je izvršen , dali želite upisati sljedeći sloga?"},
     question, yesNo, button::yes},
    {38, {"Record Was Not Updated",
          "This record was changed by another station. Those changes will now be displayed. Use "
          "the Ditto Button or Ctrl+' to recall your changes."},
     exclamation, ok, button::ok},
}};
// clang-format on

bool holds(Condition condition, const MessageValues& values) {
    switch (condition) {
    case Condition::ErrorIsNoneOr89:
        return values.errorCode == 0 || values.errorCode == 89;
    case Condition::Text1IsDown:
        return rt::equalsClipped(values.text1, "Down");
    case Condition::Text1IsPut:
        return rt::equalsClipped(values.text1, "Put");
    }
    return false;
}

// The template (Windows-1250 by now) with its placeholders filled in.
std::string fill(std::string_view pattern, const MessageValues& values) {
    std::string out;
    std::size_t at = 0;
    while (at < pattern.size()) {
        const std::size_t open = pattern.find('{', at);
        if (open == std::string_view::npos) {
            out += pattern.substr(at);
            break;
        }
        out += pattern.substr(at, open - at);
        const std::size_t close = pattern.find('}', open);
        const std::string_view name = pattern.substr(open + 1, close - open - 1);
        if (name == "E") {
            out += values.errorText;
        } else if (name == "T1") {
            out += values.text1;
        } else if (name == "T2") {
            out += values.text2;
        } else if (name == "t1") {
            out += rt::lower(values.text1);
        }
        at = close + 1;
    }
    return out;
}

} // namespace

std::optional<ComposedMessage> composeStandardMessage(int id, const MessageValues& values) {
    if (id < firstStandardMessage || id > lastStandardMessage) {
        return std::nullopt;
    }
    const MessageRow& row = messages[static_cast<std::size_t>(id - 1)];
    const Wording& wording = row.alternative && holds(row.alternative->when, values)
                                 ? row.alternative->wording
                                 : row.wording;
    ComposedMessage message;
    message.caption = rt::utf8ToCp1250(wording.caption);
    message.text = fill(rt::utf8ToCp1250(wording.text), values);
    message.icon = row.icon;
    message.buttons = row.buttons;
    message.defaultButton = row.defaultButton;
    if (!row.haltText.empty()) {
        message.haltText = rt::utf8ToCp1250(row.haltText);
    }
    message.continueAnswer = row.continueAnswer;
    message.answerMatters = row.answerMatters;
    return message;
}

} // namespace services
