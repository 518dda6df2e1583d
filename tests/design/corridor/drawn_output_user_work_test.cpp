// What the user did to a drawing the program keeps up to date stays through its refresh: the
// profile sheet, the SECOES sheet and the VOLUME table moved, turned, scaled and partly erased,
// then a point edit; each against a fresh run of its command given the same treatment. What the
// refresh cannot carry, and a drawing whose surface is gone, is left as it was and marked out of
// date with a message naming the command that draws it again.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/document/model/drawn_footprint.h"
#include "core/geometry/base/geom2d.h"
#include "core/document/model/owned_objects.h"
#include "core/paint/null_painter.h"
#include "support/temp_folder.h"
#include "tests/design/corridor/terrain_site.h"
#include "tests/design/drawn_objects_seen.h"

namespace kztest {
namespace {


class DrawnOutputUserWork;

// What the user does to an output before the edit.
struct UserAction {
    const char* what;
    bool turns;
    std::function<void(DrawnOutputUserWork&, const std::string&)> act;
};

class DrawnOutputUserWork : public TerrainSite {
public:
    // The three outputs of the site's alignment; the profile is drawn by site().
    struct Output {
        const char* what;
        const char* layers; // prefix before the alignment's name
        std::function<void(DrawnOutputUserWork&)> draw;
        const char* command;
        bool turnsCarried; // a rotation or a scale is carried (the profile's live grade cannot follow one)
    };
    static std::vector<Output> outputs() {
        const std::vector<std::string> sections = {"20", "30", "7", "2", "1", "1.5"};
        return {
            {"profile", "PRF-",
             [](DrawnOutputUserWork& t) {
                 t.answer({"-PERFIL", "0,300", ""});
             },
             "PERFIL", false},
            {"section sheet", "SEC-",
             [sections](DrawnOutputUserWork& t) {
                 t.line("-SECOES");
                 t.answer(sections);
                 t.line("0,-300");
             },
             "SECOES", true},
            {"volume table", "VOL-",
             [sections](DrawnOutputUserWork& t) {
                 t.line("-VOLUME");
                 t.answer(sections);
                 t.line("400,-300");
             },
             "VOLUME", true},
        };
    }
    std::string prefix(const Output& o) const { return o.layers + ed->doc.alignments[0].name + "-"; }

    std::vector<int32_t> idsOn(const std::string& layers) const {
        std::vector<int32_t> ids;
        for (const kz::Entity& e : ed->doc.entities.items())
            if (e.layer.rfind(layers, 0) == 0) ids.push_back(e.id);
        return ids;
    }
    std::vector<Seen> seen(const std::string& layers) const {
        std::vector<Seen> out;
        for (const kz::Entity& e : ed->doc.entities.items()) {
            if (e.layer.rfind(layers, 0) == 0) out.push_back(seenOf(e));
        }
        return out;
    }
    static void expectSame(const std::vector<Seen>& got, const std::vector<Seen>& want, const std::string& what,
                           double tolerance = 1e-6) {
        expectSameSeen(got, want, what, tolerance);
    }

    // Every third text of the output's text layer in drawing order, of the profile those that
    // stand upright (its grid's and stations' labels, its title).
    void erasePart(const std::string& layers) {
        std::vector<int32_t> doomed;
        size_t n = 0;
        const bool profile = layers.rfind("PRF-", 0) == 0;
        double upright = 0; // the angle of the first label, a level's, however the sheet was turned
        for (const kz::Entity& e : ed->doc.entities.items())
            if (e.layer == layers + "TXT" && e.type == kz::EntText) {
                upright = e.rotation;
                break;
            }
        for (const kz::Entity& e : ed->doc.entities.items())
            if (e.layer == layers + "TXT" && e.type == kz::EntText &&
                (!profile || std::fabs(std::remainder(e.rotation - upright, 2 * kz::kPi)) < 1e-6) && n++ % 3 == 0)
                doomed.push_back(e.id);
        ASSERT_GE(doomed.size(), 8u);
        ed->selection = {doomed.begin(), doomed.end()};
        line("APAGAR");
        ASSERT_FALSE(ed->activeCommand);
    }
    void transform(const std::string& layers, const std::vector<std::string>& answers) {
        const std::vector<int32_t> ids = idsOn(layers);
        ed->selection = {ids.begin(), ids.end()};
        answer(answers);
        ASSERT_FALSE(ed->activeCommand);
    }
    void editPoint(double e, double n, const std::string& z) {
        ed->selection = {ed->doc.points[pointAt(e, n)].id};
        ed->setPropertyValue("pt:z", z);
        ed->selection.clear();
        kz::NullPainter painter;
        ed->paint(painter);
    }
    // Each output given each action, then a point edit: the refresh draws what a fresh run after
    // the edit given the same action draws, or, for a turn the output cannot carry, leaves it as
    // it was and says so.
    void followsAsAFreshRun(const std::vector<UserAction>& actions) {
        for (const Output& o : outputs())
            for (const UserAction& a : actions) {
                SCOPED_TRACE(std::string(o.what) + ", " + a.what);
                freshSite();
                if (HasFatalFailure()) return;
                if (std::string(o.layers) != "PRF-") o.draw(*this);
                paint();
                const std::string layers = prefix(o);
                a.act(*this, layers);
                if (HasFatalFailure()) return;
                paint();
                const std::vector<Seen> userMade = seen(layers);
                ed->history.clear();
                // Within the profile's grid and bands: every output keeps its number of objects.
                editPoint(100, 0, "100.4");
                const std::vector<Seen> refreshed = seen(layers);

                if (a.turns && !o.turnsCarried) {
                    // Not carried: left as it was and said, naming the command.
                    expectSame(refreshed, userMade, "left as it was");
                    EXPECT_TRUE(printedPart("Desenho desatualizado: perfil do eixo")) << lastLine();
                    EXPECT_TRUE(printedPart("Para desenhá-lo de novo: PERFIL."));
                    continue;
                }
                EXPECT_FALSE(printedPart("desatualizado")) << lastLine();
                if (std::string(o.layers) == "PRF-" && std::string(a.what) == "moved") {
                    // The grade, painted live from the profile's origin, goes with the sheet.
                    EXPECT_EQ(ed->doc.alignments[0].profileOrigin.x, 5000);
                    EXPECT_EQ(ed->doc.alignments[0].profileOrigin.y, 300);
                }
                // A fresh run after the edit, given the same treatment, draws what the refresh shows.
                o.draw(*this);
                a.act(*this, layers);
                if (HasFatalFailure()) return;
                expectSame(refreshed, seen(layers), "against a fresh run placed where the user put it");
            }
    }
    bool printedPart(const std::string& part) const {
        for (const std::string& l : ed->history)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
};

TEST_F(DrawnOutputUserWork, AMovedTurnedOrPartlyErasedOutputKeepsItThroughARefresh) {
    const std::vector<UserAction> actions = {
        {"moved", false,
         [](DrawnOutputUserWork& t, const std::string& p) {
             t.transform(p, {"MOVER", "0,0", "5000,0"});
         }},
        {"part erased", false, [](DrawnOutputUserWork& t, const std::string& p) { t.erasePart(p); }},
        {"moved and part erased", false,
         [](DrawnOutputUserWork& t, const std::string& p) {
             t.transform(p, {"MOVER", "0,0", "5000,0"});
             t.erasePart(p);
         }},
        {"rotated", true,
         [](DrawnOutputUserWork& t, const std::string& p) {
             t.transform(p, {"RO", "100,100", "30"});
         }},
        {"scaled, rotated and part erased", true,
         [](DrawnOutputUserWork& t, const std::string& p) {
             t.transform(p, {"ESCALA", "-50,20", "2"});
             t.transform(p, {"RO", "100,100", "-45"});
             t.erasePart(p);
         }},
    };
    followsAsAFreshRun(actions);
}

// Next to those: a drawing moved to survey coordinates and turned there about a point far away,
// one moved by a few hundredths of a millimetre, one moved twice with part erased between.
TEST_F(DrawnOutputUserWork, ASurveySizedTurnATinyMoveAndTwoMovesAreCarried) {
    const std::vector<UserAction> actions = {
        {"moved to survey coordinates and turned about a far point", true,
         [](DrawnOutputUserWork& t, const std::string& p) {
             t.transform(p, {"MOVER", "0,0", "700000,7500000"});
             t.transform(p, {"RO", "690000,7490000", "30"});
         }},
        {"moved by three hundredths of a millimetre", false,
         [](DrawnOutputUserWork& t, const std::string& p) {
             t.transform(p, {"MOVER", "0,0", "0.00003,-0.00002"});
         }},
        {"moved, part erased, moved again", false,
         [](DrawnOutputUserWork& t, const std::string& p) {
             t.transform(p, {"MOVER", "0,0", "5000,0"});
             t.erasePart(p);
             t.transform(p, {"MOVER", "0,0", "0,-2500"});
         }},
    };
    followsAsAFreshRun(actions);
}

// A move smaller than a drawing file keeps is no move: the output follows where it was drawn, to
// within that move, and nothing is marked.
TEST_F(DrawnOutputUserWork, AMoveBelowTheToleranceIsNone) {
    for (const Output& o : outputs()) {
        SCOPED_TRACE(o.what);
        freshSite();
        if (HasFatalFailure()) return;
        if (std::string(o.layers) != "PRF-") o.draw(*this);
        paint();
        const std::string layers = prefix(o);
        transform(layers, {"MOVER", "0,0", "0.000004,0"});
        paint();
        ed->history.clear();
        editPoint(100, 0, "100.4");
        EXPECT_FALSE(printedPart("desatualizado")) << lastLine();
        const std::vector<Seen> refreshed = seen(layers);
        o.draw(*this);
        expectSame(refreshed, seen(layers), "against a fresh run", 1e-5);
    }
}

// A mirror is no move: the output mirrored in place is left as it was and marked; mirrored as a
// copy beside it, the copy is the user's and stays, and the output follows.
TEST_F(DrawnOutputUserWork, AMirroredOutputIsLeftAsItWasAndAMirroredCopyStays) {
    for (const Output& o : outputs()) {
        for (const bool inPlace : {true, false}) {
            SCOPED_TRACE(std::string(o.what) + (inPlace ? ", mirrored in place" : ", mirrored as a copy"));
            freshSite();
            if (HasFatalFailure()) return;
            if (std::string(o.layers) != "PRF-") o.draw(*this);
            paint();
            const std::string layers = prefix(o);
            const std::vector<int32_t> original = idsOn(layers);
            transform(layers, {"ESPELHAR", "-1000,0", "-1000,10", inPlace ? "S" : "N"});
            paint();
            const std::vector<Seen> userMade = seen(layers);
            std::vector<int32_t> copy;
            for (int32_t id : idsOn(layers))
                if (std::find(original.begin(), original.end(), id) == original.end()) copy.push_back(id);
            ed->history.clear();
            editPoint(100, 0, "100.4");
            if (inPlace) {
                expectSame(seen(layers), userMade, "left as it was");
                EXPECT_TRUE(printedPart("Desenho desatualizado:")) << lastLine();
                EXPECT_TRUE(printedPart(std::string("Para desenhá-lo de novo: ") + o.command + "."));
                continue;
            }
            EXPECT_FALSE(printedPart("desatualizado")) << lastLine();
            const std::vector<Seen> refreshed = seen(layers);
            ASSERT_EQ(refreshed.size(), userMade.size());
            // The copy, drawn first, stays as the user made it.
            expectSame(std::vector<Seen>(refreshed.begin(), refreshed.begin() + std::ptrdiff_t(copy.size())),
                       std::vector<Seen>(userMade.begin() + std::ptrdiff_t(original.size()), userMade.end()),
                       "the mirrored copy as the user made it");
            o.draw(*this);
            expectSame(refreshed, seen(layers), "against a fresh run beside the copy");
        }
    }
}

// A copy of the whole output (COPIAR) is the user's: it stays as it was copied, and the output
// follows; erased whole afterwards, the output is forgotten and the copy still stays.
TEST_F(DrawnOutputUserWork, ACopiedOutputStaysAndTheOutputFollows) {
    for (const Output& o : outputs()) {
        SCOPED_TRACE(o.what);
        freshSite();
        if (HasFatalFailure()) return;
        if (std::string(o.layers) != "PRF-") o.draw(*this);
        paint();
        const std::string layers = prefix(o);
        const std::vector<int32_t> original = idsOn(layers);
        transform(layers, {"COPIAR", "0,0", "0,-2000", ""});
        paint();
        std::vector<int32_t> copy;
        for (int32_t id : idsOn(layers))
            if (std::find(original.begin(), original.end(), id) == original.end()) copy.push_back(id);
        ASSERT_EQ(copy.size(), original.size());
        auto seenOf = [&](const std::vector<int32_t>& ids) {
            std::vector<Seen> out;
            for (const Seen& s : seen(layers)) out.push_back(s);
            std::vector<Seen> picked;
            const std::vector<int32_t> all = idsOn(layers);
            for (size_t i = 0; i < all.size(); ++i)
                if (std::find(ids.begin(), ids.end(), all[i]) != ids.end()) picked.push_back(out[i]);
            return picked;
        };
        const std::vector<Seen> copied = seenOf(copy);
        ed->history.clear();
        editPoint(100, 0, "100.4");
        EXPECT_FALSE(printedPart("desatualizado")) << lastLine();
        expectSame(seenOf(copy), copied, "the copy as it was copied");
        const std::vector<Seen> refreshed = seen(layers);
        o.draw(*this);
        expectSame(refreshed, seen(layers), "against a fresh run beside the copy");

        // The output erased whole: the copy stays through the next edit.
        std::vector<int32_t> owned;
        for (int32_t id : idsOn(layers))
            if (std::find(copy.begin(), copy.end(), id) == copy.end()) owned.push_back(id);
        ed->selection = {owned.begin(), owned.end()};
        line("APAGAR");
        paint();
        editPoint(100, 0, "101");
        EXPECT_FALSE(printedPart("desatualizado")) << lastLine();
        expectSame(seen(layers), copied, "the copy alone");
    }
}

// The profile's values of cut and fill change sign with the terrain: a value the user erased
// stays erased when an edit turns fill into cut there, and the profile follows.
TEST_F(DrawnOutputUserWork, AnErasedValueStaysErasedWhenItsSignTurns) {
    const Output profile = outputs().front();
    auto eraseValueAt100 = [this](const std::string& layers) {
        // The lowest of the values standing on end at station 100: the cut and fill band's.
        const kz::Alignment& al = ed->doc.alignments[0];
        const double x = al.profileOrigin.x + (100 - al.startStation + al.profileExtendBefore) * al.profileHScale;
        int32_t lowest = 0;
        double y = 1e300;
        for (const kz::Entity& e : ed->doc.entities.items())
            if (e.layer == layers + "TXT" && e.type == kz::EntText && !e.vertices.empty() &&
                std::fabs(std::remainder(e.rotation - kz::kPi / 2, 2 * kz::kPi)) < 1e-9 &&
                std::fabs(e.vertices[0].x - x) < 2 * e.height && e.vertices[0].y < y) {
                y = e.vertices[0].y;
                lowest = e.id;
            }
        ASSERT_NE(lowest, 0);
        ed->selection = {lowest};
        line("APAGAR");
    };
    freshSite();
    if (HasFatalFailure()) return;
    const std::string layers = prefix(profile);
    eraseValueAt100(layers);
    if (HasFatalFailure()) return;
    paint();
    ed->history.clear();
    editPoint(100, 0, "103");
    EXPECT_FALSE(printedPart("desatualizado")) << lastLine();
    const std::vector<Seen> refreshed = seen(layers);
    profile.draw(*this);
    eraseValueAt100(layers);
    expectSame(refreshed, seen(layers), "against a fresh run with the same value erased");
}

// A section's design elevations are each placed where they stand clear of one another, and an
// edit that moves the slopes' ends changes which of them find room: the axis's elevations the user
// erased stay erased, and every other one stands as a fresh run given the same erasure draws it.
TEST_F(DrawnOutputUserWork, ErasedDesignElevationsStayErasedWhenTheOthersFindOtherRoom) {
    const Output sheet = outputs()[1];
    auto eraseAxisElevations = [this](const std::string& layers) {
        // A design elevation stands turned up from its point, 0.25 text heights right of it.
        std::vector<double> axes;
        for (const kz::Entity& e : ed->doc.entities.items())
            if (e.layer == layers + "GRADE" && e.type == kz::EntLine && e.color == 1) axes.push_back(e.vertices[0].x);
        std::vector<int32_t> doomed;
        for (const kz::Entity& e : ed->doc.entities.items())
            if (e.layer == layers + "TXT" && e.type == kz::EntText && e.rotation != 0 &&
                std::any_of(axes.begin(), axes.end(), [&](double x) {
                    return std::fabs(e.vertices[0].x - x - 0.25 * ed->doc.labelHeight) < 1e-6;
                }))
                doomed.push_back(e.id);
        ASSERT_GE(doomed.size(), 8u);
        ed->selection = {doomed.begin(), doomed.end()};
        line("APAGAR");
        ASSERT_FALSE(ed->activeCommand);
    };
    freshSite();
    if (HasFatalFailure()) return;
    sheet.draw(*this);
    paint();
    const std::string layers = prefix(sheet);
    eraseAxisElevations(layers);
    if (HasFatalFailure()) return;
    paint();
    ed->history.clear();
    for (double e : {80.0, 100.0, 120.0}) editPoint(e, 0, "104");
    EXPECT_FALSE(printedPart("desatualizado")) << lastLine();
    const std::vector<Seen> refreshed = seen(layers);
    sheet.draw(*this);
    eraseAxisElevations(layers);
    expectSame(refreshed, seen(layers), "against a fresh run with the same elevations erased");
}

// The terrain or the alignment renamed is the same source: the corridor on them and every output
// made from them follow the next edit where the user put them, what the user erased erased, as a
// fresh run after the rename given the same treatment draws them.
TEST_F(DrawnOutputUserWork, OutputsFollowTheirSourcesRenamed) {
    for (const char* renamed : {"surface", "alignment"}) {
        SCOPED_TRACE(std::string(renamed) + " renamed");
        const std::vector<Output> all = outputs();
        auto rename = [&] {
            if (std::string(renamed) == "surface") {
                ed->selection = {ed->doc.surfaces[0].id};
                ed->setPropertyValue("sf:name", "TERRENO");
                ASSERT_EQ(ed->doc.surfaces[0].name, "TERRENO");
            } else {
                ed->selection = {ed->doc.alignments[0].id};
                ed->setPropertyValue("al:name", "EIXO-A");
                ASSERT_EQ(ed->doc.alignments[0].name, "EIXO-A");
            }
            ed->selection.clear();
            paint();
        };
        auto treat = [&] {
            for (const Output& o : all) {
                transform(prefix(o), {"MOVER", "0,0", "5000,0"});
                erasePart(prefix(o));
            }
        };
        // The edit, then a fresh run after the rename, given the same treatment.
        freshSite();
        if (HasFatalFailure()) return;
        editPoint(100, 0, "100.4");
        rename();
        for (const Output& o : all) o.draw(*this);
        paint();
        treat();
        if (HasFatalFailure()) return;
        std::vector<std::vector<Seen>> want;
        for (const Output& o : all) want.push_back(seen(prefix(o)));
        const double wantFill = ed->doc.corridors[0].fillVolume;

        freshSite();
        if (HasFatalFailure()) return;
        for (const Output& o : all)
            if (std::string(o.layers) != "PRF-") o.draw(*this);
        paint();
        treat();
        if (HasFatalFailure()) return;
        paint();
        rename();
        ed->history.clear();
        editPoint(100, 0, "100.4");
        EXPECT_FALSE(printedPart("desatualizado")) << lastLine();
        EXPECT_EQ(ed->doc.corridors[0].fillVolume, wantFill) << "the corridor follows its renamed source";
        for (size_t i = 0; i < all.size(); ++i) expectSame(seen(prefix(all[i])), want[i], all[i].what);
    }
}

// An output in the first of two drawing tabs follows an edit there whichever tab is shown when it
// is looked at, and an edit in the other tab leaves it alone.
TEST_F(DrawnOutputUserWork, AnOutputFollowsInItsOwnTab) {
    const Output sections = outputs()[1];
    freshSite();
    if (HasFatalFailure()) return;
    sections.draw(*this);
    paint();
    const std::string layers = prefix(sections);
    transform(layers, {"MOVER", "0,0", "5000,0"});
    erasePart(layers);
    if (HasFatalFailure()) return;
    paint();
    const std::vector<Seen> userMade = seen(layers);
    line("NOVAABA");
    ASSERT_EQ(ed->tabStrip.current, 1);
    answer({"LINHA", "0,0", "10,10", ""});
    paint();
    ed->switchTab(0);
    paint();
    expectSame(seen(layers), userMade, "an edit in the other tab leaves it alone");
    ed->history.clear();
    ed->selection = {ed->doc.points[pointAt(100, 0)].id};
    ed->setPropertyValue("pt:z", "100.4");
    ed->selection.clear();
    ed->switchTab(1);
    paint();
    ed->switchTab(0);
    paint();
    EXPECT_FALSE(printedPart("desatualizado")) << lastLine();
    const std::vector<Seen> refreshed = seen(layers);
    sections.draw(*this);
    transform(layers, {"MOVER", "0,0", "5000,0"});
    erasePart(layers);
    expectSame(refreshed, seen(layers), "against a fresh run placed where the user put it");
}

// The alignment erased and the erase undone: its outputs follow it again, not marked.
TEST_F(DrawnOutputUserWork, AnAlignmentErasedAndBroughtBackIsFollowedAgain) {
    freshSite();
    if (HasFatalFailure()) return;
    for (const Output& o : outputs())
        if (std::string(o.layers) != "PRF-") o.draw(*this);
    paint();
    for (const Output& o : outputs()) transform(prefix(o), {"MOVER", "0,0", "5000,0"});
    ed->doc.corridors.clear(); // the corridor would keep the alignment
    ed->history.clear();
    ed->selection = {ed->doc.alignments[0].id};
    line("APAGAR");
    paint();
    ASSERT_TRUE(ed->doc.alignments.empty());
    ed->undo();
    paint();
    ASSERT_EQ(ed->doc.alignments.size(), 1u);
    ed->history.clear();
    editPoint(100, 0, "100.4");
    EXPECT_FALSE(printedPart("desatualizado")) << lastLine();
    for (const Output& o : outputs()) {
        SCOPED_TRACE(o.what);
        const std::vector<Seen> refreshed = seen(prefix(o));
        o.draw(*this);
        transform(prefix(o), {"MOVER", "0,0", "5000,0"});
        expectSame(refreshed, seen(prefix(o)), "against a fresh run placed where the user put it");
    }
}

// Undo takes the refresh back with the edit, redo brings both again, and the drawing saved and
// opened keeps what the user did for the next refresh.
TEST_F(DrawnOutputUserWork, UndoRedoSaveAndReopenKeepTheUsersWork) {
    for (const Output& o : outputs()) {
        SCOPED_TRACE(o.what);
        freshSite();
        if (HasFatalFailure()) return;
        if (std::string(o.layers) != "PRF-") o.draw(*this);
        paint();
        const std::string layers = prefix(o);
        auto act = [&] {
            transform(layers, {"MOVER", "0,0", "5000,0"});
            erasePart(layers);
        };
        act();
        if (HasFatalFailure()) return;
        paint();
        const std::vector<Seen> userMade = seen(layers);
        editPoint(100, 0, "100.4");
        const std::vector<Seen> refreshed = seen(layers);
        ed->undo();
        paint();
        expectSame(seen(layers), userMade, "undone");
        ed->redo();
        paint();
        expectSame(seen(layers), refreshed, "redone");

        const TempFolder folder;
        const std::string path = folder / "obra.kzd";
        ASSERT_TRUE(ed->saveDrawing(path));
        ASSERT_TRUE(ed->openDrawing(path));
        paint(); // a drawing just read only records its stamps
        expectSame(seen(layers), refreshed, "reopened");
        ed->history.clear();
        editPoint(100, 0, "100.2");
        for (const std::string& l : ed->history) EXPECT_EQ(l.find("desatualizado"), std::string::npos) << l;
        const std::vector<Seen> again = seen(layers);
        o.draw(*this);
        act();
        if (HasFatalFailure()) return;
        expectSame(again, seen(layers), "after reopening, against a fresh run placed where the user put it");
    }
}

// A text the user rewrote cannot be carried: the output is not overwritten, said once, and its
// command draws it again, after which it follows again.
TEST_F(DrawnOutputUserWork, AnOutputChangedBeyondAMoveIsMarkedOutOfDate) {
    for (const Output& o : outputs()) {
        SCOPED_TRACE(o.what);
        freshSite();
        if (HasFatalFailure()) return;
        if (std::string(o.layers) != "PRF-") o.draw(*this);
        paint();
        const std::string layers = prefix(o);
        for (const kz::Entity& e : ed->doc.entities.items())
            if (e.layer == layers + "TXT" && e.type == kz::EntText) {
                ed->selection = {e.id};
                break;
            }
        ed->setPropertyValue("txt", "A MINHA NOTA");
        ed->selection.clear();
        paint();
        const std::vector<Seen> userMade = seen(layers);
        ASSERT_TRUE(
            std::any_of(userMade.begin(), userMade.end(), [](const Seen& s) { return s.text == "A MINHA NOTA"; }));
        ed->history.clear();
        editPoint(100, 0, "103");
        expectSame(seen(layers), userMade, "not overwritten");
        size_t said = 0;
        for (const std::string& l : ed->history)
            said += l.find("Desenho desatualizado:") != std::string::npos &&
                l.find(std::string("Para desenhá-lo de novo: ") + o.command + ".") != std::string::npos;
        EXPECT_EQ(said, 1u) << lastLine();
        ed->history.clear();
        editPoint(100, 0, "104");
        expectSame(seen(layers), userMade, "still as it was");
        EXPECT_FALSE(printedPart("desatualizado")) << "said once";

        // Its command draws it again; it follows the next edit.
        o.draw(*this);
        paint();
        const std::vector<Seen> drawn = seen(layers);
        editPoint(100, 0, "102");
        EXPECT_FALSE(printedPart("desatualizado"));
        const std::vector<Seen> followed = seen(layers);
        o.draw(*this);
        expectSame(followed, seen(layers), "drawn again, it follows");
        EXPECT_FALSE(followed.size() == drawn.size() && [&] {
            for (size_t i = 0; i < drawn.size(); ++i)
                if (drawn[i].text != followed[i].text || drawn[i].points != followed[i].points) return false;
            return true;
        }()) << "the edit changed it";
    }
}

// APAGAR of the terrain with the corridor's surface left: nothing is redrawn on that surface; each
// output stays as it was and is marked out of date, said once.
TEST_F(DrawnOutputUserWork, AnOutputWhoseSurfaceIsGoneIsLeftAsItWas) {
    freshSite();
    if (HasFatalFailure()) return;
    std::vector<Output> all = outputs();
    for (const Output& o : all)
        if (std::string(o.layers) != "PRF-") o.draw(*this);
    paint();
    std::vector<std::vector<Seen>> before;
    for (const Output& o : all) before.push_back(seen(prefix(o)));
    ASSERT_EQ(ed->doc.surfaces.size(), 2u) << "TN and the corridor's surface";
    ed->selection = {ed->doc.surfaces[0].id};
    ed->history.clear();
    line("APAGAR");
    paint();
    paint();
    ASSERT_EQ(ed->doc.surfaces.size(), 1u);
    for (size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(all[i].what);
        expectSame(seen(prefix(all[i])), before[i], "left as it was");
        size_t said = 0;
        for (const std::string& l : ed->history)
            said += l.find("Desenho desatualizado:") != std::string::npos &&
                l.find("a superfície de que foi feito não existe mais") != std::string::npos &&
                l.find(std::string("Para desenhá-lo de novo: ") + all[i].command + ".") != std::string::npos;
        EXPECT_EQ(said, 1u);
    }
    EXPECT_FALSE(printedPart("segue o terreno"));
    // Undo brings the terrain back and the outputs follow it again.
    ed->undo();
    paint();
    ed->history.clear();
    editPoint(100, 0, "103");
    EXPECT_FALSE(printedPart("desatualizado")) << lastLine();
}

// The grade is painted from the profile's origin: a sheet moved whole takes it along at once,
// without waiting for an edit; a part moved alone changes nothing until the next edit.
TEST_F(DrawnOutputUserWork, AProfileMovedWholeTakesItsGradeAlongAtOnce) {
    freshSite();
    if (HasFatalFailure()) return;
    const std::string layers = "PRF-" + ed->doc.alignments[0].name + "-";
    transform(layers, {"MOVER", "0,0", "5000,0"});
    paint();
    EXPECT_EQ(ed->doc.alignments[0].profileOrigin.x, 5000);
    const std::vector<Seen> moved = seen(layers);
    answer({"-PERFIL", "5000,300", ""});
    expectSame(moved, seen(layers), "against a fresh run placed where the user put it");
    // And in a drawing saved and opened again.
    const TempFolder folder;
    const std::string path = folder / "obra.kzd";
    ASSERT_TRUE(ed->saveDrawing(path));
    ASSERT_TRUE(ed->openDrawing(path));
    paint();
    transform(layers, {"MOVER", "0,0", "0,-1000"});
    paint();
    EXPECT_EQ(ed->doc.alignments[0].profileOrigin.x, 5000);
    EXPECT_EQ(ed->doc.alignments[0].profileOrigin.y, -700);

    freshSite();
    const std::vector<Seen> drawn = seen(layers);
    for (const kz::Entity& e : ed->doc.entities.items())
        if (e.layer == layers + "TXT") {
            ed->selection = {e.id};
            break;
        }
    answer({"MOVER", "0,0", "3,0"});
    paint();
    EXPECT_EQ(ed->doc.alignments[0].profileOrigin.x, 0);
    EXPECT_EQ(seen(layers).size(), drawn.size());
    EXPECT_FALSE(printedPart("desatualizado"));
}

// The alignment erased: what was drawn from it stays as it was, and the user is told so.
TEST_F(DrawnOutputUserWork, AnAlignmentErasedLeavesItsDrawingsAndSaysSo) {
    freshSite();
    if (HasFatalFailure()) return;
    for (const Output& o : outputs())
        if (std::string(o.layers) != "PRF-") o.draw(*this);
    paint();
    const std::string name = ed->doc.alignments[0].name;
    const std::vector<Seen> drawn = seen("SEC-" + name + "-");
    ed->doc.corridors.clear(); // the corridor would keep the alignment
    ed->selection = {ed->doc.alignments[0].id};
    ed->history.clear();
    line("APAGAR");
    paint();
    EXPECT_TRUE(ed->doc.alignments.empty());
    EXPECT_TRUE(printed("Desenhos do eixo " + name +
                        " (perfil, seções, quadro de volumes) ficam no desenho como estavam, sem atualização: o eixo "
                        "não existe mais."))
        << lastLine();
    expectSame(seen("SEC-" + name + "-"), drawn, "left as it was");
}

} // namespace
} // namespace kztest
