#pragma once

// What a failed run of curl means for the person who sends: the common failures (the
// program missing, an address that is not https, a name that does not resolve, no connection,
// no answer in time, no TLS connection, a certificate not trusted) told once, in Croatian,
// with curl's exit code; any other failure in curl's own words.

#include <string>
#include <string_view>

namespace donations {

// "curl N: <the meaning in Croatian>"; an exit code without a meaning of its own gives
// "curl N: <its own words>" (without the "curl: (N)" that curl puts before them), or "curl N:
// slanje nije uspjelo" when it said nothing. In cp1250; `said` is curl's error output.
std::string curlFailureText(int exitCode, std::string_view said);

} // namespace donations
