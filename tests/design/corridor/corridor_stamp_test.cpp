/*
 * Pins down which values enter the 64-bit stamp that corridorStamp makes of a corridor, its
 * alignment and its surface, and in what order. One test hashes the expected bytes with its own
 * writer and compares the result; the others take a stamp, change one value and ask again. Besides
 * its three arguments the stamp depends on the editor's document, for the norm and the edge lines,
 * so those tests edit ed->doc in place.
 */
#include <cstring>

#include "core/design/corridor/corridor_state.h"
#include "tests/design/corridor/corridor_fixture.h"

namespace kztest {
namespace {

// The stamp's byte order written out again, byte by byte, for a small known case.
struct Bytes {
    uint64_t h = 1469598103934665603ull;
    // The byte is mixed in before the multiplication, so the same bytes in another order give
    // another hash.
    void byte(uint8_t b) {
        h ^= b;
        h *= 1099511628211ull;
    }
    // Low byte first whatever the machine's own order: 5 enters as one byte 5 and seven bytes 0.
    void u(uint64_t v) {
        for (int i = 0; i < 8; ++i) byte(uint8_t(v >> (8 * i)));
    }
    // The bit pattern enters, not the numeric value, so -0.0 and 0.0 hash differently although
    // they compare equal.
    void d(double v) {
        uint64_t bits;
        std::memcpy(&bits, &v, 8);
        u(bits);
    }
};

class CorridorStamp : public CorridorSession {
protected:
    // Points stand in rows of 20, one unit apart, each 1 higher than the last: index 45 is at (5,
    // 2) with z 145.
    kz::Surface& terrain(size_t points) {
        kz::Surface s;
        s.name = "TN";
        for (size_t i = 0; i < points; ++i) s.vertices.push_back({double(i % 20), double(i / 20), 100.0 + double(i)});
        s.build({}, 0);
        ed->doc.surfaces.push_back(std::move(s));
        return ed->doc.surfaces.back();
    }
};

TEST_F(CorridorStamp, GoldenBytesOfASmallCase) {
    kz::Surface& s = terrain(3);
    kz::Alignment& a = addAlignment("EIXO-1", {{0, 0}, {100, 0}}, {{0, 10}, {100, 12}});
    kz::Corridor c;
    Bytes b;
    // No count goes before the PVIs, the PIs or the radii; the two PVIs here are simply six
    // doubles in a row.
    for (const kz::Pvi& v : a.pvis) {
        b.d(v.station);
        b.d(v.elevation);
        b.d(v.curveLength);
    }
    for (const kz::Vec2& p : a.pis) {
        b.d(p.x);
        b.d(p.y);
    }
    for (double r : a.radii) b.d(r);
    b.d(a.startStation);
    b.u(3);
    b.u(s.triangles.size());
    // Only z enters, and with 3 points each one does; larger surfaces are sampled.
    for (const kz::Vec3& v : s.vertices) b.d(v.z);
    b.u(s.changeCount);
    // From here on the values are those of a default-constructed Corridor, so a changed default
    // breaks this test too.
    for (double v : {3.5, -2.0, 1.0, -5.0, 0.0, 0.5, 1.0, 1.5, 10.0, 0.0, 2.0, 0.0}) b.d(v);
    b.u(0);
    // The name's length, 5 for COR-1, goes before its characters.
    b.u(5);
    for (char ch : std::string("COR-1")) b.byte(uint8_t(ch));
    b.u(0);
    b.d(0);
    b.d(0);
    for (double v : {0.0, 2.0}) b.d(v);
    b.u(0);
    for (double v : {0.0, 0.0, 0.0}) b.d(v);
    b.u(0);
    b.u(0);
    b.u(0);
    EXPECT_EQ(ed->corridorStamp(c, a, s), b.h);
}

TEST_F(CorridorStamp, SampleOf127And128Points) {
    struct Case {
        size_t points, changed;
        bool seen;
    };
    // 127 points enter whole; of 128, the even ones 0, 2, ..., 126.
    for (Case k : {Case{127, 1, true}, Case{128, 1, false}, Case{128, 2, true}, Case{128, 127, false}}) {
        SCOPED_TRACE(std::to_string(k.points) + "/" + std::to_string(k.changed));
        ed = std::make_unique<kz::Editor>();
        kz::Surface& s = terrain(k.points);
        kz::Alignment& a = addAlignment("EIXO-1", {{0, 0}, {100, 0}}, {{0, 10}, {100, 12}});
        kz::Corridor c;
        const uint64_t before = ed->corridorStamp(c, a, s);
        s.vertices[k.changed].z += 1; // an edit that leaves the mesh's index alone
        // Index 127 is the last of 128 points but odd, so it gets no special place in the sample.
        EXPECT_EQ(ed->corridorStamp(c, a, s) != before, k.seen);
    }
}

TEST_F(CorridorStamp, WhatEntersAndWhatDoesNot) {
    kz::Surface& s = terrain(10);
    kz::Alignment& a = addAlignment("EIXO-1", {{0, 0}, {100, 0}}, {{0, 10}, {100, 12}});
    kz::Corridor c;
    const uint64_t base = ed->corridorStamp(c, a, s);
    struct Case {
        const char* name;
        std::function<void(kz::Corridor&, kz::Editor&)> change;
        bool seen;
    };
    const Case cases[] = {
        {"-0.0 against 0.0", [](kz::Corridor& k, kz::Editor&) { k.ditchDepth = -0.0; }, true},
        {"lane width", [](kz::Corridor& k, kz::Editor&) { k.laneWidth = 3.6; }, true},
        {"name", [](kz::Corridor& k, kz::Editor&) { k.name = "COR-2"; }, true},
        {"alignment name", [](kz::Corridor& k, kz::Editor&) { k.alignmentName = "X"; }, false},
        {"preset name", [](kz::Corridor& k, kz::Editor&) { k.presetName = "X"; }, false},
        {"speed without superelevation", [](kz::Corridor&, kz::Editor& e) { e.doc.norm.velocidade = 90; }, false},
        {"region", [](kz::Corridor& k, kz::Editor&) { k.regions.push_back({}); }, true},
        {"surface rebuilt", [](kz::Corridor&, kz::Editor& e) { e.doc.surfaces[0].buildBorder(); }, true},
        {"PVI moved", [](kz::Corridor&, kz::Editor& e) { e.doc.alignments[0].pvis[1].elevation = 13; }, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        kz::Corridor copy = c;
        // Some changes edit the document and not the corridor's copy, so it is put back after each
        // case to keep base valid for the next.
        const kz::Document saved = ed->doc;
        k.change(copy, *ed);
        EXPECT_EQ(ed->corridorStamp(copy, ed->doc.alignments[0], ed->doc.surfaces[0]) != base, k.seen);
        ed->doc = saved;
    }
    // With superelevation on, the norm's speed counts.
    c.superelevation = true;
    // Taken after the switch is turned on, so that the speed is the only difference between the
    // two stamps.
    const uint64_t on = ed->corridorStamp(c, a, s);
    ed->doc.norm.velocidade = 90;
    EXPECT_NE(ed->corridorStamp(c, a, s), on);
}

TEST_F(CorridorStamp, EdgeObjectVerticesEnter) {
    kz::Surface& s = terrain(10);
    kz::Alignment& a = addAlignment("EIXO-1", {{0, 0}, {100, 0}}, {{0, 10}, {100, 12}});
    kz::Entity line = kz::makeEntity(kz::EntPolyline, "0");
    line.vertices = {{0, 5, 0}, {100, 5, 0}};
    const int32_t id = ed->doc.addEntity(line).id;
    // A second line with the same vertices but an id of its own gives the swap below something to
    // exchange places with.
    ed->doc.addEntity(line);
    kz::Corridor c;
    c.leftEdgeId = id;
    const uint64_t before = ed->corridorStamp(c, a, s);
    ed->doc.findEntity(id)->vertices[1].y = 6;
    EXPECT_NE(ed->corridorStamp(c, a, s), before);
    EXPECT_EQ(kz::corridorEdgePoints(*ed, id).size(), 2u);
    // Out of id order, the map finds it all the same; a missing id gives nothing.
    std::swap(ed->doc.entities[0], ed->doc.entities[ed->doc.entities.size() - 1]);
    EXPECT_EQ(kz::corridorEdgeEntity(*ed, id)->id, id);
    EXPECT_EQ(kz::corridorEdgeEntity(*ed, 99999), nullptr);
}

} // namespace
} // namespace kztest
