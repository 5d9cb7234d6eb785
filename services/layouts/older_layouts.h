#pragma once

// The record layouts that the tables and local files had before their current one, as data.
//
// Every label (the name under which the version file File.upg records a file) has a current
// layout version and the older versions from which a file is converted. An older layout is
// the current declaration less the fields that it lacked ("left empty" when converting) plus
// the fields that the current layout no longer has ("dropped"); it lies either in the same SQL
// table as the current one or in a native file of its own name.

#include "runtime/data/declaration.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace services {

// A field of an older layout that the current layout dropped.
struct DroppedField {
    std::string_view name; // bare name: "DODATNINAZIV"
    rt::data::FieldKind kind;
    std::uint32_t capacity; // bytes of the field: texts their width, numbers their size
    std::uint8_t digits = 0;
};

// A field that an older layout held in the same place at another width.
struct ResizedField {
    std::string_view name;  // bare name: "DAOKRV"
    std::uint32_t capacity; // bytes of the field in the older layout
};

// Where the records of an older layout lie.
enum class OlderStore : std::uint8_t {
    SqlTable,  // the same SQL table as the current layout, with fewer columns
    NativeFile // a native file of its own name
};

// The older versions `from` to `to` of a label, which share store and fields.
struct OlderLayouts {
    int from = 1;
    int to = 1;
    OlderStore store = OlderStore::SqlTable;
    std::string_view nativeName;             // NativeFile: the file's name ("QXRKOR")
    std::vector<std::string_view> leftEmpty; // current fields that these versions lack
    std::vector<DroppedField> dropped;       // their fields that the current layout lacks
    std::vector<ResizedField> resized;       // current fields that these versions held narrower
};

struct LayoutHistory {
    std::string_view label; // "AKCIJE"
    // The names under which a file is recognised as this label, each read when a name is
    // matched (for SQL tables the N: variable, "database.table").
    std::vector<std::string (*)()> names;
    int currentVersion = 1;
    std::vector<OlderLayouts> older; // empty for a label of version 1
};

// Every label, in the order in which names are matched (the first match wins).
const std::vector<LayoutHistory>& layoutHistories();

// The label whose names include `name`; names compare in upper case, trailing blanks
// ignored, exact otherwise. The comparison works on copies: no name is changed.
const LayoutHistory* findLayoutHistory(std::string_view name);

// The history of a label ("DAVATELJI"); nullptr for an unknown label.
const LayoutHistory* layoutHistoryOf(std::string_view label);

// The older layouts of `history` that version `version` belongs to; nothing when the label
// has no such version.
const OlderLayouts* olderLayouts(const LayoutHistory& history, int version);

// The declaration of an older layout, made from the file's current declaration: its fields
// less `leftEmpty`, plus `dropped`, laid out one after the other; its keys those of the
// current declaration whose fields it has (a resized field keeps its place); no BLOBs (pictures are
// not carried over). Name and owner are left to the caller.
rt::data::TableDeclaration olderDeclaration(const rt::data::TableDeclaration& current,
                                            const OlderLayouts& layouts);

} // namespace services
