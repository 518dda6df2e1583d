#include "core/survey/sigef/height_kind.h"

#include <cmath>

#include "core/document/model/document.h"
#include "core/document/text/typed_values.h"

namespace kz {

HeightKind drawingHeightKind(const Document& doc) {
    const auto it = doc.meta.find(kHeightKindKey);
    if (it == doc.meta.end()) return HeightKind::Unknown;
    if (it->second == "ORTOMETRICA") return HeightKind::Orthometric;
    if (it->second == "ELIPSOIDAL") return HeightKind::Ellipsoidal;
    return HeightKind::Unknown;
}

void setDrawingHeightKind(Document& doc, HeightKind kind) {
    if (kind == HeightKind::Unknown) doc.meta.erase(kHeightKindKey);
    else doc.meta[kHeightKindKey] = kind == HeightKind::Orthometric ? "ORTOMETRICA" : "ELIPSOIDAL";
}

double meanUndulation(const Document& doc) {
    const auto it = doc.meta.find("GEOIDE:NMEDIO");
    if (it == doc.meta.end()) return 0;
    double v = 0;
    return parseNum(it->second, v) && std::isfinite(v) ? v : 0;
}

double undulationToAdd(const Document& doc) {
    return drawingHeightKind(doc) == HeightKind::Ellipsoidal ? 0 : meanUndulation(doc);
}

} // namespace kz
