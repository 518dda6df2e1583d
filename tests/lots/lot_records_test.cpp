/*
 * Tests how a lot's name, frontage and depth are read from the semicolon-separated record kept in
 * doc.meta under lotRecordKey(id), and what stands in when that record is short or absent. The
 * tests on names and measures draw a polyline, write its record by hand and query the same entity
 * id. The others cover splitting a record into fields and choosing the lots a command works on.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/document/model/document.h"
#include "core/lots/lot_records.h"
#include "lots/lot_fixture.h"

namespace kztest {
namespace {

class LotRecords : public LotSession {};

TEST_F(LotRecords, NamesAndBlocksFromRecordsOrTexts) {
    struct Case {
        const char* record; // null: no record
        const char* quadra;
        const char* lot;
    } cases[] = {
        {"Q1;L01;12.0000;25.5000", "Q1", "L01"},
        {";L01;12.0000;25.5000", "", "L01"},
        {"Q2", "Q2", "L07"}, // too few fields: the name comes from the text inside
        {nullptr, "-", "L07"},
    };
    for (const Case& c : cases) {
        ed = std::make_unique<kz::Editor>();
        const int32_t id = addLot({{0, 0}, {20, 0}, {20, 30}, {0, 30}});
        addText({10, 20}, "360,00 m\xC2\xB2");
        addText({10, 15}, "L07");
        // At x = 50 this text lies outside the 20 m wide lot, so L99 must not be taken as its
        // name.
        addText({50, 15}, "L99");
        if (c.record) ed->doc.meta[kz::lotRecordKey(id)] = c.record;
        // The "-" shows whether the quadra was written: without a record it stays as it was, while
        // ";L01;..." replaces it with an empty one.
        std::string quadra = "-";
        EXPECT_EQ(kz::lotFields(*ed, *ed->doc.findEntity(id), &quadra), c.lot);
        EXPECT_EQ(quadra, c.quadra);
    }
}

TEST_F(LotRecords, AreaLabelsAreNoNames) {
    const int32_t id = addLot({{0, 0}, {20, 0}, {20, 30}, {0, 30}});
    addText({10, 15}, "360,00 m\xC2\xB2");
    EXPECT_EQ(kz::lotFields(*ed, *ed->doc.findEntity(id), nullptr), "");
}

TEST_F(LotRecords, FrontageAndDepthOnRecordAndAfterAnEdit) {
    const std::vector<kz::Vec2> ring{{0, 0}, {20, 0}, {20, 30}, {0, 30}};
    const int32_t id = addLot(ring);
    double f = 0, d = 0;
    kz::lotFrontDepth(ed->doc, id, f, d);
    EXPECT_EQ(f, -1);
    EXPECT_EQ(d, -1);
    ed->doc.meta[kz::lotRecordKey(id)] = "Q1;L01;12.0000";
    kz::lotFrontDepth(ed->doc, id, f, d);
    EXPECT_EQ(f, 12);
    EXPECT_EQ(d, -1);
    // The last field describes the shape: 4 vertices and 20 x 30 = 600 square metres.
    ed->doc.meta[kz::lotRecordKey(id)] = kz::lotRecordText("Q1", "L01", 20, 30, ring);
    EXPECT_EQ(ed->doc.meta[kz::lotRecordKey(id)], "Q1;L01;20.0000;30.0000;4@600.000");
    kz::lotFrontDepth(ed->doc, id, f, d);
    EXPECT_EQ(f, 20);
    EXPECT_EQ(d, 30);
    // Moved lots keep their shape; a moved vertex makes the measures unknown, never stale.
    ed->doc.findEntity(id)->move({100, 100});
    kz::lotFrontDepth(ed->doc, id, f, d);
    EXPECT_EQ(f, 20);
    // The area grows from 600 to 650, so the record no longer matches the shape. The measures turn
    // into -1, but the name still comes from the record.
    ed->doc.findEntity(id)->vertices[2].y += 5;
    kz::lotFrontDepth(ed->doc, id, f, d);
    EXPECT_EQ(f, -1);
    EXPECT_EQ(d, -1);
    EXPECT_EQ(kz::lotFields(*ed, *ed->doc.findEntity(id), nullptr), "L01");
}

TEST_F(LotRecords, RecordFieldsSplitAtSemicolons) {
    // A semicolon at the end opens no further field, while an empty field between two others is
    // kept so later fields hold their positions.
    EXPECT_EQ(kz::lotRecordFields("a;b;"), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(kz::lotRecordFields("a;;b"), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_TRUE(kz::lotRecordFields("").empty());
}

TEST_F(LotRecords, TargetLotsFromSelectionOrLotLayers) {
    const int32_t a = addLot({{0, 0}, {10, 0}, {10, 10}}, "LOTES");
    const int32_t b = addLot({{20, 0}, {30, 0}, {30, 10}}, "LOTES-NORTE");
    addLot({{40, 0}, {50, 0}, {50, 10}}, "LOTES-COTAS");
    addLot({{40, 0}, {50, 0}, {50, 10}}, "LOTES-TEXTO");
    const int32_t other = addLot({{60, 0}, {70, 0}, {70, 10}}, "0");
    ed->doc.ensureLayer("OCULTO-LOTES", 7).on = false;
    addLot({{80, 0}, {90, 0}, {90, 10}}, "OCULTO-LOTES");
    EXPECT_EQ(kz::targetLots(*ed), (std::vector<int32_t>{a, b}));
    // A selection without any lot counts as no selection, so the layers decide again.
    ed->selection = {addText({0, 0}, "x")};
    EXPECT_EQ(kz::targetLots(*ed), (std::vector<int32_t>{a, b}));
    // A selected polyline is taken even on layer "0", which the search by layer passes over.
    ed->selection = {other};
    EXPECT_EQ(kz::targetLots(*ed), (std::vector<int32_t>{other}));
}

} // namespace
} // namespace kztest
