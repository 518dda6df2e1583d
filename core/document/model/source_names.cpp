/*
 * Checks a proposed name against the other entries of its list, and rewrites the name strings by
 * which corridors and volume rows refer to a surface or alignment. The refusal functions only
 * read. The rename functions check neither the name nor the index, so the refusal has to be asked
 * for first.
 */
#include "core/document/model/source_names.h"

#include "core/document/model/document.h"

namespace kz {

namespace {

// The entry at `index` is skipped, so an object may be given the name it already has.
template <class Items> bool heldByAnother(const Items& items, size_t index, const std::string& name) {
    for (size_t i = 0; i < items.size(); ++i)
        if (i != index && items[i].name == name) return true;
    return false;
}

} // namespace

std::string surfaceNameRefusal(const Document& doc, size_t index, const std::string& name) {
    if (name.empty()) return "O nome da superfície não pode ficar vazio.";
    if (heldByAnother(doc.surfaces, index, name)) return "Já existe a superfície " + name + ".";
    return {};
}

std::string alignmentNameRefusal(const Document& doc, size_t index, const std::string& name) {
    if (name.empty()) return "O nome do eixo não pode ficar vazio.";
    if (heldByAnother(doc.alignments, index, name)) return "Já existe o eixo " + name + ".";
    return {};
}

void renameSurface(Document& doc, size_t index, const std::string& name) {
    // Copied before the overwrite: the loops below find the references by the old name.
    const std::string old = doc.surfaces[index].name;
    doc.surfaces[index].name = name;
    for (Corridor& c : doc.corridors)
        if (c.surfaceName == old) c.surfaceName = name;
    for (VolumeRow& r : doc.volumeRows) {
        if (r.base == old) r.base = name;
        if (r.comparison == old) r.comparison = name;
    }
}

void renameAlignment(Document& doc, size_t index, const std::string& name) {
    const std::string old = doc.alignments[index].name;
    doc.alignments[index].name = name;
    for (Corridor& c : doc.corridors)
        if (c.alignmentName == old) c.alignmentName = name;
}

} // namespace kz
