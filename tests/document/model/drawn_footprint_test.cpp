// What the user did to a recorded drawing, as a refresh reads it and carries it to a fresh one:
// a move, rotation and scale of the whole found from the objects; the objects erased matched to
// the fresh drawing's by their number in their kind, or by their text where labels name themselves;
// anything else not carried. The record holds across a drawing file at survey coordinates.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/document/model/document.h"
#include "core/document/model/drawn_footprint.h"
#include "core/document/model/drawn_sources.h"
#include "core/document/model/owned_objects.h"
#include "core/geometry/base/geom2d.h"
#include "core/io/native/kzd_file.h"

namespace kztest {
namespace {

// The ids of the drawing are kept under this key, and its record is kept in meta under "drawn."
// followed by the key.
constexpr const char* kKey = "owner.TESTE.1";

// A small sheet at `base`: its frame, a grid of `levels` labelled levels ("100.0", "100.5" ...,
// one label each side), a band of `values` figures standing on end and a title.
std::vector<int32_t> drawSheet(kz::Document& doc, kz::Vec2 base, int levels, const std::vector<double>& values,
                               double firstLevel = 100) {
    // The order of the ids matters to the tests: ids[0] is the frame, ids[1] the first level's
    // line, ids[2] its left label and ids[3] its right one. After the levels come the values and
    // then the title. Four levels and three values make 1 + 12 + 3 + 1 = 17 objects.
    std::vector<int32_t> ids;
    auto add = [&](kz::Entity e) { ids.push_back(doc.addEntity(std::move(e)).id); };
    kz::Entity frame = kz::makeEntity(kz::EntPolyline, "F-GRADE");
    frame.vertices = {
        {base.x, base.y, 0}, {base.x + 100, base.y, 0}, {base.x + 100, base.y + 40, 0}, {base.x, base.y + 40, 0}};
    frame.closed = true;
    add(frame);
    for (int k = 0; k < levels; ++k) {
        const double y = base.y + 5 * k;
        kz::Entity line = kz::makeEntity(kz::EntLine, "F-GRADE");
        line.vertices = {{base.x, y, 0}, {base.x + 100, y, 0}};
        add(line);
        // The left label stands at base.x - 6. With the base at the origin its x is negative,
        // which is how a later test tells it from the right label with the same text.
        for (double x : {base.x - 6, base.x + 101}) {
            kz::Entity label = kz::makeEntity(kz::EntText, "F-TXT");
            label.vertices = {{x, y, 0}};
            char text[32];
            // Levels rise by 0.5 in the text and by 5 in the drawing. Text and position are thus
            // independent: starting at 99.5 puts "100.5" on the third line instead of the second.
            std::snprintf(text, sizeof text, "%.1f", firstLevel + 0.5 * k);
            label.text = text;
            label.height = 1;
            add(label);
        }
    }
    for (size_t i = 0; i < values.size(); ++i) {
        kz::Entity value = kz::makeEntity(kz::EntText, "F-TXT");
        value.vertices = {{base.x + 10 * double(i), base.y - 3, 0}};
        char text[32];
        std::snprintf(text, sizeof text, "%.2f", values[i]);
        value.text = text;
        value.height = 0.8;
        // Of the texts drawn here, the values alone are rotated, so a test can pick them out by a
        // rotation other than 0.
        value.rotation = kz::kPi / 2;
        add(value);
    }
    kz::Entity title = kz::makeEntity(kz::EntText, "F-TXT");
    title.vertices = {{base.x, base.y + 45, 0}};
    title.text = "PERFIL DE TESTE";
    title.height = 1.5;
    add(title);
    return ids;
}

// The list of owned ids and the drawn record are separate. With the list alone, readUserWork finds
// the drawing standing but not recorded, so a full set-up needs both calls.
void recordSheet(kz::Document& doc, const std::vector<int32_t>& ids, kz::Vec2 base) {
    kz::setOwnedObjectIds(doc, kKey, ids);
    kz::recordDrawn(doc, kKey, ids, base);
}

// Ids that were erased are skipped, because findEntity gives null for them. The rest keep the
// order of ids. The pointers lead into doc, so they are used before it is next changed.
std::vector<const kz::Entity*> textsOf(const kz::Document& doc, const std::vector<int32_t>& ids) {
    std::vector<const kz::Entity*> out;
    for (int32_t id : ids)
        if (const kz::Entity* e = doc.findEntity(id); e && e->type == kz::EntText) out.push_back(e);
    return out;
}

// The list is taken by value so that it can be sorted for eraseObjects without disturbing the
// caller's order, which tells what each object is.
void erase(kz::Document& doc, std::vector<int32_t> ids) {
    std::sort(ids.begin(), ids.end());
    doc.eraseObjects(ids);
}

// One thing a user may do to the recorded sheet and what readUserWork should make of it. The
// scale, angle and base are compared just when the work is carried; in the other cases they are
// fillers.
struct UserCase {
    const char* what;
    std::function<void(kz::Document&, const std::vector<int32_t>&)> act;
    bool carried;
    double scale, angle; // the turn found
    kz::Vec2 base;       // where the fresh drawing goes
};

TEST(DrawnFootprint, WhatTheUserDidIsReadFromTheObjects) {
    // Eastings and northings of survey size, so the tolerances are tested where a double has fewer
    // decimals left than near the origin.
    const kz::Vec2 b{500000, 7500000};
    const std::vector<UserCase> cases = {
        {"untouched", [](kz::Document&, const std::vector<int32_t>&) {}, true, 1, 0, b},
        {"moved whole",
         [](kz::Document& d, const std::vector<int32_t>& ids) {
             d.transformObjects(ids, kz::Xform::move({5000, 0}));
         },
         true,
         1,
         0,
         {b.x + 5000, b.y}},
        {"rotated and scaled whole",
         [b](kz::Document& d, const std::vector<int32_t>& ids) {
             // Both steps turn about the sheet's own base, so the base stays where it was and just
             // the angle and the scale change.
             d.transformObjects(ids, kz::Xform::rotate(b, kz::kPi / 2));
             d.transformObjects(ids, kz::Xform::scale(b, 2));
         },
         true, 2, kz::kPi / 2, b},
        {"mirrored",
         [b](kz::Document& d, const std::vector<int32_t>& ids) {
             // No turn with a positive scale reproduces a mirror image, so this cannot be carried
             // to a fresh drawing. It must still be recognised as a change to the whole.
             d.transformObjects(ids, kz::Xform::mirror(b, {b.x, b.y + 1}));
         },
         false, 1, 0, b},
        {"mirrored about a slanting line far away",
         [](kz::Document& d, const std::vector<int32_t>& ids) {
             // The axis passes through the origin, millions of units from the sheet, so the mirror
             // also turns the sheet and moves it far away. It must still be told from separate
             // edits.
             d.transformObjects(ids, kz::Xform::mirror({0, 0}, {3, 7}));
         },
         false, 1, 0, b},
        {"mirrored, then a frame line moved alone",
         [b](kz::Document& d, const std::vector<int32_t>& ids) {
             d.transformObjects(ids, kz::Xform::mirror(b, {b.x, b.y + 1}));
             // Moving the frame after the mirror means the objects no longer share one transform,
             // so the answer changes from mirrored to edited apart.
             d.transformObjects({ids[0]}, kz::Xform::move({0.5, 0}));
         },
         false, 1, 0, b},
        {"one label moved alone",
         [](kz::Document& d, const std::vector<int32_t>& ids) {
             d.transformObjects({ids[2]}, kz::Xform::move({0.5, 0}));
         },
         false, 1, 0, b},
        {"a vertex of the frame moved",
         [](kz::Document& d, const std::vector<int32_t>& ids) { d.findEntity(ids[0])->vertices[2].x += 0.01; }, false,
         1, 0, b},
        {"a text rewritten", [](kz::Document& d, const std::vector<int32_t>& ids) { d.findEntity(ids[2])->text = "X"; },
         false, 1, 0, b},
        {"moved by less than the tolerance",
         [](kz::Document& d, const std::vector<int32_t>& ids) {
             // A move of 4e-6 counts as none: the expected base is exactly b, with no trace of the
             // shift.
             d.transformObjects(ids, kz::Xform::move({4e-6, 0}));
         },
         true, 1, 0, b},
    };
    for (const UserCase& c : cases) {
        SCOPED_TRACE(c.what);
        kz::Document doc;
        const std::vector<int32_t> ids = drawSheet(doc, b, 4, {1, 2, 3});
        recordSheet(doc, ids, b);
        std::vector<int32_t> sorted = ids;
        c.act(doc, sorted);
        // The base passed in is where the sheet was first drawn. The base that comes back is where
        // a fresh drawing should go to match the user's objects.
        const kz::UserWork w = kz::readUserWork(doc, kKey, b);
        EXPECT_TRUE(w.recorded);
        EXPECT_TRUE(w.standing);
        EXPECT_EQ(w.carried, c.carried) << w.why;
        if (!c.carried) {
            // A mirror of the whole is told apart from objects edited on their own.
            const bool mirror =
                std::string(c.what).rfind("mirrored", 0) == 0 && std::string(c.what).find("alone") == std::string::npos;
            // The expectation is read from the case's name: it must begin with "mirrored" and not
            // contain "alone". Renaming a case can therefore change what is expected of it.
            EXPECT_EQ(w.why, mirror ? kz::kMirroredWhole : kz::kEditedApart);
            EXPECT_EQ(w.mirrored, mirror);
            continue;
        }
        EXPECT_NEAR(w.scale, c.scale, 1e-12);
        // The remainder makes angles that differ by a full turn count as equal: -3pi/2 against
        // pi/2 differs by -2pi, which reduces to 0.
        EXPECT_NEAR(std::remainder(w.angle - c.angle, 2 * kz::kPi), 0, 1e-12);
        EXPECT_NEAR(w.base.x, c.base.x, 1e-9);
        EXPECT_NEAR(w.base.y, c.base.y, 1e-9);
        // Without a turn or a scale the base must match to the last bit. Small rounding errors
        // would otherwise add up over repeated refreshes.
        if (!w.turns()) {
            EXPECT_EQ(w.base.x, c.base.x) << "a move is kept to the micrometre, exactly";
            EXPECT_EQ(w.base.y, c.base.y);
        }
        // Drawn afresh at the base and given the turn, it lands where the user's objects are.
        const std::vector<int32_t> fresh = drawSheet(doc, w.base, 4, {1, 2, 3});
        std::vector<kz::DrawnPlace> places;
        // The fresh sheet is drawn upright at its normal size. This call gives it the user's angle
        // and scale and fills places with one entry per object.
        ASSERT_TRUE(kz::carryUserWork(doc, w, fresh, places));
        ASSERT_EQ(places.size(), ids.size());
        for (size_t i = 0; i < ids.size(); ++i) {
            const kz::Entity *was = doc.findEntity(ids[i]), *now = doc.findEntity(places[i].id);
            ASSERT_TRUE(was && now);
            ASSERT_EQ(was->vertices.size(), now->vertices.size());
            for (size_t k = 0; k < was->vertices.size(); ++k)
                EXPECT_LT(kz::distance(was->vertices[k].xy(), now->vertices[k].xy()), 1e-5);
            // Text heights must follow the scale as well as the positions: in the case scaled by
            // 2, a label of height 1 has to come out at 2.
            EXPECT_NEAR(was->height, now->height, 1e-9);
        }
    }
}

TEST(DrawnFootprint, ErasedObjectsAreMatchedInTheFreshDrawing) {
    // The recorded sheet is the same in all cases: four levels from 100.0 and the values 1, 2 and
    // 3. The levels, values and firstLevel here describe the fresh sheet that the erasures are
    // carried to.
    struct Case {
        const char* what;
        std::function<bool(const kz::Entity&, size_t)> erased; // of the recorded texts, by their place among them
        int levels;
        std::vector<double> values;
        double firstLevel;
        bool carried;
        std::vector<std::string> gone; // the fresh texts erased
    };
    // Erasing all the values carries to any number of fresh ones, so three erased make four go.
    // Erasing one of them carries by its number, which holds while the count is the same: the
    // second of 5, 6, 7 goes. With four values now it is unclear which one is meant, and the work
    // is refused. Level labels go by their text, so "100.5" is found again when the grid grows up
    // or down, but not when it starts at 102.
    const std::vector<Case> cases = {
        {"every value, fresh values",
         [](const kz::Entity& e, size_t) { return e.rotation != 0; },
         4,
         {7, 8, 9, 10},
         100,
         true,
         {"7.00", "8.00", "9.00", "10.00"}},
        {"the second value, same number",
         [](const kz::Entity& e, size_t) { return e.text == "2.00"; },
         4,
         {5, 6, 7},
         100,
         true,
         {"6.00"}},
        {"the second value, one more now",
         [](const kz::Entity& e, size_t) { return e.text == "2.00"; },
         4,
         {5, 6, 7, 8},
         100,
         false,
         {}},
        {"the left label of 100.5, one more level now",
         [](const kz::Entity& e, size_t) { return e.text == "100.5" && e.vertices[0].x < 0; },
         5,
         {1, 2, 3},
         100,
         true,
         {"100.5"}},
        {"the left label of 100.5, the grid grown down",
         [](const kz::Entity& e, size_t) { return e.text == "100.5" && e.vertices[0].x < 0; },
         5,
         {1, 2, 3},
         99.5,
         true,
         {"100.5"}},
        {"the left label of 100.5, levels no longer there",
         [](const kz::Entity& e, size_t) { return e.text == "100.5" && e.vertices[0].x < 0; },
         5,
         {1, 2, 3},
         102,
         false,
         {}},
        {"the title",
         [](const kz::Entity& e, size_t) { return e.text == "PERFIL DE TESTE"; },
         6,
         {4},
         98,
         true,
         {"PERFIL DE TESTE"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kz::Document doc;
        const std::vector<int32_t> ids = drawSheet(doc, {0, 0}, 4, {1, 2, 3});
        recordSheet(doc, ids, {0, 0});
        std::vector<int32_t> doomed;
        size_t n = 0;
        for (const kz::Entity* e : textsOf(doc, ids))
            if (c.erased(*e, n++)) doomed.push_back(e->id);
        // A condition that matched nothing would leave the sheet untouched and let the case pass
        // without testing an erasure.
        ASSERT_FALSE(doomed.empty());
        erase(doc, doomed);
        const kz::UserWork w = kz::readUserWork(doc, kKey, {0, 0});
        ASSERT_TRUE(w.carried);
        // Counted after the user's erasures and before the fresh sheet is drawn, so that a refusal
        // can be checked to bring the count back to this number.
        const size_t before = doc.entities.size();
        const std::vector<int32_t> fresh = drawSheet(doc, w.base, c.levels, c.values, c.firstLevel);
        std::vector<kz::DrawnPlace> places;
        // The texts are copied out now because the carry below erases some of these entities, and
        // their text could not be read afterwards.
        const std::vector<std::string> had = [&] {
            std::vector<std::string> t;
            for (const kz::Entity* e : textsOf(doc, fresh)) t.push_back(e->text);
            return t;
        }();
        ASSERT_EQ(kz::carryUserWork(doc, w, fresh, places), c.carried);
        if (!c.carried) {
            EXPECT_EQ(doc.entities.size(), before) << "the fresh objects are erased again";
            continue;
        }
        std::vector<std::string> left;
        for (const kz::Entity* e : textsOf(doc, fresh)) left.push_back(e->text);
        std::vector<std::string> gone;
        // Each text that is left is struck off once, so duplicates are counted properly. "100.5"
        // stands on both sides of the grid, and when one is erased the other cancels one entry and
        // exactly one is reported gone.
        for (const std::string& t : had) {
            const auto at = std::find(left.begin(), left.end(), t);
            if (at == left.end()) gone.push_back(t);
            else left.erase(at);
        }
        EXPECT_EQ(gone, c.gone);
        // The record keeps the erased places, so that the next refresh erases them again.
        kz::recordDrawn(doc, kKey, places, w.base, w.scale, w.angle);
        size_t zeros = 0;
        // An erased object keeps its place in the record with id 0. If it were dropped, the
        // objects after it would shift in number and the next refresh could not tell what is
        // missing.
        for (const kz::DrawnPlace& p : kz::readUserWork(doc, kKey, w.base).places) zeros += p.id == 0;
        EXPECT_EQ(zeros, c.gone.size());
    }
}

TEST(DrawnFootprint, ARecordHoldsAcrossADrawingFileAtSurveyCoordinates) {
    kz::Document doc;
    const kz::Vec2 b{712345.678, 7512345.678};
    const std::vector<int32_t> ids = drawSheet(doc, b, 4, {1.25, 2.5, 3.75});
    recordSheet(doc, ids, b);
    // The centre of rotation is not the sheet's base, so the base itself travels, first around
    // that point and then with the move. The angle read back must still be 0.3.
    doc.transformObjects(ids, kz::Xform::rotate({712000, 7512000}, 0.3));
    doc.transformObjects(ids, kz::Xform::move({-1234.5, 2000.25}));
    // The check is made on what was read from the file, so the stored decimals of both the objects
    // and the record have to be fine enough to recognise the transform.
    std::string text, error;
    kz::writeKZD(doc, text);
    kz::Document read;
    ASSERT_TRUE(kz::readKZD(read, text, error)) << error;
    const kz::UserWork w = kz::readUserWork(read, kKey, b);
    EXPECT_TRUE(w.carried) << w.why;
    EXPECT_NEAR(w.angle, 0.3, 1e-9);
    // Exactly 1, not merely close to it: a rotation must not leave a tiny scale behind that would
    // grow from one refresh to the next.
    EXPECT_EQ(w.scale, 1);
    // Read again without a move since: nothing moved, exactly.
    kz::recordDrawn(read, kKey, w.places, w.base, w.scale, w.angle);
    kz::writeKZD(read, text);
    kz::Document again;
    ASSERT_TRUE(kz::readKZD(again, text, error)) << error;
    const kz::UserWork still = kz::readUserWork(again, kKey, w.base);
    // The record now describes the turned sheet as it stands. A second trip through the file must
    // find the same base and angle to the last bit, or an untouched drawing would drift with each
    // refresh.
    EXPECT_TRUE(still.carried) << still.why;
    EXPECT_EQ(still.base.x, w.base.x);
    EXPECT_EQ(still.base.y, w.base.y);
    EXPECT_EQ(still.angle, w.angle);
}

// Where the command put a drawing stays in its record through a redraw that took the user's move
// into its base, and across a drawing file: what the user did is said from there. A record of
// before (no placement) is placed at its base; a placement that does not read is no record.
TEST(DrawnFootprint, WhereItsCommandPutItHoldsThroughARedrawThatKeptTheUserWork) {
    kz::Document doc;
    const kz::Vec2 b{712345.678, 7512345.678};
    std::vector<int32_t> ids = drawSheet(doc, b, 4, {1.25, 2.5, 3.75});
    recordSheet(doc, ids, b);
    // A drawing still where its command put it has nothing to tell, so the text is empty.
    EXPECT_EQ(kz::userWorkText(kz::readUserWork(doc, kKey, b)), "");
    // The shift of 30 and 40 is a distance of 50, which the text gives with a decimal comma.
    doc.transformObjects(ids, kz::Xform::move({30, 40}));
    kz::UserWork w = kz::readUserWork(doc, kKey, b);
    ASSERT_TRUE(w.carried) << w.why;
    EXPECT_EQ(kz::userWorkText(w), "movido 50,00 m");
    // Drawn again where the user left it, its objects as they stand: the base is the moved one.
    erase(doc, ids);
    ids = drawSheet(doc, w.base, 4, {1.25, 2.5, 3.75});
    kz::setOwnedObjectIds(doc, kKey, ids);
    // The places describe the old objects, which are erased by now. The fresh sheet has the same
    // make-up, so the ids can be exchanged index by index while the rest of each place is kept.
    std::vector<kz::DrawnPlace> places = w.places;
    for (size_t i = 0; i < places.size() && i < ids.size(); ++i) places[i].id = ids[i];
    // The last argument passes on the user's work, and with it the place where the command first
    // put the drawing. The base alone would say that the drawing was made where it stands now.
    kz::recordDrawn(doc, kKey, places, w.base, w.scale, w.angle, &w);
    std::string text, error;
    kz::writeKZD(doc, text);
    kz::Document read;
    ASSERT_TRUE(kz::readKZD(read, text, error)) << error;
    const kz::UserWork after = kz::readUserWork(read, kKey, w.base);
    EXPECT_TRUE(after.carried) << after.why;
    // Measured from the base of the redraw nothing has moved, so the shift is 0. The text still
    // says 50 m because it is measured from the command's own placement.
    EXPECT_EQ(after.moved.shift.x, 0);
    EXPECT_EQ(after.moved.shift.y, 0);
    EXPECT_EQ(kz::userWorkText(after), "movido 50,00 m");
    // Without the user's work given, the drawing is placed where it is drawn.
    kz::recordDrawn(read, kKey, places, w.base, w.scale, w.angle);
    EXPECT_EQ(kz::userWorkText(kz::readUserWork(read, kKey, w.base)), "");
    // A record of before holds no placement: placed at its base. One whose placement is broken
    // does not read.
    const std::string key = "drawn." + std::string(kKey);
    // This refers to the entry in meta itself, so it shows the new text after recordDrawn writes
    // it again. The older text is copied first for that reason.
    std::string& record = read.meta[key];
    const std::string older = record;
    kz::recordDrawn(read, kKey, places, w.base, w.scale, w.angle, &w);
    const std::string placed = record;
    // Makes sure that the placement is written at all. Otherwise the broken ones below would be
    // spliced into a record that never has one.
    ASSERT_NE(placed, older);
    EXPECT_TRUE(kz::readUserWork(read, kKey, w.base).recorded);
    // The head of the record ends at the first space, and the placement is the part added at the
    // end of that head.
    const size_t head = placed.find(' ');
    // The four ways to break it are a word instead of a number, a zero in the third place, one
    // number too few and one too many.
    for (const char* broken : {",x,0,1,0", ",0,0,0,0", ",0,0,1", ",0,0,1,0,5"}) {
        SCOPED_TRACE(broken);
        // Puts the older head, the broken placement and the unchanged rest together, so the
        // placement is the one thing that can make the reading fail.
        read.meta[key] = older.substr(0, older.find(' ')) + broken + placed.substr(head);
        EXPECT_FALSE(kz::readUserWork(read, kKey, w.base).recorded);
    }
}

TEST(DrawnFootprint, AnOlderDrawingWithoutTheRecordAndOneErasedWhole) {
    kz::Document doc;
    const std::vector<int32_t> ids = drawSheet(doc, {0, 0}, 2, {1});
    kz::setOwnedObjectIds(doc, kKey, ids);
    // With no record there is nothing to measure against, so the base asked for, (3, 4), comes
    // back as it is and the drawing counts as carried.
    kz::UserWork w = kz::readUserWork(doc, kKey, {3, 4});
    EXPECT_FALSE(w.recorded);
    EXPECT_TRUE(w.standing);
    EXPECT_TRUE(w.carried);
    EXPECT_EQ(w.base.x, 3);
    kz::recordDrawn(doc, kKey, ids, {0, 0});
    // Erasing the objects leaves the record in meta, so the drawing is still recorded but no
    // longer standing. A caller can tell this from a drawing that never had a record.
    erase(doc, ids);
    w = kz::readUserWork(doc, kKey, {0, 0});
    EXPECT_TRUE(w.recorded);
    EXPECT_FALSE(w.standing);
    // A record that does not read is none.
    doc.meta["drawn." + std::string(kKey)] = "1,x";
    EXPECT_FALSE(kz::readUserWork(doc, kKey, {0, 0}).recorded);
}

TEST(DrawnFootprint, AnOutOfDateMarkIsSaidOnceAndClearedByADrawingAnew) {
    kz::Document doc;
    const std::vector<int32_t> ids = drawSheet(doc, {0, 0}, 2, {1});
    recordSheet(doc, ids, {0, 0});
    EXPECT_FALSE(kz::isOutOfDate(doc, kKey));
    EXPECT_TRUE(kz::markOutOfDate(doc, kKey, "porque sim"));
    // The same mark a second time returns false, so a caller that reports when it gets true says
    // it once.
    EXPECT_FALSE(kz::markOutOfDate(doc, kKey, "porque sim"));
    EXPECT_TRUE(kz::isOutOfDate(doc, kKey));
    // Recording the drawing again clears the mark, with no separate call for it.
    kz::recordDrawn(doc, kKey, ids, {0, 0});
    EXPECT_FALSE(kz::isOutOfDate(doc, kKey));
    EXPECT_EQ(kz::outOfDateMessage("seções do eixo E1", "a superfície de que foi feito não existe mais", "SECOES"),
              "Desenho desatualizado: seções do eixo E1 (a superfície de que foi feito não existe mais); ficou como "
              "estava. Para desenhá-lo de novo: SECOES.");
}

// What a once-made drawing was made from: current while it stays, the changed or gone source
// named; a drawing just read records what it finds; the corridors' results held across the file.
TEST(DrawnSources, ChangedOrGoneSourcesAreNamed) {
    kz::Document doc;
    kz::Surface tn;
    tn.name = "TN";
    doc.surfaces.push_back(tn);
    kz::Alignment axis;
    axis.name = "EIXO-1";
    axis.pis = {{0, 0}, {100, 0}};
    axis.rebuildElements();
    doc.alignments.push_back(axis);
    // Ids are given in two rounds, here for the surface and the alignment and again below once the
    // point is in. The reading looks these objects up by id, so the ids must exist before it
    // opens.
    doc.assignIds();
    kz::Entity line = kz::makeEntity(kz::EntLine, "0");
    line.vertices = {{0, 0, 0}, {1, 1, 0}};
    const int32_t lineId = doc.addEntity(line).id;
    kz::Corridor corridor;
    corridor.name = "COR-1";
    corridor.stations = {{0, 1, 2, 0, 0}, {20, 1, 2, 20, 40}};
    doc.corridors.push_back(corridor);
    kz::CogoPoint point;
    point.number = 7;
    point.elevation = 851;
    doc.points.push_back(point);
    doc.assignIds();
    const int32_t pointId = doc.points[0].id;
    // Its sources are what its code reads through the accessors while the reading is open.
    std::vector<int32_t> drawn;
    {
        // While this object lives, lookups in the document are noted as sources. The block around
        // it sets how long that lasts, and the check after it confirms that the end of the scope
        // closes the reading.
        const kz::SourceReading reading(doc);
        // The lookups go through a const reference so that the const accessors, the ones for
        // reading, are called.
        const kz::Document& view = doc;
        view.findSurface(doc.surfaces[0].id);
        view.findEntity(lineId);
        view.findAlignment(doc.alignments[0].id);
        view.findCorridor("COR-1");
        view.property("TST:");
        view.findPoint(pointId);
        (void)view.memorialSettings();
        view.findEntity(987654); // nothing of that id: no source
        drawn = drawSheet(doc, {0, 0}, 2, {1});
        for (int32_t id : drawn) view.findEntity(id); // its own objects are no source of it
        // Called while the reading is still open, since the sources come from it. The first id
        // drawn goes into the key, so several drawings of one kind each have their own record.
        kz::recordDrawingSince(doc, drawn.front(), "TESTE", "quadro de teste", "TESTE", reading);
    }
    EXPECT_EQ(doc.reading.open, nullptr) << "closed with its scope";
    {
        kz::DrawnSourcesRecord stored;
        ASSERT_TRUE(kz::readSources(doc, "owner.TESTE." + std::to_string(drawn.front()), stored));
        // The line alone is listed. The drawing's own objects were looked up as well, and so was
        // an id that belongs to nothing, but neither may appear: its own objects would make any
        // edit of the drawing look like a changed source.
        EXPECT_EQ(stored.sources.entities, std::vector<int32_t>{lineId});
        EXPECT_EQ(stored.sources.points, std::vector<int32_t>{pointId});
        EXPECT_EQ(stored.sources.corridors, std::vector<std::string>{"COR-1"});
        EXPECT_EQ(stored.sources.records, std::vector<std::string>{kz::kMemorialRecord});
    }
    const std::string key = "owner.TESTE." + std::to_string(drawn.front());
    EXPECT_EQ(kz::ownedObjectIds(doc, key), drawn);
    auto state = [&](std::string& why) { return kz::sourcesState(doc, key, &why); };
    std::string why;
    EXPECT_EQ(state(why), kz::SourcesState::Current);
    // What of a source its code read is what changes it: the surface's mesh (looked up and
    // never queried: read whole), the alignment's plan (looked up by id), not their names nor the
    // alignment's grade, which nothing read.
    struct Change {
        const char* what;
        std::function<void(kz::Document&)> change;
        const char* why; // empty: current
    };
    const std::vector<Change> changes = {
        {"surface, its mesh",
         [](kz::Document& d) {
             d.surfaces[0].vertices.push_back({1, 1, 1});
             // The count is raised as an edit would do it, but it is the new vertex that matters.
             // The next case raises the count alone and stays current.
             ++d.surfaces[0].changeCount;
         },
         "a superfície TN, de que foi feito, mudou"},
        {"surface, its change count alone", [](kz::Document& d) { ++d.surfaces[0].changeCount; }, ""},
        {"alignment, its plan",
         [](kz::Document& d) {
             d.alignments[0].pis[1] = {100, 10};
             d.alignments[0].rebuildElements();
         },
         "o eixo EIXO-1, de que foi feito, mudou"},
        {"alignment, its grade",
         [](kz::Document& d) {
             // Adding to the grade leaves the plan as it was, and the plan is what the lookup by
             // id took as the source, so the drawing stays current.
             d.alignments[0].pvis.push_back({50, 100, 0});
         },
         ""},
        {"line", [lineId](kz::Document& d) { d.findEntity(lineId)->vertices[1].x = 2; },
         "objetos de que foi feito mudaram"},
        {"property", [](kz::Document& d) { d.meta["TST:1"] = "x"; }, "os dados de que foi feito mudaram"},
        {"corridor results", [](kz::Document& d) { d.corridors[0].stations[1].fillVolume = 41; },
         "o corredor COR-1, de que foi feito, mudou"},
        {"surface renamed", [](kz::Document& d) { d.surfaces[0].name = "TERRENO"; }, ""},
        {"alignment renamed", [](kz::Document& d) { d.alignments[0].name = "EIXO-2"; }, ""},
        {"point height", [](kz::Document& d) { d.points[0].elevation = 861.25; }, "pontos de que foi feito mudaram"},
        {"point renumbered", [](kz::Document& d) { d.points[0].number = 8; }, "pontos de que foi feito mudaram"},
        {"memorial's neighbours", [](kz::Document& d) { d.memorial.neighbours = "Rua B"; },
         "as configurações de que foi feito mudaram"},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        // Each change is made to its own copy of the document. On a shared one the changes would
        // add up, and the later cases that expect Current would fail.
        kz::Document work = doc;
        c.change(work);
        std::string reason;
        // The first character of the text decides: an empty text stands for Current, anything else
        // for Changed.
        EXPECT_EQ(kz::sourcesState(work, key, &reason), *c.why ? kz::SourcesState::Changed : kz::SourcesState::Current);
        EXPECT_EQ(reason, c.why);
    }
    // Through a drawing file: the first look records, and the corridor's results, rebuilt alike,
    // are what they were.
    std::string text, error;
    kz::writeKZD(doc, text);
    kz::Document read;
    ASSERT_TRUE(kz::readKZD(read, text, error)) << error;
    ASSERT_EQ(read.corridors.size(), 1u);
    EXPECT_TRUE(read.corridors[0].stations.empty()) << "results are not in the file";
    // The corridor comes back without results, although the record was made with them. Results not
    // built yet are not taken for a change, or each drawing would look out of date right after
    // opening.
    EXPECT_EQ(kz::sourcesState(read, key, &why), kz::SourcesState::Current) << "not built since it was read";
    read.corridors[0].stations = doc.corridors[0].stations;
    EXPECT_EQ(kz::sourcesState(read, key, &why), kz::SourcesState::Current);
    // Once results are there they are compared, and one volume that differs is enough to make the
    // drawing out of date.
    read.corridors[0].stations[1].fillVolume = 41;
    EXPECT_EQ(kz::sourcesState(read, key, &why), kz::SourcesState::Changed);
    // Gone: named by the name it had.
    {
        kz::Document work = doc;
        work.points.clear();
        EXPECT_EQ(kz::sourcesState(work, key, &why), kz::SourcesState::Gone);
        // Points are reported together and not by name, while the corridor below is named. That
        // name has to come from the record, since the object is no longer there to ask.
        EXPECT_EQ(why, "pontos de que foi feito foram apagados");
        work = doc;
        work.corridors.clear();
        EXPECT_EQ(kz::sourcesState(work, key, &why), kz::SourcesState::Gone);
        EXPECT_EQ(why, "o corredor COR-1, de que foi feito, não existe mais");
    }
    // This changes doc itself and not a copy, so it comes last: the cases above all start from the
    // complete document.
    doc.surfaces.clear();
    EXPECT_EQ(state(why), kz::SourcesState::Gone);
    EXPECT_EQ(why, "a superfície TN, de que foi feito, não existe mais");
}

} // namespace
} // namespace kztest
