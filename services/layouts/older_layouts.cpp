/*
 * Holds every label's names, current version and older layouts as one table built on first use,
 * and derives from a current declaration the declaration of an older layout. findLayoutHistory
 * turns a file's name into its history, olderLayouts picks the group of older versions that a
 * recorded version falls in, and olderDeclaration rebuilds the fields, offsets, record size and
 * keys of that group from the current declaration, so that the older file or table can be opened
 * as it was laid out.
 */
#include "services/layouts/older_layouts.h"

#include "runtime/core/croatian_case.h"
#include "runtime/core/decimal.h"
#include "runtime/core/text.h"
#include "services/datamodel/datamodel_files.h"
#include "services/datamodel/datamodel_tables.h"

#include <algorithm>
#include <map>

namespace services {

namespace {

using rt::data::FieldKind;
using Fields = std::vector<std::string_view>;

template <std::size_t N>
std::string clipped(const rt::String<N>& text) {
    return text.clipped();
}

// Older versions that lie in the same SQL table.
OlderLayouts sql(int from, int to, Fields leftEmpty = {}) {
    // A group of SQL versions has no native name and neither dropped nor resized fields; it
    // differs from the current layout only by the columns it lacked, so sql(1, 3, {"DODATUMA"})
    // covers versions 1, 2 and 3 alike.
    return OlderLayouts{from, to, OlderStore::SqlTable, {}, std::move(leftEmpty), {}, {}};
}

// An older version in a native file of its own.
OlderLayouts native(int version, std::string_view name, Fields leftEmpty,
                    std::vector<DroppedField> dropped = {},
                    std::vector<ResizedField> resized = {}) {
    // A native group always holds a single version, since from and to are both `version`.
    return OlderLayouts{version,
                        version,
                        OlderStore::NativeFile,
                        name,
                        std::move(leftEmpty),
                        std::move(dropped),
                        std::move(resized)};
}

// Names are functions rather than strings so that an N: variable is read at the time of matching,
// not when this table is built. Order matters: "EVIDENCI" is a name of both EVIDENCIJA and
// EVIDENCIJAPRIZNANJA, and because the first match wins it resolves to EVIDENCIJA. A label whose
// older list is empty, such as QXISPIS, has no older layout to convert from.
std::vector<LayoutHistory> makeHistories() {
    // clang-format off
    return {
        {"AKCIJE", {[] { return clipped(N_AKCIJE); }, [] { return std::string("AKCIJE"); }}, 6,
         {sql(1, 3, {"DODATUMA"}), sql(4, 5)}},
        {"QXISPIS", {[] { return std::string("QXISPIS"); }}, 1, {}},
        {"QXREPORT", {[] { return clipped(N_QXREPORT); }, [] { return std::string("QXREPORT"); }}, 3,
         {sql(1, 2)}},
        {"QXSELECT", {[] { return clipped(N_QXSELECT); }, [] { return std::string("QXSELECT"); }}, 3,
         {sql(1, 2)}},
        {"DAVALISTA", {[] { return clipped(N_DAVALISTA); }, [] { return std::string("DAVALIST"); }}, 3,
         {sql(1, 2)}},
        {"DAVATELJI", {[] { return clipped(N_DAVATELJI); }, [] { return std::string("DAVATELJ"); }}, 3,
         {sql(1, 2, {"NESALJIDOPISNICU"})}},
        {"DOPISNICE", {[] { return clipped(N_DOPISNICE); }, [] { return std::string("DOPISNIC"); }}, 2,
         {sql(1, 1, {"IDORGANIZACIJE", "NAZIVORGANIZACIJE", "NAPOMENA"})}},
        {"ETIKETE", {[] { return std::string("ETIKETE"); }}, 1, {}},
        {"ETIKOOR", {[] { return std::string("ETIKOOR"); }}, 1, {}},
        {"EVIDENCIJA", {[] { return clipped(N_EVIDENCIJA); }, [] { return std::string("EVIDENCI"); }}, 4,
         {sql(1, 3, {"BRDAVANJA"})}},
        {"EVIDENCIJAPRIZNANJA",
         {[] { return clipped(N_EVIDENCIJAPRIZNANJA); }, [] { return std::string("EVIDENCI"); }}, 5,
         {sql(1, 1, {"PRIMIOPRIZNANJE"}), sql(2, 4)}},
        {"INPORTCSV", {[] { return clipped(GLO_INPORT); }, [] { return std::string("INPORTCS"); }}, 1, {}},
        {"KATPRIZNANJA",
         {[] { return clipped(N_KATPRIZNANJA); }, [] { return std::string("KATPRIZN"); }}, 6,
         {native(1, "katpriznanja", {"KATOD", "KATDO"}), sql(2, 3, {"KATOD", "KATDO"}), sql(4, 5)}},
        {"KOR", {[] { return std::string("KOR"); }}, 2,
         {native(1, "QXRKOR",
                 {"LOZINKA", "MB", "ZIRORACUN", "DIREKTORIJ", "DISK", "OPIS", "OPIS1", "OPIS2",
                  "GODINA", "TEKSTRACUN1", "TEKSTRACUN2", "TEKSTRACUN3", "LOGOSLIKAGORE",
                  "LOGOSLIKADOJLE", "MALILOGO", "XPOZICIJAGORE"},
                 {{"ID", FieldKind::Long, 4},
                  {"DODATNINAZIV", FieldKind::String, 60},
                  {"PTT", FieldKind::String, 10},
                  {"MAIL", FieldKind::String, 60},
                  {"WEB", FieldKind::String, 60},
                  {"ZIRO", FieldKind::String, 30},
                  {"POREZNIZASTUPNIK", FieldKind::String, 60},
                  {"NAPOMENA", FieldKind::String, 255},
                  {"LOGO", FieldKind::String, 120},
                  {"REZERVA", FieldKind::String, 100},
                  {"LOZ", FieldKind::String, 20},
                  {"DAT", FieldKind::Long, 4},
                  {"VRI", FieldKind::Long, 4}})}},
        {"KORDINATEDOPISNICA",
         {[] { return std::string("KORDINATEDOPISNICA"); }, [] { return std::string("KORDINAT"); }}, 2,
         {native(1, "KORDINAT", {"NAPOMENA"})}},
        {"LOZINKE", {[] { return clipped(N_LOZINKE); }, [] { return std::string("LOZINKE"); }}, 3,
         {sql(1, 2)}},
        {"MENI", {[] { return std::string("MENI.INC"); }, [] { return std::string("MENI"); }}, 1, {}},
        {"NASELJA", {[] { return clipped(N_NASELJA); }, [] { return std::string("NASELJA"); }}, 4,
         {sql(1, 3)}},
        {"OPCINE", {[] { return clipped(N_OPCINE); }, [] { return std::string("OPCINE"); }}, 3,
         {sql(1, 2)}},
        {"ORGANIZACIJE",
         {[] { return clipped(N_ORGANIZACIJE); }, [] { return std::string("ORGANIZA"); }}, 3,
         {sql(1, 2, {"NEKREIRAJDOPISNICE"})}},
        {"PODCSV", {[] { return std::string("PODCSV"); }}, 3,
         {native(1, "PODCSV", {"SPOL"}, {}, {{"DAOKRV", 2}}),
          native(2, "PODCSV", {}, {}, {{"DAOKRV", 2}})}},
        {"POZIV_AKCIJA",
         {[] { return clipped(N_POZIV_AKCIJA); }, [] { return std::string("POZIV_AK"); }}, 1, {}},
        {"PRAZNICI", {[] { return clipped(N_PRAZNICI); }, [] { return std::string("PRAZNICI"); }}, 1, {}},
        {"SETUP", {[] { return clipped(GLO_SETUP); }, [] { return std::string("SETUP"); }}, 1, {}},
        {"UCENJESPOLA",
         {[] { return clipped(N_UCENJESPOLA); }, [] { return std::string("UCENJESP"); }}, 1, {}},
        {"ZAHVALNICE",
         {[] { return clipped(N_ZAHVALNICE); }, [] { return std::string("ZAHVALNI"); }}, 1, {}},
        {"ZUPANIJE", {[] { return clipped(N_ZUPANIJE); }, [] { return std::string("ZUPANIJE"); }}, 4,
         {sql(1, 3)}},
    };
    // clang-format on
}

// Strings and any other kind fall back to an alignment of 1, so text fields pack with no gaps;
// Decimal follows the alignment of rt::Decimal.
std::size_t alignmentOf(FieldKind kind) {
    switch (kind) {
    case FieldKind::Long:
    case FieldKind::ULong:
        return 4;
    case FieldKind::Short:
    case FieldKind::UShort:
        return 2;
    case FieldKind::Decimal:
        return alignof(rt::Decimal);
    default:
        return 1;
    }
}

// Matches ignore case, so "dodatuma" in a declaration still matches a listed "DODATUMA".
bool listed(const Fields& names, std::string_view bareName) {
    return std::any_of(names.begin(), names.end(),
                       [&](std::string_view name) { return rt::equalsNoCase(name, bareName); });
}

} // namespace

const std::vector<LayoutHistory>& layoutHistories() {
    // The table is built once on the first call, and C++ guarantees that this initialisation runs
    // only once even when threads race; later calls return the same vector.
    static const std::vector<LayoutHistory> histories = makeHistories();
    return histories;
}

const LayoutHistory* findLayoutHistory(std::string_view name) {
    const std::string wanted = rt::upper(rt::clip(name));
    if (wanted.empty()) {
        return nullptr; // an unset name variable names no file
    }
    for (const LayoutHistory& history : layoutHistories()) {
        for (const auto& nameOf : history.names) {
            // Each candidate name is produced afresh and clipped and upper-cased the same way as
            // the wanted name, so "qxreport  " matches "QXREPORT".
            if (rt::upper(rt::clip(nameOf())) == wanted) {
                return &history;
            }
        }
    }
    return nullptr;
}

const LayoutHistory* layoutHistoryOf(std::string_view label) {
    for (const LayoutHistory& history : layoutHistories()) {
        // Unlike file names, labels compare exactly and with case significant.
        if (history.label == label) {
            return &history;
        }
    }
    return nullptr;
}

const OlderLayouts* olderLayouts(const LayoutHistory& history, int version) {
    for (const OlderLayouts& layouts : history.older) {
        // The first group whose range holds the version wins. For KATPRIZNANJA, version 3 falls in
        // sql(2, 3), while version 6, the current one, falls in no group and yields nullptr.
        if (version >= layouts.from && version <= layouts.to) {
            return &layouts;
        }
    }
    return nullptr;
}

rt::data::TableDeclaration olderDeclaration(const rt::data::TableDeclaration& current,
                                            const OlderLayouts& layouts) {
    rt::data::TableDeclaration older;
    older.label = current.label;
    older.prefix = current.prefix;
    // Only a native group changes the driver; an SQL group stays on the current table's driver
    // because it lies in that same table.
    older.driver =
        layouts.store == OlderStore::NativeFile ? rt::data::DriverKind::Native : current.driver;
    older.options = current.options;

    std::size_t offset = 0;
    std::size_t largestAlignment = 1;
    auto place = [&](rt::data::FieldDeclaration field) {
        const std::size_t alignment = alignmentOf(field.kind);
        largestAlignment = std::max(largestAlignment, alignment);
        // Rounds the offset up to the next multiple of the alignment: with offset 5 and a Long of
        // alignment 4, (5 + 3) / 4 * 4 = 8.
        offset = (offset + alignment - 1) / alignment * alignment;
        field.offset = offset;
        offset += field.size();
        older.fields.push_back(std::move(field));
    };

    // Keys name their fields by index, and leaving fields out shifts the later indexes, so this
    // records where each kept current field ends up; for example, if field 2 of 5 is left empty,
    // current index 3 becomes older index 2.
    std::map<std::size_t, std::size_t> newIndexOf; // current field index -> older field index
    for (std::size_t i = 0; i < current.fields.size(); ++i) {
        const rt::data::FieldDeclaration& field = current.fields[i];
        // A field that these versions lacked gets no place, no index entry, and thus excludes
        // every key that uses it.
        if (listed(layouts.leftEmpty, field.bareName())) {
            continue;
        }
        newIndexOf[i] = older.fields.size();
        rt::data::FieldDeclaration placed = field;
        // A resized field keeps its position in field order and changes only its capacity, which
        // moves the offsets of every field after it; if a name were listed twice, the last entry
        // would win.
        for (const ResizedField& resized : layouts.resized) {
            if (rt::equalsNoCase(resized.name, field.bareName())) {
                placed.capacity = resized.capacity;
            }
        }
        place(std::move(placed));
    }
    // Dropped fields go after all the kept current fields, each with the prefixed name
    // "PREFIX:NAME" and a lower-case column name.
    for (const DroppedField& dropped : layouts.dropped) {
        rt::data::FieldDeclaration field;
        field.name = current.prefix + ":" + std::string(dropped.name);
        field.kind = dropped.kind;
        field.capacity = dropped.capacity;
        field.digits = dropped.digits;
        field.column = rt::lower(dropped.name);
        place(std::move(field));
    }
    // The record size is padded to a multiple of the largest alignment used: with fields ending at
    // 10 bytes and a Long in the record, (10 + 3) / 4 * 4 = 12.
    older.recordSize = (offset + largestAlignment - 1) / largestAlignment * largestAlignment;

    for (const rt::data::KeyDeclaration& key : current.keys) {
        rt::data::KeyDeclaration kept = key;
        bool complete = true;
        // Each component's index is rewritten to the field's older index; at the first component
        // whose field was left empty the key is abandoned, so no key ever points at a missing
        // field.
        for (auto& component : kept.components) {
            const auto found = newIndexOf.find(component.field);
            if (found == newIndexOf.end()) {
                complete = false;
                break;
            }
            component.field = found->second;
        }
        if (complete) {
            older.keys.push_back(std::move(kept));
        }
    }
    return older;
}

} // namespace services
