// A LandXML file from anywhere: read for a drawing that already holds a point, a surface and an
// alignment; a refused file must leave an empty record, an accepted one goes into the drawing,
// and the drawing written out again must read back.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/document/model/document.h"
#include "core/exchange/landxml/coord_geom.h"
#include "core/exchange/landxml/landxml_export.h"
#include "core/exchange/landxml/landxml_import.h"

namespace {

kz::Document startingDrawing() {
    kz::Document doc;
    kz::CogoPoint p;
    p.number = 12;
    doc.points.push_back(p);
    kz::Surface s;
    s.name = "S";
    doc.surfaces.push_back(s);
    kz::Alignment a;
    a.name = "E";
    doc.alignments.push_back(a);
    doc.assignIds();
    return doc;
}

bool validTriangles(const kz::Surface& s) {
    for (int32_t v : s.triangles)
        if (v < 0 || size_t(v) >= s.vertices.size()) return false;
    return s.triangles.size() % 3 == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const kz::ShapeParts shape = kz::readCoordGeom(input, 1);
    if (shape.pis.size() != shape.radii.size() || shape.pis.size() != shape.spirals.size() ||
        shape.pis.size() != shape.exitSpirals.size())
        __builtin_trap();

    kz::Document doc = startingDrawing();
    std::string text = input, error;
    kz::LandXmlImport read;
    if (!kz::parseLandXml(doc, text, "fuzz.xml", read, error)) {
        if (!read.empty() || !read.entities.empty() || error.empty()) __builtin_trap();
        return 0;
    }
    for (const kz::Surface& s : read.surfaces)
        if (!validTriangles(s)) __builtin_trap();
    const size_t points = doc.points.size() + read.points.size();
    kz::applyLandXml(doc, std::move(read));
    if (doc.points.size() != points) __builtin_trap();

    std::string again = kz::landXmlText(doc, -1, "2024-01-01", "00:00:00");
    kz::Document back;
    kz::LandXmlImport reread;
    if (!kz::parseLandXml(back, again, "again.xml", reread, error)) __builtin_trap();
    return 0;
}
