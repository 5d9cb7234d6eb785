#pragma once

// The form engine: the window that shows one row of a table for viewing, entering or
// changing, and the delete of a row after a confirmation. A form procedure configures it
// (form_config.h) and runs it:
//
//   void UNOSKATEGORIJA() { pattern::Form(awardCategoryForm()).run(); }
//
// run() reads the request from rt::GLOBALREQUEST (1 insert, 2 change, 3 delete, 6 view), works
// on the calling thread's record buffer of the table (the row to show is there when the form
// is called; the row as saved is there when it returns) and answers in rt::GLOBALRESPONSE
// (1 completed, 2 cancelled).
//
// An insert reserves its row at once with the highest number + 1 (or, in the add-on-save
// variants, adds it on save); a cancelled insert deletes the reserved row again. A change is
// written through the table's referential-integrity procedures; a delete asks first and
// runs through them too, without a window. The routines keep the names under which the
// system knows them (PRIMEFIELDS is primeFields()).

#include "pattern/form_config.h"
#include "pattern/record_image.h"
#include "pattern/window_procedure.h"
#include "runtime/ui/window.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace pattern {

class Form : public WindowProcedure {
public:
    explicit Form(FormConfig config);
    ~Form();

    // The whole procedure.
    void run();

    // ---- for the form's own hooks ----
    const FormConfig& config() const { return config_; }
    rt::data::TableBase& table() const { return *config_.table; }
    int request() const { return localRequest_; }
    // The control of a field ("KAT:OPIS"); 0 when the form has none.
    int controlOf(std::string_view field) const;
    // The controls of "&Spremi" and "&Odustani".
    int buttonSave() const { return saveId_; }
    int buttonCancel() const { return cancelId_; }
    // Puts the focus on the first field.
    void selectFirstField();
    // SAV:: the record as it stood when the form opened (after the reservation).
    const RecordImage& savedRecord() const { return saved_; }
    // HISTORY:: the record of the last save started in this form on this thread.
    RecordImage& history();
    // Ends the form with an answer, without the close question.
    void finishWith(int response);
    // The confirm and cancel buttons.
    int saveButton() const { return saveId_; }
    int cancelButton() const { return cancelId_; }

    // ---- the routines of the pattern ----
    bool primeFields();             // PRIMEFIELDS: false when the reservation was given up
    void cancelAutoIncrement();     // CANCELAUTOINCREMENT
    bool closingWindow();           // CLOSINGWINDOW: false keeps the window open
    void historyField(int control); // HISTORYFIELD (ditto)
    void save();                    // "&Spremi"

private:
    void deleteRow();
    void buildWindow();
    void handle(const rt::ui::Event& event);
    void finish();
    bool reserveRow(std::int64_t proposed);
    bool writeReserved();
    std::size_t numberFieldIndex() const;
    void rollbackKeepingError();
    bool addUnderNextNumber();
    std::optional<std::int64_t> highestNumber();
    std::string duplicatedKey();
    void saveInsert();
    void saveChange();
    std::int64_t number() const;
    void setNumber(std::int64_t value);

    FormConfig config_;
    std::map<int, std::size_t> fieldOfControl_; // control -> field of the declaration
    std::vector<int> fieldControls_;            // the first control of each field
    int saveId_ = 0;
    int cancelId_ = 0;

    RecordImage saved_;               // SAV::<prefix>:RECORD
    bool reserved_ = false;           // a reserved row exists
    std::int64_t reservedNumber_ = 0; // AUTO::SAVE:<number field>
    // The number of a row added on save whose reply was lost: the next save looks for it there.
    std::int64_t unsettledNumber_ = 0;
};

} // namespace pattern
