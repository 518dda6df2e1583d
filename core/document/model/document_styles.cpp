/*
 * Looks styles up by exact name and adds new ones. The find methods return null for an unknown
 * name, while the methods that return a style by reference fall back on the first one or, for an
 * empty list, on a default, so callers get a style in either case. applySurfaceStyle copies the
 * chosen style's values into the surface itself, so it has to be called again before a later
 * change of the style shows in those fields.
 */
#include "core/document/model/document.h"

namespace kz {

DimStyle* Document::findDimStyle(const std::string& name) {
    for (DimStyle& s : dimStyles)
        if (s.name == name) return &s;
    return nullptr;
}

const DimStyle& Document::dimStyleOf(const Entity& e) const {
    if (dimStyles.empty()) return defaultDimStyle();
    if (!e.dimStyle.empty())
        for (const DimStyle& s : dimStyles)
            if (s.name == e.dimStyle) return s;
    return dimStyles.front();
}

DimStyle& Document::currentDimStyle() {
    // The list must not be empty from here on, or front() below would have nothing to return.
    if (dimStyles.empty()) dimStyles.push_back(DimStyle{});
    if (DimStyle* s = findDimStyle(currentDimStyleName)) return *s;
    return dimStyles.front();
}

PointStyle* Document::findPointStyle(const std::string& name) {
    for (PointStyle& s : pointStyles)
        if (s.name == name) return &s;
    return nullptr;
}

SurfaceStyle* Document::findSurfaceStyle(const std::string& name) {
    for (SurfaceStyle& s : surfaceStyles)
        if (s.name == name) return &s;
    return nullptr;
}

const SurfaceStyle& Document::surfaceStyleOf(const Surface& surface) const {
    for (const SurfaceStyle& s : surfaceStyles)
        if (s.name == surface.styleName) return s;
    return surfaceStyles.empty() ? defaultSurfaceStyle() : surfaceStyles.front();
}

void Document::applySurfaceStyle(Surface& s) const {
    const SurfaceStyle& st = surfaceStyleOf(s);
    s.showContours = st.showContours;
    s.showTriangles = st.showTriangles;
    s.showElevationColours = st.showElevationColours;
    s.showBorder = st.showBorder;
    s.minorInterval = st.minorInterval;
    s.majorInterval = st.majorInterval;
    s.smoothingPasses = st.smoothingPasses;
    s.labelMinorContours = st.labelMinorContours;
    // A spacing of 1.0 or less is replaced: 100 stays 100, while 0 becomes 150.
    s.labelSpacing = st.labelSpacing > 1.0 ? st.labelSpacing : 150.0;
}

// The name is not checked against the list; with two styles of one name, findSurfaceStyle and
// surfaceStyleOf return the one added first.
void Document::addSurfaceStyle(const std::string& name, bool contours, double minorInterval, double majorInterval,
                               bool elevationMap, bool triangles, int32_t colorScheme, int32_t elevationBands) {
    SurfaceStyle s;
    s.name = name;
    s.showContours = contours;
    s.minorInterval = minorInterval;
    s.majorInterval = majorInterval;
    s.showElevationColours = elevationMap;
    s.showTriangles = triangles;
    s.colorScheme = colorScheme;
    s.elevationBands = elevationBands;
    surfaceStyles.push_back(std::move(s));
}

void Document::addPointStyle(const std::string& name, int32_t marker, double size, int32_t markerColor, bool number,
                             bool elevation, bool description, const std::string& descriptionKeys) {
    PointStyle s;
    s.name = name;
    s.marker = marker;
    s.size = size;
    s.markerColor = markerColor;
    s.showNumber = number;
    s.showElevation = elevation;
    s.showDescription = description;
    s.descriptionKeys = descriptionKeys;
    pointStyles.push_back(std::move(s));
}

} // namespace kz
