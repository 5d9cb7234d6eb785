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

// The codes that the records name and that name nothing; a code that `unchecked` holds for
// its relation is not read.
std::optional<std::vector<GoneCode>> goneCodesAmong(rt::data::TableBase& child,
                                                    const std::vector<const std::byte*>& records,
                                                    const ParentCodes* unchecked) {
    std::vector<GoneCode> gone;
    for (const ri::Relation* relation : ri::parentRelationsOf(child)) {
        std::set<std::int64_t> codes = namedCodes(*relation, records);
        if (unchecked != nullptr) {
            if (const auto kept = unchecked->find(relation); kept != unchecked->end()) {
                codes.erase(kept->second);
            }
        }
        if (codes.empty()) {
            continue;
        }
        const auto standing = standingCodes(*relation->parent, relation->parentKeyField, codes);
        if (!standing) {
            return std::nullopt;
        }
        for (const std::int64_t code : codes) {
            if (!standing->contains(code)) {
                gone.push_back({relation, code});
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
    const std::string key = rt::data::sqlIdentifier(parent.declaration().field(keyField).column);
    rt::data::BoundStatement s("SELECT " + key + " FROM " + rt::data::sqlTableOf(parent) +
                               " WHERE " + key + " IN (");
    bool first = true;
    for (const std::int64_t code : codes) {
        s << (first ? "" : ",") << rt::data::Value(code);
        first = false;
    }
    s << ") LOCK IN SHARE MODE";
    if (!codeCheckTable().sql(s.text(), s.parameters())) {
        return std::nullopt;
    }
    std::set<std::int64_t> standing;
    while (QXSELECT.next()) {
        standing.insert(rt::valInteger(rt::trim(QXSELECT->P1.view())));
    }
    if (rt::errorCode() != rt::error::RecordNotAvailable && rt::errorCode() != rt::error::None) {
        return std::nullopt; // a read cut short would leave codes out as if gone
    }
    return standing;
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
