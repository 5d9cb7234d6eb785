// A municipality that another workstation holds (its open transaction locked the row) while a
// clerk saves its change or deletes it in the code list's form: the save waits for the row and
// gives up past the lock waits, and every box the clerk meets tells why in Croatian, the
// question whether to try again included; nothing is written. Once the other workstation lets
// the row go, trying again writes it.

#include "pattern/requests.h"
#include "registers/counties.h"
#include "tests/support/register_window_test.h"

#include <string>
#include <vector>

namespace registerstest {
namespace {

const std::string lockWait = "Podatke koje spremate upravo mijenja druga radna stanica; "
                             "pokušajte ponovno za trenutak. (1205)";

class CodeListHeldRowTest : public RegisterWindowTest {
protected:
    void SetUp() override {
        RegisterWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        sql("INSERT INTO `" + db->name() +
            "`.opcine (sifraopcine, nazivopcine) VALUES (1, 'Zabok'), (2, 'Bedekovčina')");
        startProcedure(OPCINE_BROWSE);
        list = window("Pregled Općina");
        ASSERT_NE(list, 0U);
    }

    void TearDown() override {
        if (holding) {
            sql("ROLLBACK");
        }
        RegisterWindowTest::TearDown();
    }

    // The other workstation locks the municipality's row until it lets it go.
    void holdRow(int number) {
        sql("START TRANSACTION");
        sql("SELECT nazivopcine FROM `" + db->name() +
            "`.opcine WHERE sifraopcine = " + std::to_string(number) + " FOR UPDATE");
        holding = true;
    }
    void letGo() {
        sql("ROLLBACK");
        holding = false;
    }

    void selectRowWith(std::string_view text) {
        idle();
        const int row = ui->findRow(list, control(list, "list"), cp(text));
        ASSERT_NE(row, 0) << ui->describe();
        ui->selectRow(list, control(list, "list"), row);
    }

    // The open message box (text UTF-8, caption, button labels), answered with `button`.
    struct Box {
        std::string text;
        std::string caption;
        std::vector<std::string> buttons;
    };
    Box answerBox(std::string_view button) {
        idle();
        Box box;
        const auto requests = ui->requests();
        for (const auto& request : requests) {
            if (const auto* spec = std::get_if<rt::ui::MessageBoxSpec>(&request.spec)) {
                box.text = rt::cp1250ToUtf8(spec->text);
                box.caption = spec->caption;
                for (const auto& b : spec->buttons) {
                    box.buttons.push_back(b.label);
                }
            }
        }
        EXPECT_EQ(requests.size(), 1U) << ui->describe();
        answer(button);
        return box;
    }

    std::string names() {
        return rt::cp1250ToUtf8(scalar("SELECT GROUP_CONCAT(sifraopcine, ':', nazivopcine ORDER BY "
                                       "sifraopcine) FROM opcine"));
    }

    rt::ui::WindowId list = 0;
    bool holding = false;
};

TEST_F(CodeListHeldRowTest,
       AChangeOfAHeldRowIsToldInCroatianAndSavedWhenTriedAgainAfterItsRelease) {
    selectRowWith("Zabok");
    pressIn(list, "Promjena");
    const auto form = window("Promjena");
    type(form, "Naziv općine", "Zabok Grad");
    holdRow(1);
    pressIn(form, "Spremi");
    const Box told = answerBox("OK");
    EXPECT_EQ(told.text, "Promjena nije spremljena.|" + lockWait);
    const Box asked = answerBox("Cancel");
    EXPECT_EQ(asked.text, "Promjena nije spremljena.|" + lockWait + "|Želite li pokušati ponovno?");
    EXPECT_EQ(asked.buttons, (std::vector<std::string>{"&Yes", "&No", "Cancel"}));
    EXPECT_EQ(asked.caption.find("Error"), std::string::npos) << asked.caption;
    EXPECT_EQ(names(), "1:Zabok,2:Bedekovčina");
    EXPECT_TRUE(isOpen("Promjena"));

    letGo();
    pressIn(form, "Spremi");
    idle();
    EXPECT_TRUE(ui->requests().empty()) << ui->describe();
    EXPECT_FALSE(isOpen("Promjena"));
    EXPECT_EQ(names(), "1:Zabok Grad,2:Bedekovčina");
}

TEST_F(CodeListHeldRowTest, ADeleteOfAHeldRowIsToldInCroatianAndAskedAgainInCroatian) {
    selectRowWith("Bedekovčina");
    holdRow(2);
    pressIn(list, "Brisanje");
    EXPECT_NE(answerBox("OK").text.find("Vi'ste oznacili slog za brisanje."), std::string::npos);
    EXPECT_EQ(answerBox("OK").text, "Podatak nije obrisan.|" + lockWait);
    const Box asked = answerBox("Yes");
    EXPECT_EQ(asked.text, "Podatak nije obrisan.|" + lockWait + "|Želite li pokušati ponovno?");
    // Tried again while the row is still held: told the same way.
    EXPECT_EQ(answerBox("OK").text, "Podatak nije obrisan.|" + lockWait);
    EXPECT_EQ(answerBox("No").text,
              "Podatak nije obrisan.|" + lockWait + "|Želite li pokušati ponovno?");
    EXPECT_EQ(names(), "1:Zabok,2:Bedekovčina");
}

} // namespace
} // namespace registerstest
