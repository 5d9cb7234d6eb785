// DODAJKATEGORIJEPRIZNANJA: the 23 standard award categories, added after every login. A
// category whose number (or sex and number of donations) is taken already is left as it is.

#include "registers/award_categories.h"
#include "runtime/core/cp1250.h"
#include "services/datamodel/datamodel_tables.h"
#include "services/layouts/check_open.h"

#include <cstdint>

namespace {

struct StandardCategory {
    std::int32_t id;
    char sex;
    std::int32_t minimum; // KAT:MIN and KAT:KATOD
    std::uint16_t upTo;   // KAT:KATDO
    const char* description;
};

constexpr const char* badge = "značka s oznakom broja davanja krvi";
constexpr const char* smallSilver = "mali srebrni znak priznanja za VUZ";
constexpr const char* bigSilver = "veliki srebrni znak priznanja za VUZ";
constexpr const char* golden = "zlatni znak priznanja za VUZ";
constexpr const char* thanks = "zahvalnica VUZ za izvanredan uspjeh";

constexpr StandardCategory standardCategories[] = {
    {1, 'M', 1, 9, badge},       {2, 'M', 10, 19, badge},        {3, 'M', 20, 29, badge},
    {4, 'M', 30, 39, badge},     {5, 'M', 40, 49, badge},        {6, 'M', 50, 74, smallSilver},
    {7, 'M', 75, 99, bigSilver}, {8, 'M', 100, 124, golden},     {9, 'M', 125, 149, thanks},
    {10, 'M', 150, 199, thanks}, {11, 'M', 200, 299, thanks},    {12, 'Z', 1, 4, badge},
    {13, 'Z', 5, 9, badge},      {14, 'Z', 10, 19, badge},       {15, 'Z', 20, 24, badge},
    {16, 'Z', 25, 34, badge},    {17, 'Z', 35, 54, smallSilver}, {18, 'Z', 55, 74, bigSilver},
    {19, 'Z', 75, 99, golden},   {20, 'Z', 100, 124, thanks},    {21, 'Z', 125, 149, thanks},
    {22, 'Z', 150, 199, thanks}, {23, 'Z', 200, 299, thanks},
};

} // namespace

void DODAJKATEGORIJEPRIZNANJA() {
    // The table stays open on the thread; the use counter is not raised.
    CHECKOPEN(KATPRIZNANJA, 1);
    KATPRIZNANJA.clear();
    for (const auto& category : standardCategories) {
        KATPRIZNANJA->ID = category.id;
        KATPRIZNANJA->OPIS = rt::utf8ToCp1250(category.description);
        KATPRIZNANJA->SPOL = std::string(1, category.sex);
        KATPRIZNANJA->MIN = category.minimum;
        KATPRIZNANJA->KATOD = static_cast<std::uint16_t>(category.minimum);
        KATPRIZNANJA->KATDO = category.upTo;
        KATPRIZNANJA.add(); // a category that exists keeps its values
    }
}
