#pragma once
#include <string>

namespace kz {

// A latitude or longitude as sigefDmsText gives it, written with the degree sign, minute and
// second marks: 23°32'51,123" S. A value sigefDmsText cannot split ("nan") comes back as it is.
std::string latLonText(double degrees, bool isLongitude);

} // namespace kz
