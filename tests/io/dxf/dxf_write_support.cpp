/*
 * Builds one drawing that holds a sample of nearly everything the DXF writers treat differently:
 * layers, entities, a block, points, a surface and an alignment. Each part is filled in completely
 * before it is copied into the document, and ids are given at the end.
 */
#include "io/dxf/dxf_write_support.h"

#include <cmath>

namespace kz::dxftest {

// The peer tests compare the CRC-32 of the text written from this drawing with their committed
// tables, and look for some of its coordinates, texts and layers by value. A change here therefore
// means making those tables again.
Document richDrawing() {
    Document d;
    d.layers.push_back({"A\xC3\xA7\xC3\xA3o", 3, true, false, 35, "DASHED"}); // Ação
    d.layers.push_back({"Desligada", 5, false, false, -3, "CONTINUOUS"});
    d.layers.push_back({"Travada", 6, true, true, 50, ""});
    d.layers.push_back({"Pre\xC3\xA7o \xE2\x82\xAC", 2, true, false, -3, "CONTINUOUS"}); // Preço €
    d.labelHeight = 1.5;

    auto add = [&d](Entity e) { d.addEntity(std::move(e)); };
    Entity line = makeEntity(EntLine, "A\xC3\xA7\xC3\xA3o");
    line.vertices = {{0, 0, 0}, {10, 5, 0}};
    add(line);
    // Overrides linetype, colour, lineweight and scale at once, so that all the optional groups of
    // an entity are written.
    Entity dashed = makeEntity(EntLine, "0");
    dashed.vertices = {{1, 1, 0}, {2, 2, 0}};
    dashed.linetype = "HIDDEN";
    dashed.color = 1;
    dashed.lineweight = 35;
    dashed.linetypeScale = 0.5;
    add(dashed);
    // Equal heights make this polyline flat, while the next one has a different z at each vertex
    // and must be written as a spatial one.
    Entity flat = makeEntity(EntPolyline, "Travada");
    flat.vertices = {{0, 0, 12.5}, {5, 0, 12.5}, {5, 5, 12.5}};
    flat.closed = true;
    add(flat);
    Entity spatial = makeEntity(EntPolyline, "Desligada");
    spatial.vertices = {{0, 0, 0}, {3, 4, 3}, {6, 0, 1}};
    add(spatial);
    Entity circle = makeEntity(EntCircle, "0");
    circle.vertices = {{20, 20, 0}};
    circle.radius = 4;
    add(circle);
    Entity arc = makeEntity(EntArc, "0");
    arc.vertices = {{30, 20, 0}};
    arc.radius = 3;
    arc.angle1 = 0;
    // Angles are in radians; acos(-1) is pi, so this is a quarter circle.
    arc.angle2 = std::acos(-1.0) / 2;
    add(arc);
    Entity text = makeEntity(EntText, "Pre\xC3\xA7o \xE2\x82\xAC");
    text.vertices = {{40, 10, 0}};
    // The quotes, the dash and the "ó" exist in Windows-1252, but "Ł" and "ź" do not and need
    // \U+XXXX codes, so one text takes both paths.
    text.text = "Cota \xE2\x80\x9C"
                "alta\xE2\x80\x9D \xE2\x80\x93 \xC5\x81\xC3\xB3"
                "d\xC5\xBA"; // “alta” – Łódź
    text.height = 2;
    text.style = 12;
    add(text);
    Entity twoLines = makeEntity(EntText, "0");
    twoLines.vertices = {{40, 20, 0}};
    twoLines.text = "a\nb";
    add(twoLines);
    Entity point = makeEntity(EntPoint, "0");
    point.vertices = {{7, 8, 9}};
    add(point);
    Entity dim = makeEntity(EntDimension, "COTAS");
    dim.vertices = {{0, -10, 0}, {20, -10, 0}, {10, -14, 0}};
    add(dim);
    Entity solidHatch = makeEntity(EntHatch, "0");
    solidHatch.text = "SOLID";
    solidHatch.loops = {{{50, 0}, {60, 0}, {60, 10}, {50, 10}}};
    add(solidHatch);
    Entity ansi = makeEntity(EntHatch, "0");
    ansi.text = "ANSI31";
    ansi.height = 1;
    ansi.style = 1;
    ansi.color = 4;
    // The second loop, 4 by 4, lies wholly inside the first, 10 by 10.
    ansi.loops = {{{70, 0}, {80, 0}, {80, 10}, {70, 10}}, {{73, 3}, {77, 3}, {77, 7}, {73, 7}}};
    add(ansi);
    Entity user = makeEntity(EntHatch, "0");
    user.text = "USER";
    user.angle1 = 2;
    user.angle2 = 1;
    user.loops = {{{90, 0}, {100, 0}, {95, 8}}};
    add(user);
    Entity grass = makeEntity(EntHatch, "0");
    grass.text = "GRAMA";
    grass.loops = {{{110, 0}, {120, 0}, {120, 10}}};
    add(grass);
    Entity lost = makeEntity(EntLine, "Sem Tabela"); // a layer the table lacks
    lost.vertices = {{0, 50, 0}, {5, 55, 0}};
    lost.linetype = "TRACO-LIVRE"; // a linetype the table lacks
    d.pushEntity(lost);

    BlockDef poste;
    poste.name = "POSTE";
    poste.base = {1, 2};
    Entity ring = makeEntity(EntCircle, "BLOCO-INTERNO");
    // The ring is centred on the block's base point, so the insert below puts it at (100, 100),
    // with radius 0.5 x 2 = 1. The label's anchor, 1 above the base, lands near (99, 101.73) after
    // the scale of 2 and the turn of 30 degrees.
    ring.vertices = {{1, 2, 0}};
    ring.radius = 0.5;
    poste.entities.push_back(ring);
    Entity label = makeEntity(EntText, "0");
    label.vertices = {{1, 3, 0}};
    label.text = "P\n1";
    poste.entities.push_back(label);
    d.blocks.push_back(poste);
    Entity insert = makeEntity(EntInsert, "0");
    insert.vertices = {{100, 100, 0}};
    insert.text = "POSTE";
    insert.height = 2;
    insert.angle1 = 0;
    insert.rotation = std::acos(-1.0) / 6;
    add(insert);
    Entity orphan = makeEntity(EntInsert, "0"); // a block nobody defined
    orphan.vertices = {{0, 0, 0}};
    orphan.text = "NENHUM";
    add(orphan);

    // The label of this height shows "35,123", while the POINT keeps 35.1234. The second point
    // adds a description, which becomes a text of its own.
    d.points.push_back({12, 100, 200, 35.1234, "", 0});
    d.points.push_back({13, 110, 205, 36.5, "MURO", 0});

    Surface s;
    s.name = "TN";
    // A grid of 25 points whose heights run from 100 to 100 + 2.8 + 1.6 + 0.8 = 105.2; the i * j
    // term twists it out of a plane.
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j)
            s.vertices.push_back({200.0 + 10 * i, 10.0 * j, 100 + 0.7 * i + 0.4 * j + 0.05 * i * j});
    s.showTriangles = true;
    // The triangles are built from the vertices, so this follows the loop and precedes the copy
    // into the document.
    s.build({}, 0);
    d.surfaces.push_back(s);

    Alignment al;
    al.pis = {{0, 300}, {100, 300}, {180, 380}};
    // Radii and spiral lengths run parallel to the pis: only the middle one, where the axis turns
    // by 45 degrees, has a curve.
    al.radii = {0, 40, 0};
    al.spiralLengths = {0, 10, 0};
    al.rebuildElements();
    al.pvis = {{0, 100, 0}, {80, 104, 20}, {160, 101, 0}};
    al.profilePlaced = true;
    al.profileOrigin = {0, 500};
    d.alignments.push_back(al);
    // Comes last because blocks, points, the surface and the alignment were pushed straight into
    // their vectors.
    d.assignIds();
    return d;
}

} // namespace kz::dxftest
