// The recent-files list and the window title.
#include <algorithm>
#include <string>

#include "core/commands/files/file_names.h"
#include "core/document/editor/doc_tab.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/host/host.h"

namespace kz {

namespace {

constexpr size_t kRecentMax = 10;

} // namespace

// Moves a path already listed to the front instead of listing it twice. The comparison is by exact
// text, so two spellings of one file stay as two entries. With ten entries, an eleventh path drops
// the oldest.
void Editor::addRecentFile(const std::string& path) {
    if (path.empty()) return;
    recent.erase(std::remove(recent.begin(), recent.end(), path), recent.end());
    recent.insert(recent.begin(), path);
    if (recent.size() > kRecentMax) recent.resize(kRecentMax);
    checkRecentFiles();
    saveSettings();
}

void Editor::updateTitle() {
    if (!host) return;
    const std::string name = doc.filePath.empty() ? tabTitle(tabStrip.current) : doc.filePath;
    host->setTitle("Gardelmoran 3D - " + name + (modified ? " *" : ""));
}

// A tab is free only when it is unmodified, has no file path and holds none of the four kinds of
// object tested here.
bool Editor::currentTabInUse() const {
    return modified || !doc.filePath.empty() || !doc.entities.empty() || !doc.points.empty() || !doc.surfaces.empty() ||
        !doc.alignments.empty();
}

} // namespace kz
