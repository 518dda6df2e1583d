#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "core/survey/sigef/sigef_records.h"

namespace kz {
struct Document;
struct Entity;
} // namespace kz

namespace kz::survey {

// The SIGEF rows of the polyline's ring, in ring order (orderSigefVertices puts them in SIGEF
// order): geographic position through the drawing's system (0, 0 when it cannot give one);
// elevation from the vertex, the first surface where the vertex has none (or 0), and the
// nearest COGO point within 5 mm, whose own height (one other than 0) replaces both and whose
// GNSS precisions (its mark, point_mark.h) replace the default sigmas
// (withGnss counts those vertices); h = elevation + the undulation the drawing's height kind
// asks for, NaN for a vertex with no height at all (vertexHeight); the memorial's neighbour of
// the side each vertex starts in ring order. Codes are left empty.
std::vector<SigefVertex> sigefVerticesOf(const Document& doc, const Entity& polyline, const std::string& vertexType,
                                         const std::string& method, const std::string& limitType, double sigmaH,
                                         double sigmaV, size_t& withGnss);

// What the command says of the vertices written without a height (their cells left empty): how
// many, their codes and what to do; empty when every vertex has one.
std::string verticesWithoutHeight(const std::vector<SigefVertex>& vertices);

} // namespace kz::survey
