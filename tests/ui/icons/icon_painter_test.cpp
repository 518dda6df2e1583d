/*
 * Records what the icon painter draws for a key and compares the recordings, so no image files are
 * needed. One helper produces the operations of an icon, one compares two recordings exactly and
 * one looks for a colour in them. The key list kAllKeys drives the checks on completeness,
 * movement and extent, while the recording of an unlisted key serves as the fallback to compare
 * against. The colour case changes the look held in the process state and puts it back at its end.
 */
#include "core/paint/recording_painter.h"
#include "core/host/process_state.h"
#include "core/ui/icons/icons.h"
#include "core/ui/ribbon/ribbon.h"
#include "core/ui/theme/ui_theme.h"
#include "ui/panels/panel_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace kz::test {
namespace {

// The operations are returned by value because the painter is local and gone after the return. Ink
// and accent default to two different colours, and y stays 0.
std::vector<RecPainter::Op> drawn(const std::string& key, double x = 0, uint32_t ink = 0xFF111111u,
                                  uint32_t accent = 0xFF2222EEu) {
    FixedMetric m;
    RecPainter p(m);
    drawIcon(p, key, x, 0, ink, accent);
    return p.ops();
}

// Numbers are compared exactly, without tolerance: the same drawing code at the same origin gives
// the same doubles. The point counts are compared before the points, so the inner loop never reads
// past the shorter list.
bool same(const std::vector<RecPainter::Op>& a, const std::vector<RecPainter::Op>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].kind != b[i].kind || a[i].a != b[i].a || a[i].b != b[i].b || a[i].c != b[i].c || a[i].d != b[i].d ||
            a[i].color != b[i].color || a[i].flag != b[i].flag || a[i].text != b[i].text ||
            a[i].points.size() != b[i].points.size())
            return false;
        for (size_t j = 0; j < a[i].points.size(); ++j)
            if (a[i].points[j].x != b[i].points[j].x || a[i].points[j].y != b[i].points[j].y) return false;
    }
    return true;
}

// A bold switch paints nothing, so its colour field does not count as a use of the colour.
bool usesColour(const std::vector<RecPainter::Op>& ops, uint32_t colour) {
    for (const RecPainter::Op& op : ops)
        if (op.color == colour && op.kind != RecPainter::kSetBold) return true;
    return false;
}

// Every key the icon painter draws, in alphabetical order.
// clang-format off
const std::vector<std::string> kAllKeys = {
    "3D", "ABRIR", "ALINHAMENTO", "ALINHAR", "ANALISE", "APAGAR", "APARAR", "ARCO", "AREA", "ASSISTENTE", "AZDIST",
    "BACIA", "BLOCO", "CAMADA", "CARREGAR", "CHAMADA", "CHANFRO", "CIRCULO", "COLAR", "COLARORIG", "CONCORDAR",
    "CONFIGPADRAO", "CONFIGURAR", "COPIABASE", "COPIAR", "COPIARCLIP", "COR", "CORINTERFACE", "CORREDOR",
    "CORRESPONDER", "COTA", "COTAALINHADA", "COTAANGULAR", "COTAARCO", "COTAAREA", "COTABASE", "COTACONTINUA",
    "COTADECLIV", "COTADIAMETRO", "COTAEIXO", "COTALINEAR", "COTAORDENADA", "COTARAIO", "COTARAPIDA", "COTATN",
    "CURVAS", "DIMLAJE", "DIMPILAR", "DIMSAPATA", "DIMTUBULAO", "DIMVIGA", "DIST", "DISTTOPO", "DIVIDIR",
    "EDITARBLOCO", "EDITARCORREDOR", "EDITARPLATAFORMA", "EDITESTILO", "ESCALA", "ESCALAANOT", "ESCALATL", "ESPELHAR",
    "ESPESSURA", "ESTACA", "ESTENDER", "ESTILOCOTA", "ESTILOPLATAFORMA", "ESTILOPONTO", "ESTILOSECAO", "ESTILOSUP",
    "ESTRUTURAS", "EXAGERO3D", "EXPDXF", "EXPESTILOS", "EXPKML", "EXPLANDXML", "EXPLODIR", "EXPPONTOS", "FECHARABA",
    "FOLHA", "FOLHAJANELA", "FOLHAVISTA", "GIRA2P", "GIRARPLANTA", "GIRARPLANTA N", "GOTA", "GREIDE", "GREIDEAUTO",
    "HACHURA", "HACHURAEDIT", "ID", "IMPDXF", "IMPESTILOS", "IMPKML", "IMPLANDXML", "IMPPONTOS", "IMPSHP", "INSERIR",
    "IRESTACA", "JUNTAR", "LEGENDA", "LIMITESUPERFICIE", "LIMPARBLOCOS", "LINHA", "LINHAANG", "LINHAAZ",
    "LINHABALIZA", "LINHADEF", "LINHADOFIM", "LINHAEST", "LINHAEXT", "LINHALATLON", "LINHANE", "LINHANEM",
    "LINHAPERP", "LINHAPTINT", "LINHAPTNUM", "LINHAPTOBJ", "LINHAQUEBRA", "LINHARECURSO", "LINHARUMO", "LINHATAN",
    "LISP", "LISTAR", "LRDECLIV", "LRELEV", "LROFFSET", "LRSUP", "MANNING", "MAPACORTE", "MAPAFUNDO", "MEDIR",
    "MEMORIAL", "MOVER", "MOVERPERFIL", "MPOLIGONO", "NIVELAMENTO", "NIVELAR", "NIVELAREIXO", "NORMAS", "NOVAABA",
    "NOVO", "NUMPT", "OFFSET", "ORTOFOTO", "ORTOFOTOS", "OSNAP", "PAINEL", "PAN", "PARACAMADA", "PERFIL",
    "PERFISSECOES", "PLANILHA", "PLANTA", "PLATAFORMA", "PLINE", "PLOTAR", "POLIGONAL", "POLIGONO", "PONTASSOLTAS",
    "PONTO", "PONTO3D", "PROPSUP", "PYTHON", "QUADROCORREDOR", "RACIONAL", "RAIO", "RECORTAR", "REFAZER", "RETANGULO",
    "ROTACIONAR", "ROTCOORD", "ROTCOTA", "ROTINAS", "SALVAR", "SALVARCOMO", "SECAOESTRUTURA", "SECOES", "SELRAPIDA",
    "SELSEMELHANTE", "SETASDECLIV", "SOMACOMP", "SOMATXT", "SUPERFICIE", "TABVOLUME", "TALUDE", "TALUDELR", "TEXTO",
    "TIPOLINHA", "TIPOPONTO", "TORRES", "TRIANGULOS", "U", "UTM", "VERIFICARPROJETO", "VERTADD", "VERTDEL", "VERTICE",
    "VOLSUP", "VOLUME", "VOLUMES", "ZOOM", "ZOOME", "ZOOMJ"
};
// clang-format on

TEST(IconPainter, EveryKeyDrawsSomethingOtherThanTheFallback) {
    // NADA is not in the key list, so its recording is the fallback that every listed key must
    // differ from.
    const auto generic = drawn("NADA");
    ASSERT_FALSE(generic.empty());
    const std::vector<std::string> keys = iconKeys();
    // A set drops duplicates, so equal sizes mean that no key is listed twice. The next check
    // compares sets, so order is free, but a key added to the painter must be added to kAllKeys
    // too, and one removed must go from both.
    EXPECT_EQ(std::set<std::string>(keys.begin(), keys.end()).size(), keys.size()) << "each key drawn once";
    EXPECT_EQ(std::set<std::string>(keys.begin(), keys.end()), std::set<std::string>(kAllKeys.begin(), kAllKeys.end()));
    for (const std::string& key : kAllKeys) {
        const auto ops = drawn(key);
        EXPECT_FALSE(ops.empty()) << key;
        EXPECT_FALSE(same(ops, generic)) << key;
    }
}

TEST(IconPainter, EveryButtonOfTheRibbonHasAnIconOfItsOwn) {
    const auto generic = drawn("NADA");
    // The button's command is first turned into an icon key. Two buttons may share an icon; only
    // the fallback is refused.
    for (const RibbonRow& r : ribbonRows()) EXPECT_FALSE(same(drawn(iconKeyFor(r.command)), generic)) << r.command;
}

// The water drop of the drainage commands hangs from its tip: its belly, the widest and lowest
// part, lies in the lower half of the box.
TEST(IconPainter, TheDropHangsFromItsTip) {
    for (const char* key : {"GOTA", "BACIA", "RACIONAL"}) {
        const RecPainter::Op* shape = nullptr;
        const auto ops = drawn(key);
        // The first filled polygon is taken as the drop, whatever is painted over it later. The
        // pointer stays valid because ops lives until the end of the loop body.
        for (const RecPainter::Op& op : ops)
            if (op.kind == RecPainter::kFillPolygon && !shape) shape = &op;
        ASSERT_NE(shape, nullptr) << key;
        double top = 1e9, bottom = -1e9, widestY = 0, widest = 0;
        for (const Vec2& q : shape->points) {
            top = std::min(top, q.y);
            bottom = std::max(bottom, q.y);
        }
        for (const Vec2& q : shape->points)
            if (std::abs(q.x - 8) > widest) {
                widest = std::abs(q.x - 8);
                widestY = q.y;
            }
        EXPECT_LT(top, 2.5) << key << ": the tip at the top";
        EXPECT_GT(bottom, 13.5) << key << ": the belly at the bottom";
        EXPECT_GT(widestY, 8) << key << ": widest below the middle";
    }
    EXPECT_TRUE(same(drawn(iconKeyFor("DRENCALC")), drawn("RACIONAL")));
    EXPECT_TRUE(same(drawn(iconKeyFor("DRENREDE")), drawn("RACIONAL")));
}

TEST(IconPainter, UnknownKeysDrawTheFallbackAndVistaTheCube) {
    const auto generic = drawn("NADA");
    for (const char* key : {"", "linha", "LINHA ", "VIST"}) EXPECT_TRUE(same(drawn(key), generic)) << key;
    EXPECT_TRUE(same(drawn("VISTA"), drawn("3D")));
    EXPECT_TRUE(same(drawn("VISTASO"), drawn("3D")));
    EXPECT_FALSE(same(drawn("LINHA"), drawn("PLINE")));
    // In each group the first key is the reference that the others are compared with, so equality
    // holds across the whole group.
    const std::vector<std::vector<std::string>> shared = {
        {"CAMADA", "PARACAMADA"}, {"COPIARCLIP", "COPIABASE", "RECORTAR"},
        {"COTA", "COTALINEAR"},   {"LINHARECURSO", "LRELEV", "LRSUP", "LRDECLIV", "LROFFSET"},
        {"SALVAR", "SALVARCOMO"}, {"DIMVIGA", "SECAOESTRUTURA"},
        {"CARREGAR", "LISP"},     {"SOMACOMP", "SOMATXT"},
        {"LISTAR", "ROTINAS"},    {"CORREDOR", "EDITARCORREDOR", "QUADROCORREDOR"},
    };
    for (const auto& keys : shared)
        for (const std::string& key : keys) EXPECT_TRUE(same(drawn(key), drawn(keys[0]))) << key;
}

TEST(IconPainter, IconsMoveWithTheirOrigin) {
    for (const std::string& key : kAllKeys) {
        // The second recording has its origin 10 further right, so each line start and each listed
        // point must shift by that much. A coordinate drawn without the origin would stay put and
        // fail here.
        const auto a = drawn(key), b = drawn(key, 10);
        ASSERT_EQ(a.size(), b.size()) << key;
        for (size_t i = 0; i < a.size(); ++i) {
            if (a[i].kind == RecPainter::kLine) {
                EXPECT_DOUBLE_EQ(b[i].a, a[i].a + 10) << key;
            }
            for (size_t j = 0; j < a[i].points.size(); ++j)
                EXPECT_DOUBLE_EQ(b[i].points[j].x, a[i].points[j].x + 10) << key;
        }
    }
}

// Nothing is clipped, so every icon keeps within about two units of its box.
TEST(IconPainter, IconsKeepNearTheirBox) {
    const auto inside = [](double u) { return u >= -2 && u <= 18; };
    for (const std::string& key : kAllKeys)
        for (const RecPainter::Op& op : drawn(key)) {
            // For these kinds a and b hold a position. In a pen operation a is the width, so the
            // test on the kind keeps it out.
            if (op.kind == RecPainter::kLine || op.kind == RecPainter::kText || op.kind == RecPainter::kFillRect) {
                EXPECT_TRUE(inside(op.a) && inside(op.b)) << key;
            }
            for (const Vec2& q : op.points) EXPECT_TRUE(inside(q.x) && inside(q.y)) << key;
        }
}

// Colours an icon keeps whatever the caller passes, and the theme's own that follow the look.
TEST(IconPainter, FixedAndThemeColours) {
    // The look is process-wide, so it is remembered here and restored on the last line. The checks
    // in between are EXPECT, which carry on after a failure, so the restore is still reached.
    const int32_t before = processState().uiPalette.visual;
    setUiTheme(1);
    // Colours are packed with red in the lowest byte: 0xff3c48e8 has red e8, green 48 and blue 3c.
    EXPECT_TRUE(usesColour(drawn("GREIDE"), 0xff3c48e8u)) << "the dark theme's red";
    EXPECT_TRUE(usesColour(drawn("ESPELHAR"), 0xffa59a92u)) << "the dark theme's grey";
    const auto darkMirror = drawn("ESPELHAR");
    setUiTheme(0);
    EXPECT_TRUE(usesColour(drawn("GREIDE"), 0xff1e28c8u)) << "the light theme's red";
    EXPECT_FALSE(same(drawn("ESPELHAR"), darkMirror));
    // Ink and accent are green and blue here, so a white found in the recording cannot have come
    // from the caller.
    EXPECT_TRUE(usesColour(drawn("RACIONAL", 0, 0xFF00FF00u, 0xFFFF0000u), 0xffffffffu)) << "the white Q";
    EXPECT_TRUE(usesColour(drawn("ROTCOTA", 0, 0xFF00FF00u, 0xFFFF0000u), 0xff251f1bu)) << "the black z";
    setUiTheme(before);
}

} // namespace
} // namespace kz::test
