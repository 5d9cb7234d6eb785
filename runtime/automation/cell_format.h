#pragma once

// Serial dates of spreadsheets and the texts that number formats give. A date is held as
// a serial number of days (1 is 1 January 1900, with the spreadsheet's fictitious 29
// February 1900 as day 60) and a time as the fraction of a day. Shown texts follow the
// desktop's Croatian conventions: "15.10.2024", a decimal comma, a dot between thousands.

#include <string>
#include <string_view>

namespace rt::automation {

double serialFromDate(int year, int month, int day);
void dateFromSerial(double serial, int& year, int& month, int& day);

// Whether a number format shows dates or times ("dd.mm.yyyy", "h:mm", the built-in
// formats 14 to 22 and 45 to 47 given as their codes).
bool isDateFormat(std::string_view format);

// The text of a date value as the desktop shows a date: "15.10.2024", with the time after
// a blank when there is one ("15.10.2024 13:45:00"), a time alone for serials below 1.
std::string dateValueText(double serial);

// The text that a number format gives a number ("General" and "@" give the shortest
// text; a date format gives the date).
std::string formatNumber(double number, std::string_view format);

// The code of a built-in number format of the file formats (14 is "dd.mm.yyyy"), or ""
// when the identifier is none of those that matter here.
std::string builtinNumberFormat(int id);

} // namespace rt::automation
