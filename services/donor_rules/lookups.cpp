/*
 * Fetches a county, drive or donor by key into its record buffer. When the read fails, it shows a
 * message and keeps the read's error for the caller.
 */
#include "services/donor_rules/lookups.h"

#include "runtime/core/cp1250.h"
#include "runtime/core/error.h"
#include "runtime/core/text.h"
#include "runtime/ui/message_box.h"
#include "services/datamodel/datamodel_tables.h"

#include <string>

namespace {

// Says that the row is missing, keeping the failed read's error for the caller.
void tellMissing(std::string_view before, std::int32_t number, std::string_view after) {
    // Saved before the message and set back after it, so the caller sees the failed read's error
    // rather than what the message left.
    const int code = rt::errorCode();
    const std::string fileCode = rt::fileErrorCode();
    const std::string fileText = rt::fileError();
    rt::ui::message(rt::utf8ToCp1250(before) + rt::numberText(number) + std::string(after));
    rt::setError(code, fileCode, fileText);
}

} // namespace

void GET_ZUPANIJA(std::int32_t sifraZupanije) {
    // Narrowed to 16 bits for the key field: 65537 is looked up as 1, while the message still
    // names 65537.
    ZUPANIJE->SIFRAZUPANIJE = static_cast<std::uint16_t>(sifraZupanije);
    if (!ZUPANIJE.get(ZUP_KSIFRAZUPANIJE)) {
        tellMissing("Županija pod šifrom ", sifraZupanije, " ne postoji");
    }
}

void GET_AKCIJA(std::int32_t idAkcije) {
    AKCIJE->ID = idAkcije;
    if (!AKCIJE.get(AKC_PRIMARY)) {
        tellMissing("Akcija pod šifrom ", idAkcije, " ne postoji");
    }
}

void GET_DAVATELJ(std::int32_t sifraDavatelja) {
    DAVATELJI->ID = sifraDavatelja;
    if (!DAVATELJI.get(DA_PRIMARY)) {
        tellMissing("Davatelj sa šifrom ", sifraDavatelja, " ne postoji.");
    }
}
