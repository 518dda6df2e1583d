/*
 * Checks what a Document answers about layers, linetypes and lineweights. Tables of entities built
 * by one helper go through colorOf, isVisible, lineweightOf and linetypeOf, which combine the
 * entity's own value with that of its layer and with a default. The last test needs no Document:
 * it turns lineweights into text and reads such texts back.
 */
#include <gtest/gtest.h>

#include "core/document/model/document.h"
#include "core/document/model/lineweight.h"

using namespace kz;

namespace {

// The default arguments all mean "by layer": colour 256, lineweight -1 and an empty linetype. A
// case thus spells out just what the entity sets for itself.
Entity on(const char* layer, int32_t color = 256, int32_t lineweight = -1, const char* linetype = "") {
    Entity e = makeEntity(EntLine, layer);
    e.color = color;
    e.lineweight = lineweight;
    e.linetype = linetype;
    return e;
}

} // namespace

TEST(Layers, NewDocumentHasLayerZero) {
    Document d;
    ASSERT_EQ(d.layers.size(), 1u);
    const Layer& z = d.layers[0];
    EXPECT_EQ(z.name, "0");
    EXPECT_EQ(z.color, 7);
    EXPECT_TRUE(z.on);
    EXPECT_FALSE(z.locked);
    // -3 is a marker and not a width; lineweightOf resolves it to 25, as the case on layer OFF
    // shows below.
    EXPECT_EQ(z.lineweight, -3);
    EXPECT_EQ(z.linetype, "CONTINUOUS");
}

TEST(Layers, EnsureLayerNeverChangesAnExistingLayer) {
    Document d;
    // The colour argument is used when the layer is created. For a name that exists it is ignored,
    // so layer "0" keeps 7 and COTAS later keeps 1, along with its off and locked state.
    EXPECT_EQ(d.ensureLayer("0", 1).color, 7);
    Layer& c = d.ensureLayer("COTAS", 1);
    EXPECT_EQ(c.color, 1);
    EXPECT_EQ(c.lineweight, -3);
    EXPECT_EQ(c.linetype, "CONTINUOUS");
    c.on = false;
    c.locked = true;
    Layer& again = d.ensureLayer("COTAS", 3);
    EXPECT_FALSE(again.on);
    EXPECT_TRUE(again.locked);
    EXPECT_EQ(again.color, 1);
    d.ensureLayer("Cotas", 2);
    // Layer names are case-sensitive, unlike linetype names: "0", COTAS and Cotas are three
    // layers, and "cotas" matches none of them.
    EXPECT_EQ(d.layers.size(), 3u);
    EXPECT_EQ(d.findLayer("cotas"), nullptr);
    EXPECT_EQ(d.findLayer("Cotas")->color, 2);
}

TEST(Layers, ColourVisibilityAndLineweightResolution) {
    Document d;
    // The reference is used before the next layer is added, so the test does not rely on it
    // staying valid while the list grows.
    Layer& red = d.ensureLayer("RED", 1);
    red.lineweight = 50;
    d.ensureLayer("OFF", 3).on = false;

    // An entity's own value wins: on RED, colour 5 and weight 18 replace the layer's 1 and 50.
    // Visibility comes from the layer. Weight 0 is a real weight and stays 0, whereas the negative
    // markers end up as the layer's weight or 25.
    struct Case {
        Entity e;
        int32_t color;
        bool visible;
        int32_t lineweight;
    } cases[] = {
        {on("RED"), 1, true, 50},        {on("RED", 5, 18), 5, true, 18},
        {on("GONE"), 7, true, 25},       // missing layer: colour 7, on, default weight
        {on("GONE", 0), 0, true, 25},    // colour 0 is kept as it is
        {on("OFF"), 3, false, 25},       // layer weight -3 is the default
        {on("0", 256, -2), 7, true, 25}, // other negatives are the default too
        {on("0", 256, 0), 7, true, 0},   {on("0", 256, 211), 7, true, 211},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(d.colorOf(c.e), c.color) << c.e.layer;
        EXPECT_EQ(d.isVisible(c.e), c.visible) << c.e.layer;
        EXPECT_EQ(d.lineweightOf(c.e), c.lineweight) << c.e.layer << " " << c.e.lineweight;
    }
}

TEST(Linetypes, BuiltInTable) {
    Document d;
    ASSERT_EQ(d.linetypes.size(), 9u);
    const char* names[] = {"CONTINUOUS", "DASHED", "HIDDEN", "CENTER", "DASHDOT", "DOT", "PHANTOM", "DIVIDE", "BORDER"};
    for (size_t i = 0; i < 9; ++i) EXPECT_EQ(d.linetypes[i].name, names[i]);
    EXPECT_TRUE(d.linetypes[0].dashes.empty());
    EXPECT_EQ(d.linetypes[0].description, "Continua");
    EXPECT_EQ(d.linetypes[4].description, "Traco-ponto __ . __ .");
    // Dash 0.5, gap 0.25, dot, gap 0.25: the pattern repeats every 1.0. PHANTOM below repeats
    // every 2.5.
    EXPECT_EQ(d.linetypes[4].dashes, (std::vector<double>{0.5, -0.25, 0, -0.25}));
    EXPECT_EQ(d.linetypes[6].dashes, (std::vector<double>{1.25, -0.25, 0.25, -0.25, 0.25, -0.25}));
    EXPECT_EQ(d.linetypes[8].description, "Limite __ __ . __ __");
    EXPECT_EQ(d.linetypeScale, 1.0);
}

TEST(Linetypes, LookupAndEffectiveLinetype) {
    Document d;
    d.ensureLayer("EIXO", 1).linetype = "CENTER";
    d.ensureLayer("ODD", 1).linetype = "BYLAYER";
    d.linetypes.push_back({"\xC3\x89PICO", "accented", {1, -1}}); // "ÉPICO"

    EXPECT_EQ(d.findLinetype("Hidden")->name, "HIDDEN");
    ASSERT_NE(d.findLinetype("\xC3\x89pico"), nullptr); // ASCII letters fold, the same "É" matches
    EXPECT_EQ(d.findLinetype("\xC3\xA9PICO"), nullptr); // "éPICO": accents are not folded

    // An empty name and "bylayer" in any case go to the layer. Null covers a continuous line as
    // well as a name that cannot be resolved, even though the table has a CONTINUOUS entry, so a
    // caller cannot tell the two apart from the result.
    struct Case {
        Entity e;
        const char* linetype; // null = solid
    } cases[] = {
        {on("0", 256, -1, "dashed"), "DASHED"},
        {on("0", 256, -1, "ByBlock"), nullptr},
        {on("0", 256, -1, "continuous"), nullptr},
        {on("0"), nullptr}, // by layer, layer "CONTINUOUS"
        {on("EIXO"), "CENTER"},
        {on("EIXO", 256, -1, "bylayer"), "CENTER"},
        {on("GONE", 256, -1, "BYLAYER"), nullptr}, // missing layer
        {on("ODD"), nullptr},                      // the layer's own BYLAYER names no linetype
        {on("0", 256, -1, "NOSUCH"), nullptr},
    };
    for (const Case& c : cases) {
        const Linetype* lt = d.linetypeOf(c.e);
        if (!c.linetype) EXPECT_EQ(lt, nullptr) << c.e.linetype << " on " << c.e.layer;
        else {
            ASSERT_NE(lt, nullptr) << c.e.linetype << " on " << c.e.layer;
            // The result carries the table's spelling, so an entity with "dashed" yields DASHED.
            EXPECT_EQ(lt->name, c.linetype);
        }
    }
}

TEST(Lineweights, StandardListAndTexts) {
    const auto& w = standardLineweights();
    ASSERT_EQ(w.size(), 24u);
    EXPECT_EQ(w.front(), 0);
    EXPECT_EQ(w[12], 53);
    EXPECT_EQ(w.back(), 211);
    // Compared by address: each call returns the same list, not a new one.
    EXPECT_EQ(&standardLineweights(), &w);

    // Weights are hundredths of a millimetre, shown with two decimals and a comma: 5 gives 0,05
    // and 211 gives 2,11. -2 and -3 share one text, which reads back as -3, so -2 does not survive
    // a round trip.
    struct Case {
        int32_t value;
        const char* text;
    } cases[] = {{-1, "PorCamada"}, {-3, "Padr\xC3\xA3o"}, {-2, "Padr\xC3\xA3o"}, {0, "0,00 mm"},
                 {5, "0,05 mm"},    {25, "0,25 mm"},       {211, "2,11 mm"},       {100, "1,00 mm"}};
    for (const Case& c : cases) EXPECT_EQ(lineweightText(c.value), c.text) << c.value;

    // Each text read back, the one shown and the one typed before the comma was shown.
    int32_t v = 7;
    EXPECT_TRUE(lineweightFromText("Padrao", v));
    EXPECT_EQ(v, -3);
    // Reset, so that the -3 left by the unaccented spelling cannot pass for the result of the
    // accented one.
    v = 7;
    EXPECT_TRUE(lineweightFromText("Padr\xC3\xA3o", v));
    EXPECT_EQ(v, -3);
    EXPECT_TRUE(lineweightFromText("1,58 mm", v));
    EXPECT_EQ(v, 158);
    EXPECT_TRUE(lineweightFromText("1.58 mm", v));
    EXPECT_EQ(v, 158);
    EXPECT_FALSE(lineweightFromText("0.26 mm", v));
    // lineweightText writes this text for -1, but reading refuses it, so a caller has to handle
    // "by layer" itself. The 158 still in v shows that a refused text leaves the output unchanged.
    EXPECT_FALSE(lineweightFromText("PorCamada", v));
    EXPECT_EQ(v, 158);
}
