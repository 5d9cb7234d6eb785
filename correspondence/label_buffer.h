#pragma once

// The label buffer: the list of the address labels waiting to be printed (the local file
// ETIKETE, in the order the labels were written), with their count, the label sheets and the
// print; and the form of one label, which can take a donor's name and address.

#include "pattern/browse_config.h"
#include "pattern/form_config.h"
#include "services/datamodel/datamodel_files.h"

void DATOTEKAETIKETA();     // the list "Naljepnice"
void DATOTEKAETIKETAUNOS(); // the form of one label

namespace correspondence {

pattern::BrowseConfig labelBufferList();
pattern::FormConfig labelForm();

// Lines 1 to 3 of a label from the donor in the thread's DAVATELJI buffer (surname and first
// name; address; postal code and settlement of residence), lines 4 to 10 emptied.
void fillLabelFromDonor(EtiketeRecord& label);

} // namespace correspondence
