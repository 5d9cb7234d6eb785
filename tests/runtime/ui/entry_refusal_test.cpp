// What a person is told about a text that an entry's picture does not take: for each kind of
// picture and each fault, the field's name, the text typed and what is wrong with it.

#include "runtime/core/cp1250.h"
#include "runtime/core/date.h"
#include "runtime/ui/entry_refusal.h"

#include <gtest/gtest.h>

namespace {

std::string utf8(const std::string& cp1250) {
    return rt::cp1250ToUtf8(cp1250);
}

TEST(EntryRefusalTest, EachFaultIsToldWithTheFieldAndTheTextTyped) {
    const rt::FixedClockForTests clock(rt::dayNumberOf(2026, 6, 15));
    const struct {
        const char* field;
        const char* picture;
        const char* typed;
        const char* told; // "" nothing is told
    } cases[] = {
        {"&Mb:", "@n013b", "MB1001",
         "U polju \"Mb\" nije broj: \"MB1001\"|Upišite broj, bez slova."},
        {"Prebivalište:", "@n05", "1X",
         "U polju \"Prebivalište\" nije broj: \"1X\"|Upišite broj, bez slova."},
        {"", "@n10.2", "12,5x", "Upisano nije broj: \"12,5x\"|Upišite broj, bez slova."},
        {"Broj:", "@n3", "11", "U polju \"Broj\" broj je izvan dopuštenog raspona: \"11\""},
        {"Datum rođenja:", "@d06.b", "30.02.2024",
         "U polju \"Datum rođenja\" nije datum: \"30.02.2024\"|Mjesec 02.2024 ima 29 dana, ne 30."},
        {"Datum rođenja:", "@d06.b", "29.02.2023",
         "U polju \"Datum rođenja\" nije datum: \"29.02.2023\"|Mjesec 02.2023 ima 28 dana, ne 29."},
        {"Datum:", "@d06.", "01.01.1800",
         "U polju \"Datum\" nije datum: \"01.01.1800\"|Godina 1800 nije između 1801 i 9999."},
        {"Datum:", "@d06.", "15.13.1990",
         "U polju \"Datum\" nije datum: \"15.13.1990\"|Mjesec 13 ne postoji."},
        {"Datum:", "@d06.", "sutra",
         "U polju \"Datum\" nije datum: \"sutra\"|Upišite dan, mjesec i godinu, npr. 15.03.1990."},
        {"Vrijeme:", "@t1", "25:99",
         "U polju \"Vrijeme\" nije vrijeme: \"25:99\"|Upišite sate i minute, npr. 09:30."},
        // A text picture takes any text: nothing to tell.
        {"Ime:", "@s20", "12x", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.picture) + " " + c.typed);
        EXPECT_EQ(utf8(rt::ui::refusalMessage(rt::utf8ToCp1250(c.field), c.typed, c.picture)),
                  c.told);
    }
}

} // namespace
