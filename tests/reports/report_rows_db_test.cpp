// A statement's rows copied into the report rows (QXPODACI) and taken by the data view: the
// same rows, byte for byte, as the result holder's record gives them cell by cell, for a long
// result, cells of the full 255 bytes and longer, blanks, NULLs, zero bytes and wide columns.

#include "reports/lists/report_codes.h"
#include "reports/view/report_rows.h"
#include "runtime/core/text.h"
#include "services/datamodel/datamodel_files.h"
#include "services/datamodel/datamodel_tables.h"
#include "tests/support/cp.h"
#include "tests/support/register_window_test.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

using registerstest::RegisterWindowTest;

class ReportRowsTest : public RegisterWindowTest {};

// The rows as the result holder's record gives them: each of its 21 columns cut to 255 bytes
// and up to a zero byte, trimmed, after two blanks, in a cleared QXPODACI row.
std::vector<QxpodaciRow> rowsThroughTheRecord(const std::string& statement) {
    std::vector<QxpodaciRow> rows;
    EXPECT_TRUE(reports::sendReportStatement(rt::data::BoundStatement(statement)));
    while (QXREPORT.next()) {
        QxpodaciRow& row = rows.emplace_back();
        row.POLJE[0] = std::to_string(rows.size());
        for (std::size_t k = 1; k <= 21; ++k) { // the columns A1 to A21 that the lists read
            row.POLJE[k] = "  " + std::string(rt::trim(reports::reportColumn(k)));
        }
    }
    return rows;
}

// The first field in which two rows differ, by its name; blank when none does.
std::string sameFields(const QxpodaciRow& a, const QxpodaciRow& b) {
    const auto same = [](const auto& x, const auto& y) {
        return std::memcmp(&x, &y, sizeof x) == 0;
    };
    if (!same(a.MYSQL, b.MYSQL)) {
        return "MYSQL";
    }
    if (!same(a.NAZIV, b.NAZIV)) {
        return "NAZIV";
    }
    for (std::size_t k = 0; k < a.POLJE.size(); ++k) {
        if (!same(a.POLJE[k], b.POLJE[k])) {
            return "POLJE[" + std::to_string(k) + "]";
        }
    }
    if (a.NUM != b.NUM || a.NUM.scale() != b.NUM.scale()) {
        return "NUM";
    }
    return same(a.NAZIVGRUPE, b.NAZIVGRUPE) ? "" : "NAZIVGRUPE";
}

void expectTheSameRows(const std::string& statement) {
    const auto expected = rowsThroughTheRecord(statement);
    ASSERT_TRUE(reports::sendReportStatement(rt::data::BoundStatement(statement)));
    reports::copyReportResult();
    ASSERT_EQ(QXPODACI.records(), expected.size());
    const reports::ReportRows taken = reports::takeReportRows();
    ASSERT_EQ(taken.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // Field by field, every byte of each: the bytes that only align the fields inside the
        // record hold nothing of the row.
        const QxpodaciRow row = QXPODACI.row(i + 1);
        ASSERT_EQ(sameFields(row, expected[i]), "") << "row " << i + 1;
        for (std::size_t k = 0; k < reports::shownColumns; ++k) {
            ASSERT_EQ(taken.cell(i, k), rt::clip(expected[i].POLJE[k].view())) << i << " " << k;
        }
    }
}

TEST_F(ReportRowsTest, ALongResultArrivesAsTheRecordGivesIt) {
    const std::string statement =
        cp("select seq, repeat(char(65 + seq % 26), seq % 300), "
           "if(seq % 5 = 0, NULL, concat('  lead', space(seq % 10), 'trail  ')), "
           "concat('a', char(0), 'b'), cast(seq / 3 as decimal(10, 2)), 'Šđčćž ŠĐČĆŽ', "
           "date('2024-02-28') + interval seq day, -seq, space(seq % 3) "
           "from seq_1_to_3000");
    expectTheSameRows(statement);

    // Cells of the full width: 299 letters are cut to 255, then to 253 after the blanks.
    const QxpodaciRow full = QXPODACI.row(299);
    EXPECT_EQ(full.POLJE[0].clipped(), "299");
    EXPECT_EQ(full.POLJE[2].view(), "  " + std::string(253, 'N'));
    EXPECT_EQ(QXPODACI.row(5).POLJE[3].clipped(), "");
    EXPECT_EQ(QXPODACI.row(4).POLJE[3].clipped(), "  lead    trail");
    EXPECT_EQ(QXPODACI.row(1).POLJE[4].clipped(), "  a");
    EXPECT_EQ(QXPODACI.row(1).POLJE[6].clipped(), cp("  Šđčćž ŠĐČĆŽ"));
    EXPECT_EQ(QXPODACI.row(3000).POLJE[8].clipped(), "  -3000");
}

TEST_F(ReportRowsTest, WideColumnsAndAllTwentyOneColumnsArriveAsTheRecordGivesThem) {
    // A column wider than a block takes is read row by row; more columns than the list keeps.
    std::string columns = "repeat('w', 5000 + seq)";
    for (int c = 2; c <= 23; ++c) {
        columns += ", concat('c" + std::to_string(c) + "-', seq)";
    }
    expectTheSameRows("select " + columns + " from seq_1_to_600");
    EXPECT_EQ(QXPODACI.row(1).POLJE[1].view(), "  " + std::string(253, 'w'));
    EXPECT_EQ(QXPODACI.row(600).POLJE[21].clipped(), "  c21-600");
    EXPECT_EQ(QXPODACI.row(600).POLJE[22].clipped(), "");
}

} // namespace
