#include "registers/merge.h"

#include "pattern/browse.h"
#include "pattern/record_image.h"
#include "registers/bound_statement.h"
#include "runtime/core/cp1250.h"
#include "runtime/core/failure.h"
#include "runtime/core/fixed_text.h"
#include "runtime/core/text.h"
#include "runtime/data/field_access.h"
#include "runtime/data/save_transaction.h"
#include "runtime/data/sql_literal.h"
#include "runtime/ui/binding.h"
#include "runtime/ui/feedback.h"
#include "runtime/ui/message_box.h"
#include "services/donor_rules/parent_codes.h"
#include "services/messages/connection_lost.h"

#include <memory>

namespace registers {

using namespace pattern;

namespace {

using rt::ui::EventKind;

std::string cp(std::string_view utf8) {
    return rt::utf8ToCp1250(utf8);
}

const std::string& caption() {
    static const std::string text = "Spajanje";
    return text;
}

void tell(std::string_view utf8) {
    rt::ui::message(cp(utf8), caption(), rt::ui::Icon::Exclamation);
}

// The merge state of one list window: LOC:IDPRVI, LOC:PRVI, LOC:IDDRUGI, LOC:DRUGI and L:X.
struct MergeState {
    explicit MergeState(MergeSetup s) : setup(std::move(s)) {}

    MergeSetup setup;
    std::int32_t idFirst = 0;
    rt::String<99> first;
    std::int32_t idSecond = 0;
    rt::String<99> second;
    std::int32_t moved = 0; // L:X: references moved by the merges of this window
    int chooseFirst = 0;
    int chooseSecond = 0;
    int merge = 0;
    int instructions = 0;

    void addControls(Browse& browse, rt::ui::Window& w);
    bool takeEvent(Browse& browse, const rt::ui::Event& e);
    void choose(Browse& browse, bool isFirst);
    void run(Browse& browse);
    bool exists(Browse& browse, std::int64_t number);
};

void MergeState::addControls(Browse& browse, rt::ui::Window& w) {
    const rt::ui::Rect list = browse.config().listRect;
    const int x = list.x + list.width + 6;
    int y = list.y;
    w.prompt(cp("Premješteno:")).at(x, y + 2, 48, 10);
    w.string("")
        .setEquate("?L:X")
        .setPicture("@n03")
        .use(rt::ui::bind(moved, "L:X"))
        .at(x + 50, y + 2, 30, 10);
    y += 16;
    chooseFirst = w.button("Odaberi prvog", "?OdaberiPrvog").at(x, y, 100, 14).id();
    y += 16;
    w.entry("@s99", "?LOC:PRVI")
        .use(rt::ui::bind(first, "LOC:PRVI"))
        .setReadOnly()
        .setSkip()
        .at(x, y, 100, 12);
    y += 20;
    chooseSecond = w.button("Odaberi drugog", "?OdaberiDrugog").at(x, y, 100, 14).id();
    y += 16;
    w.entry("@s99", "?LOC:DRUGI")
        .use(rt::ui::bind(second, "LOC:DRUGI"))
        .setReadOnly()
        .setSkip()
        .at(x, y, 100, 12);
    y += 20;
    merge = w.button("Spoji", "?Spoji").at(x, y, 100, 14).id();
    if (setup.instructions) {
        y += 24;
        instructions = w.button("Upute", "?Upute").at(x, y, 100, 14).id();
    }
}

bool MergeState::takeEvent(Browse& browse, const rt::ui::Event& e) {
    if (e.kind != EventKind::Accepted) {
        return false;
    }
    if (e.control == chooseFirst || e.control == chooseSecond) {
        choose(browse, e.control == chooseFirst);
        return true;
    }
    if (e.control == merge) {
        run(browse);
        return true;
    }
    if (instructions != 0 && e.control == instructions) {
        rt::ui::message(cp("Spajanje podatka upisanog dvaput:|"
                           "1. Označite podatak koji ostaje i pritisnite \"Odaberi prvog\".|"
                           "2. Označite podatak koji nestaje i pritisnite \"Odaberi drugog\".|"
                           "3. \"Spoji\" prenosi sve veze drugog podatka na prvi.|"
                           "Drugi podatak zatim možete obrisati."),
                        "Upute", rt::ui::Icon::Information);
        return true;
    }
    return false;
}

// "Odaberi prvog" / "Odaberi drugog": the highlighted row, read afresh.
void MergeState::choose(Browse& browse, bool isFirst) {
    if (browse.pageRows() == 0 || !browse.getRecord()) {
        return;
    }
    const auto& decl = browse.table().declaration();
    const std::byte* record = browse.table().recordBytes();
    const auto number =
        static_cast<std::int32_t>(rt::data::fieldInteger(decl.field(setup.numberField), record));
    const std::string name(rt::clip(rt::data::fieldText(decl.field(setup.nameField), record)));
    (isFirst ? idFirst : idSecond) = number;
    (isFirst ? first : second) = name;
    browse.window().display();
}

// Reads the register's row of that number into the record buffer.
bool MergeState::exists(Browse& browse, std::int64_t number) {
    auto& table = browse.table();
    const auto& decl = table.declaration();
    table.clear();
    rt::data::setFieldInteger(decl.field(setup.numberField), table.recordBytes(), number);
    return table.get(setup.numberKey);
}

// "Spoji".
void MergeState::run(Browse& browse) {
    if (idFirst == 0 || idSecond == 0) {
        tell("Odaberite oba podatka za spajanje: prvi ostaje, na njega prelaze podaci drugog.");
        return;
    }
    if (idFirst == idSecond) {
        tell("Prvi i drugi odabrani podatak su isti.|Odaberite dva različita podatka.");
        return;
    }
    const std::string text =
        setup.question + "|" + std::string(first.clipped()) + "|" + std::string(second.clipped());
    if (rt::ui::message(text, caption(), rt::ui::Icon::Question, " -NE- | -DA-") != 2) {
        return;
    }
    if (!exists(browse, idSecond)) {
        tell("Drugi odabrani podatak više ne postoji.");
        return;
    }
    if (!exists(browse, idFirst)) {
        tell("Prvi odabrani podatak više ne postoji.");
        return;
    }
    const MergeOutcome outcome = [&] {
        const rt::ui::WaitCursor wait;
        return moveReferences(setup.tables, setup.moves(idFirst, idSecond),
                              MergeTarget{&browse.table(), setup.numberField, idFirst});
    }();
    if (!outcome.done) {
        const std::string notDone = cp("Spajanje nije uspjelo, ništa nije promijenjeno.");
        if (!services::toldConnectionLost(notDone, outcome.failure)) {
            rt::ui::message(notDone + "|" + outcome.failure.sentence(), caption(),
                            rt::ui::Icon::Exclamation);
        }
        return;
    }
    moved += static_cast<std::int32_t>(outcome.moved);
    browse.window().display();
    rt::ui::message("Gotovo", caption());
}

// A row that still holds the reference the move took away: none once the move is kept.
rt::data::odbc::CommitWitness movedAway(const ReferenceMove& move) {
    return rt::data::odbc::CommitWitness{"SELECT 1 FROM " + sqlTableName(*move.table) + " WHERE " +
                                             rt::data::sqlIdentifier(move.column) + " = ? LIMIT 1",
                                         {rt::data::odbc::Parameter::of(move.from)},
                                         false};
}

} // namespace

MergeOutcome moveReferences(const std::vector<rt::data::TableBase*>& tables,
                            const std::vector<ReferenceMove>& moves,
                            const std::optional<MergeTarget>& target) {
    MergeOutcome outcome;
    const rt::Status moved = rt::data::runSave(tables, [&]() -> rt::Status {
        outcome.moved = 0;
        if (target) {
            if (const rt::Status stands =
                    services::checkCodeStands(*target->table, target->numberField, target->number);
                !stands) {
                return stands;
            }
        }
        for (const ReferenceMove& move : moves) {
            const auto rows =
                executeBound(*move.table, move.statement, move.parameters, movedAway(move));
            if (!rows) {
                return rt::Failure::now();
            }
            outcome.moved += *rows;
        }
        return {};
    });
    if (!moved) {
        outcome.failure = moved.failure();
        outcome.moved = 0;
        return outcome;
    }
    outcome.done = true;
    return outcome;
}

void addMerge(BrowseConfig& config, MergeSetup setup) {
    const auto state = std::make_shared<MergeState>(std::move(setup));
    config.windowRect.width += 112;
    auto addControls = std::move(config.addControls);
    config.addControls = [state, addControls](Browse& browse, rt::ui::Window& w) {
        if (addControls) {
            addControls(browse, w);
        }
        state->addControls(browse, w);
    };
    auto takeEvent = std::move(config.takeEvent);
    config.takeEvent = [state, takeEvent](Browse& browse, const rt::ui::Event& e) {
        if (takeEvent && takeEvent(browse, e)) {
            return true;
        }
        return state->takeEvent(browse, e);
    };
}

} // namespace registers
