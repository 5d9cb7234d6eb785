// The referential-integrity procedures against a real database: deletes refused while
// children exist, the donor deleted with the donor's rows, everything rolled back after a
// failure midway, key changes carried into the children, a row changed by another connection,
// and the use counters of the tables that a procedure opens.

#include "database_fixture.h"
#include "native_fixtures.h"
#include "runtime/core/error.h"
#include "runtime/data/field_access.h"
#include "runtime/data/odbc/api.h"
#include "runtime/data/odbc/owner.h"
#include "services/donor_rules/referential_integrity.h"
#include "tests/support/lock_waits.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <thread>

namespace {

using namespace services_test;

// Reads the row of `table` whose key field holds `value` into the thread's buffer.
bool readRow(rt::data::TableBase& table, std::string_view field, std::int64_t value,
             std::string_view key) {
    table.clear();
    rt::data::setFieldInteger(table.declaration().field(field), table.recordBytes(), value);
    return table.get(*table.declaration().findKey(key));
}

class ReferentialIntegrityTest : public DatabaseTest {};

struct RefusedCase {
    const char* name;
    rt::data::TableBase* parent;
    const char* keyField;
    const char* key;
    std::int64_t value;
    const char* parentSql;
    const char* childSql;
    const char* childText;
    const char* countParent;
    const char* countChild;
};

class RefusedDeleteTest : public ReferentialIntegrityTest,
                          public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedDeleteTest, AParentWithAChildIsNotDeleted) {
    const RefusedCase& c = GetParam();
    sql(c.parentSql);
    sql(c.childSql);
    int result = -1;
    const auto boxes = runner.run([&] {
        openAsAWindow(*c.parent);
        ASSERT_TRUE(readRow(*c.parent, c.keyField, c.value, c.key)) << rt::errorText();
        result = RIDELETE(*c.parent);
    });
    EXPECT_EQ(result, 1);
    ASSERT_EQ(boxes.size(), 1U);
    EXPECT_EQ(utf8(boxes[0].caption), " Zabranjeno brisanje");
    EXPECT_EQ(utf8(boxes[0].text), std::string("Podatak je povezan sa drugom bazom  ") +
                                       c.childText +
                                       ".  Ne možete brisati dok postoje podaci povezani sa "
                                       "datotekom Povezanos postoji .");
    EXPECT_EQ(value(c.countParent), "1");
    EXPECT_EQ(value(c.countChild), "1");
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Relations, RefusedDeleteTest,
    ::testing::Values(
        RefusedCase{"ZupanijeNaselja", &ZUPANIJE, "ZUP:SIFRAZUPANIJE", "ZUP:KSIFRAZUPANIJE", 21,
                    "insert into zupanije (sifrazupanije, naziv) values (21, 'Z')",
                    "insert into naselja (sifranaselja, nazivnaselja, sifrazupanije) values (1, 'N', 21)",
                    "naselja", "select count(*) from zupanije", "select count(*) from naselja"},
        RefusedCase{"OpcineNaselja", &OPCINE, "OPC:SIFRAOPCINE", "OPC:KSIFRAOPCINE", 5,
                    "insert into opcine (sifraopcine, nazivopcine) values (5, 'O')",
                    "insert into naselja (sifranaselja, nazivnaselja, sifraopcine) values (1, 'N', 5)",
                    "naselja", "select count(*) from opcine", "select count(*) from naselja"},
        RefusedCase{"OrganizacijeDavatelji", &ORGANIZACIJE, "ORG:ID", "ORG:PRIMARY", 3,
                    "insert into organizacije (id, naziv) values (3, 'Tvornica')",
                    "insert into davatelji (id, prezime, id_organizacije) values (1, 'H', 3)",
                    "davatelji", "select count(*) from organizacije", "select count(*) from davatelji"},
        RefusedCase{"OrganizacijeEvidencija", &ORGANIZACIJE, "ORG:ID", "ORG:PRIMARY", 3,
                    "insert into organizacije (id, naziv) values (3, 'Tvornica')",
                    "insert into evidencija (id, idorg) values (1, 3)",
                    "evidencija", "select count(*) from organizacije", "select count(*) from evidencija"},
        RefusedCase{"NaseljaDavatelji", &NASELJA, "NAS:SIFRANASELJA", "NAS:PRIMARY", 12,
                    "insert into naselja (sifranaselja, nazivnaselja) values (12, 'N')",
                    "insert into davatelji (id, prezime, id_prebivalista) values (1, 'H', 12)",
                    "davatelji", "select count(*) from naselja", "select count(*) from davatelji"},
        RefusedCase{"NaseljaEvidencija", &NASELJA, "NAS:SIFRANASELJA", "NAS:PRIMARY", 12,
                    "insert into naselja (sifranaselja, nazivnaselja) values (12, 'N')",
                    "insert into evidencija (id, siframjesta) values (1, 12)",
                    "evidencija", "select count(*) from naselja", "select count(*) from evidencija"},
        RefusedCase{"KatpriznanjaEvidencijapriznanja", &KATPRIZNANJA, "KAT:ID", "KAT:KID", 2,
                    "insert into katpriznanja (id, opis) values (2, 'Srebro')",
                    "insert into evidencijapriznanja (id, id_davatelja, kategorija) values (1, 1, 2)",
                    "evidencijapriznanja", "select count(*) from katpriznanja",
                    "select count(*) from evidencijapriznanja"},
        RefusedCase{"DavalistaAkcije", &DAVALISTA, "DAV:ID", "DAV:PRIMARY", 4,
                    "insert into davalista (id, naziv) values (4, 'Bolnica')",
                    "insert into akcije (id, opis, id_davalista) values (1, 'A', 4)",
                    "akcije", "select count(*) from davalista", "select count(*) from akcije"},
        RefusedCase{"DavalistaEvidencija", &DAVALISTA, "DAV:ID", "DAV:PRIMARY", 4,
                    "insert into davalista (id, naziv) values (4, 'Bolnica')",
                    "insert into evidencija (id, id_davalista) values (1, 4)",
                    "evidencija", "select count(*) from davalista", "select count(*) from evidencija"},
        RefusedCase{"AkcijeEvidencija", &AKCIJE, "AKC:ID", "AKC:PRIMARY", 6,
                    "insert into akcije (id, opis) values (6, 'Akcija')",
                    "insert into evidencija (id, id_akcije) values (1, 6)",
                    "evidencija", "select count(*) from akcije", "select count(*) from evidencija"}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST_F(ReferentialIntegrityTest, ACountyIsDeletedOnceItsLastSettlementIsGone) {
    sql("insert into zupanije (sifrazupanije, naziv) values (21, 'Z')");
    sql("insert into naselja (sifranaselja, nazivnaselja, sifrazupanije) values (1, 'N', 21)");
    std::vector<int> results;
    const auto boxes = runner.run([&] {
        openAsAWindow(ZUPANIJE);
        openAsAWindow(NASELJA);
        readRow(ZUPANIJE, "ZUP:SIFRAZUPANIJE", 21, "ZUP:KSIFRAZUPANIJE");
        results.push_back(RIDELETE(ZUPANIJE));
        readRow(NASELJA, "NAS:SIFRANASELJA", 1, "NAS:PRIMARY");
        results.push_back(RIDELETE(NASELJA));
        readRow(ZUPANIJE, "ZUP:SIFRAZUPANIJE", 21, "ZUP:KSIFRAZUPANIJE");
        results.push_back(RIDELETE(ZUPANIJE));
    });
    EXPECT_EQ(results, (std::vector<int>{1, 0, 0}));
    EXPECT_EQ(boxes.size(), 1U);
    EXPECT_EQ(value("select count(*) from zupanije"), "0");
    EXPECT_EQ(value("select count(*) from naselja"), "0");
}

// Runs `station` beside another workstation whose transaction made the change `saving` and has
// not committed: it commits once the station waits for a lock of `table` of the test's database,
// or once the station ended without waiting. Whether the station waited.
bool runBesideAnUncommittedSave(const TestDatabase& db, const std::string& saving,
                                const std::string& table, const std::function<void()>& station) {
    auto other = rt::data::odbc::Connection::connect(
        rt::data::odbcConnectionString(*rt::data::parseOdbcOwner(db.owner())));
    if (!other || !other->begin(std::chrono::seconds(60)) || !other->execute(saving)) {
        ADD_FAILURE() << saving << ": " << rt::fileError();
        return false;
    }
    std::atomic<bool> finished = false;
    bool waited = false;
    std::thread otherStation([&] {
        while (!finished && !waited) {
            const auto wait = testsupport::lockWaitIn(db.name());
            waited = wait && wait->lockedTable == "`" + db.name() + "`.`" + table + "`";
        }
        other->commit();
    });
    station();
    finished = true;
    otherStation.join();
    return waited;
}

// An organisation that no donor names when its delete begins, while another workstation is
// giving a donor its code and has not committed: the delete's look for donors waits for that
// save, finds the donor once it committed, and refuses; the organisation stays, so the donor
// never names a row that is gone.
TEST_F(ReferentialIntegrityTest, ADeleteWaitsForASaveThatGivesARowTheParentsCodeAndRefuses) {
    sql("insert into organizacije (id, naziv) values (3, 'Tvornica')");
    sql("insert into davatelji (id, prezime, id_organizacije) values (1, 'H', 0)");
    int result = -1;
    std::vector<ShownBox> boxes;
    const bool waited = runBesideAnUncommittedSave(
        *db, "UPDATE `" + db->name() + "`.davatelji SET id_organizacije = 3 WHERE id = 1",
        "davatelji", [&] {
            boxes = runner.run([&] {
                openAsAWindow(ORGANIZACIJE);
                ASSERT_TRUE(readRow(ORGANIZACIJE, "ORG:ID", 3, "ORG:PRIMARY")) << rt::errorText();
                result = RIDELETE(ORGANIZACIJE);
            });
        });
    EXPECT_TRUE(waited);
    EXPECT_EQ(result, 1);
    ASSERT_EQ(boxes.size(), 1U);
    EXPECT_EQ(utf8(boxes[0].caption), " Zabranjeno brisanje");
    EXPECT_EQ(value("select count(*) from organizacije where id = 3"), "1");
    EXPECT_EQ(value("select id_organizacije from davatelji where id = 1"), "3");
}

// A donor with three donation records and five award rows, and another donor with one of each.
// What the barrier of runWhileAnotherStationHolds saw: the first try's wait for the held row,
// and what came after it ("none" once nothing waited any more, or the next try's wait).
struct Waits {
    std::string first;
    std::string after;
};

// Runs `station` while another connection holds rows (`holding`, run in an open transaction of
// its own) that the station's procedure writes: the procedure waits for them and gives up, is
// rolled back and runs again. The other station lets its rows go only once the first try's wait
// has ended: the statement that waited is no longer the one that waits (every statement has a
// query id of its own, the same statement run again included). The barrier looks only at waits
// for this test's database, since a test beside it on the same server may hold a wait of its
// own for longer than every try of this one.
Waits runWhileAnotherStationHolds(const TestDatabase& db, const std::string& holding,
                                  const std::function<void()>& station) {
    Waits waits;
    auto other = rt::data::odbc::Connection::connect(
        rt::data::odbcConnectionString(*rt::data::parseOdbcOwner(db.owner())));
    if (!other || !other->begin(std::chrono::seconds(60)) || !other->execute(holding)) {
        ADD_FAILURE() << holding << ": " << rt::fileError();
        return waits;
    }
    std::atomic<bool> finished = false;
    std::thread otherStation([&] {
        std::optional<testsupport::ServerTransaction> first;
        while (!finished && !first) {
            first = testsupport::lockWaitIn(db.name());
        }
        waits.first = first ? testsupport::described(first) : std::string();
        while (!finished && first && waits.after.empty()) {
            const auto found = testsupport::lockWaitIn(db.name());
            if (!found || found->session != first->session || found->query != first->query) {
                waits.after = testsupport::described(found);
            }
        }
        other->rollback();
    });
    station();
    finished = true;
    otherStation.join();
    return waits;
}

class DonorDeleteTest : public ReferentialIntegrityTest {
protected:
    void SetUp() override {
        ReferentialIntegrityTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        sql("insert into davatelji (id, prezime, ime) values (1, 'Horvat', 'Ana'), "
            "(2, 'Kovac', 'Ivo')");
        sql("insert into evidencija (id, id_davatelja, datum) values (1, 1, 80001), "
            "(2, 1, 80100), (3, 1, 80200), (4, 2, 80001)");
        sql("insert into evidencijapriznanja (id, id_davatelja, kategorija) values (1, 1, 1), "
            "(2, 1, 2), (3, 1, 3), (4, 1, 4), (5, 1, 5), (6, 2, 1)");
    }

    int deleteDonorOne() {
        int result = -1;
        boxes = runner.run([&] {
            openAsAWindow(DAVATELJI);
            readRow(DAVATELJI, "DA:ID", 1, "DA:PRIMARY");
            result = RIDELETE(DAVATELJI);
        });
        return result;
    }

    std::vector<ShownBox> boxes;
};

TEST_F(DonorDeleteTest, TheDonorsDonationRecordsAndAwardRowsGoWithTheDonor) {
    EXPECT_EQ(deleteDonorOne(), 0);
    EXPECT_TRUE(boxes.empty()) << boxes.front().text;
    EXPECT_EQ(value("select group_concat(id order by id) from davatelji"), "2");
    EXPECT_EQ(value("select group_concat(id order by id) from evidencija"), "4");
    EXPECT_EQ(value("select group_concat(id order by id) from evidencijapriznanja"), "6");
}

// Another station's save holds one of the donor's donation records while the donor is deleted:
// the deleting of the donor's rows waits and gives up, the whole delete is rolled back and runs
// again, reading the donor again, and the second try deletes the donor with every row of it.
TEST_F(DonorDeleteTest, ADeleteThatMetAnotherSaveRunsAgainWhole) {
    int result = -1;
    const Waits waits = runWhileAnotherStationHolds(
        *db, "UPDATE `" + db->name() + "`.evidencija SET datum = 80101 WHERE id = 2",
        [&] { result = deleteDonorOne(); });
    EXPECT_FALSE(waits.first.empty());
    EXPECT_FALSE(waits.after.empty());
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(boxes.empty()) << boxes.front().text;
    EXPECT_EQ(value("select group_concat(id) from davatelji"), "2");
    EXPECT_EQ(value("select group_concat(id) from evidencija"), "4");
    EXPECT_EQ(value("select group_concat(id) from evidencijapriznanja"), "6");
}

// Another workstation adds a donation record for the donor and has not committed when the
// donor's delete looks for his records: the look waits for it, and once it committed the
// delete runs again in a transaction that sees the new record, and deletes it with the donor,
// so no record is left naming a donor who is gone.
TEST_F(DonorDeleteTest, ARecordAddedForTheDonorMeanwhileGoesWithHim) {
    int result = -1;
    const bool waited = runBesideAnUncommittedSave(
        *db,
        "INSERT INTO `" + db->name() +
            "`.evidencija (id, id_davatelja, datum) VALUES (9, 1, 80300)",
        "evidencija", [&] { result = deleteDonorOne(); });
    EXPECT_TRUE(waited);
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(boxes.empty()) << boxes.front().text;
    EXPECT_EQ(value("select group_concat(id) from davatelji"), "2");
    EXPECT_EQ(value("select group_concat(id order by id) from evidencija"), "4");
}

TEST_F(DonorDeleteTest, AFailureOnTheFourthAwardRowLeavesEveryRow) {
    sql("create trigger no_fourth before delete on evidencijapriznanja for each row "
        "begin if old.id = 4 then signal sqlstate '45000' set message_text = 'injected failure'; "
        "end if; end");
    EXPECT_EQ(deleteDonorOne(), 1);
    ASSERT_EQ(boxes.size(), 1U);
    EXPECT_EQ(boxes[0].caption, "Delete Operation Error");
    EXPECT_NE(boxes[0].text.find("injected failure"), std::string::npos) << boxes[0].text;
    EXPECT_NE(boxes[0].text.find("from the file evidencijapriznanja."), std::string::npos);
    EXPECT_EQ(value("select count(*) from davatelji"), "2");
    EXPECT_EQ(value("select count(*) from evidencija"), "4");
    EXPECT_EQ(value("select count(*) from evidencijapriznanja"), "6");
}

TEST_F(DonorDeleteTest, TablesOpenBeforeStayOpenAndTablesOpenedForTheDeleteAreClosed) {
    bool evidencijaOpen = false;
    bool priznanjaOpen = true;
    int evidencijaUsed = -1;
    int priznanjaUsed = -1;
    runner.run([&] {
        openAsAWindow(DAVATELJI);
        openAsAWindow(EVIDENCIJA);
        readRow(DAVATELJI, "DA:ID", 1, "DA:PRIMARY");
        RIDELETE(DAVATELJI);
        evidencijaOpen = EVIDENCIJA.isOpen();
        evidencijaUsed = EVIDENCIJA.used();
        priznanjaOpen = EVIDENCIJAPRIZNANJA.isOpen();
        priznanjaUsed = EVIDENCIJAPRIZNANJA.used();
    });
    EXPECT_TRUE(evidencijaOpen);
    EXPECT_EQ(evidencijaUsed, 1);
    EXPECT_FALSE(priznanjaOpen);
    EXPECT_EQ(priznanjaUsed, 0);
}

class KeyChangeTest : public ReferentialIntegrityTest {
protected:
    void SetUp() override {
        ReferentialIntegrityTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        sql("insert into naselja (sifranaselja, nazivnaselja, sifraopcine) values "
            "(12, 'Sesvete', 5), (13, 'Dugave', 5)");
        sql("insert into davatelji (id, prezime, id_prebivalista) values (1, 'A', 12), "
            "(2, 'B', 12), (3, 'C', 13)");
        sql("insert into evidencija (id, id_davatelja, datum, siframjesta, id_akcije) values "
            "(1, 1, 80001, 12, 6), (2, 2, 80001, 12, 6), (3, 3, 80001, 13, 7)");
    }
};

TEST_F(KeyChangeTest, ANewSettlementNumberIsCarriedIntoDonorsAndDonationRecords) {
    int result = -1;
    const auto boxes = runner.run([&] {
        openAsAWindow(NASELJA);
        readRow(NASELJA, "NAS:SIFRANASELJA", 12, "NAS:PRIMARY");
        RISNAP(NASELJA);
        NASELJA->SIFRANASELJA = 15;
        result = RIUPDATE(NASELJA, 1);
    });
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(boxes.empty()) << boxes.front().text;
    EXPECT_EQ(value("select group_concat(sifranaselja order by sifranaselja) from naselja"),
              "13,15");
    EXPECT_EQ(value("select group_concat(concat(id, ':', id_prebivalista) order by id) from "
                    "davatelji"),
              "1:15,2:15,3:13");
    EXPECT_EQ(value("select group_concat(concat(id, ':', siframjesta) order by id) from "
                    "evidencija"),
              "1:15,2:15,3:13");
}

TEST_F(KeyChangeTest, AChangeOfAnotherFieldWritesTheSettlementAlone) {
    sql("update davatelji set prezime = 'A' where id = 1"); // nothing else may change
    const auto before = rows("select id, id_prebivalista, prezime from davatelji order by id", 3);
    int result = -1;
    runner.run([&] {
        openAsAWindow(NASELJA);
        readRow(NASELJA, "NAS:SIFRANASELJA", 12, "NAS:PRIMARY");
        RISNAP(NASELJA);
        NASELJA->NAZIVNASELJA = "Sesvete - centar";
        result = RIUPDATE(NASELJA, 1);
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(value("select nazivnaselja from naselja where sifranaselja = 12"),
              "Sesvete - centar");
    EXPECT_EQ(rows("select id, id_prebivalista, prezime from davatelji order by id", 3), before);
}

TEST_F(KeyChangeTest, AMunicipalityNumberIsWidenedIntoItsSettlements) {
    sql("insert into opcine (sifraopcine, nazivopcine) values (5, 'Zagreb')");
    int result = -1;
    runner.run([&] {
        openAsAWindow(OPCINE);
        readRow(OPCINE, "OPC:SIFRAOPCINE", 5, "OPC:KSIFRAOPCINE");
        RISNAP(OPCINE);
        OPCINE->SIFRAOPCINE = 60000;
        result = RIUPDATE(OPCINE, 1);
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(value("select group_concat(sifraopcine) from naselja"), "60000,60000");
}

TEST_F(KeyChangeTest, ADriveNumberIsCarriedIntoItsDonationRecords) {
    sql("insert into akcije (id, opis) values (6, 'Akcija')");
    int result = -1;
    runner.run([&] {
        openAsAWindow(AKCIJE);
        readRow(AKCIJE, "AKC:ID", 6, "AKC:PRIMARY");
        RISNAP(AKCIJE);
        AKCIJE->ID = 9;
        result = RIUPDATE(AKCIJE, 1);
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(value("select group_concat(concat(id, ':', id_akcije) order by id) from evidencija"),
              "1:9,2:9,3:7");
}

// Another station's save holds a donor of the settlement while the settlement's number is
// changed: the carrying of the number into the donors waits and gives up, the whole update is
// rolled back and runs again, and the second try finds the settlement as it was read and
// writes the typed number. The other station lets its row go only once the first try's wait
// has ended.
TEST_F(KeyChangeTest, AKeyChangeThatMetAnotherSaveRunsAgainWithTheTypedValues) {
    int result = -1;
    std::vector<ShownBox> boxes;
    const Waits waits = runWhileAnotherStationHolds(
        *db, "UPDATE `" + db->name() + "`.davatelji SET prezime = 'Z' WHERE id = 1", [&] {
            boxes = runner.run([&] {
                openAsAWindow(NASELJA);
                readRow(NASELJA, "NAS:SIFRANASELJA", 12, "NAS:PRIMARY");
                RISNAP(NASELJA);
                NASELJA->SIFRANASELJA = 77;
                result = RIUPDATE(NASELJA, 1);
            });
        });
    EXPECT_FALSE(waits.first.empty());
    EXPECT_FALSE(waits.after.empty());
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(boxes.empty()) << boxes.front().text;
    EXPECT_EQ(value("select group_concat(sifranaselja order by sifranaselja) from naselja"),
              "13,77");
    EXPECT_EQ(value("select group_concat(concat(id, ':', id_prebivalista) order by id) from "
                    "davatelji"),
              "1:77,2:77,3:13");
}

struct ChangedElsewhereCase {
    const char* name;
    std::uint8_t fromForm;
    const char* caption;
    const char* text;
};

class ChangedElsewhereTest : public KeyChangeTest,
                             public ::testing::WithParamInterface<ChangedElsewhereCase> {};

TEST_P(ChangedElsewhereTest, NothingIsWrittenAndTheOtherVersionIsReadBack) {
    int result = -1;
    std::string shown;
    const auto boxes = runner.run([&] {
        openAsAWindow(NASELJA);
        readRow(NASELJA, "NAS:SIFRANASELJA", 12, "NAS:PRIMARY");
        RISNAP(NASELJA);
        // Another workstation changes the row meanwhile.
        sql("update naselja set nazivnaselja = 'Sesvete (druga)' where sifranaselja = 12");
        NASELJA->NAZIVNASELJA = "Moje ime";
        NASELJA->SIFRANASELJA = 16;
        result = RIUPDATE(NASELJA, GetParam().fromForm);
        shown = NASELJA->NAZIVNASELJA.clipped() + "/" + std::to_string(NASELJA->SIFRANASELJA);
    });
    EXPECT_EQ(result, 2);
    ASSERT_EQ(boxes.size(), 1U);
    EXPECT_EQ(boxes[0].caption, GetParam().caption);
    EXPECT_EQ(boxes[0].text, GetParam().text);
    EXPECT_EQ(shown, "Sesvete (druga)/12");
    EXPECT_EQ(value("select nazivnaselja from naselja where sifranaselja = 12"), "Sesvete (druga)");
    EXPECT_EQ(value("select count(*) from davatelji where id_prebivalista = 12"), "2");
}

INSTANTIATE_TEST_SUITE_P(
    Callers, ChangedElsewhereTest,
    ::testing::Values(ChangedElsewhereCase{"FromAForm", 1, "Record Was Not Updated",
                                           "This record was changed by another station. Those "
                                           "changes will now be displayed. Use the Ditto Button "
                                           "or Ctrl+' to recall your changes."},
                      ChangedElsewhereCase{"NotFromAForm", 0, "Update Operation Error",
                                           "This record was changed by another station."}),
    [](const auto& info) { return std::string(info.param.name); });

// A change reads the codes by which its row names rows of other tables again inside its
// transaction, those it changed since RISNAP: a settlement or organisation that another
// workstation renumbered or deleted after the person chose it is told after the rollback, the
// row keeps its stored values and the record buffer the typed ones (4); a code the row held
// already, even one that names nothing, is the stored row's own and does not stop the change.
TEST_F(ReferentialIntegrityTest, AChangedCodeThatNamesNothingAnyMoreIsRefused) {
    sql("insert into naselja (sifranaselja, nazivnaselja) values (5, 'Pet'), (7, 'Sedam')");
    sql("insert into organizacije (id, naziv) values (3, 'Tvornica'), (6, 'Bolnica')");
    sql("insert into davatelji (id, prezime, id_prebivalista, id_organizacije, telefon) values "
        "(1, 'H', 5, 3, ''), (2, 'K', 9, 0, '')");
    const struct {
        const char* name;
        std::int32_t donor;
        std::int32_t settlement; // as typed
        std::int32_t organisation;
        const char* goneMeanwhile; // what the other workstation does after the form read the row
        int result;
        std::string told;
        const char* stored; // the donor as stored after: settlement|organisation|telephone
    } cases[] = {
        {"settlement", 1, 7, 3, "delete from naselja where sifranaselja = 7", 4,
         "Promjena nije spremljena.|Naselje sa šifrom 7 više ne postoji: druga radna stanica "
         "promijenila je šifru ili obrisala podatak; odaberite ponovno.",
         "5|3|"},
        {"organisation", 1, 5, 6, "update organizacije set id = 8 where id = 6", 4,
         "Promjena nije spremljena.|Organizacija sa šifrom 6 više ne postoji: druga radna "
         "stanica promijenila je šifru ili obrisala podatak; odaberite ponovno.",
         "5|3|"},
        {"kept code", 2, 9, 0, "delete from naselja where sifranaselja = 5", 0, "", "9|0|091"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int result = -1;
        std::int32_t typed = 0;
        const auto boxes = runner.run([&] {
            openAsAWindow(DAVATELJI);
            ASSERT_TRUE(readRow(DAVATELJI, "DA:ID", c.donor, "DA:PRIMARY")) << rt::errorText();
            RISNAP(DAVATELJI);
            DAVATELJI->ID_PREBIVALISTA = c.settlement;
            DAVATELJI->ID_ORGANIZACIJE = c.organisation;
            DAVATELJI->TELEFON = "091";
            sql(c.goneMeanwhile);
            result = RIUPDATE(DAVATELJI, 1);
            typed = DAVATELJI->ID_PREBIVALISTA;
        });
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(typed, c.settlement);
        if (c.told.empty()) {
            EXPECT_TRUE(boxes.empty()) << boxes.front().text;
        } else {
            ASSERT_EQ(boxes.size(), 1U);
            EXPECT_EQ(utf8(boxes[0].text), c.told);
        }
        EXPECT_EQ(value("select concat_ws('|', id_prebivalista, id_organizacije, telefon) from "
                        "davatelji where id = " +
                        std::to_string(c.donor)),
                  c.stored);
    }
}

TEST_F(ReferentialIntegrityTest, AFileWithoutKeysIsDeletedAndChangedAtItsRecordPosition) {
    writeCurrentFile(ETIKETE, {{{"ETI:S1", "Prvi"}}, {{"ETI:S1", "Drugi"}}, {{"ETI:S1", "Treci"}}});
    std::vector<int> results;
    const auto boxes = runner.run([&] {
        openAsAWindow(ETIKETE);
        ETIKETE.set();
        ETIKETE.next();
        ETIKETE.next();
        results.push_back(RIDELETE(ETIKETE));
        ETIKETE.set();
        ETIKETE.next();
        ETIKETE->S2 = "promijenjen";
        results.push_back(RIUPDATE(ETIKETE, 1));
    });
    EXPECT_TRUE(boxes.empty()) << boxes.front().text;
    EXPECT_EQ(results, (std::vector<int>{0, 0}));
    EXPECT_EQ(rowsOf(ETIKETE, {"ETI:S1", "ETI:S2"}),
              (std::vector<std::vector<std::string>>{{"Prvi", "promijenjen"}, {"Treci", ""}}));
}

TEST_F(ReferentialIntegrityTest, RisnapKeepsTheKeyOfParentTablesOnly) {
    std::optional<std::int64_t> naselja, evidencija;
    runner.run([&] {
        ri::clearSnapshots();
        NASELJA->SIFRANASELJA = 44;
        RISNAP(NASELJA);
        EVIDENCIJA->ID = 3;
        RISNAP(EVIDENCIJA);
        naselja = ri::snapshotOf(NASELJA);
        evidencija = ri::snapshotOf(EVIDENCIJA);
    });
    EXPECT_EQ(naselja, 44);
    EXPECT_FALSE(evidencija.has_value());
}

} // namespace
