// Texts of a drawing a command made (a profile, a section, a table: a group with a reference
// scale) keep their size on paper in a sheet's annotative view, whether or not the drawing was
// ever given an annotation scale.
#include <gtest/gtest.h>

#include <string>

#include "core/commands/api/dialog.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/paint/null_painter.h"
#include "core/paint/recording_painter.h"
#include "support/editor_session.h"

namespace {

class SheetGroupTexts : public kztest::EditorSession {
protected:
    // A label 1.2 m high in a group whose reference scale is given, and PLOTAR's sheet of it.
    void drawing(int32_t annotationScale, double reference) {
        ed->doc.annotationScale = annotationScale;
        const int32_t group = ed->doc.addGroup("Perfil L1", false);
        ed->doc.meta["ANNOREF:" + std::to_string(group)] = std::to_string(reference) + "|Perfil L1";
        kz::Entity label = kz::makeEntity(kz::EntText, "0");
        label.vertices = {{500, 300, 0}};
        label.text = "101.5";
        label.height = 1.2;
        label.group = group;
        ed->doc.addEntity(label);
        // Extents of some size, so that the sheet PLOTAR offers has a scale of its own.
        kz::Entity border = kz::makeEntity(kz::EntPolyline, "0");
        border.vertices = {{0, 0, 0}, {700, 0, 0}, {700, 450, 0}, {0, 450, 0}};
        border.closed = true;
        ed->doc.addEntity(border);
        ed->openPlotDialog();
        ASSERT_FALSE(ed->dialogs.empty());
        kz::Dialog& d = *ed->dialogs.back();
        d.onOk(*ed, d);
        ASSERT_EQ(ed->doc.sheets.size(), 1u);
    }
    // The height in paper millimetres the sheet draws the label at (a text's font is 1.4 times
    // its height).
    double labelMm() {
        const double k = 4.0;
        kz::NullPainter measure{0.5};
        kz::RecPainter rec(measure);
        ed->drawSheet(rec, ed->doc.sheets[0], {0, 0}, k, true);
        for (const kz::RecPainter::Op& op : rec.ops())
            if (op.kind == kz::RecPainter::kText && op.text == "101.5") return op.c / k / 1.4;
        return -1;
    }
};

TEST_F(SheetGroupTexts, KeepTheirPaperSizeInAnAnnotativeView) {
    struct Case {
        int32_t annotationScale;
        double reference;
    };
    // Never given a scale (a new drawing): the reference 1.042 was worked out against 1:1 and
    // the label shows at 1.2 / 1.042 of a millimetre per metre of the view's scale over 1000;
    // at 1:2000 it had been drawn 2000 times that, over a metre high. Given 1:1000, the
    // reference 1000 means the label's paper size is 1.2 mm at any scale.
    for (const Case& c : {Case{1, 1.042}, Case{1000, 1000}}) {
        SCOPED_TRACE(c.annotationScale);
        TearDown();
        SetUp();
        drawing(c.annotationScale, c.reference);
        const int32_t scale = ed->doc.sheets[0].scale;
        ASSERT_GT(scale, 1);
        const double expected = c.annotationScale == 1 ? 1.2 / c.reference * 1000.0 / scale : 1.2;
        EXPECT_NEAR(labelMm(), expected, 1e-6);
    }
}

} // namespace
