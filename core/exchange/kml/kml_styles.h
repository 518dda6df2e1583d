#pragma once
#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "core/document/model/document.h"

// The KML writer's placemarks and their shared styles: a style is written once under an id that
// encodes its parameters, and placemarks refer to it by "#" + id.
namespace kz {

// The state of one export.
struct KmlWriteContext {
    const Document* doc = nullptr;
    std::map<std::string, std::string> styles; // id -> the style's whole text, ids byte-ordered
    std::set<int32_t> markers;                 // point-marker kinds whose icons a KMZ carries
    bool kmz = false;
    std::string layer;     // the layer whose folder is being written
    std::string buffer;    // that folder's placemarks
    int32_t placemarks = 0;
    int64_t skipped = 0;   // vertices left out because they would not convert to longitude/latitude
};

// "%02x%02x%02x%02x" of alpha (limited to 0..255), blue, green, red (each taken modulo 256).
std::string kmlColor(int32_t red, int32_t green, int32_t blue, int32_t alpha);
// The colour text of a palette word 0xAABBGGRR with the given alpha; -1 (no colour) is white.
std::string kmlColorOf(int64_t paletteColor, int32_t alpha);

// Appends "lon,lat,z" ("%.9f,%.9f,%.3f") of a drawing point; false, nothing appended and the
// vertex counted in ctx.skipped, when drawingToGeo fails or gives something not finite.
bool appendKmlCoord(KmlWriteContext& ctx, std::string& out, double x, double y, double z);
// The tuple as a text; empty when it does not convert.
std::string kmlCoord(KmlWriteContext& ctx, double x, double y, double z);

std::string pointStyleUrl(KmlWriteContext& ctx, int32_t marker, int32_t iconColor, int32_t labelColor, double scale,
                          bool labels);
std::string lineStyleUrl(KmlWriteContext& ctx, int32_t color, int32_t lineweight, int32_t fillAlpha, bool outline);
std::string contourStyleUrl(KmlWriteContext& ctx, const Surface& surface, const std::string& prefix, int32_t color,
                            double lineweightMm, const std::string& defaultColor, double defaultWidth);

// A COGO point's placemark, its number labelled when labels are allowed and its style says so.
std::string pointPlacemark(KmlWriteContext& ctx, const CogoPoint& point, bool labelsAllowed);
// Appends zero or one placemark for the entity to ctx.buffer and counts it.
void entityPlacemark(KmlWriteContext& ctx, const Entity& entity);

// "L_" + the layer name, every byte not an ASCII letter or digit made "_".
std::string layerStyleId(const std::string& layer);

} // namespace kz
