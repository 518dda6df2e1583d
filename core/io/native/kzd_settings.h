/*
 * Declares the writer and reader of each settings record. Writers leave the document unchanged and
 * append to the KzdWriter, while readers change the document inside KzdReadState.
 */
#pragma once
#include "core/document/model/document.h"
#include "core/io/native/kzd_reader.h"
#include "core/io/native/kzd_writer.h"

// Drawing-wide settings: "SET", "PSACTIVE", "NORM", "META", "LEGEND", "LTSCALE", "DIMCUR",
// "PDMODE", "ANNO" and "HDEF".
namespace kz {

void writeSet(const Document& d, KzdWriter& w);
void writeActivePointStyle(const Document& d, KzdWriter& w);
void writeNorm(const Document& d, KzdWriter& w);
// Writes one record per key, so a document without metadata adds no line.
void writeMeta(const Document& d, KzdWriter& w);
void writeLegend(const Document& d, KzdWriter& w);
void writeLinetypeScale(const Document& d, KzdWriter& w);
void writeCurrentDimStyle(const Document& d, KzdWriter& w);
void writePointDisplay(const Document& d, KzdWriter& w);
void writeAnnotationScales(const Document& d, KzdWriter& w);
void writeHatchDefaults(const Document& d, KzdWriter& w);

bool readSet(KzdReadState& st);
bool readActivePointStyle(KzdReadState& st);
// Of these readers, this one alone can return false, when nothing follows the tag; the others
// accept the record they are given.
bool readNorm(KzdReadState& st);
bool readMeta(KzdReadState& st);
bool readLegend(KzdReadState& st);
bool readLinetypeScale(KzdReadState& st);
bool readCurrentDimStyle(KzdReadState& st);
bool readPointDisplay(KzdReadState& st);
bool readAnnotationScales(KzdReadState& st);
bool readHatchDefaults(KzdReadState& st);

} // namespace kz
