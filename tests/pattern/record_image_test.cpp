// Record images: only the declared fields make two records differ; a field is copied whole.

#include "pattern/record_image.h"
#include "runtime/data/field_access.h"
#include "services/datamodel/datamodel_tables.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {

using pattern::RecordImage;

TEST(RecordImageTest, RecordsDifferOnlyInTheirDeclaredFields) {
    const auto& decl = katpriznanjaDeclaration();
    KatPriznanjaRecord a{};
    KatPriznanjaRecord b{};
    rt::data::clearRecord(decl, reinterpret_cast<std::byte*>(&a));
    rt::data::clearRecord(decl, reinterpret_cast<std::byte*>(&b));
    const auto* pa = reinterpret_cast<const std::byte*>(&a);
    const auto* pb = reinterpret_cast<const std::byte*>(&b);
    EXPECT_TRUE(rt::data::sameRecord(decl, pa, pb));

    struct Case {
        const char* what;
        void (*change)(KatPriznanjaRecord&);
    };
    const Case cases[] = {
        {"a number", [](KatPriznanjaRecord& r) { r.MIN = 7; }},
        {"an unsigned short", [](KatPriznanjaRecord& r) { r.KATDO = 1; }},
        {"a text", [](KatPriznanjaRecord& r) { r.OPIS = "x"; }},
        {"the last byte of a text", [](KatPriznanjaRecord& r) { r.NAPOMENA.data[99] = 'z'; }},
    };
    for (const auto& c : cases) {
        KatPriznanjaRecord changed = a;
        c.change(changed);
        EXPECT_FALSE(rt::data::sameRecord(decl, pa, reinterpret_cast<const std::byte*>(&changed)))
            << c.what;
    }
}

TEST(RecordImageTest, CopyingAFieldLeavesTheOthers) {
    const auto& decl = katpriznanjaDeclaration();
    KatPriznanjaRecord from{};
    KatPriznanjaRecord to{};
    rt::data::clearRecord(decl, reinterpret_cast<std::byte*>(&from));
    rt::data::clearRecord(decl, reinterpret_cast<std::byte*>(&to));
    from.OPIS = "značka";
    from.MIN = 10;
    to.MIN = 3;
    rt::data::copyField(decl.field("KAT:OPIS"), reinterpret_cast<const std::byte*>(&from),
                        reinterpret_cast<std::byte*>(&to));
    EXPECT_EQ(to.OPIS, from.OPIS);
    EXPECT_EQ(to.MIN, 3);
}

TEST(RecordImageTest, AnUnknownFieldIsAnError) {
    EXPECT_THROW(katpriznanjaDeclaration().fieldIndex("KAT:NEMA"), std::out_of_range);
    EXPECT_EQ(katpriznanjaDeclaration().fieldIndex("kat:min"), 3U);
}

} // namespace
