#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/design/platform/platform_axis.h"

// A platform's section list in its three texts (the record's secList and secDel, and the
// "VOLSEC:" list of what the last build drew) and the rebuild with a changed list, behind the
// rows of the "Perfis e secoes" tab.
namespace kz {

class Editor;

// One drawn section of a "VOLSEC:" text: items "name,station,z,cut,fill,graphic;", those of
// fewer than five fields skipped; graphic is false only for the exact text "0".
struct BuiltSection {
    std::string name, station, designElevation, cutArea, fillArea;
    bool graphic = true;
};
std::vector<BuiltSection> readBuiltSections(const std::string& text);

// The explicit list as the record keeps it: "name@station!/" per entry ("!" only when not
// drawn), "/" for an empty list.
std::string writeSectionList(const std::vector<PlatformSectionSpec>& list);

// The platform's sections: its explicit list when it has one, else the built sections whose
// names are not deleted.
std::vector<PlatformSectionSpec> readPlatformSections(const Editor& editor, int32_t id, const VolAxisParams& record);

// Stores the list as the record's explicit list with sections on and rebuilds platform id in
// place; false (with the message) when its centre line or contour is gone, and false when the
// build fails.
bool rebuildPlatformSections(Editor& editor, int32_t id, VolAxisParams record,
                             const std::vector<PlatformSectionSpec>& list);

} // namespace kz
