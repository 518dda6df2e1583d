/*
 * Gives a new Document its starting tables: layer "0", the built-in linetypes and the preset
 * surface, point and dimension styles. Surface presets go through the add helper, which appends a
 * style and hands it back, so the settings that addSurfaceStyle does not take can be set right
 * after. The order of the entries matters, because lookups elsewhere in the class can fall back on
 * the first style of a list when a name is not found.
 */
#include "core/document/model/document.h"

namespace kz {

namespace {

// The finer contour presets of Brazilian survey practice share this look.
void printedContours(SurfaceStyle& s, int32_t smoothing, int32_t minorColor, int32_t majorColor, double minorMm,
                     double majorMm) {
    s.smoothingPasses = smoothing;
    s.minorColor = minorColor;
    s.majorColor = majorColor;
    s.minorLineweightMm = minorMm;
    s.majorLineweightMm = majorMm;
    // Above the 1.0 limit in applySurfaceStyle, so surfaces get 100 as it stands and not the 150
    // used in its place otherwise.
    s.labelSpacing = 100;
}

} // namespace

Document::Document() {
    layers.push_back(Layer{std::string("0")});
    linetypes = builtinLinetypes();

    // The reference points at the last style in the list and holds only until the next add, which
    // may move the list; finish one style before adding another.
    auto add = [this](const char* name, bool contours, double minor, double major, bool map, bool tin, int32_t scheme,
                      int32_t bands) -> SurfaceStyle& {
        addSurfaceStyle(name, contours, minor, major, map, tin, scheme, bands);
        return surfaceStyles.back();
    };
    // Must stay first: surfaceStyleOf gives this style to a surface whose style name is not in the
    // list.
    add("Padrao", true, 1, 5, true, false, 0, 0);
    add("Curvas 0.5 / 2.5", true, 0.5, 2.5, false, false, 0, 0);
    add("Curvas 1 / 5", true, 1, 5, false, false, 0, 0);
    add("Curvas 2 / 10", true, 2, 10, false, false, 0, 0);
    add("Curvas 5 / 25", true, 5, 25, false, false, 0, 0);
    add("Elevacao em faixas (10)", false, 1, 5, true, false, 0, 10);
    {
        SurfaceStyle& s = add("Conferencia do TIN (triangulos + cotas)", false, 1, 5, false, true, 0, 0);
        s.showVertexElevations = true;
        s.vertexElevationDecimals = 3;
        s.triangleColor = 8;
    }
    add("Triangulos (TIN)", false, 1, 5, false, true, 0, 0);
    add("Apenas borda", false, 1, 5, false, false, 0, 0);
    add("Relevo realista", true, 1, 5, true, false, 4, 0).reliefShading = 1.7;
    add("Relevo realista sem curvas", false, 1, 5, true, false, 4, 0).reliefShading = 1.8;
    add("Satelite com curvas", true, 1, 5, true, false, 5, 0).reliefShading = 1.6;
    add("Relevo sombreado (cinza)", false, 1, 5, true, false, 3, 0).reliefShading = 2.0;
    add("Carta topografica (atlas)", true, 5, 25, true, false, 7, 12).reliefShading = 1.2;
    add("Terreno arido", true, 1, 5, true, false, 6, 0).reliefShading = 1.6;
    add("Declividade (faixas)", false, 1, 5, true, false, 8, 8).reliefShading = 0.6;
    add("Elevacao em faixas (20)", true, 1, 5, true, false, 0, 20);
    add("Curvas 0.1 / 0.5", true, 0.1, 0.5, false, false, 0, 0);
    add("Curvas 0.25 / 1", true, 0.25, 1, false, false, 0, 0);
    add("Curvas 10 / 50", true, 10, 50, false, false, 0, 0);
    add("Curvas 20 / 100", true, 20, 100, false, false, 0, 0).smoothingPasses = 2;
    printedContours(add("Planialtimetrico NBR 13133 (1 / 5)", true, 1, 5, false, false, 0, 0), 1, 8, 32, 0.13, 0.35);
    printedContours(add("Planialtimetrico urbano (0,5 / 2,5)", true, 0.5, 2.5, false, false, 0, 0), 1, 8, 32, 0.13,
                    0.35);
    printedContours(add("Cadastral fino (0,2 / 1)", true, 0.2, 1, false, false, 0, 0), 0, 9, 30, 0.09, 0.25);
    // back() is still the style just added; another add between the two statements would send this
    // setting to the wrong style.
    surfaceStyles.back().contourLabelDecimals = 1;
    printedContours(add("Curvas fieis ao TIN (sem suavizar)", true, 1, 5, false, false, 0, 0), 0, 8, 1, 0.13, 0.3);
    surfaceStyles.back().labelMinorContours = true;
    printedContours(add("Terraplenagem executivo (0,25 / 1)", true, 0.25, 1, false, false, 0, 0), 0, 252, 5, 0.13,
                    0.35);
    surfaceStyles.back().contourLabelDecimals = 2;
    printedContours(add("Carta impressa monocromatica (1 / 5)", true, 1, 5, false, false, 0, 0), 2, 7, 7, 0.13, 0.5);
    {
        SurfaceStyle& s = add("Hipsometrico + curvas NBR (1 / 5)", true, 1, 5, true, false, 7, 0);
        s.smoothingPasses = 1;
        s.minorColor = 8;
        s.majorColor = 32;
        s.reliefShading = 1.1;
        s.elevationMapOpacity = 0.65;
    }
    add("Curvas 1 / 5 sobre relevo", true, 1, 5, true, false, 2, 0).reliefShading = 1.5;

    addPointStyle("Padrao", 1, 7, 0, true, true, true, "");
    addPointStyle("Levantamento", 4, 9, 0, true, true, true, "");
    addPointStyle("Apenas marcador", 2, 7, 0, false, false, false, "");
    addPointStyle("Cota", 0, 5, 0, false, true, false, "");
    // The only preset with description keys, so the only one pointStyleOf can choose from a
    // point's description; the others are reached through a group's style name, the current style
    // or the fallback.
    addPointStyle("Marcos", 6, 11, 1, true, true, true, "MARCO*;M-*;RN*");

    dimStyles.push_back(DimStyle{});
}

} // namespace kz
