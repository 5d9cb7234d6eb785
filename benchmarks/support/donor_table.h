#pragma once

// The donors that the view and browse benchmarks read: `count` rows of DAVATELJI with
// surnames spread over the whole table ("Horvat17"), loaded once into a database of the
// private server and reused by later runs.

#include "benchmarks/support/bench_database.h"
#include "runtime/data/sql_literal.h"

#include <iostream>
#include <string>
#include <vector>

namespace benchdb {

inline const std::vector<std::string>& donorSurnames() {
    static const std::vector<std::string> surnames = {
        "Horvat",   "Kovacevic", "Babic",    "Maric",   "Juric", "Novak",     "Kovacic", "Knezevic",
        "Vukovic",  "Markovic",  "Petrovic", "Matic",   "Tomic", "Pavlovic",  "Kovac",   "Bozic",
        "Blazevic", "Grgic",     "Pavic",    "Radic",   "Peric", "Filipovic", "Saric",   "Lovric",
        "Vidovic",  "Perkovic",  "Popovic",  "Bosnjak", "Jukic", "Barisic"};
    return surnames;
}

// The surname of donor i.
inline std::string donorSurname(int i) {
    const auto& surnames = donorSurnames();
    return surnames[static_cast<std::size_t>(i) % surnames.size()] + std::to_string(i % 997);
}

// Points the program's tables at the database and fills DAVATELJI with `count` donors unless
// it already holds them; false with a message.
inline bool prepareDonors(const std::string& database, int count) {
    static const std::vector<std::string> names = {"Ivan",   "Ana",  "Marko", "Iva",      "Josip",
                                                   "Marija", "Luka", "Petra", "Tomislav", "Lucija"};
    auto admin = useDatabase(database);
    if (!admin) {
        return false;
    }
    if (DAVATELJI.open()) {
        if (DAVATELJI.records() == count) {
            DAVATELJI.close();
            return true;
        }
        DAVATELJI.close();
    }
    std::cerr << "loading " << count << " donors into " << database << " ...\n";
    if (!makeDatabase(*admin, database)) {
        return false;
    }
    constexpr int batch = 5000;
    for (int first = 1; first <= count; first += batch) {
        std::string sql = "INSERT INTO davatelji (id, oib, prezime, ime, datumr, spol, krvnagrupa, "
                          "mjesto, adresa) VALUES ";
        for (int i = first; i < first + batch && i <= count; ++i) {
            sql += (i == first ? "(" : ",(") + std::to_string(i) + ",NULL," +
                   rt::data::sqlStringLiteral(donorSurname(i)) + "," +
                   rt::data::sqlStringLiteral(names[static_cast<std::size_t>(i) % names.size()]) +
                   "," + std::to_string(60000 + i % 20000) + ",'" + (i % 2 ? "M" : "Z") +
                   "','A+','Zagreb','Ilica " + std::to_string(i % 300) + "')";
        }
        if (!admin->execute(sql)) {
            std::cerr << rt::fileError() << "\n";
            return false;
        }
    }
    const bool loaded = DAVATELJI.open() && DAVATELJI.records() == count;
    DAVATELJI.close();
    return loaded;
}

} // namespace benchdb
