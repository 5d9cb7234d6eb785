// The label buffer on the headless backend: the labels in the order they were written with
// their count, and a new label filled from a donor typed by number.

#include "correspondence/label_buffer.h"
#include "runtime/core/cp1250.h"
#include "services/layouts/table_use.h"
#include "tests/correspondence/local_files_test.h"

namespace registerstest {
namespace {

// Drives the label buffer window on the headless backend. Labels are written straight into ETIKETE
// beforehand, then DATOTEKAETIKETA is started. The list "Naljepnice" is read back by its first
// cells and by the count field "?L:BROJNALJEPNICA". In the last test a new label comes from the
// entry form, where typing a donor number fills the three lines.
class LabelBufferTest : public LocalFilesTest {
protected:
    // Labels written to the buffer in this order (line 1 of each, UTF-8).
    static void writeLabels(const std::vector<std::string>& firstLines) {
        // The TableUse keeps ETIKETE open for the loop; a failed add ends this helper, as a gtest
        // ASSERT does, but not the calling test.
        shell::TableUse labels(ETIKETE, 1, shell::TableUse::OpenOnly{});
        for (const auto& line : firstLines) {
            ETIKETE.clear();
            ETIKETE->S1 = rt::utf8ToCp1250(line);
            ETIKETE->S4 = "ostaje";
            ASSERT_TRUE(ETIKETE.add()) << rt::errorText();
        }
    }
};

TEST_F(LabelBufferTest, ListsTheLabelsInTheOrderWrittenWithTheirCount) {
    // The names go in unsorted, so a list ordered by name would show Antić Šime first instead of
    // Zorić Ana.
    writeLabels({"Zorić Ana", "Antić Šime", "Marić Đuro"});
    startProcedure(DATOTEKAETIKETA);
    const auto list = window("Naljepnice");
    ASSERT_NE(list, 0U);
    EXPECT_EQ(firstCells(list),
              (std::vector<std::string>{"Zorić Ana", "Antić Šime", "Marić Đuro"}));
    EXPECT_EQ(field(list, "?L:BROJNALJEPNICA"), "3");
}

TEST_F(LabelBufferTest, AnEmptyBufferCountsNoLabel) {
    startProcedure(DATOTEKAETIKETA);
    const auto list = window("Naljepnice");
    ASSERT_NE(list, 0U);
    EXPECT_TRUE(firstCells(list).empty());
    // An empty buffer still shows a count, and it is "0" rather than blank.
    EXPECT_EQ(field(list, "?L:BROJNALJEPNICA"), "0");
}

TEST_F(LabelBufferTest, ANewLabelTakesTheNameAndAddressOfADonorTypedByNumber) {
    sql("INSERT INTO naselja VALUES (3, 'Čakovec', '40000', 2, 'Čakovec', 20, "
        "'Međimurska')");
    sql("INSERT INTO davatelji (id, prezime, ime, adresa, id_prebivalista) VALUES "
        "(7, 'Čavlović', 'Đurđa', 'Žitna 5', 3)");
    writeLabels({"Prva"});
    startProcedure(DATOTEKAETIKETA);
    const auto list = window("Naljepnice");
    ASSERT_NE(list, 0U);
    pressIn(list, "&Unos");
    const auto form = window("Unos");
    ASSERT_NE(form, 0U);
    type(form, "?DA:ID", "7");
    EXPECT_EQ(field(form, "ETI:S1"), "Čavlović Đurđa");
    EXPECT_EQ(field(form, "ETI:S2"), "Žitna 5");
    EXPECT_EQ(field(form, "ETI:S3"), "40000, Čakovec");
    pressIn(form, "Potvrda");
    EXPECT_EQ(firstCells(list), (std::vector<std::string>{"Prva", "Čavlović Đurđa"}));
    EXPECT_EQ(field(list, "?L:BROJNALJEPNICA"), "2");
}

} // namespace
} // namespace registerstest
