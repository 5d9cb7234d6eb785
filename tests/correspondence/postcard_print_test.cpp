// The postcard print against a fresh database on the headless backend: a queue row that
// the server cannot read stops the read with standard message 35; at
// the first read nothing is printed, later the postcards read before it go to the preview
// (the coordinate set is missing, so the run says so, and where a set is made, and prints at
// the designed places).

#include "correspondence/postcard_report.h"
#include "runtime/core/cp1250.h"
#include "services/datamodel/datamodel_files.h"
#include "tests/correspondence/local_files_test.h"

#include <string>
#include <variant>

namespace registerstest {
namespace {

class PostcardPrintTest : public LocalFilesTest {
protected:
    void SetUp() override {
        LocalFilesTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        // The queue becomes a view whose last row cannot be read: the server
        // refuses the read of its name.
        sql("RENAME TABLE dopisnice TO dopisnice_redovi");
        sql("CREATE FUNCTION procitaj(idp INT, tekst VARCHAR(100)) RETURNS VARCHAR(100) "
            "DETERMINISTIC BEGIN IF idp = (SELECT MAX(r.idp) FROM dopisnice_redovi r) THEN "
            "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'red se ne moze procitati'; END IF; "
            "RETURN tekst; END");
        sql("CREATE VIEW dopisnice AS SELECT idp, procitaj(idp, prezimeime) AS prezimeime, "
            "adresa, mjesto, mjestoodrzavanja, datum1, vrijeme1, datum2, vrijeme2, datum3, "
            "vrijeme3, datum4, vrijeme4, idorganizacije, nazivorganizacije, napomena FROM "
            "dopisnice_redovi");
        GLO_ODDOPISNICE = 1;
        GLO_DODOPISNICE = 99999;
    }

    // `good` readable rows, then the last one that cannot be read.
    void queue(int good) {
        for (int i = 1; i <= good + 1; ++i) {
            sql("INSERT INTO dopisnice_redovi (prezimeime, adresa, mjesto) VALUES ('Davatelj " +
                std::to_string(i) + "', 'Ilica 1', '10000 Zagreb')");
        }
    }

    void print() {
        startProcedure([] {
            correspondence::printPostcards(
                {correspondence::PostcardSide::Address, correspondence::PostcardPage::Horizontal},
                1);
        });
    }

    void expectReadError() {
        const auto box = message("kod pokušaja pristupa slogu sa  datoteke");
        ASSERT_TRUE(box.has_value()) << ui->describe();
        answer("OK");
    }
};

TEST_F(PostcardPrintTest, AReadErrorAtTheFirstRowIsSaidAndNothingIsPrinted) {
    queue(0);
    print();
    expectReadError();
    idle();
    EXPECT_FALSE(isOpen("Pregled ispisa")) << ui->describe();
    EXPECT_FALSE(ui->findMessage("Koordinate nisu unesene").has_value()) << ui->describe();
    EXPECT_EQ(response.load(), 2);
}

TEST_F(PostcardPrintTest, AReadErrorAfterSomeRowsIsSaidAndTheRowsReadBeforeAreShown) {
    // More rows than the first batch of a read, so that the failing row comes in a later one.
    queue(40);
    print();
    expectReadError();
    // A new office has no set yet: the message says where one is made.
    const auto missing = message("Koordinate nisu unesene");
    ASSERT_TRUE(missing.has_value()) << ui->describe();
    const std::string text = rt::cp1250ToUtf8(std::get<rt::ui::MessageBoxSpec>(missing->spec).text);
    for (const char* part : {"broj 1 ne postoji",
                             "\"Dodatne postavke\" > \"Koordinate ispisa "
                             "dopisnice\"",
                             "\"Podesi koordinate\""}) {
        EXPECT_NE(text.find(part), std::string::npos) << part << " in " << text;
    }
    answer("OK");
    idle();
    const auto preview = ui->findWindow("Pregled ispisa");
    ASSERT_TRUE(preview.has_value()) << ui->describe();
    ui->close(preview->id);
    idle();
    EXPECT_EQ(response.load(), 1);
}

} // namespace
} // namespace registerstest
