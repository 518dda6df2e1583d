#include "core/commands/api/command.h"
#include "core/document/editor/editor.h"
#include "core/document/model/aci_color.h"
#include "core/document/model/document.h"
#include "core/document/model/entity.h"
#include "core/document/model/entity_share.h"
#include "core/geometry/tin/surface.h"
#include "core/document/view/background.h"
#include "core/document/view/draw_entity.h"
#include "core/ui/startscreen/start_screen_state.h"
#include "core/ui/theme/ui_theme.h"
#include "core/paint/rgba.h"
#include "paint/log_painter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace kz::test {
namespace {

// The log painter with a view cache that is never valid, so the drawing is drawn every frame.
class DrawingPainter : public LogPainter {
public:
    std::string engine = "teste";
    bool beginViewCache(uint64_t) override {
        LogPainter::beginViewCache(0);
        return false;
    }
    std::string backendName() override { return engine; }
    // No panel image is ever kept either: every panel draws.
    bool beginSlotCache(int i, uint64_t s, double x, double y, double w, double h) override {
        LogPainter::beginSlotCache(i, s, x, y, w, h);
        return false;
    }
};

// A stored view that is valid, and panels that always draw.
class PanelsDrawn : public LogPainter {
public:
    bool beginSlotCache(int, uint64_t, double, double, double, double) override { return false; }
};

size_t indexOf(const std::vector<std::string>& calls, const std::string& prefix, size_t from = 0) {
    for (size_t i = from; i < calls.size(); ++i)
        if (calls[i].rfind(prefix, 0) == 0) return i;
    return calls.size();
}

bool drewText(const std::vector<std::string>& calls, const std::string& text) {
    return std::any_of(calls.begin(), calls.end(), [&](const std::string& c) {
        return c.rfind("text ", 0) == 0 && c.find(" " + text + " ") != std::string::npos;
    });
}

Entity lineOn(const std::string& layer, double x) {
    Entity e;
    e.type = EntLine;
    e.layer = layer;
    e.vertices = {{x, -5, 0}, {x, 5, 0}};
    return e;
}

// A 1200 x 800 window with the drawing's origin in the middle at 10 pixels a unit.
void windowAtScale10(Editor& ed) {
    ed.windowWidth = 1200;
    ed.windowHeight = 800;
    ed.fitCommandRows();
    ed.viewCenter = {0, 0};
    ed.viewScale = 10;
}

TEST(EditorPaint, StoredViewIsOfferedAndTheCommandLineDrawnOverIt) {
    Editor ed;
    ed.windowWidth = 1200;
    ed.windowHeight = 800;
    ed.fitCommandRows();
    ed.bg = 2;
    ed.commandText = "LIN";
    PanelsDrawn p;
    ed.paint(p);

    const Box area = ed.drawingArea();
    ASSERT_FALSE(p.calls.empty());
    EXPECT_EQ(p.calls[indexOf(p.calls, "clear")], "clear " + std::to_string(drawingBackgroundColor(2)));
    const size_t rect = indexOf(p.calls, "setCacheRect");
    const size_t begin = indexOf(p.calls, "beginViewCache");
    ASSERT_LT(rect, begin);
    LogPainter expected;
    expected.setCacheRect(area.xmin, area.ymin, area.xmax - area.xmin, area.ymax - area.ymin);
    EXPECT_EQ(p.calls[rect], expected.calls.back());
    EXPECT_EQ(p.calls[begin], "beginViewCache " + std::to_string(ed.viewHash()));
    EXPECT_EQ(indexOf(p.calls, "endViewCache"), p.calls.size()) << "a valid stored view is not drawn again";

    EXPECT_TRUE(drewText(p.calls, "LIN")) << "the text being typed";
    EXPECT_TRUE(drewText(p.calls, "Digite um comando: "));
    EXPECT_TRUE(drewText(p.calls, ed.history.back()));
}

TEST(EditorPaint, DrawingIsDrawnIntoTheViewCacheWithoutHiddenLayers) {
    Editor ed;
    windowAtScale10(ed);
    ed.doc.ensureLayer("VE-3D-MALHA", 1);
    ed.doc.ensureLayer("DESLIGADA", 2).on = false;
    ed.doc.addEntity(lineOn("0", 1));
    ed.doc.addEntity(lineOn("VE-3D-MALHA", 2));
    ed.doc.addEntity(lineOn("DESLIGADA", 3));
    DrawingPainter p;
    ed.paint(p);

    const size_t begin = indexOf(p.calls, "beginViewCache");
    const size_t clip = indexOf(p.calls, "pushClip", begin);
    const size_t end = indexOf(p.calls, "endViewCache", begin);
    ASSERT_LT(clip, end);
    int lines = 0;
    for (size_t i = clip; i < end; ++i)
        if (p.calls[i].rfind("line ", 0) == 0 || p.calls[i].rfind("polyline ", 0) == 0) ++lines;
    EXPECT_EQ(lines, 1) << "only the line on a shown layer that is not a 3D-view layer";
}

// Lines too short on the screen to show their order reach the painter together, one call per pen, in runs
// that a line of visible length ends; every short line's ends are there.
TEST(EditorPaint, ShortLinesReachThePainterTogetherByPen) {
    Editor ed;
    windowAtScale10(ed);
    ed.doc.ensureLayer("A", 1);
    ed.doc.ensureLayer("B", 3);
    for (int i = 0; i < 200; ++i) {
        Entity e = lineOn(i % 2 ? "B" : "A", -20 + 0.2 * i);
        e.vertices = {{-20 + 0.2 * i, 1, 0}, {-20 + 0.2 * i + 0.05, 1.05, 0}}; // half a pixel
        ed.doc.addEntity(e);
        if (i == 99) ed.doc.addEntity(lineOn("A", 30)); // 100 pixels long
    }
    DrawingPainter p;
    ed.paint(p);

    const size_t begin = indexOf(p.calls, "beginViewCache");
    const size_t end = indexOf(p.calls, "endViewCache", begin);
    std::vector<std::string> drawn;
    size_t ends = 0;
    for (size_t i = begin; i < end; ++i) {
        const std::string& c = p.calls[i];
        if (c.rfind("line ", 0) == 0) drawn.push_back("line");
        if (c.rfind("segments ", 0) == 0) {
            drawn.push_back(p.calls[i - 1].substr(0, p.calls[i - 1].find(' ', 7)) + " segments");
            ends += size_t(std::count(c.begin(), c.end(), ';'));
        }
    }
    const std::string a = "setPen " + std::to_string(aciColor(1)), b = "setPen " + std::to_string(aciColor(3));
    EXPECT_EQ(drawn,
              (std::vector<std::string>{a + " segments", b + " segments", "line", a + " segments", b + " segments"}));
    EXPECT_EQ(ends, 400u);
}

// Objects smaller than a pixel on the screen become dots, which reach the painter in runs as one
// image of the window each (a run that an object of visible size ends); a selected one is still
// drawn alone, and so is a short run. A text too small to read is left out, never a dot: it draws
// nothing and ends no run.
TEST(EditorPaint, TinyObjectsReachThePainterAsImagesInRuns) {
    Editor ed;
    windowAtScale10(ed);
    ed.doc.ensureLayer("A", 1);
    const Box area = ed.drawingArea();
    ASSERT_GT(area.ymax - area.ymin, 400);
    auto tiny = [&](int i, EntityType type) {
        Entity e;
        e.type = type;
        e.layer = "A";
        // 3 pixels apart, each run in a block of its own inside the drawing area.
        const Vec2 at = ed.screenToWorld(
            {area.xmin + 20 + 3 * (i % 80), area.ymin + 20 + 3 * ((i / 80) % 50) + 170 * (i / 4000)});
        const double x = at.x, y = at.y;
        if (type == EntPolyline) e.vertices = {{x, y, 0}, {x + 0.05, y + 0.03, 0}, {x + 0.02, y + 0.06, 0}};
        else {
            e.vertices = {{x, y, 0}};
            e.text.assign(1, 't');
            e.height = 0.05;
        }
        return ed.doc.addEntity(e).id;
    };
    for (int i = 0; i < 8000; ++i) {
        if (i == 4000) ed.doc.addEntity(lineOn("A", 30));
        tiny(i, EntPolyline);
        if (i % 3 == 0) tiny(i, EntText);
    }
    ed.selection = {tiny(8000, EntPolyline)};
    for (int i = 0; i < 10; ++i) tiny(8001 + i, EntPolyline);
    struct Dots : DrawingPainter {
        bool image(const uint32_t* px, int w, int h, double x, double y, double dw, double dh) override {
            size_t marked = 0;
            for (int i = 0; i < w * h; ++i) marked += px[i] == (0xFF000000u | ((aciColor(1) & 0xFFu) << 16) |
                                                               (aciColor(1) & 0xFF00u) | ((aciColor(1) >> 16) & 0xFFu));
            std::ostringstream o;
            o << "image " << marked << ' ' << w << ' ' << h << ' ' << x << ' ' << y << ' ' << dw << ' ' << dh;
            calls.push_back(o.str());
            return true;
        }
    } p;
    ed.paint(p);

    const size_t begin = indexOf(p.calls, "beginViewCache");
    const size_t end = indexOf(p.calls, "endViewCache", begin);
    std::vector<std::string> drawn;
    for (size_t i = begin; i < end; ++i) {
        const std::string& c = p.calls[i];
        if (c.rfind("image ", 0) == 0) drawn.push_back(c);
        if (c.rfind("line ", 0) == 0) drawn.push_back("line");
        if (c.rfind("fillRect ", 0) == 0) drawn.push_back("fillRect");
    }
    // Two runs around the line, the selected one twice (its underlay and itself), the last ten.
    ASSERT_EQ(drawn.size(), 3u + 2u + 10u);
    // Each dot of a run a pixel of its own or more.
    for (const size_t run : {size_t(0), size_t(2)}) {
        std::istringstream image(drawn[run]);
        std::string kind;
        size_t marked = 0;
        int w = 0, h = 0, x = -1, y = -1;
        image >> kind >> marked >> w >> h >> x >> y;
        EXPECT_EQ(kind, "image") << drawn[run];
        EXPECT_GE(marked, 4000u) << drawn[run];
        EXPECT_EQ(w, 1200);
        EXPECT_EQ(h, 800);
        EXPECT_EQ(x, 0);
        EXPECT_EQ(y, 0);
    }
    EXPECT_EQ(drawn[1], "line");
    for (size_t i = 3; i < drawn.size(); ++i) EXPECT_EQ(drawn[i], "fillRect");
}

// DXF point entities go through the runs COGO points go through: many of them reach the painter
// as one image of the window, the lines of each cross (the default display) or each filled square
// ("Ponto") the pixels a COGO point's marker takes; a selected one, a display of circles and a
// short run are drawn as each point alone draws itself.
TEST(EditorPaint, PointEntitiesReachThePainterInTheRunsOfCogoPoints) {
    Editor ed;
    windowAtScale10(ed);
    ed.doc.ensureLayer("A", 1);
    const uint32_t colour = aciColor(1);
    const uint32_t argb = (colour & 0xFF00FF00u) | (colour & 0xFFu) << 16 | (colour >> 16 & 0xFFu);
    const Box area = ed.drawingArea();
    ASSERT_GT(area.xmax - area.xmin, 620);
    ASSERT_GT(area.ymax - area.ymin, 350);
    auto addPoints = [&](int count) {
        for (int i = 0; i < count; ++i) {
            Entity e;
            e.type = EntPoint;
            e.layer = "A";
            // A grid 3.13 pixels apart inside the drawing area, off the pixel corners.
            const Vec2 at =
                ed.screenToWorld({area.xmin + 12.3 + 3.13 * (i % 190), area.ymin + 10.6 + 3.13 * (i / 190)});
            e.vertices = {{at.x, at.y, 0}};
            ed.doc.addEntity(e);
        }
    };
    struct Images : DrawingPainter {
        bool image(const uint32_t* px, int w, int h, double, double, double, double) override {
            last.assign(px, px + size_t(w) * size_t(h));
            width = w;
            calls.push_back("image");
            return true;
        }
        std::vector<uint32_t> last;
        int width = 0;
    };
    // The calls between the view cache's begin and end, by kind.
    auto drawn = [](const Images& p) {
        std::vector<std::string> kinds;
        const size_t begin = indexOf(p.calls, "beginViewCache"), end = indexOf(p.calls, "endViewCache", begin);
        for (size_t i = begin + 1; i < end; ++i) {
            const std::string kind = p.calls[i].substr(0, p.calls[i].find(' '));
            if (kind != "setPen" && kind != "pushClip" && kind != "popClip" && kind != "clear") kinds.push_back(kind);
        }
        return kinds;
    };
    addPoints(20000);
    std::vector<Vec2> places;
    for (const Entity& e : std::as_const(ed.doc.entities)) places.push_back(ed.worldToScreen(e.vertices[0].xy()));

    for (const int display : {1, 2, 0}) {
        SCOPED_TRACE(display);
        ed.doc.pointDisplay = display;
        ed.markChanged();
        Images p;
        ed.paint(p);
        ASSERT_EQ(drawn(p), std::vector<std::string>{"image"});
        // Each point's marker in the order the points were added, as a COGO point's: the steps of
        // each line of its cross, or the pixels whose centres its 3.2-pixel square holds.
        std::vector<uint32_t> expected(p.last.size(), 0);
        const int height = int(p.last.size() / size_t(p.width));
        auto put = [&](double x, double y) {
            if (x >= 0 && y >= 0 && x < p.width && y < height) expected[size_t(x) + size_t(y) * size_t(p.width)] = argb;
        };
        for (const Vec2 q : places) {
            if (display == 0) {
                for (double y = std::ceil(q.y - 1.6 - 0.5); y < std::ceil(q.y + 1.6 - 0.5); ++y)
                    for (double x = std::ceil(q.x - 1.6 - 0.5); x < std::ceil(q.x + 1.6 - 0.5); ++x) put(x, y);
                continue;
            }
            std::vector<Vec2> ends;
            ASSERT_TRUE(pointSymbolLines(display, q.x, q.y, ed.pointSymbolPx(), ends));
            for (size_t k = 0; k + 1 < ends.size(); k += 2) {
                const Vec2 a = ends[k], b = ends[k + 1];
                const int steps = int(std::ceil(std::max(std::fabs(b.x - a.x), std::fabs(b.y - a.y))));
                for (int t = 0; t <= steps; ++t) {
                    const double f = double(t) / steps;
                    put(std::floor(a.x + f * (b.x - a.x)), std::floor(a.y + f * (b.y - a.y)));
                }
            }
        }
        EXPECT_TRUE(p.last == expected);
    }

    // A selected point is drawn alone between two runs; circles are drawn one by one.
    ed.doc.pointDisplay = 1;
    ed.selection = {ed.doc.entities[10000].id};
    Images selected;
    ed.paint(selected);
    const std::vector<std::string> kinds = drawn(selected);
    ASSERT_GE(kinds.size(), 3u);
    EXPECT_EQ(kinds.front(), "image");
    EXPECT_EQ(kinds.back(), "image");
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), "line"), 4) << "the point's cross and its underlay";
    ed.selection.clear();
    ed.doc.pointDisplay = 3;
    Images circles;
    ed.paint(circles);
    const std::vector<std::string> circleCalls = drawn(circles);
    EXPECT_EQ(std::count(circleCalls.begin(), circleCalls.end(), "image"), 0);
    EXPECT_GE(std::count(circleCalls.begin(), circleCalls.end(), "polyline"), 20000);

    // A few points: each marker as drawPointSymbol draws it, in order.
    ed.doc.entities.clear();
    ed.markChanged();
    addPoints(10);
    for (const int display : {1, 0}) {
        ed.doc.pointDisplay = display;
        Images few;
        ed.paint(few);
        std::vector<std::string> expected;
        for (int i = 0; i < 10; ++i) expected.push_back(display == 0 ? "fillRect" : "line");
        if (display != 0)
            for (int i = 0; i < 10; ++i) expected.push_back("line");
        EXPECT_EQ(drawn(few), expected) << display;
    }
}

// While the autosave writer reads the drawing's entities, frames and the pointer only read them:
// nothing of the drawing is copied on the interface thread.
TEST(EditorPaint, FramesCopyNothingOfWhatTheAutosaveWriterReads) {
    Editor ed;
    windowAtScale10(ed);
    for (int i = 0; i < 2000; ++i) ed.doc.addEntity(lineOn(i % 2 ? "0" : "B", double(i % 40)));
    ed.modified = true;
    DrawingPainter p;
    ed.paint(p);
    std::shared_ptr<EntityShare> share = ed.doc.entities.shareWithWriter();
    for (int frame = 0; frame < 3; ++frame) {
        ed.mouseMove(600 + frame * 10, 400);
        ed.paint(p);
    }
    EXPECT_FALSE(share->settled());
}

// A surface made from points follows them: every frame first rebuilds the surfaces whose points
// changed, except while a command is in the middle of handling a step.
TEST(EditorPaint, SurfacesFollowTheirPointsBeforeTheFrameIsDrawn) {
    struct Waiting : Command {
        void start(Editor&) override {}
        void input(Editor&, const Input&) override {}
    };
    Editor ed;
    ed.windowWidth = 1200;
    ed.windowHeight = 800;
    int32_t number = 1;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) ed.doc.points.push_back({number++, c * 10.0, r * 10.0, 100, "TN", ed.doc.nextId++});
    Surface s;
    s.name = "TN";
    s.fromPoints = true;
    ed.doc.surfaces.push_back(s);
    ed.rebuildSurface(ed.doc.surfaces[0]);
    auto heightAtCentre = [&] {
        double z = -1;
        return ed.doc.surfaces[0].elevationAt({10, 10}, z) ? z : -1.0;
    };
    DrawingPainter p;
    ed.paint(p);
    ASSERT_EQ(heightAtCentre(), 100);

    // Through the properties, as the user edits a point: the change is told and undoable.
    ed.selection = {ed.doc.points[4].id};
    ed.setPropertyValue("pt:z", "110");
    ASSERT_EQ(ed.doc.points[4].elevation, 110);
    ed.paint(p);
    EXPECT_EQ(heightAtCentre(), 110);
    EXPECT_EQ(std::count(ed.history.begin(), ed.history.end(), "1 superficie(s) atualizada(s) automaticamente."), 1);

    ed.activeCommand = std::make_unique<Waiting>();
    ed.commandDepth = 1; // a frame painted from inside a step
    ed.setPropertyValue("pt:z", "120");
    ASSERT_EQ(ed.doc.points[4].elevation, 120);
    ed.paint(p);
    EXPECT_EQ(heightAtCentre(), 110);
    ed.commandDepth = 0; // the command waits for its next answer
    ed.paint(p);
    EXPECT_EQ(heightAtCentre(), 120);
    ed.activeCommand.reset();
}

// The surface's sources are read again only when the drawing tells of a change; every kind of
// change that moves a point (an edit, its undo and redo, a point added without a word) reaches
// the surface before the next frame, which then equals the surface built afresh from the points.
TEST(EditorPaint, SurfacesFollowEveryToldChangeOfTheirPoints) {
    Editor ed;
    ed.windowWidth = 1200;
    ed.windowHeight = 800;
    int32_t number = 1;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) ed.doc.points.push_back({number++, c * 10.0, r * 10.0, 100.0 + c + r, "TN", ed.doc.nextId++});
    Surface s;
    s.name = "TN";
    s.fromPoints = true;
    ed.doc.surfaces.push_back(s);
    ed.rebuildSurface(ed.doc.surfaces[0]);
    DrawingPainter p;
    ed.paint(p);
    auto sameAsAfresh = [&](const char* what) {
        Surface fresh = ed.doc.surfaces[0];
        ed.rebuildSurface(fresh);
        EXPECT_EQ(ed.doc.surfaces[0].vertices.size(), fresh.vertices.size()) << what;
        for (const Vec2 at : {Vec2{5, 5}, Vec2{11, 11}, Vec2{15, 15}, Vec2{25, 12}}) {
            double z = 0, zf = 0;
            ASSERT_TRUE(ed.doc.surfaces[0].elevationAt(at, z)) << what;
            ASSERT_TRUE(fresh.elevationAt(at, zf)) << what;
            EXPECT_DOUBLE_EQ(z, zf) << what;
        }
    };
    auto centre = [&] {
        double z = -1;
        return ed.doc.surfaces[0].elevationAt({11, 11}, z) ? z : -1.0;
    };
    const double before = centre();
    ed.selection = {ed.doc.points[5].id};
    ed.setPropertyValue("pt:z", "130");
    ed.paint(p);
    sameAsAfresh("edit");
    const double edited = centre();
    EXPECT_NE(edited, before);
    ed.paint(p); // nothing changed: the same surface
    EXPECT_EQ(centre(), edited);
    ed.undo();
    ed.paint(p);
    sameAsAfresh("undo");
    EXPECT_EQ(centre(), before);
    ed.redo();
    ed.paint(p);
    sameAsAfresh("redo");
    EXPECT_EQ(centre(), edited);
    ed.setPropertyValue("pt:x", "12");
    ed.paint(p);
    sameAsAfresh("point moved");
    // A point added from outside any command, with no change told: the counts show it.
    ed.doc.points.push_back({number++, 16, 16, 150, "TN", ed.doc.nextId++});
    ed.paint(p);
    sameAsAfresh("point added");
    EXPECT_EQ(ed.doc.surfaces[0].vertices.size(), 17u);
}

TEST(EditorPaint, EngineNameIsPrintedWhenItChanges) {
    Editor ed;
    DrawingPainter p;
    p.engine = "GDI+ (processador)";
    ed.paint(p);
    ed.paint(p);
    p.engine = "Direct2D (placa de video)";
    ed.paint(p);
    std::vector<std::string> engines;
    for (const std::string& line : ed.history)
        if (line.rfind("Motor de desenho: ", 0) == 0) engines.push_back(line);
    EXPECT_EQ(engines,
              (std::vector<std::string>{"Motor de desenho: GDI+ (processador).",
                                        "Motor de desenho: Direct2D (placa de video)."}));
    EXPECT_EQ(ed.frameState.engine, "Direct2D (placa de video)");
}

TEST(EditorPaint, CommandLineShowsTheNewestRowsAndErrorsInAmber) {
    Editor ed;
    ed.windowWidth = 1200;
    ed.windowHeight = 800;
    ed.cmdRows = 3;
    ed.fitCommandRows();
    for (const char* line : {"um", "dois", "sete"}) ed.print(line);
    ed.warn("Erro: quatro falhou");
    ed.print("cinco");
    DrawingPainter p;
    p.engine.clear();
    ed.paint(p);
    EXPECT_FALSE(drewText(p.calls, "dois"));
    EXPECT_TRUE(drewText(p.calls, "sete"));
    EXPECT_TRUE(drewText(p.calls, "cinco"));
    const auto error = std::find_if(p.calls.begin(), p.calls.end(), [](const std::string& c) {
        return c.rfind("text ", 0) == 0 && c.find("Erro: quatro falhou") != std::string::npos;
    });
    ASSERT_NE(error, p.calls.end());
    EXPECT_NE(error->find(" " + std::to_string(rgba(180, 90, 0))), std::string::npos) << *error;

    ed.historyScroll = 2;
    DrawingPainter scrolled;
    scrolled.engine.clear();
    ed.paint(scrolled);
    EXPECT_TRUE(drewText(scrolled.calls, "um"));
    EXPECT_FALSE(drewText(scrolled.calls, "cinco"));
}

// A screen that keeps its last frame and its panel images: each frame then draws again only
// the rectangles where something changed.
class KeepingScreen : public LogPainter {
public:
    bool kept = false;
    uint64_t stamps[5] = {};
    bool valid[5] = {};
    std::vector<Box> damage;
    bool keptFrame(Box& must) override {
        must = Box{};
        return kept;
    }
    void beginDamage(double x, double y, double w, double h) override { damage.push_back(Box{x, y, x + w, y + h}); }
    bool beginSlotCache(int i, uint64_t s, double, double, double, double) override {
        if (valid[i] && stamps[i] == s) return true;
        stamps[i] = s;
        valid[i] = true;
        return false;
    }
    bool beginSlotPatch(int i, uint64_t s, double, double, double, double) override {
        if (!valid[i]) return false;
        stamps[i] = s;
        return true;
    }
    void frame(Editor& ed) {
        damage.clear();
        calls.clear();
        ed.paint(*this);
        kept = true;
    }
    double area() const {
        double a = 0;
        for (const Box& b : damage) a += (b.xmax - b.xmin) * (b.ymax - b.ymin);
        return a;
    }
};

TEST(EditorPaint, AFrameDrawsAgainOnlyWhatChanged) {
    Editor ed;
    ed.windowWidth = 1200;
    ed.windowHeight = 800;
    ed.startScreen->dismissed = true;
    ed.fitCommandRows();
    ed.cursorScreen = {600, 400};
    KeepingScreen screen;
    screen.frame(ed);
    ASSERT_EQ(screen.damage.size(), 1u) << "the first frame draws everything";
    EXPECT_EQ(screen.damage[0], (Box{0, 0, 1200, 800}));

    screen.frame(ed);
    EXPECT_TRUE(screen.damage.empty()) << "nothing changed, nothing is drawn";
    EXPECT_EQ(indexOf(screen.calls, "text "), screen.calls.size());

    // The cursor moves: its old and new places and the position read-out, a small share of the window.
    ed.mouseMove(640, 420);
    screen.frame(ed);
    ASSERT_FALSE(screen.damage.empty());
    EXPECT_LT(screen.area(), 0.05 * 1200 * 800);
    const Box readout{0, 800 - ed.layout.statusBarHeight, ed.layout.layerBoxX, 800};
    for (const Box& b : screen.damage) {
        const bool nearCursor = b.xmin < 640 + 60 && b.xmax > 600 - 60 && b.ymin < 420 + 60 && b.ymax > 400 - 60;
        EXPECT_TRUE(nearCursor || b.intersects(readout)) << b.xmin << "," << b.ymin << " " << b.xmax << "," << b.ymax;
    }

    // A typed letter: the command line's input row, where the text and the caret are.
    ed.mouseMove(10, 300);  // over the Toolspace: no cursor in the drawing
    ed.commandText = "QXW"; // no command begins so: no list of suggestions
    screen.frame(ed);
    ed.charTyped('Z');
    screen.frame(ed);
    ASSERT_FALSE(screen.damage.empty());
    const Box area = ed.drawingArea();
    for (const Box& b : screen.damage) {
        EXPECT_GE(b.ymin, area.ymax - 1) << "below the drawing";
        EXPECT_LE(b.ymax, 800 - ed.layout.statusBarHeight + 1) << "above the status bar";
    }
    EXPECT_TRUE(drewText(screen.calls, "QXWZ"));
}

TEST(EditorPaint, CursorKindFollowsThePanInsideTheDrawingAreaOnly) {
    Editor ed;
    ed.fitCommandRows();
    const Box area = ed.drawingArea();
    ed.cursorScreen = {(area.xmin + area.xmax) / 2, (area.ymin + area.ymax) / 2};
    EXPECT_EQ(ed.cursorKind(), kz::CursorKind::Crosshair);
    ed.mouseDrag.panMode = true;
    EXPECT_EQ(ed.cursorKind(), kz::CursorKind::PanReady);
    ed.mouseDrag.panning = true;
    EXPECT_EQ(ed.cursorKind(), kz::CursorKind::Panning);
    ed.cursorScreen = {area.xmin - 5, (area.ymin + area.ymax) / 2}; // over the left panel
    EXPECT_EQ(ed.cursorKind(), kz::CursorKind::Arrow);
}

} // namespace
} // namespace kz::test
