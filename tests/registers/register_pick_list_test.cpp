// The registers as pick lists, as the donation, donor and import forms call them on their own
// thread: the list opens at the caller's value and leaves the chosen row, read afresh, in the
// caller's record buffer.

#include "pattern/requests.h"
#include "registers/donation_sites.h"
#include "registers/organisations.h"
#include "registers/settlements.h"
#include "runtime/core/text.h"
#include "runtime/ui/keys.h"
#include "tests/support/register_window_test.h"

namespace registerstest {
namespace {

class RegisterPickListTest : public RegisterWindowTest {
protected:
    // Runs the list as a pick list on a thread of its own, after `prime` has put the caller's
    // value into the record buffer; `take` reads the chosen row back from it.
    void openPickList(std::function<void()> prime, std::function<void()> list,
                      std::function<std::string()> take, std::string_view caption) {
        response = -1;
        start([this, prime, list, take] {
            prime();
            rt::GLOBALREQUEST = pattern::selectRecord;
            list();
            response = rt::GLOBALRESPONSE;
            chosen = take();
        });
        window_ = window(caption);
        ASSERT_NE(window_, 0U);
    }

    std::string selectedRow() {
        idle();
        const auto state = ui->control(window_, control(window_, "list"));
        return rt::cp1250ToUtf8(std::string(
            rt::clip(state.list.rows.at(static_cast<std::size_t>(state.list.selected - 1))
                         .cells.at(1)
                         .text)));
    }

    void choose() {
        ui->press(window_, ui->findPressable(window_, "&Odabir"));
        idle();
    }

    rt::ui::WindowId window_ = 0;
    std::string chosen;
};

TEST_F(RegisterPickListTest, TheSettlementsOpenAtTheCallersNumberAndGiveTheWholeRow) {
    sql("INSERT INTO naselja VALUES (1, 'Zabok', '49210', 1, 'Zabok', 2, 'Krapinsko-zagorska'), "
        "(3, 'Bedekovčina', '49221', 2, 'Bedekovčina', 2, 'Krapinsko-zagorska'), "
        "(5, 'Zagreb', '10000', 3, 'Grad Zagreb', 21, 'Grad Zagreb')");
    openPickList([] { NASELJA.clear(), NASELJA->SIFRANASELJA = 2; }, NASELJA_BROWSE,
                 [] {
                     return std::to_string(NASELJA->SIFRANASELJA) + "|" +
                            std::string(rt::clip(NASELJA->NAZIVNASELJA.view())) + "|" +
                            std::string(rt::clip(NASELJA->PTT.view()));
                 },
                 "Naselja");
    EXPECT_EQ(selectedRow(), "Bedekovčina");
    choose();
    EXPECT_EQ(response, pattern::requestCompleted);
    EXPECT_EQ(rt::cp1250ToUtf8(chosen), "3|Bedekovčina|49221");
}

TEST_F(RegisterPickListTest, TheDonationSitesOpenAtTheCallersNameAndAnswerCancelledWhenClosed) {
    sql("INSERT INTO davalista (id, naziv, adresa) VALUES (1, 'Zavod', 'Petrova 3'), "
        "(2, 'Dom zdravlja Zabok', 'Bračak 8'), (3, 'DZ Zabok', 'Bračak 8a')");
    openPickList([] { DAVALISTA.clear(), DAVALISTA->NAZIV = "dz"; }, MJESTA_DAVANJA,
                 [] {
                     return std::to_string(DAVALISTA->ID) + "|" +
                            std::string(rt::clip(DAVALISTA->ADRESA.view()));
                 },
                 "Mjesta davanja");
    EXPECT_EQ(selectedRow(), "DZ Zabok");
    ui->doubleClickRow(window_, control(window_, "list"), 1);
    idle();
    EXPECT_EQ(response, pattern::requestCompleted);
    EXPECT_EQ(rt::cp1250ToUtf8(chosen), "2|Bračak 8");

    openPickList([] { DAVALISTA.clear(), DAVALISTA->NAZIV = "Zavod"; }, MJESTA_DAVANJA,
                 [] { return std::string(); }, "Mjesta davanja");
    EXPECT_EQ(selectedRow(), "Zavod");
    ui->close(window_);
    idle();
    EXPECT_EQ(response, pattern::requestCancelled);
}

TEST_F(RegisterPickListTest, TheOrganisationsOpenAtTheCallersNumber) {
    sql("INSERT INTO organizacije (id, naziv, mjesto) VALUES (1, 'Pliva', 'Zagreb'), "
        "(2, 'INA', 'Zagreb'), (3, 'Končar', 'Zagreb')");
    openPickList([] { ORGANIZACIJE.clear(), ORGANIZACIJE->ID = 2; }, ORGANIZACIJE_BROWSE,
                 [] {
                     return std::to_string(ORGANIZACIJE->ID) + "|" +
                            std::string(rt::clip(ORGANIZACIJE->NAZIV.view()));
                 },
                 "organizacije");
    EXPECT_EQ(selectedRow(), "INA");
    ui->key(window_, control(window_, "list"), rt::ui::key::down, 0);
    choose();
    EXPECT_EQ(response, pattern::requestCompleted);
    EXPECT_EQ(rt::cp1250ToUtf8(chosen), "3|Končar");
}

TEST(OrganisationDonorPlace, IsTheAddressACommaAndThePlace) {
    struct Case {
        std::string address;
        std::string place;
        std::string expected;
    };
    const Case cases[] = {
        {"Ilica 1   ", "Zagreb  ", "Ilica 1, Zagreb"},
        {"", "Zagreb", ", Zagreb"},
        {"", "", ", "},
        {std::string(98, 'a'), "Zagreb", std::string(98, 'a') + ", "},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(registers::donorPlaceOf(c.address, c.place), c.expected) << c.address;
    }
}

} // namespace
} // namespace registerstest
