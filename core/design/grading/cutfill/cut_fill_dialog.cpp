#include <algorithm>
#include <cstring>
#include <memory>

#include "core/commands/api/dialog.h"
#include "core/design/grading/cutfill/cut_fill.h"
#include "core/design/grading/design_surfaces.h"
#include "core/document/editor/drawn_followers.h"
#include "core/document/editor/editor.h"
#include "core/document/editor/run_checkpoint.h"
#include "core/document/model/document.h"
#include "core/document/model/drawn_footprint.h"
#include "core/document/model/drawn_sources.h"
#include "core/document/records/volume_row.h"
#include "core/document/text/number_text.h"

namespace kz {

void Editor::openCutFillMapDialog() {
    if (doc.surfaces.size() < 2) {
        warn("Precisa de duas superficies (terreno e projeto).");
        return;
    }
    const std::vector<std::string> candidates = cutFillCandidates(doc);
    if (candidates.empty()) {
        warn("Todas as superficies sao mapas de volume (VOL-): crie ou importe o terreno e o projeto.");
        return;
    }
    // The last candidate, unless surfaces are selected: then the selected one of highest id that
    // is not the base.
    std::string comparison = candidates.back();
    for (int32_t id : selection)
        if (const Surface* s = std::as_const(doc).findSurface(id))
            if (s->name != candidates.front()) comparison = s->name;
    auto d = std::make_unique<Dialog>();
    d->title = "Mapa de corte e aterro";
    d->subtitle = "Superficie de diferenca (projeto - terreno) em faixas azul (corte) / vermelho (aterro)";
    d->command = "VOLUMES";
    d->width = 560;
    d->fields.push_back(choiceField("Terreno (base)", candidates, candidates.front()));
    d->fields.push_back(choiceField("Projeto (comparacao)", candidates, comparison));
    d->fields.push_back(numberField("Fator de corte", 1, 3, ""));
    d->fields.push_back(numberField("Fator de aterro", 1, 3, ""));
    d->onOk = [](Editor& e, Dialog& self) { e.applyCutFillMap(self); };
    pushDialog(std::move(d));
}

namespace {

constexpr const char* kCutFillKey = "owner.MAPA.";

// What a map is and its command; its sources are what its volumes and its surface read: the two
// surfaces of its definition (the base alone against a level).
DrawnSourcesRecord sourcesOf(const std::string& surface) { return {"mapa de corte e aterro " + surface, "MAPACORTE", {}}; }

// The map is named by its surfaces' names ("VOL-" + comparison + " x " + base): read as drawn.
void noteMapNames(const Document& doc, const VolumeRow& row) {
    for (const std::string* name : {&row.base, &row.comparison})
        if (const Surface* s = name->empty() ? nullptr : doc.findSurfaceByName(*name)) doc.drawnName(*s);
}

// A map follows its surfaces: its volumes computed again and its surface made again where the user
// put it, as the user left it to look; gone with its definition or its surface.
FollowResult followCutFillMap(Editor& ed, const std::string& key, std::string& why) {
    const std::string name = key.substr(std::strlen(kCutFillKey));
    Document& doc = ed.doc;
    const auto row = std::find_if(doc.volumeRows.begin(), doc.volumeRows.end(),
                                  [&name](const VolumeRow& r) { return r.name == name; });
    if (row == doc.volumeRows.end() || !doc.findSurfaceByName("VOL-" + name)) {
        forgetSources(doc, key);
        return FollowResult::Forgotten;
    }
    VolumeRow work = *row;
    // Named by its surfaces: one renamed since leaves the map under its old name, which only
    // MAPACORTE gives anew.
    if (work.name != work.comparison + " x " + work.base) {
        why = "os nomes das superfícies de que foi feito mudaram";
        return FollowResult::NotCarried;
    }
    std::string error;
    const SourceReading reading(doc);
    const int32_t firstId = doc.nextId;
    if (!ed.computeVolume(work, &error)) {
        why = error;
        return FollowResult::NotCarried;
    }
    noteMapNames(doc, work);
    std::string made;
    const FollowResult result = redrawCutFillMap(ed, work, false, made, why);
    if (result == FollowResult::Forgotten) forgetSources(doc, key);
    if (result != FollowResult::Drawn) return result;
    for (VolumeRow& r : doc.volumeRows)
        if (r.name == name) r = work;
    recordSources(doc, key, sourcesOf(made), reading, firstId);
    return FollowResult::Drawn;
}

const DrawnFollowerInstaller followsCutFillMaps(kCutFillKey, followCutFillMap);

} // namespace

void Editor::applyCutFillMap(const Dialog& dialog) {
    VolumeRow r;
    r.base = dialog.fields.size() > 0 ? dialog.fields[0].value : std::string();
    r.comparison = dialog.fields.size() > 1 ? dialog.fields[1].value : std::string();
    if (r.comparison == r.base) {
        warn("Escolha superficies diferentes.");
        return;
    }
    r.name = r.comparison + " x " + r.base;
    r.cutFactor = dialog.numberAt(2, 1);
    r.fillFactor = dialog.numberAt(3, 1);

    RunCheckpoint checkpoint(*this);
    std::string error;
    const SourceReading reading(doc);
    const int32_t firstId = doc.nextId;
    if (!computeVolume(r, &error)) {
        checkpoint.drop();
        print("; " + error, LineKind::Warning);
        return;
    }
    noteMapNames(doc, r);
    // A map of these surfaces already drawn is made again where the user put it; one marked out of
    // date, which names this command, afresh.
    std::string surface, why;
    const std::string key = cutFillMapKey(r.name);
    FollowResult made = redrawCutFillMap(*this, r, isOutOfDate(doc, key), surface, why);
    if (made == FollowResult::Forgotten) made = redrawCutFillMap(*this, r, true, surface, why);
    if (made != FollowResult::Drawn && (why == kMapSurfacesApart || !doc.findSurfaceByName("VOL-" + r.name))) {
        checkpoint.drop();
        warn("; As superficies nao se sobrepoem.");
        return;
    }
    if (made != FollowResult::Drawn) {
        sayOutOfDate(*this, key, "mapa de corte e aterro VOL-" + r.name, why, "MAPACORTE");
        checkpoint.keep();
        return;
    }
    bool stored = false;
    for (VolumeRow& old : doc.volumeRows)
        if (old.name == r.name) {
            old = r;
            stored = true;
        }
    if (!stored) doc.volumeRows.push_back(r);
    // Made from its two surfaces, so that it follows them.
    recordSources(doc, key, sourcesOf(surface), reading, firstId);
    markChanged();
    checkpoint.keep();
    print("Mapa " + surface + ": corte " + formatComma(r.cut, 1) + " m3, aterro " + formatComma(r.fill, 1) +
          " m3, liquido " + kNetVolumeSign + " " + formatComma(netVolume(r.cut, r.fill), 1) +
          " m3. LEGENDA mostra as faixas.");
}

} // namespace kz
