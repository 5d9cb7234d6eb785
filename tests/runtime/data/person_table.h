/*
 * Declares three test tables: PERSON over ODBC, HOLDER, whose three text columns take the rows of
 * free statements, and NUMBERED, whose row number the database assigns. Each declaration is built
 * once by a lambda in a function-local static and handed to its global table as a function
 * pointer. Name and owner are lambdas that read personDatabase() and personOwner() when called, so
 * a fixture can retarget the same global tables at each test's database by setting those two
 * strings, without rebuilding the declarations.
 */
#pragma once

// A small SQL table for the driver tests, with every kind of field and key the system uses.

#include "runtime/core/decimal.h"
#include "runtime/core/fixed_text.h"
#include "runtime/data/table.h"

#include <cstdint>
#include <string>

// The buffer layout the declaration maps by member pointer; recordSize is taken from sizeof, so a
// member added here also needs a field entry below to be read or written.
struct PersonRecord {
    std::int32_t ID;
    rt::CString<31> NAME;
    rt::String<10> CODE;
    rt::Decimal AMOUNT;
    rt::Decimal OIB;
    std::int32_t BORN;
    std::uint16_t VISITS;
    std::uint8_t FLAG;
};

// The database name of the current test; read when a table opens.
inline std::string& personDatabase() {
    static std::string name;
    return name;
}
// Empty until a fixture sets it; every table's owner lambda returns whatever it holds at that
// moment.
inline std::string& personOwner() {
    static std::string owner;
    return owner;
}

// Static local initialization runs the lambda exactly once, even with concurrent first calls, and
// every later call returns the same object.
inline const rt::data::TableDeclaration& personDeclaration() {
    static const rt::data::TableDeclaration decl = [] {
        using namespace rt::data;
        TableDeclaration t;
        t.label = "PERSON";
        t.prefix = "PE";
        t.driver = DriverKind::Odbc;
        t.recordSize = sizeof(PersonRecord);
        // Field indexes follow this list, and the record tests rely on them: NAME is 1 and VISITS
        // is 6. OIB stores a zero as NULL (a test expects one NULL row after inserting one zero
        // OIB), and BORN lives in column born_on, which is why SQL filters name born_on.
        t.fields = {
            field("PE:ID", &PersonRecord::ID),
            field("PE:NAME", &PersonRecord::NAME),
            field("PE:CODE", &PersonRecord::CODE),
            field("PE:AMOUNT", &PersonRecord::AMOUNT).withDigits(9, 2),
            field("PE:OIB", &PersonRecord::OIB).withDigits(11).nullForZero(),
            field("PE:BORN", &PersonRecord::BORN).withColumn("born_on"),
            field("PE:VISITS", &PersonRecord::VISITS),
            field("PE:FLAG", &PersonRecord::FLAG),
        };
        addKey(t, "PE:PRIMARY", {"ID"},
               {.unique = true, .primary = true, .caseInsensitive = false});
        addKey(t, "PE:KNAME", {"NAME"}, {});
        addKey(t, "PE:KCODE", {"CODE"}, {.unique = true});
        addKey(t, "PE:KOIB", {"OIB"}, {.unique = true});
        // The leading minus makes BORN descend before NAME ascends, so the six view rows come out
        // as 6, 4, 2, 5, 3, 1.
        addKey(t, "PE:KBORN", {"-BORN", "NAME"}, {});
        t.name = [] { return personDatabase() + ".person"; };
        t.owner = [] { return personOwner(); };
        return t;
    }();
    return decl;
}

// Inline, so every test file that includes this header shares one PERSON object and its single
// record buffer.
inline rt::data::Table<PersonRecord> PERSON(&personDeclaration);
// The numbers are positions in the addKey order above (PRIMARY 0 through KBORN 4); inserting a key
// earlier shifts every constant after it.
inline constexpr rt::data::Key<PersonRecord> PE_PRIMARY{0};
inline constexpr rt::data::Key<PersonRecord> PE_KNAME{1};
inline constexpr rt::data::Key<PersonRecord> PE_KCODE{2};
inline constexpr rt::data::Key<PersonRecord> PE_KOIB{3};
inline constexpr rt::data::Key<PersonRecord> PE_KBORN{4};

// A result holder: three text columns that statements' rows are read into.
struct HolderRecord {
    // In key lookups, C1 carries the position of the searched key in the list and C2 the found id
    // as text, or empty when nothing matched.
    rt::CString<256> C1;
    rt::CString<256> C2;
    rt::String<20> C3;
};

inline const rt::data::TableDeclaration& holderDeclaration() {
    static const rt::data::TableDeclaration decl = [] {
        using namespace rt::data;
        TableDeclaration t;
        t.label = "HOLDER";
        t.prefix = "HO";
        t.recordSize = sizeof(HolderRecord);
        t.fields = {field("HO:C1", &HolderRecord::C1), field("HO:C2", &HolderRecord::C2),
                    field("HO:C3", &HolderRecord::C3)};
        addKey(t, "HO:KC1", {"C1"}, {});
        t.name = [] { return personDatabase() + ".holder"; };
        t.owner = [] { return personOwner(); };
        return t;
    }();
    return decl;
}

inline rt::data::Table<HolderRecord> HOLDER(&holderDeclaration);

// A table whose row number the database gives.
struct NumberedRecord {
    std::uint32_t IDP;
    rt::String<10> TEXT;
};

inline const rt::data::TableDeclaration& numberedDeclaration() {
    static const rt::data::TableDeclaration decl = [] {
        using namespace rt::data;
        TableDeclaration t;
        t.label = "NUMBERED";
        t.prefix = "NU";
        t.recordSize = sizeof(NumberedRecord);
        // The database fills IDP on insert, and the unique primary key below is on that column.
        t.fields = {field("NU:IDP", &NumberedRecord::IDP).autoNumbered(),
                    field("NU:TEXT", &NumberedRecord::TEXT)};
        addKey(t, "NU:KIDP", {"IDP"}, {.unique = true, .primary = true});
        t.name = [] { return personDatabase() + ".numbered"; };
        t.owner = [] { return personOwner(); };
        return t;
    }();
    return decl;
}

inline rt::data::Table<NumberedRecord> NUMBERED(&numberedDeclaration);
