// The commands that build a platform again (MOVERPLATAFORMA, CAIMENTOPLATAFORMA, CORRIGIRTALUDES,
// EDITARPLATAFORMA) draw its report where the user put it, what the user erased of it erased, as a
// fresh build given the same treatment draws it; a report the user mirrored or rotated (its
// profiles' grades are painted live and cannot follow a turn) is left as it was, marked out of date
// and said once, and EDITARPLATAFORMA, which that message names, draws it afresh.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/design/platform/platform_bookkeeping.h"
#include "core/design/platform/platform_build.h"
#include "core/document/editor/editor.h"
#include "core/document/model/drawn_footprint.h"
#include "core/document/model/owned_objects.h"
#include "core/norms/norm_formulas.h"
#include "design/drawn_objects_seen.h"
#include "design/platform/platform_session.h"

using namespace kz;

namespace {

using kztest::Seen;

class PlatformReportWork : public kztest::PlatformSession {
public:
    using PlatformSession::click;
    using PlatformSession::typed;
    Editor& editor() { return *ed; }
    void SetUp() override {
        PlatformSession::SetUp();
        ed->doc.surfaces.front() = kztest::inclinedTerrain();
        ed->doc.assignIds();
    }
    // Platform 1 along y = at from x 50 to 150, slopes 0.5 H:V (steeper than any norm accepts),
    // its report at (500, 600).
    void build(double at, const VolAxisParams& as) { build({50, at}, {150, at}, as); }
    void build(Vec2 from, Vec2 to, const VolAxisParams& as) {
        axis = line(from, to);
        VolAxisParams p = as;
        p.axis = axis;
        setCurrentPlatform(*ed, p);
        runVolAxis(*ed, true, {500, 600});
        ed->selection.clear();
        ASSERT_TRUE(hasRecord(1));
    }
    // The text height set: drawn from the platform's widths, it would change with its slopes, and
    // every text with it (erasures are then not carried, and said so).
    static VolAxisParams params() {
        VolAxisParams p;
        p.txtH = 1;
        p.z0 = 104;
        p.cmp = false;
        p.talude = true;
        p.tCut = 0.5;
        p.tFill = 0.5;
        return p;
    }
    std::vector<int32_t> report() const {
        std::vector<int32_t> ids;
        for (int32_t id : ownedObjectIds(ed->doc, platformReportKey(1)))
            if (ed->doc.findEntity(id)) ids.push_back(id);
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    std::vector<Seen> seen(const std::vector<int32_t>& ids) const { return kztest::seenOf(ed->doc, ids); }
    static void expectSame(const std::vector<Seen>& got, const std::vector<Seen>& want, const std::string& what) {
        kztest::expectSameSeen(got, want, what);
    }
    size_t said(const std::string& part) const {
        size_t n = 0;
        for (const std::string& l : ed->history) n += l.find(part) != std::string::npos;
        return n;
    }
    // The command on the report's objects, with its answers.
    void treat(const std::vector<std::string>& command) {
        const std::vector<int32_t> ids = report();
        const std::vector<Seen> before = seen(ids);
        ed->selection = {ids.begin(), ids.end()};
        for (const std::string& l : command) EditorSession::line(l);
        ed->selection.clear();
        ASSERT_FALSE(ed->activeCommand);
        ASSERT_NE(seen(report()).front().points, before.front().points) << command.front() << " did nothing";
    }
    // Every third text of the report's tables in drawing order: each of their rows a part whose
    // number of objects the rebuilds keep, whatever its values.
    void erasePart() {
        std::vector<int32_t> doomed;
        size_t n = 0;
        for (int32_t id : report())
            if (const Entity* e = ed->doc.findEntity(id);
                e && e->type == EntText && e->layer == "VE-TABELA" && n++ % 3 == 0)
                doomed.push_back(id);
        ASSERT_GE(doomed.size(), 10u);
        ed->selection = {doomed.begin(), doomed.end()};
        ed->runCommand("APAGAR");
    }
    int32_t axis = 0;
};

// What the user did to the report.
struct Treatment {
    const char* what;
    const char* refused; // the reason it is left as it was, or null: carried
    std::function<void(PlatformReportWork&)> act;
};

// A command that builds the platform again.
struct Rebuild {
    const char* what;
    std::function<void(PlatformReportWork&)> run;
};

} // namespace

TEST_F(PlatformReportWork, EveryCommandThatRebuildsAPlatformKeepsWhatTheUserDidToItsReport) {
    const std::vector<Rebuild> rebuilds = {
        {"MOVERPLATAFORMA",
         [](PlatformReportWork& t) {
             t.editor().selection = {t.axis};
             t.editor().runCommand("MOVERPLATAFORMA");
             t.typed("D");
             t.typed("5");
         }},
        {"CAIMENTOPLATAFORMA",
         [](PlatformReportWork& t) {
             t.editor().selection = {t.axis};
             t.editor().runCommand("CAIMENTOPLATAFORMA");
             t.click({70, 100});
             t.click({120, 100});
             t.typed("2");
         }},
        {"CORRIGIRTALUDES", [](PlatformReportWork& t) { t.editor().runCommand("CORRIGIRTALUDES"); }},
        {"EDITARPLATAFORMA",
         [](PlatformReportWork& t) {
             t.editor().selection = {t.axis};
             t.editor().runCommand("EDITARPLATAFORMA");
         }},
    };
    const std::vector<Treatment> treatments = {
        {"moved", nullptr,
         [](PlatformReportWork& t) {
             t.treat({"MOVER", "0,0", "5000,0"});
         }},
        {"moved and partly erased", nullptr,
         [](PlatformReportWork& t) {
             t.treat({"MOVER", "0,0", "700000,7500000"});
             t.erasePart();
         }},
        {"rotated", kProfileTurned,
         [](PlatformReportWork& t) {
             t.treat({"RO", "500,600", "30"});
         }},
        {"mirrored", kMirroredWhole,
         [](PlatformReportWork& t) {
             t.treat({"ESPELHAR", "-1000,0", "-1000,10", "S"});
         }},
    };
    for (const Rebuild& r : rebuilds)
        for (const Treatment& tr : treatments) {
            SCOPED_TRACE(std::string(r.what) + ", " + tr.what);
            TearDown();
            SetUp();
            build(100, params());
            if (HasFatalFailure()) return;
            tr.act(*this);
            ASSERT_FALSE(ed->activeCommand);
            const std::vector<int32_t> treated = report();
            const std::vector<Seen> userMade = seen(treated);
            ed->history.clear();
            r.run(*this);
            ASSERT_FALSE(ed->activeCommand);
            if (tr.refused) {
                expectSame(seen(treated), userMade, "left as it was");
                EXPECT_EQ(said(std::string("Desenho desatualizado: relatório da plataforma NIV-EIXO-1 (") + tr.refused +
                               "); ficou como estava. Para desenhá-lo de novo: EDITARPLATAFORMA."),
                          1u)
                    << lastLine();
                // Built again, it stays as it is and is not said again; EDITARPLATAFORMA draws it afresh.
                ed->history.clear();
                ed->selection = {axis};
                ed->runCommand("MOVERPLATAFORMA");
                typed("E");
                typed("1");
                expectSame(seen(treated), userMade, "still as it was");
                EXPECT_EQ(said("desatualizado"), 0u) << lastLine();
                ed->selection = {axis};
                ed->runCommand("EDITARPLATAFORMA");
                EXPECT_FALSE(isOutOfDate(ed->doc, platformReportKey(1)));
                for (int32_t id : treated) EXPECT_FALSE(ed->doc.findEntity(id)) << "the old report goes";
                EXPECT_FALSE(report().empty());
                continue;
            }
            EXPECT_EQ(said("desatualizado"), 0u) << [&] {
                for (const std::string& l : ed->history)
                    if (l.find("desatualizado") != std::string::npos) return l;
                return std::string();
            }();
            // What the fresh report is said to touch is measured once it stands where the user put
            // it, the old one gone: it does not touch its old self.
            for (const std::string& l : ed->history)
                if (l.find("Desenhos inseridos") != std::string::npos) {
                    EXPECT_NE(l.find("Desenhos inseridos sem sobreposi\xC3\xA7\xC3\xA3o"), std::string::npos) << l;
                }
            const std::vector<Seen> rebuilt = seen(report());
            VolAxisParams left = stored(1);
            ASSERT_NE(left.z0 == params().z0 && left.slope == params().slope && left.tCut == params().tCut &&
                          ed->doc.findEntity(axis)->vertices[0].y == 100,
                      std::string(r.what) != "EDITARPLATAFORMA")
                << "the command changed the platform";
            const Vec2 from = ed->doc.findEntity(axis)->vertices.front().xy();
            const Vec2 to = ed->doc.findEntity(axis)->vertices.back().xy();

            // A fresh build of the platform as the command left it, given the same treatment.
            TearDown();
            SetUp();
            left.idx = 0;
            build(from, to, left);
            if (HasFatalFailure()) return;
            tr.act(*this);
            expectSame(rebuilt, seen(report()), "against a fresh build placed where the user put it");
        }
}
