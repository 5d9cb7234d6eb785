// An office of two stations on one server: each station a procedure thread with a connection
// of its own, both through the program's own save routines, meeting at a barrier just before
// the save (the forms of new drives and donors: tests/donations/drive_form_test.cpp and
// tests/registers/donor_form_stations_test.cpp). A new donation shows no number before its save,
// which gives it the next free one; both rows are saved every time under distinct numbers, and no
// station is shown a key message or a number taken meanwhile.

#include "donations/donation_save.h"
#include "donations/import/posting.h"
#include "registers/donor_form.h"
#include "runtime/core/error.h"
#include "runtime/core/thread.h"
#include "services/datamodel/datamodel_files.h"
#include "services/donor_rules/row_numbers.h"
#include "services/layouts/check_open.h"
#include "tests/donations/import_db_fixture.h"
#include "tests/support/new_donation.h"

#include <algorithm>
#include <array>
#include <barrier>
#include <functional>
#include <gtest/gtest.h>
#include <latch>
#include <string>
#include <vector>

namespace {

using namespace import_test;
using donations::DonationRequest;
using donations::DonationSaveResult;
using Kind = DonationSaveResult::Kind;

constexpr int rounds = 50;
constexpr std::int32_t driveDate = 81517;

// The two stations meet here, the one that comes first waiting without the runtime lock.
class Meeting {
public:
    void meet() {
        const rt::IdleWait waiting;
        together_.arrive_and_wait();
    }

private:
    std::barrier<> together_{2};
};

using Station = std::function<void(int station, Meeting& meeting)>;

void openTables(std::initializer_list<rt::data::TableBase*> tables) {
    for (rt::data::TableBase* table : tables) {
        CHECKOPEN(*table, 1);
    }
}

// The new donation as the donation form holds it once the donor was taken: the number it shows
// and "Za broj davanja" proposed from what the station read then.
std::uint16_t fillDonation(std::int32_t donor, std::int32_t drive) {
    EXPECT_TRUE(fillNewDonation(
        {.donor = donor, .drive = drive, .day = driveDate, .site = 3, .siteName = ""}))
        << rt::errorText();
    return EVIDENCIJA->BRDAVANJA;
}

void openForDonations() {
    openTables({&DAVATELJI, &EVIDENCIJA, &EVIDENCIJAPRIZNANJA, &KATPRIZNANJA, &QXSELECT});
}

class StationsTest : public ImportDatabaseTest {
protected:
    static constexpr int donors = 2 * rounds;

    void SetUp() override {
        ImportDatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        // Donors 101 and on, with award categories of their sex: a save adds award rows too.
        sql("insert into davatelji (id, prezime, ime, spol) select 100 + seq, "
            "concat('P', 100 + seq), 'Ana', 'Z' from seq_1_to_" +
            std::to_string(donors));
        sql("insert into katpriznanja (id, opis, spol, min) values (1, 'jedan', 'Z', 1), "
            "(2, 'pet', 'Z', 5), (3, 'deset', 'Z', 10)");
    }

    // Both stations at once; the message boxes they showed.
    std::vector<ShownBox> together(const Station& station) {
        return runner.run([&station] {
            Meeting meeting;
            std::latch ended(2);
            for (int s = 0; s < 2; ++s) {
                rt::startThread(
                    [&station, &meeting, &ended, s] {
                        station(s, meeting);
                        rt::data::TableBase::closeAllOnThisThread();
                        ended.count_down();
                    },
                    0);
            }
            const rt::IdleWait waiting;
            ended.wait();
        });
    }

    void expectDistinctNumbers(const std::string& table, const std::string& rowsExpected) {
        EXPECT_EQ(value("select count(*) from " + table), rowsExpected);
        EXPECT_EQ(value("select count(distinct id) from " + table), rowsExpected);
    }
};

std::string texts(const std::vector<ShownBox>& boxes) {
    std::string out;
    for (const auto& box : boxes) {
        out += rt::cp1250ToUtf8(box.text) + "\n";
    }
    return out;
}

TEST_F(StationsTest, TwoDonationsForTwoDonorsAreBothSavedEveryTime) {
    for (int round = 0; round < rounds; ++round) {
        std::array<Kind, 2> kinds{Kind::Failed, Kind::Failed};
        std::array<std::int32_t, 2> shown{-1, -1};
        std::array<std::int32_t, 2> saved{};
        const auto boxes = together([&](int s, Meeting& meeting) {
            openForDonations();
            const std::uint16_t proposed = fillDonation(101 + 2 * round + s, 1);
            shown[s] = EVIDENCIJA->ID;
            meeting.meet();
            const auto result =
                donations::saveDonation(DonationRequest::Insert, EvidencijaRecord{}, proposed);
            kinds[s] = result.kind;
            saved[s] = result.number;
        });
        ASSERT_EQ(kinds[0], Kind::Saved) << "round " << round;
        ASSERT_EQ(kinds[1], Kind::Saved) << "round " << round;
        // No number was shown before the save, so none is told after it.
        ASSERT_TRUE(boxes.empty()) << texts(boxes);
        EXPECT_EQ(shown[0], 0);
        EXPECT_EQ(shown[1], 0);
        EXPECT_NE(saved[0], saved[1]);
        EXPECT_EQ(std::min(saved[0], saved[1]), 2 * round + 1);
        EXPECT_EQ(std::max(saved[0], saved[1]), 2 * round + 2);
    }
    expectDistinctNumbers("evidencija", std::to_string(donors));
    EXPECT_EQ(value("select count(*) from davatelji where id > 100 and brojdavanja = 1"),
              std::to_string(donors));
    // Every donor has the award rows of the three categories, "NE" for the first.
    expectDistinctNumbers("evidencijapriznanja", std::to_string(3 * donors));
    EXPECT_EQ(value("select count(*) from evidencijapriznanja where primiopriznanje = 'NE'"),
              std::to_string(donors));
}

TEST_F(StationsTest, TwoDonorsAwardRowsOfButtonSixAreAllAddedEveryTime) {
    for (int round = 0; round < rounds; ++round) {
        const auto boxes = together([&](int s, Meeting& meeting) {
            openTables({&DAVATELJI, &EVIDENCIJAPRIZNANJA, &KATPRIZNANJA, &QXSELECT});
            DAVATELJI.clear();
            DAVATELJI->ID = 101 + 2 * round + s;
            ASSERT_TRUE(DAVATELJI.get(DA_PRIMARY));
            meeting.meet();
            registers::addNotDueAwardRows();
        });
        // "Upisano" once for each station, and nothing else.
        ASSERT_EQ(texts(boxes), "Upisano\nUpisano\n") << "round " << round;
    }
    expectDistinctNumbers("evidencijapriznanja", std::to_string(3 * donors));
    EXPECT_EQ(value("select count(distinct id_davatelja) from evidencijapriznanja"),
              std::to_string(donors));
}

// The import posts a list longer than a batch while a station saves donations of other donors.
TEST_F(StationsTest, AnImportPostingAndAStationSavingAtOnceBothSaveEverything) {
    constexpr int listed = 1300;
    sql("insert into davatelji (id, prezime, ime, spol, brojdavanja) select 1000 + seq, "
        "concat('S', 1000 + seq), 'Ana', 'Z', 5 from seq_1_to_" +
        std::to_string(listed));
    sql("insert into akcije (id, opis, datum, opis_davalista) values (2, 'Druga', 81518, "
        "'Dom zdravlja')");
    donations::PostingOutcome outcome;
    std::vector<Kind> kinds;
    const auto boxes = together([&](int s, Meeting& meeting) {
        if (s == 0) {
            openForImport();
            for (int d = 1001; d <= 1000 + listed; ++d) {
                stage(d, driveDate, 0, {}, 1, "S" + std::to_string(d));
            }
            meeting.meet();
            outcome = donations::postStagedRows({});
            return;
        }
        openForDonations();
        meeting.meet();
        for (int d = 101; d <= 100 + donors; ++d) {
            const std::uint16_t proposed = fillDonation(d, 2);
            kinds.push_back(
                donations::saveDonation(DonationRequest::Insert, EvidencijaRecord{}, proposed)
                    .kind);
        }
    });
    EXPECT_TRUE(boxes.empty()) << texts(boxes);
    EXPECT_EQ(outcome.posted, listed);
    EXPECT_TRUE(outcome.failures.empty());
    EXPECT_EQ(kinds, std::vector<Kind>(donors, Kind::Saved));
    expectDistinctNumbers("evidencija", std::to_string(listed + donors));
    EXPECT_EQ(value("select count(*) from davatelji d where id > 100 and brojdavanja + "
                    "brojdarivanjado = (select count(*) from evidencija e where "
                    "e.id_davatelja = d.id) + if(id > 1000, 5, 0)"),
              std::to_string(listed + donors));
}

} // namespace
