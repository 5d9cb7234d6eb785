/*
 * Builds the awards register browse, with a donor list above and the award rows of one donor
 * below. The donor list is fed from a queue held in a RegisterControls that the config's lambdas
 * share through a shared_ptr. Each button picks a SQL statement and its parameters. fillDonorQueue
 * runs that statement through QXSELECT into the queue, and showDonors then takes the first donor,
 * redraws the summary lines and forces the rows to reload. The award rows' range and bindView both
 * read queue.buffer().ID, so whichever donor was last taken with queue.get decides which rows
 * show. styleRow looks up each row's category in KATPRIZNANJA to fill the three computed columns.
 */
#include "donations/awards_register.h"

#include "donations/data_pick_list.h"
#include "pattern/browse.h"
#include "pattern/requests.h"
#include "runtime/core/cp1250.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "runtime/core/thread.h"
#include "runtime/ui/keys.h"
#include "runtime/ui/window.h"
#include "services/datamodel/datamodel_files.h"
#include "services/datamodel/datamodel_tables.h"
#include "services/desktop/window_catalog.h"

#include <memory>

namespace donations {

namespace {

using pattern::Browse;
using rt::ui::Event;
using rt::ui::EventKind;

// Turns UTF-8 source text into the CP1250 text that the window shows, as needed for the tip and
// the birth-date header.
std::string cp(std::string_view utf8) {
    return rt::utf8ToCp1250(utf8);
}

// These are the eleven columns, in the order that fillDonorQueue reads them back as P1 to P11. A
// change to their order or count needs the same change there.
constexpr const char* donorColumns =
    "d.id,d.prezime,d.ime,d.datumr,d.spol,d.krvnagrupa,d.adresa,d.id_prebivalista,d.mjesto,"
    "d.id_organizacije,d.nazivorganizacije";

std::string text(const rt::String<150>& column) {
    return std::string(rt::clip(column.view()));
}

// Dates and ids come back as text in the 150-character result columns. They are parsed from the
// trimmed text, so d.datumr arrives as a numeric date for DATROD.
std::int32_t number(const rt::String<150>& column) {
    return static_cast<std::int32_t>(rt::valInteger(rt::trim(column.view())));
}

// The buttons and the donor list above the award rows, and the window's own donors.
struct RegisterControls {
    // Its buffer holds the donor whose award rows are listed. Every lambda in awardsRegister reads
    // that donor through this one shared queue.
    DonorQueue queue;
    // The following fields are control ids. They stay 0 until addControls creates the controls,
    // and takeEvent compares the event's control against them.
    int donors = 0;
    int summary = 0;
    int organisationLine = 0;
    int all = 0;
    int undefined = 0;
    int notReceived = 0;
    int received = 0;
    int organisation = 0;
    int settlement = 0;
    int guide = 0;
};

// The default align argument is a value-initialized Align.
rt::ui::ListColumn column(std::string header, int width, rt::ui::Align align = {}) {
    rt::ui::ListColumn c;
    c.header = std::move(header);
    c.width = width;
    c.align = align;
    return c;
}

// The lines about the donor whose rows are listed (blank when the queue holds none).
void showChosenDonor(rt::ui::Window& w, const RegisterControls& controls) {
    const bool any = !controls.queue.empty();
    w.control(controls.summary).setText(any ? donorSummary(controls.queue.buffer()) : "");
    w.control(controls.organisationLine)
        .setText(any ? donorOrganisation(controls.queue.buffer()) : "");
}

// Shows the donors of the queue and takes its first as the donor whose rows are listed.
void showDonors(Browse& browse, RegisterControls& controls) {
    auto& list = browse.window().control(controls.donors);
    // get(1) copies the first donor into the buffer, which the award range and bindView read. With
    // an empty queue the buffer is not reloaded, and the summary lines are blanked.
    if (!controls.queue.empty()) {
        controls.queue.get(1);
        list.setSelected(1);
    }
    // The list reads the queue on demand through its ListSource, so it has to be told to redraw
    // its rows after a refill.
    list.refreshRows();
    showChosenDonor(browse.window(), controls);
    // The award rows reload for the donor now in the buffer.
    browse.forceRefresh();
}

// Fills QODABIR with every organisation in name order, each as (ID, name, place), sets GLO_METODA
// to 2 and opens ODABIRPODATKA. takeEvent reads GLO_IDORGANIZACIJE once this returns.
void chooseOrganisation() {
    QODABIR.free();
    ORGANIZACIJE.clear();
    // If the key cannot be set, QODABIR stays empty and the pick still opens.
    if (ORGANIZACIJE.set(ORG_KNAZIV)) {
        while (ORGANIZACIJE.next()) {
            QODABIR.clearBuffer();
            QODABIR.buffer().ID = ORGANIZACIJE->ID;
            QODABIR.buffer().NAZIV1 = ORGANIZACIJE->NAZIV.view();
            QODABIR.buffer().NAZIV2 = ORGANIZACIJE->MJESTO.view();
            QODABIR.add();
        }
    }
    GLO_METODA = 2;
    ODABIRPODATKA();
}

// Works the same way for settlements: each entry is (settlement number, PTT, name), with
// GLO_METODA 1. GLO_IDPREBIVALISTA is read afterwards.
void chooseSettlement() {
    QODABIR.free();
    NASELJA.clear();
    if (NASELJA.set(NAS_KNAZIVNASELJA)) {
        while (NASELJA.next()) {
            QODABIR.clearBuffer();
            QODABIR.buffer().ID = NASELJA->SIFRANASELJA;
            QODABIR.buffer().NAZIV1 = NASELJA->PTT.view();
            QODABIR.buffer().NAZIV2 = NASELJA->NAZIVNASELJA.view();
            QODABIR.add();
        }
    }
    GLO_METODA = 1;
    ODABIRPODATKA();
}

} // namespace

std::string allDonorsStatement() {
    return std::string("select ") + donorColumns + " from davatelji d order by d.prezime,d.ime;";
}

// "distinct" keeps a donor to one line when several of that donor's award rows share the requested
// state.
std::string donorsInAwardStateStatement() {
    return std::string("select distinct ") + donorColumns +
           " from davatelji d,evidencijapriznanja e where e.id_davatelja=d.id and "
           "e.primiopriznanje=? order by d.prezime,d.ime;";
}

std::string donorsOfOrganisationStatement() {
    return std::string("select ") + donorColumns +
           " from davatelji d where d.id_organizacije=? order by d.prezime,d.ime;";
}

std::string donorsOfSettlementStatement() {
    return std::string("select ") + donorColumns +
           " from davatelji d where d.id_prebivalista=? order by d.prezime,d.ime;";
}

// Builds one line such as "Surname Name | date | sex | KG | address, place", cut to its first 150
// characters.
std::string donorSummary(const QdavateljiRow& d) {
    const auto clipped = [](std::string_view t) { return std::string(rt::clip(t)); };
    const std::string line = clipped(d.PREZIME.view()) + " " + clipped(d.IME.view()) + " | " +
                             std::string(rt::trim(rt::format(d.DATROD, "@d06."))) + " | " +
                             clipped(d.SPOL.view()) + " | " + clipped(d.KG.view()) + " | " +
                             clipped(d.ADRESA.view()) + ", " + clipped(d.MJESTO.view());
    return line.substr(0, 150);
}

// Builds "id, organisation name", cut to 100 characters. For example, organisation 12 gives "12, "
// followed by its name.
std::string donorOrganisation(const QdavateljiRow& d) {
    return (std::to_string(d.IDORGANIZACIJE) + ", " + std::string(rt::clip(d.ORGANIZACIJA.view())))
        .substr(0, 100);
}

bool fillDonorQueue(DonorQueue& queue, const std::string& statement,
                    const std::vector<rt::data::Value>& parameters) {
    queue.free();
    queue.clearBuffer();
    QXSELECT.clear();
    // Without parameters, the statement runs through the unbound overload. The queue has already
    // been freed, so a refused statement leaves it empty.
    if (!(parameters.empty() ? QXSELECT.sql(statement) : QXSELECT.sql(statement, parameters))) {
        return false;
    }
    while (QXSELECT.next()) {
        queue.clearBuffer();
        auto& d = queue.buffer();
        // The column mapping follows donorColumns. P8, id_prebivalista, goes into IDMJESTO, and P9
        // gives the place name.
        d.ID = number(QXSELECT->P1);
        d.PREZIME = text(QXSELECT->P2);
        d.IME = text(QXSELECT->P3);
        d.DATROD = number(QXSELECT->P4);
        d.SPOL = text(QXSELECT->P5);
        d.KG = text(QXSELECT->P6);
        d.ADRESA = text(QXSELECT->P7);
        d.IDMJESTO = number(QXSELECT->P8);
        d.MJESTO = text(QXSELECT->P9);
        d.IDORGANIZACIJE = number(QXSELECT->P10);
        d.ORGANIZACIJA = text(QXSELECT->P11);
        queue.add();
    }
    return true;
}

pattern::BrowseConfig awardsRegister() {
    using pattern::BrowseOrder;
    using pattern::LocatorKind;
    using rt::ui::Align;
    pattern::BrowseConfig c;
    c.caption = "Evidencija priznanja";
    c.listStatus = "Priznanja odabranog davatelja";
    c.table = &EVIDENCIJAPRIZNANJA;
    c.tableText = "evidencijapriznanja";
    c.otherTables = {
        {&QXSELECT, 1}, {&DAVATELJI, 1}, {&KATPRIZNANJA, 1}, {&ORGANIZACIJE, 1}, {&NASELJA, 0}};
    // The category's minimum and description come with each row (see styleRow).
    c.columns = {
        {"Id", "EV:ID", "@n_7", 30, Align::Right, "ev:id"},
        {"Primljeno", "EV:PRIMIOPRIZNANJE", "@s2", 36, Align::Center, "ev:PrimioPriznanje"},
        {"Datum Primitka", "EV:DATUMPRIMITKA", "@d6.b", 50, Align::Right, "ev:datumprimitka"},
        {"Kategorija", "EV:KATEGORIJA", "@n03", 36, Align::Right, "ev:kategorija"},
        {"Za br. davanja", "EV:KATEGORIJA", "", 44, Align::Right, {}},
        {"Opis kategorije", "EV:KATEGORIJA", "", 160, Align::Left, {}},
        {"Davatelj", "EV:ID_DAVATELJA", "@n05", 34, Align::Right, "ev:id_davatelja"},
        {"Prezime", "EV:PREZIME", "@s50", 70, Align::Left, "ev:prezime"},
        {"Ime", "EV:IME", "@s50", 60, Align::Left, "ev:ime"},
        {"Br. davanja", "EV:KATEGORIJA", "", 40, Align::Left, {}},
        {"Napomena", "EV:NAPOMENA", "@s221", 120, Align::Left, "ev:napomena"},
    };
    // Each call of awardsRegister makes a new RegisterControls, so every register window keeps its
    // own donors and control ids.
    const auto controls = std::make_shared<RegisterControls>();
    BrowseOrder byCategory;
    byCategory.tab = "Kategorija";
    byCategory.key = EV_KDAVATELJKATEGORIJA.index;
    byCategory.locator = LocatorKind::Step;
    byCategory.locatorField = "EV:KATEGORIJA";
    // The range lambda is evaluated when the browse asks for it. The rows therefore always follow
    // the donor currently in the queue's buffer, not the donor at build time.
    byCategory.range = pattern::BrowseRange{
        "EV:ID_DAVATELJA", "ev:id_davatelja = QDA:Id", [controls] {
            return rt::data::Value(static_cast<std::int64_t>(controls->queue.buffer().ID));
        }};
    c.orders = {byCategory};
    c.headerSort = true;
    c.printSection = "Priznanja";
    // One order without a tab; the controls keep their size and place when it is resized.
    c.tabs = false;
    c.fixedLayout = true;
    c.windowRect = {0, 0, 600, 300}; // fits the frame at 1280x800
    c.listRect = {4, 166, 592, 110};
    // Binds QDA:Id, the name used in the range's filter text "ev:id_davatelja = QDA:Id", to the
    // buffer's donor id.
    c.bindView = [controls](Browse&, rt::data::View& view) {
        view.bind("QDA:Id", controls->queue.buffer().ID);
    };
    // Cells 4, 5 and 9 are the columns with empty pictures, filled here. Each row costs one
    // KATPRIZNANJA get by KAT_KID. For example, category 3 with MIN 20 shows "20" in cells 4 and 9
    // and its description in cell 5. An unknown category leaves all three blank.
    c.styleRow = [](const Browse&, const std::byte* record, rt::ui::ListRow& row) {
        const auto& ev = *reinterpret_cast<const EvidencijaPriznanjaRecord*>(record);
        KATPRIZNANJA.clear();
        KATPRIZNANJA->ID = ev.KATEGORIJA;
        const bool known = KATPRIZNANJA.get(KAT_KID);
        const std::string minimum = known ? std::to_string(KATPRIZNANJA->MIN) : std::string();
        row.cells.at(4).text = minimum;
        row.cells.at(5).text = known ? std::string(rt::clip(KATPRIZNANJA->OPIS.view())) : "";
        row.cells.at(9).text = minimum; // LOC:OPIS
    };
    c.form = [controls] {
        // A new award row starts cleared, with ID_DAVATELJA preset to the listed donor, so it
        // belongs to the donor shown above.
        if (rt::GLOBALREQUEST == pattern::insertRecord) {
            EVIDENCIJAPRIZNANJA.clear();
            EVIDENCIJAPRIZNANJA->ID_DAVATELJA = controls->queue.buffer().ID;
        }
        // The response is set to cancelled before the form opens, so the browse sees a cancel
        // unless the form reports otherwise.
        rt::GLOBALRESPONSE = pattern::requestCancelled;
        shell::callWindow("UNOSPRIZNANJA");
    };

    c.addControls = [controls](Browse& browse, rt::ui::Window& w) {
        const auto tip = cp("Dvostrukim klikom na zaglavlje možete sortirati podatke");
        controls->guide = w.button("Upute").at(48, 3, 36, 14).id();
        controls->all = w.button("Sva").at(90, 3, 40, 14).id();
        controls->undefined = w.button("Nedefinirana")
                                  .setBackground(rt::ui::Color::rgb(128, 255, 255))
                                  .at(134, 3, 60, 14)
                                  .id();
        controls->notReceived = w.button("NE primljena")
                                    .setBackground(rt::ui::Color::rgb(255, 128, 128))
                                    .at(198, 3, 60, 14)
                                    .id();
        controls->received = w.button("Primljena")
                                 .setBackground(rt::ui::Color::rgb(128, 255, 128))
                                 .at(262, 3, 56, 14)
                                 .id();
        controls->organisation = w.button("Odabir organizacije").at(322, 3, 80, 14).id();
        controls->settlement = w.button("Odabir mjesta").at(406, 3, 64, 14).id();
        // These column widths and the ListSource below describe the queue's rows. The source's
        // count and row lambdas read controls->queue each time the list draws.
        auto& donors = w.list("?QDAVATELJI").at(4, 20, 592, 120);
        donors.setVScroll(true).setTip(tip);
        donors.addColumn(column("Id", 30, Align::Right));
        donors.addColumn(column("Prezime", 80));
        donors.addColumn(column("Ime", 60));
        donors.addColumn(column(cp("Dat. Rođ."), 44, Align::Right));
        donors.addColumn(column("Spol", 20));
        donors.addColumn(column("KG", 20));
        donors.addColumn(column("Adresa", 110));
        donors.addColumn(column("Mjesto", 80));
        donors.addColumn(column("Organizacija", 140));
        donors.setFrom(
            rt::ui::ListSource{[controls] { return controls->queue.records(); },
                               [controls](std::size_t position) {
                                   const QdavateljiRow& d = controls->queue.row(position);
                                   rt::ui::ListRow row;
                                   row.cell(rt::format(d.ID, "@n_7"))
                                       .cell(std::string(rt::clip(d.PREZIME.view())))
                                       .cell(std::string(rt::clip(d.IME.view())))
                                       .cell(rt::format(d.DATROD, "@d6.b"))
                                       .cell(std::string(d.SPOL.view()))
                                       .cell(std::string(rt::clip(d.KG.view())))
                                       .cell(std::string(rt::clip(d.ADRESA.view())))
                                       .cell(std::string(rt::clip(d.MJESTO.view())))
                                       .cell(std::string(rt::clip(d.ORGANIZACIJA.view())));
                                   return row;
                               }});
        // A double click on a donor is passed to takeEvent, which takes it and does nothing more.
        donors.alert(rt::ui::key::mouseLeft2);
        controls->donors = donors.id();
        browse.list().setTip(tip);
        // The queue is filled before the summary strings exist. The first donor and the summary
        // text are taken only after both string ids are set, because showChosenDonor writes to
        // those controls.
        fillDonorQueue(controls->queue, allDonorsStatement());
        controls->summary = w.string("").setEquate("?L:DAVATELJ").at(4, 144, 592, 10).id();
        controls->organisationLine =
            w.string("").setEquate("?L:ORGANIZACIJA").at(4, 154, 592, 10).id();
        if (!controls->queue.empty()) {
            controls->queue.get(1);
            donors.setSelected(1);
        }
        showChosenDonor(w, *controls);
    };
    c.takeEvent = [controls](Browse& browse, const Event& e) {
        // A new selection loads that donor into the buffer. A position outside 1..records(), such
        // as 0, leaves the previous donor in place. The rows are reloaded either way.
        if (e.control == controls->donors) {
            if (e.kind == EventKind::NewSelection) {
                const auto row =
                    static_cast<std::size_t>(browse.window().control(e.control).selected());
                if (row >= 1 && row <= controls->queue.records()) {
                    controls->queue.get(row);
                    showChosenDonor(browse.window(), *controls);
                }
                browse.forceRefresh();
            }
            return true; // a double click on the donors does nothing more
        }
        // From here on, only Accepted events of the buttons are handled. Anything else falls
        // through to the browse.
        if (e.kind != EventKind::Accepted) {
            return false;
        }
        std::string statement;
        std::vector<rt::data::Value> parameters;
        // Sets the award-state statement with its single bound value, compared against
        // e.primiopriznanje.
        const auto state = [&](const char* mark) {
            statement = donorsInAwardStateStatement();
            parameters = {rt::data::Value(std::string(mark))};
        };
        if (e.control == controls->all) {
            statement = allDonorsStatement();
        } else if (e.control == controls->undefined) {
            state("XX");
        } else if (e.control == controls->notReceived) {
            state("NE");
        } else if (e.control == controls->received) {
            state("DA");
        } else if (e.control == controls->organisation) {
            // The organisation parameter is read from GLO_IDORGANIZACIJE after the pick returns.
            chooseOrganisation();
            statement = donorsOfOrganisationStatement();
            parameters = {rt::data::Value(static_cast<std::int64_t>(GLO_IDORGANIZACIJE))};
        } else if (e.control == controls->settlement) {
            chooseSettlement();
            statement = donorsOfSettlementStatement();
            parameters = {rt::data::Value(static_cast<std::int64_t>(GLO_IDPREBIVALISTA))};
        } else if (e.control == controls->guide) {
            return true;
        } else {
            return false;
        }
        // The result is not checked. A refused statement leaves the queue empty, so the list and
        // both summary lines come out blank.
        fillDonorQueue(controls->queue, statement, parameters);
        auto& w = browse.window();
        w.control(controls->summary).setText("");
        w.control(controls->organisationLine).setText("");
        showDonors(browse, *controls);
        return true;
    };
    return c;
}

} // namespace donations

// Each call builds a fresh config, so each register window gets its own donor queue.
void EVI_PRIZNANJA() {
    pattern::Browse(donations::awardsRegister()).run();
}
