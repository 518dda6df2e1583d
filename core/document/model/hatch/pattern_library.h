#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/document/model/hatch/hatch_pattern.h"

namespace kz {

struct Document;

// Key prefix in Document::meta under which each pattern of the drawing's own (read from a DXF
// file or loaded from a .pat file) is kept as .pat text, so that it is saved with the drawing and
// reaches no other drawing. A drawing's own pattern may carry a library name: it then stands for
// that name in this drawing alone.
inline constexpr const char* kDxfPatternKey = "hachura.padrao.";

// The program's patterns, read-only and the same for every drawing: SOLID, USER, ANSI31 ... AGUA.
const std::vector<HatchPattern>& patternLibrary();

// The library pattern whose name is `name` with a..z upper-cased (blanks count); null when none.
const HatchPattern* findPattern(const std::string& name);

// True for the names of the library (SOLID and USER included); the name already upper-case.
bool isBuiltinHatchPattern(const std::string& upperName);

// Whether a drawing may define a pattern of this (upper-case) name: any name but SOLID, which is
// a fill, and USER, whose lines are the hatch's own spacing and angle.
bool isRedefinablePattern(const std::string& upperName);

// The drawing's own patterns, in name order (those that redefine a library name among them).
std::vector<HatchPattern> drawingPatterns(const Document& doc);

// The pattern a hatch of the drawing names: the drawing's own first, so that a drawing that
// redefines ANSI31 (from a .pat file or a DXF's own lines) draws its ANSI31, then the library's;
// null when neither knows it. A drawing's pattern is parsed into `storage`, which the result may
// point to.
const HatchPattern* lookupPattern(const Document* doc, const std::string& name, HatchPattern& storage);

// Keeps a pattern in the drawing (replacing its own of that name, and for that drawing only a
// library pattern of that name); false, and nothing kept, for SOLID and USER and for an empty
// name or one with a control character.
bool setDrawingPattern(Document& doc, const HatchPattern& pattern);

// Names for lists and prompts: the library's, then the drawing's own new names.
std::vector<std::string> patternNames(const Document* doc);

// Changes whenever the definition behind a name changes: a hash of the drawing's text for a name
// the drawing defines, else 0 (the library's); what caches of generated pattern lines are keyed by.
uint64_t patternRevision(const Document* doc, const std::string& name);

} // namespace kz
