#pragma once
#include <string>
#include <vector>

#include "core/document/text/line_kind.h"

namespace kz {

// Last inputs of the rational-method calculator (RACIONAL); the catchment command fills the
// area, the thalweg length and the drop.
struct RationalInputs {
    double areaHa = 1.0;     // A
    double runoff = 0.6;     // C
    double intensity = 0;    // i, mm/h; 0: from the IDF curve
    double idfK = 0, idfA = 0, idfB = 0, idfC = 0; // i = K T^a / (t + b)^c
    double returnYears = 10; // T
    double concMin = 0;      // t, min; 0: Kirpich from the thalweg and the drop
    double thalwegM = 0;     // L
    double dropM = 0;        // H
};

// Time of concentration in minutes by Kirpich: 57 ((L / 1000)^3 / H)^0.385, L and H in metres.
double kirpichMinutes(double lengthM, double dropM);

// The message when neither an intensity nor an IDF curve with a duration is at hand.
inline constexpr const char* kRationalMissingInputs =
    "Informe a intensidade i ou os parametros K, a, b, c da IDF e o tempo de concentracao.";

// The design flow Q = C i A / 360 (m3/s) with the lines that explain it (the Kirpich time, the
// 5-minute floor, the IDF intensity, the result and the small-catchment warning). False, with
// no lines, when the inputs do not give an intensity, and also, with the reason in refusal when
// given, for an area that is not positive, a typed intensity below 0, or an intensity or a flow
// that does not come out positive: a negative catchment has no flow to hand on. With kinds, the
// kind of each line: the small-catchment line warns, the others are plain.
bool rationalFlow(const RationalInputs& in, std::vector<std::string>& lines, double& flow,
                  std::string* refusal = nullptr, std::vector<LineKind>* kinds = nullptr);

} // namespace kz
