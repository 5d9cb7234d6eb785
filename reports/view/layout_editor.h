#pragma once

// PODESIPRIKAZ: the window "Podesi prikaz podataka", in which the user edits every field of
// the column layout that the data view has just saved (R_NAZIVPROC, R_LOZINKA): the columns
// with their widths, titles, pictures, alignment and totals, the print font, paper, group
// settings, shift and ratio, and the raw list format; and chooses a printer for printing
// without the preview. The fields are bound to the thread's QXISPIS buffer: a change is
// there at once (a print from the data view uses it) and in the file after "Spremi".

void PODESIPRIKAZ();

namespace reports {

// What "Spremi" does to the layout buffer before it is written: the first save's date stays
// in DATUMIZMJENE, today goes into DATUMREVIZIJE; a ratio of 0 becomes 0.80, a column count
// of 0 becomes 2.
void prepareLayoutSave();

} // namespace reports
