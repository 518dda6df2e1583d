#pragma once
#include "core/document/model/document.h"
#include "core/io/native/kzd_reader.h"
#include "core/io/native/kzd_writer.h"

// Paper-space sheets: "SHEET" with its "SVIEW" views and main-plan switches ("SMAINANNO",
// "SMAINLOCK"), and the "SPENTS" groups of paper-space entities written after model space.
namespace kz {

// The sheet, its views and switches; the perimeter entity is written as its position in model space.
void writeSheet(const Document& d, const Sheet& s, KzdWriter& w);
// "SPENTS" and the entity records of every sheet that has paper-space entities.
void writePaperSpaces(const Document& d, KzdWriter& w);

bool readSheet(KzdReadState& st);
bool readSheetView(KzdReadState& st);
bool readMainNotAnnotative(KzdReadState& st);
bool readMainLocked(KzdReadState& st);
bool readPaperSpace(KzdReadState& st);
// After the last line: perimeter positions become the ids of those model-space entities.
void resolvePerimeters(KzdReadState& st);

} // namespace kz
