// The save of the donation form against a database of its own: two workstations saving a
// donation of the same donor at the same moment (two connections meeting at a barrier), and a
// failed write of the donor's dates, which takes the whole save back.

#include "donations/donation_save.h"
#include "runtime/core/error.h"
#include "runtime/core/text.h"
#include "services/datamodel/datamodel_files.h"
#include "services/layouts/check_open.h"
#include "tests/services/database_fixture.h"

#include <barrier>
#include <gtest/gtest.h>
#include <string>
#include <thread>

namespace {

using namespace services_test;
using donations::DonationRequest;
using donations::DonationSaveResult;
using Kind = DonationSaveResult::Kind;

constexpr std::int32_t donor = 1;
constexpr std::int32_t firstDay = 81527; // 15.03.2024

void setParameter(const std::string& name, const std::string& value) {
    QSETUP.clearBuffer();
    QSETUP.buffer().NAREDBA = name;
    QSETUP.buffer().OPISNAREDBE = value;
    QSETUP.add();
}

void openTables() {
    for (rt::data::TableBase* table : std::initializer_list<rt::data::TableBase*>{
             &DAVATELJI, &EVIDENCIJA, &EVIDENCIJAPRIZNANJA, &KATPRIZNANJA, &QXSELECT}) {
        CHECKOPEN(*table, 1);
    }
}

// The new donation as the form holds it once the donor and the drive were taken: the number
// and "Za broj davanja" proposed from what the station read then.
std::uint16_t fillRow(std::int32_t drive, std::int32_t date) {
    DAVATELJI.clear();
    DAVATELJI->ID = donor;
    EXPECT_TRUE(DAVATELJI.get(DA_PRIMARY)) << rt::errorText();
    EVIDENCIJA.clear();
    QXSELECT.sql("select ifnull(max(id),0) from evidencija");
    QXSELECT.next();
    EVIDENCIJA->ID = static_cast<std::int32_t>(rt::valInteger(rt::trim(QXSELECT->P1.view())) + 1);
    EVIDENCIJA->ID_DAVATELJA = donor;
    EVIDENCIJA->PREZIME = DAVATELJI->PREZIME.view();
    EVIDENCIJA->IME = DAVATELJI->IME.view();
    EVIDENCIJA->SPOL = DAVATELJI->SPOL.view();
    EVIDENCIJA->ID_AKCIJE = drive;
    EVIDENCIJA->DATUM = date;
    EVIDENCIJA->ID_DAVALISTA = 3;
    EVIDENCIJA->PRISTUPODBIJEN = "NE";
    EVIDENCIJA->BRDAVANJA =
        static_cast<std::uint16_t>(DAVATELJI->BROJDAVANJA + DAVATELJI->BROJDARIVANJADO + 1);
    return EVIDENCIJA->BRDAVANJA;
}

class DonationSaveTest : public DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        QSETUP.free();
        setParameter("ZABRANAMJM", "3");
        setParameter("ZABRANAMJZ", "4");
        sql("insert into davalista (id, naziv) values (3, 'Dom zdravlja')");
        sql("insert into akcije (id, opis, datum, dodatuma, id_davalista) values "
            "(1, 'Prva', 81527, 81528, 3), (2, 'Druga', 81527, 81527, 3)");
        // Three donations before the register: the fifth one makes the category of 5 due.
        sql("insert into davatelji (id, prezime, ime, spol, brojdarivanjado, brojdavanja) "
            "values (1, 'Horvat', 'Ana', 'Z', 3, 0)");
        sql("insert into katpriznanja (id, opis, spol, min) values (1, 'jedan', 'Z', 1), "
            "(2, 'pet', 'Z', 5), (3, 'sest', 'Z', 6)");
    }
    void TearDown() override {
        QSETUP.free();
        DatabaseTest::TearDown();
    }

    // Two workstations, each on its own connection, save a new donation of the donor at
    // (drive, date) at the same moment; the kinds of their results, in station order.
    std::pair<Kind, Kind> twoStationsSave(std::pair<std::int32_t, std::int32_t> first,
                                          std::pair<std::int32_t, std::int32_t> second) {
        std::barrier together(2);
        std::pair<Kind, Kind> kinds{Kind::Failed, Kind::Failed};
        const auto station = [&together](std::pair<std::int32_t, std::int32_t> at, Kind& kind) {
            openTables();
            const std::uint16_t proposed = fillRow(at.first, at.second);
            together.arrive_and_wait();
            kind =
                donations::saveDonation(DonationRequest::Insert, EvidencijaRecord{}, proposed).kind;
            rt::data::TableBase::closeAllOnThisThread();
        };
        std::thread a(station, first, std::ref(kinds.first));
        std::thread b(station, second, std::ref(kinds.second));
        a.join();
        b.join();
        return kinds;
    }

    std::string donorState() {
        return value("select concat_ws('|', brojdavanja, datzaddarivanja, zabranadarivanjado) "
                     "from davatelji where id = 1");
    }
    std::string awards() {
        std::string out;
        for (const auto& row : rows("select kategorija, primiopriznanje from evidencijapriznanja "
                                    "where id_davatelja = 1 order by kategorija",
                                    2)) {
            out += row[0] + "=" + row[1] + ";";
        }
        return out;
    }
    std::string donations() {
        std::string out;
        for (const auto& row : rows("select id_akcije, datum, brdavanja from evidencija "
                                    "where id_davatelja = 1 order by brdavanja, id_akcije",
                                    3)) {
            out += row[0] + "/" + row[1] + "/" + row[2] + ";";
        }
        return out;
    }
};

TEST_F(DonationSaveTest, TwoStationsAtTwoDrivesBothCountAndTheSecondSeesTheFirst) {
    const auto kinds = twoStationsSave({1, firstDay}, {2, firstDay});
    EXPECT_EQ(kinds.first, Kind::Saved);
    EXPECT_EQ(kinds.second, Kind::Saved);
    // 3 + 2 donations: the category of 5 is due; the two rows are the 4th and the 5th.
    EXPECT_EQ(awards(), "1=NE;2=NE;3=XX;");
    const std::string rowsSaved = donations();
    EXPECT_TRUE(rowsSaved == "1/81527/4;2/81527/5;" || rowsSaved == "2/81527/4;1/81527/5;")
        << rowsSaved;
    // The ban: four months after the last donation (15.07.2024).
    EXPECT_EQ(donorState(), "2|81527|81649");
}

TEST_F(DonationSaveTest, TwoStationsAtOneDriveOnTwoDaysRecordTheDonorOnce) {
    const auto kinds = twoStationsSave({1, firstDay}, {1, firstDay + 1});
    // One station saves; the other waits for it and then finds the donor at the drive.
    EXPECT_TRUE((kinds.first == Kind::Saved && kinds.second == Kind::AlreadyAtDrive) ||
                (kinds.first == Kind::AlreadyAtDrive && kinds.second == Kind::Saved))
        << static_cast<int>(kinds.first) << " " << static_cast<int>(kinds.second);
    EXPECT_EQ(value("select count(*) from evidencija"), "1");
    EXPECT_EQ(value("select brojdavanja from davatelji where id = 1"), "1");
    EXPECT_EQ(awards(), "1=NE;2=XX;3=XX;");
}

// Two stations that save at once both read the ban months from the parameters: each reads the
// parameter it asked for, whatever the other asks meanwhile.
TEST_F(DonationSaveTest, TwoStationsReadingParametersAtOnceEachGetTheirOwn) {
    constexpr int lookups = 20000;
    std::barrier together(2);
    const auto station = [&together](std::string_view name, std::string_view expected, int& wrong) {
        together.arrive_and_wait();
        for (int i = 0; i < lookups; ++i) {
            if (namedParameter(name).value_or("") != expected) {
                ++wrong;
            }
        }
    };
    int wrongMen = 0;
    int wrongWomen = 0;
    std::thread a(station, "ZABRANAMJM", "3", std::ref(wrongMen));
    std::thread b(station, "ZABRANAMJZ", "4", std::ref(wrongWomen));
    a.join();
    b.join();
    EXPECT_EQ(wrongMen, 0);
    EXPECT_EQ(wrongWomen, 0);
}

TEST_F(DonationSaveTest, AFailedWriteOfTheDonorsDatesTakesTheWholeSaveBack) {
    // The server refuses to change the donor's last-donation date (standing in for any
    // failure of that write).
    sql("create trigger refuse_dates before update on davatelji for each row begin if "
        "new.datzaddarivanja <> old.datzaddarivanja then signal sqlstate '45000' set "
        "message_text = 'refused'; end if; end");
    DonationSaveResult result;
    runner.run([&result] {
        openTables();
        const std::uint16_t proposed = fillRow(1, firstDay);
        result = donations::saveDonation(DonationRequest::Insert, EvidencijaRecord{}, proposed);
        rt::data::TableBase::closeAllOnThisThread();
    });
    EXPECT_EQ(result.kind, Kind::Failed);
    EXPECT_NE(rt::cp1250ToUtf8(result.error).find("Greška kod ažuriranja davatelja"),
              std::string::npos)
        << result.error;
    EXPECT_EQ(value("select count(*) from evidencija"), "0");
    EXPECT_EQ(donorState(), "0|0|0");
    EXPECT_EQ(awards(), "");
}

} // namespace
