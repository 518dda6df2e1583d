#pragma once
#include <string>

#include "core/document/model/entity.h"
#include "core/scripting/lisp/lisp_value.h"

namespace kz {

class Editor;
class Lisp;
struct Document;

// The builtins that read and change the editor's drawing and drive its commands, added to the
// editor's engine once, before its first routine runs (the interpreter itself sits below the
// editor and knows nothing of drawings).
void addEditorLispBuiltins(Editor& editor);
void defineEntityBuiltins(Lisp& lisp);    // ENTGET ENTMOD ENTMAKE ENTDEL ENTLAST HANDENT ENTSEL (lisp_entities.cpp)
void defineSelectionBuiltins(Lisp& lisp); // SSGET SSLENGTH SSNAME SSADD                        (lisp_selection.cpp)
void defineVariableBuiltins(Lisp& lisp);  // TBLSEARCH GETVAR SETVAR TRANS                      (lisp_variables.cpp)
void defineSurveyLispBuiltins(Lisp& lisp); // PONTOS ADDPONTO PROXPONTO COMPRIMENTO AREAENT COTA ESTACA (lisp_survey.cpp)
void defineCommandBuiltin(Lisp& lisp);    // COMMAND                                            (lisp_command.cpp)

// The editor a drawing builtin works on; "sem editor" in a bare interpreter.
Editor& lispEditorOf(Lisp& lisp, const char* name);

// The type name ENTGET gives and the SSGET type filter matches.
const char* lispEntityTypeName(int32_t type);
// ENTGET's association list of an entity.
LPtr lispEntityList(const Entity& e);
// The groups of an ENTMOD or ENTMAKE list applied to a record; throws LispError on a bad value
// (the record may then be half changed: callers apply to a copy).
void lispApplyGroups(Entity& e, const LPtr& list, const char* name);
// An SSGET filter list against an entity.
bool lispFilterMatches(const Entity& e, const LPtr& filter);
// A comma-separated name list holding the name ("*" every name, "POLYLINE" also "LWPOLYLINE").
bool lispNameInList(const std::string& name, const std::string& list);

} // namespace kz
