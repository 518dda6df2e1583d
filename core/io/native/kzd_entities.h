#pragma once
#include "core/document/model/document.h"
#include "core/io/native/kzd_reader.h"
#include "core/io/native/kzd_writer.h"

// Entity records ("ENT" with its vertex lines and, for hatches, "HLOOPS"), block definitions
// ("BLOCK") and group names ("GROUP").
namespace kz {

// The "ENT" line, its vertex lines and, for a hatch, the "HLOOPS" block.
void writeEntityRecord(const Entity& e, KzdWriter& w);
void writeBlock(const BlockDef& b, KzdWriter& w);
void writeGroups(const Document& d, KzdWriter& w);

bool readEntity(KzdReadState& st);
bool readHatchLoops(KzdReadState& st);
bool readBlock(KzdReadState& st);
bool readGroup(KzdReadState& st);

} // namespace kz
