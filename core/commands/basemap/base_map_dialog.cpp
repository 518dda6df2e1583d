// MAPAFUNDO's dialog: the drawing's source and opacity, the user's keys and own URL (kept in the
// user's configuration, protected), the terms of the chosen source, the drawing's system, and a
// switch that deletes the tiles kept on disk.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/commands/api/dialog.h"
#include "core/imagery/base_map_settings.h"
#include "core/commands/settings/module_services.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/model/drawing_crs.h"
#include "core/document/text/number_text.h"
#include "core/document/text/text.h"
#include "core/document/text/typed_values.h"
#include "core/host/host.h"
#include "core/imagery/base_map_engine.h"

namespace kz {

namespace {

// Builds the background map form and applies its answers on OK. The form is filled from two
// places: the source and opacity stored in the document, and the keys and URL held by the editor.
// These enum values are indexes into Dialog::fields, so their order must match the order in which
// openBaseMapDialog appends the fields. While the form is open, a change of source only rewrites
// the terms text; onBaseMapOk then saves the keys, updates the document and reports the result.
enum BaseMapField { kSource, kOpacity, kTerms, kGoogle, kBing, kAzure, kOwnUrl, kZone, kDeleteCache };

// Names are pushed in source order, so an option's position in the list is its source number;
// choiceAt and onSourceChanged both depend on that.
std::vector<std::string> sourceNames() {
    std::vector<std::string> names;
    for (int32_t i = 0; i < kBaseMapSourceCount; ++i) names.push_back(baseMapSourceName(i));
    return names;
}

DialogField maskedField(const std::string& label, const std::string& value, const std::string& hint) {
    DialogField f = textField(label, value, hint);
    f.masked = true;
    return f;
}

// The drawing's real system; a drawing without a UTM zone is told how to get one.
std::string zoneText(const Editor& ed) {
    if (ed.doc.utmZone < 1) return "nao definido - use o comando UTM";
    return drawingCrsText(ed.doc);
}

// Runs for a change in any field and ignores all but the source. The option's position picks the
// terms; a value found in no option falls back to source 0.
void onSourceChanged(Editor&, Dialog& d, int field) {
    if (field != kSource || d.fields.size() <= kTerms) return;
    const std::vector<std::string>& options = d.fields[kSource].options;
    int32_t found = -1;
    for (size_t i = 0; i < options.size(); ++i)
        if (options[i] == d.fields[kSource].value) found = int32_t(i);
    d.fields[kTerms].value = baseMapTerms(found < 0 ? 0 : found);
}

// Sources 7 and 8 have their own keys; any other number gets the Google key, so ask only for a
// source that baseMapNeedsKey accepts.
const std::string& keyFor(const Editor& ed, int32_t source) {
    if (source == 7) return ed.bmBingKey;
    if (source == 8) return ed.bmAzureKey;
    return ed.bmGoogleKey;
}

void onBaseMapOk(Editor& ed, Dialog& d) {
    if (d.fields.size() <= kZone) return;
    const int32_t source = d.choiceAt(kSource);
    // The percentage becomes a fraction held within 0.05 to 1: "40" gives 0.4, "2" gives 0.05, and
    // text that is no finite number gives 1.
    double typed = 0;
    const double opacity = parseNum(d.fields[kOpacity].value, typed) && std::isfinite(typed)
        ? std::fmin(1.0, std::fmax(0.05, typed / 100))
        : 1.0;
    ed.bmGoogleKey = trim(d.fields[kGoogle].value);
    ed.bmBingKey = trim(d.fields[kBing].value);
    ed.bmAzureKey = trim(d.fields[kAzure].value);
    ed.bmUrl = trim(d.fields[kOwnUrl].value);
    ed.saveSettings();
    const BaseMapSettings now = readBaseMapSettings(ed.doc);
    // An undo step is taken, before the write, only when source or opacity really differs. Keys
    // and URL are editor settings, so changing them alone adds none.
    if (source != now.source || std::fabs(opacity - now.opacity) > 1e-9) {
        ed.pushUndo();
        writeBaseMapSettings(ed.doc, {source, opacity});
        ed.markChanged();
    }
    if (d.fields.size() > kDeleteCache && d.fields[kDeleteCache].value == "1") {
        ed.baseMapEngine()->deleteDiskCache();
        ed.print("Blocos guardados apagados.");
    }
    if (source == 0) {
        ed.print("Mapa de fundo desligado.");
    } else {
        ed.print("Mapa de fundo: " + baseMapSourceName(source) + ", opacidade " + formatComma(100 * opacity, 0) + "%.");
        if (ed.doc.utmZone <= 0) ed.warn("Defina o fuso UTM do desenho (comando UTM) para posicionar o mapa.");
        if (baseMapNeedsKey(source) && keyFor(ed, source).empty())
            ed.warn("Esta fonte precisa de chave de API: preencha o campo da chave.");
        if (!ed.host || !ed.host->canDownloadMaps())
            ed.warn("Esta plataforma nao baixa mapas da internet: use ortofotos (ORTOFOTO).");
    }
    // Reached on every OK, even with source and opacity unchanged, because a new key, a new URL or
    // a cleared cache can also alter the map.
    ed.markChanged(Change::Shown);
}

} // namespace

void openBaseMapDialog(Editor& ed) {
    const BaseMapSettings s = readBaseMapSettings(ed.doc);
    auto d = std::make_unique<Dialog>();
    d->title = "Mapa de fundo";
    d->command = "MAPAFUNDO";
    d->subtitle = "Imagem sob o desenho 2D, posicionada pelo fuso UTM do desenho";
    d->width = 560;
    d->fields.push_back(choiceField("Fonte", sourceNames(), baseMapSourceName(s.source)));
    // The stored fraction is shown as a whole percentage, 0.4 as 40; the lower limit of 5 matches
    // the 0.05 floor applied on OK.
    d->fields.push_back(numberField("Opacidade (%)", std::round(100 * s.opacity), 0, {}).within(5, 100));
    d->fields.push_back(infoField("Termos de uso", baseMapTerms(s.source)));
    d->fields.push_back(maskedField("Chave Google (Map Tiles API)", ed.bmGoogleKey,
                                    std::string(kGoogleConsoleHost) + ": ative a Map Tiles API e crie uma chave"));
    d->fields.push_back(maskedField("Chave Bing Maps (Enterprise)", ed.bmBingKey, {}));
    d->fields.push_back(maskedField("Chave Azure Maps", ed.bmAzureKey,
                                    std::string(kAzurePortalHost) + ": conta do Azure Maps > Autenticacao"));
    d->fields.push_back(textField("URL propria", ed.bmUrl, "https://.../{z}/{x}/{y}.png"));
    d->fields.push_back(infoField("Fuso UTM do desenho", zoneText(ed)));
    d->fields.push_back(checkField("Apagar os blocos guardados no disco", false));
    d->onChange = onSourceChanged;
    d->onOk = onBaseMapOk;
    ed.pushDialog(std::move(d));
}

} // namespace kz
