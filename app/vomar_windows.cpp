// The windows and procedures of the other subsystems that the frame and the login start by
// name (services/desktop/window_catalog.h). A subsystem that builds one adds its line here and
// takes the name off the list of windows not built yet (tests/app/window_catalog_test.cpp).
#include "correspondence/label_buffer.h"
#include "correspondence/label_sheets.h"
#include "correspondence/postcard_coordinates.h"
#include "correspondence/postcard_queue.h"
#include "donations/award_row_form.h"
#include "donations/awards_register.h"
#include "donations/blood_drives.h"
#include "donations/data_pick_list.h"
#include "donations/donation_form.h"
#include "donations/donation_records.h"
#include "donations/donor_cards.h"
#include "donations/donor_search.h"
#include "donations/import/row_form.h"
#include "donations/import/window.h"
#include "donations/older_donation_form.h"
#include "donations/sms/invitation_form.h"
#include "donations/sms/invitations.h"
#include "donations/upkeep/batch_corrections.h"
#include "donations/upkeep/tidy_up.h"
#include "registers/award_categories.h"
#include "registers/change_history.h"
#include "registers/counties.h"
#include "registers/donation_sites.h"
#include "registers/donor_form.h"
#include "registers/donor_register.h"
#include "registers/first_names.h"
#include "registers/holidays.h"
#include "registers/organisations.h"
#include "registers/settlements.h"
#include "reports/report_menu.h"
#include "runtime/core/date.h"
#include "services/datamodel/datamodel_files.h"
#include "services/desktop/postcard_queue.h"
#include "services/desktop/window_catalog.h"
#include "services/donor_rules/donor_search.h"
#include "shell/users_list.h"

namespace {

// The same one-time initializer as in the configuration catalogue: each registerWindow binds a
// name, which the frame and the login use to start a window, to a callable that runs only when
// that name is started. Names and procedures differ in places, as with the _BROWSE procedures and
// INPORTCSV_WINDOW.
const bool registered = [] {
    shell::registerWindow("KATPRIZNAJA", KATPRIZNAJA);
    shell::registerWindow("POVIJESTPROMJENA", POVIJESTPROMJENA);
    shell::registerWindow("DATOTEKAETIKETA", DATOTEKAETIKETA);
    shell::registerWindow("ETIKETEARTIKLI1", ETIKETEARTIKLI1);
    shell::registerWindow("ETIKETEKOORDINATE", ETIKETEKOORDINATE);
    shell::registerWindow("KORDINATEISPISADOPISNICE", KORDINATEISPISADOPISNICE);
    // shell::postcardQueueSet() is called inside the lambda, so it is evaluated each time the
    // window is started and not once while the program is being initialized.
    shell::registerWindow("DOPISNICEPREGLED", [] { DOPISNICEPREGLED(shell::postcardQueueSet()); });
    shell::registerWindow("DODAJKATEGORIJEPRIZNANJA", DODAJKATEGORIJEPRIZNANJA);
    // From here several browse procedures are registered under the bare name of their window.
    shell::registerWindow("LOZINKE", LOZINKE_BROWSE);
    shell::registerWindow("ZUPANIJE", ZUPANIJE_BROWSE);
    shell::registerWindow("OPCINE", OPCINE_BROWSE);
    shell::registerWindow("DODAJZUPANIJE", DODAJZUPANIJE);
    shell::registerWindow("NASELJA", NASELJA_BROWSE);
    shell::registerWindow("MJESTA_DAVANJA", MJESTA_DAVANJA);
    shell::registerWindow("ORGANIZACIJE", ORGANIZACIJE_BROWSE);
    shell::registerWindow("PRAZNICI_PREGLED", PRAZNICI_PREGLED);
    shell::registerWindow("UCENJESPOLA", UCENJESPOLA_BROWSE);
    // The login's seed: the holidays of the current year.
    shell::registerWindow("DODAJPRAZNIKE", [] { DODAJPRAZNIKE(rt::year(rt::today())); });
    shell::registerWindow("AKCIJE", AKCIJE_BROWSE);
    shell::registerWindow("UNOSAKCIJA", UNOSAKCIJA);
    shell::registerWindow("UNOSEVIDAVANJA2", UNOSEVIDAVANJA2);
    shell::registerWindow("DAVATELJI", DAVATELJI_BROWSE);
    shell::registerWindow("UNOSDAVATELJI", UNOSDAVATELJI);
    // The donor search is not looked up by a name; it has a registration of its own, which takes
    // ODABIRDAVATELJA.
    shell::registerDonorSearch(ODABIRDAVATELJA);
    shell::registerWindow("EVI_PRIZNANJA", EVI_PRIZNANJA);
    shell::registerWindow("ODABIRPODATKA", ODABIRPODATKA);
    shell::registerWindow("KARTICE", KARTICE);
    shell::registerWindow("INPORTCSV", INPORTCSV_WINDOW);
    shell::registerWindow("KOREKCIJE", KOREKCIJE);
    shell::registerWindow("DODATNEKOREKCIJE", DODATNEKOREKCIJE);
    shell::registerWindow("UNOSCSV", UNOSCSV);
    shell::registerWindow("EVI_DAVANJA", EVI_DAVANJA);
    shell::registerWindow("UNOSPRIZNANJA", UNOSPRIZNANJA);
    shell::registerWindow("UNOSEVIDAVANJA", UNOSEVIDAVANJA);
    // The report menu sets GLO:IDAKCIJE to the drive before it opens the drive's SMS window.
    shell::registerWindow("POZIVNAAKCIJESMSPREGLED", [] { POZIVNAAKCIJESMSPREGLED(GLO_IDAKCIJE); });
    // The SMS entry form needs no argument, unlike the list above it, which takes GLO_IDAKCIJE as
    // it stands at the moment the window is started.
    shell::registerWindow("POZIVAKCIJASMSUNOS", POZIVAKCIJASMSUNOS);
    // The report subsystem registers its own windows; it is called last, after every window above
    // has been registered.
    reports::registerReportWindows();
    // As in the configuration catalogue, the value only initializes registered and nothing reads
    // it.
    return true;
}();

} // namespace
