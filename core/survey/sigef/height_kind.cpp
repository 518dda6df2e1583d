/*
 * Keeps the kind of the drawing's heights as a property word and derives from it the undulation to
 * add to an elevation. The mean is looked up only when the kind is not ellipsoidal.
 */
#include "core/survey/sigef/height_kind.h"

#include <cmath>

#include "core/document/model/document.h"
#include "core/document/text/typed_values.h"

namespace kz {

// Read through the property accessor: what is drawn from the heights notes their kind.
HeightKind drawingHeightKind(const Document& doc) {
    const std::string* kind = doc.property(kHeightKindKey);
    if (!kind) return HeightKind::Unknown;
    if (*kind == "ORTOMETRICA") return HeightKind::Orthometric;
    if (*kind == "ELIPSOIDAL") return HeightKind::Ellipsoidal;
    return HeightKind::Unknown;
}

void setDrawingHeightKind(Document& doc, HeightKind kind) {
    // Unknown has no word of its own: the key is removed instead.
    if (kind == HeightKind::Unknown) doc.meta.erase(kHeightKindKey);
    else doc.meta[kHeightKindKey] = kind == HeightKind::Orthometric ? "ORTOMETRICA" : "ELIPSOIDAL";
}

double meanUndulation(const Document& doc) {
    const std::string* text = doc.property("GEOIDE:NMEDIO");
    if (!text) return 0;
    double v = 0;
    // Text that parses to infinity or NaN also gives 0, so neither reaches a height.
    return parseNum(*text, v) && std::isfinite(v) ? v : 0;
}

double undulationToAdd(const Document& doc) {
    return drawingHeightKind(doc) == HeightKind::Ellipsoidal ? 0 : meanUndulation(doc);
}

} // namespace kz
