/*
 * Loads the tool's parameters from a delimited setup file in the current folder and copies them
 * into the globals the other files read. LoadSetup runs the whole sequence: it creates the file
 * with default lines when it does not exist, reads every line that is not a comment into
 * SetupQueue, then appends any known parameter the file lacks, with its default, to both the file
 * and the queue. Only after that does it copy values out through QSET, which looks names up in
 * SetupQueue and so depends on the queue being filled first. Connection values are copied only
 * where the global is still blank. openSetup and closeSetup share one use counter on SETUP, so
 * nested users on a thread open and close the file once.
 */
#include "generator/settings.h"

#include "generator/clock_texts.h"
#include "runtime/core/cp1250.h"
#include "runtime/core/error.h"
#include "runtime/core/text.h"
#include "runtime/data/local_path.h"
#include "runtime/ui/feedback.h"
#include "runtime/ui/message_box.h"
#include "runtime/ui/window.h"
#include "services/datamodel/parameter_lookup.h"
#include "services/desktop/ini_file.h"
#include "services/desktop/initializing_window.h"
#include "services/layouts/check_open.h"

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace generator {

namespace {

using rt::data::field;
using rt::data::TableDeclaration;

// Makes the parameter file readable by its owner only: it may hold a password.
void keepPrivate(const std::string& path) {
    ::chmod(path.c_str(), S_IRUSR | S_IWUSR);
}

// The buffer is zeroed and one byte short is passed, so the name stays terminated even if it is
// cut off; if the call fails, "localhost" is returned.
std::string hostName() {
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0) {
        return "localhost";
    }
    return name;
}

// Opens SETUP on this thread for its first user.
void openSetup() {
    // This uses the same counter on the table as the browser's catalogues: only the first user
    // opens the file, and closeSetup closes it when the count falls back to zero.
    if (SETUP.used() == 0) {
        CHECKOPEN(SETUP, 1);
    }
    ++SETUP.used();
}

void closeSetup() {
    if (--SETUP.used() == 0) {
        SETUP.close();
    }
}

// The queue is emptied first, so a second load does not append duplicates. Every line is copied
// into the buffer, but a line whose clipped name begins with ";" (such as the dated first line of
// a new file) is never added.
void readParameters() {
    SetupQueue.free();
    SETUP.set();
    while (SETUP.next()) {
        SetupQueue.buffer().NAREDBA = SETUP->A1.view();
        SetupQueue.buffer().OPISNAREDBE = SETUP->A2.view();
        if (rt::sub(rt::clip(SETUP->A1.view()), 1, 1) != ";") {
            SetupQueue.add();
        }
    }
}

template <std::size_t N>
void fillWhileEmpty(rt::String<N>& global, std::string_view name) {
    if (rt::clip(global.view()).empty()) {
        global = QSET(name).view();
    }
}

void fillSettings() {
    // ReportOwner and the SA fields are overwritten on every load, unlike the connection globals
    // below.
    ReportOwner = QSET("MYSQLPUT").view();
    fillWhileEmpty(GLO_HOST, "HOST");
    // A port of 0 counts as unset; a PORT value of "3306" becomes 3306 through valInteger.
    if (GLO_PORT == 0) {
        GLO_PORT = static_cast<std::int32_t>(rt::valInteger(QSET("PORT").view()));
    }
    fillWhileEmpty(GLO_USER, "USER");
    fillWhileEmpty(GLO_PASSWORD, "PASS");
    fillWhileEmpty(GLO_DATEBASE, "DATABASE");
    fillWhileEmpty(ProjectName, "PROJEKT");
    if (rt::clip(ProjectPath.view()).empty()) {
        // The path is clipped before it is stored, so later joins such as the include-file path
        // carry no trailing blanks.
        ProjectPath = rt::clip(QSET("PUTPROJEKTA").view());
    }
    SA.KODNA_TABELA = QSET("KODNA_TABELA").view();
    SA.FORMAT_DATUMA = QSET("FORMAT_DATUMA").view();
    SA.FORMAT_VREMENA = QSET("FORMAT_VREMENA").view();
    SA.OSNOVNA_META = QSET("OSNOVNA_META").view();
    SA.NAZIV_PUNI = QSET("NAZIV_PUNI").view();
    SA.NAZIV_SKRACEN = QSET("NAZIV_SKRACEN").view();
    SA.NAZIV_OPIS = QSET("NAZIV_OPIS").view();
    SA.MJESTO_FIRME = QSET("MJESTO_FIRME").view();
    SA.ADRESA = QSET("ADRESA").view();
    SA.DNO_PRVI_RED = QSET("DNO_PRVI_RED").view();
    SA.DNO_DRUGI_RED = QSET("DNO_DRUGI_RED").view();
    SA.DNO_TRECI_RED = QSET("DNO_TRECI_RED").view();
    SA.OSNOVNI_CSS = QSET("OSNOVNI_CSS").view();
}

// Every parameter the tool reads beyond the eight lines of a new file, with the value a
// missing one is given.
const std::vector<SetupLine>& completingDefaults() {
    // The list is built once, on the first call, and each later call returns the same vector.
    static const std::vector<SetupLine> defaults = {
        {"MYSQLPUT", ""},
        {"PUTPROJEKTA", ""},
        {"KODNA_TABELA", "cp1250"},
        {"FORMAT_DATUMA", "dd.mm.yyyy"},
        {"FORMAT_VREMENA", "hh:mm"},
        {"OSNOVNA_META", ""},
        {"NAZIV_PUNI", ""},
        {"NAZIV_SKRACEN", ""},
        {"NAZIV_OPIS", ""},
        {"MJESTO_FIRME", ""},
        {"ADRESA", ""},
        {"DNO_PRVI_RED", ""},
        {"DNO_DRUGI_RED", ""},
        {"DNO_TRECI_RED", ""},
        {"OSNOVNI_CSS", ""},
        {"grid_text_na_dnu", ""},
        {"grid_text_napomena", ""},
        {"grid_sirina_unosa", "600"},
        {"grid_visina_unosa", "400"},
        {"grid_visina_rp", "20"},
        {"grid_sirina_rp", "30"},
        {"grid_visina_zag", "25"},
        {"grid_visina_reda", "18"},
        {"grid_font_zag", "Verdana"},
        {"grid_font_red", "Arial"},
        {"grid_font_zag_visina", "10"},
        {"grid_font_red_visina", "9"},
        {"grid_slika_zag", ""},
        {"grid_boja_reda1", "#FFFFFF"},
        {"grid_boja_reda2", "#EEEEEE"},
        {"grid_font_stil_zag", "bold"},
        {"grid_font_stil_red", "normal"},
        {"grid_broj_redova", "20"},
        {"grid_akcija_naziv", "Akcije"},
        {"grid_akcija_unos", "1"},
        {"grid_akcija_izmjena", "1"},
        {"grid_akcija_kopi", "0"},
        {"grid_akcija_brisanje", "1"},
        {"grid_zahtjev_mysql", ""},
        {"grid_css", ""},
        {"grid_broj_col_akcije", "3"},
        {"grid_html_da", "1"},
        {"grid_excel_da", "1"},
        {"grid_pdf_da", "0"},
        {"grid_filter_da", "1"},
        {"grid_help_da", "0"},
    };
    return defaults;
}

// Adds the parameters that the file does not hold with their defaults, to the file and to the
// queue, and says once which were added: a lookup of one of them then finds its value instead
// of asking for it (the catalogue's step asks for 31 on every table otherwise).
void addMissingParameters() {
    // The lines of a new file first (the connection), then the others.
    std::vector<SetupLine> wanted = defaultSetupLines();
    // The first default line is the comment with the date; it is never a parameter, so it is not
    // added.
    wanted.erase(wanted.begin()); // the dated comment
    wanted.insert(wanted.end(), completingDefaults().begin(), completingDefaults().end());
    const auto held = [](const std::string& name) {
        return services::findParameter(SetupQueue, &SetupQueueRow::NAREDBA,
                                       &SetupQueueRow::OPISNAREDBE, name)
            .has_value();
    };
    // Lines the queue already holds are dropped. For example, a file that holds only the eight
    // lines of a new file keeps just the completing defaults in the list.
    std::erase_if(wanted, [&](const SetupLine& line) { return held(line.name); });
    if (wanted.empty()) {
        return;
    }
    // The file is opened only when something is left to add.
    if (!SETUP.open()) {
        rt::ui::message("Otvara setup :" + rt::errorText());
        return;
    }
    std::string names;
    for (const SetupLine& line : wanted) {
        // held reads the queue, which grows inside this loop, so the second line with the same
        // name finds the first and is skipped.
        if (held(line.name)) {
            continue; // named twice in the defaults
        }
        SETUP.clear();
        SETUP->A1 = line.name;
        SETUP->A2 = line.value;
        // Lines added before a failure stay in both the file and the queue. The error text is
        // taken before close, so it describes the failed add.
        if (!SETUP.add()) {
            const std::string why = rt::errorText();
            SETUP.close();
            rt::ui::message("Dodaje setup :" + why);
            return;
        }
        SetupQueue.buffer().NAREDBA = line.name;
        SetupQueue.buffer().OPISNAREDBE = line.value;
        SetupQueue.add();
        // The names are joined with ", " so that the message can list them in the order they were
        // added.
        names += (names.empty() ? "" : ", ") + line.name;
    }
    SETUP.close();
    rt::ui::message(
        rt::utf8ToCp1250("Parametri koji nisu bili podešeni upisani su u ") + SetupFile.clipped() +
            rt::utf8ToCp1250(" s osnovnim vrijednostima (promijenite ih ondje):|") + names,
        rt::utf8ToCp1250("Postavke"), rt::ui::Icon::Information);
}

} // namespace

// The declaration is built once. Its name is a function, so SetupFile is read each time the file
// is opened or created, after LoadSetup has set it.
const TableDeclaration& setupDeclaration() {
    static const TableDeclaration decl = [] {
        TableDeclaration t;
        t.label = "SETUP";
        t.prefix = "SET";
        t.driver = rt::data::DriverKind::Delimited;
        t.recordSize = sizeof(SetupRecord);
        t.fields = {field("SET:A1", &SetupRecord::A1), field("SET:A2", &SetupRecord::A2),
                    field("SET:A3", &SetupRecord::A3)};
        t.options = "/COMMA=124";
        t.name = [] { return SetupFile.clipped(); };
        return t;
    }();
    return decl;
}

rt::data::Table<SetupRecord> SETUP(&setupDeclaration);
rt::Queue<SetupQueueRow> SetupQueue;

rt::String<222> SetupFile;
rt::String<222> ReportOwner;
rt::String<100> GLO_HOST;
// A port of 0 means "not set yet" to fillSettings.
std::int32_t GLO_PORT = 0;
rt::String<50> GLO_USER;
rt::String<100> GLO_PASSWORD;
rt::String<50> GLO_DATEBASE;
rt::String<50> ProjectName;
rt::String<222> ProjectPath;
// The width of 35 matches the cut that selectTable makes when it stores a table name here.
rt::String<35> GLO_TABELA;
SaGroup SA;

rt::String<255> QSET(std::string_view name) {
    return services::lookupParameter(SetupQueue, &SetupQueueRow::NAREDBA,
                                     &SetupQueueRow::OPISNAREDBE, name);
}

// The error_code form does not throw; on failure current_path returns an empty path, which becomes
// an empty string here.
std::string currentFolder() {
    std::error_code error;
    return std::string(rt::clip(std::filesystem::current_path(error).string()));
}

// The order of these lines matters: the overrides below write to them by index (2 HOST, 3 PORT, 4
// USER, 5 PASS, 7 DATABASE).
std::vector<SetupLine> defaultSetupLines() {
    std::vector<SetupLine> lines = {
        {"; Kreirano sa QX Tervanom " + dateText(rt::today()) + " " + hoursMinutes(rt::clock()),
         ""},
        {"MYSQL", "/usr/bin/"},
        {"HOST", hostName()},
        {"PORT", "3306"},
        {"USER", "root"},
        {"PASS", "7306"},
        {"PROJEKT", "Naziv projekta"},
        {"DATABASE", ""},
    };
    // The donor register's connection, when its settings file lies here.
    const std::string server = currentFolder() + "/mysql_server.ini";
    const auto read = [&](const char* key) { return shell::readIniValue(server, "MYSQL", key); };
    // If the ini file gives a user name or a host, all five values are taken from it, even keys
    // that are empty there. MYSQLPUT joins four of them; for example SetODBC "dsn", user "u",
    // password "p" and Baza "db" give "dsn,u,p,database=db".
    if (!read("K:UserName").empty() || !read("K:Host").empty()) {
        lines[2].value = read("K:Host");
        lines[3].value = read("K:Port");
        lines[4].value = read("K:UserName");
        lines[5].value = read("K:PassWord");
        lines[7].value = read("K:Baza");
        lines.push_back({"MYSQLPUT", read("K:SetODBC") + "," + read("K:UserName") + "," +
                                         read("K:PassWord") + ",database=" + read("K:Baza")});
    }
    return lines;
}

void createDefaultSetup() {
    const std::string path = SetupFile.clipped();
    // An existing file is left as it is; lines missing from it are added later by
    // addMissingParameters.
    if (std::filesystem::exists(rt::data::localPath(path))) {
        return;
    }
    if (!SETUP.create()) {
        rt::ui::message("Kreira setup :" + rt::errorText());
    }
    // Permissions are narrowed right after the file is created, before any line is written into
    // it.
    keepPrivate(rt::data::localPath(path).string());
    if (!SETUP.open()) {
        rt::ui::message("Otvara setup :" + rt::errorText());
    }
    const auto lines = defaultSetupLines();
    // A failed add is reported only for the first line and the last line; the loop goes on past
    // every failure.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SETUP.clear();
        SETUP->A1 = lines[i].name;
        SETUP->A2 = lines[i].value;
        const bool added = SETUP.add();
        if (!added && i == 0) {
            rt::ui::message("Dodaje setup :" + rt::errorText());
        } else if (!added && i + 1 == lines.size()) {
            rt::ui::message("dodaje setup :" + rt::errorText());
        }
    }
    SETUP.close();
}

void LoadSetup() {
    // The setup file lives in the current working folder, so the tool reads a different file
    // depending on where it is started.
    SetupFile = currentFolder() + "/setup_app.inc";
    createDefaultSetup();
    {
        // The wait cursor and the initializing notice last only while the file is opened, because
        // the block ends there.
        const rt::ui::WaitCursor waiting;
        services::showInitializingDatabase();
        openSetup();
    }
    // Reading must come before addMissingParameters, which decides what is missing from the queue,
    // and before fillSettings, whose QSET lookups read the queue. The file is closed first because
    // addMissingParameters opens it again itself.
    readParameters();
    closeSetup();
    addMissingParameters();
    fillSettings();
}

} // namespace generator
