#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>

namespace kz {

struct Document;
class Editor;

// How many things of the drawing name the layer: model entities, entities inside block
// definitions, surfaces, alignments, dimension styles and the hatch defaults. A layer in use
// cannot be deleted without leaving those things on a layer that is gone.
size_t layerUseCount(const Document& doc, const std::string& name);

// Model entities alone, the count the layer manager shows in its OBJETOS column.
size_t layerEntityCount(const Document& doc, const std::string& name);

// The layer manager's counts of every layer, made in one pass over the drawing and kept until the
// drawing changes: its window is drawn again on every mouse move and key, and a pass per layer row
// over a large drawing would cost each of those frames far more than the frame itself.
struct LayerCountMemo {
    uint64_t documentStamp = UINT64_MAX;
    size_t entities = 0;
    std::unordered_map<std::string, size_t> counts;
};
size_t layerEntityCount(Editor& editor, const std::string& name);

// Gives every reference to layer from the name to, the layer record and the current layer
// included, so that nothing is left pointing at the old name.
void renameLayerEverywhere(Document& doc, const std::string& from, const std::string& to);

} // namespace kz
