/*
 * Declares the eighteen ODBC tables of the program. Each table has four parts: a TableDeclaration
 * built once, a global rt::data::Table bound to the function that builds it, and a pair of
 * rt::String globals for its owner (K_) and qualified name (N_). Each declaration lists its fields
 * as member pointers into the matching record struct and its keys by bare column name, and returns
 * the same object on every call. The declarations never copy owner or name; their callbacks read
 * the K_ and N_ strings on each call, so OTVORITABELE, which fills those strings from K_ODBC and
 * K_BAZA, must run before anything reads them. databaseTables gathers all eighteen declarations in
 * one list.
 */
#include "services/datamodel/datamodel_tables.h"

#include "runtime/core/text.h"

#include <string>

// Input to OTVORITABELE: trimmed, it becomes the owner of every table. It must be set before
// OTVORITABELE runs, and a later change has no effect until OTVORITABELE is called again.
rt::String<255> K_ODBC;
// Input to OTVORITABELE: trimmed, it becomes the part before the dot in every table's N_ name,
// under the same ordering rule as K_ODBC.
rt::String<255> K_BAZA;

namespace {

using rt::data::addKey;
using rt::data::field;
using rt::data::TableDeclaration;

// One value shared by every field given withPicture in this file, so changing it changes all of
// them at once. Fields left without withPicture, such as DOP:DATUM1 to DOP:DATUM4, do not use it.
constexpr const char* datePicture = "@d6.";

} // namespace

// ---- DAVATELJI ----

rt::String<222> K_DAVATELJI;
// K_DAVATELJI and N_DAVATELJI hold nothing assigned by this file until OTVORITABELE writes them.
// In the shown code it is the only writer, and every table below has the same K_ and N_ pair.
rt::String<222> N_DAVATELJI;

// Builds the DAVATELJI declaration on the first call and afterwards returns a reference to that
// one object. C++ initialises a function-local static once, even under concurrent first calls, so
// the pointer that databaseTables keeps stays valid until the program ends. Every other
// ...Declaration function below has the same shape.
const TableDeclaration& davateljiDeclaration() {
    // The lambda is invoked at once, so the declaration can be filled step by step and still be
    // stored as const; once it returns, its fields and keys cannot change.
    static const TableDeclaration decl = [] {
        // Any member not set below keeps whatever default TableDeclaration gives it; this is why
        // sqlExtraColumns is set in DAVATELJI alone.
        TableDeclaration t;
        // The label is the upper-case table name. OTVORITABELE builds N_DAVATELJI from its
        // lower-case form, and every table here keeps that match.
        t.label = "DAVATELJI";
        // Every field and key name of this table begins with "DA:". That prefix differs from
        // DAVALISTA's "DAV:" and from the "EV:" and "EVI:" prefixes, so no two tables here share a
        // prefixed name.
        t.prefix = "DA";
        // Every table in this file is declared with DriverKind::Odbc.
        t.driver = rt::data::DriverKind::Odbc;
        // Taken from sizeof, so adding or removing a member of DavateljiRecord changes this size
        // with no edit here. The field list below must still be changed by hand to match.
        t.recordSize = sizeof(DavateljiRecord);
        // Each entry pairs a prefixed column name with a member pointer, so a renamed or removed
        // member stops the build here instead of slipping through. Modifiers chain onto an entry,
        // as withDigits and nullForZero do on DA:OIB.
        t.fields = {
            field("DA:ID", &DavateljiRecord::ID),
            field("DA:MB", &DavateljiRecord::MB).withDigits(17),
            field("DA:OIB", &DavateljiRecord::OIB).withDigits(11).nullForZero(),
            field("DA:PREZIME", &DavateljiRecord::PREZIME),
            field("DA:IME", &DavateljiRecord::IME),
            field("DA:DATUMR", &DavateljiRecord::DATUMR).withPicture(datePicture),
            field("DA:SPOL", &DavateljiRecord::SPOL),
            field("DA:KRVNAGRUPA", &DavateljiRecord::KRVNAGRUPA),
            field("DA:RH", &DavateljiRecord::RH),
            field("DA:NAPOMENA", &DavateljiRecord::NAPOMENA),
            field("DA:ADRESA", &DavateljiRecord::ADRESA),
            field("DA:MJESTO", &DavateljiRecord::MJESTO),
            field("DA:MOBITEL", &DavateljiRecord::MOBITEL),
            field("DA:TELEFON", &DavateljiRecord::TELEFON),
            field("DA:EMAIL", &DavateljiRecord::EMAIL),
            field("DA:AKTIVAN", &DavateljiRecord::AKTIVAN),
            field("DA:ID_ORGANIZACIJE", &DavateljiRecord::ID_ORGANIZACIJE),
            field("DA:NAZIVORGANIZACIJE", &DavateljiRecord::NAZIVORGANIZACIJE),
            field("DA:MJESTOORGANIZACIJE", &DavateljiRecord::MJESTOORGANIZACIJE),
            field("DA:DATUMUPISA", &DavateljiRecord::DATUMUPISA).withPicture(datePicture),
            field("DA:BROJDARIVANJADO", &DavateljiRecord::BROJDARIVANJADO),
            field("DA:BROJDAVANJA", &DavateljiRecord::BROJDAVANJA),
            field("DA:ID_PREBIVALISTA", &DavateljiRecord::ID_PREBIVALISTA),
            field("DA:DATZADDARIVANJA", &DavateljiRecord::DATZADDARIVANJA).withPicture(datePicture),
            field("DA:ZABRANADARIVANJADO", &DavateljiRecord::ZABRANADARIVANJADO)
                .withPicture(datePicture),
            field("DA:NESALJIDOPISNICU", &DavateljiRecord::NESALJIDOPISNICU),
        };
        // Key columns are named bare, without "DA:", and each one used in this table's keys
        // matches a field above. Only the primary key of DAVATELJI has caseInsensitive set to
        // false.
        addKey(t, "DA:PRIMARY", {"ID"},
               {.unique = true, .primary = true, .caseInsensitive = false});
        // Unique over five columns together, so two rows may share four of them. For example, rows
        // alike in PREZIME, IME, KRVNAGRUPA and DATUMR pass this key when their SPOL differs.
        addKey(t, "DA:KONTROLA", {"PREZIME", "IME", "SPOL", "KRVNAGRUPA", "DATUMR"},
               {.unique = true, .primary = false, .caseInsensitive = true});
        // Holds the columns of DA:KONTROLA minus SPOL, so it is the stricter of the two. The rows
        // from the DA:KONTROLA example, alike except for SPOL, collide here. Any pair that
        // DA:KONTROLA refuses is refused here too.
        addKey(t, "DA:KONTROLA2", {"PREZIME", "IME", "DATUMR", "KRVNAGRUPA"},
               {.unique = true, .primary = false, .caseInsensitive = true});
        // DA:KDATUMR, DA:KKRVNAGRUPA, DA:KORGANIZACIJA and DA:KMJESTO each index one column and
        // are non-unique, so any number of rows may share a value in them.
        addKey(t, "DA:KDATUMR", {"DATUMR"},
               {.unique = false, .primary = false, .caseInsensitive = true});
        addKey(t, "DA:KKRVNAGRUPA", {"KRVNAGRUPA"},
               {.unique = false, .primary = false, .caseInsensitive = true});
        addKey(t, "DA:KORGANIZACIJA", {"ID_ORGANIZACIJE"},
               {.unique = false, .primary = false, .caseInsensitive = true});
        // Built on ID_PREBIVALISTA, not on the MJESTO field. The MJESTO field appears in a key
        // only as the fourth column of DA:KPREZIMEIMEDATUMRMJESTOADRESA.
        addKey(t, "DA:KMJESTO", {"ID_PREBIVALISTA"},
               {.unique = false, .primary = false, .caseInsensitive = true});
        // Unique on OIB alone; OIB is also the only field in the file given nullForZero. DA:MB,
        // the other field given withDigits, is in no key.
        addKey(t, "DA:KOIB", {"OIB"}, {.unique = true, .primary = false, .caseInsensitive = true});
        // Non-unique, unlike the two KONTROLA keys. It starts with the PREZIME, IME, DATUMR prefix
        // of DA:KONTROLA2 and adds MJESTO and ADRESA.
        addKey(t, "DA:KPREZIMEIMEDATUMRMJESTOADRESA",
               {"PREZIME", "IME", "DATUMR", "MJESTO", "ADRESA"},
               {.unique = false, .primary = false, .caseInsensitive = true});
        // The award lists choose their donors by sex, status and number of donations within
        // the ranges of residence and organisation: all of it is read from this key, the donors
        // of one sex and status in the order of their numbers, so that their award rows and
        // their own rows are then looked up in the order of those keys.
        addKey(t, "DA:KSPOLAKTIVANIDBROJ",
               {"SPOL", "AKTIVAN", "ID", "BROJDARIVANJADO", "BROJDAVANJA", "ID_PREBIVALISTA",
                "ID_ORGANIZACIJE"},
               {.unique = false, .primary = false, .caseInsensitive = true});
        // Read by the donor search through SQL; not part of the record.
        t.sqlExtraColumns = {"`idp` INT(11) NOT NULL DEFAULT 0",
                             "`xsta` INT(11) NOT NULL DEFAULT 0"};
        // Captures nothing and reads N_DAVATELJI on each call. The name it returns therefore
        // follows the latest OTVORITABELE run, not what the string held when the declaration was
        // built.
        t.name = [] { return N_DAVATELJI.clipped(); };
        // The owner works the same way, read live from K_DAVATELJI. In every table both callbacks
        // return what clipped() gives for the current contents.
        t.owner = [] { return K_DAVATELJI.clipped(); };
        return t;
    }();
    return decl;
}

// The table receives the declaration function itself, not its result. The declaration is therefore
// built on the first call to davateljiDeclaration, whoever makes it, and does not depend on the
// order in which globals of other files are constructed.
rt::data::Table<DavateljiRecord> DAVATELJI(&davateljiDeclaration);

// ---- EVIDENCIJA ----

rt::String<222> K_EVIDENCIJA;
// Owner and name of EVIDENCIJA, assigned only by OTVORITABELE and read through the callbacks
// below.
rt::String<222> N_EVIDENCIJA;

// Same one-time pattern as davateljiDeclaration, for EVIDENCIJA under the prefix "EVI:".
const TableDeclaration& evidencijaDeclaration() {
    static const TableDeclaration decl = [] {
        TableDeclaration t;
        t.label = "EVIDENCIJA";
        t.prefix = "EVI";
        t.driver = rt::data::DriverKind::Odbc;
        t.recordSize = sizeof(EvidencijaRecord);
        // Next to ID_DAVATELJA, each row keeps its own PREZIME, IME, DATUMR, SPOL and KRVNAGRUPA
        // fields. Nothing in this file copies them from DAVATELJI.
        t.fields = {
            field("EVI:ID", &EvidencijaRecord::ID),
            field("EVI:ID_DAVATELJA", &EvidencijaRecord::ID_DAVATELJA),
            field("EVI:PREZIME", &EvidencijaRecord::PREZIME),
            field("EVI:IME", &EvidencijaRecord::IME),
            field("EVI:MJESTO", &EvidencijaRecord::MJESTO),
            field("EVI:ADRESA", &EvidencijaRecord::ADRESA),
            field("EVI:DATUM", &EvidencijaRecord::DATUM).withPicture(datePicture),
            field("EVI:ID_DAVALISTA", &EvidencijaRecord::ID_DAVALISTA),
            field("EVI:NAZIVDAVALISTA", &EvidencijaRecord::NAZIVDAVALISTA),
            field("EVI:ADRESADAVALISTA", &EvidencijaRecord::ADRESADAVALISTA),
            field("EVI:OPIS", &EvidencijaRecord::OPIS),
            field("EVI:NAPOMENA", &EvidencijaRecord::NAPOMENA),
            field("EVI:ID_AKCIJE", &EvidencijaRecord::ID_AKCIJE),
            field("EVI:PRISTUPODBIJEN", &EvidencijaRecord::PRISTUPODBIJEN),
            field("EVI:RAZLOG", &EvidencijaRecord::RAZLOG),
            field("EVI:DATUMR", &EvidencijaRecord::DATUMR).withPicture(datePicture),
            field("EVI:KRVNAGRUPA", &EvidencijaRecord::KRVNAGRUPA),
            field("EVI:RH", &EvidencijaRecord::RH),
            field("EVI:SPOL", &EvidencijaRecord::SPOL),
            field("EVI:SIFRAMJESTA", &EvidencijaRecord::SIFRAMJESTA),
            field("EVI:IDORG", &EvidencijaRecord::IDORG),
            field("EVI:ORGANIZACIJA", &EvidencijaRecord::ORGANIZACIJA),
            field("EVI:BRDAVANJA", &EvidencijaRecord::BRDAVANJA),
        };
        // The only EVI key with caseInsensitive false.
        addKey(t, "EVI:PRIMARY", {"ID"},
               {.unique = true, .primary = true, .caseInsensitive = false});
        // EVI:KIDDAV, EVI:KIDDAVALISTA, EVI:KIDAKCIJE, EVI:KDATUM, EVI:KIDMJESTA and EVI:KIDORG
        // each index a single column and allow repeats.
        addKey(t, "EVI:KIDDAV", {"ID_DAVATELJA"},
               {.unique = false, .primary = false, .caseInsensitive = true});
        addKey(t, "EVI:KIDDAVALISTA", {"ID_DAVALISTA"},
               {.unique = false, .primary = false, .caseInsensitive = true});
        addKey(t, "EVI:KIDAKCIJE", {"ID_AKCIJE"},
               {.unique = false, .primary = false, .caseInsensitive = true});
        addKey(t, "EVI:KDATUM", {"DATUM"},
               {.unique = false, .primary = false, .caseInsensitive = true});
        addKey(t, "EVI:KIDMJESTA", {"SIFRAMJESTA"},
               {.unique = false, .primary = false, .caseInsensitive = true});
        addKey(t, "EVI:KIDORG", {"IDORG"},
               {.unique = false, .primary = false, .caseInsensitive = true});
        // Besides the primary key, this is the only unique EVI key. Each ID_DAVATELJA, ID_AKCIJE
        // and DATUM triple may occur once. For example, ID_DAVATELJA 7 with ID_AKCIJE 3 on one day
        // is accepted once, while the same pair on another day, or with ID_AKCIJE 4, is a new row.
        addKey(t, "EVI:KKONTROLA", {"ID_DAVATELJA", "ID_AKCIJE", "DATUM"},
               {.unique = true, .primary = false, .caseInsensitive = true});
        // ID_DAVATELJA first, then DATUM. EVI:KDATUMDAVATELJ below leads with the same two columns
        // in the opposite order.
        addKey(t, "EVI:KDAVATELJDATUM", {"ID_DAVATELJA", "DATUM"},
               {.unique = false, .primary = false, .caseInsensitive = true});
        // Shares its leading ID_AKCIJE with EVI:KIDAKCIJE and adds PREZIME and IME after it.
        addKey(t, "EVI:KIDAKCIJEPREZIMEIME", {"ID_AKCIJE", "PREZIME", "IME"},
               {.unique = false, .primary = false, .caseInsensitive = true});
        // The donations of a range of days with every column that the lists of donations by
        // day and of first donations show of them: those lists read this key alone, a day's
        // donations side by side, not each donation's row wherever it lies.
        addKey(t, "EVI:KDATUMDAVATELJ",
               {"DATUM", "ID_DAVATELJA", "ID_AKCIJE", "ID_DAVALISTA", "NAZIVDAVALISTA", "PREZIME",
                "IME", "DATUMR", "SPOL", "KRVNAGRUPA"},
               {.unique = false, .primary = false, .caseInsensitive = true});
        // As in every table, the callbacks read N_EVIDENCIJA and K_EVIDENCIJA at call time, not
        // when the declaration is built.
        t.name = [] { return N_EVIDENCIJA.clipped(); };
        t.owner = [] { return K_EVIDENCIJA.clipped(); };
        return t;
    }();
    return decl;
}

// Bound to evidencijaDeclaration in the same lazy way as DAVATELJI; every table below follows this
// form.
rt::data::Table<EvidencijaRecord> EVIDENCIJA(&evidencijaDeclaration);

// ---- AKCIJE ----

rt::String<222> K_AKCIJE;
rt::String<222> N_AKCIJE;

// One-time declaration of AKCIJE under the prefix "AKC:".
const TableDeclaration& akcijeDeclaration() {
    static const TableDeclaration decl = [] {
        TableDeclaration t;
        t.label = "AKCIJE";
        t.prefix = "AKC";
        t.driver = rt::data::DriverKind::Odbc;
        t.recordSize = sizeof(AkcijeRecord);
        t.fields = {
            field("AKC:ID", &AkcijeRecord::ID),
            field("AKC:OPIS", &AkcijeRecord::OPIS),
            field("AKC:DATUM", &AkcijeRecord::DATUM).withPicture(datePicture),
            field("AKC:ID_DAVALISTA", &AkcijeRecord::ID_DAVALISTA),
            field("AKC:OPIS_DAVALISTA", &AkcijeRecord::OPIS_DAVALISTA),
            field("AKC:OZNAKA", &AkcijeRecord::OZNAKA),
            field("AKC:NAPOMENA", &AkcijeRecord::NAPOMENA),
            field("AKC:ODDO", &AkcijeRecord::ODDO),
            field("AKC:DODATUMA", &AkcijeRecord::DODATUMA).withPicture(datePicture),
        };
        addKey(t, "AKC:PRIMARY", {"ID"},
               {.unique = true, .primary = true, .caseInsensitive = false});
        // Unique over all four columns together. Two rows may share DATUM, or even DATUM, DODATUMA
        // and OPIS_DAVALISTA, as long as ID_DAVALISTA or another of the four differs.
        addKey(t, "AKC:KODDOOPISIDDAVALISTA",
               {"DATUM", "DODATUMA", "OPIS_DAVALISTA", "ID_DAVALISTA"},
               {.unique = true, .primary = false, .caseInsensitive = true});
        // The only key column in the file written with a leading '-'; addKey receives it as
        // "-DATUM". AKC:KDATUMOPISDAVALISTA names the same field without the sign.
        addKey(t, "AKC:KDATUM", {"-DATUM"},
               {.unique = false, .primary = false, .caseInsensitive = true});
        addKey(t, "AKC:KDAVALISTE", {"ID_DAVALISTA"},
               {.unique = false, .primary = false, .caseInsensitive = true});
        // Shares its first column with AKC:KODDOOPISIDDAVALISTA but not its second. Being
        // non-unique, it sets no rule on the data.
        addKey(t, "AKC:KDATUMOPISDAVALISTA", {"DATUM", "OPIS_DAVALISTA"},
               {.unique = false, .primary = false, .caseInsensitive = true});
        t.name = [] { return N_AKCIJE.clipped(); };
        t.owner = [] { return K_AKCIJE.clipped(); };
        return t;
    }();
    return decl;
}

rt::data::Table<AkcijeRecord> AKCIJE(&akcijeDeclaration);

// ---- DAVALISTA ----

rt::String<222> K_DAVALISTA;
rt::String<222> N_DAVALISTA;

// One-time declaration of DAVALISTA under the prefix "DAV:", which is distinct from DAVATELJI's
// "DA:".
const TableDeclaration& davalistaDeclaration() {
    static const TableDeclaration decl = [] {
        TableDeclaration t;
        t.label = "DAVALISTA";
        t.prefix = "DAV";
        t.driver = rt::data::DriverKind::Odbc;
        t.recordSize = sizeof(DavalistaRecord);
        t.fields = {
            field("DAV:ID", &DavalistaRecord::ID),
            field("DAV:NAZIV", &DavalistaRecord::NAZIV),
            field("DAV:ADRESA", &DavalistaRecord::ADRESA),
            field("DAV:MJESTO", &DavalistaRecord::MJESTO),
            field("DAV:ID_VELTA", &DavalistaRecord::ID_VELTA),
            field("DAV:OPIS", &DavalistaRecord::OPIS),
            field("DAV:OZNAKA", &DavalistaRecord::OZNAKA),
        };
        addKey(t, "DAV:PRIMARY", {"ID"},
               {.unique = true, .primary = true, .caseInsensitive = false});
        // Unique on NAZIV alone, so no two DAVALISTA rows may share a NAZIV. ORG:KNAZIV sets the
        // same rule for ORGANIZACIJE.
        addKey(t, "DAV:KNAZIV", {"NAZIV"},
               {.unique = true, .primary = false, .caseInsensitive = true});
        t.name = [] { return N_DAVALISTA.clipped(); };
        t.owner = [] { return K_DAVALISTA.clipped(); };
        return t;
    }();
    return decl;
}

rt::data::Table<DavalistaRecord> DAVALISTA(&davalistaDeclaration);

// ---- ORGANIZACIJE ----

rt::String<222> K_ORGANIZACIJE;
rt::String<222> N_ORGANIZACIJE;

// One-time declaration of ORGANIZACIJE under the prefix "ORG:".
const TableDeclaration& organizacijeDeclaration() {
    static const TableDeclaration decl = [] {
        TableDeclaration t;
        t.label = "ORGANIZACIJE";
        t.prefix = "ORG";
        t.driver = rt::data::DriverKind::Odbc;
        t.recordSize = sizeof(OrganizacijeRecord);
        t.fields = {
            field("ORG:ID", &OrganizacijeRecord::ID),
            field("ORG:NAZIV", &OrganizacijeRecord::NAZIV),
            field("ORG:ADRESA", &OrganizacijeRecord::ADRESA),
            field("ORG:MJESTO", &OrganizacijeRecord::MJESTO),
            field("ORG:OPIS", &OrganizacijeRecord::OPIS),
            field("ORG:OZNAKA", &OrganizacijeRecord::OZNAKA),
            field("ORG:NEKREIRAJDOPISNICE", &OrganizacijeRecord::NEKREIRAJDOPISNICE),
        };
        // Unlike the ID primary keys of DAVATELJI, EVIDENCIJA, AKCIJE, DAVALISTA and
        // EVIDENCIJAPRIZNANJA, this one has caseInsensitive set to true.
        addKey(t, "ORG:PRIMARY", {"ID"},
               {.unique = true, .primary = true, .caseInsensitive = true});
        addKey(t, "ORG:KNAZIV", {"NAZIV"},
               {.unique = true, .primary = false, .caseInsensitive = true});
        t.name = [] { return N_ORGANIZACIJE.clipped(); };
        t.owner = [] { return K_ORGANIZACIJE.clipped(); };
        return t;
    }();
    return decl;
}

rt::data::Table<OrganizacijeRecord> ORGANIZACIJE(&organizacijeDeclaration);

// ---- NASELJA ----

rt::String<222> K_NASELJA;
rt::String<222> N_NASELJA;

// One-time declaration of NASELJA, whose primary key is SIFRANASELJA rather than an ID or IDP
// field.
const TableDeclaration& naseljaDeclaration() {
    static const TableDeclaration decl = [] {
        TableDeclaration t;
        t.label = "NASELJA";
        t.prefix = "NAS";
        t.driver = rt::data::DriverKind::Odbc;
        t.recordSize = sizeof(NaseljaRecord);
        // Carries SIFRAOPCINE and SIFRAZUPANIJE, the field names that form the primary keys of
        // OPCINE and ZUPANIJE, next to the names NAZIVOPCINE and NAZIVZUPANIJE.
        t.fields = {
            field("NAS:SIFRANASELJA", &NaseljaRecord::SIFRANASELJA),
            field("NAS:NAZIVNASELJA", &NaseljaRecord::NAZIVNASELJA),
            field("NAS:PTT", &NaseljaRecord::PTT),
            field("NAS:SIFRAOPCINE", &NaseljaRecord::SIFRAOPCINE),
            field("NAS:NAZIVOPCINE", &NaseljaRecord::NAZIVOPCINE),
            field("NAS:SIFRAZUPANIJE", &NaseljaRecord::SIFRAZUPANIJE),
            field("NAS:NAZIVZUPANIJE", &NaseljaRecord::NAZIVZUPANIJE),
        };
        addKey(t, "NAS:PRIMARY", {"SIFRANASELJA"},
               {.unique = true, .primary = true, .caseInsensitive = false});
        // Unique over NAZIVNASELJA with NAZIVOPCINE. Two rows with the same NAZIVNASELJA are
        // accepted when their NAZIVOPCINE differ and refused when both match. NAS:KNAZIV, on
        // NAZIVNASELJA alone, allows repeats.
        addKey(t, "NAS:KNAZIVNASELJA", {"NAZIVNASELJA", "NAZIVOPCINE"},
               {.unique = true, .primary = false, .caseInsensitive = true});
        addKey(t, "NAS:KNAZIVOPCINE", {"NAZIVOPCINE"},
               {.unique = false, .primary = false, .caseInsensitive = true});
        // Its first column is the single column of NAS:KSIFRAZUPANIJE, and its first two columns
        // match NAS:KSIFRAOPCINE only in their second.
        addKey(t, "NAS:KZUPANIJAOPCINANASELJE", {"SIFRAZUPANIJE", "SIFRAOPCINE", "NAZIVNASELJA"},
               {.unique = false, .primary = false, .caseInsensitive = true});
        addKey(t, "NAS:KNAZIV", {"NAZIVNASELJA"},
               {.unique = false, .primary = false, .caseInsensitive = true});
        addKey(t, "NAS:KPTTNAZIV", {"PTT", "NAZIVNASELJA"},
               {.unique = false, .primary = false, .caseInsensitive = true});
        addKey(t, "NAS:KSIFRAOPCINE", {"SIFRAOPCINE"},
               {.unique = false, .primary = false, .caseInsensitive = true});
        addKey(t, "NAS:KSIFRAZUPANIJE", {"SIFRAZUPANIJE"},
               {.unique = false, .primary = false, .caseInsensitive = true});
        t.name = [] { return N_NASELJA.clipped(); };
        t.owner = [] { return K_NASELJA.clipped(); };
        return t;
    }();
    return decl;
}

rt::data::Table<NaseljaRecord> NASELJA(&naseljaDeclaration);

// ---- OPCINE ----

rt::String<222> K_OPCINE;
rt::String<222> N_OPCINE;

// One-time declaration of OPCINE under the prefix "OPC:".
const TableDeclaration& opcineDeclaration() {
    static const TableDeclaration decl = [] {
        TableDeclaration t;
        t.label = "OPCINE";
        t.prefix = "OPC";
        t.driver = rt::data::DriverKind::Odbc;
        t.recordSize = sizeof(OpcineRecord);
        t.fields = {
            field("OPC:SIFRAOPCINE", &OpcineRecord::SIFRAOPCINE),
            field("OPC:NAZIVOPCINE", &OpcineRecord::NAZIVOPCINE),
        };
        // This primary key is named KSIFRAOPCINE, not PRIMARY, and has caseInsensitive set to
        // true. ZUPANIJE below follows the same form.
        addKey(t, "OPC:KSIFRAOPCINE", {"SIFRAOPCINE"},
               {.unique = true, .primary = true, .caseInsensitive = true});
        // Non-unique, so several OPCINE rows may share a NAZIVOPCINE.
        addKey(t, "OPC:KNAZIV", {"NAZIVOPCINE"},
               {.unique = false, .primary = false, .caseInsensitive = true});
        t.name = [] { return N_OPCINE.clipped(); };
        t.owner = [] { return K_OPCINE.clipped(); };
        return t;
    }();
    return decl;
}

rt::data::Table<OpcineRecord> OPCINE(&opcineDeclaration);

// ---- ZUPANIJE ----

rt::String<222> K_ZUPANIJE;
rt::String<222> N_ZUPANIJE;

// One-time declaration of ZUPANIJE under the prefix "ZUP:".
const TableDeclaration& zupanijeDeclaration() {
    static const TableDeclaration decl = [] {
        TableDeclaration t;
        t.label = "ZUPANIJE";
        t.prefix = "ZUP";
        t.driver = rt::data::DriverKind::Odbc;
        t.recordSize = sizeof(ZupanijeRecord);
        t.fields = {
            field("ZUP:SIFRAZUPANIJE", &ZupanijeRecord::SIFRAZUPANIJE),
            field("ZUP:NAZIV", &ZupanijeRecord::NAZIV),
        };
        addKey(t, "ZUP:KSIFRAZUPANIJE", {"SIFRAZUPANIJE"},
               {.unique = true, .primary = true, .caseInsensitive = true});
        // Non-unique on NAZIV, like OPC:KNAZIV.
        addKey(t, "ZUP:KNAZIV", {"NAZIV"},
               {.unique = false, .primary = false, .caseInsensitive = true});
        t.name = [] { return N_ZUPANIJE.clipped(); };
        t.owner = [] { return K_ZUPANIJE.clipped(); };
        return t;
    }();
    return decl;
}

rt::data::Table<ZupanijeRecord> ZUPANIJE(&zupanijeDeclaration);

// ---- KATPRIZNANJA ----

rt::String<222> K_KATPRIZNANJA;
rt::String<222> N_KATPRIZNANJA;

// One-time declaration of KATPRIZNANJA under the prefix "KAT:".
const TableDeclaration& katpriznanjaDeclaration() {
    static const TableDeclaration decl = [] {
        TableDeclaration t;
        t.label = "KATPRIZNANJA";
        t.prefix = "KAT";
        t.driver = rt::data::DriverKind::Odbc;
        t.recordSize = sizeof(KatPriznanjaRecord);
        t.fields = {
            field("KAT:ID", &KatPriznanjaRecord::ID),
            field("KAT:OPIS", &KatPriznanjaRecord::OPIS),
            field("KAT:SPOL", &KatPriznanjaRecord::SPOL),
            field("KAT:MIN", &KatPriznanjaRecord::MIN),
            field("KAT:MAX", &KatPriznanjaRecord::MAX),
            field("KAT:NAPOMENA", &KatPriznanjaRecord::NAPOMENA),
            field("KAT:KATOD", &KatPriznanjaRecord::KATOD),
            field("KAT:KATDO", &KatPriznanjaRecord::KATDO),
        };
        addKey(t, "KAT:KID", {"ID"}, {.unique = true, .primary = true, .caseInsensitive = true});
        // Unique over SPOL with MIN. A second row with the same SPOL and MIN 10 is refused, while
        // one with another SPOL and MIN 10 is accepted. MAX, KATOD and KATDO are in no key.
        addKey(t, "KAT:KSPOLBROJ", {"SPOL", "MIN"},
               {.unique = true, .primary = false, .caseInsensitive = true});
        t.name = [] { return N_KATPRIZNANJA.clipped(); };
        t.owner = [] { return K_KATPRIZNANJA.clipped(); };
        return t;
    }();
    return decl;
}

rt::data::Table<KatPriznanjaRecord> KATPRIZNANJA(&katpriznanjaDeclaration);

// ---- EVIDENCIJAPRIZNANJA ----

rt::String<222> K_EVIDENCIJAPRIZNANJA;
rt::String<222> N_EVIDENCIJAPRIZNANJA;

// One-time declaration of EVIDENCIJAPRIZNANJA under the prefix "EV:".
const TableDeclaration& evidencijapriznanjaDeclaration() {
    static const TableDeclaration decl = [] {
        TableDeclaration t;
        t.label = "EVIDENCIJAPRIZNANJA";
        t.prefix = "EV";
        // "EV:" differs from EVIDENCIJA's "EVI:", which keeps EV:KDATUM and EVI:KDATUM apart as
        // key names.
        t.driver = rt::data::DriverKind::Odbc;
        t.recordSize = sizeof(EvidencijaPriznanjaRecord);
        t.fields = {
            field("EV:ID", &EvidencijaPriznanjaRecord::ID),
            field("EV:DATUM", &EvidencijaPriznanjaRecord::DATUM).withPicture(datePicture),
            field("EV:ID_DAVATELJA", &EvidencijaPriznanjaRecord::ID_DAVATELJA),
            field("EV:PREZIME", &EvidencijaPriznanjaRecord::PREZIME),
            field("EV:IME", &EvidencijaPriznanjaRecord::IME),
            field("EV:DATUMPRIMITKA", &EvidencijaPriznanjaRecord::DATUMPRIMITKA)
                .withPicture(datePicture),
            field("EV:NAPOMENA", &EvidencijaPriznanjaRecord::NAPOMENA),
            field("EV:OZNAKA", &EvidencijaPriznanjaRecord::OZNAKA),
            field("EV:KATEGORIJA", &EvidencijaPriznanjaRecord::KATEGORIJA),
            field("EV:PRIMIOPRIZNANJE", &EvidencijaPriznanjaRecord::PRIMIOPRIZNANJE),
        };
        addKey(t, "EV:PRIMARY", {"ID"},
               {.unique = true, .primary = true, .caseInsensitive = false});
        // EV:KIDDAV, EV:KKAT and EV:KPREZIME index one column each and allow repeats. ID_DAVATELJA
        // also leads EV:KDAVATELJKATEGORIJA and EV:KDAVATELJPRIMIO.
        addKey(t, "EV:KIDDAV", {"ID_DAVATELJA"},
               {.unique = false, .primary = false, .caseInsensitive = true});
        addKey(t, "EV:KKAT", {"KATEGORIJA"},
               {.unique = false, .primary = false, .caseInsensitive = true});
        addKey(t, "EV:KPREZIME", {"PREZIME"},
               {.unique = false, .primary = false, .caseInsensitive = true});
        // Unique over ID_DAVATELJA with KATEGORIJA, so each pair has one row. A second row for
        // ID_DAVATELJA 7 in KATEGORIJA 2 is refused, while KATEGORIJA 3 for the same ID_DAVATELJA
        // is new. Every later key in this table is non-unique.
        addKey(t, "EV:KDAVATELJKATEGORIJA", {"ID_DAVATELJA", "KATEGORIJA"},
               {.unique = true, .primary = false, .caseInsensitive = true});
        // The award lists read the rows of one category and mark, and their donors, from this
        // key alone.
        addKey(t, "EV:KKATPRIMIODAVATELJ", {"KATEGORIJA", "PRIMIOPRIZNANJE", "ID_DAVATELJA"},
               {.unique = false, .primary = false, .caseInsensitive = true});
        // The candidates' list finds each chosen donor's award rows not yet received, with
        // the names and category it shows, from this key alone.
        addKey(t, "EV:KDAVATELJPRIMIO",
               {"ID_DAVATELJA", "PRIMIOPRIZNANJE", "KATEGORIJA", "PREZIME", "IME"},
               {.unique = false, .primary = false, .caseInsensitive = true});
        // The control of award dates reads the rows dated outside a range from this key, not
        // every award row.
        addKey(t, "EV:KDATUM", {"DATUM"},
               {.unique = false, .primary = false, .caseInsensitive = true});
        // The lists of awards received and due read the rows of one category and mark with the
        // names and the day of receipt they show from this key alone.
        addKey(t, "EV:KKATPRIMIOIMEDATUM",
               {"KATEGORIJA", "PRIMIOPRIZNANJE", "ID_DAVATELJA", "PREZIME", "IME", "DATUMPRIMITKA"},
               {.unique = false, .primary = false, .caseInsensitive = true});
        t.name = [] { return N_EVIDENCIJAPRIZNANJA.clipped(); };
        t.owner = [] { return K_EVIDENCIJAPRIZNANJA.clipped(); };
        return t;
    }();
    return decl;
}

rt::data::Table<EvidencijaPriznanjaRecord> EVIDENCIJAPRIZNANJA(&evidencijapriznanjaDeclaration);

// ---- DOPISNICE ----

rt::String<222> K_DOPISNICE;
rt::String<222> N_DOPISNICE;

// One-time declaration of DOPISNICE under the prefix "DOP:".
const TableDeclaration& dopisniceDeclaration() {
    static const TableDeclaration decl = [] {
        TableDeclaration t;
        t.label = "DOPISNICE";
        t.prefix = "DOP";
        t.driver = rt::data::DriverKind::Odbc;
        t.recordSize = sizeof(DopisniceRecord);
        // IDP is autoNumbered here, as in POZIV_AKCIJA, PRAZNICI and UCENJESPOLA; ZAHVALNICE
        // declares its IDP without it. DATUM1 to DATUM4 carry no datePicture, unlike the fields
        // named DATUM in other tables.
        t.fields = {
            field("DOP:IDP", &DopisniceRecord::IDP).autoNumbered(),
            field("DOP:PREZIMEIME", &DopisniceRecord::PREZIMEIME),
            field("DOP:ADRESA", &DopisniceRecord::ADRESA),
            field("DOP:MJESTO", &DopisniceRecord::MJESTO),
            field("DOP:MJESTOODRZAVANJA", &DopisniceRecord::MJESTOODRZAVANJA),
            field("DOP:DATUM1", &DopisniceRecord::DATUM1),
            field("DOP:VRIJEME1", &DopisniceRecord::VRIJEME1),
            field("DOP:DATUM2", &DopisniceRecord::DATUM2),
            field("DOP:VRIJEME2", &DopisniceRecord::VRIJEME2),
            field("DOP:DATUM3", &DopisniceRecord::DATUM3),
            field("DOP:VRIJEME3", &DopisniceRecord::VRIJEME3),
            field("DOP:DATUM4", &DopisniceRecord::DATUM4),
            field("DOP:VRIJEME4", &DopisniceRecord::VRIJEME4),
            field("DOP:IDORGANIZACIJE", &DopisniceRecord::IDORGANIZACIJE),
            field("DOP:NAZIVORGANIZACIJE", &DopisniceRecord::NAZIVORGANIZACIJE),
            field("DOP:NAPOMENA", &DopisniceRecord::NAPOMENA),
        };
        addKey(t, "DOP:KIDP", {"IDP"}, {.unique = true, .primary = true, .caseInsensitive = true});
        // Non-unique on the single combined field PREZIMEIME, so several rows may carry the same
        // one.
        addKey(t, "DOP:KPREZIMEIME", {"PREZIMEIME"},
               {.unique = false, .primary = false, .caseInsensitive = true});
        t.name = [] { return N_DOPISNICE.clipped(); };
        t.owner = [] { return K_DOPISNICE.clipped(); };
        return t;
    }();
    return decl;
}

rt::data::Table<DopisniceRecord> DOPISNICE(&dopisniceDeclaration);

// ---- POZIV_AKCIJA ----

rt::String<222> K_POZIV_AKCIJA;
rt::String<222> N_POZIV_AKCIJA;

// One-time declaration of POZIV_AKCIJA under the prefix "POZ:".
const TableDeclaration& poziv_akcijaDeclaration() {
    static const TableDeclaration decl = [] {
        TableDeclaration t;
        t.label = "POZIV_AKCIJA";
        t.prefix = "POZ";
        t.driver = rt::data::DriverKind::Odbc;
        t.recordSize = sizeof(PozivAkcijaRecord);
        t.fields = {
            field("POZ:IDP", &PozivAkcijaRecord::IDP).autoNumbered(),
            field("POZ:RBR", &PozivAkcijaRecord::RBR),
            field("POZ:SIFRA", &PozivAkcijaRecord::SIFRA),
            field("POZ:PREZIME", &PozivAkcijaRecord::PREZIME),
            field("POZ:IME", &PozivAkcijaRecord::IME),
            field("POZ:MJESTO", &PozivAkcijaRecord::MJESTO),
            field("POZ:ADRESA", &PozivAkcijaRecord::ADRESA),
            field("POZ:ID_AKCIJE", &PozivAkcijaRecord::ID_AKCIJE),
            field("POZ:DATUM_AKCIJE", &PozivAkcijaRecord::DATUM_AKCIJE).withPicture(datePicture),
            field("POZ:DATUM_AKCIJE_DO", &PozivAkcijaRecord::DATUM_AKCIJE_DO)
                .withPicture(datePicture),
            field("POZ:MOBITEL", &PozivAkcijaRecord::MOBITEL),
            field("POZ:DATUMSLANJA", &PozivAkcijaRecord::DATUMSLANJA).withPicture(datePicture),
            field("POZ:POSLANO", &PozivAkcijaRecord::POSLANO),
            field("POZ:ISPRAVNO", &PozivAkcijaRecord::ISPRAVNO),
            field("POZ:TEKST_SMS", &PozivAkcijaRecord::TEKST_SMS),
            field("POZ:MESSAGEID", &PozivAkcijaRecord::MESSAGEID),
        };
        // Unique but declared with primary false. No other key of POZIV_AKCIJA is primary either,
        // so none of its keys is marked primary.
        addKey(t, "POZ:KIDP", {"IDP"}, {.unique = true, .primary = false, .caseInsensitive = true});
        // Unique over ID_AKCIJE with SIFRA, so within one ID_AKCIJE each SIFRA appears once.
        // POZ:KIDAKCIJEBR sets the same rule for RBR: one ID_AKCIJE may hold RBR 1, 2 and 3, but
        // not two rows with RBR 2.
        addKey(t, "POZ:KIDAKCIJESIFRA", {"ID_AKCIJE", "SIFRA"},
               {.unique = true, .primary = false, .caseInsensitive = true});
        addKey(t, "POZ:KIDAKCIJEPREZIMEIME", {"ID_AKCIJE", "PREZIME", "IME"},
               {.unique = false, .primary = false, .caseInsensitive = true});
        addKey(t, "POZ:KPREZIMEIMEDATUMSLANJA", {"PREZIME", "IME", "DATUMSLANJA"},
               {.unique = false, .primary = false, .caseInsensitive = true});
        // Puts ISPRAVNO between ID_AKCIJE and the names. Within one ID_AKCIJE, its rows are thus
        // grouped by ISPRAVNO before PREZIME and IME.
        addKey(t, "POZ:KIDAKCIJEISPRAVNOPREZIMEIME", {"ID_AKCIJE", "ISPRAVNO", "PREZIME", "IME"},
               {.unique = false, .primary = false, .caseInsensitive = true});
        addKey(t, "POZ:KIDAKCIJEBR", {"ID_AKCIJE", "RBR"},
               {.unique = true, .primary = false, .caseInsensitive = true});
        t.name = [] { return N_POZIV_AKCIJA.clipped(); };
        t.owner = [] { return K_POZIV_AKCIJA.clipped(); };
        return t;
    }();
    return decl;
}

rt::data::Table<PozivAkcijaRecord> POZIV_AKCIJA(&poziv_akcijaDeclaration);

// ---- PRAZNICI ----

rt::String<222> K_PRAZNICI;
rt::String<222> N_PRAZNICI;

// One-time declaration of PRAZNICI under the prefix "PRA:".
const TableDeclaration& prazniciDeclaration() {
    static const TableDeclaration decl = [] {
        TableDeclaration t;
        t.label = "PRAZNICI";
        t.prefix = "PRA";
        t.driver = rt::data::DriverKind::Odbc;
        t.recordSize = sizeof(PrazniciRecord);
        t.fields = {
            field("PRA:IDP", &PrazniciRecord::IDP).autoNumbered(),
            field("PRA:GODINA", &PrazniciRecord::GODINA),
            field("PRA:DATUM", &PrazniciRecord::DATUM).withPicture(datePicture),
            field("PRA:NAZIV", &PrazniciRecord::NAZIV),
        };
        addKey(t, "PRA:KIDP", {"IDP"}, {.unique = true, .primary = true, .caseInsensitive = true});
        // Unique over GODINA with DATUM, so a DATUM may be stored once for each GODINA. GODINA is
        // a field of its own and is not derived from DATUM in this file.
        addKey(t, "PRA:KGODINADATUM", {"GODINA", "DATUM"},
               {.unique = true, .primary = false, .caseInsensitive = true});
        t.name = [] { return N_PRAZNICI.clipped(); };
        t.owner = [] { return K_PRAZNICI.clipped(); };
        return t;
    }();
    return decl;
}

rt::data::Table<PrazniciRecord> PRAZNICI(&prazniciDeclaration);

// ---- UCENJESPOLA ----

rt::String<222> K_UCENJESPOLA;
rt::String<222> N_UCENJESPOLA;

// One-time declaration of UCENJESPOLA under the prefix "UCS:".
const TableDeclaration& ucenjespolaDeclaration() {
    static const TableDeclaration decl = [] {
        TableDeclaration t;
        t.label = "UCENJESPOLA";
        t.prefix = "UCS";
        t.driver = rt::data::DriverKind::Odbc;
        t.recordSize = sizeof(UcenjeSpolaRecord);
        t.fields = {
            field("UCS:IDP", &UcenjeSpolaRecord::IDP).autoNumbered(),
            field("UCS:IME", &UcenjeSpolaRecord::IME),
            field("UCS:SPOL", &UcenjeSpolaRecord::SPOL),
        };
        addKey(t, "UCS:KIDP", {"IDP"}, {.unique = true, .primary = true, .caseInsensitive = true});
        // Unique on IME alone, so each IME has exactly one row and therefore one SPOL. A second
        // row with the same IME is refused.
        addKey(t, "UCS:KIME", {"IME"}, {.unique = true, .primary = false, .caseInsensitive = true});
        t.name = [] { return N_UCENJESPOLA.clipped(); };
        t.owner = [] { return K_UCENJESPOLA.clipped(); };
        return t;
    }();
    return decl;
}

rt::data::Table<UcenjeSpolaRecord> UCENJESPOLA(&ucenjespolaDeclaration);

// ---- LOZINKE ----

rt::String<222> K_LOZINKE;
rt::String<222> N_LOZINKE;

// One-time declaration of LOZINKE under the prefix "LOZ:".
const TableDeclaration& lozinkeDeclaration() {
    static const TableDeclaration decl = [] {
        TableDeclaration t;
        t.label = "LOZINKE";
        t.prefix = "LOZ";
        t.driver = rt::data::DriverKind::Odbc;
        t.recordSize = sizeof(LozinkeRecord);
        t.fields = {
            field("LOZ:ID", &LozinkeRecord::ID),
            field("LOZ:KORIME", &LozinkeRecord::KORIME),
            field("LOZ:LOZINKA", &LozinkeRecord::LOZINKA),
            field("LOZ:NAZIV", &LozinkeRecord::NAZIV),
        };
        addKey(t, "LOZ:KID", {"ID"}, {.unique = true, .primary = true, .caseInsensitive = true});
        // Unique over the pair KORIME with LOZINKA, not over KORIME alone. The same KORIME may
        // appear on several rows as long as their LOZINKA differ.
        addKey(t, "LOZ:KKORLOZ", {"KORIME", "LOZINKA"},
               {.unique = true, .primary = false, .caseInsensitive = true});
        t.name = [] { return N_LOZINKE.clipped(); };
        t.owner = [] { return K_LOZINKE.clipped(); };
        return t;
    }();
    return decl;
}

rt::data::Table<LozinkeRecord> LOZINKE(&lozinkeDeclaration);

// ---- QXREPORT ----

rt::String<222> K_QXREPORT;
rt::String<222> N_QXREPORT;

// One-time declaration of QXREPORT under the prefix "REP:", with thirty columns A1 to A30 and no
// modifiers.
const TableDeclaration& qxreportDeclaration() {
    static const TableDeclaration decl = [] {
        TableDeclaration t;
        t.label = "QXREPORT";
        t.prefix = "REP";
        t.driver = rt::data::DriverKind::Odbc;
        t.recordSize = sizeof(QxReportRecord);
        t.fields = {
            field("REP:A1", &QxReportRecord::A1),   field("REP:A2", &QxReportRecord::A2),
            field("REP:A3", &QxReportRecord::A3),   field("REP:A4", &QxReportRecord::A4),
            field("REP:A5", &QxReportRecord::A5),   field("REP:A6", &QxReportRecord::A6),
            field("REP:A7", &QxReportRecord::A7),   field("REP:A8", &QxReportRecord::A8),
            field("REP:A9", &QxReportRecord::A9),   field("REP:A10", &QxReportRecord::A10),
            field("REP:A11", &QxReportRecord::A11), field("REP:A12", &QxReportRecord::A12),
            field("REP:A13", &QxReportRecord::A13), field("REP:A14", &QxReportRecord::A14),
            field("REP:A15", &QxReportRecord::A15), field("REP:A16", &QxReportRecord::A16),
            field("REP:A17", &QxReportRecord::A17), field("REP:A18", &QxReportRecord::A18),
            field("REP:A19", &QxReportRecord::A19), field("REP:A20", &QxReportRecord::A20),
            field("REP:A21", &QxReportRecord::A21), field("REP:A22", &QxReportRecord::A22),
            field("REP:A23", &QxReportRecord::A23), field("REP:A24", &QxReportRecord::A24),
            field("REP:A25", &QxReportRecord::A25), field("REP:A26", &QxReportRecord::A26),
            field("REP:A27", &QxReportRecord::A27), field("REP:A28", &QxReportRecord::A28),
            field("REP:A29", &QxReportRecord::A29), field("REP:A30", &QxReportRecord::A30),
        };
        // The only key is non-unique on A1, so the declaration of QXREPORT has no unique or
        // primary key and allows repeated rows.
        addKey(t, "REP:KA1", {"A1"}, {.unique = false, .primary = false, .caseInsensitive = true});
        t.name = [] { return N_QXREPORT.clipped(); };
        t.owner = [] { return K_QXREPORT.clipped(); };
        return t;
    }();
    return decl;
}

rt::data::Table<QxReportRecord> QXREPORT(&qxreportDeclaration);

// ---- QXSELECT ----

rt::String<222> K_QXSELECT;
rt::String<222> N_QXSELECT;

// One-time declaration of QXSELECT under the prefix "QXS:", with forty-one columns P1 to P41.
const TableDeclaration& qxselectDeclaration() {
    static const TableDeclaration decl = [] {
        TableDeclaration t;
        t.label = "QXSELECT";
        t.prefix = "QXS";
        t.driver = rt::data::DriverKind::Odbc;
        t.recordSize = sizeof(QxSelectRecord);
        t.fields = {
            field("QXS:P1", &QxSelectRecord::P1),   field("QXS:P2", &QxSelectRecord::P2),
            field("QXS:P3", &QxSelectRecord::P3),   field("QXS:P4", &QxSelectRecord::P4),
            field("QXS:P5", &QxSelectRecord::P5),   field("QXS:P6", &QxSelectRecord::P6),
            field("QXS:P7", &QxSelectRecord::P7),   field("QXS:P8", &QxSelectRecord::P8),
            field("QXS:P9", &QxSelectRecord::P9),   field("QXS:P10", &QxSelectRecord::P10),
            field("QXS:P11", &QxSelectRecord::P11), field("QXS:P12", &QxSelectRecord::P12),
            field("QXS:P13", &QxSelectRecord::P13), field("QXS:P14", &QxSelectRecord::P14),
            field("QXS:P15", &QxSelectRecord::P15), field("QXS:P16", &QxSelectRecord::P16),
            field("QXS:P17", &QxSelectRecord::P17), field("QXS:P18", &QxSelectRecord::P18),
            field("QXS:P19", &QxSelectRecord::P19), field("QXS:P20", &QxSelectRecord::P20),
            field("QXS:P21", &QxSelectRecord::P21), field("QXS:P22", &QxSelectRecord::P22),
            field("QXS:P23", &QxSelectRecord::P23), field("QXS:P24", &QxSelectRecord::P24),
            field("QXS:P25", &QxSelectRecord::P25), field("QXS:P26", &QxSelectRecord::P26),
            field("QXS:P27", &QxSelectRecord::P27), field("QXS:P28", &QxSelectRecord::P28),
            field("QXS:P29", &QxSelectRecord::P29), field("QXS:P30", &QxSelectRecord::P30),
            field("QXS:P31", &QxSelectRecord::P31), field("QXS:P32", &QxSelectRecord::P32),
            field("QXS:P33", &QxSelectRecord::P33), field("QXS:P34", &QxSelectRecord::P34),
            field("QXS:P35", &QxSelectRecord::P35), field("QXS:P36", &QxSelectRecord::P36),
            field("QXS:P37", &QxSelectRecord::P37), field("QXS:P38", &QxSelectRecord::P38),
            field("QXS:P39", &QxSelectRecord::P39), field("QXS:P40", &QxSelectRecord::P40),
            field("QXS:P41", &QxSelectRecord::P41),
        };
        // Primary on P1 with caseInsensitive false, so each P1 value may occur once.
        addKey(t, "QXS:PRIMARY", {"P1"},
               {.unique = true, .primary = true, .caseInsensitive = false});
        t.name = [] { return N_QXSELECT.clipped(); };
        t.owner = [] { return K_QXSELECT.clipped(); };
        return t;
    }();
    return decl;
}

rt::data::Table<QxSelectRecord> QXSELECT(&qxselectDeclaration);

// ---- ZAHVALNICE ----

rt::String<222> K_ZAHVALNICE;
rt::String<222> N_ZAHVALNICE;

// One-time declaration of ZAHVALNICE under the prefix "ZAH:"; its IDP is a plain field, not
// autoNumbered.
const TableDeclaration& zahvalniceDeclaration() {
    static const TableDeclaration decl = [] {
        TableDeclaration t;
        t.label = "ZAHVALNICE";
        t.prefix = "ZAH";
        t.driver = rt::data::DriverKind::Odbc;
        t.recordSize = sizeof(ZahvalniceRecord);
        t.fields = {
            field("ZAH:IDP", &ZahvalniceRecord::IDP),
            field("ZAH:ID_DAVATELJA", &ZahvalniceRecord::ID_DAVATELJA),
            field("ZAH:PREZIME", &ZahvalniceRecord::PREZIME),
            field("ZAH:IME", &ZahvalniceRecord::IME),
            field("ZAH:ADRESA", &ZahvalniceRecord::ADRESA),
            field("ZAH:MJESTO", &ZahvalniceRecord::MJESTO),
            field("ZAH:DATUM", &ZahvalniceRecord::DATUM).withPicture(datePicture),
            field("ZAH:IDKATEGORIJE", &ZahvalniceRecord::IDKATEGORIJE),
            field("ZAH:BRDAVANJA", &ZahvalniceRecord::BRDAVANJA),
            field("ZAH:SPOL", &ZahvalniceRecord::SPOL),
            field("ZAH:IZDANA", &ZahvalniceRecord::IZDANA),
        };
        addKey(t, "ZAH:KIDP", {"IDP"}, {.unique = true, .primary = true, .caseInsensitive = true});
        // Built on PREZIME alone; ZAH:KIDKATEGORIJEPREZIMEIME is the key in this table that
        // includes IME.
        addKey(t, "ZAH:KPREZIMEIME", {"PREZIME"},
               {.unique = false, .primary = false, .caseInsensitive = true});
        addKey(t, "ZAH:KIDKATEGORIJE", {"IDKATEGORIJE"},
               {.unique = false, .primary = false, .caseInsensitive = true});
        // Unique over ID_DAVATELJA with IDKATEGORIJE. This is the same one-row-per-pair rule that
        // EV:KDAVATELJKATEGORIJA sets for EVIDENCIJAPRIZNANJA.
        addKey(t, "ZAH:KIDDAVATELJAKATEGORIJA", {"ID_DAVATELJA", "IDKATEGORIJE"},
               {.unique = true, .primary = false, .caseInsensitive = true});
        addKey(t, "ZAH:KIDKATEGORIJEPREZIMEIME", {"IDKATEGORIJE", "PREZIME", "IME"},
               {.unique = false, .primary = false, .caseInsensitive = true});
        t.name = [] { return N_ZAHVALNICE.clipped(); };
        t.owner = [] { return K_ZAHVALNICE.clipped(); };
        return t;
    }();
    return decl;
}

rt::data::Table<ZahvalniceRecord> ZAHVALNICE(&zahvalniceDeclaration);

// Fills the owner and qualified name of each of the 18 tables. It changes only the strings, never
// the declarations, which read them through their callbacks. It may therefore run before or after
// any declaration is built, but it must run before a name or owner is read, and again after K_ODBC
// or K_BAZA change. A table added to the file needs a line in both lists below.
void OTVORITABELE() {
    // Each input is trimmed once into a local std::string, so every table gets the same value.
    const std::string owner(rt::trim(K_ODBC.view()));
    const std::string database(rt::trim(K_BAZA.view()));
    // All eighteen K_ strings receive the same owner.
    K_AKCIJE = owner;
    K_QXREPORT = owner;
    K_QXSELECT = owner;
    K_DAVALISTA = owner;
    K_DAVATELJI = owner;
    K_DOPISNICE = owner;
    K_EVIDENCIJA = owner;
    K_EVIDENCIJAPRIZNANJA = owner;
    K_KATPRIZNANJA = owner;
    K_LOZINKE = owner;
    K_NASELJA = owner;
    K_ORGANIZACIJE = owner;
    K_OPCINE = owner;
    K_POZIV_AKCIJA = owner;
    K_PRAZNICI = owner;
    K_UCENJESPOLA = owner;
    K_ZAHVALNICE = owner;
    K_ZUPANIJE = owner;
    // Each name is the database, then a dot, then the table's label in lower case. If K_BAZA trims
    // to "main", this gives "main.akcije", and further down "main.poziv_akcija".
    N_AKCIJE = database + ".akcije";
    N_QXREPORT = database + ".qxreport";
    N_QXSELECT = database + ".qxselect";
    N_DAVALISTA = database + ".davalista";
    N_DAVATELJI = database + ".davatelji";
    N_DOPISNICE = database + ".dopisnice";
    N_EVIDENCIJA = database + ".evidencija";
    N_EVIDENCIJAPRIZNANJA = database + ".evidencijapriznanja";
    N_KATPRIZNANJA = database + ".katpriznanja";
    N_LOZINKE = database + ".lozinke";
    N_NASELJA = database + ".naselja";
    N_ORGANIZACIJE = database + ".organizacije";
    N_OPCINE = database + ".opcine";
    N_POZIV_AKCIJA = database + ".poziv_akcija";
    N_PRAZNICI = database + ".praznici";
    N_UCENJESPOLA = database + ".ucenjespola";
    N_ZAHVALNICE = database + ".zahvalnice";
    N_ZUPANIJE = database + ".zupanije";
}

// Returns the 18 declarations in the order in which OTVORITABELE fills their strings. The first
// call builds any declaration not yet built. The vector is a function-local static, so it is
// filled once and the same list comes back on every call. A table declared in this file appears
// here only if it is added to the list by hand.
const std::vector<const rt::data::TableDeclaration*>& databaseTables() {
    static const std::vector<const rt::data::TableDeclaration*> all = {
        &akcijeDeclaration(),       &qxreportDeclaration(),
        &qxselectDeclaration(),     &davalistaDeclaration(),
        &davateljiDeclaration(),    &dopisniceDeclaration(),
        &evidencijaDeclaration(),   &evidencijapriznanjaDeclaration(),
        &katpriznanjaDeclaration(), &lozinkeDeclaration(),
        &naseljaDeclaration(),      &organizacijeDeclaration(),
        &opcineDeclaration(),       &poziv_akcijaDeclaration(),
        &prazniciDeclaration(),     &ucenjespolaDeclaration(),
        &zahvalniceDeclaration(),   &zupanijeDeclaration(),
    };
    return all;
}
