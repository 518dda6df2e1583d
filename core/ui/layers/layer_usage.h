#pragma once
#include <cstddef>
#include <string>

namespace kz {

struct Document;

// How many things of the drawing name the layer: model entities, entities inside block
// definitions, surfaces, alignments, dimension styles and the hatch defaults. A layer in use
// cannot be deleted without leaving those things on a layer that is gone.
size_t layerUseCount(const Document& doc, const std::string& name);

// Model entities alone, the count the layer manager shows in its OBJETOS column.
size_t layerEntityCount(const Document& doc, const std::string& name);

// Gives every reference to layer from the name to, the layer record and the current layer
// included, so that nothing is left pointing at the old name.
void renameLayerEverywhere(Document& doc, const std::string& from, const std::string& to);

} // namespace kz
