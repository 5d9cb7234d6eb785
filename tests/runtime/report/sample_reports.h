#pragma once

// Small reports that the tests print: a list of donations by town in millimetres, with a
// group break, group and report totals and page header and footer, spread over two pages.

#include "report_test_support.h"
#include "runtime/report/report.h"
#include "tests/support/cp.h"

#include <string>
#include <vector>

namespace report_test {

// Page header at the top, detail area from y 40 to 80, page footer at y 280 (all mm).
inline Layout townListLayout() {
    Layout layout;
    layout.title = "Town list";
    layout.unit = Unit::Millimetre;
    layout.paper = Paper::a4();
    layout.detailArea = {10, 40, 190, 40};
    layout.font = Font{"Arial", 10, black, {}};

    Control title = stringControl("title", {10, 10, 0, 0}, cp("Popis darivanja"));
    title.font = Font{"Arial CE", 14, black, FontStyle::fromNumber(700)};
    Control pageNumber = pageNumberControl("headerPage", {180, 10, 20, 6});
    pageNumber.align = Align::Right;
    layout.bands.push_back(
        placedBand("header", BandKind::PageHeader, {0, 0, 210, 30}, {title, pageNumber}));

    Control groupName = stringControl("town", {0, 0, 100, 6});
    groupName.font = Font{"Arial", 11, black, FontStyle::fromNumber(700)};
    layout.bands.push_back(detailBand("townHeader", 6, {groupName}));

    Control name = stringControl("name", {2, 0, 100, 5});
    name.font = Font{"Times New Roman", 10, Color::fromColorNumber(0x0000FF), {}};
    Control amount = stringControl("amount", {150, 0, 30, 5});
    amount.align = Align::Right;
    layout.bands.push_back(
        detailBand("detail", 5, {name, amount, lineControl("rowLine", {0, 5, 190, 0})}));

    layout.bands.push_back(
        detailBand("townFooter", 6,
                   {stringControl("townLabel", {2, 0, 40, 6}, cp("Ukupno mjesto:")),
                    totalControl("townCount", {110, 0, 20, 6},
                                 Total::countOf("amount", TotalReset::Group, "towns")),
                    totalControl("townSum", {150, 0, 30, 6},
                                 Total::sumOf("amount", TotalReset::Group, "towns"))}));

    layout.bands.push_back(
        detailBand("totals", 6,
                   {stringControl("totalLabel", {2, 0, 40, 6}, cp("Sveukupno:")),
                    totalControl("reportSum", {150, 0, 30, 6}, Total::sumOf("amount"))}));

    layout.bands.push_back(
        placedBand("footer", BandKind::PageFooter, {0, 280, 210, 5},
                   {stringControl("footerLabel", {150, 0, 20, 5}, cp("Stranica:")),
                    pageNumberControl("footerPage", {172, 0, 10, 5})}));

    layout.groups.push_back({"towns", "townHeader", "townFooter"});
    return layout;
}

struct Donation {
    std::string town;
    std::string name;
    std::string amount;
};

inline std::vector<Donation> townDonations() {
    return {{"Čakovec", "Čop Ana", "10.50"},
            {"Čakovec", "Ćurić Ivo", "2"},
            {"Đakovo", "Žagar Šime", "7.25"},
            {"Đakovo", "Šarić Đuro", "nije broj"}};
}

// Prints the donations band by band as a program would, and ends the report.
inline void printTownList(Report& report, const std::vector<Donation>& donations) {
    report.open();
    for (const Donation& donation : donations) {
        report.setGroupKey("towns", cp(donation.town));
        report.setText("town", cp(donation.town));
        report.setText("name", cp(donation.name));
        report.setText("amount", cp(donation.amount));
        report.print("detail");
    }
    report.endGroups();
    report.print("totals");
    report.close();
}

} // namespace report_test
