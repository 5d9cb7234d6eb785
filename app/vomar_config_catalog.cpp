// The configurations of the form and list windows of the program vomar, each under the name
// of its window (pattern/config_catalog.h). A window built on the engines adds its line here;
// tests/app/window_configs_test.cpp finds every configuration in the sources and holds it to
// this list.
#include "correspondence/label_buffer.h"
#include "correspondence/label_sheets.h"
#include "correspondence/postcard_coordinates.h"
#include "correspondence/postcard_queue.h"
#include "donations/award_row_form.h"
#include "donations/awards_register.h"
#include "donations/blood_drives.h"
#include "donations/donation_form.h"
#include "donations/donation_records.h"
#include "donations/donor_cards.h"
#include "donations/drive_processing.h"
#include "donations/import/row_form.h"
#include "donations/import/window.h"
#include "donations/older_donation_form.h"
#include "donations/sms/invitation_form.h"
#include "donations/sms/invitations.h"
#include "pattern/config_catalog.h"
#include "pattern/requests.h"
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
#include "shell/users_list.h"

namespace {

// The lambda runs once, while this translation unit's namespace-scope variables are initialized,
// which is before main; nothing reads cataloged, and the bool exists only so that the catalogue
// calls have an initializer to run in. The language does not fix the order of this initializer
// against those of other files, so these entries cannot count on another file's registrations
// being there yet.
const bool cataloged = [] {
    using pattern::catalogForm;
    using pattern::catalogList;
    // The string is the key under which the window's configuration is found, so it has to be
    // spelled exactly as the window's name, odd spellings such as INPORTCSV included. Lists go
    // through catalogList and forms through catalogForm, and a list's name is mostly followed by
    // its entry form's, as LOZINKE and LOZINKEUNOS here.
    catalogList("LOZINKE", shell::userList);
    catalogForm("LOZINKEUNOS", shell::userForm);
    catalogList("KATPRIZNAJA", registers::awardCategoryList);
    catalogList("POVIJESTPROMJENA", registers::changeHistoryList);
    catalogForm("UNOSKATEGORIJA", registers::awardCategoryForm);
    catalogList("ZUPANIJE", registers::countyList);
    catalogForm("UNOSZUPANIJE", registers::countyForm);
    catalogList("OPCINE", registers::municipalityList);
    catalogForm("UNOSOPCINE", registers::municipalityForm);
    catalogList("MJESTA_DAVANJA", registers::donationSiteList);
    catalogForm("UNOSDAVALISTA", registers::donationSiteForm);
    catalogList("DAVATELJI", registers::donorRegister);
    catalogForm("UNOSDAVATELJI", registers::donorForm);
    catalogList("UCENJESPOLA", registers::firstNameList);
    catalogForm("UNOSUCENJESPOLA", registers::firstNameForm);
    catalogList("PRAZNICI_PREGLED", registers::holidayList);
    catalogForm("PRAZNICI_UNOS", registers::holidayForm);
    catalogList("ORGANIZACIJE", registers::organisationList);
    catalogForm("UNOSORGANIZACIJA", registers::organisationForm);
    catalogList("NASELJA", registers::settlementList);
    catalogForm("UNOSNASELJA", registers::settlementForm);
    catalogList("AKCIJE", donations::driveList);
    catalogForm("UNOSAKCIJA", donations::driveForm);
    // driveDonationList takes an argument, so the lambda calls it with 1 and the entry becomes a
    // callable with no arguments, like the bare function names in the other lines; the argument is
    // evaluated each time the lambda is called, not at registration.
    catalogList("UNOSIOBRADAAKCIJA", [] { return donations::driveDonationList(1); });
    // This form is catalogued as built for pattern::changeRecord, so that request fixes the
    // configuration held under UNOSEVIDAVANJA2; UNOSEVIDAVANJA below is built the same way from
    // olderDonationForm.
    catalogForm("UNOSEVIDAVANJA2", [] { return donations::donationForm(pattern::changeRecord); });
    catalogList("EVI_DAVANJA", donations::donationRecords);
    catalogForm("UNOSEVIDAVANJA",
                [] { return donations::olderDonationForm(pattern::changeRecord); });
    catalogList("EVI_PRIZNANJA", donations::awardsRegister);
    catalogForm("UNOSPRIZNANJA", donations::awardRowForm);
    catalogList("KARTICE", donations::donorCards);
    catalogList("INPORTCSV", donations::importWindow);
    catalogForm("UNOSCSV", donations::importRowForm);
    // The same wrapping as for the drive list, with the argument fixed at 1.
    catalogList("POZIVNAAKCIJESMSPREGLED", [] { return donations::smsInvitationList(1); });
    catalogForm("POZIVAKCIJASMSUNOS", donations::smsInvitationForm);
    catalogList("DATOTEKAETIKETA", correspondence::labelBufferList);
    catalogForm("DATOTEKAETIKETAUNOS", correspondence::labelForm);
    catalogList("ETIKETEKOORDINATE", correspondence::labelSheetList);
    catalogForm("UNOSETIKETEKOORDINATE", correspondence::labelSheetForm);
    catalogList("KORDINATEISPISADOPISNICE", correspondence::coordinateSetList);
    catalogForm("UNOSKORDINATEISPISADOPISNICE", correspondence::coordinateSetForm);
    // The postcard queue list also takes its argument through a lambda, fixed at 1 like the other
    // two lists built this way.
    catalogList("DOPISNICEPREGLED", [] { return correspondence::postcardQueueList(1); });
    catalogForm("DOPISNICEUNOS", correspondence::postcardQueueForm);
    // The true value only initializes cataloged; every entry above has been added by the time it
    // is returned.
    return true;
}();

} // namespace
