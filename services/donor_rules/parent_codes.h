#pragma once

// The codes by which a row names rows of other tables (its settlement, organisation, donation
// site, drive, donor, award category, county or municipality: its parents in the relations of
// the data model), checked inside the transaction that writes the row, just before the write.
// A save that runs again whole after it met another workstation's save, or a row filled before
// another workstation changed or deleted a code, must not write a code that no row holds any
// more. Each code is read with a shared lock, so that no other workstation changes or deletes
// it until the transaction ends; the codes of many rows, of every table they name, are read in
// one statement (a SELECT a table, each locking, joined by UNION ALL).
//
//   if (const rt::Status named = services::checkParentCodes(NASELJA); !named) {
//       ... roll back, then tell named.failure() ...
//   }

#include "runtime/core/failure.h"
#include "runtime/data/table.h"
#include "services/datamodel/relations.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

namespace services {

// A code that a row names and that no row of its table holds.
struct GoneCode {
    const ri::Relation* relation = nullptr;
    std::int64_t code = 0;
};

// The codes (other than 0, which names nothing) that the rows `records` of `child`'s layout
// name and that name no row, in the order of the relations; none when a read failed (the
// thread's error says why).
std::optional<std::vector<GoneCode>> goneParentCodes(rt::data::TableBase& child,
                                                     const std::vector<const std::byte*>& records);

// The failure that tells a code of `parent` gone, in the person's words (Windows-1250).
rt::Failure codeGoneFailure(const rt::data::TableBase& parent, std::int64_t code);

// The codes among `codes` that a row of `parent` holds in its field `keyField`
// ("NAS:SIFRANASELJA"; a field that is no key finds whether any row names a code), read in one
// statement with a shared lock that holds until the
// transaction ends; none when the read failed.
std::optional<std::set<std::int64_t>> standingCodes(rt::data::TableBase& parent,
                                                    std::string_view keyField,
                                                    const std::set<std::int64_t>& codes);

// Whether a row of `parent` holds `code` (read so): a plain failure that says it is gone when
// none does, the read's failure when it failed.
rt::Status checkCodeStands(rt::data::TableBase& parent, std::string_view keyField,
                           std::int64_t code);

// The row in `child`'s record buffer (or `record`, of its layout): the first code that names
// nothing is a plain failure that says so; a read that failed is handed back with its reason.
rt::Status checkParentCodes(rt::data::TableBase& child, const std::byte* record);
rt::Status checkParentCodes(rt::data::TableBase& child);

// The table by which the checks read, open on the calling thread: a transaction that checks
// codes names it among its tables.
rt::data::TableBase& codeCheckTable();

// Whether `child` names rows of other tables at all.
bool namesParents(const rt::data::TableBase& child);

// The codes that the row in `child`'s record buffer names, a relation each (parentRelationsOf).
using ParentCodes = std::map<const ri::Relation*, std::int64_t>;
ParentCodes parentCodesOf(rt::data::TableBase& child);

// As checkParentCodes, of the codes in `child`'s record buffer that differ from `asRead` (the
// row as it was read before the person changed it): a code the row held already is left to
// the change that wrote it.
rt::Status checkChangedParentCodes(rt::data::TableBase& child, const ParentCodes& asRead);

} // namespace services
