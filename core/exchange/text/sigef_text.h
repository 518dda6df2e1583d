#pragma once
#include <string>

// The texts the survey reports put in SIGEF sheets and in the area table.
namespace kz {

// A latitude or longitude in decimal degrees as degrees, minutes, seconds and milliseconds of
// arc with the hemisphere letter: "23 30 00,000 S", "46 37 58,800 W". The total count of
// milliseconds is rounded once (halves away from zero), so 59.9995 seconds carry into the
// minutes. The letter is W/E or S/N by the sign of the angle as given (-0 counts as positive).
// A NaN or infinite angle reads "nan", "inf" or "-inf".
std::string sigefDmsText(double degrees, bool isLongitude);

// The row of the area table ("QUADRO DE AREAS") whose closed polylines a layer holds, by words in
// its ASCII upper-cased name, first rule first: "Gleba" (GLEBA, PERIMETRO, LIMITE), "APP",
// "Lotes" (LOTE), "Sistema viario" (VIARIO, RUA, SISTEMA, VIA), "Area verde" (VERDE, LAZER),
// "Area institucional" (INSTITUC, EQUIP, COMUNIT); "" for none.
std::string areaClassOfLayer(const std::string& layer);

// A parcel vertex's code: the accreditation code trimmed and upper-cased ("XXXX" when blank, a
// placeholder the SIGEF checks ask to replace), the type letter upper-cased and the number, joined
// by hyphens: "ABCD-M-7", "XXXX-P-12".
std::string sigefVertexCode(const std::string& accreditation, char type, int number);

} // namespace kz
