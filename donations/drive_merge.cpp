#include "donations/drive_merge.h"

#include "runtime/core/cp1250.h"
#include "runtime/core/error.h"
#include "runtime/core/failure.h"
#include "runtime/core/text.h"
#include "runtime/data/odbc/table_driver.h"
#include "runtime/data/save_transaction.h"
#include "services/datamodel/datamodel_tables.h"
#include "services/donor_rules/parent_codes.h"
#include "services/history/history_session.h"

#include <string_view>

namespace donations {

namespace {

// Drive numbers are whole numbers of the program, never typed text: they are written into
// the statements as numbers.
std::string number(std::int32_t value) {
    return std::to_string(value);
}

// The first column of the first row of a statement sent through QXSELECT; -1 on failure.
std::int64_t count(const std::string& statement) {
    if (!QXSELECT.sql(statement) || !QXSELECT.next()) {
        return -1;
    }
    return rt::valInteger(rt::trim(QXSELECT->P1.view()));
}

} // namespace

DriveMergeOutcome mergeDrives(std::int32_t first, std::int32_t second) {
    DriveMergeOutcome outcome;
    if (first == 0 || second == 0 || first == second) {
        return outcome;
    }
    std::int64_t moved = 0;
    // The donations the merge moves are kept in the history as the merge's.
    const services::HistoryReason reason(QXSELECT, "Spajanje akcija");
    const rt::Status merged = rt::data::runSave({&EVIDENCIJA, &QXSELECT}, [&]() -> rt::Status {
        outcome.stayed.clear();
        // The drive that takes the donations, held until the merge ends: a merge run again
        // after another workstation renumbered or deleted it moves nothing to a number that
        // names no drive.
        if (const rt::Status target = services::checkCodeStands(AKCIJE, "AKC:ID", first); !target) {
            return target;
        }
        // The donations whose donor is at the first drive already stay where they are.
        const std::string staying = " from evidencija where id_akcije=" + number(second) +
                                    " and id_davatelja in (select id_davatelja from evidencija"
                                    " where id_akcije=" +
                                    number(first) + ")";
        if (!EVIDENCIJA.sql("select *" + staying + " order by prezime,ime,id")) {
            return rt::Failure::now();
        }
        while (EVIDENCIJA.next()) {
            outcome.stayed.push_back(number(EVIDENCIJA->ID) + " - " +
                                     std::string(rt::trim(EVIDENCIJA->PREZIME.view())) + " " +
                                     std::string(rt::trim(EVIDENCIJA->IME.view())));
        }
        if (rt::errorCode() != rt::error::RecordNotAvailable &&
            rt::errorCode() != rt::error::None) {
            return rt::Failure::now();
        }
        const std::int64_t before =
            count("select count(*) from evidencija where id_akcije=" + number(second));
        if (before < 0) {
            return rt::Failure::now();
        }
        // The derived table lets the statement read the table that it changes.
        if (!QXSELECT.sql("update evidencija set id_akcije=" + number(first) +
                          " where id_akcije=" + number(second) +
                          " and id_davatelja not in (select id_davatelja from (select "
                          "id_davatelja from evidencija where id_akcije=" +
                          number(first) + ") as ondrive)")) {
            return rt::Failure::now();
        }
        const std::int64_t after =
            count("select count(*) from evidencija where id_akcije=" + number(second));
        if (after < 0) {
            return rt::Failure::now();
        }
        moved = before - after;
        if (moved > 0) {
            // Once the merge is kept, every donation left at the second drive is of a donor
            // who has one at the first.
            rt::data::odbc::witnessCommit(
                QXSELECT,
                {"select 1 from evidencija where id_akcije=? and id_davatelja not in "
                 "(select id_davatelja from evidencija where id_akcije=?) limit 1",
                 {rt::data::odbc::Parameter::of(second), rt::data::odbc::Parameter::of(first)},
                 false});
        }
        return {};
    });
    if (!merged) {
        outcome.stayed.clear();
        outcome.result = DriveMergeOutcome::Result::Failed;
        outcome.error = merged.failure().sentence();
        outcome.failure = merged.failure();
        return outcome;
    }
    outcome.result = DriveMergeOutcome::Result::Done;
    outcome.moved = moved;
    return outcome;
}

std::string mergeReport(const DriveMergeOutcome& outcome) {
    using Result = DriveMergeOutcome::Result;
    constexpr std::size_t listed = 15;
    switch (outcome.result) {
    case Result::Refused:
        return rt::utf8ToCp1250("Odaberite dvije različite akcije!|Molim, provjerite odabir");
    case Result::Failed:
        return rt::utf8ToCp1250("Spajanje nije izvršeno, ništa nije premješteno.|") + outcome.error;
    case Result::Done:
        break;
    }
    std::string text =
        rt::utf8ToCp1250("Gotovo|Premješteno davanja: ") + std::to_string(outcome.moved);
    if (!outcome.stayed.empty()) {
        text += rt::utf8ToCp1250("|Nisu premještena davanja davatelja koji već imaju davanje na "
                                 "prvoj akciji (") +
                std::to_string(outcome.stayed.size()) + "):";
        for (std::size_t i = 0; i < outcome.stayed.size() && i < listed; ++i) {
            text += "|" + outcome.stayed[i];
        }
        if (outcome.stayed.size() > listed) {
            text +=
                rt::utf8ToCp1250("|... i još ") + std::to_string(outcome.stayed.size() - listed);
        }
    }
    return text;
}

} // namespace donations
