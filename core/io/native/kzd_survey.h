#pragma once
#include "core/document/model/document.h"
#include "core/io/native/kzd_reader.h"
#include "core/io/native/kzd_writer.h"

// COGO points ("PT"), volume definitions ("VOL") and the property memorial data ("MEMO").
namespace kz {

void writePoint(const CogoPoint& p, KzdWriter& w);
void writeVolume(const VolumeRow& v, KzdWriter& w);
void writeMemorial(const MemorialSettings& m, KzdWriter& w);

bool readPoint(KzdReadState& st);
bool readVolume(KzdReadState& st);
bool readMemorial(KzdReadState& st);

} // namespace kz
