#pragma once

// PROMJENE (prefix POV): the history's changes one changed column a row, as the server's view
// `vomar_povijest`.`promjene` reads them (history_schema.h), for the window "Povijest
// promjena". It is only read: the program's account cannot write the history.

#include "runtime/core/fixed_text.h"
#include "runtime/data/table.h"

#include <cstdint>
#include <string>

struct PromjeneRecord {
    std::uint32_t ID;       // the change (one row of the history)
    rt::String<64> BAZA;    // the register's database
    rt::String<64> TABLICA; // the table
    std::int32_t KLJUC;     // the row's key
    rt::String<1> RADNJA;   // I added, U changed, D deleted
    rt::String<26> VRIJEME; // the server's moment, "2024-03-05 14:07:31.123456"
    rt::String<100> KORISNIK;
    rt::String<100> STANICA;
    rt::String<100> RAZLOG;  // the batch job, if any
    rt::String<64> POLJE;    // the column
    rt::String<255> PRIJE;   // its value before (blank where it had none)
    rt::String<255> POSLIJE; // and after
};

const rt::data::TableDeclaration& promjeneDeclaration();
extern rt::data::Table<PromjeneRecord> PROMJENE;
inline constexpr rt::data::Key<PromjeneRecord> POV_KVRIJEME{0}; // newest first
