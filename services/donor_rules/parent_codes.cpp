#include "services/donor_rules/parent_codes.h"

#include "runtime/core/cp1250.h"
#include "runtime/core/croatian_case.h"
#include "runtime/core/error.h"
#include "runtime/core/text.h"
#include "runtime/data/bound_statement.h"
#include "runtime/data/field_access.h"
#include "runtime/data/record_sql.h"
#include "runtime/data/sql_literal.h"
#include "services/datamodel/datamodel_files.h"
#include "services/datamodel/datamodel_tables.h"
#include "services/layouts/check_open.h"

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace services {

namespace {

// What a row of the parent table is, as a person names it (UTF-8).
std::string_view parentWord(const rt::data::TableBase* parent) {
    static const std::map<const rt::data::TableBase*, std::string_view> words{
        {&ZUPANIJE, "Županija"},
        {&OPCINE, "Općina"},
        {&ORGANIZACIJE, "Organizacija"},
        {&NASELJA, "Naselje"},
        {&KATPRIZNANJA, "Kategorija priznanja"},
        {&DAVATELJI, "Davatelj"},
        {&DAVALISTA, "Davalište"},
        {&AKCIJE, "Akcija"},
    };
    const auto found = words.find(parent);
    return found == words.end() ? std::string_view("Podatak") : found->second;
}

// The codes of `relation` that the records name (0 left out).
std::set<std::int64_t> namedCodes(const ri::Relation& relation,
                                  const std::vector<const std::byte*>& records) {
    const auto& field = relation.child->declaration().field(relation.linkingField);
    std::set<std::int64_t> codes;
    for (const std::byte* record : records) {
        if (const std::int64_t code = rt::data::fieldInteger(field, record); code != 0) {
            codes.insert(code);
        }
    }
    return codes;
}

// The codes asked of one parent table: those of its field `keyField` among `codes`.
struct CodesAsked {
    rt::data::TableBase* parent = nullptr;
    std::string_view keyField;
    std::set<std::int64_t> codes;
};

// The rows of the check's table read to their end, rather than cut short by a failure.
bool readToTheEnd() {
    return rt::errorCode() == rt::error::RecordNotAvailable || rt::errorCode() == rt::error::None;
}

// The statement that reads the codes of each part of `asked` that a row of its table holds: a
// SELECT a part, each with a shared lock on the rows it finds (held until the transaction
// ends), joined by UNION ALL with the part's number before each code. A single part is the
// plain SELECT of the codes.
rt::data::BoundStatement codesStatement(const std::vector<CodesAsked>& asked) {
    const bool single = asked.size() == 1;
    rt::data::BoundStatement s;
    for (std::size_t part = 0; part < asked.size(); ++part) {
        const CodesAsked& a = asked[part];
        const std::string key =
            rt::data::sqlIdentifier(a.parent->declaration().field(a.keyField).column);
        const std::string opening = single ? "" : part == 0 ? "(" : " UNION ALL (";
        const std::string tag =
            single ? "" : rt::numberText(static_cast<std::int64_t>(part)) + ", ";
        s << std::string_view(opening + "SELECT " + tag + key + " FROM " +
                              rt::data::sqlTableOf(*a.parent) + " WHERE " + key + " IN (");
        bool first = true;
        for (const std::int64_t code : a.codes) {
            s << (first ? "" : ",") << rt::data::Value(code);
            first = false;
        }
        s << ") LOCK IN SHARE MODE" << (single ? "" : ")");
    }
    return s;
}

// The codes of each part of `asked` that a row of its table holds, read in one statement
// (codesStatement); none when the read failed.
std::optional<std::vector<std::set<std::int64_t>>>
standingCodesOf(const std::vector<CodesAsked>& asked) {
    const rt::data::BoundStatement s = codesStatement(asked);
    if (!codeCheckTable().sql(s.text(), s.parameters())) {
        return std::nullopt;
    }
    const bool single = asked.size() == 1;
    std::vector<std::set<std::int64_t>> standing(asked.size());
    while (QXSELECT.next()) {
        const auto part = single ? 0 : rt::valInteger(rt::trim(QXSELECT->P1.view()));
        const auto code = rt::valInteger(rt::trim((single ? QXSELECT->P1 : QXSELECT->P2).view()));
        if (part >= 0 && static_cast<std::size_t>(part) < standing.size()) {
            standing[static_cast<std::size_t>(part)].insert(code);
        }
    }
    if (!readToTheEnd()) {
        return std::nullopt; // a read cut short would leave codes out as if gone
    }
    return standing;
}

// The codes that the records name and that name nothing, read in one statement; a code that
// `unchecked` holds for its relation is not read.
std::optional<std::vector<GoneCode>> goneCodesAmong(rt::data::TableBase& child,
                                                    const std::vector<const std::byte*>& records,
                                                    const ParentCodes* unchecked) {
    std::vector<const ri::Relation*> relations;
    std::vector<CodesAsked> asked;
    for (const ri::Relation* relation : ri::parentRelationsOf(child)) {
        std::set<std::int64_t> codes = namedCodes(*relation, records);
        if (unchecked != nullptr) {
            if (const auto kept = unchecked->find(relation); kept != unchecked->end()) {
                codes.erase(kept->second);
            }
        }
        if (!codes.empty()) {
            relations.push_back(relation);
            asked.push_back({relation->parent, relation->parentKeyField, std::move(codes)});
        }
    }
    std::vector<GoneCode> gone;
    if (asked.empty()) {
        return gone;
    }
    const auto standing = standingCodesOf(asked);
    if (!standing) {
        return std::nullopt;
    }
    for (std::size_t part = 0; part < asked.size(); ++part) {
        for (const std::int64_t code : asked[part].codes) {
            if (!(*standing)[part].contains(code)) {
                gone.push_back({relations[part], code});
            }
        }
    }
    return gone;
}

// The first of the gone codes as a failure, or the failed read's.
rt::Status firstGone(const rt::data::TableBase& child,
                     const std::optional<std::vector<GoneCode>>& gone) {
    if (!gone) {
        return rt::Failure::now(rt::utf8ToCp1250("provjera šifara: ") + rt::lower(child.label()));
    }
    if (!gone->empty()) {
        return codeGoneFailure(*gone->front().relation->parent, gone->front().code);
    }
    return {};
}

} // namespace

std::optional<std::set<std::int64_t>> standingCodes(rt::data::TableBase& parent,
                                                    std::string_view keyField,
                                                    const std::set<std::int64_t>& codes) {
    auto standing = standingCodesOf({{&parent, keyField, codes}});
    if (!standing) {
        return std::nullopt;
    }
    return std::move(standing->front());
}

rt::Status checkCodeStands(rt::data::TableBase& parent, std::string_view keyField,
                           std::int64_t code) {
    const auto standing = standingCodes(parent, keyField, {code});
    if (!standing) {
        return rt::Failure::now(rt::utf8ToCp1250("provjera šifre: ") + rt::lower(parent.label()));
    }
    if (!standing->contains(code)) {
        return codeGoneFailure(parent, code);
    }
    return {};
}

std::optional<std::vector<GoneCode>> goneParentCodes(rt::data::TableBase& child,
                                                     const std::vector<const std::byte*>& records) {
    return goneCodesAmong(child, records, nullptr);
}

rt::data::TableBase& codeCheckTable() {
    if (!QXSELECT.isOpen()) {
        CHECKOPEN(QXSELECT, 1);
    }
    return QXSELECT;
}

bool namesParents(const rt::data::TableBase& child) {
    return !ri::parentRelationsOf(child).empty();
}

rt::Failure codeGoneFailure(const rt::data::TableBase& parent, std::int64_t code) {
    return rt::Failure::plain(rt::utf8ToCp1250(
        std::string(parentWord(&parent)) + " sa šifrom " + rt::numberText(code) +
        " više ne postoji: druga radna stanica promijenila je šifru ili obrisala podatak; "
        "odaberite ponovno."));
}

rt::Status checkParentCodes(rt::data::TableBase& child, const std::byte* record) {
    return firstGone(child, goneParentCodes(child, {record}));
}

rt::Status checkParentCodes(rt::data::TableBase& child) {
    return checkParentCodes(child, child.recordBytes());
}

ParentCodes parentCodesOf(rt::data::TableBase& child) {
    ParentCodes codes;
    for (const ri::Relation* relation : ri::parentRelationsOf(child)) {
        codes[relation] = rt::data::fieldInteger(child.declaration().field(relation->linkingField),
                                                 child.recordBytes());
    }
    return codes;
}

rt::Status checkChangedParentCodes(rt::data::TableBase& child, const ParentCodes& asRead) {
    return firstGone(child, goneCodesAmong(child, {child.recordBytes()}, &asRead));
}

} // namespace services
