/*
 * Gives a slope command its crest, tick and toe layers by name, with their shared colours.
 */
#include "core/design/grading/slopes/slope_layers.h"

#include "core/document/model/document.h"

namespace kz {

void ensureSlopeLayers(Document& doc) {
    doc.ensureLayer(kSlopeCrestLayer, kSlopeCrestLayerColour);
    doc.ensureLayer(kSlopeTickLayer, kSlopeTickLayerColour);
    doc.ensureLayer(kSlopeToeLayer, kSlopeToeLayerColour);
}

} // namespace kz
