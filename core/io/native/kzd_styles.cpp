/*
 * Turns surface, point and dimension styles into records and back. For surface and point styles,
 * the functions working on a single line and those working on KzdReadState share one parser, so
 * both apply the same limits and fallbacks. The first valid record of a kind empties that table of
 * presets in the document, and later ones add to it. Dimension styles are also matched by name, so
 * a repeated name replaces the earlier style.
 */
#include "core/io/native/kzd_styles.h"

#include <algorithm>
#include <vector>

namespace kz {

namespace {

int32_t clampInt(int32_t v, int32_t lo, int32_t hi) { return std::clamp(v, lo, hi); }

// Splits a line after dropping its CRs. The fields are views into the line or into scratch, so
// both must outlive the result; that is why the caller owns scratch.
std::vector<std::string_view> fieldsOf(std::string_view line, std::string& scratch) {
    if (line.find('\r') != std::string_view::npos) {
        scratch.clear();
        for (char c : line)
            if (c != '\r') scratch += c;
        line = scratch;
    }
    std::vector<std::string_view> f;
    splitFields(line, f);
    return f;
}

bool parseStyleFields(const std::vector<std::string_view>& f, SurfaceStyle& s) {
    // The test comes before the first assignment, so a refused record leaves s untouched.
    if (f.size() < 14 || f[0] != "STYLE" || f[1].empty()) return false;
    s.name = std::string(f[1]);
    s.showContours = fieldFlag(f[2]);
    s.showTriangles = fieldFlag(f[3]);
    s.showElevationColours = fieldFlag(f[4]);
    s.showBorder = fieldFlag(f[5]);
    s.labelMajorContours = fieldFlag(f[6]);
    s.minorInterval = fieldReal(f[7]);
    s.majorInterval = fieldReal(f[8]);
    s.minorColor = fieldInt(f[9]);
    s.majorColor = fieldInt(f[10]);
    s.colorScheme = fieldInt(f[11]);
    s.elevationBands = fieldInt(f[12]);
    s.labelHeight = fieldReal(f[13]);
    if (f.size() >= 15) s.reliefShading = std::clamp(fieldReal(f[14]), 0.0, 3.0);
    // These eleven fields are taken together. A record of 15 to 25 fields gives just the relief
    // shading, and the rest keep the values s came in with.
    if (f.size() >= 26) {
        s.smoothingPasses = clampInt(fieldInt(f[15]), 0, 3);
        const double minorLw = fieldReal(f[16]), majorLw = fieldReal(f[17]);
        // A weight of zero, below zero or unreadable becomes the usual one for its kind of
        // contour.
        s.minorLineweightMm = minorLw > 0 ? minorLw : 0.18;
        s.majorLineweightMm = majorLw > 0 ? majorLw : 0.35;
        s.contourLabelDecimals = fieldInt(f[18]);
        const double spacing = fieldReal(f[19]);
        // A spacing under 5 is replaced, not raised to 5: 4.9 becomes 150, while 5 stays 5.
        s.labelSpacing = spacing < 5 ? 150.0 : spacing;
        s.labelMinorContours = fieldFlag(f[20]);
        s.triangleColor = fieldInt(f[21]);
        s.borderColor = fieldInt(f[22]);
        s.showVertexElevations = fieldFlag(f[23]);
        s.vertexElevationDecimals = fieldInt(f[24]);
        s.elevationMapOpacity = std::clamp(fieldReal(f[25]), 0.1, 1.0);
    }
    // Runs for records of either length, so neither interval leaves here as zero or negative.
    if (s.minorInterval <= 0) s.minorInterval = 1;
    if (s.majorInterval <= 0) s.majorInterval = 5;
    return true;
}

bool parsePointStyleFields(const std::vector<std::string_view>& f, PointStyle& s) {
    if (f.size() < 13 || f[0] != "PSTYLE" || f[1].empty()) return false;
    s.name = std::string(f[1]);
    s.marker = clampInt(fieldInt(f[2]), 0, 7);
    const double size = fieldReal(f[3]);
    s.size = size > 0 ? size : 7.0;
    s.markerColor = fieldInt(f[4]);
    s.showNumber = fieldFlag(f[5]);
    s.showElevation = fieldFlag(f[6]);
    s.showDescription = fieldFlag(f[7]);
    s.elevationDecimals = clampInt(fieldInt(f[8]), 0, 6);
    s.textHeight = fieldReal(f[9]);
    s.numberColor = fieldInt(f[10]);
    s.elevationColor = fieldInt(f[11]);
    s.descriptionColor = fieldInt(f[12]);
    // Absent fields are reset here, so parsing into a style already in use does not keep its old
    // keys or unit.
    s.descriptionKeys = f.size() >= 14 ? std::string(f[13]) : std::string();
    s.sizeUnit = f.size() >= 15 ? clampInt(fieldInt(f[14]), 0, 2) : 0;
    return true;
}

} // namespace

std::string formatStyleRecord(const SurfaceStyle& s) {
    KzdWriter w;
    writeStyleRecord(s, w);
    // A member of a local is not moved on return by itself; without std::move the text would be
    // copied.
    return std::move(w.buf);
}

// Does not call w.end(), unlike writeDimStyle, so formatStyleRecord can return the bare record; a
// caller writing several records must end each one. A new field belongs at the end, since
// parseStyleFields goes by position and count.
void writeStyleRecord(const SurfaceStyle& s, KzdWriter& w) {
    w.tag("STYLE");
    w.text(s.name);
    w.flag(s.showContours);
    w.flag(s.showTriangles);
    w.flag(s.showElevationColours);
    w.flag(s.showBorder);
    w.flag(s.labelMajorContours);
    w.g(s.minorInterval);
    w.g(s.majorInterval);
    w.i(s.minorColor);
    w.i(s.majorColor);
    w.i(s.colorScheme);
    w.i(s.elevationBands);
    w.g(s.labelHeight);
    w.g(s.reliefShading);
    w.i(s.smoothingPasses);
    w.g(s.minorLineweightMm);
    w.g(s.majorLineweightMm);
    w.i(s.contourLabelDecimals);
    w.g(s.labelSpacing);
    w.flag(s.labelMinorContours);
    w.i(s.triangleColor);
    w.i(s.borderColor);
    w.flag(s.showVertexElevations);
    w.i(s.vertexElevationDecimals);
    w.g(s.elevationMapOpacity);
}

bool parseStyleRecord(std::string_view line, SurfaceStyle& style) {
    std::string scratch;
    // The views from fieldsOf die with scratch, but the parser copies the name into a std::string
    // and converts the rest, so the style keeps none of them.
    return parseStyleFields(fieldsOf(line, scratch), style);
}

std::string formatPointStyleRecord(const PointStyle& s) {
    KzdWriter w;
    writePointStyleRecord(s, w);
    return std::move(w.buf);
}

void writePointStyleRecord(const PointStyle& s, KzdWriter& w) {
    w.tag("PSTYLE");
    w.text(s.name);
    w.i(s.marker);
    w.g(s.size);
    w.i(s.markerColor);
    w.flag(s.showNumber);
    w.flag(s.showElevation);
    w.flag(s.showDescription);
    w.i(s.elevationDecimals);
    w.g(s.textHeight);
    w.i(s.numberColor);
    w.i(s.elevationColor);
    w.i(s.descriptionColor);
    w.text(s.descriptionKeys);
    w.i(s.sizeUnit);
}

bool parsePointStyleRecord(std::string_view line, PointStyle& style) {
    std::string scratch;
    return parsePointStyleFields(fieldsOf(line, scratch), style);
}

void writeDimStyle(const DimStyle& s, KzdWriter& w) {
    w.tag("DIMSTYLE");
    w.g(s.textHeight);
    w.g(s.arrowSize);
    w.g(s.extensionOffset);
    w.g(s.extensionBeyond);
    w.g(s.textGap);
    w.g(s.baselineSpacing);
    w.i(s.decimals);
    w.i(s.arrowKind);
    w.i(s.angleFormat);
    w.i(s.angleDecimals);
    w.i(s.color);
    w.g(s.measureFactor);
    w.flag(s.decimalComma);
    w.text(s.prefix);
    w.text(s.suffix);
    w.text(s.layer);
    w.flag(s.suppressTrailingZeros);
    w.flag(s.textHorizontal);
    w.text(s.name);
    w.flag(s.annotative);
    w.i(s.textPosition);
    w.flag(s.textFrame);
    w.i(s.textColor);
    w.flag(s.hideExtension1);
    w.flag(s.hideExtension2);
    w.g(s.fixedExtensionLength);
    w.g(s.roundingStep);
    w.g(s.dimLineExtension);
    w.end();
}

bool readSurfaceStyle(KzdReadState& st) {
    SurfaceStyle s;
    if (!parseStyleFields(st.f, s)) return false;
    // Cleared only after a record has parsed: a damaged first STYLE line leaves the presets in
    // place.
    if (!st.sawSurfaceStyle) st.doc.surfaceStyles.clear();
    st.sawSurfaceStyle = true;
    st.doc.surfaceStyles.push_back(std::move(s));
    return true;
}

bool readPointStyle(KzdReadState& st) {
    PointStyle s;
    if (!parsePointStyleFields(st.f, s)) return false;
    // As for surface styles, the presets go when the first valid record arrives, not before.
    if (!st.sawPointStyle) st.doc.pointStyles.clear();
    st.sawPointStyle = true;
    st.doc.pointStyles.push_back(std::move(s));
    return true;
}

bool readDimStyle(KzdReadState& st) {
    const auto& f = st.f;
    DimStyle s;
    const double height = fieldReal(f[1]);
    s.textHeight = height > 0 ? height : 1.5;
    s.arrowSize = fieldReal(f[2]);
    s.extensionOffset = fieldReal(f[3]);
    s.extensionBeyond = fieldReal(f[4]);
    s.textGap = fieldReal(f[5]);
    s.baselineSpacing = fieldReal(f[6]);
    s.decimals = fieldInt(f[7]);
    s.arrowKind = fieldInt(f[8]);
    s.angleFormat = fieldInt(f[9]);
    s.angleDecimals = fieldInt(f[10]);
    s.color = fieldInt(f[11]);
    const double factor = fieldReal(f[12]);
    // Zero, which is also what unreadable text gives, would turn each measurement into 0, so it
    // becomes 1. A negative factor is kept.
    s.measureFactor = factor == 0 ? 1.0 : factor;
    s.decimalComma = fieldInt(f[13]) != 0;
    s.prefix = std::string(f[14]);
    s.suffix = std::string(f[15]);
    s.layer = std::string(f[16]);
    if (f.size() >= 19) {
        s.suppressTrailingZeros = fieldFlag(f[17]);
        s.textHorizontal = fieldFlag(f[18]);
    }
    // writeDimStyle emits 29 fields, the tag included. A shorter record is taken as having no
    // name, even if it holds some of the later fields.
    const bool old = f.size() < 29;
    if (!old) {
        s.name = std::string(f[19]);
        s.annotative = f[20] != "0";
        s.textPosition = clampInt(fieldInt(f[21]), 0, 2);
        s.textFrame = fieldFlag(f[22]);
        s.textColor = fieldInt(f[23]);
        s.hideExtension1 = fieldFlag(f[24]);
        s.hideExtension2 = fieldFlag(f[25]);
        s.fixedExtensionLength = std::max(0.0, fieldReal(f[26]));
        s.roundingStep = std::max(0.0, fieldReal(f[27]));
        s.dimLineExtension = std::max(0.0, fieldReal(f[28]));
    }
    if (s.name.empty() || old) s.name = "Padrao";
    // The unnamed style becomes the current one; a DIMCUR record read afterwards replaces this
    // choice. The name is copied before s is moved below.
    if (old) st.doc.currentDimStyleName = s.name;
    // Has to come before the search by name, or the first record could replace a preset and leave
    // the other presets in the table.
    if (!st.sawDimStyle) st.doc.dimStyles.clear();
    st.sawDimStyle = true;
    for (DimStyle& existing : st.doc.dimStyles) {
        if (existing.name == s.name) {
            // Replaced where it stands, so the table keeps its order and its names stay unique.
            // Two short records thus end as a single "Padrao" with the values of the second.
            existing = std::move(s);
            return true;
        }
    }
    st.doc.dimStyles.push_back(std::move(s));
    return true;
}

} // namespace kz
