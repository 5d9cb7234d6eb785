/*
 * Builds and runs the processing window of one blood drive. driveDonationList fills a
 * pattern::BrowseConfig whose callbacks share one DriveWindow through a shared pointer, so the
 * drive number, heading, donor count, progress and control ids outlive the function and every
 * callback sees the same values. The form callback, the open-window event and the two buttons do
 * the work: the print button fills the report rows through fillDrivePrint, and the recompute
 * button runs recomputeDriveDates with a callback that redraws the window. Both helpers read the
 * drive's donations with their own SQL statement on EVIDENCIJA, so the list's view is closed
 * before either runs and refreshed after.
 */
#include "donations/drive_processing.h"

#include "donations/donation_form.h"
#include "pattern/browse.h"
#include "pattern/requests.h"
#include "runtime/core/cp1250.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "runtime/core/thread.h"
#include "runtime/ui/feedback.h"
#include "runtime/ui/message_box.h"
#include "services/datamodel/datamodel_files.h"
#include "services/datamodel/datamodel_tables.h"
#include "services/desktop/data_view_call.h"
#include "services/donor_rules/donor_counters.h"
#include "services/donor_rules/vrati.h"

#include <memory>

namespace donations {

namespace {

using pattern::Browse;
using rt::ui::Event;
using rt::ui::EventKind;

std::string cp(std::string_view utf8) {
    return rt::utf8ToCp1250(utf8);
}

std::string trimmed(std::string_view text) {
    return std::string(rt::trim(text));
}

std::string date(std::int32_t day) {
    return trimmed(rt::format(day, "@d6."));
}

// What one processing window keeps besides the list.
struct DriveWindow {
    std::int32_t drive = 0;    // the drive the list was loaded with
    rt::String<150> heading;   // LOC:OPISAKCIJE
    std::int32_t total = 0;    // LOC:UKUPNOLJUDI
    std::int32_t progress = 0; // PROGRES
    // Control ids of the print button, the recompute button and the progress bar, set when the
    // controls are added; takeEvent compares accepted events with the first two.
    int print = 0;
    int recompute = 0;
    int progressBar = 0;
};

// Counts the drive's donation rows through VRATI and reads the returned text as an integer; this
// row count, not a count of distinct donors, is what "Ukupno davatelja:" shows.
std::int32_t donationsOfDrive(std::int32_t drive) {
    return static_cast<std::int32_t>(rt::valInteger(
        VRATI("select count(*) from evidencija where id_akcije=" + std::to_string(drive))));
}

// The drive into the AKCIJE record buffer; a number without a row leaves the buffer as it was.
void readDrive(std::int32_t drive) {
    const auto saved = AKCIJE.record();
    AKCIJE->ID = drive;
    // The whole record is saved first because setting ID alone would leave a buffer that mixes the
    // requested number with the previous drive's fields.
    if (!AKCIJE.get(AKC_PRIMARY)) {
        AKCIJE.record() = saved;
    }
}

void showDataView(std::string_view layout) {
    shell::callDataView(layout);
}

} // namespace

std::string driveHeading() {
    std::string heading = cp("Davanja na akciji: ") + rt::format(AKCIJE->ID, "@n7") + " - " +
                          trimmed(AKCIJE->OPIS.view()) + "(" + date(AKCIJE->DATUM) + " - " +
                          date(AKCIJE->DODATUMA) + ")";
    // Cut to 150 characters, the length of the rt::String<150> heading the window binds it to.
    return heading.substr(0, 150);
}

bool fillDrivePrint(std::int32_t drive) {
    const std::string statement =
        "select * from evidencija where id_akcije=" + std::to_string(drive) +
        " order by prezime,ime";
    // On a failed statement the database text is shown and false returned before the report rows
    // are touched, so they keep what they held.
    if (!EVIDENCIJA.sql(statement)) {
        rt::ui::message(trimmed(EVIDENCIJA.sqlText()));
        return false;
    }
    // The report rows and the buffer are emptied before the title and description are set, so a
    // print never mixes with an earlier report.
    QXPODACI.free();
    QXPODACI.clearBuffer();
    QXIPIS.DOKUMENT = "Ispis davanja";
    QXIPIS.DOKOPIS = trimmed(AKCIJE->OPIS.view());
    // rbr numbers the rows from 1 in the statement's order, surname then first name.
    int rbr = 0;
    while (EVIDENCIJA.next()) {
        ++rbr;
        // The buffer is cleared for each row so that a field the row leaves unset does not carry
        // the previous row's value.
        QXPODACI.clearBuffer();
        auto& row = QXPODACI.buffer();
        row.POLJE[0] = std::to_string(rbr);
        row.POLJE[1] = std::to_string(EVIDENCIJA->ID_DAVATELJA);
        row.POLJE[2] =
            "  " + trimmed(EVIDENCIJA->PREZIME.view()) + " " + trimmed(EVIDENCIJA->IME.view());
        row.POLJE[3] =
            "  " + trimmed(EVIDENCIJA->MJESTO.view()) + " " + trimmed(EVIDENCIJA->ADRESA.view());
        row.POLJE[4] = date(EVIDENCIJA->DATUM);
        row.POLJE[5] = "  " + trimmed(EVIDENCIJA->PRISTUPODBIJEN.view());
        QXPODACI.add();
    }
    QXPODACI.clearBuffer();
    return true;
}

void recomputeDriveDates(std::int32_t drive, const std::function<void(int)>& progress) {
    const std::string statement =
        "select * from evidencija where id_akcije=" + std::to_string(drive);
    // A failed statement shows its text and skips the recompute, but the closing "Ažuriranje
    // izvršeno" message and the check of the report rows below still run.
    if (!EVIDENCIJA.sql(statement)) {
        rt::ui::message(trimmed(EVIDENCIJA.sqlText()));
    } else {
        QXPODACI.free();
        QXPODACI.clearBuffer();
        QXIPIS.DOKUMENT = cp("Kontrola ažuriranja datuma");
        QXIPIS.DOKOPIS = "";
        // The rows are read first: the recomputation writes donors between the reads.
        std::vector<std::int32_t> donors;
        while (EVIDENCIJA.next()) {
            donors.push_back(EVIDENCIJA->ID_DAVATELJA);
        }
        // total is at least 1 so the division is always defined; progress counts rows, not donors,
        // so four rows report 25, 50, 75 and 100 even when two rows share a donor.
        const auto total = std::max<std::size_t>(1, donors.size());
        std::vector<std::int32_t> done;
        for (std::size_t i = 0; i < donors.size(); ++i) {
            progress(static_cast<int>((i + 1) * 100 / total));
            const std::int32_t donor = donors[i];
            // done holds the donors recomputed so far; the linear search makes the check grow with
            // the square of the row count.
            if (std::find(done.begin(), done.end(), donor) != done.end()) {
                continue; // a donor with two rows in the drive is recomputed once
            }
            done.push_back(donor);
            DAVATELJI.clear();
            DAVATELJI->ID = donor;
            // A donor number without a donor row is told and skipped without a report row.
            if (!DAVATELJI.get(DA_PRIMARY)) {
                rt::ui::message(cp("Ne postoji davatelj sa šifrom: ") + std::to_string(donor));
                continue;
            }
            // The stored dates are kept before the recompute: a difference afterwards means they
            // were wrong, and the donor is listed as "Greška kod: number - surname name".
            const std::int32_t lastBefore = DAVATELJI->DATZADDARIVANJA;
            const std::int32_t banBefore = DAVATELJI->ZABRANADARIVANJADO;
            if (!AZURIRAJDATUMEDAVANJAZABRANE(donor)) {
                continue; // told already; nothing of the donor was written
            }
            if (DAVATELJI->DATZADDARIVANJA != lastBefore ||
                DAVATELJI->ZABRANADARIVANJADO != banBefore) {
                QXPODACI.clearBuffer();
                QXPODACI.buffer().POLJE[0] = cp("Greška kod: ") + std::to_string(donor) + " - " +
                                             trimmed(DAVATELJI->PREZIME.view()) + " " +
                                             trimmed(DAVATELJI->IME.view());
                QXPODACI.add();
            }
        }
        QXPODACI.clearBuffer();
    }
    rt::ui::message(cp("Ažuriranje izvršeno"));
    if (!QXPODACI.empty()) {
        showDataView("Greske azuriranje datuma");
    }
}

pattern::BrowseConfig driveDonationList(std::int32_t drive) {
    using pattern::BrowseOrder;
    using pattern::LocatorKind;
    using rt::ui::Align;
    // Every callback captures this pointer, so the state lives as long as the configuration and
    // the browse built from it.
    const auto state = std::make_shared<DriveWindow>();
    state->drive = drive;

    pattern::BrowseConfig c;
    c.caption = "Evidencija davanja";
    c.listStatus = "Davanja na akciji";
    c.table = &EVIDENCIJA;
    c.tableText = "evidencija";
    c.otherTables = {{&AKCIJE, 1}, {&DAVATELJI, 1}, {&QXSELECT, 1}};
    c.columns = {
        {"ID", "EVI:ID", "@n_7", 30, Align::Right, "evi:id"},
        {"Datum", "EVI:DATUM", "@d6.b", 44, Align::Right, "evi:datum"},
        {"Odbijen", "EVI:PRISTUPODBIJEN", "@s2", 30, Align::Center, "evi:PristupOdbijen"},
        {"ID", "EVI:ID_DAVATELJA", "@n_7", 30, Align::Right, "evi:id_davatelja"},
        {"Prezime", "EVI:PREZIME", "@s100", 70, Align::Left, "evi:prezime"},
        {"Ime", "EVI:IME", "@s100", 50, Align::Left, "evi:ime"},
        {cp("Dat. rođ."), "EVI:DATUMR", "@d6.b", 44, Align::Right, "evi:Datumr"},
        {"Mjesto", "EVI:SIFRAMJESTA", "@n_7", 30, Align::Right, "evi:SifraMjesta"},
        {"Naziv mjesta", "EVI:MJESTO", "@s100", 70, Align::Left, "evi:mjesto"},
        {"Adresa", "EVI:ADRESA", "@s100", 80, Align::Left, "evi:adresa"},
        {"Spol", "EVI:SPOL", "@s1", 20, Align::Center, "evi:Spol"},
        {"Grupa", "EVI:KRVNAGRUPA", "@s3", 24, Align::Left, "evi:KrvnaGrupa"},
        {"Org.", "EVI:IDORG", "@n_7", 30, Align::Right, "evi:IdOrg"},
        {"Naziv organizacije", "EVI:ORGANIZACIJA", "@s100", 80, Align::Left, "evi:Organizacija"},
        {"ID", "EVI:ID_DAVALISTA", "@n_7", 30, Align::Right, "evi:id_davalista"},
        {"Adresa", "EVI:ADRESADAVALISTA", "@s100", 60, Align::Left, "evi:adresadavalista"},
        {"Naziv", "EVI:NAZIVDAVALISTA", "@s100", 70, Align::Left, "evi:nazivdavalista"},
        {"Id akcije", "EVI:ID_AKCIJE", "@n_7", 30, Align::Right, "evi:Id_Akcije"},
    };
    BrowseOrder bySurname;
    bySurname.tab = "Po prezimenu";
    bySurname.key = EVI_KIDAKCIJEPREZIMEIME.index;
    bySurname.locator = LocatorKind::Incremental;
    bySurname.locatorField = "EVI:PREZIME";
    bySurname.locatorEntry = pattern::LocatorEntry{"Prezime:", "@s30"};
    // The range keeps only rows whose EVI:ID_AKCIJE equals the drive; the value comes from
    // state->drive, so a later change of GLO:IDAKCIJE does not move the list.
    bySurname.range =
        pattern::BrowseRange{"EVI:ID_AKCIJE", "evi:Id_Akcije = Glo:IdAkcije", [state] {
                                 return rt::data::Value(static_cast<std::int64_t>(state->drive));
                             }};
    c.orders = {bySurname};
    c.headerSort = true;
    c.ownWindow = true;
    c.viewButton = false;
    // One order without a tab: "Prezime:" stands under the list. Enter moves on as Tab does.
    c.tabs = false;
    c.enterByTab = true;
    c.windowRect = {0, 0, 560, 204};
    c.listRect = {4, 34, 552, 130};
    // Gives the view's Glo:IdAkcije parameter the same drive number that the range filter uses.
    c.bindView = [state](Browse&, rt::data::View& view) {
        view.bind("Glo:IdAkcije", state->drive);
    };
    c.form = [state] {
        // The request is read before the form runs; only an inserted donation gets the window's
        // drive written into it.
        const int request = rt::GLOBALREQUEST;
        if (request == pattern::insertRecord) {
            EVIDENCIJA->ID_AKCIJE = state->drive;
        }
        // The drive is read into the AKCIJE buffer before the form, so the form starts with this
        // drive's record.
        readDrive(state->drive);
        UNOSEVIDAVANJA2();
        // The form's response is saved and written back after the date update and the recount, so
        // the browse sees the form's answer even if those calls change GLOBALRESPONSE.
        const int response = rt::GLOBALRESPONSE;
        // The list stays on its drive, whatever drive a pick list in the form chose.
        GLO_IDAKCIJE = state->drive;
        // After any form that leaves a donor number, that donor's last-donation and ban dates are
        // recomputed; the result is ignored.
        if (EVIDENCIJA->ID_DAVATELJA != 0) {
            // Outside a transaction a failure is told where it happens.
            static_cast<void>(AZURIRAJDATUMEDAVANJAZABRANE(EVIDENCIJA->ID_DAVATELJA));
        }
        // Recounted after every form, since an insert or delete changes the total.
        state->total = donationsOfDrive(state->drive);
        rt::GLOBALRESPONSE = response;
    };
    c.addControls = [state](Browse& browse, rt::ui::Window& w) {
        // readDrive must come before driveHeading, which reads the AKCIJE buffer.
        readDrive(state->drive);
        state->heading = driveHeading();
        w.group("").at(4, 2, 330, 16);
        w.string("").at(8, 6, 322, 10).use(rt::ui::bind(state->heading, "LOC:OPISAKCIJE"));
        state->print = w.button("&Ispis evidencije").at(338, 3, 66, 14).id();
        const auto buttons = w.control(browse.buttonInsert()).rect();
        // The count prompt and field sit 2 units below the top of the insert button, so they line
        // up with the buttons wherever these stand.
        w.prompt("Ukupno davatelja:").at(4, buttons.y + 2, 64, 10);
        w.string("")
            .at(70, buttons.y + 2, 40, 10)
            .use(rt::ui::bind(state->total, "LOC:UKUPNOLJUDI"));
        w.control(browse.buttonDelete()).setStatusText("Brisanje odabranog");
        state->progressBar = w.progress(0, 100, "?PROGRES")
                                 .at(408, 22, 148, 8)
                                 .use(rt::ui::bind(state->progress))
                                 .id();
        state->recompute = w.button(cp("Ažuriraj davanja i zabrane")).at(408, 3, 148, 14).id();
        auto& list = browse.list();
        // Counting columns from 1, "Davatelj" spans the eleven columns from the donor number to
        // the organization name, and "Davalište" the three site columns after them.
        list.addGroup({"Davatelj", 4, 11});
        list.addGroup({cp("Davalište"), 15, 3});
    };
    c.takeEvent = [state](Browse& browse, const Event& e) {
        // Opening the window recounts the donations and returns false so the browse handles the
        // event as well.
        if (e.kind == EventKind::OpenWindow) {
            state->total = donationsOfDrive(state->drive);
            return false;
        }
        // Both locators find the typed surname with an empty first name.
        if ((e.kind == EventKind::AlertKey && e.control == browse.list().id() &&
             e.character != 0) ||
            (e.kind == EventKind::Accepted &&
             browse.window().control(e.control).kind() == rt::ui::ControlKind::Entry)) {
            EVIDENCIJA->IME = "";
            return false;
        }
        // Any event that is not an acceptance, and any accepted control other than the two
        // buttons, is left to the browse by returning false.
        if (e.kind != EventKind::Accepted) {
            return false;
        }
        if (e.control == state->print) {
            // The view is closed because fillDrivePrint runs its own statement on EVIDENCIJA; the
            // drive is read again so the print's description is this drive's, and forceRefresh
            // reopens the list.
            browse.view().close();
            readDrive(state->drive);
            fillDrivePrint(state->drive);
            showDataView("Ispis po akciji");
            browse.forceRefresh();
            return true;
        }
        if (e.control == state->recompute) {
            browse.view().close();
            // The callback stores the per cent in the bound progress field and redraws the window,
            // so the bar moves while the loop runs on this thread.
            recomputeDriveDates(state->drive, [&](int percent) {
                state->progress = percent;
                browse.window().display();
            });
            browse.forceRefresh();
            return true;
        }
        return false;
    };
    return c;
}

} // namespace donations

void UNOSIOBRADAAKCIJA(std::int32_t XIDAKCIJE) {
    (void)XIDAKCIJE; // the window works on GLO:IDAKCIJE, which callers set to the same drive
    const std::int32_t drive = GLO_IDAKCIJE;
    pattern::Browse(donations::driveDonationList(drive)).run();
}
