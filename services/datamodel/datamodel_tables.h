#pragma once

// The 18 tables of the donor register's database: record layouts, declarations, the global
// table objects (each with a separate instance per thread), their key constants, the
// connection globals and OTVORITABELE, which binds every table to its owner and name.
//
//   DAVATELJI.clear();
//   DAVATELJI->ID = 5;
//   if (DAVATELJI.get(DA_PRIMARY)) ...
//   DAVATELJI.used()  // the thread's use counter (DAVATELJI::USED)

#include "runtime/core/decimal.h"
#include "runtime/core/fixed_text.h"
#include "runtime/data/declaration.h"
#include "runtime/data/table.h"

#include <cstdint>
#include <vector>

// Connection globals: the connection string (data source, user, password, database) and
// the database name; shared by all threads, set once at start-up.
extern rt::String<255> K_ODBC;
extern rt::String<255> K_BAZA;

// ---- DAVATELJI (prefix DA) ----

struct DavateljiRecord {
    std::int32_t ID;                     // LONG
    rt::Decimal MB;                      // DECIMAL(17)
    rt::Decimal OIB;                     // DECIMAL(11), NULL when zero
    rt::CString<51> PREZIME;             // CSTRING(51)
    rt::CString<51> IME;                 // CSTRING(51)
    std::int32_t DATUMR;                 // LONG date
    rt::String<1> SPOL;                  // STRING(1)
    rt::String<3> KRVNAGRUPA;            // STRING(3)
    rt::String<1> RH;                    // STRING(1)
    rt::String<255> NAPOMENA;            // STRING(255)
    rt::String<100> ADRESA;              // STRING(100)
    rt::String<100> MJESTO;              // STRING(100)
    rt::String<50> MOBITEL;              // STRING(50)
    rt::String<50> TELEFON;              // STRING(50)
    rt::String<255> EMAIL;               // STRING(255)
    rt::String<1> AKTIVAN;               // STRING(1)
    std::int32_t ID_ORGANIZACIJE;        // LONG
    rt::CString<101> NAZIVORGANIZACIJE;  // CSTRING(101)
    rt::CString<101> MJESTOORGANIZACIJE; // CSTRING(101)
    std::int32_t DATUMUPISA;             // LONG date
    std::int32_t BROJDARIVANJADO;        // LONG
    std::int32_t BROJDAVANJA;            // LONG
    std::int32_t ID_PREBIVALISTA;        // LONG
    std::int32_t DATZADDARIVANJA;        // LONG date
    std::int32_t ZABRANADARIVANJADO;     // LONG date
    std::uint8_t NESALJIDOPISNICU;       // BYTE
};

const rt::data::TableDeclaration& davateljiDeclaration();
extern rt::data::Table<DavateljiRecord> DAVATELJI;
extern rt::String<222> K_DAVATELJI; // owner
extern rt::String<222> N_DAVATELJI; // name: database.table
inline constexpr rt::data::Key<DavateljiRecord> DA_PRIMARY{0};
inline constexpr rt::data::Key<DavateljiRecord> DA_KONTROLA{1};
inline constexpr rt::data::Key<DavateljiRecord> DA_KONTROLA2{2};
inline constexpr rt::data::Key<DavateljiRecord> DA_KDATUMR{3};
inline constexpr rt::data::Key<DavateljiRecord> DA_KKRVNAGRUPA{4};
inline constexpr rt::data::Key<DavateljiRecord> DA_KORGANIZACIJA{5};
inline constexpr rt::data::Key<DavateljiRecord> DA_KMJESTO{6};
inline constexpr rt::data::Key<DavateljiRecord> DA_KOIB{7};
inline constexpr rt::data::Key<DavateljiRecord> DA_KPREZIMEIMEDATUMRMJESTOADRESA{8};
inline constexpr rt::data::Key<DavateljiRecord> DA_KSPOLAKTIVANIDBROJ{9};

// ---- EVIDENCIJA (prefix EVI) ----

struct EvidencijaRecord {
    std::int32_t ID;                  // LONG
    std::int32_t ID_DAVATELJA;        // LONG
    rt::CString<101> PREZIME;         // CSTRING(101)
    rt::CString<101> IME;             // CSTRING(101)
    rt::CString<101> MJESTO;          // CSTRING(101)
    rt::CString<101> ADRESA;          // CSTRING(101)
    std::int32_t DATUM;               // LONG date
    std::int32_t ID_DAVALISTA;        // LONG
    rt::CString<101> NAZIVDAVALISTA;  // CSTRING(101)
    rt::CString<101> ADRESADAVALISTA; // CSTRING(101)
    rt::CString<256> OPIS;            // CSTRING(256)
    rt::CString<256> NAPOMENA;        // CSTRING(256)
    std::int32_t ID_AKCIJE;           // LONG
    rt::String<2> PRISTUPODBIJEN;     // STRING(2)
    rt::String<100> RAZLOG;           // STRING(100)
    std::int32_t DATUMR;              // LONG date
    rt::String<3> KRVNAGRUPA;         // STRING(3)
    rt::String<1> RH;                 // STRING(1)
    rt::String<1> SPOL;               // STRING(1)
    std::int32_t SIFRAMJESTA;         // LONG
    std::int32_t IDORG;               // LONG
    rt::String<100> ORGANIZACIJA;     // STRING(100)
    std::uint16_t BRDAVANJA;          // USHORT
};

const rt::data::TableDeclaration& evidencijaDeclaration();
extern rt::data::Table<EvidencijaRecord> EVIDENCIJA;
extern rt::String<222> K_EVIDENCIJA; // owner
extern rt::String<222> N_EVIDENCIJA; // name: database.table
inline constexpr rt::data::Key<EvidencijaRecord> EVI_PRIMARY{0};
inline constexpr rt::data::Key<EvidencijaRecord> EVI_KIDDAV{1};
inline constexpr rt::data::Key<EvidencijaRecord> EVI_KIDDAVALISTA{2};
inline constexpr rt::data::Key<EvidencijaRecord> EVI_KIDAKCIJE{3};
inline constexpr rt::data::Key<EvidencijaRecord> EVI_KDATUM{4};
inline constexpr rt::data::Key<EvidencijaRecord> EVI_KIDMJESTA{5};
inline constexpr rt::data::Key<EvidencijaRecord> EVI_KIDORG{6};
inline constexpr rt::data::Key<EvidencijaRecord> EVI_KKONTROLA{7};
inline constexpr rt::data::Key<EvidencijaRecord> EVI_KDAVATELJDATUM{8};
inline constexpr rt::data::Key<EvidencijaRecord> EVI_KIDAKCIJEPREZIMEIME{9};
inline constexpr rt::data::Key<EvidencijaRecord> EVI_KDATUMDAVATELJ{10};

// ---- AKCIJE (prefix AKC) ----

struct AkcijeRecord {
    std::int32_t ID;                 // LONG
    rt::CString<256> OPIS;           // CSTRING(256)
    std::int32_t DATUM;              // LONG date
    std::int32_t ID_DAVALISTA;       // LONG
    rt::CString<101> OPIS_DAVALISTA; // CSTRING(101)
    rt::String<1> OZNAKA;            // STRING(1)
    rt::CString<256> NAPOMENA;       // CSTRING(256)
    rt::String<150> ODDO;            // STRING(150)
    std::int32_t DODATUMA;           // LONG date
};

const rt::data::TableDeclaration& akcijeDeclaration();
extern rt::data::Table<AkcijeRecord> AKCIJE;
extern rt::String<222> K_AKCIJE; // owner
extern rt::String<222> N_AKCIJE; // name: database.table
inline constexpr rt::data::Key<AkcijeRecord> AKC_PRIMARY{0};
inline constexpr rt::data::Key<AkcijeRecord> AKC_KODDOOPISIDDAVALISTA{1};
inline constexpr rt::data::Key<AkcijeRecord> AKC_KDATUM{2};
inline constexpr rt::data::Key<AkcijeRecord> AKC_KDAVALISTE{3};
inline constexpr rt::data::Key<AkcijeRecord> AKC_KDATUMOPISDAVALISTA{4};

// ---- DAVALISTA (prefix DAV) ----

struct DavalistaRecord {
    std::int32_t ID;         // LONG
    rt::CString<101> NAZIV;  // CSTRING(101)
    rt::CString<101> ADRESA; // CSTRING(101)
    rt::CString<101> MJESTO; // CSTRING(101)
    std::int32_t ID_VELTA;   // LONG
    rt::CString<256> OPIS;   // CSTRING(256)
    rt::String<1> OZNAKA;    // STRING(1)
};

const rt::data::TableDeclaration& davalistaDeclaration();
extern rt::data::Table<DavalistaRecord> DAVALISTA;
extern rt::String<222> K_DAVALISTA; // owner
extern rt::String<222> N_DAVALISTA; // name: database.table
inline constexpr rt::data::Key<DavalistaRecord> DAV_PRIMARY{0};
inline constexpr rt::data::Key<DavalistaRecord> DAV_KNAZIV{1};

// ---- ORGANIZACIJE (prefix ORG) ----

struct OrganizacijeRecord {
    std::int32_t ID;                 // LONG
    rt::CString<101> NAZIV;          // CSTRING(101)
    rt::CString<101> ADRESA;         // CSTRING(101)
    rt::CString<101> MJESTO;         // CSTRING(101)
    rt::CString<223> OPIS;           // CSTRING(223)
    rt::String<1> OZNAKA;            // STRING(1)
    std::uint8_t NEKREIRAJDOPISNICE; // BYTE
};

const rt::data::TableDeclaration& organizacijeDeclaration();
extern rt::data::Table<OrganizacijeRecord> ORGANIZACIJE;
extern rt::String<222> K_ORGANIZACIJE; // owner
extern rt::String<222> N_ORGANIZACIJE; // name: database.table
inline constexpr rt::data::Key<OrganizacijeRecord> ORG_PRIMARY{0};
inline constexpr rt::data::Key<OrganizacijeRecord> ORG_KNAZIV{1};

// ---- NASELJA (prefix NAS) ----

struct NaseljaRecord {
    std::int32_t SIFRANASELJA;    // LONG
    rt::String<50> NAZIVNASELJA;  // STRING(50)
    rt::String<5> PTT;            // STRING(5)
    std::int32_t SIFRAOPCINE;     // LONG
    rt::String<50> NAZIVOPCINE;   // STRING(50)
    std::int32_t SIFRAZUPANIJE;   // LONG
    rt::String<50> NAZIVZUPANIJE; // STRING(50)
};

const rt::data::TableDeclaration& naseljaDeclaration();
extern rt::data::Table<NaseljaRecord> NASELJA;
extern rt::String<222> K_NASELJA; // owner
extern rt::String<222> N_NASELJA; // name: database.table
inline constexpr rt::data::Key<NaseljaRecord> NAS_PRIMARY{0};
inline constexpr rt::data::Key<NaseljaRecord> NAS_KNAZIVNASELJA{1};
inline constexpr rt::data::Key<NaseljaRecord> NAS_KNAZIVOPCINE{2};
inline constexpr rt::data::Key<NaseljaRecord> NAS_KZUPANIJAOPCINANASELJE{3};
inline constexpr rt::data::Key<NaseljaRecord> NAS_KNAZIV{4};
inline constexpr rt::data::Key<NaseljaRecord> NAS_KPTTNAZIV{5};
inline constexpr rt::data::Key<NaseljaRecord> NAS_KSIFRAOPCINE{6};
inline constexpr rt::data::Key<NaseljaRecord> NAS_KSIFRAZUPANIJE{7};

// ---- OPCINE (prefix OPC) ----

struct OpcineRecord {
    std::uint16_t SIFRAOPCINE;   // USHORT
    rt::String<255> NAZIVOPCINE; // STRING(255)
};

const rt::data::TableDeclaration& opcineDeclaration();
extern rt::data::Table<OpcineRecord> OPCINE;
extern rt::String<222> K_OPCINE; // owner
extern rt::String<222> N_OPCINE; // name: database.table
inline constexpr rt::data::Key<OpcineRecord> OPC_KSIFRAOPCINE{0};
inline constexpr rt::data::Key<OpcineRecord> OPC_KNAZIV{1};

// ---- ZUPANIJE (prefix ZUP) ----

struct ZupanijeRecord {
    std::uint16_t SIFRAZUPANIJE; // USHORT
    rt::String<150> NAZIV;       // STRING(150)
};

const rt::data::TableDeclaration& zupanijeDeclaration();
extern rt::data::Table<ZupanijeRecord> ZUPANIJE;
extern rt::String<222> K_ZUPANIJE; // owner
extern rt::String<222> N_ZUPANIJE; // name: database.table
inline constexpr rt::data::Key<ZupanijeRecord> ZUP_KSIFRAZUPANIJE{0};
inline constexpr rt::data::Key<ZupanijeRecord> ZUP_KNAZIV{1};

// ---- KATPRIZNANJA (prefix KAT) ----

struct KatPriznanjaRecord {
    std::int32_t ID;          // LONG
    rt::String<55> OPIS;      // STRING(55)
    rt::String<1> SPOL;       // STRING(1)
    std::int32_t MIN;         // LONG
    std::int32_t MAX;         // LONG
    rt::String<100> NAPOMENA; // STRING(100)
    std::uint16_t KATOD;      // USHORT
    std::uint16_t KATDO;      // USHORT
};

const rt::data::TableDeclaration& katpriznanjaDeclaration();
extern rt::data::Table<KatPriznanjaRecord> KATPRIZNANJA;
extern rt::String<222> K_KATPRIZNANJA; // owner
extern rt::String<222> N_KATPRIZNANJA; // name: database.table
inline constexpr rt::data::Key<KatPriznanjaRecord> KAT_KID{0};
inline constexpr rt::data::Key<KatPriznanjaRecord> KAT_KSPOLBROJ{1};

// ---- EVIDENCIJAPRIZNANJA (prefix EV) ----

struct EvidencijaPriznanjaRecord {
    std::int32_t ID;               // LONG
    std::int32_t DATUM;            // LONG date
    std::int32_t ID_DAVATELJA;     // LONG
    rt::CString<51> PREZIME;       // CSTRING(51)
    rt::CString<51> IME;           // CSTRING(51)
    std::int32_t DATUMPRIMITKA;    // LONG date
    rt::CString<222> NAPOMENA;     // CSTRING(222)
    rt::String<1> OZNAKA;          // STRING(1)
    std::int32_t KATEGORIJA;       // LONG
    rt::String<2> PRIMIOPRIZNANJE; // STRING(2)
};

const rt::data::TableDeclaration& evidencijapriznanjaDeclaration();
extern rt::data::Table<EvidencijaPriznanjaRecord> EVIDENCIJAPRIZNANJA;
extern rt::String<222> K_EVIDENCIJAPRIZNANJA; // owner
extern rt::String<222> N_EVIDENCIJAPRIZNANJA; // name: database.table
inline constexpr rt::data::Key<EvidencijaPriznanjaRecord> EV_PRIMARY{0};
inline constexpr rt::data::Key<EvidencijaPriznanjaRecord> EV_KIDDAV{1};
inline constexpr rt::data::Key<EvidencijaPriznanjaRecord> EV_KKAT{2};
inline constexpr rt::data::Key<EvidencijaPriznanjaRecord> EV_KPREZIME{3};
inline constexpr rt::data::Key<EvidencijaPriznanjaRecord> EV_KDAVATELJKATEGORIJA{4};
inline constexpr rt::data::Key<EvidencijaPriznanjaRecord> EV_KKATPRIMIODAVATELJ{5};
inline constexpr rt::data::Key<EvidencijaPriznanjaRecord> EV_KDAVATELJPRIMIO{6};
inline constexpr rt::data::Key<EvidencijaPriznanjaRecord> EV_KDATUM{7};
inline constexpr rt::data::Key<EvidencijaPriznanjaRecord> EV_KKATPRIMIOIMEDATUM{8};

// ---- DOPISNICE (prefix DOP) ----

struct DopisniceRecord {
    std::int32_t IDP;                   // LONG
    rt::CString<102> PREZIMEIME;        // CSTRING(102)
    rt::CString<151> ADRESA;            // CSTRING(151)
    rt::CString<151> MJESTO;            // CSTRING(151)
    rt::CString<256> MJESTOODRZAVANJA;  // CSTRING(256)
    rt::CString<101> DATUM1;            // CSTRING(101)
    rt::CString<151> VRIJEME1;          // CSTRING(151)
    rt::CString<101> DATUM2;            // CSTRING(101)
    rt::CString<151> VRIJEME2;          // CSTRING(151)
    rt::CString<101> DATUM3;            // CSTRING(101)
    rt::CString<151> VRIJEME3;          // CSTRING(151)
    rt::CString<101> DATUM4;            // CSTRING(101)
    rt::CString<151> VRIJEME4;          // CSTRING(151)
    std::uint32_t IDORGANIZACIJE;       // ULONG
    rt::CString<255> NAZIVORGANIZACIJE; // CSTRING(255)
    rt::String<255> NAPOMENA;           // STRING(255)
};

const rt::data::TableDeclaration& dopisniceDeclaration();
extern rt::data::Table<DopisniceRecord> DOPISNICE;
extern rt::String<222> K_DOPISNICE; // owner
extern rt::String<222> N_DOPISNICE; // name: database.table
inline constexpr rt::data::Key<DopisniceRecord> DOP_KIDP{0};
inline constexpr rt::data::Key<DopisniceRecord> DOP_KPREZIMEIME{1};

// ---- POZIV_AKCIJA (prefix POZ) ----

struct PozivAkcijaRecord {
    std::uint32_t IDP;             // ULONG, auto-numbered
    std::int32_t RBR;              // LONG
    std::uint32_t SIFRA;           // ULONG
    rt::CString<46> PREZIME;       // CSTRING(46)
    rt::CString<46> IME;           // CSTRING(46)
    rt::CString<151> MJESTO;       // CSTRING(151)
    rt::CString<151> ADRESA;       // CSTRING(151)
    std::uint16_t ID_AKCIJE;       // USHORT
    std::uint32_t DATUM_AKCIJE;    // ULONG date
    std::uint32_t DATUM_AKCIJE_DO; // ULONG date
    rt::CString<46> MOBITEL;       // CSTRING(46)
    std::uint32_t DATUMSLANJA;     // ULONG date
    rt::String<2> POSLANO;         // STRING(2)
    rt::String<2> ISPRAVNO;        // STRING(2)
    rt::CString<161> TEKST_SMS;    // CSTRING(161)
    rt::CString<51> MESSAGEID;     // CSTRING(51)
};

const rt::data::TableDeclaration& poziv_akcijaDeclaration();
extern rt::data::Table<PozivAkcijaRecord> POZIV_AKCIJA;
extern rt::String<222> K_POZIV_AKCIJA; // owner
extern rt::String<222> N_POZIV_AKCIJA; // name: database.table
inline constexpr rt::data::Key<PozivAkcijaRecord> POZ_KIDP{0};
inline constexpr rt::data::Key<PozivAkcijaRecord> POZ_KIDAKCIJESIFRA{1};
inline constexpr rt::data::Key<PozivAkcijaRecord> POZ_KIDAKCIJEPREZIMEIME{2};
inline constexpr rt::data::Key<PozivAkcijaRecord> POZ_KPREZIMEIMEDATUMSLANJA{3};
inline constexpr rt::data::Key<PozivAkcijaRecord> POZ_KIDAKCIJEISPRAVNOPREZIMEIME{4};
inline constexpr rt::data::Key<PozivAkcijaRecord> POZ_KIDAKCIJEBR{5};

// ---- PRAZNICI (prefix PRA) ----

struct PrazniciRecord {
    std::int32_t IDP;       // LONG, auto-numbered
    std::uint16_t GODINA;   // USHORT
    std::int32_t DATUM;     // LONG date
    rt::CString<156> NAZIV; // CSTRING(156)
};

const rt::data::TableDeclaration& prazniciDeclaration();
extern rt::data::Table<PrazniciRecord> PRAZNICI;
extern rt::String<222> K_PRAZNICI; // owner
extern rt::String<222> N_PRAZNICI; // name: database.table
inline constexpr rt::data::Key<PrazniciRecord> PRA_KIDP{0};
inline constexpr rt::data::Key<PrazniciRecord> PRA_KGODINADATUM{1};

// ---- UCENJESPOLA (prefix UCS) ----

struct UcenjeSpolaRecord {
    std::uint32_t IDP;   // ULONG, auto-numbered
    rt::String<150> IME; // STRING(150)
    rt::String<1> SPOL;  // STRING(1)
};

const rt::data::TableDeclaration& ucenjespolaDeclaration();
extern rt::data::Table<UcenjeSpolaRecord> UCENJESPOLA;
extern rt::String<222> K_UCENJESPOLA; // owner
extern rt::String<222> N_UCENJESPOLA; // name: database.table
inline constexpr rt::data::Key<UcenjeSpolaRecord> UCS_KIDP{0};
inline constexpr rt::data::Key<UcenjeSpolaRecord> UCS_KIME{1};

// ---- LOZINKE (prefix LOZ) ----

struct LozinkeRecord {
    std::uint32_t ID;        // ULONG
    rt::String<100> KORIME;  // STRING(100)
    rt::String<128> LOZINKA; // STRING(128): the password hash (shell/passwords.h)
    rt::String<100> NAZIV;   // STRING(100)
};

const rt::data::TableDeclaration& lozinkeDeclaration();
extern rt::data::Table<LozinkeRecord> LOZINKE;
extern rt::String<222> K_LOZINKE; // owner
extern rt::String<222> N_LOZINKE; // name: database.table
inline constexpr rt::data::Key<LozinkeRecord> LOZ_KID{0};
inline constexpr rt::data::Key<LozinkeRecord> LOZ_KKORLOZ{1};

// ---- QXREPORT (prefix REP) ----

struct QxReportRecord {
    rt::CString<256> A1;  // CSTRING(256)
    rt::CString<256> A2;  // CSTRING(256)
    rt::CString<256> A3;  // CSTRING(256)
    rt::CString<256> A4;  // CSTRING(256)
    rt::CString<256> A5;  // CSTRING(256)
    rt::CString<256> A6;  // CSTRING(256)
    rt::CString<256> A7;  // CSTRING(256)
    rt::CString<256> A8;  // CSTRING(256)
    rt::CString<256> A9;  // CSTRING(256)
    rt::CString<256> A10; // CSTRING(256)
    rt::CString<256> A11; // CSTRING(256)
    rt::CString<256> A12; // CSTRING(256)
    rt::CString<256> A13; // CSTRING(256)
    rt::CString<256> A14; // CSTRING(256)
    rt::CString<256> A15; // CSTRING(256)
    rt::CString<256> A16; // CSTRING(256)
    rt::CString<256> A17; // CSTRING(256)
    rt::CString<256> A18; // CSTRING(256)
    rt::CString<256> A19; // CSTRING(256)
    rt::CString<256> A20; // CSTRING(256)
    rt::CString<256> A21; // CSTRING(256)
    rt::CString<256> A22; // CSTRING(256)
    rt::CString<256> A23; // CSTRING(256)
    rt::String<255> A24;  // STRING(255)
    rt::String<255> A25;  // STRING(255)
    rt::String<255> A26;  // STRING(255)
    rt::String<255> A27;  // STRING(255)
    rt::String<255> A28;  // STRING(255)
    rt::String<255> A29;  // STRING(255)
    rt::String<255> A30;  // STRING(255)
};

const rt::data::TableDeclaration& qxreportDeclaration();
extern rt::data::Table<QxReportRecord> QXREPORT;
extern rt::String<222> K_QXREPORT; // owner
extern rt::String<222> N_QXREPORT; // name: database.table
inline constexpr rt::data::Key<QxReportRecord> REP_KA1{0};

// ---- QXSELECT (prefix QXS) ----

struct QxSelectRecord {
    rt::String<150> P1;  // STRING(150)
    rt::String<150> P2;  // STRING(150)
    rt::String<150> P3;  // STRING(150)
    rt::String<150> P4;  // STRING(150)
    rt::String<150> P5;  // STRING(150)
    rt::String<150> P6;  // STRING(150)
    rt::String<150> P7;  // STRING(150)
    rt::String<150> P8;  // STRING(150)
    rt::String<150> P9;  // STRING(150)
    rt::String<150> P10; // STRING(150)
    rt::String<150> P11; // STRING(150)
    rt::String<150> P12; // STRING(150)
    rt::String<150> P13; // STRING(150)
    rt::String<150> P14; // STRING(150)
    rt::String<150> P15; // STRING(150)
    rt::String<150> P16; // STRING(150)
    rt::String<150> P17; // STRING(150)
    rt::String<150> P18; // STRING(150)
    rt::String<150> P19; // STRING(150)
    rt::String<150> P20; // STRING(150)
    rt::String<150> P21; // STRING(150)
    rt::String<150> P22; // STRING(150)
    rt::String<150> P23; // STRING(150)
    rt::String<150> P24; // STRING(150)
    rt::String<150> P25; // STRING(150)
    rt::String<150> P26; // STRING(150)
    rt::String<150> P27; // STRING(150)
    rt::String<150> P28; // STRING(150)
    rt::String<150> P29; // STRING(150)
    rt::String<150> P30; // STRING(150)
    rt::String<150> P31; // STRING(150)
    rt::String<150> P32; // STRING(150)
    rt::String<150> P33; // STRING(150)
    rt::String<150> P34; // STRING(150)
    rt::String<150> P35; // STRING(150)
    rt::String<150> P36; // STRING(150)
    rt::String<150> P37; // STRING(150)
    rt::String<150> P38; // STRING(150)
    rt::String<150> P39; // STRING(150)
    rt::String<150> P40; // STRING(150)
    rt::String<150> P41; // STRING(150)
};

const rt::data::TableDeclaration& qxselectDeclaration();
extern rt::data::Table<QxSelectRecord> QXSELECT;
extern rt::String<222> K_QXSELECT; // owner
extern rt::String<222> N_QXSELECT; // name: database.table
inline constexpr rt::data::Key<QxSelectRecord> QXS_PRIMARY{0};

// ---- ZAHVALNICE (prefix ZAH) ----

struct ZahvalniceRecord {
    std::int32_t IDP;           // LONG
    std::uint32_t ID_DAVATELJA; // ULONG
    rt::CString<101> PREZIME;   // CSTRING(101)
    rt::CString<101> IME;       // CSTRING(101)
    rt::CString<151> ADRESA;    // CSTRING(151)
    rt::CString<151> MJESTO;    // CSTRING(151)
    std::int32_t DATUM;         // LONG date
    std::uint16_t IDKATEGORIJE; // USHORT
    std::uint16_t BRDAVANJA;    // USHORT
    rt::String<1> SPOL;         // STRING(1)
    rt::String<2> IZDANA;       // STRING(2)
};

const rt::data::TableDeclaration& zahvalniceDeclaration();
extern rt::data::Table<ZahvalniceRecord> ZAHVALNICE;
extern rt::String<222> K_ZAHVALNICE; // owner
extern rt::String<222> N_ZAHVALNICE; // name: database.table
inline constexpr rt::data::Key<ZahvalniceRecord> ZAH_KIDP{0};
inline constexpr rt::data::Key<ZahvalniceRecord> ZAH_KPREZIMEIME{1};
inline constexpr rt::data::Key<ZahvalniceRecord> ZAH_KIDKATEGORIJE{2};
inline constexpr rt::data::Key<ZahvalniceRecord> ZAH_KIDDAVATELJAKATEGORIJA{3};
inline constexpr rt::data::Key<ZahvalniceRecord> ZAH_KIDKATEGORIJEPREZIMEIME{4};

// Binds the 18 tables: owner = K_ODBC, name = K_BAZA + "." + the table's name, both without
// leading and trailing blanks (cut to 222 characters). Opens nothing.
void OTVORITABELE();

// Every table declaration, in the order of OTVORITABELE.
const std::vector<const rt::data::TableDeclaration*>& databaseTables();
