// What a person is told about a text that an entry's picture does not take: for each kind of
// picture and each fault, the field's name, the text typed and what is wrong with it.

#include "runtime/core/cp1250.h"
#include "runtime/core/date.h"
#include "runtime/ui/entry_refusal.h"

#include <cstdint>
#include <gtest/gtest.h>

namespace {

// Messages come back in code page 1250 while the expected texts here are UTF-8, so results are
// converted before they are compared.
std::string utf8(const std::string& cp1250) {
    return rt::cp1250ToUtf8(cp1250);
}

// The clock is fixed at 15.06.2026, so the future-date case and the limit it tells do not depend
// on the day the test runs.
TEST(EntryRefusalTest, EachFaultIsToldWithTheFieldAndTheTextTyped) {
    const rt::FixedClockForTests clock(rt::dayNumberOf(2026, 6, 15));
    const struct {
        const char* field;
        const char* picture;
        const char* typed;
        // A told text is a headline, then a bar and a hint when there is one. The field name
        // appears without its ampersand and colon. With no field name the headline opens with
        // "Upisano" instead. A date hint states the real length of the month, so 30.02.2024 is
        // told that the month has 29 days. The digit limit tells the count typed, so 24 digits
        // against 13.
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
        // Numbers the field cannot take as typed, each with what it takes.
        {"OIB:", "@n011b", "01234-567896",
         "U polju \"OIB\" nije broj: \"01234-567896\"|Upišite samo znamenke, bez crtica u broju."},
        {"OIB:", "@n011b", "012345678901",
         "U polju \"OIB\" ima previše znamenki: \"012345678901\"|"
         "Upisano je 12 znamenki, polje ih prima najviše 11."},
        {"Mb:", "@n013b", "123456789012345678901234",
         "U polju \"Mb\" ima previše znamenki: \"123456789012345678901234\"|"
         "Upisano je 24 znamenki, polje ih prima najviše 13."},
        {"Broj davanja u programu:", "@n3", "1000",
         "U polju \"Broj davanja u programu\" broj je prevelik: \"1000\"|"
         "Najveći broj koji polje prima je 999."},
        {"Broj davanja u programu:", "@n3", "2,5",
         "U polju \"Broj davanja u programu\" nije cijeli broj: \"2,5\"|"
         "Polje prima samo cijele brojeve."},
        {"Broj davanja u programu:", "@n3", "-5",
         "U polju \"Broj davanja u programu\" ne može biti negativan broj: \"-5\"|"
         "Polje prima brojeve od 0 do 999."},
        {"Iznos:", "@n9.2", "1,5",
         "U polju \"Iznos\" nije broj: \"1,5\"|Upišite broj kao npr. 1234.50."},
        // A date after today in a field that takes none.
        {"Datum rođenja:", "@d06.b", "16.06.2026",
         "U polju \"Datum rođenja\" datum je u budućnosti: \"16.06.2026\"|"
         "Polje prima datume do danas, 15.06.2026."},
        // A text picture takes any text: nothing to tell.
        {"Ime:", "@s20", "12x", ""},
    };
    // Each case is traced by its picture and text. Field names are converted to code page 1250
    // before the call, because the messages are built in that code page.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.picture) + " " + c.typed);
        // Only the fields labelled as birth dates get the up-to-today bound; every other field
        // gets Any, so 16.06.2026 is refused only there.
        const bool birthDate = std::string_view(c.field) == "Datum rođenja:";
        EXPECT_EQ(
            utf8(rt::ui::refusalMessage(rt::utf8ToCp1250(c.field), c.typed, c.picture,
                                        birthDate ? rt::DateBound::UpToToday : rt::DateBound::Any)),
            c.told);
    }
}

// A range passed beside the picture limits what the picture allows. A @n3 field held in one byte
// refuses 300 and names 255 as its largest value, and a negative number in an unsigned type is
// told with the type's whole span, 0 to 65535.
TEST(EntryRefusalTest, ANumberBeyondWhatTheFieldsTypeHoldsIsToldWithTheBound) {
    const struct {
        const char* picture;
        const char* typed;
        // Either the bounds of the field's type, taken from rangeOf, or an explicit minimum and
        // maximum.
        rt::ui::NumberRange range;
        const char* told;
    } cases[] = {
        {"@n3", "300", rt::ui::rangeOf<std::uint8_t>(),
         "U polju \"Broj\" broj je prevelik: \"300\"|Najveći broj koji polje prima je 255."},
        {"@n-7", "-40000", rt::ui::rangeOf<std::int16_t>(),
         "U polju \"Broj\" broj je premalen: \"-40000\"|"
         "Najmanji broj koji polje prima je -32768."},
        {"@n-7", "-5", rt::ui::rangeOf<std::uint16_t>(),
         "U polju \"Broj\" ne može biti negativan broj: \"-5\"|Polje prima brojeve od 0 do 65535."},
        // Within the type's bounds the number is not the type's to refuse.
        {"@n3",
         "11",
         {1, 10},
         "U polju \"Broj\" broj je prevelik: \"11\"|Najveći broj koji polje prima je 10."},
        {"@n3", "5", {1, 10}, "U polju \"Broj\" broj je izvan dopuštenog raspona: \"5\""},
    };
    // Every case uses the field "Broj:" with no date bound, so only the picture and the range
    // decide what is told.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.picture) + " " + c.typed);
        EXPECT_EQ(
            utf8(rt::ui::refusalMessage("Broj:", c.typed, c.picture, rt::DateBound::Any, c.range)),
            c.told);
    }
}

} // namespace
