#pragma once
#include <string>
#include <string_view>

#include "core/document/model/dim_style.h"
#include "core/document/model/point_style.h"
#include "core/document/model/surface_style.h"
#include "core/io/native/kzd_reader.h"
#include "core/io/native/kzd_writer.h"

// Surface, point and dimension style records ("STYLE", "PSTYLE", "DIMSTYLE"). The style file
// writes and reads the first two through the same functions.
namespace kz {

// The "STYLE" line without its line feed.
std::string formatStyleRecord(const SurfaceStyle& style);
// Fills `style` (holding the defaults) from a "STYLE" line; false when the line has fewer than 14
// fields, another tag or an empty name.
bool parseStyleRecord(std::string_view line, SurfaceStyle& style);
std::string formatPointStyleRecord(const PointStyle& style);
bool parsePointStyleRecord(std::string_view line, PointStyle& style);
// The same lines appended to a writer (without their line feed).
void writeStyleRecord(const SurfaceStyle& style, KzdWriter& w);
void writePointStyleRecord(const PointStyle& style, KzdWriter& w);

void writeDimStyle(const DimStyle& s, KzdWriter& w);

bool readSurfaceStyle(KzdReadState& st);
bool readPointStyle(KzdReadState& st);
bool readDimStyle(KzdReadState& st);

} // namespace kz
