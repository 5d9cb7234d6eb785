#include "shell/schema_conversion.h"

#include "runtime/core/cp1250.h"
#include "runtime/core/error.h"
#include "runtime/core/server_errors.h"
#include "runtime/core/text.h"
#include "runtime/data/connection_failure.h"
#include "runtime/data/odbc/commit_token.h"
#include "runtime/data/sql_literal.h"
#include "runtime/ui/binding.h"
#include "runtime/ui/feedback.h"
#include "runtime/ui/message_box.h"
#include "runtime/ui/window.h"
#include "services/datamodel/datamodel_tables.h"
#include "services/datamodel/reservation_marks_table.h"
#include "services/history/history_schema.h"
#include "services/history/history_session.h"

#include <cstdlib>
#include <initializer_list>

namespace shell {

namespace {

// The collation of every text column of the register: a column given its character set alone
// would take the set's general collation, which orders and compares Croatian letters wrongly.
constexpr const char* textType = " CHARACTER SET 'cp1250' COLLATE 'cp1250_croatian_ci'";
// The empty text default is written with two double-quote characters.
const std::string textNull = std::string(textType) + " NULL DEFAULT \"\"";

std::string change(const char* name, const std::string& definition) {
    return std::string("CHANGE COLUMN `") + name + "` `" + name + "` " + definition;
}

// The texts of the table that an older program stored padded with blanks to their field's
// width, without those blanks, as every writer stores them now (reading pads them again).
std::string textsWithoutPadding(const std::string& schema, const rt::data::TableBase& table) {
    const rt::data::TableDeclaration& t = table.declaration();
    std::string set;
    std::string where;
    for (const rt::data::FieldDeclaration& f : t.fields) {
        if (f.count != 1 || !rt::data::isText(f.kind)) {
            continue;
        }
        const std::string column = rt::data::sqlIdentifier(f.column);
        set += (set.empty() ? "" : ", ") + column + " = RTRIM(" + column + ")";
        where += (where.empty() ? "" : " OR ") + column + " LIKE '% '";
    }
    return "UPDATE " + schema + "." + rt::data::sqlIdentifier(t.sqlTableName()) + " SET " + set +
           " WHERE " + where;
}

// The text column `column` of `table` widened to `length` characters as the base script
// declares it, NULLs turned into the empty text first; only where it is narrower, so that a
// column as wide or wider keeps its width and its values.
std::string widened(std::string_view database, const std::string& schema, const char* table,
                    const char* column, int length) {
    const std::string qualified = schema + "." + table;
    const std::string name = std::string("`") + column + "`";
    return "BEGIN NOT ATOMIC IF (SELECT CHARACTER_MAXIMUM_LENGTH FROM information_schema.COLUMNS "
           "WHERE TABLE_SCHEMA = " +
           rt::data::sqlStringLiteral(database) + " AND TABLE_NAME = '" + table +
           "' AND COLUMN_NAME = '" + column + "') < " + std::to_string(length) + " THEN UPDATE " +
           qualified + " SET " + name + " = '' WHERE " + name + " IS NULL; ALTER TABLE " +
           qualified + " MODIFY COLUMN " + name + " VARCHAR(" + std::to_string(length) + ")" +
           textType + " NOT NULL DEFAULT ''; END IF; END";
}

// The invitation rows numbered once within their drive: the key of the drive and the number
// made unique where it is not (a current table is left untouched). On a table where two rows
// of a drive share a number the server refuses the key (1062, naming the drive and the
// number) and the old key stays: the office renumbers one of them, the program never does.
std::string uniqueInvitationNumbers(std::string_view database, const std::string& schema) {
    return "BEGIN NOT ATOMIC IF NOT EXISTS (SELECT 1 FROM information_schema.STATISTICS WHERE "
           "TABLE_SCHEMA = " +
           rt::data::sqlStringLiteral(database) +
           " AND TABLE_NAME = 'poziv_akcija' AND INDEX_NAME = 'KIDAKCIJEBR' AND NON_UNIQUE = 0) "
           "THEN ALTER TABLE " +
           schema +
           ".poziv_akcija DROP INDEX IF EXISTS `KIDAKCIJEBR`, ADD UNIQUE INDEX `KIDAKCIJEBR` "
           "(`id_akcije`, `rbr`); END IF; END";
}

} // namespace

std::vector<std::string> schemaConversionStatements(std::string_view database) {
    const std::string schema = rt::data::sqlIdentifier(database);
    const std::string varchar100 = std::string("VARCHAR(100)") + textNull;
    const std::string varchar255 = std::string("VARCHAR(255)") + textNull;
    const std::string intNull = "INT(11) NULL DEFAULT 0";

    const std::vector<std::pair<const char*, std::string>> donationColumns = {
        {"id_davatelja", "INT(11) NOT NULL DEFAULT 0"},
        {"prezime", varchar100},
        {"ime", varchar100},
        {"mjesto", varchar100},
        {"adresa", varchar100},
        {"datum", intNull},
        {"id_davalista", intNull},
        {"nazivdavalista", varchar100},
        {"adresadavalista", varchar100},
        {"opis", varchar255},
        {"napomena", varchar255},
        {"Id_Akcije", intNull},
        {"PristupOdbijen", std::string("CHAR(2)") + textNull},
        {"Razlog", varchar100},
        {"datumr", intNull},
        {"KrvnaGrupa", std::string("CHAR(3)") + textNull},
        {"rh", std::string("CHAR(1)") + textNull},
        {"spol", std::string("CHAR(1)") + textNull},
        {"siframjesta", intNull},
        {"Idorg", intNull},
        {"organizacija", std::string("CHAR(100)") + textNull},
    };
    std::string donations = "ALTER TABLE " + schema + ".evidencija ";
    for (const auto& [name, definition] : donationColumns) {
        donations += change(name, definition) + ", ";
    }
    donations += "ADD COLUMN `brdavanja` INT NULL DEFAULT 0 AFTER `organizacija`";

    std::vector<std::string> statements{
        donations,
        "CREATE TABLE " + schema +
            ".praznici(idp INT UNSIGNED NOT NULL AUTO_INCREMENT, godina INT NOT NULL, datum INT "
            "NOT NULL, naziv VARCHAR(155) NULL, PRIMARY KEY (idp), UNIQUE INDEX idp_UNIQUE (idp "
            "ASC)) ENGINE = InnoDB DEFAULT CHARACTER SET = cp1250  COLLATE = cp1250_croatian_ci;",
        // The holidays' name as the base script has it (never NULL), and one unique key on
        // the year and the date under the name the base script gives it: an older table gets
        // it, a current one keeps its own, and one that an earlier conversion gave a second
        // key loses that.
        "UPDATE " + schema + ".praznici SET naziv = \"\" WHERE naziv IS NULL",
        "ALTER TABLE " + schema + ".praznici " +
            change("naziv", "VARCHAR(155) CHARACTER SET 'cp1250' COLLATE 'cp1250_croatian_ci' "
                            "NOT NULL DEFAULT \"\"") +
            ", DROP INDEX IF EXISTS `kgodinadarum`"
            ", ADD UNIQUE INDEX IF NOT EXISTS `KGODINADATUM` (`godina` ASC, `datum` ASC)",
        "ALTER TABLE " + schema + ".dopisnice ADD COLUMN `napomena` VARCHAR(255)" + textNull +
            " AFTER `nazivorganizacije`",
        // The keys by which the award lists choose their donors and read their award rows,
        // and the control of award dates its rows (a schema that has them keeps them). The
        // donors' key of an earlier conversion, without their numbers after sex and status,
        // gives way to the current one.
        "ALTER TABLE " + schema +
            ".davatelji DROP INDEX IF EXISTS `KSPOLAKTIVANBROJ`, ADD INDEX IF NOT EXISTS "
            "`KSPOLAKTIVANIDBROJ` (`spol`, `aktivan`, `id`, `brojdarivanjado`, `brojdavanja`, "
            "`id_prebivalista`, `id_organizacije`)",
        "ALTER TABLE " + schema +
            ".evidencijapriznanja ADD INDEX IF NOT EXISTS `KKATPRIMIODAVATELJ` (`kategorija`, "
            "`primiopriznanje`, `id_davatelja`)",
        "ALTER TABLE " + schema +
            ".evidencijapriznanja ADD INDEX IF NOT EXISTS `KDAVATELJPRIMIO` (`id_davatelja`, "
            "`primiopriznanje`, `kategorija`, `prezime`, `ime`)",
        "ALTER TABLE " + schema + ".evidencijapriznanja ADD INDEX IF NOT EXISTS `KDATUM` (`datum`)",
        "ALTER TABLE " + schema +
            ".evidencijapriznanja ADD INDEX IF NOT EXISTS `KKATPRIMIOIMEDATUM` (`kategorija`, "
            "`primiopriznanje`, `id_davatelja`, `prezime`, `ime`, `datumprimitka`)",
        // Copies that hold the whole value they copy: a donation's address that of its donor,
        // a postcard's name the donor's surname, a blank and first name.
        widened(database, schema, "evidencija", "adresa", 100),
        widened(database, schema, "dopisnice", "prezimeime", 101),
        // The table of commit tokens, which an older database lacks (refused where it is there).
        rt::data::odbc::commitTokenTableSql(schema + "." +
                                            std::string(rt::data::odbc::commitTokenTable)),
        uniqueInvitationNumbers(database, schema),
    };
    for (const rt::data::TableBase* table : std::initializer_list<const rt::data::TableBase*>{
             &DAVATELJI, &EVIDENCIJA, &AKCIJE, &DAVALISTA, &ORGANIZACIJE, &NASELJA, &OPCINE,
             &ZUPANIJE, &KATPRIZNANJA, &EVIDENCIJAPRIZNANJA, &DOPISNICE, &POZIV_AKCIJA, &PRAZNICI,
             &UCENJESPOLA}) {
        statements.push_back(textsWithoutPadding(schema, *table));
    }
    // The key by which the lists of donations by day and of first donations read their rows,
    // added once the texts it holds have their final form (the steps above would rebuild it).
    statements.push_back("ALTER TABLE " + schema +
                         ".evidencija ADD INDEX IF NOT EXISTS `KDATUMDAVATELJ` (`datum`, "
                         "`id_davatelja`, `id_akcije`, `id_davalista`, `nazivdavalista`, "
                         "`prezime`, `ime`, `datumr`, `spol`, `krvnagrupa`)");
    // The table of reserved rows' marks, which an older database lacks (refused where it is
    // there).
    statements.push_back(
        reservationMarksTableSql(schema + "." + rt::data::sqlIdentifier(reservationMarksTable)));
    return statements;
}

std::string conversionStepName(std::string_view statement) {
    const auto after = [&](std::string_view marker) -> std::string {
        const std::size_t at = statement.find(marker);
        if (at == std::string_view::npos) {
            return {};
        }
        std::string_view rest = statement.substr(at + marker.size());
        if (rest.starts_with('`')) {
            rest.remove_prefix(1); // a name written backquoted
        }
        const std::size_t end = rest.find_first_of(" (`");
        return std::string(rest.substr(0, end));
    };
    std::string table = after("`.");
    if (const std::size_t open = table.find('('); open != std::string::npos) {
        table.resize(open);
    }
    const std::string key = after("IF NOT EXISTS `");
    if (!key.empty()) {
        return rt::utf8ToCp1250("Dodajem ključ ") + key + rt::utf8ToCp1250(" tablici ") + table;
    }
    const std::string uniqueKey = after("ADD UNIQUE INDEX `");
    if (!uniqueKey.empty()) {
        return rt::utf8ToCp1250("Dodajem jedinstveni ključ ") + uniqueKey +
               rt::utf8ToCp1250(" tablici ") + table;
    }
    if (statement.starts_with("CREATE TABLE")) {
        return rt::utf8ToCp1250("Dodajem tablicu ") + table;
    }
    return rt::utf8ToCp1250("Mijenjam tablicu ") + table;
}

std::string conversionStepText(std::string_view statement) {
    std::string text = conversionStepName(statement);
    if (statement.find("IF NOT EXISTS `") != std::string_view::npos ||
        statement.find("ADD UNIQUE INDEX `") != std::string_view::npos) {
        text += rt::utf8ToCp1250(" (na velikoj tablici to traje i nekoliko minuta)");
    }
    return text;
}

namespace {

// Server errors that say a statement's change is there already: the column, table or key it
// adds exists. Such a step has nothing to do, which is no failure.
bool alreadyThere(std::string_view code) {
    return code == "1050" || code == "1060" || code == "1061";
}

// The thread's last error as the person reads it, with the server's number.
std::string failureInWords() {
    const std::string code = rt::fileErrorCode();
    return rt::serverErrorText(std::atol(code.c_str()), rt::fileError()).value_or(rt::fileError()) +
           " (" + code + ")";
}

} // namespace

std::string conversionFailures(const std::vector<std::string>& failed, bool connectionLost) {
    if (failed.empty()) {
        return {};
    }
    std::string text = rt::utf8ToCp1250("Konverzija baze nije dovršena. Nije uspjelo:");
    for (const std::string& step : failed) {
        text += "|" + step;
    }
    if (connectionLost) {
        text += rt::utf8ToCp1250("|Veza s poslužiteljem je prekinuta: poslužitelj taj korak možda "
                                 "još izvodi, a ostali koraci nisu pokrenuti. Pokrenite Konv. "
                                 "ponovno kad veza proradi.");
    }
    return text;
}

void convertSchema() {
    const auto statements = schemaConversionStatements(rt::trim(K_BAZA.view()));
    // The keys of large tables take minutes: a window says which step runs, under the wait
    // cursor. The window is drawn by the toolkit's own thread meanwhile. Each statement is
    // answered by the server before the next is sent (a statement the server still works on
    // is waited for however long it takes), so the window closes only when the server is done.
    std::string step;
    long long done = 0;
    std::vector<std::string> failed;
    bool connectionLost = false;
    {
        rt::ui::Window w(rt::utf8ToCp1250("Konverzija baze"), {0, 0, 300, 50},
                         rt::ui::WindowKind::Dialog);
        w.setSystemMenu(false);
        w.string("").setEquate("?L:KORAK").at(8, 8, 284, 10).use(rt::ui::bind(step, "L:KORAK"));
        w.progress(0, static_cast<long long>(statements.size()) + 1, "?L:NAPREDAK")
            .at(8, 26, 284, 12)
            .use(rt::ui::bind(done, "L:NAPREDAK"));
        const rt::ui::WaitCursor waiting;
        w.open();
        // The rows the steps rewrite are kept in the history as the conversion's.
        const services::HistoryReason reason(QXSELECT, "Konv.");
        for (const std::string& statement : statements) {
            step = conversionStepText(statement);
            w.display();
            if (!QXSELECT.sql(statement) && !alreadyThere(rt::fileErrorCode())) {
                failed.push_back(conversionStepName(statement) + ": " + failureInWords());
                if (rt::data::connectionFailed()) {
                    // What the server did with the step is not known, and the next steps
                    // would meet the same loss.
                    connectionLost = true;
                    break;
                }
            }
            ++done;
        }
        if (!connectionLost) {
            // Last, from the columns the steps left: the history and its triggers.
            step = rt::utf8ToCp1250("Povijest promjena");
            w.display();
            services::installHistory(QXSELECT, rt::trim(K_BAZA.view()), failed);
            ++done;
        }
        w.close();
    }
    if (!failed.empty()) {
        rt::ui::message(conversionFailures(failed, connectionLost),
                        rt::utf8ToCp1250("Konverzija baze"), rt::ui::Icon::Exclamation);
    }
}

} // namespace shell
