// The icon key of a command line: most commands are their own key, related commands borrow one
// icon, and a few lines with an argument have keys of their own. Matching is exact.
#include <string_view>

#include "core/ui/icons/icons.h"

namespace kz {

namespace {

// Both views point at string literals, so the tables own no memory.
struct KeyRow {
    std::string_view line;
    std::string_view key;
};

// Looked up before the "VISTA" prefix rule; otherwise "VISTA PLANTA" would get the 3D icon.
constexpr KeyRow kOwnKeys[] = {
    {"MAPCORD", "UTM"},  {"CORREDORALVO", "CORREDOR"}, {"VISTA PLANTA", "PLANTA"},
    {"ZOOM E", "ZOOME"}, {"ZOOM J", "ZOOMJ"},
};

// The key on the right is final: it is returned without being looked up again.
constexpr KeyRow kBorrowed[] = {
    {"CADERNETA", "POLIGONAL"},
    {"NIVGEOMETRICO", "POLIGONAL"},
    {"CONFIGLEVANTAMENTO", "POLIGONAL"},
    {"RELPOLIGONAL", "POLIGONAL"},
    {"CONVERTERDATUM", "DISTTOPO"},
    {"ALTGEOIDE", "DISTTOPO"},
    {"PTL", "DISTTOPO"},
    {"PLANILHASIGEF", "TABVOLUME"},
    {"QUADROAREAS", "TABVOLUME"},
    {"NOTASERVICO", "TABVOLUME"},
    {"TABELALOTES", "TABVOLUME"},
    {"VERIFICARLOTES", "TABVOLUME"},
    {"TABPONTOS", "TABVOLUME"},
    {"RELVOLUMES", "TABVOLUME"},
    {"DRENTABELA", "TABVOLUME"},
    {"DRENRELATORIO", "TABVOLUME"},
    {"LOTEAR", "MEMORIAL"},
    {"COTARLOTES", "MEMORIAL"},
    {"MEMORIALLOTES", "MEMORIAL"},
    {"CONFIGLOTES", "MEMORIAL"},
    {"MONOGRAFIA", "MEMORIAL"},
    {"GEOREF", "ALINHAR"},
    {"EXPSHP", "EXPKML"},
    {"EXPGEOJSON", "EXPKML"},
    {"BRUCKNER", "PERFIL"},
    {"DRENPERFIL", "PERFIL"},
    {"IMPLAS", "SUPERFICIE"},
    {"IMPMDT", "SUPERFICIE"},
    {"IMPGNSS", "IMPPONTOS"},
    {"FOLHASERIE", "FOLHA"},
    {"PLANTASITUACAO", "FOLHA"},
    {"DRENREDE", "RACIONAL"},
    {"DRENCALC", "RACIONAL"},
    {"DRENTRECHO", "MANNING"},
    {"DRENCAIXA", "MANNING"},
    {"DRENDIVIDIR", "MANNING"},
    {"DRENSECAO", "SECOES"},
};

} // namespace

// The order of the steps decides: own keys first, then the 3D rule, then borrowed icons, and last
// the command itself.
std::string iconKeyFor(const std::string& command) {
    const std::string_view line = command;
    for (const KeyRow& r : kOwnKeys)
        if (line == r.line) return std::string(r.key);
    // A prefix test, so whatever follows "VISTA" is accepted, unlike the whole-line comparison of
    // the tables.
    if (line.starts_with("VISTA") || line == "VISUALIZADOR3D") return "3D";
    for (const KeyRow& r : kBorrowed)
        if (line == r.line) return std::string(r.key);
    // A line without a row comes back whole, argument included. drawIcon then shows the generic
    // square if no table has that key.
    return command;
}

} // namespace kz
