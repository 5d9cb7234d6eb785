/*
 * Declares the two native catalogue tables. Each declaration is built once, on the first call of
 * its function, by a lambda that sets the label, prefix, driver and record size, lists every
 * record member under its prefixed field label, and adds the keys and the file name. The global
 * Table objects are constructed from the addresses of these declaration functions.
 */
#include "generator/catalog_files.h"

namespace generator {

namespace {

using rt::data::addKey;
using rt::data::field;
using rt::data::TableDeclaration;

} // namespace

const TableDeclaration& tabliceDeclaration() {
    // A function-local static is initialised once, on the first call, even when several threads
    // call at the same time.
    static const TableDeclaration decl = [] {
        TableDeclaration t;
        t.label = "TABLICE";
        t.prefix = "TB";
        t.driver = rt::data::DriverKind::Native;
        // The record size comes from the struct, while the field list is written by hand, so a
        // member added to TabliceRecord also needs its field entry here.
        t.recordSize = sizeof(TabliceRecord);
        using R = TabliceRecord;
        t.fields = {
            field("TB:OZN", &R::OZN),
            field("TB:NAZIV", &R::NAZIV),
            field("TB:OPIS", &R::OPIS),
            field("TB:DNO_TEXT", &R::DNO_TEXT),
            field("TB:DNO_NAPOMEN", &R::DNO_NAPOMEN),
            field("TB:BROJ_KOL_ZAG", &R::BROJ_KOL_ZAG),
            field("TB:SIRINA", &R::SIRINA),
            field("TB:VISINA", &R::VISINA),
            field("TB:VISINA_RP", &R::VISINA_RP),
            field("TB:SIRINA_RP", &R::SIRINA_RP),
            field("TB:VISINA_ZAG", &R::VISINA_ZAG),
            field("TB:VISINA_RED", &R::VISINA_RED),
            field("TB:FONT_ZAG", &R::FONT_ZAG),
            field("TB:FONT_RED", &R::FONT_RED),
            field("TB:FONT_V_ZAG", &R::FONT_V_ZAG),
            field("TB:FONT_V_RED", &R::FONT_V_RED),
            field("TB:SLIKA_ZAG", &R::SLIKA_ZAG),
            field("TB:BOJA_RED1", &R::BOJA_RED1),
            field("TB:BOJA_RED2", &R::BOJA_RED2),
            field("TB:FONT_S_ZAG", &R::FONT_S_ZAG),
            field("TB:FONT_S_REDA", &R::FONT_S_REDA),
            field("TB:BROJ_REDOVA", &R::BROJ_REDOVA),
            field("TB:NAZIV_AKCIJE", &R::NAZIV_AKCIJE),
            field("TB:A_UNOS", &R::A_UNOS),
            field("TB:A_IZMJENA", &R::A_IZMJENA),
            field("TB:A_KOPI", &R::A_KOPI),
            field("TB:A_BRISI", &R::A_BRISI),
            field("TB:MYSQL", &R::MYSQL),
            field("TB:CSS", &R::CSS),
            field("TB:BROJ_KOL_A", &R::BROJ_KOL_A),
            field("TB:HTML", &R::HTML),
            field("TB:EXCEL", &R::EXCEL),
            field("TB:PDF", &R::PDF),
            field("TB:FILTER", &R::FILTER),
            field("TB:HELP", &R::HELP),
        };
        // Keys are numbered in the order they are added: TB_KNAZIV is 0 and TB_KOPIS is 1 in the
        // header. Reordering these lines would change which key those constants select.
        addKey(t, "TB:KNAZIV", {"NAZIV"}, {});
        addKey(t, "TB:KOPIS", {"DNO_TEXT"}, {});
        // The file name is fixed and equal to the label, so the file is found by that name alone.
        t.name = [] { return std::string("TABLICE"); };
        return t;
    }();
    return decl;
}

rt::data::Table<TabliceRecord> TABLICE(&tabliceDeclaration);

const TableDeclaration& poljaDeclaration() {
    static const TableDeclaration decl = [] {
        TableDeclaration t;
        t.label = "POLJA";
        t.prefix = "POL";
        t.driver = rt::data::DriverKind::Native;
        t.recordSize = sizeof(PoljaRecord);
        using R = PoljaRecord;
        t.fields = {
            field("POL:OZN", &R::OZN),
            field("POL:TABLICA", &R::TABLICA),
            field("POL:NAZIVPOLJA", &R::NAZIVPOLJA),
            field("POL:POLJE", &R::POLJE),
            field("POL:POZICIJA", &R::POZICIJA),
            field("POL:SIRINA", &R::SIRINA),
            field("POL:SIRINAUNOS", &R::SIRINAUNOS),
            field("POL:OZNAKA", &R::OZNAKA),
            field("POL:VRSTA", &R::VRSTA),
            field("POL:OPIS", &R::OPIS),
            field("POL:NAPOMENA", &R::NAPOMENA),
            field("POL:VALIDACIJA", &R::VALIDACIJA),
            field("POL:MYSQLOZNAKA", &R::MYSQLOZNAKA),
        };
        // The only key of POLJA, number 0 (POL_KTABLE), groups columns by their table name.
        addKey(t, "POL:KTABLE", {"TABLICA"}, {});
        t.name = [] { return std::string("POLJA"); };
        return t;
    }();
    return decl;
}

rt::data::Table<PoljaRecord> POLJA(&poljaDeclaration);

} // namespace generator
