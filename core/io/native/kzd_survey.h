#pragma once
#include "core/document/model/document.h"
#include "core/io/native/kzd_reader.h"
#include "core/io/native/kzd_writer.h"

// COGO points ("PT") and the files they came from ("PSRC", ahead of the points), volume
// definitions ("VOL") and the property memorial data ("MEMO").
//
// "PSRC|n|file|digest|observed|sights": a point source (point_source.h), n counting from 1 in
// the file; observed and sights (a field book's observations, the digests of each as 16
// hexadecimal digits one after the other) are left out where both are empty: for a file other
// than a field book, and in files written before books were known by their observations. A point's
// record ends "|source|name": 0 no file recorded it, -1 a drawing saved before points kept their
// source, n the source of that PSRC record and name the name that file gave it. A point record
// without those two fields (a drawing saved before) reads as kSourceUnknown.
namespace kz {

void writePointSources(const Document& d, KzdWriter& w);
void writePoint(const Document& d, const CogoPoint& p, KzdWriter& w);
void writeVolume(const VolumeRow& v, KzdWriter& w);
void writeMemorial(const MemorialSettings& m, KzdWriter& w);

bool readPointSource(KzdReadState& st);
bool readPoint(KzdReadState& st);
bool readVolume(KzdReadState& st);
bool readMemorial(KzdReadState& st);

} // namespace kz
