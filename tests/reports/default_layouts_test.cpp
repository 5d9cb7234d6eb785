// The column layouts shipped with the program: the record made from a list's columns (titles,
// widths fitted to the content, date pictures, alignment, totals, paper and ratio), the
// install that adds what an office lacks and never touches what it has, and a layout for
// every list of the shipped menu.

#include "reports/lists/list_layouts.h"
#include "reports/lists/report_codes.h"
#include "reports/report_menu.h"
#include "reports/view/default_layouts.h"
#include "reports/view/list_format.h"
#include "runtime/core/cp1250.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "services/layouts/table_use.h"
#include "tests/runtime/files/temp_folder.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <sstream>

namespace {

using reports::ColumnKind;
using reports::ShippedColumn;
using reports::ShippedLayout;

std::string cp(std::string_view utf8) {
    return rt::utf8ToCp1250(utf8);
}

TEST(ShippedLayoutRecord, TitlesWidthsPicturesAlignmentAndTotals) {
    const ShippedLayout layout{"Solvara_PRIMJER",
                               {{"Rb.", 5, ColumnKind::Number},
                                {"Prezime i ime", 28},
                                {"Datum rođenja", 10, ColumnKind::Date},
                                {"Broj davanja", 5, ColumnKind::Total}}};
    const QxispisRecord r = reports::shippedLayoutRecord(layout);
    EXPECT_EQ(r.QXPROC.clipped(), "Solvara_PRIMJER");
    EXPECT_EQ(r.COLBROJ, 4);
    // Four units a character of the title or of a text, four and a half a digit of a number,
    // a date or a code, whichever is wider, and 8 more.
    EXPECT_EQ((std::vector<int>{r.COLSIRINA[0], r.COLSIRINA[1], r.COLSIRINA[2], r.COLSIRINA[3],
                                r.COLSIRINA[4]}),
              (std::vector<int>{31, 120, 60, 56, 0}));
    EXPECT_EQ(r.COLNAZIV[2].clipped(), cp("Datum rođenja"));
    EXPECT_EQ(r.COLPICTURE[2].clipped(), "@d06.b");
    EXPECT_EQ(r.COLPICTURE[1].clipped(), "");
    EXPECT_EQ(r.COLPOZ[0].clipped() + r.COLPOZ[1].clipped() + r.COLPOZ[2].clipped() +
                  r.COLPOZ[3].clipped(),
              "RLLR");
    EXPECT_EQ(r.COLSUM[3].clipped(), "1");
    EXPECT_EQ(r.COLSUM[0].clipped() + r.COLSUM[1].clipped() + r.COLSUM[2].clipped(), "");
    EXPECT_EQ(r.PAPIR.clipped(), "A4");
    EXPECT_EQ(r.OMJER.toString(), "0.40");
    EXPECT_EQ(r.FONTTYPE.clipped(), "Arial");
    EXPECT_EQ(r.FONTSIZE, 8);
    // The list format holds the same columns, so the data view applies the layout.
    const auto format = reports::parseFormat(r.QXSTRING.clipped());
    ASSERT_EQ(format.size(), 20U);
    EXPECT_EQ(format[2].header, cp("Datum rođenja"));
    EXPECT_EQ(format[2].picture, "@d06.b");
    EXPECT_EQ(format[3].align, rt::ui::Align::Right);
    EXPECT_EQ(format[4].width, 0);
    // A cell as the lists write a day number shows as a date; no date shows blank.
    EXPECT_EQ(rt::format(std::string_view("  67277"), r.COLPICTURE[2].clipped()), "10.03.1985");
    EXPECT_EQ(rt::trim(rt::format(std::string_view("  "), r.COLPICTURE[2].clipped())), "");
}

TEST(ShippedLayoutRecord, AWideListPrintsLandscapeAndATooWideOneSmaller) {
    struct Case {
        int columns;
        const char* paper;
        const char* ratio;
        int size;
    };
    for (const Case c :
         {Case{3, "A4", "0.40", 8}, Case{5, "A3", "0.40", 8}, Case{12, "A3", "0.18", 6}}) {
        ShippedLayout layout{"Solvara_SIROKI", {}};
        layout.columns.assign(static_cast<std::size_t>(c.columns), ShippedColumn{"Tekst", 30});
        const QxispisRecord r = reports::shippedLayoutRecord(layout);
        EXPECT_EQ(r.PAPIR.clipped(), c.paper) << c.columns;
        EXPECT_EQ(r.OMJER.toString(), c.ratio) << c.columns;
        EXPECT_EQ(r.FONTSIZE, c.size) << c.columns;
    }
}

// In a folder of its own made current, where the program keeps its layouts.
class InstallLayoutsTest : public ::testing::Test {
protected:
    void TearDown() override { rt::data::TableBase::closeAllOnThisThread(); }

    // Every layout record of the folder's QXISPIS: key and variant, and the record's bytes.
    static std::map<std::pair<std::string, int>, QxispisRecord> stored() {
        std::map<std::pair<std::string, int>, QxispisRecord> records;
        const shell::TableUse use(QXISPIS, 1, shell::TableUse::OpenOnly{});
        QXISPIS.set();
        while (QXISPIS.next()) {
            records[{QXISPIS->QXPROC.clipped(), QXISPIS->QXLOZINKA}] = *QXISPIS;
        }
        return records;
    }

    TempFolder folder;

private:
    CurrentFolder current_{folder.path()};
};

TEST_F(InstallLayoutsTest, AKeyTheOfficeHasIsKeptAndEveryOtherGetsMasterAndWorkingCopy) {
    const auto& shipped = reports::listLayouts();
    QxispisRecord own{};
    {
        const shell::TableUse use(QXISPIS, 1, shell::TableUse::OpenOnly{});
        own.QXPROC = "Solvara_ZUPANIJE";
        own.QXLOZINKA = 0;
        own.COLBROJ = 2;
        own.COLNAZIV[0] = "Moj naslov";
        *QXISPIS = own;
        ASSERT_TRUE(QXISPIS.add());
    }

    EXPECT_EQ(reports::installLayouts(shipped), static_cast<int>(shipped.size()) - 1);

    const auto records = stored();
    EXPECT_EQ(records.size(), 2 * (shipped.size() - 1) + 1);
    const QxispisRecord& kept = records.at({"Solvara_ZUPANIJE", 0});
    EXPECT_EQ(kept.COLBROJ, 2);
    EXPECT_EQ(kept.COLNAZIV[0].clipped(), "Moj naslov");
    EXPECT_EQ(kept.COLNAZIV[1].clipped(), "");
    EXPECT_EQ(kept.COLSIRINA[0], 0);
    EXPECT_EQ(kept.QXSTRING.clipped(), "");
    EXPECT_FALSE(records.contains({"Solvara_ZUPANIJE", 1})); // no master beside the office's own
    for (const ShippedLayout& layout : shipped) {
        if (layout.key == "Solvara_ZUPANIJE") {
            continue;
        }
        const QxispisRecord expected = reports::shippedLayoutRecord(layout);
        for (const int variant : {0, 1}) {
            const auto found = records.find({std::string(layout.key), variant});
            ASSERT_NE(found, records.end()) << layout.key << " " << variant;
            EXPECT_EQ(found->second.COLBROJ, expected.COLBROJ) << layout.key;
            EXPECT_EQ(found->second.COLNAZIV[1].clipped(), expected.COLNAZIV[1].clipped());
            EXPECT_EQ(found->second.QXSTRING.clipped(), expected.QXSTRING.clipped());
        }
    }

    // A second start adds nothing.
    EXPECT_EQ(reports::installLayouts(shipped), 0);
    EXPECT_EQ(stored().size(), records.size());
}

// The layout key of each code of the shipped menu that lists into the data view.
std::string keyOfCode(const std::string& code) {
    if (code == "KRIVIDATUMIDAVANJA") {
        return "Solvara_kontrola_datuma_davanja";
    }
    if (code == "KRIVIDATUMIPRIZNANJA") {
        return "Solvara_kontrola_datuma_priznanja";
    }
    if (code == "PRIZNANJA_KONTROLA") {
        return "Solvara_kontrola_priznanja";
    }
    return reports::layoutKeyOf(code);
}

TEST(ShippedLayouts, EveryListOfTheShippedMenuHasOneAndEveryKeyIsShippedOnce) {
    // The codes that fill the label file or the postcard queue open no data view.
    const std::set<std::string> noList = {"NALJEPNICA", "AKCIJA_DOPISNICE"};
    std::set<std::string> keys;
    for (const ShippedLayout& layout : reports::listLayouts()) {
        EXPECT_TRUE(keys.insert(std::string(layout.key)).second) << layout.key;
        EXPECT_LE(layout.key.size(), 35U) << layout.key;
        EXPECT_FALSE(layout.columns.empty()) << layout.key;
        EXPECT_LE(layout.columns.size(), 20U) << layout.key;
    }
    std::istringstream menu(reports::shippedMenuFile());
    int lists = 0;
    for (std::string line; std::getline(menu, line);) {
        std::vector<std::string> fields;
        std::stringstream parts(line);
        for (std::string field; std::getline(parts, field, '|');) {
            fields.push_back(std::string(rt::trim(field)));
        }
        if (fields.size() < 3 || line.starts_with(";") || fields[1].empty() ||
            noList.contains(fields[1])) {
            continue;
        }
        ++lists;
        EXPECT_TRUE(keys.contains(keyOfCode(fields[1]))) << fields[1];
    }
    EXPECT_EQ(lists, 27);
}

} // namespace
