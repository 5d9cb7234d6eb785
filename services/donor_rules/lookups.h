#pragma once

// The fetch of one county, drive or donor by its number into the calling thread's record
// buffer. The caller has opened the table. When there is no such row a message says so; the
// caller learns of it through the runtime's error code (35), which the message leaves as it
// was, and the buffer holds the number in its key field.

#include <cstdint>

// ZUPANIJE by ZUP:KSIFRAZUPANIJE; "Županija pod šifrom N ne postoji".
void GET_ZUPANIJA(std::int32_t sifraZupanije);
// AKCIJE by AKC:PRIMARY; "Akcija pod šifrom N ne postoji".
void GET_AKCIJA(std::int32_t idAkcije);
// DAVATELJI by DA:PRIMARY; "Davatelj sa šifrom N ne postoji.".
void GET_DAVATELJ(std::int32_t sifraDavatelja);
