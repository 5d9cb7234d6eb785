/*
 * Builds, once, the table of shipped column layouts that lists and data views look up by layout
 * key. Shared column definitions are combined into per-list column vectors inside layouts(),
 * several by extending a copy of a base vector with extra columns. listLayouts() keeps the result
 * in a function-local static that every caller shares. The prefixed keys have the form that
 * layoutKeyOf() gives a report code; the plain-text keys belong to lists printed from other
 * windows.
 */
#include "reports/lists/list_layouts.h"

namespace reports {

namespace {

using enum ColumnKind;

// Columns that many lists share, fitted to what they usually hold. Numbers that name a row
// (running numbers, codes) stand at the left like the texts beside them; only quantities are
// right-aligned.
const ShippedColumn rowNumber{"Rb.", 5, Code};
// The second value is the width the column is fitted to; the plain text columns below leave the
// kind out.
const ShippedColumn donorNumber{"Br. davatelja", 6, Code};
const ShippedColumn fullName{"Prezime i ime", 28};
const ShippedColumn surname{"Prezime", 16};
const ShippedColumn firstName{"Ime", 12};
const ShippedColumn oib{"OIB", 11, Code};
// The birthday list declares its own date-of-birth column inline without the Date kind instead of
// reusing this one.
const ShippedColumn born{"Datum rođenja", 10, Date};
const ShippedColumn sex{"Spol", 2};
const ShippedColumn bloodGroup{"Krvna grupa", 3};
const ShippedColumn address{"Adresa", 26};
const ShippedColumn place{"Mjesto", 18};
const ShippedColumn telephone{"Telefon", 14};
const ShippedColumn mobile{"Mobitel", 14};
// The only shared Total column; other counts in the layouts (age, serial number, award counts) are
// declared inline as Number.
const ShippedColumn donations{"Broj davanja", 5, Total};
const ShippedColumn organisation{"Organizacija", 26};
const ShippedColumn organisationPlace{"Mjesto org.", 18};
const ShippedColumn driveNumber{"Akcija", 6, Code};
const ShippedColumn driveName{"Opis akcije", 26};
const ShippedColumn siteNumber{"Br. davališta", 5, Code};
const ShippedColumn siteName{"Davalište", 24};
// The first data column of the register lists, right after the row number.
const ShippedColumn code{"Šifra", 5, Code};

// Builds the whole table on each call; listLayouts() calls it only once.
std::vector<ShippedLayout> layouts() {
    // The ten donor columns that several donor lists start from; byStatus and the with() calls
    // extend copies of it.
    const std::vector<ShippedColumn> person = {rowNumber,  fullName, oib,   born,      sex,
                                               bloodGroup, address,  place, telephone, mobile};
    // Takes the base vector by value, so each call appends to its own copy and the base stays as
    // declared for the next list. Example: with(person, {donations}) gives person's 10 columns
    // plus donations, 11 in all.
    const auto with = [](std::vector<ShippedColumn> columns,
                         std::initializer_list<ShippedColumn> more) {
        columns.insert(columns.end(), more);
        return columns;
    };
    // Used by both the status list and the blood group list: person, a one-character mark and
    // donations, 12 columns.
    const std::vector<ShippedColumn> byStatus = with(person, {{"Oznaka", 1}, donations});
    // The donor columns of the award lists, which each award layout extends with its own columns.
    const std::vector<ShippedColumn> awardPerson = {rowNumber, donorNumber,  fullName,
                                                    oib,       born,         address,
                                                    place,     organisation, organisationPlace};
    const std::vector<ShippedColumn> donationsByDay = {
        rowNumber,   surname,   firstName,  born,    sex, bloodGroup, {"Datum davanja", 10, Date},
        driveNumber, driveName, siteNumber, siteName};
    // Eight columns: the row number, then the seven settlement columns in the order of the
    // register lists' settlement select list, since the result copy puts the row number before the
    // selected columns. Both settlement lists use it.
    const std::vector<ShippedColumn> settlements = {rowNumber,
                                                    code,
                                                    {"PTT", 5, Code},
                                                    {"Naselje", 24},
                                                    {"Šifra općine", 5, Code},
                                                    {"Općina", 20},
                                                    {"Šifra županije", 2, Code},
                                                    {"Županija", 24}};
    // The columns shared by the two date control lists; the donation one appends the drive number.
    const std::vector<ShippedColumn> wrongDates = {
        {"Id", 7, Code}, donorNumber, {"Prezime i ime, OIB", 40}, {"Datum", 10, Date}};

    // Each entry pairs a key with its columns in the order the cells arrive in the list's rows;
    // the register layouts, for instance, follow their statements' select lists.
    return {
        // Donors.
        {"Solvara_DAV_DATUMR", with(person, {donations})},
        {"Solvara_DAV_RODENDANI",
         {rowNumber,
          fullName,
          oib,
          {"Datum rođenja", 10},
          {"Godine", 3, Number},
          sex,
          address,
          place,
          telephone,
          mobile,
          donations}},
        {"Solvara_DAV_SPOL", with(person, {donations})},
        {"Solvara_DAV_PREB", with(person, {{"Šifra naselja", 5, Code}, donations})},
        {"Solvara_DAV_MJESTOR",
         {rowNumber, fullName, oib, born, sex, bloodGroup, address, place, organisation,
          donations}},
        {"Solvara_DAV_OZN", byStatus},
        {"Solvara_DAV_KRVNA_GRUPA", byStatus},
        {"Solvara_DAV_BROJ_DAV",
         {rowNumber, fullName, oib, born, sex, bloodGroup, address, place, donations}},
        // Donations.
        {"Solvara_DAV_KARTICA",
         {rowNumber, {"Datum davanja", 10, Date}, driveNumber, driveName, siteNumber, siteName}},
        {"Solvara_DAV_DATUM", donationsByDay},
        {"Solvara_DAV_PRVO_DAVANJE_PER",
         {rowNumber,
          surname,
          firstName,
          born,
          sex,
          bloodGroup,
          {"Prvo davanje", 10, Date},
          driveNumber,
          driveName,
          siteNumber,
          siteName}},
        {"Solvara_DAV_AKCIJA",
         {rowNumber, surname, firstName, born, address, place, sex, bloodGroup, siteNumber,
          siteName}},
        {"Solvara_DAV_BROJ_DAV_ZA",
         {rowNumber, fullName, born, sex, bloodGroup, address, place, {"Redni broj", 5, Number}}},
        // Awards.
        {"Solvara_PRIZNANJA_KAND", with(awardPerson, {donations,
                                                      {"Za broj davanja", 5, Number},
                                                      {"Primio", 2},
                                                      {"Ukupno davanja", 5, Number}})},
        {"Solvara_PRIZNANJA_PRED", with(awardPerson, {{"Datum primitka", 10, Date}})},
        {"Solvara_PRIZNAJA_DOL", with(awardPerson, {donations})},
        {"Solvara_kontrola_priznanja",
         {rowNumber,
          donorNumber,
          fullName,
          oib,
          born,
          address,
          place,
          organisation,
          donations,
          {"Oznaka priznanja", 2}}},
        // Code registers.
        {"Solvara_MJESTA_SVA", settlements},
        {"Solvara_MJESTA_ZUP", settlements},
        {"Solvara_ORGANIZACIJE", {rowNumber, code, {"Naziv", 30}, address, place, {"Opis", 30}}},
        {"Solvara_OPCINE", {rowNumber, code, {"Općina", 24}}},
        {"Solvara_ZUPANIJE", {rowNumber, code, {"Županija", 30}}},
        {"Solvara_DAVALISTA", {rowNumber, code, {"Davalište", 30}, address, place}},
        // Drives.
        {"Solvara_AKCIJA_POZIV",
         {rowNumber, donorNumber, fullName, oib, address, place, organisation, organisationPlace}},
        // Controls.
        {"Solvara_KRIVIDATUMI",
         {rowNumber,
          donorNumber,
          fullName,
          oib,
          born,
          bloodGroup,
          sex,
          address,
          place,
          {"Zadnje davanje", 10, Date},
          {"Zabrana do", 10, Date},
          {"Mjeseci zabrane", 2, Number}}},
        {"Solvara_kontrola_datuma_davanja", with(wrongDates, {driveNumber})},
        {"Solvara_kontrola_datuma_priznanja", wrongDates},
        // The lists of other windows: the donations of a drive and the donors whose dates
        // could not be updated (the drive's processing window), the SMS invitations of a
        // drive. Their dates arrive written out.
        {"Ispis po akciji",
         {rowNumber,
          donorNumber,
          fullName,
          {"Mjesto i adresa", 40},
          {"Datum", 10},
          {"Odbijen", 2}}},
        {"Greske azuriranje datuma", {{"Davatelj", 50}}},
        {"Ispis slanja SMS",
         {rowNumber,
          donorNumber,
          fullName,
          place,
          address,
          {"Ispravan", 2},
          mobile,
          {"Datum slanja", 10},
          {"Poslano", 2},
          {"Id poruke", 20}}},
    };
}

} // namespace

const std::vector<ShippedLayout>& listLayouts() {
    // Initialised on the first call (thread-safe for a function-local static) and kept until
    // program exit, so the returned reference stays valid.
    static const std::vector<ShippedLayout> all = layouts();
    return all;
}

} // namespace reports
