/*
 * Builds the browse of one drive's SMS invitations and runs it. Every lambda of the configuration
 * shares one SmsWindow through a shared pointer. The list, its totals, the print and the delete
 * use the drive copied from GLO_IDAKCIJE when the configuration is built (listed), while the
 * heading and the send list use the drive passed in (drive). Entering the third tab collects the
 * whole send list and puts the send panel in the list's place; the other two tabs put the list
 * back. takeEvent routes the panel's and the footer's buttons to save, prepare, send, delete and
 * print, and these run their own statements on POZIV_AKCIJA through besideTheList, so the browse's
 * view and record buffer are left as the list needs them.
 */
#include "donations/sms/invitations.h"

#include "donations/sms/invitation_form.h"
#include "donations/sms/sending.h"
#include "pattern/browse.h"
#include "pattern/record_image.h"
#include "pattern/requests.h"
#include "runtime/core/cp1250.h"
#include "runtime/core/error.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "runtime/ui/feedback.h"
#include "runtime/ui/message_box.h"
#include "services/datamodel/datamodel_files.h"
#include "services/datamodel/datamodel_tables.h"
#include "services/desktop/data_view_call.h"
#include "services/donor_rules/vrati.h"
#include "services/messages/deletion_question.h"
#include "services/messages/statement_failure.h"

#include <memory>
#include <optional>
#include <utility>

namespace donations {

namespace {

using pattern::Browse;
using pattern::BrowseOrder;
using pattern::LocatorKind;
using rt::ui::Align;
using rt::ui::Color;
using rt::ui::Event;
using rt::ui::EventKind;
using rt::ui::Icon;

using Range = std::pair<std::int64_t, std::int64_t>;

// The order number of the send tab, which is the third of the orders given to the browse below.
constexpr int sendTab = 3;

// Converts the UTF-8 literals of this file to the code page 1250 text that is handed to the window
// and to the messages.
std::string cp(std::string_view utf8) {
    return rt::utf8ToCp1250(utf8);
}

std::string trimmed(std::string_view text) {
    return std::string(rt::trim(text));
}

// A zero day gives an empty string rather than a formatted date; any other day is formatted with
// the @d6. picture and then trimmed.
std::string date(std::int64_t day) {
    return day == 0 ? std::string() : trimmed(rt::format(day, "@d6."));
}

// What one SMS window keeps besides the list.
struct SmsWindow {
    std::int32_t drive = 0;   // XAKCIJA: the heading and the send list
    std::uint16_t listed = 0; // GLO:IDAKCIJE at opening: the list, its rows, print and delete
    rt::String<150> heading;
    std::uint16_t fromNumber = 0;       // LOC:ODRBR
    std::uint16_t toNumber = 0;         // LOC:DORBR
    std::int32_t characters = 0;        // LOC:ZNAKOVA
    std::int32_t toSend = 0;            // LOC:ZASLANJE
    std::int32_t total = 0;             // LOC:UKUPNODAVATELJA
    std::int32_t valid = 0;             // LOC:ISPRAVNIH
    std::int32_t invalid = 0;           // LOC:NEISPRAVNIH
    std::string caFile;                 // GSMS:CaFile of the settings file (no field of the window)
    std::vector<SmsRecipient> sendList; // LOC:QSLANJE
    std::optional<Range> collectedRange; // the range of the last collection, if any
    Range serialBounds;                  // the lowest and highest serial number when last read
    std::vector<int> panel;              // the controls of the tab "Slanje SMS"
    // Ids of the controls that takeEvent compares an event's control with; they stay zero until
    // addPanel or addControls sets them.
    int apiEntry = 0;
    int messageText = 0;
    int saveSettings = 0;
    int prepare = 0;
    int send = 0;
    int sendListControl = 0;
    int deleteList = 0;
    int print = 0;
    // What the message text field could not take of the settings' text.
    std::string textCut;
};

// Counts one drive's rows through VRATI and reads the result as an integer. The condition is
// appended right after the drive's clause, so it must be empty or begin with " and".
std::int32_t count(std::string_view condition, std::uint16_t drive) {
    return static_cast<std::int32_t>(rt::valInteger(
        VRATI("select count(*) from poziv_akcija where id_akcije=" + std::to_string(drive) +
              std::string(condition))));
}

// Three counts of the listed drive for the footer: all rows, rows whose ISPRAVNO is 'DA' and rows
// whose ISPRAVNO is 'NE'. A row with any other value is counted in the total only.
void countTotals(SmsWindow& s) {
    s.total = count("", s.listed);
    s.valid = count(" and ispravno='DA'", s.listed);
    s.invalid = count(" and ispravno='NE'", s.listed);
}

// The count is taken of the trimmed text, so blanks at either end of the message are not counted.
void countCharacters(SmsWindow& s) {
    s.characters = static_cast<std::int32_t>(trimmed(GSMS.TEKST_PORUKE.view()).size());
}

// Loads the settings file into the GSMS fields. Whatever the message text field cannot hold is
// kept in textCut: with a capacity of 160, a clipped text of 175 characters leaves its last 15
// characters there, and they are reported once when the window opens.
void readSettings(SmsWindow& s) {
    const SmsGatewaySettings read = readSmsSettings(smsSettingsPath());
    GSMS.API = read.key;
    GSMS.LINK = read.link;
    GSMS.POSILJATELJ = read.sender;
    GSMS.TEKST_PORUKE = read.text;
    const std::string_view text = rt::clip(read.text);
    s.textCut = text.size() > GSMS.TEKST_PORUKE.capacity
                    ? std::string(text.substr(GSMS.TEKST_PORUKE.capacity))
                    : std::string();
    s.caFile = read.caFile;
    countCharacters(s);
}

// The settings as they stand in the window's fields, trimmed, together with the CA file read at
// opening. Save and send both take this, so unsaved edits are what gets sent.
SmsGatewaySettings shownSettings(const SmsWindow& s) {
    return {trimmed(GSMS.API.view()), trimmed(GSMS.LINK.view()), trimmed(GSMS.POSILJATELJ.view()),
            trimmed(GSMS.TEKST_PORUKE.view()), s.caFile};
}

// Statements of the window's own on POZIV_AKCIJA: the list's view is closed first, and the
// record buffer is given back as it was, so that the list finds its place again.
template <class Work>
void besideTheList(Browse& browse, Work work) {
    // The image is taken before the view is closed, so the buffer can be put back after work has
    // moved it.
    const pattern::RecordImage image = pattern::takeImage(POZIV_AKCIJA);
    browse.view().close();
    work();
    pattern::restoreImage(POZIV_AKCIJA, image);
}

void collect(Browse& browse, SmsWindow& s, std::optional<Range> range) {
    // With no range, every valid unsent row of the drive is read; with a range, only the rows
    // whose serial number lies in it.
    besideTheList(browse, [&] { s.sendList = smsSendList(s.drive, range); });
    // The range is remembered so that, after a send, the list can be collected again with the same
    // limits.
    s.collectedRange = range;
    s.toSend = static_cast<std::int32_t>(s.sendList.size());
}

// The lowest and the highest serial number of the drive's rows become the range.
void rangeOfAllRows(SmsWindow& s) {
    // Reads MIN or MAX of rbr for the drive through VRATI and narrows the result to the 16-bit
    // range fields.
    const auto number = [&s](const char* function) {
        return static_cast<std::uint16_t>(rt::valInteger(
            VRATI(std::string("select ") + function +
                  "(rbr) from poziv_akcija where id_akcije = " + std::to_string(s.drive))));
    };
    s.fromNumber = number("min");
    s.toNumber = number("max");
    // The bounds are remembered so that prepare can tell whether the person has changed the range
    // since they were read.
    s.serialBounds = {s.fromNumber, s.toNumber};
}

// POKUPISVEZASLANJE: the whole list of the drive, and its serial numbers as the range.
void collectAll(Browse& browse, SmsWindow& s) {
    s.sendList.clear();
    rangeOfAllRows(s);
    // This collection carries no range clause. The range fields only show the bounds, for a later
    // prepare.
    collect(browse, s, std::nullopt);
}

// The list and the panel take the same place, so the list is hidden exactly when the panel is
// shown. The redisplay makes the change visible.
void showPanel(Browse& browse, SmsWindow& s, bool shown) {
    auto& w = browse.window();
    w.control(browse.list().id()).hide(shown);
    for (const int id : s.panel) {
        w.control(id).hide(!shown);
    }
    w.display();
}

// Recounts the footer totals and refreshes the list after statements that changed the drive's
// rows.
void reload(Browse& browse, SmsWindow& s) {
    countTotals(s);
    browse.forceRefresh();
    browse.window().display();
}

// Writes the shown settings to the settings file and reports the outcome; on failure the message
// names the file's path.
void saveSettings(SmsWindow& s) {
    if (saveSmsSettings(smsSettingsPath(), shownSettings(s))) {
        rt::ui::message("Spremljeno", {}, Icon::None);
    } else {
        rt::ui::message(cp("Postavke nisu spremljene: ") + smsSettingsPath(), cp("Pogreška"));
    }
}

void prepare(Browse& browse, SmsWindow& s) {
    // A range that still spans all the rows as they were read follows the rows added or
    // deleted since; a range the person narrowed stays.
    if (Range{s.fromNumber, s.toNumber} == s.serialBounds) {
        rangeOfAllRows(s);
    }
    collect(browse, s, Range{s.fromNumber, s.toNumber});
    browse.window().display();
    rt::ui::message("Podaci pripremljeni!|Ukupno: " + std::to_string(s.toSend) + " davatelja!", {},
                    Icon::None);
}

// Key, link, sender and text are all required, while the CA file may be empty. On a missing value
// the focus goes to the API entry so that the settings can be filled in.
void send(Browse& browse, SmsWindow& s) {
    const SmsGatewaySettings settings = shownSettings(s);
    if (settings.key.empty() || settings.link.empty() || settings.sender.empty() ||
        settings.text.empty()) {
        rt::ui::message(cp("Unesite osnovne podtke za slanje SMS-a i tekst poruke!"),
                        cp("Pogreška"));
        browse.window().select(s.apiEntry);
        return;
    }
    // An empty list means nothing is left that matches the last collection, or nothing has been
    // collected yet.
    if (s.sendList.empty()) {
        // Nothing to send: no question whose answer could change nothing.
        rt::ui::message(cp("Nema SMS-ova za slanje!|Pripremite podatke (\"Pripremi podatke\")."),
                        {}, Icon::None);
        return;
    }
    // Only the first button, DA, lets the send go on.
    if (rt::ui::message(cp("Želite li poslati SMS-ove?"), "Upit", Icon::Question, "DA|NE") != 1) {
        return;
    }
    SmsSendTotals totals;
    {
        // The wait cursor lasts only through the sending and is gone before the list is collected
        // again and the report is shown.
        const rt::ui::WaitCursor wait;
        besideTheList(browse, [&] { totals = sendInvitations(s.listed, s.sendList, settings); });
    }
    // What is left to send: the rows that were not accepted.
    collect(browse, s, s.collectedRange);
    // The rows just marked change the counts of valid, sent and unsent rows, so the totals and the
    // list are refreshed.
    reload(browse, s);
    rt::ui::message(smsSendReport(totals), {}, Icon::None);
}

// Deletes every row of the listed drive, but only after the deletion question is confirmed, and
// then refreshes the totals and the list.
void deleteList(Browse& browse, SmsWindow& s) {
    if (!services::deletionConfirmed(cp("Želite li obrisati cijelu listu?"), "Upit",
                                     Icon::Question)) {
        return;
    }
    besideTheList(browse, [&] {
        POZIV_AKCIJA.sql("delete from poziv_akcija where id_akcije=" + std::to_string(s.listed));
    });
    reload(browse, s);
}

void print(Browse& browse, SmsWindow& s) {
    // fillSmsPrint selects over POZIV_AKCIJA, so it runs beside the list; the data view then
    // prints the tables it filled.
    besideTheList(browse, [&] { fillSmsPrint(s.listed); });
    shell::callDataView("Ispis slanja SMS");
    reload(browse, s);
}

// The colours are the ones styleRow gives to the rows. Each entry is a colour box followed by its
// text in the same colour, and each entry is placed 204 units to the right of the one before.
void addLegend(rt::ui::Window& w) {
    struct Entry {
        const char* text;
        Color colour;
    };
    const Entry entries[] = {
        {"Ispravan broj mobitela, ne poslana poruka", Color::rgb(0, 0, 128)},
        {"Ispravan broj mobitela, poslana poruka", Color::rgb(0, 64, 0)},
        {"Neispravan broj mobitela, ne poslana poruka", Color::rgb(255, 0, 0)},
    };
    int x = 4;
    for (const auto& e : entries) {
        w.box().at(x, 17, 10, 8).setBackground(e.colour);
        w.string(cp(e.text)).at(x + 13, 16, 190, 10).setFontColor(e.colour);
        x += 204;
    }
    w.string("IS - Ispravnost broja mobitela, PO - Da li je SMS poslan").at(4, 27, 240, 10);
    w.string(cp("SMS-ovi se šalju samo davatelji s ispravnim brojem i koji još nisu "
                "poslani(Is=DA i Po=NE)"))
        .at(4, 37, 400, 10);
}

void addPanel(rt::ui::Window& w, SmsWindow& s) {
    // Each panel control is recorded for showPanel and hidden, so the panel starts out hidden
    // under the list. Its id is returned so that the buttons and fields can be recognised in
    // takeEvent.
    const auto keep = [&s](rt::ui::Control& c) {
        s.panel.push_back(c.id());
        c.hide();
        return c.id();
    };
    keep(w.group("Postavke").at(4, 48, 300, 170));
    keep(w.prompt("API:").at(10, 60, 48, 10));
    // The API key is typed into a masked entry.
    s.apiEntry = keep(w.entry("@s100", "?GSMS:API")
                          .at(60, 58, 238, 12)
                          .use(rt::ui::bind(GSMS.API, "GSMS:API"))
                          .setPassword());
    keep(w.prompt("Link:").at(10, 74, 48, 10));
    keep(w.entry("@s100", "?GSMS:LINK")
             .at(60, 72, 238, 12)
             .use(rt::ui::bind(GSMS.LINK, "GSMS:LINK")));
    keep(w.prompt(cp("Pošiljatelj:")).at(10, 88, 48, 10));
    keep(w.entry("@s20", "?GSMS:POSILJATELJ")
             .at(60, 86, 90, 12)
             .use(rt::ui::bind(GSMS.POSILJATELJ, "GSMS:POSILJATELJ")));
    keep(w.string("Maksimalno 20 znakova").at(156, 88, 140, 10));
    keep(w.prompt("Tekst poruke:").at(10, 102, 48, 10));
    s.messageText = keep(w.text("?GSMS:TEKST_PORUKE")
                             .at(60, 100, 238, 56)
                             .use(rt::ui::bind(GSMS.TEKST_PORUKE, "GSMS:TEKST_PORUKE")));
    keep(w.string(cp("Maksimalno 160 znakova bez HR znakova(č,ć,ž,š,đ) i bez ENTER-a"))
             .at(10, 160, 290, 10));
    keep(w.prompt("Znakova:").at(10, 176, 48, 10));
    keep(w.string("").at(60, 176, 30, 10).use(rt::ui::bind(s.characters, "LOC:ZNAKOVA")));
    s.saveSettings = keep(w.button("Spremi postavke").at(198, 196, 100, 16));

    keep(w.group("Slanje").at(310, 48, 306, 170));
    keep(w.prompt("Od red.br.:").at(316, 60, 42, 10));
    keep(w.entry("@n05", "?LOC:ODRBR")
             .at(360, 58, 34, 12)
             .use(rt::ui::bind(s.fromNumber, "LOC:ODRBR")));
    keep(w.prompt("Do red.br.:").at(402, 60, 42, 10));
    keep(w.entry("@n05", "?LOC:DORBR")
             .at(446, 58, 34, 12)
             .use(rt::ui::bind(s.toNumber, "LOC:DORBR")));
    s.prepare = keep(w.button("Pripremi podatke").at(510, 57, 100, 14));
    keep(w.prompt("Lista davatelja za slanje SMS-a").at(316, 76, 200, 10));
    // This list draws its rows from s.sendList, so it shows whatever the last collection put
    // there.
    auto& list = w.list("?LOC:QSLANJE").at(316, 86, 294, 100);
    list.setVScroll(true);
    const auto column = [](const char* header, int width, Align align = Align::Left) {
        rt::ui::ListColumn c;
        c.header = cp(header);
        c.width = width;
        c.align = align;
        return c;
    };
    list.addColumn(column("Šifra", 34, Align::Right));
    list.addColumn(column("Prezime i ime", 160));
    list.addColumn(column("Mobitel", 80));
    list.setFrom(rt::ui::recordsSource(s.sendList, [](const SmsRecipient& r) {
        rt::ui::ListRow row;
        row.cell(rt::format(r.donor, "@n_7")).cell(r.name).cell(r.mobile);
        return row;
    }));
    s.sendListControl = keep(list);
    keep(w.prompt("SMS-ova za slanje:").at(316, 198, 70, 10));
    keep(w.string("").at(388, 198, 40, 10).use(rt::ui::bind(s.toSend, "LOC:ZASLANJE")));
    s.send = keep(w.button(cp("Šalji SMS")).at(510, 194, 100, 18));
}

// The heading is looked up for drive, not for listed. The AKCIJE buffer is cleared, given the id
// and read by its primary key, and the result of the read tells smsHeading whether the drive was
// found.
void addControls(Browse& browse, rt::ui::Window& w, SmsWindow& s) {
    AKCIJE.clear();
    AKCIJE->ID = s.drive;
    s.heading = smsHeading(AKCIJE.get(AKC_PRIMARY));
    w.string("").at(4, 4, 600, 10).use(rt::ui::bind(s.heading, "LOC:NASLOV"));
    addLegend(w);
    // The send tab's fields come first after the tabs, so that Tab from the tab goes to
    // "API:"; the buttons under the list follow them.
    addPanel(w, s);
    // The delete and print buttons take the top and the height of the browse's insert button, so
    // they sit on its row; the totals sit 3 units lower.
    const auto buttons = w.control(browse.buttonInsert()).rect();
    s.deleteList = w.button(cp("Briši listu")).at(4, buttons.y, 50, buttons.height).id();
    s.print = w.button("Ispis").at(58, buttons.y, 40, buttons.height).id();
    const int y = buttons.y + 3;
    w.prompt("Ukupno:").at(106, y, 30, 10);
    w.string("").at(139, y, 28, 10).use(rt::ui::bind(s.total, "LOC:UKUPNODAVATELJA"));
    w.prompt("Ispravnih:").at(170, y, 38, 10);
    w.string("").at(208, y, 30, 10).use(rt::ui::bind(s.valid, "LOC:ISPRAVNIH"));
    w.prompt("Neispravnih:").at(242, y, 46, 10);
    w.string("").at(288, y, 30, 10).use(rt::ui::bind(s.invalid, "LOC:NEISPRAVNIH"));
}

bool takeEvent(Browse& browse, const Event& e, SmsWindow& s) {
    // On opening, the totals are counted. If the settings text was too long for its field, this is
    // reported once, with the full length given as the capacity plus the cut part.
    if (e.kind == EventKind::OpenWindow) {
        countTotals(s);
        if (!s.textCut.empty()) {
            rt::ui::message(cp("Tekst poruke u postavkama ima ") +
                            std::to_string(GSMS.TEKST_PORUKE.capacity + s.textCut.size()) +
                            cp(" znakova, a poruka ih prima najviše ") +
                            std::to_string(GSMS.TEKST_PORUKE.capacity) +
                            cp(".|Izostavljeno je: \"") + s.textCut + "\"");
        }
        return false;
    }
    // The surname locator finds the typed surname with an empty first name.
    if ((e.kind == EventKind::AlertKey && e.control == browse.list().id() && e.character != 0) ||
        (e.kind == EventKind::Accepted && e.control != 0 &&
         browse.window().control(e.control).kind() == rt::ui::ControlKind::Entry &&
         e.control != s.apiEntry)) {
        POZIV_AKCIJA->IME = "";
    }
    // Accepting or selecting the message text recounts its characters; the event is then left to
    // the browse.
    if ((e.kind == EventKind::Accepted || e.kind == EventKind::Selected) &&
        e.control == s.messageText) {
        countCharacters(s);
        browse.window().display();
        return false;
    }
    if (e.kind != EventKind::Accepted) {
        return false;
    }
    // Only the five buttons handled here give true; any other accepted control gives false.
    const int c = e.control;
    if (c == s.saveSettings) {
        saveSettings(s);
    } else if (c == s.prepare) {
        prepare(browse, s);
    } else if (c == s.send) {
        send(browse, s);
    } else if (c == s.deleteList) {
        deleteList(browse, s);
    } else if (c == s.print) {
        print(browse, s);
    } else {
        return false;
    }
    return true;
}

// A row whose ISPRAVNO is 'DA' and POSLANO is 'NE' gets navy text, any row whose ISPRAVNO is 'NE'
// gets red text, and 'DA' with 'DA' gets dark green text. Any other pair, such as empty fields,
// keeps the default text on a light grey background. Both fields are trimmed before they are
// compared.
void styleRow(const std::byte* record, rt::ui::ListRow& row) {
    // The browse hands over the row's record as raw bytes, and they are read here as a
    // POZIV_AKCIJA record.
    const auto& r = *reinterpret_cast<const PozivAkcijaRecord*>(record);
    const std::string valid = trimmed(r.ISPRAVNO.view());
    const std::string sent = trimmed(r.POSLANO.view());
    Color text;
    Color background;
    if (valid == "DA" && sent == "NE") {
        text = Color::rgb(0, 0, 128);
    } else if (valid == "NE") {
        text = Color::rgb(255, 0, 0);
    } else if (valid == "DA" && sent == "DA") {
        text = Color::rgb(0, 64, 0);
    } else {
        background = Color::rgb(247, 247, 247);
    }
    // The selected row keeps its text colour on a light bar, so that it stays readable.
    for (auto& cell : row.cells) {
        cell.foreground = text;
        cell.selectedForeground = text;
        cell.background = background;
        cell.selectedBackground = Color::rgb(204, 228, 247);
    }
}

} // namespace

// The date and the description are read from the AKCIJE buffer, so the caller must have fetched
// the drive first. A zero date leaves the date part empty.
std::string smsHeading(bool driveFound) {
    if (!driveFound) {
        return cp("Slanje poziva SMS-om. Akcija ne postoji u šifrarniku!!!");
    }
    return cp("Slanje poziva SMS-om. Akcija: ") + date(AKCIJE->DATUM) + " - " +
           trimmed(AKCIJE->OPIS.view());
}

bool fillSmsPrint(std::int32_t drive) {
    // The rows of the previous printout are freed first, so a failed statement leaves QXPODACI
    // empty.
    QXPODACI.free();
    QXPODACI.clearBuffer();
    QXIPIS.NAZIV = QSET("KORNAZIV").view();
    QXIPIS.ADRESA = QSET("KORADRESA").view();
    QXIPIS.MJESTO = QSET("KORMJESTO").view();
    QXIPIS.DOKUMENT = "Slanje SMS-ova";
    AKCIJE.clear();
    AKCIJE->ID = drive;
    AKCIJE.get(AKC_PRIMARY);
    QXIPIS.DOKOPIS = "Akcija: " + trimmed(AKCIJE->OPIS.view());
    QXIPIS.UVJETI = "";
    QXIPIS.NAPOMENA = "";
    if (!POZIV_AKCIJA.sql("select * FROM poziv_akcija where id_akcije=" + std::to_string(drive) +
                          " order by prezime, ime")) {
        services::tellStatementFailed(cp("Pozivi nisu pročitani."));
        return false;
    }
    // Rows are numbered from 1 in order of surname and name, and the text columns start with two
    // spaces.
    int number = 0;
    while (POZIV_AKCIJA.next()) {
        const PozivAkcijaRecord& r = *POZIV_AKCIJA;
        QXPODACI.clearBuffer();
        auto& row = QXPODACI.buffer();
        row.POLJE[0] = std::to_string(++number);
        row.POLJE[1] = std::to_string(r.SIFRA);
        row.POLJE[2] = "  " + trimmed(r.PREZIME.view()) + " " + trimmed(r.IME.view());
        row.POLJE[3] = "  " + trimmed(r.MJESTO.view());
        row.POLJE[4] = "  " + trimmed(r.ADRESA.view());
        row.POLJE[5] = "  " + std::string(r.ISPRAVNO.view());
        row.POLJE[6] = "  " + std::string(r.MOBITEL.view());
        row.POLJE[7] = date(r.DATUMSLANJA);
        row.POLJE[8] = "  " + std::string(r.POSLANO.view());
        row.POLJE[9] = "  " + std::string(r.MESSAGEID.view());
        QXPODACI.add();
    }
    // The buffer is cleared after the last add, so no row's values are left in it.
    QXPODACI.clearBuffer();
    return true;
}

pattern::BrowseConfig smsInvitationList(std::int32_t drive) {
    // There is one state for the whole window, shared by every lambda below, so each of them sees
    // the changes the others make.
    const auto state = std::make_shared<SmsWindow>();
    state->drive = drive;
    // listed is fixed from the global when the configuration is built; the range, the view
    // binding, the counts, the print, the delete and the form all use it.
    state->listed = static_cast<std::uint16_t>(GLO_IDAKCIJE);
    readSettings(*state);
    const auto column = [](const char* header, std::string field, std::string picture, int width,
                           Align align = Align::Left) {
        return pattern::BrowseColumn{.header = cp(header),
                                     .field = std::move(field),
                                     .picture = std::move(picture),
                                     .width = width,
                                     .align = align};
    };
    pattern::BrowseConfig c;
    c.caption = "Poziv na akcije SMS-om";
    c.listStatus = "Pozivi na akciju";
    c.table = &POZIV_AKCIJA;
    c.tableText = "poziv_akcija";
    c.otherTables = {{&AKCIJE, 1}, {&DAVATELJI, 1}, {&QXSELECT, 1}};
    c.columns = {
        column("R.br.", "POZ:RBR", "@n_5", 26, Align::Right),
        column("IS", "POZ:ISPRAVNO", "@s2", 14),
        column("PO", "POZ:POSLANO", "@s2", 14),
        column("Šifra", "POZ:SIFRA", "@n_7", 30, Align::Right),
        column("Prezime", "POZ:PREZIME", "@s45", 70),
        column("Ime", "POZ:IME", "@s45", 54),
        column("Mjesto", "POZ:MJESTO", "@s150", 80),
        column("Adresa", "POZ:ADRESA", "@s150", 86),
        column("Mobitel", "POZ:MOBITEL", "@s45", 56),
        column("Datum slanja", "POZ:DATUMSLANJA", "@d6.b", 46, Align::Right),
        column("Message ID", "POZ:MESSAGEID", "@s50", 80),
        column("Tekst SMS-a", "POZ:TEKST_SMS", "@s160", 200),
        column("", "POZ:IDP", "@n_10", 0),
    };
    c.columnGroups = {{.header = "D a v a t e l j", .firstColumn = 4, .columnCount = 5},
                      {.header = "S l a n j e", .firstColumn = 9, .columnCount = 4}};
    // Each call gives a new range whose value reads state->listed at the time it is asked for.
    const auto range = [state] {
        return pattern::BrowseRange{
            "POZ:ID_AKCIJE", "poz:Id_Akcije = Glo:IdAkcije",
            [state] { return rt::data::Value(static_cast<std::int64_t>(state->listed)); }};
    };
    // Entering either of the two list tabs hides the send panel.
    const auto listShown = [state](Browse& b) { showPanel(b, *state, false); };
    BrowseOrder bySurname;
    bySurname.tab = "Prezime i ime";
    bySurname.number = 1;
    bySurname.key = POZ_KIDAKCIJEPREZIMEIME.index;
    bySurname.locator = LocatorKind::Incremental;
    bySurname.locatorField = "POZ:PREZIME";
    bySurname.locatorEntry = pattern::LocatorEntry{"Prezime:", "@s30"};
    bySurname.range = range();
    bySurname.entered = listShown;
    BrowseOrder byNumber;
    byNumber.tab = cp("Šifra davatelja");
    byNumber.number = 2;
    byNumber.key = POZ_KIDAKCIJESIFRA.index;
    byNumber.locator = LocatorKind::Entry;
    byNumber.locatorField = "POZ:SIFRA";
    byNumber.locatorEntry = pattern::LocatorEntry{cp("Šifra:"), "@n_7"};
    byNumber.range = range();
    byNumber.entered = listShown;
    // The send tab copies the surname order's key and range and turns its locator off. Entering
    // the tab collects the whole send list and shows the panel.
    BrowseOrder sending = bySurname;
    sending.tab = "Slanje SMS";
    sending.number = sendTab;
    sending.locator = LocatorKind::None;
    sending.locatorField = {};
    sending.locatorEntry = std::nullopt;
    sending.entered = [state](Browse& b) {
        collectAll(b, *state);
        showPanel(b, *state, true);
    };
    c.orders = {bySurname, byNumber, sending};
    c.viewButton = false;
    c.ownWindow = true;
    c.windowRect = {0, 0, 620, 280};
    c.listRect = {4, 48, 612, 170};
    // Binds the name used in the range's filter text to listed.
    c.bindView = [state](Browse&, rt::data::View& view) {
        view.bind("Glo:IdAkcije", state->listed);
    };
    // An insert starts from a cleared record that carries the listed drive. GLO_IDAKCIJE is set
    // back to listed before every call of the form.
    c.form = [state] {
        if (rt::GLOBALREQUEST == pattern::insertRecord) {
            POZIV_AKCIJA.clear();
            POZIV_AKCIJA->ID_AKCIJE = state->listed;
        }
        GLO_IDAKCIJE = state->listed;
        POZIVAKCIJASMSUNOS();
    };
    c.addControls = [state](Browse& b, rt::ui::Window& w) { addControls(b, w, *state); };
    c.takeEvent = [state](Browse& b, const Event& e) { return takeEvent(b, e, *state); };
    c.initialize = [state](Browse&) { countTotals(*state); };
    c.styleRow = [](const Browse&, const std::byte* record, rt::ui::ListRow& row) {
        styleRow(record, row);
    };
    return c;
}

} // namespace donations

// Runs the browse built for XAKCIJA. The listed drive is taken from GLO_IDAKCIJE at the moment
// this is called.
void POZIVNAAKCIJESMSPREGLED(std::int32_t XAKCIJA) {
    pattern::Browse(donations::smsInvitationList(XAKCIJA)).run();
}
