#include "services/datamodel/organisation_record.h"

#include "services/datamodel/datamodel_files.h"

namespace services {

void ensureOrganisationRecord() {
    if (KOR.records() > 0) {
        return;
    }
    KOR.clear();
    KOR->NAZIV = "REPORT";
    KOR->LOZINKA = rt::Decimal(1);
    KOR.add();
}

} // namespace services
