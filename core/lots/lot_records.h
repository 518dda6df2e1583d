#pragma once
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/geometry/base/spatial_index.h"
#include "core/geometry/base/vec.h"

// The lot record the block division leaves in the drawing properties, one per lot polyline:
// "LOTE:" + its entity id = quadra;lote;frontage;depth;shape, the two lengths with 4 decimals
// and ".", the shape the ring's vertex count and area ("4@360.000") when they were measured. A
// frontage and depth are only believed while the polyline still has that shape; an edited lot
// reads them as unknown. Names never hold ";" (the division refuses them), so fields never
// shift. Records are reached only through the id of a live polyline: the record of an erased
// lot is never read.
namespace kz {

class Editor;
struct Document;
struct Entity;

// The fixed layers of the lot commands and the colours they are made with.
inline constexpr const char* kLotsLayer = "LOTES";              // colour 3
inline constexpr const char* kLotTextLayer = "LOTES-TEXTO";     // colour 7
inline constexpr const char* kLotDimLayer = "LOTES-COTAS";      // colour 2
inline constexpr const char* kLotTableLayer = "LEV-TABELAS";    // colour 7
inline constexpr const char* kLotCheckLayer = "VERIFICAR-LOTES"; // colour 1

// What every lot command prints when it finds no lot.
inline constexpr const char* kNoLots = "Nenhum lote: selecione polilinhas fechadas ou use a camada LOTES.";

// The name of a lot that has none: "#" + its entity id.
std::string unnamedLot(int32_t id);

// The drawing-property key of a lot polyline's record.
std::string lotRecordKey(int32_t id);

// The record's value for a lot of this ring.
std::string lotRecordText(const std::string& quadra, const std::string& lot, double frontage, double depth,
                          const std::vector<Vec2>& ring);

// The value split at every ";" (a trailing ";" gives no empty last field).
std::vector<std::string> lotRecordFields(const std::string& value);

// What a text on a layer labels, by words in the layer's upper-cased name: nothing on a
// dimension layer ("COTA"), a block on a "QUADRA" layer, a lot on a "LOTE" layer
// (LOTES-TEXTO, where the block division writes its names), else nothing.
enum class LabelKind { None, Lot, Block };
LabelKind labelKindOfLayer(const std::string& layer);

// The name of a polygon: field 2 of its lot record; without a record of two fields, the
// property name when it is the perimeter of a sheet's memorial (and that name is set); else the
// first label of its own kind inside its ring (a block label for a polygon on a block layer, a
// lot label for any other) that is no area label (no "M2", "M²" or " M" in it, upper-cased) and
// lies in no smaller closed polyline inside it: a text names the innermost outline around it,
// so a block never takes the name of one of its lots; else empty. quadra, when given, receives
// field 1 of a record that has one.
std::string lotFields(const Editor& editor, const Entity& lot, std::string* quadra);

// lotFields for many lots: the drawing's label texts are put in a grid once, each with the
// innermost closed polyline around it, so that each lot looks only at the texts inside its box.
// Valid while the drawing's entities do not change.
class LotNames {
public:
    explicit LotNames(const Editor& editor);
    std::string fields(const Entity& lot, std::string* quadra) const;

private:
    const Editor& editor_;
    std::vector<Vec2> at_;          // label texts in drawing order
    std::vector<std::string> text_; // their texts
    std::vector<int32_t> textId_;   // their ids
    std::vector<LabelKind> kind_;   // what each labels
    std::vector<int32_t> owner_;    // the id of the innermost closed polyline around each, 0 none
    std::unordered_set<int32_t> perimeters_; // the memorial perimeters of the drawing's sheets
    mutable SpatialIndex index_;
    mutable std::vector<int32_t> near_;
};

// Frontage and depth of a lot on record, -1 each when unknown (no record, too few fields, or the
// polyline's shape changed since they were measured).
void lotFrontDepth(const Document& doc, int32_t id, double& frontage, double& depth);

// The lots a lot command works on: the selected closed polylines (ids ascending), else every
// closed polyline on a visible layer whose upper-cased name holds "LOTE" and neither "TEXTO" nor
// "COTA", in drawing order.
std::vector<int32_t> targetLots(const Editor& editor);

// A text of the middle-centre justification on the layer at the point, by layer colour; the
// same added to the drawing.
Entity centredText(const std::string& layer, Vec2 at, const std::string& text, double height, double rotation);
void addCentredText(Editor& editor, const std::string& layer, Vec2 at, const std::string& text, double height,
                    double rotation);

} // namespace kz
