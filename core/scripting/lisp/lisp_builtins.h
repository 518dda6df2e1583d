#pragma once

// The groups of builtins every interpreter defines at construction, one definer per file.
namespace kz {

class Lisp;

void defineArithmeticBuiltins(Lisp& lisp); // + - * / = /= < > <= >=   (lisp_numbers.cpp)
void defineNumberBuiltins(Lisp& lisp);     // 1+ ABS SQRT ... NUMBERP    (lisp_numbers.cpp)
void defineStringBuiltins(Lisp& lisp);     // STRCAT ... CHR             (lisp_strings.cpp)
void defineListBuiltins(Lisp& lisp);       // CAR ... TYPE               (lisp_lists.cpp)
void defineConsoleBuiltins(Lisp& lisp);    // PRINC ... VER              (lisp_printer.cpp)
void defineReaderBuiltins(Lisp& lisp);     // READ                       (lisp_reader.cpp)
void defineLoadBuiltins(Lisp& lisp);       // LOAD                       (lisp_load.cpp)
void defineHigherOrderBuiltins(Lisp& lisp); // APPLY MAPCAR EVAL SET BOUNDP VL-... (lisp_higher.cpp)
void defineGeometryBuiltins(Lisp& lisp);   // POLAR ... FMTEST           (lisp_geometry.cpp)
void defineInputBuiltins(Lisp& lisp);      // GETPOINT ... GETKWORD      (lisp_input.cpp)

} // namespace kz
