#pragma once
#include "core/geometry/alignment/alignment.h"
#include "core/io/native/kzd_reader.h"
#include "core/io/native/kzd_writer.h"

// Horizontal alignments: "ALIGN" with its PI and PVI lines, then "ASPIRAL" (spiral lengths),
// "APROF" (drawn profile and sections) and "APROFX" (profile extensions), each when it has data.
namespace kz {

void writeAlignment(const Alignment& a, KzdWriter& w);

bool readAlignment(KzdReadState& st);
bool readAlignmentSpirals(KzdReadState& st);
bool readAlignmentProfile(KzdReadState& st);
bool readAlignmentExtensions(KzdReadState& st);

} // namespace kz
