// The last-donation and ban dates and the award rows of a donor, against a database.

#include "database_fixture.h"
#include "runtime/core/date.h"
#include "services/datamodel/datamodel_files.h"
#include "services/donor_rules/donor_counters.h"
#include "services/donor_rules/row_numbers.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

using namespace services_test;

std::string day(int year, int month, int dayOfMonth) {
    return std::to_string(rt::dayNumberOf(year, month, dayOfMonth));
}

void setParameter(const std::string& name, const std::string& value) {
    QSETUP.clearBuffer();
    QSETUP.buffer().NAREDBA = name;
    QSETUP.buffer().OPISNAREDBE = value;
    QSETUP.add();
}

class DonorCountersTest : public DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        rt::setTodayForTests(rt::dayNumberOf(2024, 6, 15));
        QSETUP.free();
        setParameter("ZABRANAMJM", "4");
        setParameter("ZABRANAMJZ", "3");
    }
    void TearDown() override {
        QSETUP.free();
        rt::resetClock();
        DatabaseTest::TearDown();
    }

    void donor(int id, const std::string& sex, const std::string& surname = "Horvat",
               const std::string& name = "Ana") {
        sql("insert into davatelji (id, prezime, ime, spol, datumr, datzaddarivanja, "
            "zabranadarivanjado) values (" +
            std::to_string(id) + ", '" + surname + "', '" + name + "', '" + sex + "', " +
            std::to_string(id) + ", 77, 88)");
    }
    void donation(int id, int donorId, const std::string& date) {
        sql("insert into evidencija (id, id_davatelja, id_akcije, datum) values (" +
            std::to_string(id) + ", " + std::to_string(donorId) + ", " + std::to_string(id) + ", " +
            date + ")");
    }
    std::string dates(int id) {
        return value("select concat(datzaddarivanja, '/', zabranadarivanjado) from davatelji "
                     "where id = " +
                     std::to_string(id));
    }
    void categories() {
        sql("insert into katpriznanja (id, opis, spol, min) values (1, 'bez', 'M', 0), "
            "(2, 'deset', 'M', 10), (3, 'dvadeset', 'M', 20), (4, 'trideset', 'M', 30), "
            "(5, 'deset', 'Z', 10), (6, 'dvadeset', 'Z', 20)");
    }
    std::string awards(int donorId) {
        std::string out;
        for (const auto& row : rows("select id, kategorija, primiopriznanje, prezime, ime from "
                                    "evidencijapriznanja where id_davatelja = " +
                                        std::to_string(donorId) + " order by kategorija",
                                    5)) {
            out += row[0] + ":" + row[1] + "=" + row[2] + " " + row[3] + "/" + row[4] + ";";
        }
        return out;
    }
};

TEST_F(DonorCountersTest, TheLastDonationOfEveryRowGivesTheBanBySex) {
    donor(1, "M");
    donation(1, 1, day(2011, 3, 1));
    donation(2, 1, day(2011, 10, 15));
    donor(2, "Z", "Kovač");
    donation(3, 2, day(2012, 11, 30));
    donor(3, "X", "Babić"); // neither M nor Z: the women's months
    donation(4, 3, day(2011, 1, 31));
    donor(4, "M", "Bez");    // no donation rows: his stored date (77) stays
    donor(5, " ", "Prazan"); // no sex: no ban
    donation(5, 5, day(2020, 5, 5));
    // No rows and no date: no ban, whatever ban was stored.
    sql("insert into davatelji (id, prezime, ime, spol, datzaddarivanja, zabranadarivanjado) "
        "values (6, 'Bezdatuma', 'Ivo', 'M', 0, 88)");

    const auto boxes = runner.run([] {
        for (int id = 1; id <= 6; ++id) {
            EXPECT_TRUE(AZURIRAJDATUMEDAVANJAZABRANE(id).ok());
        }
    });
    EXPECT_TRUE(boxes.empty()) << boxes.front().text;
    EXPECT_EQ(dates(1), day(2011, 10, 15) + "/" + day(2012, 2, 15));
    EXPECT_EQ(dates(2), day(2012, 11, 30) + "/" + day(2013, 3, 2));
    EXPECT_EQ(dates(3), day(2011, 1, 31) + "/" + day(2011, 5, 1));
    EXPECT_EQ(dates(4), "77/" + std::to_string(services::banUntil(77, 4)));
    EXPECT_EQ(dates(5), day(2020, 5, 5) + "/0");
    EXPECT_EQ(dates(6), "0/0");

    // Twice in a row changes nothing.
    runner.run([] { EXPECT_TRUE(AZURIRAJDATUMEDAVANJAZABRANE(1).ok()); });
    EXPECT_EQ(dates(1), day(2011, 10, 15) + "/" + day(2012, 2, 15));
}

TEST_F(DonorCountersTest, DatesThatAreRightAlreadyAreNotWrittenAgain) {
    donor(1, "M");
    donation(1, 1, day(2011, 10, 15));
    // The server notes every update of a donor's row, whether it changes a value or not.
    sql("create table donor_writes (id int not null)");
    sql("create trigger donor_written before update on davatelji for each row "
        "insert into donor_writes (id) values (new.id)");
    const auto writes = [this] { return value("select count(*) from donor_writes"); };

    runner.run([] { EXPECT_TRUE(AZURIRAJDATUMEDAVANJAZABRANE(1).ok()); });
    EXPECT_EQ(dates(1), day(2011, 10, 15) + "/" + day(2012, 2, 15));
    EXPECT_EQ(writes(), "1");

    runner.run([] { EXPECT_TRUE(AZURIRAJDATUMEDAVANJAZABRANE(1).ok()); });
    EXPECT_EQ(writes(), "1");

    // A later donation moves the dates: written again.
    donation(2, 1, day(2012, 5, 2));
    const auto boxes = runner.run([] { EXPECT_TRUE(AZURIRAJDATUMEDAVANJAZABRANE(1).ok()); });
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(dates(1), day(2012, 5, 2) + "/" + day(2012, 9, 2));
    EXPECT_EQ(writes(), "2");
}

TEST_F(DonorCountersTest, AnUnknownDonorChangesNothingAndSaysNothing) {
    donor(1, "M");
    const auto boxes = runner.run([] { EXPECT_TRUE(AZURIRAJDATUMEDAVANJAZABRANE(9).ok()); });
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(dates(1), "77/88");
}

TEST_F(DonorCountersTest, ARefusedStatementWritesNothing) {
    donor(1, "M");
    donation(1, 1, day(2011, 10, 15));
    TestDatabase* database = db.get();
    const auto boxes = runner.run([database] {
        CHECKOPEN(DAVATELJI);
        CHECKOPEN(EVIDENCIJA);
        ASSERT_TRUE(database->execute("alter table evidencija change datum datum_x int"));
        EXPECT_FALSE(AZURIRAJDATUMEDAVANJAZABRANE(1).ok());
    });
    // Told once, after the rollback: what was not written and the server's own reason.
    ASSERT_EQ(boxes.size(), 1U);
    EXPECT_EQ(boxes[0].text.rfind(cp("Nije upisano!!!Greška kod ažuriranja davatelja 1|"), 0), 0U)
        << boxes[0].text;
    EXPECT_NE(boxes[0].text.find("Unknown column 'datum'"), std::string::npos) << boxes[0].text;
    EXPECT_EQ(dates(1), "77/88");
}

TEST_F(DonorCountersTest, AwardRowsFollowTheCountOfDonationsInTheDonorsSexOnly) {
    categories();
    donor(1, "M", "  Horvat ", " Ana ");
    runner.run([] { EXPECT_TRUE(AZURIRAJPRIZNANJA(1, "M", 20).ok()); });
    EXPECT_EQ(awards(1), "1:2=NE Horvat/Ana;2:3=NE Horvat/Ana;3:4=XX Horvat/Ana;");

    // Received, then fewer donations, then more again.
    sql("update evidencijapriznanja set primiopriznanje = 'DA' where kategorija in (2, 3)");
    runner.run([] { EXPECT_TRUE(AZURIRAJPRIZNANJA(1, "M", 15).ok()); });
    EXPECT_EQ(awards(1), "1:2=DA Horvat/Ana;2:3=XX Horvat/Ana;3:4=XX Horvat/Ana;");
    runner.run([] { EXPECT_TRUE(AZURIRAJPRIZNANJA(1, "M", 9).ok()); });
    EXPECT_EQ(awards(1), "1:2=XX Horvat/Ana;2:3=XX Horvat/Ana;3:4=XX Horvat/Ana;");
    runner.run([] { EXPECT_TRUE(AZURIRAJPRIZNANJA(1, "M", 30).ok()); });
    EXPECT_EQ(awards(1), "1:2=NE Horvat/Ana;2:3=NE Horvat/Ana;3:4=NE Horvat/Ana;");
    runner.run([] { EXPECT_TRUE(AZURIRAJPRIZNANJA(1, "M", 30).ok()); });
    EXPECT_EQ(awards(1), "1:2=NE Horvat/Ana;2:3=NE Horvat/Ana;3:4=NE Horvat/Ana;");

    // A woman's rows continue the numbers; a blank sex finds no category.
    donor(2, "Z", cp("Kovač"), "Iva");
    donor(3, " ", "Bez", "Spola");
    const auto boxes = runner.run([] {
        EXPECT_TRUE(AZURIRAJPRIZNANJA(2, "Zensko", 10).ok());
        EXPECT_TRUE(AZURIRAJPRIZNANJA(3, "", 50).ok());
    });
    EXPECT_TRUE(boxes.empty()) << boxes.front().text;
    EXPECT_EQ(awards(2), cp("4:5=NE Kovač/Iva;5:6=XX Kovač/Iva;"));
    EXPECT_EQ(awards(3), "");
}

TEST_F(DonorCountersTest, AnUnknownDonorIsHandedBackAndGetsNoRows) {
    categories();
    std::optional<rt::Failure> failure;
    const auto boxes = runner.run([&failure] {
        if (const rt::Status done = AZURIRAJPRIZNANJA(42, "M", 10); !done) {
            failure = done.failure();
        }
    });
    EXPECT_TRUE(boxes.empty());
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->sentence(), "Davatelj s ID-om: 42 ne postoji u evidenciji");
    EXPECT_EQ(value("select count(*) from evidencijapriznanja"), "0");
}

TEST_F(DonorCountersTest, ANumberTakenMeanwhileIsReadAgainAndTheRowAdded) {
    categories();
    donor(1, "M");
    std::int64_t shown = 0;
    bool added = false;
    std::int32_t duplicateError = 0;
    runner.run([&] {
        CHECKOPEN(EVIDENCIJAPRIZNANJA, 1);
        services::RowNumbers numbers(EVIDENCIJAPRIZNANJA, "EV:ID");
        shown = numbers.highest().value_or(-1) + 1;
        // Another workstation adds the number this one is about to take.
        sql("insert into evidencijapriznanja (id, id_davatelja, kategorija, primiopriznanje) "
            "values (1, 7, 2, 'XX')");
        EVIDENCIJAPRIZNANJA.clear();
        EVIDENCIJAPRIZNANJA->ID_DAVATELJA = 1;
        EVIDENCIJAPRIZNANJA->KATEGORIJA = 3;
        EVIDENCIJAPRIZNANJA->PRIMIOPRIZNANJE = "XX";
        EVIDENCIJAPRIZNANJA->ID = static_cast<std::int32_t>(shown);
        added = numbers.add(shown);
        // The donor's category once more: a true duplicate, not retried.
        EVIDENCIJAPRIZNANJA->ID_DAVATELJA = 1;
        EVIDENCIJAPRIZNANJA->KATEGORIJA = 3;
        if (!services::addAwardRow(numbers)) {
            duplicateError = rt::errorCode();
        }
    });
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(added);
    EXPECT_EQ(duplicateError, rt::error::CreatesDuplicateKey);
    EXPECT_EQ(value("select group_concat(id order by id) from evidencijapriznanja"), "1,2");
}

} // namespace
