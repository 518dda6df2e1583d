#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/coords/crs_def.h"
#include "core/document/model/document.h"
#include "core/document/model/point_source.h"

// LandXML 1.x import: TIN surfaces (faces, or points then triangulated, with breaklines and
// boundaries), COGO points and their groups, alignments from their coordinate geometry with their
// profiles, plan features and parcels. The file is read whole into a fresh record first; the
// drawing is touched only when the record holds something, in one step.
namespace kz {

// What one LandXML file brings, ready to go into a drawing.
struct LandXmlImport {
    struct Group {
        std::string name;
        std::vector<int32_t> numbers;
    };
    struct Placed {
        Entity entity;
        int32_t layerColor = 7; // given to the entity's layer when it has to be made
    };
    std::vector<Surface> surfaces;     // built, styled, with their contours; replace equal names
    std::vector<CogoPoint> points;     // numbered against the drawing they were read for
    PointsFrom from;                   // the file and each CgPoint's name, which their records keep
    uint64_t renumbered = 0;           // of them, named by a number already held: given another
    std::vector<Group> groups;         // one per CgPoints element with a name and points
    std::vector<Alignment> alignments; // elements rebuilt; an empty name is given on arrival
    std::vector<Placed> entities;      // boundaries, plan features, parcels and their labels
    int32_t features = 0;              // plan features and parcels
    bool hasCrs = false;               // the file names a coordinate system by an EPSG code we know
    CrsDef crs;
    std::vector<std::string> notes; // "file:line: what" of what was skipped, one per kind

    bool empty() const { return surfaces.empty() && points.empty() && alignments.empty() && features == 0; }
};

// Reads LandXML text (as it came from the file; it is changed in place: made UTF-8 and stripped of
// namespace prefixes) for the drawing `doc`, which is only looked at. `name` leads the messages.
// False with "name:line: what" for a damaged file (an element cut off), or with
// "nenhuma superficie, ponto, eixo ou feicao no LandXML" when nothing was found.
bool parseLandXml(const Document& doc, std::string& text, const std::string& name, LandXmlImport& out,
                  std::string& error);

// The same for a file at a UTF-8 path; "nao foi possivel abrir " and the path when it cannot be read.
bool parseLandXmlFile(const Document& doc, const std::string& path, LandXmlImport& out, std::string& error);

// Puts what was read into the drawing: surfaces and alignments replace those of the same name,
// points and entities are added, groups merged, and the coordinate system is set through
// setDrawingCrs when the drawing had no UTM zone. No undo here: the caller pushes it first.
void applyLandXml(Document& doc, LandXmlImport&& in);

} // namespace kz
