// The buttons of the browse engine: the calls of the table's form, the choice of a pick list
// and the print button.

#include "pattern/browse.h"
#include "pattern/report_menu.h"
#include "pattern/requests.h"
#include "runtime/core/thread.h"
#include "services/datamodel/datamodel_files.h"

namespace pattern {

using rt::ui::EventKind;

void Browse::insertPressed() {
    config_.table->clear();
    // A new row of a range belongs to it: the range's value primes its field.
    setRangeField();
    callUpdate(insertRecord);
}

void Browse::changePressed() {
    callUpdate(changeRecord);
}

void Browse::deletePressed() {
    callUpdate(deleteRecord);
}

void Browse::viewPressed() {
    callUpdate(viewRecord);
}

void Browse::callUpdate(int request) {
    view_.close();
    localRequest_ = request;
    rt::GLOBALREQUEST = request;
    if (config_.form) {
        config_.form();
    } else {
        rt::GLOBALRESPONSE = requestCancelled;
    }
    const int response = rt::GLOBALRESPONSE;
    rt::GLOBALREQUEST = 0;
    rt::GLOBALRESPONSE = 0;
    // Closing the form's window (there is none for a delete) activates this one again;
    // that is no return from another thread's window.
    formJustClosed_ = request != deleteRecord;
    reset();
    afterForm(request, response);
}

void Browse::afterForm(int request, int response) {
    if (request == deleteRecord) {
        if (response == requestCompleted) {
            page_.dropSelected();
        }
        refreshPage();
    } else if (response == requestCompleted) {
        locateMode_ = Locate::Exact;
        locateRecord();
    } else {
        refreshPage();
    }
    initializeBrowse();
    postNewSelection();
    focusShownRows();
    localRequest_ = originalRequest_;
    localResponse_ = requestCancelled;
    refreshWindow();
}

void Browse::selectPressed() {
    if (!getRecord() || page_.empty()) {
        return;
    }
    localResponse_ = requestCompleted;
    window_->post(EventKind::CloseWindow);
}

void Browse::printPressed() {
    getRecord();
    GLO_METODAISPIS = config_.printSection;
    callReportMenu();
    GLO_METODAISPIS = "";
    formJustClosed_ = true;
}

} // namespace pattern
