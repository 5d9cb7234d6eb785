#include "services/datamodel/datamodel_files.h"

#include "runtime/core/error.h"
#include "runtime/ui/message_box.h"
#include "services/datamodel/parameter_lookup.h"

#include <cstring>
#include <string>
#include <type_traits>

namespace {

using rt::data::addKey;
using rt::data::field;
using rt::data::TableDeclaration;

constexpr const char* datePicture = "@d6.";

} // namespace

// ==== Global variables ======================================================================

rt::String<150> K_SETODBC;
rt::String<100> K_USERNAME;
rt::String<100> K_PASSWORD;
rt::String<222> K_HOST;
std::int32_t K_PORT = 0;

rt::String<222> GLO_MJESTORADA;
rt::String<222> GLO_SETUP;
rt::String<123> GLO_OPISKORISNIKA;
rt::String<100> GLO_KORISNIKLOZINKA;
std::int32_t GLO_IDKORISNIK = 0;
rt::String<100> GLO_METODAISPIS;
std::array<rt::String<222>, 22> GLO_EXPLODE;
std::int32_t GLO_IDAKCIJE = 0;
std::uint16_t GLO_METODA = 0;
std::int32_t GLO_IDPREBIVALISTA = 0;
std::int32_t GLO_IDORGANIZACIJE = 0;
rt::String<222> GLO_INPORT;
rt::String<255> GLO_TXTODGOVOR;
std::int32_t GLO_ODDATUMA = 0;
std::int32_t GLO_DODATUMA = 0;
std::int32_t GLO_ODDOPISNICE = 0;
std::int32_t GLO_DODOPISNICE = 0;
std::int32_t GLO_ODABIRISPISA = 0;
rt::String<4000> GLO_UPIT;
rt::String<222> GLO_REPORTPDF;
rt::String<20> GLO_MODUL;
std::int32_t LCURRENTFDSETTING = 0;
std::int32_t LADJFDSETTING = 0;

rt::Queue<QsetupRow> QSETUP;
rt::PackedQueue<QxpodaciRow> QXPODACI;

static_assert(std::is_trivially_copyable_v<rt::Decimal>);

void rt::PackedLayout<QxpodaciRow>::pack(const QxpodaciRow& row,
                                         std::span<std::string_view, texts> out,
                                         std::span<std::byte> tail) {
    out[0] = rt::clip(row.MYSQL.view());
    out[1] = rt::clip(row.NAZIV.view());
    for (std::size_t k = 0; k < row.POLJE.size(); ++k) {
        out[qxpodaciPolje + k] = rt::clip(row.POLJE[k].view());
    }
    out[qxpodaciNazivGrupe] = rt::clip(row.NAZIVGRUPE.view());
    // The number by its value, not its bytes: those that align it inside the record hold
    // whatever its memory held before, and a row is kept as the same bytes for the same value.
    const std::int64_t units = row.NUM.units();
    const std::int32_t scale = row.NUM.scale();
    std::memcpy(tail.data(), &units, sizeof units);
    std::memcpy(tail.data() + sizeof units, &scale, sizeof scale);
}

void rt::PackedLayout<QxpodaciRow>::unpack(QxpodaciRow& row,
                                           std::span<const std::string_view, texts> in,
                                           std::span<const std::byte> tail) {
    row.MYSQL = in[0];
    row.NAZIV = in[1];
    for (std::size_t k = 0; k < row.POLJE.size(); ++k) {
        row.POLJE[k] = in[qxpodaciPolje + k];
    }
    row.NAZIVGRUPE = in[qxpodaciNazivGrupe];
    std::int64_t units = 0;
    std::int32_t scale = 0;
    std::memcpy(&units, tail.data(), sizeof units);
    std::memcpy(&scale, tail.data() + sizeof units, sizeof scale);
    row.NUM = rt::Decimal::fromUnits(units, scale);
}

QxipisGroup QXIPIS;
rt::Queue<QdavateljiRow> QDAVATELJI;
rt::Queue<QodabirRow> QODABIR;
GsmsGroup GSMS;

// ==== Local files ===========================================================================

// ---- KOR ----

const TableDeclaration& korDeclaration() {
    static const TableDeclaration decl = [] {
        TableDeclaration t;
        t.label = "KOR";
        t.prefix = "KOR";
        t.driver = rt::data::DriverKind::Native;
        t.recordSize = sizeof(KorRecord);
        t.fields = {
            field("KOR:LOZINKA", &KorRecord::LOZINKA).withDigits(5),
            field("KOR:NAZIV", &KorRecord::NAZIV),
            field("KOR:ADRESA", &KorRecord::ADRESA),
            field("KOR:MJESTO", &KorRecord::MJESTO),
            field("KOR:MB", &KorRecord::MB),
            field("KOR:OIB", &KorRecord::OIB),
            field("KOR:TELEFON", &KorRecord::TELEFON),
            field("KOR:FAX", &KorRecord::FAX),
            field("KOR:ODGOVORNAOSOBA", &KorRecord::ODGOVORNAOSOBA),
            field("KOR:KONTROLA", &KorRecord::KONTROLA),
            field("KOR:ZIRORACUN", &KorRecord::ZIRORACUN),
            field("KOR:BANKA", &KorRecord::BANKA),
            field("KOR:DIREKTORIJ", &KorRecord::DIREKTORIJ),
            field("KOR:DISK", &KorRecord::DISK),
            field("KOR:OPIS", &KorRecord::OPIS),
            field("KOR:OPIS1", &KorRecord::OPIS1),
            field("KOR:OPIS2", &KorRecord::OPIS2),
            field("KOR:GODINA", &KorRecord::GODINA).withDigits(5),
            field("KOR:OZNAKARACUNA", &KorRecord::OZNAKARACUNA),
            field("KOR:TEKSTRACUN1", &KorRecord::TEKSTRACUN1),
            field("KOR:TEKSTRACUN2", &KorRecord::TEKSTRACUN2),
            field("KOR:TEKSTRACUN3", &KorRecord::TEKSTRACUN3),
            field("KOR:LOGOSLIKAGORE", &KorRecord::LOGOSLIKAGORE),
            field("KOR:LOGOSLIKADOJLE", &KorRecord::LOGOSLIKADOJLE),
            field("KOR:MALILOGO", &KorRecord::MALILOGO),
            field("KOR:XPOZICIJAGORE", &KorRecord::XPOZICIJAGORE),
            field("KOR:SIFRADJELATNOSTI", &KorRecord::SIFRADJELATNOSTI),
            field("KOR:DJELATNOST", &KorRecord::DJELATNOST),
            field("KOR:POREZNAISPOSTAVA", &KorRecord::POREZNAISPOSTAVA),
        };
        addKey(t, "KOR:KSIFRA", {"LOZINKA"},
               {.unique = true, .primary = false, .caseInsensitive = false});
        addKey(t, "KOR:KNAZIV", {"NAZIV"},
               {.unique = false, .primary = false, .caseInsensitive = false});
        t.blobs = {"KOR:LOGOGORE", "KOR:LOGODOLJE"};
        t.name = [] { return std::string("KOR"); };
        return t;
    }();
    return decl;
}

rt::data::Table<KorRecord> KOR(&korDeclaration);

// ---- PODCSV ----

const TableDeclaration& podcsvDeclaration() {
    static const TableDeclaration decl = [] {
        TableDeclaration t;
        t.label = "PODCSV";
        t.prefix = "POD";
        t.driver = rt::data::DriverKind::Native;
        t.recordSize = sizeof(PodcsvRecord);
        t.fields = {
            field("POD:RB", &PodcsvRecord::RB),
            field("POD:OZNAKA", &PodcsvRecord::OZNAKA),
            field("POD:ZNAK", &PodcsvRecord::ZNAK),
            field("POD:DATUM", &PodcsvRecord::DATUM).withPicture(datePicture),
            field("POD:OPIS", &PodcsvRecord::OPIS),
            field("POD:OIB", &PodcsvRecord::OIB),
            field("POD:JMBG", &PodcsvRecord::JMBG),
            field("POD:PREZIME", &PodcsvRecord::PREZIME),
            field("POD:IME", &PodcsvRecord::IME),
            field("POD:ADRESA", &PodcsvRecord::ADRESA),
            field("POD:PTT", &PodcsvRecord::PTT),
            field("POD:MJESTO", &PodcsvRecord::MJESTO),
            field("POD:TELEFON", &PodcsvRecord::TELEFON),
            field("POD:MOBITEL", &PodcsvRecord::MOBITEL),
            field("POD:DATUMR", &PodcsvRecord::DATUMR).withPicture(datePicture),
            field("POD:BROJ", &PodcsvRecord::BROJ),
            field("POD:KGRUPA", &PodcsvRecord::KGRUPA),
            field("POD:DAOKRV", &PodcsvRecord::DAOKRV),
            field("POD:SIFDAVALISTA", &PodcsvRecord::SIFDAVALISTA),
            field("POD:NAZIVDAVALISTA", &PodcsvRecord::NAZIVDAVALISTA),
            field("POD:SIFRAMJESTA", &PodcsvRecord::SIFRAMJESTA),
            field("POD:GRESKA", &PodcsvRecord::GRESKA),
            field("POD:OPISGRESKE", &PodcsvRecord::OPISGRESKE),
            field("POD:IDDAVATELJA", &PodcsvRecord::IDDAVATELJA),
            field("POD:IDAKCIJE", &PodcsvRecord::IDAKCIJE),
            field("POD:RAZLOGODBIJANJA", &PodcsvRecord::RAZLOGODBIJANJA),
            field("POD:SPOL", &PodcsvRecord::SPOL),
        };
        addKey(t, "POD:KRB", {"RB"}, {.unique = false, .primary = false, .caseInsensitive = true});
        addKey(t, "POD:KPREZIME", {"PREZIME"},
               {.unique = false, .primary = false, .caseInsensitive = true});
        t.name = [] { return std::string("PODCSV"); };
        return t;
    }();
    return decl;
}

rt::data::Table<PodcsvRecord> PODCSV(&podcsvDeclaration);

// ---- QXISPIS ----

const TableDeclaration& qxispisDeclaration() {
    static const TableDeclaration decl = [] {
        TableDeclaration t;
        t.label = "QXISPIS";
        t.prefix = "QXI";
        t.driver = rt::data::DriverKind::Native;
        t.recordSize = sizeof(QxispisRecord);
        t.fields = {
            field("QXI:QXPROC", &QxispisRecord::QXPROC),
            field("QXI:QXLOZINKA", &QxispisRecord::QXLOZINKA),
            field("QXI:QXSTRING", &QxispisRecord::QXSTRING),
            field("QXI:BOJA", &QxispisRecord::BOJA),
            field("QXI:FONTTYPE", &QxispisRecord::FONTTYPE),
            field("QXI:FONTSIZE", &QxispisRecord::FONTSIZE),
            field("QXI:FONTCOLOR", &QxispisRecord::FONTCOLOR),
            field("QXI:FONTSTYLE", &QxispisRecord::FONTSTYLE),
            field("QXI:COLBROJ", &QxispisRecord::COLBROJ),
            field("QXI:COLSIRINA", &QxispisRecord::COLSIRINA),
            field("QXI:COLNAZIV", &QxispisRecord::COLNAZIV),
            field("QXI:COLPICTURE", &QxispisRecord::COLPICTURE),
            field("QXI:COLPOZ", &QxispisRecord::COLPOZ),
            field("QXI:COLSUM", &QxispisRecord::COLSUM),
            field("QXI:PAPIR", &QxispisRecord::PAPIR),
            field("QXI:GRUPANOVASTR", &QxispisRecord::GRUPANOVASTR),
            field("QXI:GRUPA", &QxispisRecord::GRUPA),
            field("QXI:DATUMREVIZIJE", &QxispisRecord::DATUMREVIZIJE).withPicture(datePicture),
            field("QXI:DATUMIZMJENE", &QxispisRecord::DATUMIZMJENE).withPicture(datePicture),
            field("QXI:HORPOMAK", &QxispisRecord::HORPOMAK),
            field("QXI:OMJER", &QxispisRecord::OMJER).withDigits(7, 2),
        };
        addKey(t, "QXI:KCIPROC", {"QXPROC", "QXLOZINKA"},
               {.unique = true, .primary = false, .caseInsensitive = true});
        t.name = [] { return std::string("QXISPIS"); };
        return t;
    }();
    return decl;
}

rt::data::Table<QxispisRecord> QXISPIS(&qxispisDeclaration);

// ---- ETIKETE ----

const TableDeclaration& etiketeDeclaration() {
    static const TableDeclaration decl = [] {
        TableDeclaration t;
        t.label = "ETIKETE";
        t.prefix = "ETI";
        t.driver = rt::data::DriverKind::Native;
        t.recordSize = sizeof(EtiketeRecord);
        t.fields = {
            field("ETI:S1", &EtiketeRecord::S1), field("ETI:S2", &EtiketeRecord::S2),
            field("ETI:S3", &EtiketeRecord::S3), field("ETI:S4", &EtiketeRecord::S4),
            field("ETI:S5", &EtiketeRecord::S5), field("ETI:S6", &EtiketeRecord::S6),
            field("ETI:S7", &EtiketeRecord::S7), field("ETI:S8", &EtiketeRecord::S8),
            field("ETI:S9", &EtiketeRecord::S9), field("ETI:S10", &EtiketeRecord::S10),
        };
        t.name = [] { return std::string("ETIKETE"); };
        return t;
    }();
    return decl;
}

rt::data::Table<EtiketeRecord> ETIKETE(&etiketeDeclaration);

// ---- ETIKOOR ----

const TableDeclaration& etikoorDeclaration() {
    static const TableDeclaration decl = [] {
        TableDeclaration t;
        t.label = "ETIKOOR";
        t.prefix = "ETK";
        t.driver = rt::data::DriverKind::Native;
        t.recordSize = sizeof(EtikoorRecord);
        t.fields = {
            field("ETK:SIFRA", &EtikoorRecord::SIFRA).withDigits(5),
            field("ETK:OPIS", &EtikoorRecord::OPIS),
            field("ETK:POMAKSTRANICEPOXOSI", &EtikoorRecord::POMAKSTRANICEPOXOSI).withDigits(11),
            field("ETK:POMAKSTRANICEPOYOSI", &EtikoorRecord::POMAKSTRANICEPOYOSI).withDigits(11),
            field("ETK:RAZMAKETIKETAPOXOSI", &EtikoorRecord::RAZMAKETIKETAPOXOSI).withDigits(11),
            field("ETK:RAZMAKETIKETAPOYOSI", &EtikoorRecord::RAZMAKETIKETAPOYOSI).withDigits(11),
            field("ETK:BROJSTUPACA", &EtikoorRecord::BROJSTUPACA),
            field("ETK:BROJREDOVA", &EtikoorRecord::BROJREDOVA),
            field("ETK:VISINA1", &EtikoorRecord::VISINA1).withDigits(11),
            field("ETK:VISINA2", &EtikoorRecord::VISINA2).withDigits(11),
            field("ETK:VISINA3", &EtikoorRecord::VISINA3).withDigits(11),
            field("ETK:VISINA4", &EtikoorRecord::VISINA4).withDigits(11),
            field("ETK:VISINA5", &EtikoorRecord::VISINA5).withDigits(11),
            field("ETK:VISINA6", &EtikoorRecord::VISINA6).withDigits(11),
            field("ETK:VISINA7", &EtikoorRecord::VISINA7).withDigits(11),
            field("ETK:VISINA8", &EtikoorRecord::VISINA8).withDigits(11),
            field("ETK:VISINA9", &EtikoorRecord::VISINA9).withDigits(11),
            field("ETK:VISINA10", &EtikoorRecord::VISINA10).withDigits(11),
            field("ETK:SIRINA1", &EtikoorRecord::SIRINA1).withDigits(11),
            field("ETK:SIRINA2", &EtikoorRecord::SIRINA2).withDigits(11),
            field("ETK:SIRINA3", &EtikoorRecord::SIRINA3).withDigits(11),
            field("ETK:SIRINA4", &EtikoorRecord::SIRINA4).withDigits(11),
            field("ETK:SIRINA5", &EtikoorRecord::SIRINA5).withDigits(11),
            field("ETK:SIRINA6", &EtikoorRecord::SIRINA6).withDigits(11),
            field("ETK:SIRINA7", &EtikoorRecord::SIRINA7).withDigits(11),
            field("ETK:SIRINA8", &EtikoorRecord::SIRINA8).withDigits(11),
            field("ETK:SIRINA9", &EtikoorRecord::SIRINA9).withDigits(11),
            field("ETK:SIRINA10", &EtikoorRecord::SIRINA10).withDigits(11),
            field("ETK:X1", &EtikoorRecord::X1).withDigits(11),
            field("ETK:X2", &EtikoorRecord::X2).withDigits(11),
            field("ETK:X3", &EtikoorRecord::X3).withDigits(11),
            field("ETK:X4", &EtikoorRecord::X4).withDigits(11),
            field("ETK:X5", &EtikoorRecord::X5).withDigits(11),
            field("ETK:X6", &EtikoorRecord::X6).withDigits(11),
            field("ETK:X7", &EtikoorRecord::X7).withDigits(11),
            field("ETK:X8", &EtikoorRecord::X8).withDigits(11),
            field("ETK:X9", &EtikoorRecord::X9).withDigits(11),
            field("ETK:X10", &EtikoorRecord::X10).withDigits(11),
            field("ETK:Y1", &EtikoorRecord::Y1).withDigits(11),
            field("ETK:Y2", &EtikoorRecord::Y2).withDigits(11),
            field("ETK:Y3", &EtikoorRecord::Y3).withDigits(11),
            field("ETK:Y4", &EtikoorRecord::Y4).withDigits(11),
            field("ETK:Y5", &EtikoorRecord::Y5).withDigits(11),
            field("ETK:Y6", &EtikoorRecord::Y6).withDigits(11),
            field("ETK:Y7", &EtikoorRecord::Y7).withDigits(11),
            field("ETK:Y8", &EtikoorRecord::Y8).withDigits(11),
            field("ETK:Y9", &EtikoorRecord::Y9).withDigits(11),
            field("ETK:Y10", &EtikoorRecord::Y10).withDigits(11),
            field("ETK:VELICINAFONTA1", &EtikoorRecord::VELICINAFONTA1),
            field("ETK:VELICINAFONTA2", &EtikoorRecord::VELICINAFONTA2),
            field("ETK:VELICINAFONTA3", &EtikoorRecord::VELICINAFONTA3),
            field("ETK:VELICINAFONTA4", &EtikoorRecord::VELICINAFONTA4),
            field("ETK:VELICINAFONTA5", &EtikoorRecord::VELICINAFONTA5),
            field("ETK:VELICINAFONTA6", &EtikoorRecord::VELICINAFONTA6),
            field("ETK:VELICINAFONTA7", &EtikoorRecord::VELICINAFONTA7),
            field("ETK:VELICINAFONTA8", &EtikoorRecord::VELICINAFONTA8),
            field("ETK:VELICINAFONTA9", &EtikoorRecord::VELICINAFONTA9),
            field("ETK:VELICINAFONTA10", &EtikoorRecord::VELICINAFONTA10),
            field("ETK:VRSTAFONTA1", &EtikoorRecord::VRSTAFONTA1),
            field("ETK:VRSTAFONTA2", &EtikoorRecord::VRSTAFONTA2),
            field("ETK:VRSTAFONTA3", &EtikoorRecord::VRSTAFONTA3),
            field("ETK:VRSTAFONTA4", &EtikoorRecord::VRSTAFONTA4),
            field("ETK:VRSTAFONTA5", &EtikoorRecord::VRSTAFONTA5),
            field("ETK:VRSTAFONTA6", &EtikoorRecord::VRSTAFONTA6),
            field("ETK:VRSTAFONTA7", &EtikoorRecord::VRSTAFONTA7),
            field("ETK:VRSTAFONTA8", &EtikoorRecord::VRSTAFONTA8),
            field("ETK:VRSTAFONTA9", &EtikoorRecord::VRSTAFONTA9),
            field("ETK:VRSTAFONTA10", &EtikoorRecord::VRSTAFONTA10),
        };
        addKey(t, "ETK:KSIFRA", {"SIFRA"},
               {.unique = true, .primary = false, .caseInsensitive = true});
        t.name = [] { return std::string("ETIKOOR"); };
        return t;
    }();
    return decl;
}

rt::data::Table<EtikoorRecord> ETIKOOR(&etikoorDeclaration);

// ---- KORDINATEDOPISNICA ----

const TableDeclaration& kordinatedopisnicaDeclaration() {
    static const TableDeclaration decl = [] {
        TableDeclaration t;
        t.label = "KORDINATEDOPISNICA";
        t.prefix = "KDO";
        t.driver = rt::data::DriverKind::Native;
        t.recordSize = sizeof(KordinatedopisnicaRecord);
        t.fields = {
            field("KDO:ID", &KordinatedopisnicaRecord::ID),
            field("KDO:OPIS", &KordinatedopisnicaRecord::OPIS),
            field("KDO:XPOMAK", &KordinatedopisnicaRecord::XPOMAK).withDigits(7, 2),
            field("KDO:YPOMAK", &KordinatedopisnicaRecord::YPOMAK).withDigits(7, 2),
            field("KDO:REPORT", &KordinatedopisnicaRecord::REPORT),
            field("KDO:VRSTA", &KordinatedopisnicaRecord::VRSTA),
            field("KDO:PREZIMEIME", &KordinatedopisnicaRecord::PREZIMEIME),
            field("KDO:ADRESA", &KordinatedopisnicaRecord::ADRESA),
            field("KDO:MJESTO", &KordinatedopisnicaRecord::MJESTO),
            field("KDO:MJESTOODRZAVANJA", &KordinatedopisnicaRecord::MJESTOODRZAVANJA),
            field("KDO:DATUM1", &KordinatedopisnicaRecord::DATUM1),
            field("KDO:DATUM2", &KordinatedopisnicaRecord::DATUM2),
            field("KDO:DATUM3", &KordinatedopisnicaRecord::DATUM3),
            field("KDO:DATUM4", &KordinatedopisnicaRecord::DATUM4),
            field("KDO:VRIJEME1", &KordinatedopisnicaRecord::VRIJEME1),
            field("KDO:VRIJEME2", &KordinatedopisnicaRecord::VRIJEME2),
            field("KDO:VRIJEME3", &KordinatedopisnicaRecord::VRIJEME3),
            field("KDO:VRIJEME4", &KordinatedopisnicaRecord::VRIJEME4),
            field("KDO:RAZMAK", &KordinatedopisnicaRecord::RAZMAK),
            field("KDO:NAPOMENA", &KordinatedopisnicaRecord::NAPOMENA),
        };
        addKey(t, "KDO:KID", {"ID"}, {.unique = true, .primary = false, .caseInsensitive = true});
        t.name = [] { return std::string("KORDINAT"); };
        return t;
    }();
    return decl;
}

rt::data::Table<KordinatedopisnicaRecord> KORDINATEDOPISNICA(&kordinatedopisnicaDeclaration);

// ---- SOMEFILE ----

const TableDeclaration& somefileDeclaration() {
    static const TableDeclaration decl = [] {
        TableDeclaration t;
        t.label = "SOMEFILE";
        t.prefix = "FIL";
        t.driver = rt::data::DriverKind::Native;
        t.recordSize = sizeof(SomefileRecord);
        t.fields = {
            field("FIL:F1", &SomefileRecord::F1),
        };
        t.blobs = {"FIL:MYBLOB"};
        t.name = [] { return SOMEFILE_NAME; };
        return t;
    }();
    return decl;
}

rt::data::Table<SomefileRecord> SOMEFILE(&somefileDeclaration);
thread_local std::string SOMEFILE_NAME = "SOMEFILE";

// ---- INPORTCSV ----

const TableDeclaration& inportcsvDeclaration() {
    static const TableDeclaration decl = [] {
        TableDeclaration t;
        t.label = "INPORTCSV";
        t.prefix = "INP";
        t.driver = rt::data::DriverKind::Delimited;
        t.recordSize = sizeof(InportcsvRecord);
        t.fields = {
            field("INP:A1", &InportcsvRecord::A1),   field("INP:A2", &InportcsvRecord::A2),
            field("INP:A3", &InportcsvRecord::A3),   field("INP:A4", &InportcsvRecord::A4),
            field("INP:A5", &InportcsvRecord::A5),   field("INP:A6", &InportcsvRecord::A6),
            field("INP:A7", &InportcsvRecord::A7),   field("INP:A8", &InportcsvRecord::A8),
            field("INP:A9", &InportcsvRecord::A9),   field("INP:A10", &InportcsvRecord::A10),
            field("INP:A11", &InportcsvRecord::A11), field("INP:A12", &InportcsvRecord::A12),
            field("INP:A13", &InportcsvRecord::A13), field("INP:A14", &InportcsvRecord::A14),
            field("INP:A15", &InportcsvRecord::A15), field("INP:A16", &InportcsvRecord::A16),
            field("INP:A17", &InportcsvRecord::A17), field("INP:A18", &InportcsvRecord::A18),
            field("INP:A19", &InportcsvRecord::A19),
        };
        t.name = [] { return std::string(GLO_INPORT.clipped()); };
        return t;
    }();
    return decl;
}

rt::data::Table<InportcsvRecord> INPORTCSV(&inportcsvDeclaration);

// ---- MENI ----

const TableDeclaration& meniDeclaration() {
    static const TableDeclaration decl = [] {
        TableDeclaration t;
        t.label = "MENI";
        t.prefix = "M";
        t.driver = rt::data::DriverKind::Delimited;
        t.recordSize = sizeof(MeniRecord);
        t.fields = {
            field("M:A1", &MeniRecord::A1), field("M:A2", &MeniRecord::A2),
            field("M:A3", &MeniRecord::A3), field("M:A4", &MeniRecord::A4),
            field("M:A5", &MeniRecord::A5),
        };
        t.options = "/COMMA=124";
        t.name = [] { return std::string("meni.inc"); };
        return t;
    }();
    return decl;
}

rt::data::Table<MeniRecord> MENI(&meniDeclaration);

// ---- SETUP ----

const TableDeclaration& setupDeclaration() {
    static const TableDeclaration decl = [] {
        TableDeclaration t;
        t.label = "SETUP";
        t.prefix = "SET";
        t.driver = rt::data::DriverKind::Delimited;
        t.recordSize = sizeof(SetupRecord);
        t.fields = {
            field("SET:A1", &SetupRecord::A1), field("SET:A2", &SetupRecord::A2),
            field("SET:A3", &SetupRecord::A3), field("SET:A4", &SetupRecord::A4),
            field("SET:A5", &SetupRecord::A5),
        };
        t.options = "/COMMA=124";
        t.name = [] { return std::string(GLO_SETUP.clipped()); };
        return t;
    }();
    return decl;
}

rt::data::Table<SetupRecord> SETUP(&setupDeclaration);

// ---- BATFILE ----

const TableDeclaration& batfileDeclaration() {
    static const TableDeclaration decl = [] {
        TableDeclaration t;
        t.label = "BATFILE";
        t.prefix = "BAT";
        t.driver = rt::data::DriverKind::Line;
        t.recordSize = sizeof(BatfileRecord);
        t.fields = {
            field("BAT:LINE1", &BatfileRecord::LINE1),
        };
        t.name = [] { return std::string("batfile.bat"); };
        return t;
    }();
    return decl;
}

rt::data::Table<BatfileRecord> BATFILE(&batfileDeclaration);

// ---- TXTODGOVOR ----

const TableDeclaration& txtodgovorDeclaration() {
    static const TableDeclaration decl = [] {
        TableDeclaration t;
        t.label = "TXTODGOVOR";
        t.prefix = "QXO";
        t.driver = rt::data::DriverKind::Line;
        t.recordSize = sizeof(TxtodgovorRecord);
        t.fields = {
            field("QXO:L", &TxtodgovorRecord::L),
        };
        t.name = [] { return std::string(GLO_TXTODGOVOR.clipped()); };
        return t;
    }();
    return decl;
}

rt::data::Table<TxtodgovorRecord> TXTODGOVOR(&txtodgovorDeclaration);

// ---- LOCUS:UPGRADE ----

const TableDeclaration& locusUpgradeDeclaration() {
    static const TableDeclaration decl = [] {
        TableDeclaration t;
        t.label = "LOCUS:UPGRADE";
        t.prefix = "L_UPG";
        t.driver = rt::data::DriverKind::Native;
        t.recordSize = sizeof(LocusUpgradeRecord);
        t.fields = {
            field("L_UPG:FILELABEL", &LocusUpgradeRecord::FILELABEL),
            field("L_UPG:FILENAME", &LocusUpgradeRecord::FILENAME),
            field("L_UPG:FILEVERSION", &LocusUpgradeRecord::FILEVERSION),
        };
        addKey(t, "L_UPG:KEYFILELABELNAME", {"FILELABEL", "FILENAME"},
               {.unique = true, .primary = false, .caseInsensitive = true});
        t.name = [] { return std::string("File.upg\\!Version"); };
        return t;
    }();
    return decl;
}

rt::data::Table<LocusUpgradeRecord> LOCUS_UPGRADE(&locusUpgradeDeclaration);

// ==== Named parameters ======================================================================

rt::String<222> QSET(std::string_view name) {
    return services::lookupParameter(QSETUP, &QsetupRow::NAREDBA, &QsetupRow::OPISNAREDBE, name);
}

std::optional<std::string> namedParameter(std::string_view name) {
    if (auto value =
            services::findParameter(QSETUP, &QsetupRow::NAREDBA, &QsetupRow::OPISNAREDBE, name)) {
        return value->clipped();
    }
    return std::nullopt;
}

void loadNamedParameters() {
    QSETUP.free();
    if (!SETUP.open()) {
        rt::ui::message("Kod otvaranja :" + rt::errorText());
    }
    // Reading a file that did not open fails at once, which ends the loop.
    SETUP.set();
    while (SETUP.next()) {
        if (SETUP->A1.view().front() == ';') {
            continue;
        }
        QSETUP.clearBuffer();
        QSETUP.buffer().NAREDBA = SETUP->A1;
        QSETUP.buffer().OPISNAREDBE = SETUP->A2;
        QSETUP.add();
    }
    if (!SETUP.close()) {
        rt::ui::message("Zatvaram:" + rt::errorText());
    }
}
