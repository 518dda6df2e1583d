#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/document/model/hatch/hatch_pattern.h"

namespace kz {

struct Document;

// Key prefix in Document::meta under which each pattern of the drawing's own (read from a DXF
// file or loaded from a .pat file) is kept as .pat text, so that it is saved with the drawing and
// reaches no other drawing.
inline constexpr const char* kDxfPatternKey = "hachura.padrao.";

// The program's patterns, read-only and the same for every drawing: SOLID, USER, ANSI31 ... AGUA.
const std::vector<HatchPattern>& patternLibrary();

// The library pattern whose name is `name` with a..z upper-cased (blanks count); null when none.
const HatchPattern* findPattern(const std::string& name);

// True for the names of the library (SOLID and USER included); the name already upper-case.
bool isBuiltinHatchPattern(const std::string& upperName);

// The drawing's own patterns, in name order.
std::vector<HatchPattern> drawingPatterns(const Document& doc);

// The pattern a hatch of the drawing names: the library's first, then the drawing's own; null
// when neither knows it. A drawing's pattern is parsed into `storage`, which the result may
// point to.
const HatchPattern* lookupPattern(const Document* doc, const std::string& name, HatchPattern& storage);

// Keeps a pattern in the drawing (replacing its own of that name); false, and nothing kept, for
// a name of the library, which a drawing never redefines, and for an empty name or one with a
// control character.
bool setDrawingPattern(Document& doc, const HatchPattern& pattern);

// Names for lists and prompts: the library's, then the drawing's own.
std::vector<std::string> patternNames(const Document* doc);

// Changes whenever the definition behind a name changes: 0 for the library's patterns, a hash of
// the drawing's text for its own; what caches of generated pattern lines are keyed by.
uint64_t patternRevision(const Document* doc, const std::string& name);

} // namespace kz
