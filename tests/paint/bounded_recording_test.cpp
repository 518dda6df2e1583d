#include "core/paint/bounded_recording.h"
#include "core/paint/recording_painter.h"
#include "paint/log_painter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using kz::BoundedRecorder;
using kz::RecPainter;

namespace {

// A text of the drawing stays one wherever the budget runs out: before it, on it, or after it.
// The recording's replay puts each recorded text back as it was given, and a text that is the
// call past the budget, given while texts of the drawing were on, reaches the open painter as
// one too (it was drawn in the interface's font and measure, and so wider or narrower than the
// box it was placed by, when the spill fell on it).
TEST(BoundedRecorder, ATextOfTheDrawingStaysOneWhereverTheBudgetRunsOut) {
    struct Given {
        std::string text;
        bool placed;
    };
    const std::vector<Given> given = {
        {"Erro de nivelamento", true}, {"Comando:", false},  {"(distribuicao)", true},
        {"VOLUMES - E0 / PLAT-1", true}, {"Pronto", false}, {"20,00", true},
    };
    kz::test::LogPainter measure;
    for (size_t budget = 0; budget <= 16 * sizeof(RecPainter::Op); budget += 8) {
        RecPainter screen(measure);
        BoundedRecorder rec(measure, budget, [&] { return &screen; });
        for (const Given& g : given) {
            if (g.placed) rec.setPlacedTexts(true);
            rec.text(1, 2, g.text, 10, 0, 0xFF000000u);
            if (g.placed) rec.setPlacedTexts(false);
        }
        if (!rec.spilled()) rec.recording().replay(screen);
        std::vector<const RecPainter::Op*> drawn;
        for (const RecPainter::Op& op : screen.ops())
            if (op.kind == RecPainter::kText) drawn.push_back(&op);
        ASSERT_EQ(drawn.size(), given.size()) << budget;
        for (size_t i = 0; i < given.size(); ++i)
            EXPECT_EQ(drawn[i]->flag, given[i].placed) << "budget " << budget << ": " << given[i].text;
        // Past the texts the open painter measures as an interface text again.
        EXPECT_EQ(screen.textWidth("abc", 10), measure.textWidth("abc", 10)) << budget;
    }
}

} // namespace
