#pragma once

// The SMS invitations of one drive: the gateway settings kept in sms_postavke.ini (section
// "sms"; the file is readable by its owner only, as it holds the access key), the send list
// of the drive's rows with a valid number that were not sent yet, and the send itself, one
// message per row, each outcome written into its row of POZIV_AKCIJA.
//
// The functions work on the thread's POZIV_AKCIJA, which the caller opens.

#include "donations/sms/gateway.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace donations {

// The settings file in the current folder.
std::string smsSettingsPath();

// GSMS from the file: a missing file or key reads as an empty text; "GSMS:CaFile" may name
// an extra CA file for the gateway's certificate.
SmsGatewaySettings readSmsSettings(const std::string& path);
bool saveSmsSettings(const std::string& path, const SmsGatewaySettings& settings);

// One entry of the send list (LOC:QSLANJE).
struct SmsRecipient {
    std::uint32_t donor = 0;
    std::string name;   // surname and name
    std::string mobile; // at most 20 characters
};

// The rows of the drive with ISPRAVNO "DA" and POSLANO "NE", by surname and name; with a
// range only those whose serial number lies in it. A refused statement is shown and gives an
// empty list; a server that cannot be reached is told as such (once in the person's turn).
std::vector<SmsRecipient> smsSendList(std::int32_t drive,
                                      std::optional<std::pair<std::int64_t, std::int64_t>> range);

// A message that was not sent: to whom, and why (the gateway's answer or curl's error).
struct SmsRefusal {
    std::string name;
    std::string reason;
};

struct SmsSendTotals {
    std::int32_t sent = 0;           // POSLANIH
    std::int32_t unsent = 0;         // NEPOSLANIH
    std::vector<SmsRefusal> refused; // every message not sent, in the order of the send
    // A message the gateway took whose row could not be marked sent: the send stopped there.
    std::optional<SmsRefusal> unrecorded;
    // Its write's reply was lost while the server could not be asked: the row may be marked.
    bool unrecordedMayBeMarked = false;
    // The server could not be reached while a row was read or marked unsent: the send stopped
    // there, and the rest of the list was not sent. Why, in words.
    std::optional<std::string> serverLost;
};

// Sends to every entry in its order. A row that is gone or already marked sent is skipped and
// never sent again; an accepted message marks its row sent with today's date and the
// message identifier, any other outcome marks it not sent and keeps the reason in place of
// the identifier; the text goes into the row either way. When the row of an accepted message
// cannot be read again or written, the send stops there (so that no message goes out twice
// without a word) and `unrecorded` names it; when that write's reply was lost and the server
// could not be asked, whether the row was marked is not known, and the report says so. A
// server that cannot be reached stops the send too.
SmsSendTotals sendInvitations(std::int32_t drive, const std::vector<SmsRecipient>& list,
                              const SmsGatewaySettings& settings);

// "SMS-ovi poslani!|Poslanih: N.|Neposlanih: M." ("SMS-ovi nisu poslani!|Neposlanih: M." when
// none went out), then the first few messages not sent with their reasons, and the message
// whose row was not written (or may not be), or the server lost.
std::string smsSendReport(const SmsSendTotals& totals);

} // namespace donations
