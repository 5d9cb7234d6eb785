#pragma once

// The organisation file KOR holds the office's own record, one as a rule. The printed reports
// run their print pass once for each of its records, so an office that never had one would
// print nothing at all: this adds the stand-in record "REPORT" (number 1) to an empty file.
// The file must be open.

namespace services {

void ensureOrganisationRecord();

} // namespace services
