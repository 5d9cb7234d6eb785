/*
 * Keeps the first-name table UCENJESPOLA, which gives a sex for a first name, with its list and
 * form. It also fills the sex of donors who have none from that table. The list's extra button
 * runs runJob, which calls fillDonorsSex with a progress callback that writes "done/all" into the
 * string bound to BROJEVI and redraws the window, then reports how many writes succeeded and
 * failed. fillDonorsSex first reads every donor in primary-key order, collecting those without a
 * sex, and only then looks up each name and writes.
 */
#include "registers/first_names.h"

#include "pattern/browse.h"
#include "pattern/form.h"
#include "runtime/core/cp1250.h"
#include "runtime/core/error.h"
#include "runtime/core/fixed_text.h"
#include "runtime/core/text.h"
#include "runtime/ui/binding.h"
#include "runtime/ui/feedback.h"
#include "runtime/ui/message_box.h"
#include "services/datamodel/datamodel_tables.h"
#include "services/messages/standard_warning.h"

#include <memory>
#include <vector>

namespace registers {

using namespace pattern;

namespace {

using rt::ui::EventKind;

// The numbers by which the two orders of the list are known.
constexpr int byName = 1;
constexpr int byNumber = 2;

std::string cp(std::string_view utf8) {
    return rt::utf8ToCp1250(utf8);
}

// A donor who has no sex yet, with the first name to look up.
struct DonorWithoutSex {
    std::int32_t id;
    std::string name;
};

// The list's own state: the job's button and its progress (BROJEVI).
struct JobState {
    rt::String<32> progress; // BROJEVI: "done/all"
    int button = 0;
};

// "Ažuriraj spol kod davatelja".
void runJob(Browse& browse, JobState& state) {
    // The lambda is called at once, so the wait cursor ends before the result message appears.
    const SexFill done = [&] {
        const rt::ui::WaitCursor wait;
        return fillDonorsSex([&](std::int32_t count, std::int32_t all) {
            state.progress = std::to_string(count) + "/" + std::to_string(all);
            browse.window().display();
        });
    }();
    // A failed read is warned of, but the counts of what was written are still reported.
    if (!done.read) {
        STANDARDWARNING(35, "davatelji");
    }
    // For example, "gotovo|Spol upisan kod davatelja: 37" is followed, when writes failed, by
    // "|Zapis nije uspio kod davatelja: 2", and then the message carries the exclamation icon.
    std::string text = "gotovo|" + cp("Spol upisan kod davatelja: ") + std::to_string(done.written);
    if (done.failed > 0) {
        text += cp("|Zapis nije uspio kod davatelja: ") + std::to_string(done.failed);
    }
    rt::ui::message(text, {}, done.failed > 0 ? rt::ui::Icon::Exclamation : rt::ui::Icon::None);
}

} // namespace

SexFill fillDonorsSex(const std::function<void(std::int32_t done, std::int32_t all)>& progress) {
    SexFill result;
    // The donors are read first and written afterwards, so that no write moves the sequence.
    std::vector<DonorWithoutSex> withoutSex;
    // When the sequence cannot be set, nothing is read or written, and read is false with all
    // counts 0.
    if (!DAVATELJI.set(DA_PRIMARY)) {
        result.read = false;
        return result;
    }
    while (DAVATELJI.next()) {
        ++result.donors;
        if (rt::clip(DAVATELJI->SPOL.view()).empty()) {
            withoutSex.push_back({DAVATELJI->ID, std::string(rt::trim(DAVATELJI->IME.view()))});
        }
    }
    // Only RecordNotAvailable marks a normal end. A read stopped by another error still processes
    // the donors collected so far.
    if (rt::errorCode() != rt::error::RecordNotAvailable) {
        result.read = false;
    }
    // Progress starts at the donors who already have a sex. With 1000 donors and 40 without a sex,
    // the first call reports 961/1000 and the last 1000/1000.
    std::int32_t done = result.donors - static_cast<std::int32_t>(withoutSex.size());
    for (const DonorWithoutSex& donor : withoutSex) {
        ++done;
        if (progress) {
            progress(done, result.donors);
        }
        UCENJESPOLA.clear();
        UCENJESPOLA->IME = donor.name;
        // The name must match a row of the name key exactly as it was trimmed.
        if (donor.name.empty() || !UCENJESPOLA.get(UCS_KIME)) {
            continue; // a name the table does not know
        }
        DAVATELJI.clear();
        DAVATELJI->ID = donor.id;
        // The donor is read again because the buffer was moved on during the first pass.
        if (!DAVATELJI.get(DA_PRIMARY) || !rt::clip(DAVATELJI->SPOL.view()).empty()) {
            continue; // gone, or given a sex meanwhile
        }
        // The sex is copied as stored in the name table; only a successful put counts as written.
        DAVATELJI->SPOL = UCENJESPOLA->SPOL.view();
        if (DAVATELJI.put()) {
            ++result.written;
        } else {
            ++result.failed;
        }
    }
    return result;
}

// The JobState is shared by the controls and the event handler and lives as long as the
// configuration.
BrowseConfig firstNameList() {
    const auto state = std::make_shared<JobState>();
    return {
        .caption = "UcenjeSpola file",
        .listStatus = "Pregled datoteke UcenjeSpola file",
        .table = &UCENJESPOLA,
        .otherTables = {{&DAVATELJI, 1}},
        .columns =
            {{.header = "idp", .field = "UCS:IDP", .picture = "@n6", .width = 30, .align = right},
             {.header = "ime", .field = "UCS:IME", .picture = "@s150", .width = 150},
             {.header = "spol", .field = "UCS:SPOL", .picture = "@s1", .width = 20}},
        .orders =
            {{.tab = "R.br.",
              .number = byNumber,
              .key = UCS_KIDP.index,
              .locator = LocatorKind::Step},
             {.tab = "Ime", .number = byName, .key = UCS_KIME.index, .locator = LocatorKind::Step}},
        .form = UNOSUCENJESPOLA,
        .viewButton = false,
        .enterByTab = true,
        .windowRect = {0, 0, 260, 210},
        .listRect = {4, 22, 252, 126},
        .addControls =
            [state](Browse& browse, rt::ui::Window& w) {
                // The button's ID is kept so that takeEvent can recognise its press.
                state->button = w.button(cp("Ažuriraj spol kod davatelja"), "?AzurirajSpol")
                                    .at(4, 3, 110, 14)
                                    .id();
                w.control(browse.buttonDelete()).setTip("Brisanje odabranog");
                w.string("")
                    .setEquate("?BROJEVI")
                    .setPicture("@s20")
                    .use(rt::ui::bind(state->progress, "BROJEVI"))
                    .at(160, 194, 96, 10);
            },
        .takeEvent =
            [state](Browse& browse, const rt::ui::Event& e) {
                if (e.kind == EventKind::Accepted && e.control == state->button) {
                    runJob(browse, *state);
                    return true;
                }
                return false;
            },
    };
}

// idp is skipped on entry and named as the numberField. Sex is chosen from M or Z. Both idp and
// the name are listed as unique keys.
FormConfig firstNameForm() {
    return {
        .name = "UNOSUCENJESPOLA",
        .caption = "Unos podataka u tabelu: UcenjeSpola",
        .table = &UCENJESPOLA,
        .fields =
            {{.prompt = "idp:", .field = "UCS:IDP", .picture = "@n6", .skip = true, .width = 36},
             {.prompt = "ime:", .field = "UCS:IME", .picture = "@s150", .width = 150},
             {.prompt = "spol",
              .field = "UCS:SPOL",
              .kind = FormFieldKind::Option,
              .choices = {"M", "Z"},
              .width = 80,
              .choiceTexts = {cp("M - muški"), cp("Z - ženski")}}},
        .numberField = "UCS:IDP",
        .uniqueKeys = {{UCS_KIDP.index, "UCS:KIDP"}, {UCS_KIME.index, "UCS:KIme"}},
        .reservation = Reservation::OnSave,
        .windowRect = {0, 0, 270, 110},
    };
}

} // namespace registers

// Runs the first-name list.
void UCENJESPOLA_BROWSE() {
    pattern::Browse(registers::firstNameList()).run();
}

// Runs the first-name form.
void UNOSUCENJESPOLA() {
    pattern::Form(registers::firstNameForm()).run();
}
