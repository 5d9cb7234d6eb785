#pragma once

// A rendered report of a given number of A4 pages: "Stranica 3 od 12" and a name on page 3,
// for tests that show or print pages.

#include "runtime/core/cp1250.h"
#include "runtime/report/report.h"

#include <string>
#include <vector>

namespace testsupport {

inline std::string pageName(int page) {
    static const char* const names[] = {"Ana Horvat", "Ivo Babić", "Šime Žagar", "Đuro Čop"};
    return names[(page - 1) % 4];
}

// `count` A4 pages, one detail band each, drawn at `dotsPerInch`.
inline std::vector<rt::report::Page> reportPages(int count, int dotsPerInch = 150) {
    using namespace rt::report;
    Layout layout;
    layout.title = "Preview test";
    layout.unit = Unit::Millimetre;
    layout.paper = Paper::a4();
    layout.detailArea = {20, 30, 170, 240};
    Control title;
    title.name = "title";
    title.rect = {0, 0, 0, 0};
    title.font = Font{"Arial", 16, black, FontStyle::fromNumber(700)};
    Control name;
    name.name = "name";
    name.rect = {0, 20, 0, 0};
    Band band;
    band.name = "page";
    band.pageBreakAfter = true;
    band.controls = {title, name};
    layout.bands.push_back(band);

    Report report(layout, RenderOptions{dotsPerInch});
    report.open();
    for (int page = 1; page <= count; ++page) {
        report.setText("title",
                       "Stranica " + std::to_string(page) + " od " + std::to_string(count));
        report.setText("name", rt::utf8ToCp1250(pageName(page)));
        report.print("page");
    }
    report.close();
    return report.takePages();
}

} // namespace testsupport
