/*
 * Fills the postcard queue of a donation drive and opens it. AKCIJADOPISNICE reads the drive and
 * the invitation parameters, derives a last-donation bound and a ban bound from them, empties
 * DOPISNICE, then counts and selects the matching active donors through QXREPORT. Each donor who
 * passes the age checks and whose organisation accepts postcards becomes one queue row. The day
 * texts come from postcardDays(), which skips days found in PRAZNICI, and the settlement, holiday
 * and organisation lookups move the current records of the shared NASELJA, PRAZNICI and
 * ORGANIZACIJE tables.
 */
#include "reports/lists/postcard_preparation.h"

#include "reports/lists/report_codes.h"
#include "reports/lists/report_text.h"
#include "runtime/core/cp1250.h"
#include "runtime/core/text.h"
#include "runtime/data/bound_statement.h"
#include "runtime/ui/message_box.h"
#include "services/datamodel/datamodel_tables.h"
#include "services/desktop/postcard_queue.h"
#include "services/donor_rules/invitation_rules.h"
#include "services/donor_rules/vrati.h"
#include "services/layouts/check_open.h"

#include <cstdio>

namespace reports {

namespace {

using rt::data::BoundStatement;
using rt::data::Value;

constexpr const char* months[] = {"siječanj", "veljača",  "ožujak",  "travanj",
                                  "svibanj",  "lipanj",   "srpanj",  "kolovoz",
                                  "rujan",    "listopad", "studeni", "prosinac"};
// Starts at Sunday and is indexed by day number modulo 7, so day 4 gives the fifth entry,
// Thursday.
constexpr const char* weekdays[] = {"nedjelja", "ponedjeljak", "utorak", "srijeda",
                                    "četvrtak", "petak",       "subota"};

// The drive's bounds: the last donation not before `earliest`, the ban ended by `banLimit`.
struct Bounds {
    shell::InvitationParameters parameters;
    std::int64_t earliest = 0;
    std::int64_t banLimit = 0;
};

// The conditions of the selection and of its count.
void addConditions(BoundStatement& s, const Bounds& b) {
    // Both the count and the selection append these same conditions with bound values, so the
    // progress total counts the rows the loop reads, before the age and organisation filters drop
    // any.
    s << " from davatelji where aktivan=" << Value(std::string("A"))
      << " and ZabranaDarivanjaDo <= " << Value(b.banLimit)
      << " and NeSaljiDopisnicu=0 and DatZadDarivanja>=" << Value(b.earliest);
}

// The place with its settlement's postal code, or alone when no settlement of that name has
// one. The settlement is looked up by its name alone (the first of that name).
std::string placeWithPostalCode(std::string_view place) {
    // The clipped place is cut to its first 50 bytes; that cut name is both the lookup key and the
    // text returned.
    const std::string name = clipped(place).substr(0, 50);
    NASELJA.clear();
    NASELJA->NAZIVNASELJA = name;
    if (NASELJA.get(NAS_KNAZIV)) {
        // A settlement found with a blank postal code still yields the name alone.
        if (const std::string ptt = trimmed(NASELJA->PTT.view()); !ptt.empty()) {
            return ptt + " " + name;
        }
    }
    return name;
}

bool isHoliday(rt::DayNumber day) {
    PRAZNICI.clear();
    // The holiday key is year plus date, so the year is taken from the day itself.
    PRAZNICI->GODINA = static_cast<std::uint16_t>(rt::calendarDateOf(day).year);
    PRAZNICI->DATUM = day;
    return PRAZNICI.get(PRA_KGODINADATUM);
}

// Whether the donor's organisation refuses postcards (no organisation does not).
bool organisationRefuses(std::uint32_t organisation) {
    ORGANIZACIJE.clear();
    ORGANIZACIJE->ID = static_cast<std::int32_t>(organisation);
    return ORGANIZACIJE.get(ORG_PRIMARY) && ORGANIZACIJE->NEKREIRAJDOPISNICE != 0;
}

// Copies the four day texts into the row's date fields and puts the drive's time only beside a day
// that has a text, so an empty slot gets an empty time.
void fillDays(DopisniceRecord& row, const std::array<std::string, 4>& days, std::string_view time) {
    rt::CString<101>* dayFields[] = {&row.DATUM1, &row.DATUM2, &row.DATUM3, &row.DATUM4};
    rt::CString<151>* timeFields[] = {&row.VRIJEME1, &row.VRIJEME2, &row.VRIJEME3, &row.VRIJEME4};
    for (std::size_t i = 0; i < days.size(); ++i) {
        *dayFields[i] = days[i];
        *timeFields[i] = days[i].empty() ? std::string() : std::string(time);
    }
}

void AKCIJADOPISNICE(ReportCriteria& c) {
    // Progress is reset before any check, so an early return leaves it at 0.
    c.PROGRES = 0;
    AKCIJE.clear();
    AKCIJE->ID = c.AKCIJA;
    // A drive that cannot be read counts as a drive without dates.
    if (!AKCIJE.get(AKC_PRIMARY) || AKCIJE->DATUM == 0 || AKCIJE->DODATUMA == 0) {
        AKCIJE.clear();
        rt::ui::message(rt::utf8ToCp1250("Upišite datume za akciju!!!"));
        return;
    }
    const AkcijeRecord drive = *AKCIJE;
    Bounds b;
    const auto parameters = shell::readInvitationParameters(false);
    if (!parameters) {
        return; // the queue stays as it was
    }
    b.parameters = *parameters;
    // Bounds in day numbers, a month counted as 30 days: with MJESECINEDAVANJA 12 and a drive on
    // day 80000 the last donation must be on or after day 79640; banLimit admits bans ending up to
    // DANIDOZABRANE days after the drive's last day.
    b.earliest = std::int64_t{drive.DATUM} - 30LL * b.parameters.MJESECINEDAVANJA;
    b.banLimit = std::int64_t{drive.DODATUMA} + b.parameters.DANIDOZABRANE;

    // The queue is emptied only after the drive and the parameters were read, so those failures
    // leave it intact; a failed selection afterwards leaves it empty and unopened.
    const std::string empty = "truncate table dopisnice;";
    if (!DOPISNICE.sql(empty)) {
        rt::ui::message(empty);
        return;
    }
    BoundStatement count("select count(*)");
    addConditions(count, b);
    // The count is sent as its shown text with the values written in, and serves only the progress
    // percentage.
    const std::int64_t total = rt::valInteger(VRATI(count.shown()));

    BoundStatement s("select ime,prezime,adresa,mjesto,id_organizacije,nazivorganizacije,datumr,"
                     " datzaddarivanja, id");
    addConditions(s, b);
    s << " order by prezime,ime,mjesto;";
    if (!QXREPORT.isOpen()) {
        CHECKOPEN(QXREPORT);
    }
    if (!QXREPORT.sql(s.text(), s.parameters())) {
        rt::ui::message(s.shown());
        return;
    }
    const std::array<std::string, 4> days =
        postcardDays(drive.DATUM, drive.DODATUMA, [](rt::DayNumber d) { return isHoliday(d); });
    const std::string time = clipped(drive.ODDO.view());
    std::int64_t counter = 0;
    std::int64_t added = 0;
    while (QXREPORT.next()) {
        ++counter;
        // Percent of counted rows read so far, capped at 100 since count and selection are
        // separate queries; a zero count keeps 0. Example: row 37 of 150 gives 3700 / 150 = 24.
        c.PROGRES =
            total > 0
                ? static_cast<std::int32_t>(std::min<std::int64_t>(counter * 100 / total, 100))
                : 0;
        if (c.REDISPLAY) {
            c.REDISPLAY();
        }
        const auto born = static_cast<rt::DayNumber>(rt::valInteger(reportColumn(7)));
        const auto last = static_cast<rt::DayNumber>(rt::valInteger(reportColumn(8)));
        const std::string donor = trimmed(reportColumn(9)) + " - " + clipped(reportColumn(2)) +
                                  " " + clipped(reportColumn(1));
        // Columns 9, 2 and 1 are id, surname and first name; a donor who fails the checks gets no
        // row.
        if (!shell::passesAgeChecks(drive.DATUM, born, last, b.parameters, donor)) {
            continue;
        }
        const auto organisation = static_cast<std::uint32_t>(rt::valInteger(reportColumn(5)));
        if (organisationRefuses(organisation)) {
            continue;
        }
        DOPISNICE.clear();
        DopisniceRecord& row = *DOPISNICE;
        // The emptied queue numbers its rows 1, 2, 3... in the order of the selection; the
        // number is given here, so that a database whose idp is no auto-increment column
        // yet (made before it became one) numbers them the same.
        row.IDP = static_cast<std::int32_t>(added + 1);
        row.PREZIMEIME = clipped(reportColumn(2)) + " " + clipped(reportColumn(1));
        row.ADRESA = clipped(reportColumn(3));
        row.MJESTO = placeWithPostalCode(reportColumn(4));
        row.MJESTOODRZAVANJA = clipped(drive.OPIS_DAVALISTA.view());
        fillDays(row, days, time);
        row.IDORGANIZACIJE = organisation;
        row.NAZIVORGANIZACIJE = clipped(reportColumn(6));
        row.NAPOMENA = trimmed(drive.NAPOMENA.view());
        // A failed add does not advance `added`, so the next row reuses its IDP.
        if (DOPISNICE.add()) {
            ++added;
        }
    }
    // Opens the queue even when no row was added.
    shell::openPostcardQueue(c.KORDINATEDOPISNICE);
}

} // namespace

std::string MJESECUGODINI(rt::DayNumber day) {
    const int month = rt::calendarDateOf(day).month;
    // A month outside 1 to 12 gives an empty string instead of reading outside the table.
    return month >= 1 && month <= 12 ? rt::utf8ToCp1250(months[month - 1]) : std::string();
}

std::string DANUTJEDNU(rt::DayNumber day) {
    // Adding 7 before the second modulo maps a negative remainder into 0 to 6: day -3 gives -3,
    // then 4, Thursday.
    const int weekday = ((day % 7) + 7) % 7;
    return rt::utf8ToCp1250(weekdays[weekday]);
}

std::string postcardDayText(rt::DayNumber day) {
    const rt::CalendarDate date = rt::calendarDateOf(day);
    char dayOfMonth[4];
    // The buffer takes two digits and the terminator; day % 100 keeps it to two digits and %02d
    // pads a single one, so 2 gives "02".
    std::snprintf(dayOfMonth, sizeof dayOfMonth, "%02d", date.day % 100);
    return std::string(dayOfMonth) + ". " + MJESECUGODINI(day) + " " + std::to_string(date.year) +
           ". " + DANUTJEDNU(day);
}

std::array<std::string, 4> postcardDays(rt::DayNumber first, rt::DayNumber last,
                                        const std::function<bool(rt::DayNumber)>& isHoliday) {
    std::array<std::string, 4> days;
    // An inclusive range; with first after last all four texts stay empty.
    for (rt::DayNumber day = first; day <= last; ++day) {
        if (isHoliday(day)) {
            continue;
        }
        // The day goes into the first empty slot of the first three; once they are full, each
        // later working day overwrites the fourth. Example: Monday to Friday with Wednesday a
        // holiday gives Monday, Tuesday, Thursday, then Friday in the fourth; with only three
        // working days the fourth stays empty.
        const auto free = std::find_if(days.begin(), days.begin() + 3,
                                       [](const std::string& text) { return text.empty(); });
        *(free != days.begin() + 3 ? free : days.begin() + 3) = postcardDayText(day);
    }
    return days;
}

void registerPostcardPreparation() {
    registerReportCode("AKCIJA_DOPISNICE", AKCIJADOPISNICE);
}

} // namespace reports
