#pragma once

// The merge of two rows of a register that were entered twice (settlements, donation sites,
// organisations). Beside the list stand "Odaberi prvog" and "Odaberi drugog", each with a
// field naming the row chosen, a counter of the references moved since the window opened,
// and "Spoji", which asks first and then moves every reference to the second row over to
// the first. The second row stays and can then be deleted with "&Brisanje".
//
// The references move with set-based statements (UPDATE ... WHERE reference = ?) in one
// transaction: either every one of them moves or, when a statement fails, none does and the
// user is told why. A choice of no row, or of the same row twice, is refused.
//
//   BrowseConfig c = ...;
//   addMerge(c, MergeSetup{.numberField = "NAS:SIFRANASELJA", ...});

#include "pattern/browse_config.h"
#include "runtime/core/failure.h"
#include "runtime/data/odbc/api.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace rt::data {
class TableBase;
}

namespace registers {

// One set-based statement of a merge, with its parameters in the order of its "?".
struct ReferenceMove {
    rt::data::TableBase* table = nullptr; // the table whose rows change
    std::string statement;
    std::vector<rt::data::odbc::Parameter> parameters;
    // The column of the reference and the second row's number that the move takes out of it:
    // once the move is committed no row holds that number there, by which a commit whose reply
    // was lost finds out whether the server kept the merge.
    std::string column;
    std::int64_t from = 0;
};

struct MergeSetup {
    std::string numberField; // the register's number ("NAS:SIFRANASELJA")
    std::string nameField;   // the name shown for a choice ("NAS:NAZIVNASELJA")
    std::size_t numberKey = 0;
    // The question's first line, up to the "|" (cp1250): "Dali ste sigurni da želite ...".
    std::string question;
    // The tables whose rows move (the transaction runs over them).
    std::vector<rt::data::TableBase*> tables;
    // The moves of `second`'s references to `first`; called with the first row read afresh
    // in the register's record buffer, so that its texts can be copied.
    std::function<std::vector<ReferenceMove>(std::int64_t first, std::int64_t second)> moves;
    // A button "Upute" that tells the user how the merge is done.
    bool instructions = false;
};

// What a merge did: the references moved, or why nothing moved.
struct MergeOutcome {
    bool done = false;
    std::int64_t moved = 0;
    rt::Failure failure; // why, when not done
};

// The row that takes the references: its table, its number's field and its number.
struct MergeTarget {
    rt::data::TableBase* table = nullptr;
    std::string numberField; // "NAS:SIFRANASELJA"
    std::int64_t number = 0;
};

// Runs the moves in one transaction over the tables. With a target, the transaction first
// reads it again with a shared lock: a merge (or its run again after it met another save) into
// a row that another workstation renumbered or deleted meanwhile moves nothing and says so.
MergeOutcome moveReferences(const std::vector<rt::data::TableBase*>& tables,
                            const std::vector<ReferenceMove>& moves,
                            const std::optional<MergeTarget>& target = std::nullopt);

// Adds the merge controls and their behaviour to a list window's configuration.
void addMerge(pattern::BrowseConfig& config, MergeSetup setup);

} // namespace registers
