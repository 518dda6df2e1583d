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
//
// "PMARK|n|count|sigmaE|sigmaN|sigmaH|station|receiver|antenna|antenna height|first|last": what a
// survey measured of a point (point_mark.h), n counting from 1 in the file, ahead of the points.
// A point's record then ends "|mark": 0 none, n that PMARK record. A drawing saved before points
// held their marks kept them under the point's number in its properties ("SIG:", "RINEX:"): they
// are given to their points once the file is read (takeNumberedMarks), and said where a number
// answers to more than one point.
namespace kz {

void writePointSources(const Document& d, KzdWriter& w);
void writePointMarks(const Document& d, KzdWriter& w);
void writePoint(const Document& d, const CogoPoint& p, KzdWriter& w);
void writeVolume(const VolumeRow& v, KzdWriter& w);
void writeMemorial(const MemorialSettings& m, KzdWriter& w);

bool readPointSource(KzdReadState& st);
bool readPointMark(KzdReadState& st);
// The marks the file kept under point numbers, given to their points; at the end of the read.
void takeNumberedMarks(KzdReadState& st);
bool readPoint(KzdReadState& st);
bool readVolume(KzdReadState& st);
bool readMemorial(KzdReadState& st);

} // namespace kz
