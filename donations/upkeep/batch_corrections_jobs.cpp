/*
 * Nine batch correction jobs, each walking the donors or donations and rewriting rows through one
 * JobWrites. JobWrites retries each write, keeps each failure with the row it names, and reports a
 * lost server so the walk can stop. runBatchCorrection resets the progress, keeps a history reason
 * alive for the whole job, sets the expected count to all donors for the donor walks, and
 * dispatches by number. Jobs that write row by row hold a Streamed bracket, so their tables are
 * streamed during the walk and flushed when the job returns. Jobs 1, 8 and 9 first collect row ids
 * from a statement, then read each row again by key before writing it.
 */
#include "donations/upkeep/batch_corrections_jobs.h"

#include "donations/register_walks.h"
#include "donations/upkeep/job_writes.h"
#include "donations/upkeep/writes_left.h"
#include "runtime/core/cp1250.h"
#include "runtime/core/date.h"
#include "runtime/core/error.h"
#include "runtime/core/text.h"
#include "runtime/data/save_transaction.h"
#include "runtime/ui/message_box.h"
#include "services/datamodel/datamodel_files.h"
#include "services/datamodel/datamodel_tables.h"
#include "services/donor_rules/donation_dates.h"
#include "services/donor_rules/donor_counters.h"
#include "services/donor_rules/parent_codes.h"
#include "services/donor_rules/row_numbers.h"
#include "services/donor_rules/vrati.h"
#include "services/history/history_session.h"
#include "services/messages/failed_writes.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace donations {

namespace {

using namespace jobtexts;

// Runs the statement through VRATI and reads the answer as an integer; here it gives only the
// donor count.
std::int64_t scalar(const std::string& statement) {
    return rt::valInteger(VRATI(statement));
}

// The bracket of the file driver around a walk that writes row by row.
class Streamed {
public:
    // Streams each table now and flushes the same tables when the object goes out of scope, so the
    // flush follows every return path of the job. Copying is deleted so that no table is flushed
    // twice.
    explicit Streamed(std::initializer_list<rt::data::TableBase*> tables) : tables_(tables) {
        for (auto* t : tables_) {
            t->stream();
        }
    }
    ~Streamed() {
        for (auto* t : tables_) {
            t->flush();
        }
    }
    Streamed(const Streamed&) = delete;
    Streamed& operator=(const Streamed&) = delete;

private:
    std::vector<rt::data::TableBase*> tables_;
};

// The award row in the buffer as a failed write names it: "Horvat Ana (12), kategorija 3".
std::string awardRowNamed(std::int32_t category) {
    // The name comes from the DAVATELJI buffer, not from the award row, so the donor's row must
    // still be in that buffer when the write fails.
    return donorNamed() + ", kategorija " + number(category);
}

void expectDonors(BatchProgress& p) {
    // With 400 donors, 100 steps put the bar at 25 percent.
    p.expected = static_cast<std::int32_t>(scalar("select count(*) from davatelji"));
}

std::int32_t donorTotal() {
    // The sum of the two counters, which award minimums and running numbers are measured against;
    // after job 1 zeroes BROJDARIVANJADO it equals BROJDAVANJA alone.
    return DAVATELJI->BROJDARIVANJADO + DAVATELJI->BROJDAVANJA;
}

// A donor without a sex gets the message and is skipped by the award jobs.
bool hasSex() {
    // The sex is clipped first, so a field of spaces counts as missing.
    if (!rt::clip(DAVATELJI->SPOL.view()).empty()) {
        return true;
    }
    tell("Davatelj " + trimmed(DAVATELJI->PREZIME.view()) + " " + trimmed(DAVATELJI->IME.view()) +
         cp(" nema upisan spol|Ažuriranje za njega nije izvršeno!"));
    return false;
}

struct Category {
    std::int32_t id;
    std::string sex;
    std::int32_t minimum;
};

// Every row of KATPRIZNANJA in KAT_KID order, with the sex trimmed so that it compares equal to a
// trimmed donor sex. When the key cannot be set, the list is empty and the award jobs change
// nothing.
std::vector<Category> categories() {
    std::vector<Category> all;
    KATPRIZNANJA.clear();
    if (KATPRIZNANJA.set(KAT_KID)) {
        while (KATPRIZNANJA.next()) {
            all.push_back(
                {KATPRIZNANJA->ID, trimmed(KATPRIZNANJA->SPOL.view()), KATPRIZNANJA->MIN});
        }
    }
    return all;
}

// Looks the row up by donor and category; when found, the row stays in the buffer for the caller
// to change and write.
bool readAwardRow(std::int32_t donor, std::int32_t category) {
    EVIDENCIJAPRIZNANJA.clear();
    EVIDENCIJAPRIZNANJA->ID_DAVATELJA = donor;
    EVIDENCIJAPRIZNANJA->KATEGORIJA = category;
    return EVIDENCIJAPRIZNANJA.get(EV_KDAVATELJKATEGORIJA);
}

std::string job1(BatchProgress& p) {
    std::int32_t counted = 0; // RBR
    bool sent = false;
    // The donor ids are taken first; each row is then read again by number, and a donor gone
    // meanwhile is skipped without being counted.
    const auto donors = donorNumbers("SELECT * FROM davatelji ", sent);
    // Only a file system error is told; any other failure leaves the list empty and the result
    // reads "Poništeno 0 davatelja".
    if (!sent && rt::errorCode() == rt::error::FileSystemError) {
        tell(cp("Greška..|") + rt::fileError());
    }
    // The expected count is the list's size, so the bar reaches 100 only when every listed donor
    // is written.
    p.expected = static_cast<std::int32_t>(donors.size());
    JobWrites writes;
    for (const std::int32_t donor : donors) {
        if (writes.stopped()) {
            break;
        }
        if (!readDonorRow(donor)) {
            continue;
        }
        DAVATELJI->BROJDARIVANJADO = 0;
        if (writes.done([] { return DAVATELJI.put(); }, donorNamed(), "upis davatelja")) {
            ++counted;
            p.step();
        }
    }
    return cp("Poništeno ") + number(counted) + " davatelja" + writes.left("davatelja", "prvi");
}

// The months of the ban of either sex, read once; nothing when one is not set (its message
// has been shown).
std::optional<std::pair<int, int>> banMonths() {
    // Both settings must be set; "6" and "4" give {6, 4}.
    const std::string men = trimmed(QSET("ZABRANAMJM").view());
    const std::string women = trimmed(QSET("ZABRANAMJZ").view());
    if (men.empty() || women.empty()) {
        return std::nullopt;
    }
    return std::pair{static_cast<int>(rt::valInteger(men)),
                     static_cast<int>(rt::valInteger(women))};
}

std::string job2(BatchProgress& p) {
    const auto months = banMonths();
    if (!months) {
        return cp("Ažuriranje nije izvršeno: zabrana davanja nije podešena (ZABRANAMJM, "
                  "ZABRANAMJZ).");
    }
    Streamed streamed({&DAVATELJI});
    JobWrites writes;
    everyDonorWhile([&] {
        // The dates by the rule of every donation; a donor whose donations could not be read
        // keeps his, one without a row and without a date is left alone, and one whose dates
        // hold already is not written.
        const auto last = services::lastDonationOf(DAVATELJI->ID);
        if (!last || (*last == 0 && DAVATELJI->DATZADDARIVANJA == 0)) {
            return true;
        }
        const std::int32_t lastBefore = DAVATELJI->DATZADDARIVANJA;
        const std::int32_t banBefore = DAVATELJI->ZABRANADARIVANJADO;
        // Any sex other than "M", including an odd value, takes the women's months.
        const int n = trimmed(DAVATELJI->SPOL.view()) == "M" ? months->first : months->second;
        services::setDonationDates(*DAVATELJI, *last, n);
        if (DAVATELJI->DATZADDARIVANJA == lastBefore &&
            DAVATELJI->ZABRANADARIVANJADO == banBefore) {
            return true;
        }
        // p.done counts only changed donors, while expected is the count of all donors, so the bar
        // can stop short of 100.
        if (writes.done([] { return DAVATELJI.put(); }, donorNamed(), "upis datuma davatelja")) {
            p.step();
        }
        return !writes.stopped();
    });
    return "Upisano " + number(p.done) + " promjena." + writes.left("davatelja", "prvi");
}

// Every donor with a sex, then `each(donor, category, total)` for every category of that sex,
// until the job's writes stop.
template <class Each>
void everyCategoryOfTheDonorsSex(const JobWrites& writes, Each each) {
    // The categories are read once, before the walk, and apply to every donor.
    const auto all = categories();
    Streamed streamed({&DAVATELJI, &EVIDENCIJAPRIZNANJA});
    everyDonorWhile([&] {
        if (!hasSex()) {
            return true;
        }
        const std::int32_t donor = DAVATELJI->ID;
        const std::string sex = trimmed(DAVATELJI->SPOL.view());
        const std::int32_t total = donorTotal();
        for (const auto& c : all) {
            // The stop is checked before each category, so after a lost server no further row of
            // the donor is touched.
            if (c.sex == sex && !writes.stopped()) {
                each(donor, c, total);
            }
        }
        // A false answer ends everyDonorWhile's walk once the server is lost.
        return !writes.stopped();
    });
}

std::string job3(BatchProgress& p) {
    JobWrites writes;
    everyCategoryOfTheDonorsSex(
        writes, [&](std::int32_t donor, const Category& c, std::int32_t total) {
            // A due category without its row is left to the job that adds missing rows.
            if (total < c.minimum || !readAwardRow(donor, c.id)) {
                return;
            }
            // Only an "XX" mark is written back, as "NE". A due row with any other mark is counted
            // without a write: with total 10 and minimum 5, a row holding "DA" adds 1 to the
            // result.
            if (trimmed(EVIDENCIJAPRIZNANJA->PRIMIOPRIZNANJE.view()) == "XX") {
                EVIDENCIJAPRIZNANJA->PRIMIOPRIZNANJE = "NE";
                if (!writes.done([] { return EVIDENCIJAPRIZNANJA.put(); }, awardRowNamed(c.id),
                                 "upis priznanja")) {
                    return;
                }
            }
            p.step();
        });
    return cp("Ažurirano ") + number(p.done) + " priznanja." + writes.left("priznanja", "prvo");
}

std::string job4(BatchProgress& p) {
    Streamed streamed({&DAVATELJI});
    JobWrites writes;
    everyDonorWhile([&] {
        // The buffer is cleared before the key is set, so no field of an earlier place lingers in
        // the lookup.
        NASELJA.clear();
        NASELJA->SIFRANASELJA = DAVATELJI->ID_PREBIVALISTA;
        // An id with no place row gives an empty name. Every donor is written, even when the name
        // does not change.
        DAVATELJI->MJESTO = NASELJA.get(NAS_PRIMARY) ? trimmed(NASELJA->NAZIVNASELJA.view()) : "";
        if (writes.done([] { return DAVATELJI.put(); }, donorNamed(), "upis naselja davatelja")) {
            p.step();
        }
        return !writes.stopped();
    });
    return "Upisano " + number(p.done) + " naselja." + writes.left("davatelja", "prvi");
}

std::string job5(BatchProgress& p) {
    Streamed streamed({&DAVATELJI});
    JobWrites writes;
    everyDonorWhile([&] {
        // Every donor is written, even one whose address is already empty, and each successful
        // write counts.
        DAVATELJI->EMAIL = "";
        if (writes.done([] { return DAVATELJI.put(); }, donorNamed(), "upis davatelja")) {
            p.step();
        }
        return !writes.stopped();
    });
    return cp("Poništeno ") + number(p.done) + " email-ova." + writes.left("davatelja", "prvi");
}

std::string job6(BatchProgress& p) {
    JobWrites writes;
    everyCategoryOfTheDonorsSex(writes,
                                [&](std::int32_t donor, const Category& c, std::int32_t total) {
                                    // Only categories not yet due are marked: with total 3 and
                                    // minimum 5, the row gets "XX" whatever it held before.
                                    if (total >= c.minimum) {
                                        return;
                                    }
                                    if (!readAwardRow(donor, c.id)) {
                                        // A missing row is told at once and skipped; it is not
                                        // counted and not noted as a failed write.
                                        tell(rt::errorText() + " nema evidencije priznanja");
                                        return;
                                    }
                                    EVIDENCIJAPRIZNANJA->PRIMIOPRIZNANJE = "XX";
                                    if (!writes.done([] { return EVIDENCIJAPRIZNANJA.put(); },
                                                     awardRowNamed(c.id), "upis priznanja")) {
                                        tell(cp("Nije moguće ažurirati evidenciju..."));
                                        return;
                                    }
                                    p.step();
                                });
    return cp("Ažurirano ") + number(p.done) + " priznanja." + writes.left("priznanja", "prvo");
}

// Counts the award rows added (what the result message speaks of); the bar follows the
// donors read.
std::string job7(BatchProgress& p) {
    services::RowNumbers numbers(EVIDENCIJAPRIZNANJA, "EV:ID");
    std::int32_t added = 0;
    const auto all = categories();
    Streamed streamed({&DAVATELJI, &EVIDENCIJAPRIZNANJA});
    JobWrites writes;
    const JobWrites::CodesChecked awardCodes{
        {&EVIDENCIJAPRIZNANJA, &services::codeCheckTable()},
        [] { return services::checkParentCodes(EVIDENCIJAPRIZNANJA); },
        rt::data::CheckCodes::OnEveryAttempt};
    everyDonorWhile([&] {
        // The step comes before the sex check, so donors without a sex also move the bar, and
        // expected is the count of all donors.
        p.step();
        if (!hasSex()) {
            return true;
        }
        // The donor is copied because each add reads the donor again into the buffer; the copy
        // keeps the id and names used for the new rows steady.
        const DavateljiRecord donor = DAVATELJI.record();
        const std::string sex = trimmed(donor.SPOL.view());
        for (const auto& c : all) {
            if (writes.stopped()) {
                return false;
            }
            if (c.sex != sex || readAwardRow(donor.ID, c.id)) {
                continue;
            }
            // readAwardRow left its search in the buffer, so the buffer is cleared before the new
            // row's fields are filled.
            EVIDENCIJAPRIZNANJA.clear();
            EVIDENCIJAPRIZNANJA->ID_DAVATELJA = donor.ID;
            EVIDENCIJAPRIZNANJA->KATEGORIJA = c.id;
            EVIDENCIJAPRIZNANJA->PREZIME = trimmed(donor.PREZIME.view());
            EVIDENCIJAPRIZNANJA->IME = trimmed(donor.IME.view());
            EVIDENCIJAPRIZNANJA->PRIMIOPRIZNANJE = "XX";
            // The categories were read when the job began: each add reads its category (and
            // the donor) again, with a shared lock, in a transaction of its own.
            if (writes.done([&numbers] { return services::addAwardRow(numbers); },
                            awardRowNamed(c.id), "dodavanje priznanja", awardCodes)) {
                ++added;
            } else {
                // The failure is noted by JobWrites and also told at once with its code.
                tell(number(rt::errorCode()) + " " + rt::errorText() +
                     cp("|Nije moguće upisati evidenciju..."));
            }
        }
        return true;
    });
    return "Upisano " + number(added) + " priznanja." + writes.left("priznanja", "prvo");
}

std::string job8() {
    // Only dates still to come can be a century off: a donation of today or before stays.
    const std::int32_t after = std::max<std::int32_t>(79992, rt::today());
    const std::string statement = "select * from evidencija where datum>" + number(after);
    std::vector<std::int32_t> donations;
    // A statement that fails is shown, and the job writes nothing but still answers "Gotovo". The
    // ids are gathered before the walk, and each row is read again by key.
    if (!EVIDENCIJA.sql(statement)) {
        tell(statement);
    } else {
        while (EVIDENCIJA.next()) {
            donations.push_back(EVIDENCIJA->ID);
        }
    }
    Streamed streamed({&EVIDENCIJA});
    JobWrites writes;
    for (const std::int32_t id : donations) {
        if (writes.stopped()) {
            break;
        }
        EVIDENCIJA.clear();
        EVIDENCIJA->ID = id;
        if (EVIDENCIJA.get(EVI_PRIMARY)) {
            EVIDENCIJA->DATUM = centuryEarlier(EVIDENCIJA->DATUM);
            writes.done([] { return EVIDENCIJA.put(); }, donationNamed(), "upis datuma davanja");
        }
    }
    return "Gotovo" + writes.left("davanja", "prvo");
}

std::string job9(BatchProgress& p) {
    std::int32_t counted = 0; // RBR
    const std::string statement = "SELECT * FROM davatelji order by prezime,ime";
    bool sent = false;
    // Donors are taken by surname and name. A statement that fails is shown, and the empty list
    // then gives "Ažurirano 0 davatelja".
    const auto donors = donorNumbers(statement, sent);
    if (!sent) {
        tell(statement);
    }
    p.expected = static_cast<std::int32_t>(donors.size());
    JobWrites writes;
    for (const std::int32_t donor : donors) {
        if (writes.stopped()) {
            break;
        }
        if (!readDonorRow(donor)) {
            continue;
        }
        // A donor is counted once his row is read, whether or not his donations are written.
        ++counted;
        p.step();
        const std::int32_t total = donorTotal();
        const std::string donations =
            "select * from evidencija where id_davatelja=" + number(donor) +
            " order by datum desc;";
        std::vector<std::int32_t> ids;
        // The donor's donations come newest first, so index 0 gets the full total: with total 5
        // and three donations they get 5, 4 and 3.
        if (!EVIDENCIJA.sql(donations)) {
            tell(donations);
            // A failed statement is shown and the donor is left as counted.
            continue;
        }
        while (EVIDENCIJA.next()) {
            ids.push_back(EVIDENCIJA->ID);
        }
        for (std::size_t i = 0; i < ids.size() && !writes.stopped(); ++i) {
            EVIDENCIJA.clear();
            EVIDENCIJA->ID = ids[i];
            if (EVIDENCIJA.get(EVI_PRIMARY)) {
                EVIDENCIJA->BRDAVANJA = runningNumber(total, i);
                writes.done([] { return EVIDENCIJA.put(); }, donationNamed(),
                            "upis rednog broja davanja");
            }
        }
    }
    return cp("Ažurirano ") + number(counted) + " davatelja" + writes.left("davanja", "prvo");
}

} // namespace

std::int32_t centuryEarlier(std::int32_t day) {
    // The date is split and rebuilt with the year lowered by 100: 15 March 2121 becomes 15 March
    // 2021.
    return rt::date(rt::month(day), rt::day(day), rt::year(day) - 100);
}

std::uint16_t runningNumber(std::int32_t total, std::size_t index) {
    // The subtraction is done in 64 bits, so a large index cannot wrap around.
    const std::int64_t n = std::int64_t{total} - static_cast<std::int64_t>(index);
    // The result is clamped to the 16-bit range: total 2 at index 4 gives -2 and so 0; total 70000
    // at index 0 gives 65535.
    return static_cast<std::uint16_t>(
        std::clamp<std::int64_t>(n, 0, std::numeric_limits<std::uint16_t>::max()));
}

namespace {

std::string runCorrection(int job, BatchProgress& progress) {
    switch (job) {
    case 1:
        return job1(progress);
    case 2:
        return job2(progress);
    case 3:
        return job3(progress);
    case 4:
        return job4(progress);
    case 5:
        return job5(progress);
    case 6:
        return job6(progress);
    case 7:
        return job7(progress);
    case 8:
        return job8();
    case 9:
        return job9(progress);
    default:
        // The window only sends 1 to 9. Any other number runs nothing and answers an empty text.
        return {};
    }
}

} // namespace

std::string runBatchCorrection(int job, BatchProgress& progress) {
    // expected is not reset here: jobs 1 and 9 set it from their own lists, and job 8 never steps.
    progress.done = 0;
    progress.percent = 0;
    // Every row the job changes is kept in the history under the job's name.
    const services::HistoryReason reason(DAVATELJI,
                                         "Dodatne korekcije, posao " + std::to_string(job));
    // Jobs 1 and 9 count their own lists instead of all donors, and job 8 shows no progress.
    if (job != 1 && job != 8 && job != 9) {
        expectDonors(progress);
    }
    // The job runs while the history reason is still in scope, so every row it changes is kept
    // under that reason.
    return runCorrection(job, progress);
}

} // namespace donations
