#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/document/model/layer.h"
#include "core/document/model/linetype.h"

namespace kz {

struct Document;

// The layer and linetype tables of an exported file: every name an exported entity or layer
// refers to has its record, whatever the document's tables hold.
struct DxfTables {
    // The document's layers in order; then, in order of first use, the layers of the flattened
    // survey entities (colour by dxfSurveyLayerColour), of model-space entities and of the entities
    // of block definitions (colour 7) that the document lacks; "0" last when nothing gave it.
    std::vector<Layer> layers;
    // The document's linetypes in order (the first of names equal ignoring case); then, solid,
    // every other linetype a layer or an entity names, except by-layer, by-block and CONTINUOUS,
    // which each writer gives its own record.
    std::vector<Linetype> linetypes;
};

DxfTables dxfExportTables(const Document& doc);

// Colour of a layer made for flattened survey entities, by the first rule its name matches
// (case-sensitive substring): "MESTRA" 1, "NORMAL" 8, "TIN" 9, "EIXO" 3, "PONTOS" 2, else 7.
int32_t dxfSurveyLayerColour(const std::string& name);

// Name compared ignoring ASCII case.
bool dxfSameName(const std::string& a, const std::string& b);

} // namespace kz
