#pragma once

// VRATIBROJMOBA: a mobile number as typed, in the form that the SMS gateway takes ("385"
// and the national number without its leading zero), or the empty text when it is no valid
// mobile number. Used by the SMS invitation fill of the report menu and the SMS row form.

#include <string>
#include <string_view>

std::string VRATIBROJMOBA(std::string_view typed);
