#pragma once
#include "core/geometry/tin/surface.h"
#include "core/io/native/kzd_reader.h"
#include "core/io/native/kzd_writer.h"

// TIN surfaces: "SURF" with its point and triangle lines and the "SURFDEF" definition with its
// breaklines right after them, then one "SURFBND" per boundary and "SURFOPT".
namespace kz {

void writeSurface(const Surface& s, KzdWriter& w);

bool readSurface(KzdReadState& st);
bool readSurfaceBoundary(KzdReadState& st);
bool readSurfaceOptions(KzdReadState& st);

} // namespace kz
