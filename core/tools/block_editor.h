#pragma once

namespace kz {

class Editor;

// Writes the block the current tab edits back into its drawing; false when it could not.
bool saveBlockEditor(Editor& editor);

} // namespace kz
