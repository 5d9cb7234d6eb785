// Two stations enter a donation for the same donor through the donation form, each on a thread
// of its own with connections of its own through a relay, and the network of the first one
// freezes just after its "Potvrda" has locked the donor on the server. The first station is
// told that the server cannot be reached once its reply timeout has passed, and keeps what was
// typed; the second station's save waits for the donor and is saved once the server has ended
// the silent station's session, which frees the donor. Nothing here waits for time to pass:
// the timeouts are short, and the second station's wait for the donor's lock is what brings
// the two together.

#include "donations/blood_drives.h"
#include "donations/donor_search.h"
#include "runtime/core/user_turn.h"
#include "runtime/data/odbc/connection_timeouts.h"
#include "services/datamodel/datamodel_files.h"
#include "services/donor_rules/donor_search.h"
#include "tests/services/temporary_folder.h"
#include "tests/support/register_window_test.h"
#include "tests/support/relayed_server.h"

#include <chrono>
#include <string>

namespace {

using namespace std::chrono_literals;
using registerstest::RegisterWindowTest;
using rt::data::odbc::ConnectionTimeouts;

class FrozenStationTest : public RegisterWindowTest {
protected:
    void SetUp() override {
        RegisterWindowTest::SetUp();
        if (!db) {
            return;
        }
        // The form finds a donor by number as the program's own search does.
        shell::registerDonorSearch(ODABIRDAVATELJA);
        // The parameters of the donation ban, in the parameter file of the working folder.
        QSETUP.free();
        for (const auto& [name, months] : {std::pair{"ZABRANAMJM", "3"}, {"ZABRANAMJZ", "4"}}) {
            QSETUP.clearBuffer();
            QSETUP.buffer().NAREDBA = name;
            QSETUP.buffer().OPISNAREDBE = months;
            QSETUP.add();
        }
        sql("INSERT INTO davalista (id, naziv) VALUES (3, 'Dom zdravlja Čakovec')");
        sql("INSERT INTO akcije (id, opis, datum, dodatuma, id_davalista, opis_davalista) "
            "VALUES (1, 'Proljetna akcija', 81527, 81528, 3, 'Dom zdravlja Čakovec')");
        sql("INSERT INTO davatelji (id, prezime, ime, spol, datumr, krvnagrupa, brojdavanja) "
            "VALUES (1, 'Horvat', 'Ana', 'Z', 65503, 'A+', 1)");
        ASSERT_TRUE(relayed.ready()) << relayed.problem();
        // Both stations reach the server through the relay, with timeouts short enough for a
        // test: a reply is waited for 3 s, and the server ends a session whose transaction
        // waits 4 s for its program.
        rt::data::odbc::setConnectionTimeouts(ConnectionTimeouts{3s, 3s, 4s});
        rt::data::TableBase::closeAllOnThisThread();
        direct = db->owner();
        K_ODBC = relayed.owner(db->name());
        OTVORITABELE();
    }

    void TearDown() override {
        if (db) {
            relayed.relay().restore();
            RegisterWindowTest::TearDown();
            rt::data::odbc::setConnectionTimeouts(saved);
            K_ODBC = direct;
            OTVORITABELE();
            QSETUP.free();
            shell::registerDonorSearch({});
        }
    }

    // A station's drive window "Evidencija davanja" with the new donation form of donor 1 open
    // and the donor taken, as a clerk leaves it before "Potvrda"; the form.
    rt::ui::WindowId newDonationOfDonorOne() {
        const auto before = ui->windows().size();
        start([] { AKCIJE_BROWSE(); });
        idle();
        const auto drives = ui->windows().back().id;
        EXPECT_EQ(ui->windows().size(), before + 1) << ui->describe();
        ui->selectRow(drives, control(drives, "list"), 1);
        pressIn(drives, "Pregled i obrada akcije");
        idle();
        const auto donations = ui->windows().back().id;
        EXPECT_EQ(rt::cp1250ToUtf8(ui->windowProps(donations).caption), "Evidencija davanja");
        pressIn(donations, "Unos");
        idle();
        const auto form = ui->windows().back().id;
        type(form, "?LOC:TRAZILICA", "1");
        ui->press(form, ui->findPressable(form, "?Trazi"));
        idle();
        EXPECT_EQ(field(form, "?EVI:PREZIME"), "Horvat") << ui->describe();
        return form;
    }

    testsupport::RelayedServer relayed;
    services_test::TemporaryCurrentFolder folder;
    ConnectionTimeouts saved = rt::data::odbc::connectionTimeouts();
    std::string direct; // the owner of the tables on the test's own road to the server
};

TEST_F(FrozenStationTest, TheFrozenStationIsToldAndTheOtherSavesOnceTheServerFreesTheDonor) {
    const auto first = newDonationOfDonorOne();
    const auto second = newDonationOfDonorOne();
    ASSERT_NE(first, second);
    // The first station's save locks the donor on the server, and then its network freezes.
    relayed.relay().freezeAfter("from davatelji where id in");
    pressIn(first, "Potvrda");
    ASSERT_TRUE(message("Nema veze s bazom podataka!|Davanje nije upisano;")) << ui->describe();
    EXPECT_TRUE(relayed.relay().connectionFrozen());
    answer("OK");
    idle();
    // The typed donation stays in the form, to be saved again.
    ASSERT_TRUE(ui->findWindow(cp("Unos")).has_value()) << ui->describe();
    EXPECT_EQ(field(first, "?EVI:PREZIME"), "Horvat");
    EXPECT_EQ(field(first, "?EVI:ID_AKCIJE"), "1");

    // The second station waits for the donor until the server has ended the silent session.
    pressIn(second, "Potvrda");
    idle();
    EXPECT_TRUE(ui->requests().empty()) << ui->describe();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM evidencija WHERE id_davatelja = 1"), "1");
    EXPECT_EQ(scalar("SELECT brojdavanja FROM davatelji WHERE id = 1"), "2");
    relayed.relay().restore();
    // The first clerk gives the donation up: the other station has saved it.
    ui->close(first);
    ASSERT_TRUE(message("Dali ste sigurni da zelite odustati?")) << ui->describe();
    answer("Yes");
    EXPECT_FALSE(isOpen("Unos")) << ui->describe();
}

// The network freezes right after the save's commit reached the server, and stays frozen while
// the station tries to ask the server whether the commit was kept: the server kept it, so the
// station is not told that the donation was not saved, only that it is not known; and the
// donation is not saved twice once the network is back.
TEST_F(FrozenStationTest, ASaveWhoseCommitCannotBeAskedAboutIsNotToldUndone) {
    const auto form = newDonationOfDonorOne();
    relayed.relay().freezeAllAfter(std::string("\x03"
                                               "COMMIT",
                                               7)); // the COMMIT query itself
    pressIn(form, "Potvrda");
    ASSERT_TRUE(message("Nema veze s bazom podataka!|Nije poznato je li upis spremljen;"))
        << ui->describe();
    EXPECT_TRUE(relayed.relay().connectionFrozen());
    answer("OK");
    idle();
    relayed.relay().restore();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM evidencija WHERE id_davatelja = 1"), "1");
    EXPECT_EQ(scalar("SELECT brojdavanja FROM davatelji WHERE id = 1"), "2");
    // Saved again, the donation is the one already there.
    rt::endUserTurn();
    pressIn(form, "Potvrda");
    ASSERT_TRUE(message("Davatelj je već upisan u evidenciju za odabranu akciju!"))
        << ui->describe();
    answer("OK");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM evidencija WHERE id_davatelja = 1"), "1");
    ui->close(form);
    ASSERT_TRUE(message("Dali ste sigurni da zelite odustati?")) << ui->describe();
    answer("Yes");
    EXPECT_FALSE(isOpen("Unos")) << ui->describe();
}

} // namespace
