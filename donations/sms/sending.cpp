/*
 * Handles SMS sending for a drive: the gateway settings kept in the "sms" section of
 * sms_postavke.ini in the current directory, the send list, the send itself and its report.
 * smsSendList turns the drive's rows that have a valid number and are not yet sent into
 * recipients. sendInvitations walks such a list, calling sendSms for each recipient and marking
 * the row, and its totals go to smsSendReport. Both the select and the send move the record buffer
 * of POZIV_AKCIJA.
 */
#include "donations/sms/sending.h"

#include "runtime/core/cp1250.h"
#include "runtime/core/date.h"
#include "runtime/core/error.h"
#include "runtime/core/failure.h"
#include "runtime/core/text.h"
#include "runtime/data/connection_failure.h"
#include "runtime/ui/message_box.h"
#include "services/datamodel/datamodel_tables.h"
#include "services/desktop/ini_file.h"
#include "services/messages/connection_lost.h"

#include <filesystem>

namespace donations {

namespace {

constexpr std::string_view section = "sms";

std::string trimmed(std::string_view text) {
    return std::string(rt::clip(text));
}

} // namespace

// The path follows the process's working directory at the time of the call.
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
    // The CA file key is written only when a value is given or the file already has one, so a file
    // without the key stays without it, while an existing value can be emptied.
    if (!trimmed(settings.caFile).empty() ||
        !shell::readIniValue(path, section, "GSMS:CaFile").empty()) {
        entries.emplace_back("GSMS:CaFile", trimmed(settings.caFile));
    }
    return shell::writeIniValues(path, section, entries);
}

// A failed select is reported as a lost connection when it is one; otherwise the statement itself
// is shown. In both cases an empty list comes back.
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
        if (!services::toldConnectionLost(rt::utf8ToCp1250("Popis za slanje nije pročitan."))) {
            rt::ui::message(statement);
        }
        return list;
    }
    while (POZIV_AKCIJA.next()) {
        // The number is cut to its first 20 characters.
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
    // Fetches the drive's row for a donor into the buffer by the drive-and-donor key; the result
    // of the get is returned.
    const auto readRow = [drive](std::uint32_t donor) {
        POZIV_AKCIJA.clear();
        POZIV_AKCIJA->ID_AKCIJE = static_cast<std::uint16_t>(drive);
        POZIV_AKCIJA->SIFRA = donor;
        return POZIV_AKCIJA.get(POZ_KIDAKCIJESIFRA);
    };
    // The server lost: the rows after this one can be neither read nor marked, so none is sent.
    const auto serverLost = [&totals] {
        if (!rt::data::connectionFailed()) {
            return false;
        }
        totals.serverLost = rt::Failure::now().reason();
        return true;
    };
    for (const auto& entry : list) {
        // A row that cannot be read is skipped, unless the connection has failed.
        if (!readRow(entry.donor)) {
            if (serverLost()) {
                break;
            }
            continue;
        }
        // The row is read again before sending, so a row marked as sent since the list was
        // collected is not sent a second time.
        if (trimmed(POZIV_AKCIJA->POSLANO.view()) == "DA") {
            continue;
        }
        const SmsOutcome outcome = sendSms(settings, entry.mobile);
        if (outcome.accepted) {
            ++totals.sent;
        } else {
            ++totals.unsent;
            totals.refused.push_back({entry.name, outcome.problem});
        }
        // The row as it stands after the call.
        const bool read = readRow(entry.donor);
        // An accepted row gets today's date, POSLANO 'DA' and the gateway's message id. A refused
        // row gets no date, POSLANO 'NE' and the problem in place of the id.
        if (read) {
            POZIV_AKCIJA->DATUMSLANJA =
                outcome.accepted ? static_cast<std::uint32_t>(rt::today()) : 0U;
            POZIV_AKCIJA->POSLANO = outcome.accepted ? "DA" : "NE";
            POZIV_AKCIJA->MESSAGEID = outcome.accepted ? outcome.messageId : outcome.problem;
            POZIV_AKCIJA->TEKST_SMS = trimmed(settings.text);
        }
        // A message that went out but could not be recorded stops the run, so no later message is
        // sent before the report names it.
        if (outcome.accepted && (!read || !POZIV_AKCIJA.put())) {
            const std::string why =
                read ? rt::Failure::now().reason() : rt::utf8ToCp1250("red više nije u listi");
            // A write whose reply was lost may have marked the row: that is not known.
            totals.unrecorded = SmsRefusal{entry.name, why};
            totals.unrecordedMayBeMarked = read && rt::data::outcomeUnknown();
            break;
        }
        // The row stays unsent whether or not the reason is kept.
        if (!outcome.accepted && (!read || !POZIV_AKCIJA.put()) && serverLost()) {
            break;
        }
    }
    return totals;
}

std::string smsSendReport(const SmsSendTotals& totals) {
    // At most five refusals are listed: with 8 of them, five lines are shown and then "… i još 3".
    constexpr std::size_t shown = 5;
    // A send of which nothing went out does not say "sent".
    std::string text =
        totals.sent == 0
            ? "SMS-ovi nisu poslani!|Neposlanih: " + std::to_string(totals.unsent) + "."
            : "SMS-ovi poslani!|Poslanih: " + std::to_string(totals.sent) +
                  ".|Neposlanih: " + std::to_string(totals.unsent) + ".";
    if (!totals.refused.empty()) {
        text += "||Nisu poslani:";
        for (std::size_t i = 0; i < totals.refused.size() && i < shown; ++i) {
            text += "|" + totals.refused[i].name + ": " + totals.refused[i].reason;
        }
        if (totals.refused.size() > shown) {
            text += rt::utf8ToCp1250("|… i još ") + std::to_string(totals.refused.size() - shown);
        }
    }
    // An unrecorded message is reported instead of a lost server, because either one stops the
    // run.
    if (totals.unrecorded) {
        text += rt::utf8ToCp1250("||Slanje je zaustavljeno: poruka za ") + totals.unrecorded->name +
                rt::utf8ToCp1250(totals.unrecordedMayBeMarked
                                     ? " je poslana, ali nije poznato je li upisana u listu ("
                                     : " je poslana, ali nije upisana u listu (") +
                totals.unrecorded->reason +
                rt::utf8ToCp1250("). Provjerite taj red prije ponovnog slanja.");
    } else if (totals.serverLost) {
        text += rt::utf8ToCp1250("||Slanje je zaustavljeno: nema veze s bazom podataka; ostali "
                                 "SMS-ovi nisu poslani (") +
                *totals.serverLost + ").";
    }
    return text;
}

} // namespace donations
