#pragma once

// The two local catalogues of the schema tool, in the native single-file format in the
// current folder: TABLICE, one row per SQL table with the settings of its web data grid, and
// POLJA, one row per column.

#include "runtime/core/fixed_text.h"
#include "runtime/data/table.h"

#include <cstdint>

namespace generator {

// ---- TABLICE (prefix TB) ----

struct TabliceRecord {
    std::uint8_t OZN;             // mark: 1 marked
    rt::String<50> NAZIV;         // table name as in the database
    rt::String<100> OPIS;         // display name
    rt::String<255> DNO_TEXT;     // text at the bottom of the grid
    rt::String<1024> DNO_NAPOMEN; // note at the bottom
    std::int32_t BROJ_KOL_ZAG;    // header columns
    std::int32_t SIRINA;          // entry width
    std::int32_t VISINA;          // entry height
    std::int32_t VISINA_RP;
    std::int32_t SIRINA_RP;
    std::int32_t VISINA_ZAG; // header height
    std::int32_t VISINA_RED; // row height
    rt::String<20> FONT_ZAG;
    rt::String<20> FONT_RED;
    std::int32_t FONT_V_ZAG;
    std::int32_t FONT_V_RED;
    rt::String<100> SLIKA_ZAG;
    rt::String<20> BOJA_RED1;
    rt::String<20> BOJA_RED2;
    rt::String<20> FONT_S_ZAG;
    rt::String<20> FONT_S_REDA;
    rt::String<20> BROJ_REDOVA;
    rt::String<20> NAZIV_AKCIJE;
    std::uint8_t A_UNOS;
    std::uint8_t A_IZMJENA;
    std::uint8_t A_KOPI;
    std::uint8_t A_BRISI;
    rt::String<1024> MYSQL; // SQL statement of the grid
    rt::String<50> CSS;
    std::int32_t BROJ_KOL_A;
    std::uint8_t HTML;
    std::uint8_t EXCEL;
    std::uint8_t PDF;
    std::uint8_t FILTER;
    std::uint8_t HELP;
};

const rt::data::TableDeclaration& tabliceDeclaration();
extern rt::data::Table<TabliceRecord> TABLICE;
inline constexpr rt::data::Key<TabliceRecord> TB_KNAZIV{0};
inline constexpr rt::data::Key<TabliceRecord> TB_KOPIS{1};

// ---- POLJA (prefix POL) ----

struct PoljaRecord {
    std::uint8_t OZN;           // mark: 1 takes part in the spreadsheet export
    rt::String<50> TABLICA;     // the table of the column
    rt::String<100> NAZIVPOLJA; // display name, also the name the export selects
    rt::String<50> POLJE;       // column name as in the database
    rt::String<10> POZICIJA;    // "left" or "right"
    std::uint32_t SIRINA;       // display width
    std::uint32_t SIRINAUNOS;   // entry width
    rt::String<20> OZNAKA;      // "N" number, "T" text, "TA" long text
    rt::String<50> VRSTA;       // SQL type as the dump writes it
    rt::String<100> OPIS;
    rt::String<100> NAPOMENA;
    rt::String<100> VALIDACIJA;  // initial value
    rt::String<100> MYSQLOZNAKA; // the rest of the column's definition
};

const rt::data::TableDeclaration& poljaDeclaration();
extern rt::data::Table<PoljaRecord> POLJA;
inline constexpr rt::data::Key<PoljaRecord> POL_KTABLE{0};

} // namespace generator
