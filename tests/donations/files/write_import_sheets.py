"""Writes the spreadsheets of the import scenario into the folder given: a list of donations
(lista.xlsx, one refusal written " ne "), a long one of 1,200 donors Dugi0001 to Dugi1200
(duga.xlsx), one whose "Dao krv" is neither DA nor NE (dao_krv.xlsx), one with values the
reading cannot take (vrijednosti.xlsx: a day that April lacks, a birth date after today, "Dao
krv" DA? and Dan 2), a list saved with semicolons whose titles quote "Prezime, ime"
(tocka_zarez.csv), a workbook whose
only sheet is empty (prazna.xlsx) and a file that only bears the name of a workbook
(pokvarena.xlsx)."""
import datetime
import sys

from openpyxl import Workbook

folder = sys.argv[1]

book = Workbook()
sheet = book.active
sheet.title = "Davanja"
sheet.append(["Rb", "Datum", "JMBG", "Prezime", "Ime", "Datum rođenja", "", "Broj",
              "Grupa", "Rh", "Ulica", "Broj", "", "Mjesto", "Dao", "", "Davalište"])
drive = datetime.date(2024, 3, 5)
sheet.append([1, drive, "0105980330001", "Horvat", "Ana", datetime.date(1980, 5, 1), None, 25,
              "A", "+", "Ilica", "1", None, "Čakovec", "DA", None, "Dom zdravlja Čakovec"])
sheet.append([2, drive, None, "Kovač", "Ivan", datetime.date(1990, 2, 3), None, 10, "O", "-",
              "Trg", "2", None, "Čakovec", "DA", None, "Dom zdravlja Čakovec"])
sheet.append([3, drive, None, "Babić", "Marko", datetime.date(1985, 7, 12), None, 3, "B", "+", "Vinogradska",
              None, None, "Čakovec", " ne ", None, "Mobilna jedinica"])
book.save(folder + "/lista.xlsx")

long_book = Workbook()
long_sheet = long_book.active
long_sheet.title = "Davanja"
long_sheet.append(["Rb", "Datum", "JMBG", "Prezime", "Ime", "Datum rođenja", "", "Broj",
                   "Grupa", "Rh", "Ulica", "Broj", "", "Mjesto", "Dao", "", "Davalište"])
for n in range(1, 1201):
    long_sheet.append([n, drive, None, "Dugi%04d" % n, "Ana", datetime.date(1980, 5, 1), None, 7,
                       "A", "+", "Ilica", str(n), None, "Čakovec", "DA", None,
                       "Dom zdravlja Čakovec"])
long_book.save(folder + "/duga.xlsx")

answers = Workbook()
answers_sheet = answers.active
answers_sheet.title = "Davanja"
answers_sheet.append(["Rb", "Datum", "JMBG", "Prezime", "Ime", "Datum rođenja", "", "Broj",
                      "Grupa", "Rh", "Ulica", "Broj", "", "Mjesto", "Dao", "", "Davalište"])
answers_sheet.append([1, drive, None, "Horvat", "Ana", datetime.date(1980, 5, 1), None, 26, "A",
                      "+", "Ilica", "1", None, "Čakovec", "Možda", None, "Dom zdravlja Čakovec"])
answers.save(folder + "/dao_krv.xlsx")

values = Workbook()
values_sheet = values.active
values_sheet.title = "Davanja"
values_sheet.append(["Rb", "Datum", "JMBG", "Prezime", "Ime", "Datum rođenja", "", "Broj",
                     "Grupa", "Rh", "Ulica", "Broj", "", "Mjesto", "Dao", "", "Davalište"])
for n, (born, answer) in enumerate([("31.04.1980", "DA"), (datetime.date(2099, 1, 1), "DA"),
                                    (datetime.date(1980, 5, 1), "DA?"),
                                    (datetime.date(1980, 5, 1), "Dan 2")], start=1):
    values_sheet.append([n, drive, None, "Horvat", "Ana", born, None, 26, "A", "+", "Ilica", "1",
                         None, "Čakovec", answer, None, "Dom zdravlja Čakovec"])
values.save(folder + "/vrijednosti.xlsx")

with open(folder + "/tocka_zarez.csv", "w", encoding="utf-8", newline="") as semicolons:
    semicolons.write('Rb;Datum;JMBG;"Prezime, ime";Ime;Datum rođenja;;Broj;Grupa;Rh;Ulica;Broj;;'
                     'Mjesto;Dao;;Davalište\r\n')
    semicolons.write("1;05.03.2024;;Horvat;Ana;01.05.1980;;26;A;+;Ilica;1;;Čakovec;DA;;"
                     "Dom zdravlja Čakovec\r\n")

empty = Workbook()
empty.save(folder + "/prazna.xlsx")

with open(folder + "/pokvarena.xlsx", "wb") as broken:
    broken.write(b"this is no workbook\n")
