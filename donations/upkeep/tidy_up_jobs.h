#pragma once

// The tidy-up jobs of the window "Sređivanje i spajanje podataka" (KOREKCIJE): each walks a
// whole table of the register, deletes, fills in or reports rows, and answers its result
// message, such as "Obrisano 3 davatelja". Jobs that find a single row to report show one
// message box per row and go on.
//
// The jobs work on the thread's record buffers of DAVATELJI, EVIDENCIJA, EVIDENCIJAPRIZNANJA,
// NASELJA and ORGANIZACIJE, which the caller opens; the window shows the current donor and
// organisation from those buffers after each row that a job changes, deletes or reports.
// Only writes and deletes that succeed are counted. A donor that job 1 deletes leaves its
// award rows as they are. Jobs 5 and 6 delete an organisation or a settlement only when no
// donor names it as the delete runs (the look and the delete are one transaction); one that a
// donor was given meanwhile is told among the rows not deleted. The rows that a job cannot
// delete (1, 5, 6) or write (2, 3, 4) are counted, and its result message names the first with
// what failed and the server's reason; the rows whose reply was lost while the server could not
// be asked are counted apart, as not known whether done. A lost server ends the job, and its
// result says so.

#include <cstdint>
#include <functional>
#include <string>

namespace donations {

// The count of the running job (RBR) and the window's redisplay after each counted row.
struct TidyUpProgress {
    std::int32_t count = 0;
    std::function<void()> redisplay = [] {};

    void counted() {
        ++count;
        redisplay();
    }
};

// The job number as its button's caption begins ("1", "1.1", "2", ... "7.1").
enum class TidyUpJob { Job1, Job1_1, Job2, Job3, Job4, Job5, Job5_1, Job6, Job7_1 };

// Whether the job deletes rows: those run only after the user confirms.
bool tidyUpDeletes(TidyUpJob job);

// Runs the job and answers its result message (in the program's code page).
std::string runTidyUpJob(TidyUpJob job, TidyUpProgress& progress);

// The blood group after the Rh factor is joined to it: the group without its trailing blanks
// followed by the factor, cut to three characters; a group that already ends in a sign keeps
// it and the factor is dropped ("A+" with "+" stays "A+").
std::string joinedBloodGroup(std::string_view group, std::string_view rh);

} // namespace donations
