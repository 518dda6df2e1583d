#pragma once
#include <cstddef>

#include "core/coords/crs_def.h"

namespace kz {

struct Dialog;
class Editor;

// Field positions of the coordinate-system dialog.
namespace crsfield {
inline constexpr size_t kKind = 0, kDatum = 1, kZone = 2, kHemisphere = 3, kCentralMeridian = 4, kOriginLat = 5,
                        kScale = 6, kFalseEasting = 7, kFalseNorthing = 8, kParallel1 = 9, kParallel2 = 10,
                        kOriginHeight = 11, kEpsg = 12, kReproject = 13, kSummary = 14;
}

// The system the dialog's fields describe. Text that does not read takes the fresh record's
// values; for UTM the projection parameters always follow the zone and hemisphere.
CrsDef crsFromDialog(const Dialog& dialog);
// Writes a system into the kind, datum, zone, hemisphere and parameter fields (0 to 11).
void crsToDialog(Dialog& dialog, const CrsDef& crs);

} // namespace kz
