// The section sheet as the Editor offers it to the design modules, which sit beside this folder
// and reach it only through the hub.
#include "core/commands/alignment/alignment_commands.h"
#include "core/document/editor/editor.h"

namespace kz {

std::vector<int32_t> Editor::drawSectionSheet(const Alignment& alignment, const std::vector<SectionResult>& sections,
                                              double halfWidth, Vec2 base, const std::string& name) {
    return drawSections(*this, alignment, sections, halfWidth, base, name);
}

} // namespace kz
