#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/imagery/tiff/tiff_source.h"

// The first image directory of a TIFF or BigTIFF file and the values of its tags: what the image
// reader and the elevation-model reader share.
namespace kz {

struct TiffEntry {
    uint16_t type = 0;
    uint64_t count = 0;
    uint64_t offset = 0; // of the value data in the file (the entry's own field when it fits there)
};

struct TiffDirectory {
    TiffSource* source = nullptr;
    bool bigEndian = false;
    bool bigTiff = false;
    std::map<uint32_t, TiffEntry> entries; // by tag; a later entry of one tag replaces the earlier
    // Tags whose values the directory places past the end of the file (a file cut short): left
    // out of entries, as if absent, and said (tiffTagsOutsideNote).
    std::vector<uint32_t> tagsOutside;

    // The unsigned number of n bytes (1..8) at the offset in the file's byte order; 0 when they do
    // not lie wholly inside the file.
    uint64_t number(uint64_t offset, int n) const;
};

// Bytes per value of a field type 1..18; 0 for the types never read (13 to 15, unknown ones).
int tiffTypeSize(uint16_t type);

// Reads the header and the first directory. False with "arquivo TIFF curto", "nao e TIFF",
// "versao de TIFF desconhecida", "TIFF sem imagem" or "TIFF corrompido".
bool readTiffDirectory(TiffSource& source, TiffDirectory& dir, std::string& error);

// "" when every tag's values lie in the file, else "N tag(s) com valores fora do arquivo
// ignorada(s) (34735, 34737)": what a reader adds to its notes.
std::string tiffTagsOutsideNote(const TiffDirectory& dir);

// The tag's values as doubles (rationals divided out, 0 over 0 as 0); empty when the tag is
// absent, unreadable or its count is 0 or above 67,108,864.
std::vector<double> tiffTagValues(const TiffDirectory& dir, uint32_t tag);
// The first value, or the default.
double tiffTagNumber(const TiffDirectory& dir, uint32_t tag, double fallback);
// The tag's raw bytes (count x type size); empty when absent or unreadable.
std::vector<uint8_t> tiffTagBytes(const TiffDirectory& dir, uint32_t tag);

} // namespace kz
