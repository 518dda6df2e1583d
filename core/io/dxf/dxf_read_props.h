#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/document/model/entity.h"
#include "core/document/model/linetype.h"
#include "core/document/records/sheet_view.h"
#include "core/geometry/base/coordinate_range.h"
#include "core/io/dxf/dxf_codes.h"

// What a DXF reader takes from the header, the LTYPE and LAYER tables, paper-space viewports and
// the properties every entity shares.
namespace kz {

// Largest coordinate, radius, height or scale an entity may carry: the program's range. Beyond
// it (or not finite) the entity is discarded rather than admitted into the drawing.
inline constexpr double kDxfCoordinateLimit = kCoordinateLimit;

// True when v is finite and |v| < kDxfCoordinateLimit.
bool dxfValueOk(double v);
// The entity is within the program's range (kz::entityInRange).
bool dxfEntityOk(const Entity& e);

// The nearest of nine reference colours to a 24-bit RGB value (7 for one darker than 40 in
// every channel).
int32_t dxfTrueColorIndex(int32_t rgb);

// Layer (8), colour (62, else true colour 420), linetype (6), linetype scale (48) and
// lineweight (370) of an object's pairs, written into e; a later pair wins.
void applyDxfCommonProperties(const std::vector<DxfPair>& pairs, Entity& e);

// The layer an object names: group 8, "0" when empty or absent.
std::string dxfLayerOf(const std::vector<DxfPair>& pairs);

// Header variables the drawing takes.
struct DxfHeader {
    double linetypeScale = 0; // taken only when greater than 0
    bool hasPointMode = false;
    int32_t pointMode = 0; // marker kind 0..7
    double pointSize = 0;  // 0: no change; negative: percent of the screen
    DxfCodepage codepage = DxfCodepage::Cp1252;
    uint32_t codePage = 0; // another Windows code page the header names, read where the system has it
};
// Reads the $ variables of the HEADER section's object (pairs after the section name).
void readDxfHeader(const std::vector<DxfPair>& pairs, DxfHeader& header);
// Marker kind for a $PDMODE value.
int32_t dxfPointMarker(int32_t pdmode);

// A LAYER table entry as read.
struct DxfLayerEntry {
    std::string name;
    int32_t color = 7; // colour index 1..255
    bool on = true;
    bool locked = false;
    int32_t lineweight = -3;
    std::string linetype; // empty: keep the layer's
};
// False when the entry is to be ignored (no name).
bool readDxfLayer(const std::vector<DxfPair>& pairs, DxfLayerEntry& out);
// False when the entry is to be ignored (no name, BYBLOCK, BYLAYER).
bool readDxfLinetype(const std::vector<DxfPair>& pairs, Linetype& out);

// A paper-space VIEWPORT as a sheet view; false when it is the sheet itself (id 1), smaller
// than 1 in width or height or without a view height. x, y receive the view's left and top
// edge in the file's paper units (y up); `number` is the view's position in the list, from 1.
bool readDxfViewport(const std::vector<DxfPair>& pairs, int32_t number, SheetView& out);

} // namespace kz

namespace kz {

struct Document;

// Counters of one read.
struct DxfCounts {
    int32_t added = 0;      // entities admitted into the drawing
    int32_t discarded = 0;  // left out for invalid coordinates
    int32_t paper = 0;      // paper-space objects left out
    int32_t cogo = 0;       // COGO points made from block attributes
    int32_t renumbered = 0; // of them, those whose PN another point held: given another number
    int32_t invisible = 0;  // invisible objects left out
    int32_t outside = 0;    // objects outside every section (a damaged file), left out
    // Objects the drawing has no way to hold, left out: by the file's name of their type
    // ("LEADER", "MULTILEADER", ...), in the drawing and in its blocks alike; and objects of a
    // type it holds that gave no geometry ("LWPOLYLINE" of one vertex, "MTEXT" of no text).
    std::map<std::string, int32_t> leftOut, empty;
    // Top-level DIMENSION and INSERT objects whose block the file does not define, left out.
    std::map<std::string, int32_t> withoutBlock;
    // A file that ends before its EOF object: the section it ended in (empty when every section
    // was closed) and the line it ended at; 0 when the file was whole.
    std::string endedInSection;
    int64_t endedAtLine = 0;
    // The object that end cut, left out: "LWPOLYLINE da linha 22"; empty when none was.
    std::string cutObject;
};

// Adds e to the drawing when dxfEntityOk, else counts it as discarded.
void acceptDxfEntity(Document& doc, Entity e, DxfCounts& counts);

} // namespace kz
