#pragma once
#include <string>
#include <string_view>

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

// The parts of a vertex code as SIGEF accepts them. A credential is the code INCRA gives the
// accredited professional: 3 or 4 letters or digits (the older codes have three), blanks around
// it dropped, any case; the "XXXX" placeholder passes (the validation asks to replace it). A
// vertex type is one letter: M (marco), P (ponto) or V (virtual). Each gives the message that
// refuses the text, or an empty text when it passes.
std::string sigefCredentialError(const std::string& credential);
std::string sigefVertexTypeError(const std::string& type);
// Whether a code has SIGEF's form: credential, "-", M, P or V, "-", a number of 1 or more
// ("ABCD-M-12"); upper case only, as the spreadsheet writes it.
bool isSigefVertexCode(std::string_view code);

} // namespace kz
