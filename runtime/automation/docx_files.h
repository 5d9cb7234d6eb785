#pragma once

// Reading and writing word-processor documents as .docx (Office Open XML) files.

#include "runtime/automation/word_document.h"

#include <cstdint>
#include <filesystem>

namespace rt::automation {

// Reads a .docx file; throws AutomationError when it is missing or no such document (the
// old binary .doc format among them).
WordDocument readDocx(const std::filesystem::path& file);

// Writes the document as a .docx file (whatever the name's extension); throws
// AutomationError when it cannot. A failed write leaves an earlier file as it was.
void writeDocx(const WordDocument& document, const std::filesystem::path& file);

// The RGB colour (0xRRGGBB) of an index of the word processor's palette (1 black, 2 blue,
// ... 16 grey 25 %), 0 for automatic and unknown indexes.
std::uint32_t wordPaletteRgb(int index);

} // namespace rt::automation
