#pragma once
#include <cstddef>
#include <string>

// Surfaces and alignments are named by what is made from them: a corridor by its terrain's and
// its axis's names, a volume definition (a cut and fill map, a platform's volumes) by its two
// surfaces'. A rename, from the property grid or the spreadsheet, goes to them too, so that what is
// drawn from the renamed one goes on following it rather than finding it gone; a name another one
// holds is refused, as it would name two.
namespace kz {

struct Document;

// The message refusing the name for the surface (or the alignment) at `index`: empty or held by
// another one. Empty when the name may be given.
std::string surfaceNameRefusal(const Document& doc, size_t index, const std::string& name);
std::string alignmentNameRefusal(const Document& doc, size_t index, const std::string& name);

// Gives the name, one not refused, to the surface (or the alignment) at `index` and to every
// corridor and volume definition that named it.
void renameSurface(Document& doc, size_t index, const std::string& name);
void renameAlignment(Document& doc, size_t index, const std::string& name);

} // namespace kz
