#pragma once

// What one form window tells the form engine (form.h): its table, its fields and controls,
// the reserved number, the unique keys that a failed save names, the referential-integrity
// procedures of its table, and hooks for lookups, checks and buttons of its own. Defaults
// that follow from the table are filled in by the engine (config_defaults.h).

#include "pattern/browse_config.h"
#include "pattern/integrity.h"
#include "runtime/core/date_check.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace pattern {

class Form;

enum class FormFieldKind : std::uint8_t {
    Entry,    // an entry with a picture
    Option,   // a group of radio buttons, each giving its own text as the value
    Text,     // a multi-line text
    DropList, // a drop list offering the choices
    Check,    // a check box: 1 ticked, 0 not
};

// Where a field stands when the form places it itself (the form's own layout); a field
// without a place follows the one before it, one line lower.
struct FieldPlace {
    std::string field{}; // "EVI:DATUM"
    int x = 0;           // of the prompt
    int y = 0;           // of the line
    int promptWidth = 0; // 0: the engine's
    int height = 0;      // of a multi-line text; 0: one line
};

struct FormField {
    std::string prompt{};  // "Za broj davanja:"; an option's caption
    std::string field{};   // the declared field ("KAT:MIN")
    std::string picture{}; // entry picture ("@n-14")
    FormFieldKind kind = FormFieldKind::Entry;
    std::vector<std::string> choices{}; // an option's radio values ("M", "Z")
    bool skip = false;                  // Tab and Enter pass over it (the reserved number)
    int width = 160;                    // of the entry, in window units
    // The radios' texts when they differ from their values ("M - muški"); none: the values.
    std::vector<std::string> choiceTexts{};
    // A date entry: the dates it takes beyond those that exist (a date of birth: up to today).
    rt::DateBound dates = rt::DateBound::Any;
};

// How a new row gets its number.
enum class Reservation : std::uint8_t {
    AtOpen, // the highest number + 1, added as a row when the form opens
    OnSave, // added on save; the database numbers it (auto-increment)
    // No number is shown until the save adds the row under the next free one (a number the
    // user typed is kept as typed), which the form then holds. The engine uses it instead of
    // AtOpen for a table with a unique key besides the number:
    // a reserved row would hold that key's values as the caller left them (blank for a new
    // row), so a second reservation, or a saved row with the same values, would refuse it.
    NumberOnSave,
};

// A unique key tested after a save failed with a duplicate, and its name in message 24.
struct UniqueKeyName {
    std::size_t key = 0;
    std::string name{}; // "KAT:Kid"
};

struct FormConfig {
    std::string name{};    // the procedure ("UNOSKATEGORIJA"): its ditto record is its own
    std::string caption{}; // the window's caption until the request's replaces it
    rt::data::TableBase* table = nullptr;
    std::optional<std::uint8_t> create = 1;
    std::vector<WindowTable> otherTables{};
    // The table's name in the read-error message 35; blank: the label in lower case.
    std::string tableText{};
    std::vector<FormField> fields{};
    std::vector<FieldPlace> places{}; // the fields that the form places itself
    std::string numberField{};        // the reserved number ("KAT:ID")
    // Its key: the row with the highest number is its last row. None: the first key that
    // starts with the number field.
    std::optional<std::size_t> numberKey{};
    std::vector<UniqueKeyName> uniqueKeys{}; // in the order they are tested
    Reservation reservation = Reservation::AtOpen;
    // None given: RISNAP, RIUPDATE and RIDELETE of the table.
    IntegrityProcedures integrity{};
    bool enterByTab = true; // the window runs the Enter-as-Tab keyboard class
    // The window opens where it was last placed during the program's run (by its name).
    bool keepsPlace = false;
    // The decimal key of the numeric keypad types a full stop in the fields, whatever the
    // keyboard layout gives (a comma on the Croatian one).
    bool keypadDecimalPoint = false;
    // The one-line entries keep the blanks around a typed text (descriptors whose leading
    // blanks belong to them); else they drop them.
    bool keepsTypedBlanks = false;

    rt::ui::Rect windowRect{0, 0, 300, 180};
    std::string saveText = "&Spremi"; // the confirm button

    // ---- hooks for a form's own behaviour ----
    std::function<void(Form&, rt::ui::Window&)> addControls{};
    // Declares controls that come before the fields in the window's order (frames, a search
    // line at the top).
    std::function<void(Form&, rt::ui::Window&)> addLeadingControls{};
    // Offered every event first; true when the form handled it itself.
    std::function<bool(Form&, const rt::ui::Event&)> takeEvent{};
    // Runs after every field was accepted and before the save; false: no save (the hook has
    // told the user why and put the focus where it belongs).
    std::function<bool(Form&)> checkBeforeSave{};
    // LOOKUPRELATED: fills what the form shows from other tables.
    std::function<void(Form&)> lookupRelated{};
    // Runs on an insert once the new row has been reserved, before the form keeps its copy
    // of the row as opened: fills the defaults of a new row (they reach the table on save).
    std::function<void(Form&)> primed{};
    // Adds the new row of an add-on-save form (a row numbered under a lock of its own); false
    // with the runtime's error set when it was not added. None: the table's add.
    std::function<bool(Form&)> addRow{};
};

} // namespace pattern
