#pragma once
#include <string>

namespace kz {

class Editor;
struct Dialog;
struct DimStyle;
struct Document;

// The dimension-style dialog's pieces (the dialog itself: openDimStyleDialog, module_services.h).
// The "No papel" note: what the text height gives on paper at the drawing's scale.
std::string dimTextHeightNote(const Editor& ed, const DimStyle& style);
// "Estilo " and the smallest n >= 1 no style is named with.
std::string newDimStyleName(const Document& doc);
// The base style with the dialog's values that read and keep the rules; the name is not read.
DimStyle dimStyleFromDialog(const Dialog& dialog, DimStyle base);
// The style's values into the fields (the chosen style and the assign check left as they are).
void dimStyleToDialog(const Editor& ed, Dialog& dialog, const DimStyle& style);

} // namespace kz
