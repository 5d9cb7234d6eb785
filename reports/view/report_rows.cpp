#include "reports/view/report_rows.h"

#include "runtime/core/cp1250.h"
#include "runtime/core/croatian_collation.h"
#include "runtime/core/error.h"
#include "runtime/core/text.h"
#include "runtime/ui/message_box.h"
#include "services/desktop/ini_file.h"
#include "services/layouts/check_open.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <span>
#include <utility>

namespace reports {

rt::String<50> R_NAZIVPROC;
std::int32_t R_LOZINKA = 0;
rt::String<100> R_PDFPRINTER;

std::size_t listFieldWidth(int column) noexcept {
    if (column == 0) {
        return 111;
    }
    return column < 9 ? 222 : 255;
}

ReportRows::ReportRows()
    : rows_(rt::PackedLayout<QxpodaciRow>::texts, rt::PackedLayout<QxpodaciRow>::tailBytes) {}

ReportRows::ReportRows(rt::PackedRows rows) : rows_(std::move(rows)) {}

std::string_view ReportRows::cell(std::size_t row, std::size_t k) const noexcept {
    return rows_.text(row, qxpodaciPolje + k);
}

std::string_view ReportRows::group(std::size_t row) const noexcept {
    return rows_.text(row, qxpodaciNazivGrupe);
}

ReportRow ReportRows::row(std::size_t row) const {
    if (row >= size()) {
        return {};
    }
    std::array<std::string_view, rt::PackedLayout<QxpodaciRow>::texts> texts;
    rows_.textsOf(row, texts);
    ReportRow r;
    for (std::size_t k = 0; k < r.cells.size(); ++k) {
        r.cells[k] = texts[qxpodaciPolje + k];
    }
    r.group = texts[qxpodaciNazivGrupe];
    return r;
}

namespace {

// The rows that the calling thread's list writer adds to now; none: QXPODACI.
thread_local rt::PackedRows* writtenRows = nullptr;

} // namespace

void ReportRows::addWritten(const std::function<void()>& write) {
    struct Written {
        rt::PackedRows* previous;
        explicit Written(rt::PackedRows& rows) : previous(std::exchange(writtenRows, &rows)) {}
        ~Written() { writtenRows = previous; }
        Written(const Written&) = delete;
        Written& operator=(const Written&) = delete;
    } written(rows_);
    write();
}

namespace {

// The other fields of a cleared QXPODACI row, as its packed rows keep them.
std::span<const std::byte> blankTail() {
    using Layout = rt::PackedLayout<QxpodaciRow>;
    static const QxpodaciRow blank{};
    static const std::array<std::byte, Layout::tailBytes> tail = [] {
        std::array<std::byte, Layout::tailBytes> bytes{};
        std::array<std::string_view, Layout::texts> texts;
        Layout::pack(blank, texts, bytes);
        return bytes;
    }();
    return tail;
}

} // namespace

void addListRow(std::span<const std::string_view> texts) {
    if (writtenRows == nullptr) {
        QXPODACI.addTexts(texts);
        return;
    }
    // As QXPODACI adds a row of texts: each cut to its field, without trailing blanks.
    using Layout = rt::PackedLayout<QxpodaciRow>;
    std::array<std::string_view, Layout::texts> cut{};
    for (std::size_t k = 0; k < cut.size() && k < texts.size(); ++k) {
        const std::string_view text = texts[k];
        cut[k] = rt::clip(text.substr(0, std::min(text.size(), Layout::capacity(k))));
    }
    writtenRows->insert(writtenRows->size(), cut, blankTail());
}

std::vector<ReportRow> ReportRows::all() const {
    std::vector<ReportRow> rows;
    rows.reserve(size());
    for (std::size_t i = 0; i < size(); ++i) {
        rows.push_back(row(i));
    }
    return rows;
}

ReportRows takeReportRows() {
    return ReportRows(QXPODACI.packed());
}

QxlistRow listRowOf(const ReportRow& row) {
    QxlistRow list;
    for (std::size_t k = 0; k < list.A.size(); ++k) {
        const std::string& cell = row.cells[k];
        list.A[k] = cell.substr(0, std::min(cell.size(), listFieldWidth(static_cast<int>(k))));
    }
    return list;
}

void ReportRows::sort(int column, bool numbers, bool ascending) {
    const auto k = static_cast<std::size_t>(std::clamp(column, 1, 12) - 1);
    struct Keyed {
        rt::Decimal number;
        std::string text;
        std::size_t index;
    };
    std::vector<Keyed> keys;
    keys.reserve(size());
    for (std::size_t i = 0; i < size(); ++i) {
        Keyed key{rt::Decimal::fromUnits(0, 2), {}, i};
        if (numbers) {
            key.number = cellNumber(cell(i, k));
        } else {
            const std::string_view text = rt::trim(cell(i, k));
            key.text = std::string(text.substr(0, std::min<std::size_t>(text.size(), 50)));
        }
        keys.push_back(std::move(key));
    }
    const auto order = [&](const Keyed& a, const Keyed& b) {
        const int c = numbers ? (a.number < b.number ? -1 : (b.number < a.number ? 1 : 0))
                              : rt::compareCroatian(a.text, b.text, false);
        return ascending ? c < 0 : c > 0;
    };
    std::stable_sort(keys.begin(), keys.end(), order);
    std::vector<std::size_t> sorted;
    sorted.reserve(keys.size());
    for (const Keyed& key : keys) {
        sorted.push_back(key.index);
    }
    rows_.reorder(sorted);
}

rt::Decimal cellNumber(std::string_view cell) {
    const auto value = rt::Decimal::parse(cell);
    return value ? value->rescaled(2) : rt::Decimal::fromUnits(0, 2);
}

void fillReportRows(const std::vector<std::vector<std::string>>& cells) {
    QXPODACI.free();
    std::int32_t number = 0;
    for (const auto& line : cells) {
        QxpodaciRow& row = QXPODACI.buffer();
        row = QxpodaciRow{};
        row.POLJE[0] = rt::numberText(++number);
        for (std::size_t k = 0; k < line.size() && k + 1 < row.POLJE.size(); ++k) {
            row.POLJE[k + 1] = line[k];
        }
        QXPODACI.add();
    }
}

std::string newLayoutMessage() {
    return rt::utf8ToCp1250("Pogreška kod podešavanje ispisa |Kod prvog ispisa podesite polja za "
                            "ispis");
}

namespace {

void openLayouts() {
    if (!QXISPIS.isOpen()) {
        CHECKOPEN(QXISPIS, 1);
    }
}

std::string cutKey(std::string_view key) {
    return std::string(key.substr(0, std::min(key.size(), layoutKeyWidth)));
}

bool readLayout(std::string_view key, std::int32_t variant) {
    QXISPIS.clear();
    QXISPIS->QXPROC = cutKey(key);
    QXISPIS->QXLOZINKA = variant;
    return QXISPIS.get(QXI_KCIPROC);
}

// The layout added to the file last, or a blank one when the file holds none.
QxispisRecord lastLayout() {
    std::optional<QxispisRecord> last;
    if (QXISPIS.set()) {
        while (QXISPIS.next()) {
            last = *QXISPIS;
        }
    }
    return last ? *last : QxispisRecord{};
}

// Adds the buffer under the key and variant; a failed add is not reported, the buffer
// stays as the layout to show.
void addLayout(std::string_view key, std::int32_t variant) {
    QXISPIS->QXPROC = cutKey(key);
    QXISPIS->QXLOZINKA = variant;
    QXISPIS.add();
}

} // namespace

void findLayout(std::string_view key, std::int32_t variant) {
    openLayouts();
    bool added = false;
    if (variant == 1) {
        if (!readLayout(key, 1)) {
            *QXISPIS = lastLayout();
            addLayout(key, 1);
            added = true;
        }
    } else if (!readLayout(key, variant)) {
        if (readLayout(key, 1)) {
            addLayout(key, variant);
        } else {
            *QXISPIS = lastLayout();
            addLayout(key, 1);
        }
        added = true;
    }
    if (added) {
        rt::ui::message(newLayoutMessage());
    }
    R_NAZIVPROC = key;
    R_LOZINKA = variant;
}

bool readCurrentLayout() {
    openLayouts();
    const QxispisRecord shown = *QXISPIS;
    if (readLayout(R_NAZIVPROC.clipped(), R_LOZINKA)) {
        return true;
    }
    const int code = rt::errorCode();
    *QXISPIS = shown;
    rt::setError(code);
    return false;
}

std::string qx6IniPath() {
    std::filesystem::path folder;
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config != nullptr && *config != 0) {
        folder = config;
    } else if (const char* home = std::getenv("HOME"); home != nullptr && *home != 0) {
        folder = std::filesystem::path(home) / ".config";
    } else {
        folder = ".";
    }
    return (folder / "vomar" / "QX6.INI").string();
}

std::string readPdfPrinter() {
    return shell::readIniValue(qx6IniPath(), "QX6", "PdfPrinter");
}

std::string writePdfPrinter(std::string_view printer) {
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(qx6IniPath()).parent_path(), error);
    return shell::writeIniValueProblem(qx6IniPath(), "QX6", "PdfPrinter", std::string(printer));
}

std::string templatePath(std::string_view key, std::string_view extension) {
    std::error_code error;
    const auto folder = std::filesystem::current_path(error) / "Podloge";
    return (folder / (std::string(rt::trim(key)) + std::string(extension))).string();
}

} // namespace reports
