/*
 * Declares the read-only table PROMJENE over the history's view: one field for each column of the
 * view, with a unique key newest first. The table's server name and owner are given as functions,
 * so they are read each time the table asks for them.
 */
#include "services/history/history_changes.h"

#include "runtime/data/declaration.h"
#include "services/datamodel/datamodel_tables.h"
#include "services/history/history_schema.h"

using rt::data::addKey;
using rt::data::field;
using rt::data::TableDeclaration;

const TableDeclaration& promjeneDeclaration() {
    // A function-local static, so the declaration is built once, on first use, and every caller
    // shares the same object.
    static const TableDeclaration decl = [] {
        TableDeclaration t;
        t.label = "PROMJENE";
        t.prefix = "POV";
        t.driver = rt::data::DriverKind::Odbc;
        t.recordSize = sizeof(PromjeneRecord);
        t.fields = {
            field("POV:ID", &PromjeneRecord::ID),
            field("POV:BAZA", &PromjeneRecord::BAZA),
            field("POV:TABLICA", &PromjeneRecord::TABLICA),
            field("POV:KLJUC", &PromjeneRecord::KLJUC),
            field("POV:RADNJA", &PromjeneRecord::RADNJA),
            field("POV:VRIJEME", &PromjeneRecord::VRIJEME),
            field("POV:KORISNIK", &PromjeneRecord::KORISNIK),
            field("POV:STANICA", &PromjeneRecord::STANICA),
            field("POV:RAZLOG", &PromjeneRecord::RAZLOG),
            field("POV:POLJE", &PromjeneRecord::POLJE),
            field("POV:PRIJE", &PromjeneRecord::PRIJE),
            field("POV:POSLIJE", &PromjeneRecord::POSLIJE),
        };
        // The leading minus makes VRIJEME and ID descending: rows of one moment come newest ID
        // first, and POLJE then tells apart the columns of one change.
        addKey(t, "POV:KVRIJEME", {"-VRIJEME", "-ID", "POLJE"},
               {.unique = true, .primary = true, .caseInsensitive = true});
        // For example, this gives "vomar_povijest.promjene".
        t.name = [] { return std::string(services::historyDatabase) + ".promjene"; };
        // On the register's own data source, as every table of the register.
        t.owner = [] { return K_DAVATELJI.clipped(); };
        return t;
    }();
    return decl;
}

// Takes the declaration function rather than the object, so the declaration is built only when the
// table first needs it.
rt::data::Table<PromjeneRecord> PROMJENE(&promjeneDeclaration);
