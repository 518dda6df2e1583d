#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/coords/crs_def.h"
#include "core/document/model/document.h"
#include "core/document/model/point_source.h"

// Shapefile import: points and multipoints become COGO points, lines open polylines, polygon
// rings (holes too) closed polylines, with Z where the file has it, else the .dbf's elevation
// column. Coordinates: with a .prj in longitude/latitude, converted into the drawing's system (or
// UTM in the drawing's zone, else the data's zone, which the drawing then takes); with a
// projected .prj, reprojected into a georeferenced drawing's system, or given to a drawing that
// has none; without a .prj (or one that does not read), taken as they are, never guessed from
// their range. Empty shapes (null shapes, points with NaN coordinates, which other writers use
// for an empty point, and multipoints, lines and polygons without points) are skipped and
// counted. Every count, length, part index and offset is checked against the bytes there are: a
// damaged file is refused whole with "arquivo.shp: registro N: what", and the drawing is touched
// only after the whole file has been read. The records are read while a whole record remains in
// the file, whatever file length the header declares (past it, while they keep their numbers);
// a last record cut short ends the reading, and both are said in the notes.
namespace kz {

// The attribute table of a .dbf, every text in UTF-8.
struct DbfTable {
    std::vector<std::string> names;
    std::vector<char> types;
    std::vector<int32_t> widths;
    std::vector<std::vector<std::string>> records;
    int64_t declaredRecords = 0;  // the header's count: not records.size() when the file holds more or fewer
    uint32_t codePage = 0;        // the code page of the language byte the texts were read in (0: none)
    uint32_t unknownCodePage = 0; // a code page the language byte names that the system does not convert
    int64_t undecodedTexts = 0;   // texts that are not text in codePage, read by the rule without one
};

// The text encodings a .cpg names; without one, UTF-8 when the text is valid, else Latin-1.
enum class DbfEncoding { Guess, Utf8, Windows1252, Latin1 };
DbfEncoding dbfEncodingOf(std::string_view cpg);
std::string dbfText(std::string_view bytes, DbfEncoding encoding);

// The code page a .cpg names by number or by a common name ("936", "CP936", "ANSI 1251",
// "OEM 850", "GBK", "BIG5", "88592" for ISO 8859-2, ...); 0 for one it names none by (an
// encoding dbfEncodingOf knows, or nothing known).
uint32_t dbfCpgCodePage(std::string_view cpg);

// The code page a .dbf's language byte (offset 29) names, as dBase and ESRI number the language
// drivers (GDAL reads them alike); 0 when it names none: 0, a value of no driver, or 0x57, which
// says only "the writer's ANSI page" and leaves the rule without a .cpg to hold.
uint32_t dbfLanguageCodePage(uint8_t languageByte);

// False with "name: what" for a table whose header, descriptors or records do not fit its bytes.
// With DbfEncoding::Guess (no .cpg, or one of no known encoding) the texts are read in
// cpgCodePage (the page a .cpg names, which the caller has made sure the system converts), else
// in the code page the language byte names, where it names one the system converts. The whole
// records the file holds are read, past the header's count (a writer that did not update it) or
// short of it (a table cut short).
bool parseDbf(std::string_view bytes, const std::string& name, DbfEncoding encoding, DbfTable& out, std::string& error,
              uint32_t cpgCodePage = 0);

struct ShpImport {
    std::vector<CogoPoint> points;  // numbered
    PointsFrom from;               // the set they came from, which their records keep (no names)
    std::vector<Entity> polylines; // on the layer
    std::string layer;             // "SHP-" + the file's stem, cleaned
    bool setsCrs = false;          // the drawing takes crs
    CrsDef crs;
    bool setsZone = false; // the drawing takes zone and south (UTM on SIRGAS 2000)
    int32_t zone = 0;
    bool south = true;
    bool reprojected = false;
    int32_t pointCount = 0, lineCount = 0, polygonCount = 0;
    int32_t emptyCount = 0;   // empty shapes skipped
    // Points and shapes left out for a coordinate beyond the zone's usable range (withinUtmRange):
    // a shape with one such vertex goes whole, never with that vertex taken away.
    int32_t outOfZone = 0;
    std::string encodingNote; // which text encoding the .dbf was read in, when it was a guess
    // Which coordinate system the coordinates were taken in when the set has no .prj to say it.
    std::string systemNote;
    // What the files said of themselves that their bytes did not bear out, each "file: what":
    // a length or a count in a header that disagrees with the records there are, a last record
    // cut by the end of the file, shapes beyond the .dbf's records.
    std::vector<std::string> notes;
};

// The members' bytes (an empty .dbf, .prj, .cpg or .shx: none) for the drawing doc, which is only
// read. The notes say when the set's files disagree: a .dbf or .shx of another write than the
// .shp (the mark of kz::stampSetMark, where either holds one), an index of another number of
// records or whose entries are not the .shp's records.
bool parseShp(const Document& doc, const std::string& path, std::string_view shp, std::string_view dbf,
              std::string_view prj, std::string_view cpg, ShpImport& out, std::string& error,
              std::string_view shx = {});
// Reads the .shp at the path and its companions beside it (.dbf, .prj, .cpg, .shx, in either
// case), memory running out said as kz::kOutOfMemoryText.
bool parseShpFile(const Document& doc, const std::string& path, ShpImport& out, std::string& error);
// Puts what was read into the drawing; no undo here: the caller pushes it first.
void applyShp(Document& doc, ShpImport&& in);

} // namespace kz
