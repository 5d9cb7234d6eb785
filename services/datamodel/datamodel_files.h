#pragma once

// The local files of the donor register (native, delimited text and line text files in the
// current folder), the global variables and queues that the windows of all threads share,
// and the named-parameter lookup QSET.
//
// Names. A system name with a colon is written with an underscore: the global GLO:IDAKCIJE
// is GLO_IDAKCIJE, K:SETODBC is K_SETODBC, the key KOR:KSIFRA is KOR_KSIFRA, the version
// file LOCUS:UPGRADE is LOCUS_UPGRADE. Fields of records, queues and groups are members
// named without their prefix (KOR:NAZIV is KOR->NAZIV, QS:NAREDBA is
// QSETUP.buffer().NAREDBA). Arrays count from 0 (GLO:EXPLODE[1] is GLO_EXPLODE[0]).
//
// Files. Each file object has a separate record buffer, open state and use counter on every
// thread (KOR.used() is KOR::USED); see runtime/data/table.h. Native files lie in
// "<name>.db" (runtime/data/native/driver.h); the text files under their own names.
//
// Globals. Every global here is one variable shared by all threads, with no lock of its
// own: the runtime lock lets one thread run at a time (runtime/core/runtime_lock.h). The
// per-thread GLOBALREQUEST and GLOBALRESPONSE are rt::GLOBALREQUEST and rt::GLOBALRESPONSE
// (runtime/core/thread.h); the connection globals K_ODBC and K_BAZA and the owner and name
// of each SQL table are in services/datamodel/datamodel_tables.h.

#include "runtime/core/decimal.h"
#include "runtime/core/fixed_text.h"
#include "runtime/core/packed_queue.h"
#include "runtime/core/queue.h"
#include "runtime/data/declaration.h"
#include "runtime/data/table.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// ==== Local files ==========================================================================

// ---- KOR (prefix KOR, native): the organisation's own data, one record; the pictures LOGOGORE and
// LOGODOLJE are its BLOBs (blob 0 and 1) ----

struct KorRecord {
    rt::Decimal LOZINKA;             // DECIMAL(5)
    rt::String<60> NAZIV;            // STRING(60)
    rt::String<60> ADRESA;           // STRING(60)
    rt::String<60> MJESTO;           // STRING(60)
    rt::String<13> MB;               // STRING(13)
    rt::String<13> OIB;              // STRING(13)
    rt::String<20> TELEFON;          // STRING(20)
    rt::String<20> FAX;              // STRING(20)
    rt::String<30> ODGOVORNAOSOBA;   // STRING(30)
    rt::String<30> KONTROLA;         // STRING(30)
    rt::String<25> ZIRORACUN;        // STRING(25)
    rt::String<30> BANKA;            // STRING(30)
    rt::String<65> DIREKTORIJ;       // STRING(65)
    rt::String<1> DISK;              // STRING(1)
    rt::String<100> OPIS;            // STRING(100)
    rt::String<100> OPIS1;           // STRING(100)
    rt::String<100> OPIS2;           // STRING(100)
    rt::Decimal GODINA;              // DECIMAL(5)
    rt::String<2> OZNAKARACUNA;      // STRING(2)
    rt::String<120> TEKSTRACUN1;     // STRING(120)
    rt::String<120> TEKSTRACUN2;     // STRING(120)
    rt::String<120> TEKSTRACUN3;     // STRING(120)
    rt::String<120> LOGOSLIKAGORE;   // STRING(120)
    rt::String<120> LOGOSLIKADOJLE;  // STRING(120)
    rt::String<120> MALILOGO;        // STRING(120)
    std::int32_t XPOZICIJAGORE;      // LONG
    rt::String<20> SIFRADJELATNOSTI; // STRING(20)
    rt::String<30> DJELATNOST;       // STRING(30)
    rt::String<45> POREZNAISPOSTAVA; // STRING(45)
};

const rt::data::TableDeclaration& korDeclaration();
extern rt::data::Table<KorRecord> KOR;
inline constexpr rt::data::Key<KorRecord> KOR_KSIFRA{0};
inline constexpr rt::data::Key<KorRecord> KOR_KNAZIV{1};

// ---- PODCSV (prefix POD, native): staging rows of an import ----

struct PodcsvRecord {
    std::int32_t RB;                 // LONG
    rt::String<1> OZNAKA;            // STRING(1)
    rt::String<1> ZNAK;              // STRING(1)
    std::int32_t DATUM;              // LONG date
    rt::String<55> OPIS;             // STRING(55)
    rt::String<11> OIB;              // STRING(11)
    rt::String<13> JMBG;             // STRING(13)
    rt::String<35> PREZIME;          // STRING(35)
    rt::String<35> IME;              // STRING(35)
    rt::String<77> ADRESA;           // STRING(77)
    rt::String<5> PTT;               // STRING(5)
    rt::String<77> MJESTO;           // STRING(77)
    rt::String<33> TELEFON;          // STRING(33)
    rt::String<33> MOBITEL;          // STRING(33)
    std::int32_t DATUMR;             // LONG date
    std::int32_t BROJ;               // LONG
    rt::String<3> KGRUPA;            // STRING(3)
    rt::String<30> DAOKRV;           // STRING(30)
    std::int32_t SIFDAVALISTA;       // LONG
    rt::String<150> NAZIVDAVALISTA;  // STRING(150)
    std::int32_t SIFRAMJESTA;        // LONG
    std::uint8_t GRESKA;             // BYTE
    rt::String<100> OPISGRESKE;      // STRING(100)
    std::int32_t IDDAVATELJA;        // LONG
    std::int32_t IDAKCIJE;           // LONG
    rt::String<150> RAZLOGODBIJANJA; // STRING(150)
    rt::String<1> SPOL;              // STRING(1)
};

const rt::data::TableDeclaration& podcsvDeclaration();
extern rt::data::Table<PodcsvRecord> PODCSV;
inline constexpr rt::data::Key<PodcsvRecord> POD_KRB{0};
inline constexpr rt::data::Key<PodcsvRecord> POD_KPREZIME{1};

// ---- QXISPIS (prefix QXI, native): saved column layouts of lists ----

struct QxispisRecord {
    rt::String<35> QXPROC;         // STRING(35)
    std::int32_t QXLOZINKA;        // LONG
    rt::String<1024> QXSTRING;     // STRING(1024)
    std::uint32_t BOJA;            // ULONG
    rt::String<31> FONTTYPE;       // STRING(31)
    std::int32_t FONTSIZE;         // LONG
    std::int32_t FONTCOLOR;        // LONG
    std::int32_t FONTSTYLE;        // LONG
    std::uint8_t COLBROJ;          // BYTE
    std::int32_t COLSIRINA[30];    // LONG x30
    rt::String<35> COLNAZIV[30];   // STRING(35) x30
    rt::String<20> COLPICTURE[30]; // STRING(20) x30
    rt::String<1> COLPOZ[30];      // STRING(1) x30
    rt::String<1> COLSUM[30];      // STRING(1) x30
    rt::String<2> PAPIR;           // STRING(2)
    rt::String<2> GRUPANOVASTR;    // STRING(2)
    rt::String<35> GRUPA;          // STRING(35)
    std::int32_t DATUMREVIZIJE;    // LONG date
    std::int32_t DATUMIZMJENE;     // LONG date
    std::int32_t HORPOMAK;         // LONG
    rt::Decimal OMJER;             // DECIMAL(7,2)
};

const rt::data::TableDeclaration& qxispisDeclaration();
extern rt::data::Table<QxispisRecord> QXISPIS;
inline constexpr rt::data::Key<QxispisRecord> QXI_KCIPROC{0};

// ---- ETIKETE (prefix ETI, native): texts of address labels ----

struct EtiketeRecord {
    rt::String<50> S1;  // STRING(50)
    rt::String<50> S2;  // STRING(50)
    rt::String<50> S3;  // STRING(50)
    rt::String<50> S4;  // STRING(50)
    rt::String<50> S5;  // STRING(50)
    rt::String<50> S6;  // STRING(50)
    rt::String<50> S7;  // STRING(50)
    rt::String<50> S8;  // STRING(50)
    rt::String<50> S9;  // STRING(50)
    rt::String<50> S10; // STRING(50)
};

const rt::data::TableDeclaration& etiketeDeclaration();
extern rt::data::Table<EtiketeRecord> ETIKETE;

// ---- ETIKOOR (prefix ETK, native): geometry of label sheets ----

struct EtikoorRecord {
    rt::Decimal SIFRA;               // DECIMAL(5)
    rt::String<30> OPIS;             // STRING(30)
    rt::Decimal POMAKSTRANICEPOXOSI; // DECIMAL(11)
    rt::Decimal POMAKSTRANICEPOYOSI; // DECIMAL(11)
    rt::Decimal RAZMAKETIKETAPOXOSI; // DECIMAL(11)
    rt::Decimal RAZMAKETIKETAPOYOSI; // DECIMAL(11)
    std::uint8_t BROJSTUPACA;        // BYTE
    std::uint8_t BROJREDOVA;         // BYTE
    rt::Decimal VISINA1;             // DECIMAL(11)
    rt::Decimal VISINA2;             // DECIMAL(11)
    rt::Decimal VISINA3;             // DECIMAL(11)
    rt::Decimal VISINA4;             // DECIMAL(11)
    rt::Decimal VISINA5;             // DECIMAL(11)
    rt::Decimal VISINA6;             // DECIMAL(11)
    rt::Decimal VISINA7;             // DECIMAL(11)
    rt::Decimal VISINA8;             // DECIMAL(11)
    rt::Decimal VISINA9;             // DECIMAL(11)
    rt::Decimal VISINA10;            // DECIMAL(11)
    rt::Decimal SIRINA1;             // DECIMAL(11)
    rt::Decimal SIRINA2;             // DECIMAL(11)
    rt::Decimal SIRINA3;             // DECIMAL(11)
    rt::Decimal SIRINA4;             // DECIMAL(11)
    rt::Decimal SIRINA5;             // DECIMAL(11)
    rt::Decimal SIRINA6;             // DECIMAL(11)
    rt::Decimal SIRINA7;             // DECIMAL(11)
    rt::Decimal SIRINA8;             // DECIMAL(11)
    rt::Decimal SIRINA9;             // DECIMAL(11)
    rt::Decimal SIRINA10;            // DECIMAL(11)
    rt::Decimal X1;                  // DECIMAL(11)
    rt::Decimal X2;                  // DECIMAL(11)
    rt::Decimal X3;                  // DECIMAL(11)
    rt::Decimal X4;                  // DECIMAL(11)
    rt::Decimal X5;                  // DECIMAL(11)
    rt::Decimal X6;                  // DECIMAL(11)
    rt::Decimal X7;                  // DECIMAL(11)
    rt::Decimal X8;                  // DECIMAL(11)
    rt::Decimal X9;                  // DECIMAL(11)
    rt::Decimal X10;                 // DECIMAL(11)
    rt::Decimal Y1;                  // DECIMAL(11)
    rt::Decimal Y2;                  // DECIMAL(11)
    rt::Decimal Y3;                  // DECIMAL(11)
    rt::Decimal Y4;                  // DECIMAL(11)
    rt::Decimal Y5;                  // DECIMAL(11)
    rt::Decimal Y6;                  // DECIMAL(11)
    rt::Decimal Y7;                  // DECIMAL(11)
    rt::Decimal Y8;                  // DECIMAL(11)
    rt::Decimal Y9;                  // DECIMAL(11)
    rt::Decimal Y10;                 // DECIMAL(11)
    std::uint8_t VELICINAFONTA1;     // BYTE
    std::uint8_t VELICINAFONTA2;     // BYTE
    std::uint8_t VELICINAFONTA3;     // BYTE
    std::uint8_t VELICINAFONTA4;     // BYTE
    std::uint8_t VELICINAFONTA5;     // BYTE
    std::uint8_t VELICINAFONTA6;     // BYTE
    std::uint8_t VELICINAFONTA7;     // BYTE
    std::uint8_t VELICINAFONTA8;     // BYTE
    std::uint8_t VELICINAFONTA9;     // BYTE
    std::uint8_t VELICINAFONTA10;    // BYTE
    rt::String<30> VRSTAFONTA1;      // STRING(30)
    rt::String<30> VRSTAFONTA2;      // STRING(30)
    rt::String<30> VRSTAFONTA3;      // STRING(30)
    rt::String<30> VRSTAFONTA4;      // STRING(30)
    rt::String<30> VRSTAFONTA5;      // STRING(30)
    rt::String<30> VRSTAFONTA6;      // STRING(30)
    rt::String<30> VRSTAFONTA7;      // STRING(30)
    rt::String<30> VRSTAFONTA8;      // STRING(30)
    rt::String<30> VRSTAFONTA9;      // STRING(30)
    rt::String<30> VRSTAFONTA10;     // STRING(30)
};

const rt::data::TableDeclaration& etikoorDeclaration();
extern rt::data::Table<EtikoorRecord> ETIKOOR;
inline constexpr rt::data::Key<EtikoorRecord> ETK_KSIFRA{0};

// ---- KORDINATEDOPISNICA (prefix KDO, native): print coordinates of postcards ----

struct KordinatedopisnicaRecord {
    std::int32_t ID;                  // LONG
    rt::String<35> OPIS;              // STRING(35)
    rt::Decimal XPOMAK;               // DECIMAL(7,2)
    rt::Decimal YPOMAK;               // DECIMAL(7,2)
    rt::String<222> REPORT;           // STRING(222)
    rt::String<222> VRSTA;            // STRING(222)
    rt::String<222> PREZIMEIME;       // STRING(222)
    rt::String<222> ADRESA;           // STRING(222)
    rt::String<222> MJESTO;           // STRING(222)
    rt::String<222> MJESTOODRZAVANJA; // STRING(222)
    rt::String<222> DATUM1;           // STRING(222)
    rt::String<222> DATUM2;           // STRING(222)
    rt::String<222> DATUM3;           // STRING(222)
    rt::String<222> DATUM4;           // STRING(222)
    rt::String<222> VRIJEME1;         // STRING(222)
    rt::String<222> VRIJEME2;         // STRING(222)
    rt::String<222> VRIJEME3;         // STRING(222)
    rt::String<222> VRIJEME4;         // STRING(222)
    rt::String<222> RAZMAK;           // STRING(222)
    rt::String<222> NAPOMENA;         // STRING(222)
};

const rt::data::TableDeclaration& kordinatedopisnicaDeclaration();
extern rt::data::Table<KordinatedopisnicaRecord> KORDINATEDOPISNICA;
inline constexpr rt::data::Key<KordinatedopisnicaRecord> KDO_KID{0};

// ---- SOMEFILE (prefix FIL, native): archive of the print preview; the picture MYBLOB is its BLOB
// (blob 0) ----

struct SomefileRecord {
    std::int32_t F1; // LONG
};

const rt::data::TableDeclaration& somefileDeclaration();
extern rt::data::Table<SomefileRecord> SOMEFILE;
// The name under which SOMEFILE opens on this thread ("SOMEFILE" until the thread's print
// preview gives it the name of its own archive file).
extern thread_local std::string SOMEFILE_NAME;

// ---- INPORTCSV (prefix INP, delimited): a CSV list being imported (comma-separated); its name is
// GLO_INPORT ----

struct InportcsvRecord {
    rt::String<222> A1;  // STRING(222)
    rt::String<222> A2;  // STRING(222)
    rt::String<222> A3;  // STRING(222)
    rt::String<222> A4;  // STRING(222)
    rt::String<222> A5;  // STRING(222)
    rt::String<222> A6;  // STRING(222)
    rt::String<222> A7;  // STRING(222)
    rt::String<222> A8;  // STRING(222)
    rt::String<222> A9;  // STRING(222)
    rt::String<222> A10; // STRING(222)
    rt::String<222> A11; // STRING(222)
    rt::String<222> A12; // STRING(222)
    rt::String<222> A13; // STRING(222)
    rt::String<222> A14; // STRING(222)
    rt::String<222> A15; // STRING(222)
    rt::String<222> A16; // STRING(222)
    rt::String<222> A17; // STRING(222)
    rt::String<222> A18; // STRING(222)
    rt::String<222> A19; // STRING(222)
};

const rt::data::TableDeclaration& inportcsvDeclaration();
extern rt::data::Table<InportcsvRecord> INPORTCSV;

// ---- MENI (prefix M, delimited, /COMMA=124): the report menu, "|"-separated ----

struct MeniRecord {
    rt::String<222> A1; // STRING(222)
    rt::String<222> A2; // STRING(222)
    rt::String<222> A3; // STRING(222)
    rt::String<222> A4; // STRING(222)
    rt::String<222> A5; // STRING(222)
};

const rt::data::TableDeclaration& meniDeclaration();
extern rt::data::Table<MeniRecord> MENI;

// ---- SETUP (prefix SET, delimited, /COMMA=124): the named parameters, "|"-separated; its name is
// GLO_SETUP ----

struct SetupRecord {
    rt::String<222> A1; // STRING(222)
    rt::String<222> A2; // STRING(222)
    rt::String<222> A3; // STRING(222)
    rt::String<222> A4; // STRING(222)
    rt::String<222> A5; // STRING(222)
};

const rt::data::TableDeclaration& setupDeclaration();
extern rt::data::Table<SetupRecord> SETUP;

// ---- BATFILE (prefix BAT, line): the batch file for the MySQL client, one line per row ----

struct BatfileRecord {
    rt::String<2000> LINE1; // STRING(2000)
};

const rt::data::TableDeclaration& batfileDeclaration();
extern rt::data::Table<BatfileRecord> BATFILE;

// ---- TXTODGOVOR (prefix QXO, line): the answer of the SMS gateway, one line per row; its name is
// GLO_TXTODGOVOR ----

struct TxtodgovorRecord {
    rt::String<2000> L; // STRING(2000)
};

const rt::data::TableDeclaration& txtodgovorDeclaration();
extern rt::data::Table<TxtodgovorRecord> TXTODGOVOR;

// ---- LOCUS:UPGRADE (prefix L_UPG, native): the version file of the layout upgrade: the table
// Version inside the native file File.upg ----

struct LocusUpgradeRecord {
    rt::CString<255> FILELABEL; // CSTRING(255)
    rt::CString<255> FILENAME;  // CSTRING(255)
    std::int32_t FILEVERSION;   // LONG
};

const rt::data::TableDeclaration& locusUpgradeDeclaration();
extern rt::data::Table<LocusUpgradeRecord> LOCUS_UPGRADE;
inline constexpr rt::data::Key<LocusUpgradeRecord> L_UPG_KEYFILELABELNAME{0};

// ==== Global variables shared by all threads ================================================

// Connection settings (mysql_server.ini, the server settings window).
extern rt::String<150> K_SETODBC; // ODBC data source name
extern rt::String<100> K_USERNAME;
extern rt::String<100> K_PASSWORD;
extern rt::String<222> K_HOST; // server host, for the command-line client only
extern std::int32_t K_PORT;

extern rt::String<222> GLO_MJESTORADA;              // the folder current at start-up
extern rt::String<222> GLO_SETUP;                   // full name of the parameter file
extern rt::String<123> GLO_OPISKORISNIKA;           // organisation line of the toolbar
extern rt::String<100> GLO_KORISNIKLOZINKA;         // display name of the user logged in
extern std::int32_t GLO_IDKORISNIK;                 // user number; 1 once the column report ran
extern rt::String<100> GLO_METODAISPIS;             // section of the report menu; blank for all
extern std::array<rt::String<222>, 22> GLO_EXPLODE; // the parts of a text split by QX_EXPLODE
extern std::int32_t GLO_IDAKCIJE;                   // the drive chosen in the browse of drives
extern std::uint16_t GLO_METODA;                    // pick list: 1 settlements, 2 organisations
extern std::int32_t GLO_IDPREBIVALISTA;             // settlement chosen in the pick list
extern std::int32_t GLO_IDORGANIZACIJE;             // organisation chosen in the pick list
extern rt::String<222> GLO_INPORT;                  // full name of the CSV file being imported
extern rt::String<255> GLO_TXTODGOVOR;              // full name of the SMS gateway's answer file
extern std::int32_t GLO_ODDATUMA; // date criteria of the report menu (day numbers)
extern std::int32_t GLO_DODATUMA;
extern std::int32_t GLO_ODDOPISNICE; // first and last postcard number to print
extern std::int32_t GLO_DODOPISNICE;
extern std::int32_t GLO_ODABIRISPISA;  // 1 while the data view's PDF button prints
extern rt::String<4000> GLO_UPIT;      // a query that failed, for the query window
extern rt::String<222> GLO_REPORTPDF;  // output name of the column report
extern rt::String<20> GLO_MODUL;       // shown by the report menu; nothing sets it
extern std::int32_t LCURRENTFDSETTING; // the drag setting at start
extern std::int32_t LADJFDSETTING;     // the value passed when changing it

// ==== Queues and groups ======================================================================

// QSETUP (prefix QS): the named parameters read from the parameter file at start-up.
struct QsetupRow {
    rt::String<100> NAREDBA;      // the parameter's name
    rt::String<222> OPISNAREDBE;  // its value
    rt::String<222> OPISNAREDBE1; // never filled
    rt::String<222> OPISNAREDBE2; // never filled
};
extern rt::Queue<QsetupRow> QSETUP;

// QXPODACI (no prefix): the rows of a printed list. A list may hold a million rows of
// mostly blank cells, so the queue keeps them packed (rt::PackedQueue): the texts in the
// order MYSQL, NAZIV, POLJE[0..28], NAZIVGRUPE, without their trailing blanks.
struct QxpodaciRow {
    rt::String<222> MYSQL; // GLO:MYSQL
    rt::String<50> NAZIV;
    std::array<rt::String<255>, 29> POLJE; // POLJE[0]: the running row number
    rt::Decimal NUM;                       // DECIMAL(15,2)
    rt::String<150> NAZIVGRUPE;
};
// The packed texts of a QXPODACI row: POLJE[k] is text qxpodaciPolje + k.
inline constexpr std::size_t qxpodaciPolje = 2;
inline constexpr std::size_t qxpodaciNazivGrupe = qxpodaciPolje + 29;

template <>
struct rt::PackedLayout<QxpodaciRow> {
    static constexpr std::size_t texts = qxpodaciNazivGrupe + 1;
    // NUM as its units and its scale.
    static constexpr std::size_t tailBytes = sizeof(std::int64_t) + sizeof(std::int32_t);
    static void pack(const QxpodaciRow& row, std::span<std::string_view, texts> out,
                     std::span<std::byte> tail);
    static void unpack(QxpodaciRow& row, std::span<const std::string_view, texts> in,
                       std::span<const std::byte> tail);
    static constexpr std::size_t capacity(std::size_t k) noexcept {
        if (k == 0) {
            return decltype(QxpodaciRow::MYSQL)::capacity;
        }
        if (k == 1) {
            return decltype(QxpodaciRow::NAZIV)::capacity;
        }
        return k == qxpodaciNazivGrupe ? decltype(QxpodaciRow::NAZIVGRUPE)::capacity
                                       : rt::String<255>::capacity;
    }
};
extern rt::PackedQueue<QxpodaciRow> QXPODACI;

// QXIPIS (prefix QXR): the header texts of a printed list.
struct QxipisGroup {
    rt::String<80> NAZIV;
    rt::String<80> ADRESA;
    rt::String<80> MJESTO;
    rt::String<30> DOKUMENT;
    rt::String<60> DOKOPIS;
    rt::String<100> UVJETI;
    rt::String<100> NAPOMENA;
};
extern QxipisGroup QXIPIS;

// QDAVATELJI (prefix QDA): donors listed by the awards register.
struct QdavateljiRow {
    std::int32_t ID;
    rt::String<100> PREZIME;
    rt::String<100> IME;
    std::int32_t DATROD; // date
    rt::String<1> SPOL;
    rt::String<3> KG;
    rt::String<100> ADRESA;
    std::int32_t IDMJESTO;
    rt::String<100> MJESTO;
    std::int32_t IDORGANIZACIJE;
    rt::String<100> ORGANIZACIJA;
};
extern rt::Queue<QdavateljiRow> QDAVATELJI;

// QODABIR (prefix OQU): rows of the generic pick list.
struct QodabirRow {
    std::int32_t ID;
    rt::String<100> NAZIV1;
    rt::String<100> NAZIV2;
};
extern rt::Queue<QodabirRow> QODABIR;

// GSMS (prefix GSMS): settings of the SMS gateway.
struct GsmsGroup {
    rt::String<100> API;
    rt::String<100> LINK;
    rt::String<20> POSILJATELJ;
    rt::String<160> TEKST_PORUKE;
};
extern GsmsGroup GSMS;

// ==== Named parameters =======================================================================

// The value of the named parameter `name` as loaded into QSETUP, padded to 222 characters
// (callers remove the trailing blanks). Names compare exactly, trailing blanks aside; of two
// lines with the same name the first counts. A name that is not there shows the message
// "Parametar nije podešen|" + the name padded to 100 characters + "|" + the error text, and
// gives an empty value.
rt::String<222> QSET(std::string_view name);

// The value of the named parameter `name` without its trailing blanks, or nothing when the
// parameter file has no line of that name; shows no message.
std::optional<std::string> namedParameter(std::string_view name);

// Loads QSETUP from the parameter file SETUP (named by GLO_SETUP), as the main frame does at
// start-up: QSETUP is emptied, then every line adds a row of its first two fields, except
// a line whose first field begins with ";". A file that cannot be opened shows
// "Kod otvaranja :" + the error text and leaves QSETUP empty; a failing close shows
// "Zatvaram:" + the error text.
void loadNamedParameters();
