#pragma once

// The browse engine: the list window of one table, page by page, in the order of the chosen
// tab, with locators, scrolling, a header-click sort, the buttons that call the table's form,
// and the pick-list mode. A list procedure configures it (browse_config.h) and runs it:
//
//   void KATPRIZNAJA() { pattern::Browse(awardCategoryList()).run(); }
//
// run() reads the request from rt::GLOBALREQUEST (0 browse, 4 pick list), runs the window's
// event loop on the calling thread and answers in rt::GLOBALRESPONSE (1: a row was chosen and
// stands in the table's record buffer; 2 otherwise).
//
// Only one page of rows is held (list_page.h): the rows the list shows, each with its record
// and the position of its row, read through the list's view. The routines keep the names
// under which the system knows them (BRW1::LOCATERECORD is locateRecord()).

#include "pattern/browse_config.h"
#include "pattern/list_page.h"
#include "pattern/record_image.h"
#include "pattern/window_procedure.h"
#include "runtime/core/picture.h"
#include "runtime/data/view.h"
#include "runtime/ui/window.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pattern {

class Browse : public WindowProcedure {
public:
    explicit Browse(BrowseConfig config);
    ~Browse();

    // The whole procedure: prepare, event loop, return.
    void run();
    // The procedure's first and last steps, for a caller that runs the routines itself
    // (benchmarks): PREPAREPROCEDURE, which opens the window without showing a page yet,
    // and PROCEDURERETURN.
    void prepare();
    void finish();

    // ---- for the window's own hooks ----
    const BrowseConfig& config() const { return config_; }
    rt::ui::Control& list() { return window_->control(listId_); }
    rt::data::View& view() { return view_; }
    rt::data::TableBase& table() const { return *config_.table; }
    int sortOrder() const { return sortOrder_; }
    int localRequest() const { return localRequest_; }
    const std::string& locatorValue(int order) const;
    void setLocatorValue(int order, std::string value);
    // Rows in the page and the selected one (1-based; 0 when the page is empty).
    int pageRows() const { return page_.rows(); }
    int currentChoice() const { return page_.choice(); }
    // The control numbers of the standard buttons (0 when absent).
    int buttonSelect() const { return selectId_; }
    int buttonView() const { return viewId_; }
    int buttonInsert() const { return insertId_; }
    int buttonChange() const { return changeId_; }
    int buttonDelete() const { return deleteId_; }
    int buttonPrint() const { return printId_; }
    int sheet() const { return sheetId_; }
    // The tab of a sort order (0 when none selects it), for controls of the window's own.
    int tab(int orderNumber) const {
        const auto found = tabs_.find(orderNumber);
        return found == tabs_.end() ? 0 : found->second;
    }

    // Refills the page at the value in the record buffer (locate mode 2).
    void locateOnBuffer();
    // FORCEREFRESH and REFRESHWINDOW.
    void forceRefresh();

    // ---- the routines of the pattern ----
    void refreshWindow();    // REFRESHWINDOW
    void selectSort();       // BRW1::SELECTSORT
    void reset();            // BRW1::RESET
    void initializeBrowse(); // BRW1::INITIALIZEBROWSE
    void refreshPage();      // BRW1::REFRESHPAGE, keeping the page
    void fillBuffer();       // BRW1::FILLBUFFER
    void locateRecord();     // BRW1::LOCATERECORD
    // BRW1::GETRECORD (SYNCWINDOW): false when the selected row could not be read again
    // (another workstation deleted it); the buffer then holds the row as the page shows it.
    bool getRecord();
    void newSelection(const rt::ui::Event& event); // BRW1::NEWSELECTION
    void postNewSelection();                       // BRW1::POSTNEWSELECTION
    void processScroll(rt::ui::EventKind kind);    // BRW1::PROCESSSCROLL
    void scrollDrag(int thumb);                    // BRW1::SCROLLDRAG
    void alertKey(const rt::ui::Event& event);     // BRW1::ALERTKEY
    void insertPressed();                          // BRW1::BUTTONINSERT
    void changePressed();                          // BRW1::BUTTONCHANGE
    void deletePressed();                          // BRW1::BUTTONDELETE
    void viewPressed();                            // BRW1::BUTTONVIEW
    void selectPressed();                          // "&Odabir"
    void printPressed();                           // the print button
    void callUpdate(int request);                  // BRW1::CALLUPDATE
    // A double click on the header of a column (1-based): its sort, ascending, descending,
    // and back to the tab's order.
    void headerClick(int column);
    // Returns the list to the order of its tab (the header marks removed).
    void clearHeaderSort();

private:
    enum class Locate : std::uint8_t { None = 0, Value = 2, Exact = 3 };
    class ViewRows; // the page's rows read through the view

    // prepare and return
    void takeRequest();
    void buildWindow();
    void alertListKeys();
    void handle(const rt::ui::Event& event);
    void handleButton(int control);

    // the page
    const BrowseOrder& order() const;
    int orderNumberOfTab() const;
    int items() const;
    void configureView(bool tabOrderOnly);
    bool openView(bool tabOrderOnly);
    void setRangeField();
    bool resetTo(const ListPage::Entry& entry);
    // After the page changed: the selected row into the record buffer and the list, the
    // scroll bar, the buttons that need a row.
    void showSelection();
    rt::ui::ListRow rowOf(const ListPage::Entry& entry) const;
    bool readFailed(); // message 35 and the close of the window for errors other than 33
    // The rows read afresh where the list stands, after a lost server left the page empty.
    void readAgain();

    // scrolling
    bool usesStops() const;
    void placeThumb();
    void showScrollBar();
    std::size_t stopField() const;

    // keys
    void popupMenu();
    void pressButton(int control);
    void stepLocator(char typed);
    void incrementalLocator(int key, char typed);
    void typeIntoLocatorEntry(char typed);
    void entryLocatorAccepted(int control);
    void setLocatorField(const BrowseOrder& o, const std::string& text);
    void setHeaderMarks();
    bool sortAtRow(const ListPage::Entry& before);
    void selectSortedRow(const ListPage::Entry& before, bool onFirstPage);

    // buttons
    void afterForm(int request, int response);
    // Gives the focus to the rows the person works in: the list of the rows, or, on a tab
    // that hides it, the first list that the tab shows in its place.
    void focusShownRows();

    BrowseConfig config_;
    rt::data::View view_;

    // controls
    int listId_ = 0;
    int printId_ = 0;
    int selectId_ = 0;
    int viewId_ = 0;
    int insertId_ = 0;
    int changeId_ = 0;
    int deleteId_ = 0;
    int sheetId_ = 0;
    std::map<int, int> locatorEntries_; // entry control -> sort order number
    std::map<int, int> tabs_;           // sort order number -> tab control

    // ORIGINALREQUEST, FORCEREFRESH (LOCALREQUEST and LOCALRESPONSE: WindowProcedure)
    int originalRequest_ = 0;
    bool forceRefresh_ = false;
    // The page was left empty by a server that could not be reached.
    bool rowsUnread_ = false;
    // BRW1:: state
    int sortOrder_ = 0;
    int lastSortOrder_ = 0;
    Locate locateMode_ = Locate::None;
    bool newSelectPosted_ = false;
    int currentScroll_ = 0;
    std::array<std::int64_t, 100> keyDistribution_{};
    std::int64_t lowValue_ = 0;
    std::int64_t highValue_ = 0;
    std::map<int, std::string> locatorValues_;
    std::map<int, rt::data::Value> rangeInForce_;
    std::unique_ptr<ViewRows> rows_;
    ListPage page_;
    std::string viewOrder_;                 // the order text (or key) the view was last opened with
    std::vector<std::size_t> columnFields_; // the declared field of each column
    std::vector<std::optional<rt::Picture>> columnPictures_; // each column's picture, parsed
    // header-click sort
    std::string viewSort_;          // VIEWSORT1
    std::vector<int> headerClicks_; // one counter per column: 0, 1 or 2
    // A form or menu of this thread has just closed: the activation that its closing
    // gives this window is no return from another window.
    bool formJustClosed_ = false;
};

} // namespace pattern
