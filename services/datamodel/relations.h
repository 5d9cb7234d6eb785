#pragma once

// The referential integrity of the data model as data: the twelve parent and child relations
// and, for each of the nineteen tables and local files that forms edit, the text that names it
// in messages, how its row is found again, and what a delete or a change opens besides the
// table itself. The engine (referential_integrity.h) works from these tables alone.

#include "runtime/data/table.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace ri {

enum class OnDelete : std::uint8_t {
    Refuse, // a parent with children cannot be deleted
    Cascade // the children are deleted with the parent
};

// A parent and child relation: the child rows of a parent row are those whose linking field
// equals the parent's key, found through the child key. A change of the parent's key is
// always carried into the linking field of its children.
struct Relation {
    rt::data::TableBase* parent;
    rt::data::TableBase* child;
    std::string_view parentKeyField; // "ZUP:SIFRAZUPANIJE"
    std::string_view linkingField;   // "NAS:SIFRAZUPANIJE"
    std::string_view childKey;       // "NAS:KSIFRAZUPANIJE"
    OnDelete onDelete;
    std::string_view childText; // "naselja"
};

// A table or file that a procedure opens for the time of its work, with the create argument
// of CHECKOPEN.
struct ExtraFile {
    rt::data::TableBase* file;
    std::uint8_t create;
};

struct TableRule {
    rt::data::TableBase* table;
    std::string_view text;              // the table's name in messages: "naselja"
    std::string_view deleteKey;         // the key that finds the row again for a delete; empty:
                                        // the record position
    std::vector<ExtraFile> deleteFiles; // children looked up or deleted, in that order
    std::vector<ExtraFile> changeFiles; // every table that a chain of key changes could reach
};

// The twelve relations, in the order in which a parent's children are handled.
const std::vector<Relation>& relations();

// The nineteen tables and local files.
const std::vector<TableRule>& tableRules();

// The rule of a table; nullptr for a table that no form edits.
const TableRule* ruleFor(const rt::data::TableBase& table);

// The relations in which `table` is the parent, in order.
std::vector<const Relation*> childRelationsOf(const rt::data::TableBase& table);

// The relations in which `table` is the child (the rows of other tables that its rows name by
// their codes), in order.
std::vector<const Relation*> parentRelationsOf(const rt::data::TableBase& table);

// The field of a parent table that its children refer to (its key field); empty when the
// table is no parent.
std::string_view parentKeyFieldOf(const rt::data::TableBase& table);

} // namespace ri
