#pragma once
#include "core/document/model/document.h"
#include "core/io/native/kzd_reader.h"
#include "core/io/native/kzd_writer.h"

// Drawing-wide profile and section styles ("PRFSTYLE", "SCALES", "SECSTYLE"), corridors with
// their regions ("CORR", "CORRREG") and structural members ("STRUCT").
namespace kz {

void writeProfileStyle(const Document& d, KzdWriter& w);
void writeScales(const Document& d, KzdWriter& w);
void writeSectionStyle(const Document& d, KzdWriter& w);
void writeCorridor(const Corridor& c, KzdWriter& w);
void writeStructMember(const StructMember& m, KzdWriter& w);

bool readProfileStyle(KzdReadState& st);
bool readScales(KzdReadState& st);
bool readSectionStyle(KzdReadState& st);
bool readCorridor(KzdReadState& st);
bool readCorridorRegion(KzdReadState& st);
bool readStructMember(KzdReadState& st);

} // namespace kz
