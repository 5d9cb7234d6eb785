// The 38 standard messages: caption, text, icon, buttons, default and the end of the program,
// composed with the texts "T1" and "T2" and the error text "E" (code 35).

#include "procedure_runner.h"
#include "runtime/ui/message_box.h"
#include "services/messages/standard_messages.h"

#include <gtest/gtest.h>

namespace {

using services::composeStandardMessage;
using services::MessageValues;
using services_test::cp;
using services_test::utf8;
namespace button = rt::ui::button;
using rt::ui::Icon;

constexpr int ok = button::ok;
constexpr int yes = button::yes;
constexpr int no = button::no;
constexpr int cancel = button::cancel;
constexpr int retry = button::retry;
constexpr Icon excl = Icon::Exclamation;
constexpr Icon ques = Icon::Question;

struct Expected {
    int id;
    const char* caption; // UTF-8
    const char* text;    // UTF-8
    Icon icon;
    int buttons;
    int defaultButton;
    const char* haltText = ""; // UTF-8; empty: the program goes on
};

// clang-format off
const Expected messages[] = {
    {1, "Neispravna datoteka", "Greška : (E) kod pregleda datoteke T1.  Pritisnite  OK za izlazak.", excl, ok, ok, "Neispravna datoteka !"},
    {2, "Neispravan kljuć datoteke", "T1 Kljuć datoteke je neispravan. Dali želite da se kreira novi kljuć?", ques, yes + no, yes, "Neispravan kljuć!"},
    {3, "Greška repariranja ključeva datoteke", "Greška : (E) repariranja ključeva za T1.  Pritisnite  OK za izlazak. ", excl, ok, ok, "Greška kod izrade ključeva!"},
    {4, "Greška kod kreiranja ", "Greška: (E) kod kreiranja T1.  Pritisnite  OK za izlazak. ", excl, ok, ok, "Greška kod kreiranja!"},
    {5, "Greška kod kreiranja datoteke ", "Greška: (E) kod kreiranja, otvaranja  datoteke:T1.  Pritisnite  OK za izlazak , provjerite server ,", excl, ok, ok, "Greška kod kreiranja datoteke!"},
    {6, "Procedura nije dostupna", "Procedura  T1 nije dostupna provjerite kod programera da je ukljući.", excl, ok, ok},
    {7, "", "Ne mogu pročitati kljuć datoteke .  Grečka: E.  Unos prekinut", excl, ok, ok},
    {8, "Greška veličine", "Vrijednost od T1 mora biti manja od  T2.", excl, ok, ok},
    {9, " Greška veličine", "Vrijednost od  T1 mora biti veća od  T2.", excl, ok, ok},
    {10, "Range Error", " Vrijednost od  T1 mora biti  između  T2.", excl, ok, ok},
    {11, "Field Contents Error", "The value for T1 must be found in the T2 file.", excl, ok, ok},
    {12, "Referential Integrity Update Error", "This record is referenced from the file T1.  Linking field(s) have been restricted from change and have been reset to original values.", excl, ok, ok},
    {13, " Zabranjeno brisanje", "Podatak je povezan sa drugom bazom  T1.  Ne možete brisati dok postoje podaci povezani sa datotekom Povezanos postoji .", excl, ok, ok},
    {14, "Record Insert Error", "An error was experienced during the update of record.  Error: E.", excl, ok, ok},
    {15, "Update Operation Error", "An error (E) was experienced when attempting to update a record from the file.  Probable Cause: T1.", excl, ok, ok},
    {16, "Record Update Error", "An error was experienced changing this record.  Do you want to try to save again?", excl, yes + no + cancel, cancel},
    {17, "Delete Operation Error", "An error (E) was experienced when attempting to delete a record from the file T1.", excl, ok, ok},
    {18, "Record Update Error", "An error was experienced deleting this record.  Do you want to try to save again?", excl, yes + no + cancel, cancel},
    {19, "Upozorenje", "Nemate ovlastenje za unos podataka...", excl, ok, ok},
    {20, "Upozorenje", "Nemate ovlastenje za promjenu podataka...", excl, ok, ok},
    {21, "Upozorenje", "Nemate ovlastenje za brisanje podataka...", excl, ok, ok},
    {22, " Kreiranje datoteke onemogućeno", "Datoteka T1nije porinađena, i kreiranje datoteke nije moguće.  Pritisnite  OK za izlaz  iz aplikacije.(Provjerite pristup serveru .)  ", excl, ok, ok, "File Creation Error!"},
    {23, "Odustajanje", "Dali ste sigurni da zelite odustati?", ques, yes + no, no},
    {24, "Ne može se unjeti dva ista podatka", "Postoji već upisan slog pod tim kljućem  Kljuc:T1", excl, ok, ok},
    {25, "Automatska dodjela broja nije uspjela ", " Pokušaj automatskog dodavanja broja sloga je propao-  , pogrešan .  Greška: E.", excl, retry + cancel, cancel},
    {26, "Greška kod otvaranja ", "T1 Greška kod učitavanja datoteke.  Greška: E.", excl, ok, ok},
    {27, " Opozov zahtjeva", "Dali ste sigurni da želite stopirati učitavnje datoteke T1?", ques, ok + cancel, cancel},
    {28, "Greška kod učitavanja datoteke.", "T1 Greška kod učitavanja datoteke.  Datoteka koju ste zatrazili je prazna .", excl, ok, ok},
    {29, "Početak datoteke", "Na početku datoteke ste  .  Dali želite startati ponovo od kraja datoteke ?", ques, yes + no, yes},
    {30, "Nemate dozvolljen pristup datoteci", "Datoteku: (T1) ne mogu otvoriti   Greska: E.", excl, ok, ok},
    {31, "Process DELETE Error", "An error was experienced when deleting a record from the T2 file.  Error: E", excl, ok, ok},
    {32, "Potvrda brisanja", "Vi'ste oznacili slog za brisanje.  Pritisnite  OK da potvrdite brisanje oznacenog sloga.", ques, ok + cancel, cancel},
    {33, "Update Cancelled", "Dali želite spremitit promjenu na slogu?", ques, yes + no + cancel, no},
    {34, "Transaction Framing Error", "Error: (E) attempting to frame the t1 transaction on T2.  T1 transaction cancelled.", excl, ok, ok},
    {35, "Greška pristua slogu", "Greška: (E) kod pokušaja pristupa slogu sa T1 datoteke.  Povratak u  predhodni prozor.", excl, ok, ok},
    {36, "Greška kod pogleda", "Greška: (E) kod pokušaja otvaranja tekućeg pregleda . Filter i područje prikaza nije uključeno.", excl, ok, ok},
    {37, "Record Added", "Upis je izvršen , dali želite upisati sljedeći sloga?", ques, yes + no, yes},
    {38, "Record Was Not Updated", "This record was changed by another station. Those changes will now be displayed. Use the Ditto Button or Ctrl+' to recall your changes.", excl, ok, ok},
};
// clang-format on

class StandardMessageTest : public ::testing::TestWithParam<Expected> {};

TEST_P(StandardMessageTest, IsComposedExactly) {
    const Expected& e = GetParam();
    const auto message = composeStandardMessage(e.id, MessageValues{"T1", "T2", "E", 35});
    ASSERT_TRUE(message.has_value());
    EXPECT_EQ(utf8(message->caption), e.caption);
    EXPECT_EQ(utf8(message->text), e.text);
    EXPECT_EQ(message->icon, e.icon);
    EXPECT_EQ(message->buttons, e.buttons);
    EXPECT_EQ(message->defaultButton, e.defaultButton);
    EXPECT_EQ(utf8(message->haltText.value_or("")), e.haltText);
    // The box shows the buttons in this order with the default button marked.
    const auto box = rt::ui::messageBoxSpec(message->text, message->caption, message->icon,
                                            message->buttons, message->defaultButton);
    EXPECT_EQ(box.buttons.at(static_cast<std::size_t>(box.defaultIndex)).value, e.defaultButton);
}

INSTANTIATE_TEST_SUITE_P(All, StandardMessageTest, ::testing::ValuesIn(messages),
                         [](const auto& info) {
                             return "Message" + std::to_string(info.param.id);
                         });

TEST(StandardMessageVariantsTest, Message15ShowsItsOwnTextForNoErrorOr89) {
    for (const int code : {0, 89}) {
        const auto message = composeStandardMessage(15, MessageValues{"naselja", "", "E", code});
        EXPECT_EQ(message->text, "This record was changed by another station.");
        EXPECT_EQ(message->caption, "Update Operation Error");
    }
}

TEST(StandardMessageVariantsTest, Message29AtTheEndWhenTheFirstTextIsDown) {
    const auto down = composeStandardMessage(29, MessageValues{"Down   ", "", "E", 0});
    EXPECT_EQ(down->caption, "Kraj datoteke");
    EXPECT_EQ(utf8(down->text),
              "Došli ste do kraja datoteke.  Dali želite startati ponovo od početka?");
    // Only trailing blanks are ignored.
    EXPECT_EQ(utf8(composeStandardMessage(29, MessageValues{"down", "", "E", 0})->caption),
              "Početak datoteke");
    EXPECT_EQ(utf8(composeStandardMessage(29, MessageValues{" Down", "", "E", 0})->caption),
              "Početak datoteke");
}

TEST(StandardMessageVariantsTest, Message31ForChangesWhenTheFirstTextIsPut) {
    const auto put = composeStandardMessage(31, MessageValues{"Put", "akcije", "E (40)", 40});
    EXPECT_EQ(put->caption, "Process PUT Error");
    EXPECT_EQ(put->text,
              "An error was experienced when making changes to the akcije file.  Error: E (40)");
}

TEST(StandardMessageVariantsTest, Message34NamesTheOperationInLowerCaseThenAsPassed) {
    const auto message = composeStandardMessage(34, MessageValues{"Delete", "zupanije", "E", 0});
    EXPECT_EQ(message->text, "Error: (E) attempting to frame the delete transaction on zupanije.  "
                             "Delete transaction cancelled.");
}

TEST(StandardMessageVariantsTest, TextsAreInsertedAsPassedWithTheirBlanks) {
    const auto message = composeStandardMessage(24, MessageValues{"  DA:KONTROLA  ", "", "", 0});
    EXPECT_EQ(message->text, cp("Postoji već upisan slog pod tim kljućem  Kljuc:  DA:KONTROLA  "));
}

TEST(StandardMessageVariantsTest, OnlyMessageTwoGoesOnAfterOneAnswer) {
    EXPECT_EQ(composeStandardMessage(2, {})->continueAnswer, button::yes);
    EXPECT_EQ(composeStandardMessage(1, {})->continueAnswer, 0);
    for (const int id : {34, 35, 36}) {
        EXPECT_FALSE(composeStandardMessage(id, {})->answerMatters);
    }
}

TEST(StandardMessageVariantsTest, IdsOutsideTheListHaveNoMessage) {
    EXPECT_FALSE(composeStandardMessage(0, {}).has_value());
    EXPECT_FALSE(composeStandardMessage(39, {}).has_value());
    EXPECT_FALSE(composeStandardMessage(-1, {}).has_value());
}

} // namespace
