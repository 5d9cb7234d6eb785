#include "donations/sms/sending.h"

#include "runtime/core/date.h"
#include "runtime/core/text.h"
#include "runtime/ui/message_box.h"
#include "services/datamodel_tables.h"
#include "services/ini_file.h"

#include <filesystem>

namespace donations {

namespace {

constexpr std::string_view section = "sms";

std::string trimmed(std::string_view text) {
    return std::string(rt::clip(text));
}

} // namespace

std::string smsSettingsPath() {
    return (std::filesystem::current_path() / "sms_postavke.ini").string();
}

SmsGatewaySettings readSmsSettings(const std::string& path) {
    return {shell::readIniValue(path, section, "GSMS:API"),
            shell::readIniValue(path, section, "GSMS:Link"),
            shell::readIniValue(path, section, "GSMS:Posiljatelj"),
            shell::readIniValue(path, section, "GSMS:Tekst_poruke"),
            shell::readIniValue(path, section, "GSMS:CaFile")};
}

bool saveSmsSettings(const std::string& path, const SmsGatewaySettings& settings) {
    shell::IniEntries entries{{"GSMS:API", trimmed(settings.key)},
                              {"GSMS:Link", trimmed(settings.link)},
                              {"GSMS:Posiljatelj", trimmed(settings.sender)},
                              {"GSMS:Tekst_poruke", trimmed(settings.text)}};
    if (!trimmed(settings.caFile).empty() ||
        !shell::readIniValue(path, section, "GSMS:CaFile").empty()) {
        entries.emplace_back("GSMS:CaFile", trimmed(settings.caFile));
    }
    return shell::writeIniValues(path, section, entries);
}

std::vector<SmsRecipient> smsSendList(std::int32_t drive,
                                      std::optional<std::pair<std::int64_t, std::int64_t>> range) {
    std::string statement = "select * from poziv_akcija where id_akcije=" + std::to_string(drive) +
                            " and ispravno='DA' and poslano='NE'";
    if (range) {
        statement += " and rbr between " + std::to_string(range->first) + " and " +
                     std::to_string(range->second);
    }
    statement += " order by prezime, ime";
    std::vector<SmsRecipient> list;
    if (!POZIV_AKCIJA.sql(statement)) {
        rt::ui::message(statement);
        return list;
    }
    while (POZIV_AKCIJA.next()) {
        std::string mobile = trimmed(POZIV_AKCIJA->MOBITEL.view()).substr(0, 20);
        list.push_back(
            {POZIV_AKCIJA->SIFRA,
             trimmed(POZIV_AKCIJA->PREZIME.view()) + " " + trimmed(POZIV_AKCIJA->IME.view()),
             std::move(mobile)});
    }
    return list;
}

SmsSendTotals sendInvitations(std::int32_t drive, const std::vector<SmsRecipient>& list,
                              const SmsGatewaySettings& settings) {
    SmsSendTotals totals;
    const auto readRow = [drive](std::uint32_t donor) {
        POZIV_AKCIJA.clear();
        POZIV_AKCIJA->ID_AKCIJE = static_cast<std::uint16_t>(drive);
        POZIV_AKCIJA->SIFRA = donor;
        return POZIV_AKCIJA.get(POZ_KIDAKCIJESIFRA);
    };
    for (const auto& entry : list) {
        if (!readRow(entry.donor) || trimmed(POZIV_AKCIJA->POSLANO.view()) == "DA") {
            continue;
        }
        const SmsOutcome outcome = sendSms(settings, entry.mobile);
        // The row as it stands after the call.
        if (!readRow(entry.donor)) {
            continue;
        }
        if (outcome.accepted) {
            POZIV_AKCIJA->DATUMSLANJA = static_cast<std::uint32_t>(rt::today());
            POZIV_AKCIJA->POSLANO = "DA";
            POZIV_AKCIJA->MESSAGEID = outcome.messageId;
            ++totals.sent;
        } else {
            POZIV_AKCIJA->DATUMSLANJA = 0;
            POZIV_AKCIJA->POSLANO = "NE";
            POZIV_AKCIJA->MESSAGEID = "";
            ++totals.unsent;
        }
        POZIV_AKCIJA->TEKST_SMS = trimmed(settings.text);
        POZIV_AKCIJA.put();
    }
    return totals;
}

std::string smsSendReport(const SmsSendTotals& totals) {
    return "SMS-ovi poslani!|Poslanih: " + std::to_string(totals.sent) +
           ".|Neposlanih: " + std::to_string(totals.unsent) + ".";
}

} // namespace donations
