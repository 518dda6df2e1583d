#pragma once
#include "core/document/model/document.h"
#include "core/io/native/kzd_reader.h"
#include "core/io/native/kzd_writer.h"

// Named tables: linetypes ("LTYPE"), layers ("LAYER") and COGO point groups ("PGROUP").
namespace kz {

void writeLinetype(const Linetype& t, KzdWriter& w);
void writeLayer(const Layer& l, KzdWriter& w);
void writePointGroup(const PointGroup& g, KzdWriter& w);

bool readLinetype(KzdReadState& st);
bool readLayer(KzdReadState& st);
bool readPointGroup(KzdReadState& st);

} // namespace kz
