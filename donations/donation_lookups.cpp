/*
 * Describes each number field of a donation that names a row of another table as a Lookup: how to
 * reach the field, read its row, open a pick list and read the picked number. runLookup accepts 0
 * or a number whose row is found. Otherwise it opens the pick list while keeping the typed row and
 * writes the picked number back. pickDrive wraps the drive list's select request as a boolean.
 */
#include "donations/donation_lookups.h"

#include "donations/blood_drives.h"
#include "pattern/pick_list.h"
#include "pattern/requests.h"
#include "runtime/core/cp1250.h"
#include "runtime/core/thread.h"
#include "services/datamodel/datamodel_tables.h"
#include "services/messages/connection_lost.h"

namespace donations {

using pattern::pickFrom;

bool pickDrive() {
    // The list opens at the row's drive with request 4. An answer of 1 means a drive was chosen,
    // and the global answer is then reset to 2.
    AKCIJE->ID = EVIDENCIJA->ID_AKCIJE;
    rt::GLOBALREQUEST = pattern::selectRecord;
    AKCIJE_BROWSE();
    const bool chosen = rt::GLOBALRESPONSE == pattern::requestCompleted;
    rt::GLOBALRESPONSE = pattern::requestCancelled;
    return chosen;
}

std::vector<Lookup> lookups() {
    return {
        {"EVI:ID_DAVATELJA", []() -> std::int32_t& { return EVIDENCIJA->ID_DAVATELJA; },
         [] {
             DAVATELJI.clear();
             DAVATELJI->ID = EVIDENCIJA->ID_DAVATELJA;
             return DAVATELJI.get(DA_PRIMARY);
         },
         [] {
             DAVATELJI->ID = EVIDENCIJA->ID_DAVATELJA;
             // The donor and site lists set the key again before opening, so they start at the
             // typed number.
             return pickFrom("DAVATELJI");
         },
         [] { return DAVATELJI->ID; }},
        {"EVI:SIFRAMJESTA", []() -> std::int32_t& { return EVIDENCIJA->SIFRAMJESTA; },
         [] {
             NASELJA.clear();
             NASELJA->SIFRANASELJA = EVIDENCIJA->SIFRAMJESTA;
             return NASELJA.get(NAS_PRIMARY);
         },
         [] { return pickFrom("NASELJA"); }, [] { return NASELJA->SIFRANASELJA; }},
        {"EVI:IDORG", []() -> std::int32_t& { return EVIDENCIJA->IDORG; },
         [] {
             ORGANIZACIJE.clear();
             ORGANIZACIJE->ID = EVIDENCIJA->IDORG;
             return ORGANIZACIJE.get(ORG_PRIMARY);
         },
         [] { return pickFrom("ORGANIZACIJE"); }, [] { return ORGANIZACIJE->ID; }},
        {"EVI:ID_AKCIJE", []() -> std::int32_t& { return EVIDENCIJA->ID_AKCIJE; },
         [] {
             AKCIJE.clear();
             AKCIJE->ID = EVIDENCIJA->ID_AKCIJE;
             return AKCIJE.get(AKC_PRIMARY);
         },
         pickDrive, [] { return AKCIJE->ID; }},
        {"EVI:ID_DAVALISTA", []() -> std::int32_t& { return EVIDENCIJA->ID_DAVALISTA; },
         [] {
             DAVALISTA.clear();
             DAVALISTA->ID = EVIDENCIJA->ID_DAVALISTA;
             return DAVALISTA.get(DAV_PRIMARY);
         },
         [] {
             DAVALISTA->ID = EVIDENCIJA->ID_DAVALISTA;
             return pickFrom("MJESTA_DAVANJA");
         },
         [] { return DAVALISTA->ID; }},
    };
}

bool runLookup(pattern::Form& form, const Lookup& lookup) {
    // 0 names no row and passes without a read; so does a number whose row is found.
    if (lookup.value() == 0 || lookup.read()) {
        return true;
    }
    // A read that did not reach the server says nothing of the number: no pick list then.
    if (services::toldConnectionLost(rt::utf8ToCp1250("Podaci nisu spremljeni."))) {
        // The save is refused with focus on the field; no pick list is offered.
        form.window().select(form.controlOf(lookup.field));
        return false;
    }
    // The typed row is copied and then put back, so the pick list changes nothing but this one
    // number. The picked number is read before the row is restored.
    const auto typed = EVIDENCIJA.record();
    const bool chosen = lookup.pick();
    const std::int32_t number = chosen ? lookup.picked() : 0;
    EVIDENCIJA.record() = typed;
    if (chosen) {
        lookup.value() = number;
        // Read again so the other table's buffer holds the row of the new number.
        lookup.read();
        form.window().display();
        return true;
    }
    form.window().select(form.controlOf(lookup.field));
    return false;
}

} // namespace donations
