/*
 * Lends every caller the same read-only style, built from DimStyle's member defaults.
 */
#include "core/document/model/dim_style.h"

namespace kz {

const DimStyle& defaultDimStyle() {
    static const DimStyle style;
    return style;
}

} // namespace kz
