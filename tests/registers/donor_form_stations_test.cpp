// Two stations enter a new donor each in the donor form at the same time: neither form shows a
// number before its save, and each save gives its donor the next free number. Both donors are
// saved every time under two numbers, and no station sees a message.

#include "pattern/requests.h"
#include "registers/donor_form.h"
#include "tests/support/register_window_test.h"

#include <string>
#include <vector>

namespace registerstest {
namespace {

class DonorFormStationsTest : public RegisterWindowTest {
protected:
    // The open forms for a new donor, oldest first.
    std::vector<rt::ui::WindowId> newDonorForms() {
        idle();
        std::vector<rt::ui::WindowId> forms;
        for (const auto& w : ui->windows()) {
            if (w.caption == "Unos") {
                forms.push_back(w.id);
            }
        }
        return forms;
    }
};

TEST_F(DonorFormStationsTest, TwoNewDonorsAreBothSavedUnderTwoNumbersWithoutAMessage) {
    constexpr int rounds = 50;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        startProcedure(UNOSDAVATELJI, pattern::insertRecord);
        startProcedure(UNOSDAVATELJI, pattern::insertRecord);
        const auto forms = newDonorForms();
        ASSERT_EQ(forms.size(), 2U) << ui->describe();
        ASSERT_EQ(field(forms[0], "DA:ID"), "");
        ASSERT_EQ(field(forms[1], "DA:ID"), "");
        for (std::size_t s = 0; s < forms.size(); ++s) {
            type(forms[s], "Prezime:", "Prezime" + std::to_string(2 * round + s));
            type(forms[s], "Datum rođenja:", "01.01.1990");
            type(forms[s], "Krvna grupa:", "0+");
            pressIn(forms[s], "M");
            // "&Kontrola" shows "&Spremi" once the essential data are there.
            pressIn(forms[s], "Kontrola");
            idle();
        }
        pressIn(forms[0], "Spremi");
        pressIn(forms[1], "Spremi");
        idle();
        ASSERT_TRUE(ui->requests().empty()) << ui->describe();
        ASSERT_TRUE(newDonorForms().empty()) << ui->describe();
        const std::string first = std::to_string(2 * round + 1);
        const std::string second = std::to_string(2 * round + 2);
        ASSERT_EQ(scalar("SELECT GROUP_CONCAT(id ORDER BY id) FROM davatelji WHERE prezime IN "
                         "('Prezime" +
                         std::to_string(2 * round) + "', 'Prezime" + std::to_string(2 * round + 1) +
                         "')"),
                  first + "," + second);
    }
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM davatelji"), std::to_string(2 * rounds));
    EXPECT_EQ(scalar("SELECT MAX(id) FROM davatelji"), std::to_string(2 * rounds));
}

} // namespace
} // namespace registerstest
