#pragma once
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/document/model/document.h"
#include "core/geometry/base/vec.h"

// The drawing clipboard: chosen objects of a drawing with the layers, styles, groups and block
// definitions they need, as one text. Line 1 is "VORLANDIX-CLIP|1|" followed by the base point
// "x|y" (six decimals); from line 2 on comes the complete native text of the clipboard document.
namespace kz {

inline constexpr std::string_view kClipboardTag = "VORLANDIX-CLIP|1|";

// Copies the drawing's layer of that exact name into the clipboard document (a new layer
// {name, colour 7, on, -3, "CONTINUOUS"} when the drawing has none); nothing when it is there.
void addUsedLayer(Document& into, const Document& from, const std::string& name);

// The clipboard document of the objects whose ids are given, in ascending id order: entities,
// COGO points, surfaces and alignments, their layers, every surface, point and dimension style,
// the groups they carry and the blocks their inserts name (recursively, each once). Pasted
// alignments are marked as having no drawn profile.
Document clipboardDocument(const Document& drawing, const std::set<int32_t>& ids);

// The clipboard text of a clipboard document with its base point.
std::string clipboardText(const Document& clip, Vec2 base);

// Reads a clipboard text into `into` and its base point into *base (when given). False, `into`
// untouched, without the tag, without a line feed, or when the native part is refused; *error
// (when given) then gets the reader's message, empty when the text was no clipboard text at all.
bool readClipboardText(std::string_view text, Document& into, Vec2* base, std::string* error = nullptr);

// Merges a clipboard document into the drawing, the objects displaced by offset, and returns
// the new ids in the order they were made. Layers, surface and point styles and blocks the
// drawing lacks are added (its own ones win); every entity gets a new id, each clipboard group
// a new group; a COGO point whose number the drawing already uses gets a new one by the rule of
// PointNumbers (nothing is pasted when too few numbers are left); surfaces and alignments get unique names ("TN (2)"). The caller records the undo step.
// An exception on the way (memory running out) leaves the drawing as it was and goes on up.
std::vector<int32_t> pasteClipboardDocument(Document& drawing, const Document& clip, Vec2 offset);

} // namespace kz
