#include "core/document/editor/editor.h"
#include "core/document/text/accents.h"
#include "core/paint/dark_painter.h"
#include "core/paint/recording_painter.h"
#include "tests/ui/panels/panel_support.h"

#include <gtest/gtest.h>

#include <string>

namespace kz::test {
namespace {

// A warning is printed so that it stands out: every line its writer says warns or fails shares
// the warning colour, whatever words it opens with, and an ordinary report line does not take it.
TEST(CommandLineWarnings, WarningsStandOutFromOrdinaryLines) {
    const struct {
        const char* line;
        bool warns;
    } cases[] = {
        {"Aviso: C:\\obras\\cortado.dxf: o arquivo termina na linha 10 sem EOF: pode estar truncado", true},
        {"Aviso SIGEF: vertice V3 sem vizinho", true},
        {"ATENCAO: 3 ponto(s) sem solucao FIXA.", true},
        {"Atencao: o MDT esta no fuso 22S (EPSG 31982)", true},
        {"ALERTA DE ESTABILIDADE - 1 talude(s) fora do perfil", true},
        {"; erro interno (operacao cancelada)", true},
        {"Erro: arquivo nao encontrado", true},
        {"DXF importado: 2 entidades.", false},
        {"15 curvas de nivel.", false},
        {"  Volume exato TIN x TIN: area 3084,0 m2, CORTE 7133,4 m3, ATERRO 49,8 m3.", false}, // not "ERRO"
    };
    uint32_t warning = 0, plain = 0;
    for (const auto& c : cases) {
        auto ed = panelEditor();
        if (c.warns) ed->warn(c.line);
        else ed->print(c.line);
        ed->print("Digite um comando"); // the line looked at is not the newest, drawn brighter
        FixedMetric metric;
        RecPainter rec(metric);
        DarkPainter chrome(rec, false);
        ed->drawCommandLine(chrome);
        const RecPainter::Op* op = nullptr;
        for (const RecPainter::Op& o : rec.ops())
            if (o.kind == RecPainter::kText && o.text.rfind(accentuate(c.line).substr(0, 12), 0) == 0) op = &o;
        ASSERT_NE(op, nullptr) << c.line;
        uint32_t& seen = c.warns ? warning : plain;
        if (seen == 0) seen = op->color;
        EXPECT_EQ(op->color, seen) << c.line;
    }
    EXPECT_NE(warning, plain);
}

} // namespace
} // namespace kz::test
