#pragma once
#include "core/geometry/base/vec.h"
#include "core/scripting/lisp/lisp_value.h"

namespace kz {

// A cons cell whose elements, walked up to the first cdr that is no cell, are two or three INT or
// REAL values: (1 2 . 3) is the point (1 2).
bool isLispPoint(const LPtr& value);
// x, y and z of a point (z 0.0 for two numbers); "ponto esperado" for anything else.
Vec3 lispToPoint(const LPtr& value);

} // namespace kz
