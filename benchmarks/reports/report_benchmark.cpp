// A report of 100,000 rows from its statement into the data view's first page, beside the
// same statement run by the mariadb client into /dev/null; and the column report of 10,000
// rows rendered and printed to a PDF file, in pages per second.
//
// Needs the private MariaDB (source .local/db/env.sh). The rows come from the server's
// sequence engine, so no table has to be loaded.

#include "benchmarks/support/bench_database.h"
#include "benchmarks/support/quick_mode.h"
#include "reports/lists/report_codes.h"
#include "reports/view/column_report.h"
#include "reports/view/report_rows.h"
#include "runtime/core/error.h"
#include "runtime/data/odbc/api.h"
#include "runtime/report/printer.h"
#include "services/datamodel/datamodel_tables.h"
#include "services/datamodel/schema_script.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <iostream>
#include <string>
#include <vector>

namespace {

// The run's size: a report of 100,000 rows and 10,000 printed, or a few in the quick mode.
int reportRows = 100'000;
int printedRows = 10'000;
constexpr std::size_t firstPage = 26;
std::string databaseName = "vomar_benchmark_reports";
std::string statementText;

std::string reportStatement() {
    return "SELECT seq, CONCAT('Naselje ', seq), 10000 + seq % 90000, CONCAT('Opcina ', seq % "
           "500), seq % 21 + 1, CONCAT('Zupanija ', seq % 21), seq * 3 % 1000 FROM seq_1_to_" +
           std::to_string(reportRows);
}

using benchdb::owner;

bool prepareDatabase() {
    auto admin = rt::data::odbc::threadConnection(owner(""));
    if (!admin) {
        std::cerr << "no database connection: " << rt::fileError() << "\n";
        return false;
    }
    admin->execute(std::string("CREATE DATABASE IF NOT EXISTS ") + databaseName +
                   " CHARACTER SET cp1250 COLLATE cp1250_croatian_ci");
    admin->execute(std::string("USE ") + databaseName);
    // The result holder of the base schema, made anew.
    for (const auto& statement : osnovnaBazaStatements()) {
        if (statement.find("CREATE TABLE `qxreport`") != std::string::npos) {
            admin->execute("DROP TABLE IF EXISTS qxreport");
            admin->execute(statement);
        }
    }
    K_ODBC = owner(databaseName);
    K_BAZA = databaseName;
    OTVORITABELE();
    return QXREPORT.open();
}

// The statement through QXREPORT, its rows into QXPODACI, taken by the data view, and the
// rows of its first page.
void reportIntoFirstPage(benchmark::State& state) {
    const rt::data::BoundStatement statement(statementText);
    for (auto _ : state) {
        if (!reports::sendReportStatement(statement)) {
            state.SkipWithError("the statement was refused");
            return;
        }
        reports::copyReportResult();
        const auto rows = reports::takeReportRows();
        std::vector<reports::QxlistRow> page;
        for (std::size_t i = 0; i < firstPage && i < rows.size(); ++i) {
            page.push_back(reports::listRowOf(rows.row(i)));
        }
        if (rows.size() != static_cast<std::size_t>(reportRows)) {
            state.SkipWithError("not every row arrived");
            return;
        }
        benchmark::DoNotOptimize(page);
    }
    QXPODACI.free();
}

// Only the statement and the fetch of its rows into the result holder's record.
void statementFetchOnly(benchmark::State& state) {
    const rt::data::BoundStatement statement(statementText);
    for (auto _ : state) {
        if (!reports::sendReportStatement(statement)) {
            state.SkipWithError("the statement was refused");
            return;
        }
        int rows = 0;
        while (QXREPORT.next()) {
            ++rows;
        }
        benchmark::DoNotOptimize(rows);
    }
}

// The mariadb client runs the statement and writes its rows into /dev/null.
void clientIntoDevNull(benchmark::State& state) {
    for (auto _ : state) {
        if (benchdb::runClient(statementText, databaseName) < 0) {
            state.SkipWithError("mariadb failed");
            return;
        }
    }
}

// The column report of 10,000 rows, three columns, one of them summed, to a PDF file.
void columnReportToPdf(benchmark::State& state) {
    std::vector<reports::ReportRow> rows(static_cast<std::size_t>(printedRows));
    for (int i = 0; i < printedRows; ++i) {
        auto& cells = rows[static_cast<std::size_t>(i)].cells;
        cells[0] = std::to_string(i + 1);
        cells[1] = "  Naselje " + std::to_string(i);
        cells[2] = "  " + std::to_string(i % 1000);
    }
    QxispisRecord layout{};
    layout.COLBROJ = 3;
    layout.COLSIRINA[0] = 20;
    layout.COLSIRINA[1] = 120;
    layout.COLSIRINA[2] = 40;
    layout.COLSUM[2] = "1";
    layout.OMJER = rt::Decimal::fromUnits(80, 2);
    QTemporaryDir folder;
    const std::string pdf = folder.filePath("lista.pdf").toStdString();
    std::size_t pages = 0;
    for (auto _ : state) {
        const reports::ColumnReportInput input{&rows, QxipisGroup{}, layout, "Datum ispisa:"};
        const auto rendered = reports::renderColumnReport(input, 600);
        if (!rendered ||
            !rt::report::printPages(*rendered, rt::report::printerNamed("Pdf Printer", pdf))) {
            state.SkipWithError("the report did not print");
            return;
        }
        pages += rendered->size();
    }
    state.counters["pages_per_second"] =
        benchmark::Counter(static_cast<double>(pages), benchmark::Counter::kIsRate);
}

} // namespace

int main(int argc, char** argv) {
    const benchquick::Mode mode(argc, argv);
    reportRows = mode.pick(reportRows, 2'000);
    printedRows = mode.pick(printedRows, 200);
    databaseName = mode.database(databaseName);
    statementText = reportStatement();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication application(argc, argv);
    if (!prepareDatabase()) {
        return 1;
    }
    const std::string rows = "/" + std::to_string(reportRows);
    const std::string printed = "/" + std::to_string(printedRows);
    benchmark::RegisterBenchmark(("ReportIntoFirstPage" + rows).c_str(), reportIntoFirstPage)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("StatementFetchOnly" + rows).c_str(), statementFetchOnly)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("MariadbClientIntoDevNull" + rows).c_str(), clientIntoDevNull)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("ColumnReportToPdf" + printed).c_str(), columnReportToPdf)
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    return benchquick::run(mode);
}
