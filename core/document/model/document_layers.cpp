/*
 * Resolves how an entity is drawn: its own colour, lineweight or linetype wins, and a by-layer
 * value is looked up through findLayer under the entity's layer name. An entity whose layer is
 * missing still gets an answer, such as colour 7, lineweight 25 or visible.
 */
#include "core/document/model/document.h"
#include "core/document/text/text.h"

namespace kz {

Layer* Document::findLayer(const std::string& name) {
    for (Layer& l : layers)
        if (l.name == name) return &l;
    return nullptr;
}

const Layer* Document::findLayer(const std::string& name) const {
    for (const Layer& l : layers)
        if (l.name == name) return &l;
    return nullptr;
}

// The colour counts only when the layer is created; an existing layer keeps its own.
Layer& Document::ensureLayer(const std::string& name, int32_t color) {
    if (Layer* l = findLayer(name)) return *l;
    Layer l;
    l.name = name;
    l.color = color;
    layers.push_back(std::move(l));
    return layers.back();
}

int32_t Document::colorOf(const Entity& e) const {
    if (e.color != 256) return e.color;
    const Layer* l = findLayer(e.layer);
    return l ? l->color : 7;
}

bool Document::isVisible(const Entity& e) const {
    const Layer* l = findLayer(e.layer);
    return l ? l->on : true;
}

// Only -1 asks the layer; any other negative value gives 25 at once, and so does a layer whose own
// value is negative.
int32_t Document::lineweightOf(const Entity& e) const {
    int32_t w = e.lineweight;
    if (w == -1) {
        const Layer* l = findLayer(e.layer);
        w = l ? l->lineweight : 25;
    }
    return w < 0 ? 25 : w;
}

const Linetype* Document::findLinetype(const std::string& name) const {
    std::string key = upperAscii(name);
    for (const Linetype& lt : linetypes)
        if (upperAscii(lt.name) == key) return &lt;
    return nullptr;
}

// Null covers a continuous line, BYBLOCK and a name that is not in the table.
const Linetype* Document::linetypeOf(const Entity& e) const {
    std::string name = e.linetype;
    std::string upper = upperAscii(name);
    if (upper.empty() || upper == "BYLAYER") {
        if (const Layer* l = findLayer(e.layer)) name = l->linetype;
        upper = upperAscii(name);
    }
    if (upper.empty() || upper == "BYBLOCK" || upper == "CONTINUOUS") return nullptr;
    return findLinetype(name);
}

} // namespace kz
