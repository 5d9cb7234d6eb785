#include "donations/import/posting.h"

#include "donations/import/columns.h"
#include "donations/import/posting_lanes.h"
#include "runtime/core/cp1250.h"
#include "runtime/core/croatian_collation.h"
#include "runtime/core/text.h"
#include "runtime/data/connection_failure.h"
#include "services/datamodel/datamodel_files.h"
#include "services/datamodel/datamodel_tables.h"

#include <algorithm>

namespace donations {

namespace {

std::string cp(std::string_view utf8) {
    return rt::utf8ToCp1250(utf8);
}

} // namespace

DonorCounts countsAfterDonation(DonorCounts before, std::int32_t total) {
    DonorCounts after{before.carried, before.recorded + 1};
    if (total == 0 || after.carried + after.recorded == total) {
        return after;
    }
    after.carried = total - after.recorded;
    if (after.carried < 0) {
        after.carried = 0;
        after.recorded = total;
    }
    return after;
}

namespace {

// The staged rows in the order of the surname key (POD:KPREZIME): read in record order, which
// takes one read of the file per row where the key's order takes two, and sorted as the key
// sorts them, by the Croatian collation without regard to case, rows of equal surnames in
// record order.
std::vector<PodcsvRecord> stagedRowsBySurname() {
    std::vector<PodcsvRecord> rows;
    PODCSV.stream();
    PODCSV.set();
    while (PODCSV.next()) {
        rows.push_back(*PODCSV);
    }
    PODCSV.flush();
    std::stable_sort(rows.begin(), rows.end(), [](const PodcsvRecord& a, const PodcsvRecord& b) {
        return rt::compareCroatian(a.PREZIME.view(), b.PREZIME.view(), true) < 0;
    });
    return rows;
}

} // namespace

void PostingOutcome::failed(std::string text, const rt::Failure& why) {
    (rt::data::outcomeUnknown(why) ? unknown : failures).push_back(std::move(text));
    if (!serverLost && rt::data::connectionFailed(why.code, why.driverCode)) {
        serverLost = true;
        serverLostReason = why.reason();
    }
}

PostingOutcome postStagedRows(const ReadStep& step) {
    services::RowNumbers numbers(EVIDENCIJA, "EVI:ID");
    // The rows are read first (in one run of the staging file), as the posting writes
    // between the reads.
    const std::vector<PodcsvRecord> rows = stagedRowsBySurname();
    // The parameters are read before any row's transaction opens, and one that is not set is
    // named once the posting has ended.
    const services::BanMonths ban = services::BanMonths::read();
    PostingOutcome outcome = postInBatches(rows, numbers, ban, step);
    ban.tellMissing();
    return outcome;
}

std::string postingMessage(const PostingOutcome& outcome) {
    std::string text = "Upisano " + std::to_string(outcome.posted) +
                       cp(" stavaka u evidenciju.|Ažurirani su podaci davatelja.|Ažurirano ") +
                       std::to_string(outcome.awarded) + " priznanja.";
    if (outcome.skipped > 0) {
        text += cp("|Već upisano ranije: ") + std::to_string(outcome.skipped);
    }
    if (!outcome.failures.empty()) {
        text += cp("|Nije upisano: ") + std::to_string(outcome.failures.size());
    }
    if (!outcome.unknown.empty()) {
        text += cp("|Nije poznato je li upisano: ") + std::to_string(outcome.unknown.size());
    }
    if (outcome.cancelled) {
        text += "|Upis je prekinut.";
    }
    return text;
}

int setCarriedCounts(std::vector<std::string>& missing) {
    int count = 0;
    PODCSV.set(POD_KPREZIME);
    while (PODCSV.next()) {
        DAVATELJI.clear();
        DAVATELJI->ID = PODCSV->IDDAVATELJA;
        if (!DAVATELJI.get(DA_PRIMARY)) {
            missing.push_back("Ne postoji davatelj s brojem " +
                              std::to_string(PODCSV->IDDAVATELJA) + " " +
                              std::string(rt::clip(PODCSV->PREZIME.view())) + " " +
                              std::string(rt::clip(PODCSV->IME.view())));
            continue;
        }
        if (!totalInRange(PODCSV->BROJ)) {
            missing.push_back(std::string(rt::clip(PODCSV->PREZIME.view())) + " " +
                              std::string(rt::clip(PODCSV->IME.view())) +
                              cp(": broj davanja nije ispravan, davatelj nije promijenjen"));
            continue;
        }
        DAVATELJI->BROJDARIVANJADO = PODCSV->BROJ;
        if (DAVATELJI.put()) {
            ++count;
        }
    }
    return count;
}

RecordCountOutcome setRecordCounts() {
    RecordCountOutcome outcome;
    PODCSV.set(POD_KPREZIME);
    while (PODCSV.next()) {
        EVIDENCIJA.clear();
        EVIDENCIJA->ID_DAVATELJA = PODCSV->IDDAVATELJA;
        EVIDENCIJA->DATUM = PODCSV->DATUM;
        if (totalInRange(PODCSV->BROJ) && EVIDENCIJA.get(EVI_KDAVATELJDATUM)) {
            EVIDENCIJA->BRDAVANJA =
                static_cast<std::uint16_t>(std::clamp<std::int32_t>(PODCSV->BROJ, 0, 65535));
            if (EVIDENCIJA.put()) {
                ++outcome.updated;
                continue;
            }
            if (rt::data::connectionFailed()) {
                ++(rt::data::outcomeUnknown() ? outcome.notKnown : outcome.notUpdated);
                outcome.serverLost = true;
                break;
            }
        }
        ++outcome.notUpdated;
    }
    return outcome;
}

} // namespace donations
