/*
 * Builds one Document in memory, with values set across its styles, tables, entities, sheets,
 * corridors, points, surfaces and alignments. Each call to richDrawing starts from a new Document
 * and returns it by value, so callers share no state. Loose entities come from entityOf and go
 * through addEntity into the model, or straight into a block or a sheet. Order matters: the lot's
 * id is taken when it is added and used later by the sheet and the corridor, local records are
 * filled before push_back copies them, and assignIds runs after everything else.
 */
#pragma once
// A drawing holding every kind of record of the native file, with accented texts, "|" and line
// breaks in texts, and coordinates of UTM magnitude.
#include <memory>

#include "core/document/model/document.h"
#include "core/document/model/point_mark.h"
#include "core/document/model/point_source.h"

namespace kz::test {

// The result belongs to no document yet: the caller passes it to addEntity or pushes it into a
// block's or a sheet's own list. Only the vertices are replaced here; the other fields stay as
// makeEntity left them.
inline Entity entityOf(int32_t type, const char* layer, std::initializer_list<Vec3> vertices) {
    Entity e = makeEntity(type, layer);
    e.vertices = vertices;
    return e;
}

inline Document richDrawing() {
    Document d;
    d.currentLayer = "Vias";
    d.labelHeight = 2.25;
    d.utmZone = 23;
    d.utmSouth = true;
    // Index 1 needs a new Document to bring at least two surface styles, and back() below needs at
    // least one point style.
    d.surfaceStyles[1].smoothingPasses = 2;
    d.surfaceStyles[1].elevationMapOpacity = 0.45;
    d.pointStyles.back().descriptionKeys = "MARCO*;RN*";
    d.pointStyles.back().sizeUnit = 2;
    d.currentPointStyle = "Marcos";
    d.norm.nome = "Perfil da obra";
    d.norm.velocidade = 60;
    d.norm.marcarAPartir = 3;
    // The value holds a bar, LF, CR and the character 0x1b. The literal is split before "f"
    // because a hex escape takes every hex digit that follows: "\x1bf" would be read as one value,
    // 0x1bf.
    d.meta["DRN:config"] = "a=1;b=2|c\nd\re\x1b"
                           "f";
    d.meta["LOTE:1"] = "area=360;";
    d.legend.corner = 2;
    d.legend.title = "Elevação (m)";
    d.linetypeScale = 2.5;
    // Zero is a real entry of this dash list, distinct from the negative ones, so a reader that
    // dropped zeros would give three values instead of four.
    d.linetypes.push_back({"CERCA", "Cerca ---x---", {2.5, -0.5, 0, -0.5}});
    d.layers.push_back({"Vias", 3, true, false, 35, "DASHED"});
    d.layers.push_back({"Edificações", 30, false, true, -3, "CONTINUOUS"});
    d.layers.push_back({"Cotas", 1, true, false, 18, "CONTINUOUS"});
    DimStyle arch;
    arch.name = "Arquitetura";
    arch.annotative = false;
    arch.textHeight = 2.5;
    arch.prefix = "L=";
    arch.suffix = " m";
    arch.decimalComma = true;
    arch.textPosition = 1;
    arch.textFrame = true;
    arch.fixedExtensionLength = 1.25;
    d.dimStyles.push_back(arch);
    d.currentDimStyleName = "Arquitetura";
    d.pointDisplay = 3;
    d.pointSize = 2.5;
    d.pointSizeAbsolute = true;
    d.currentLineweight = 25;
    d.annotationScale = 500;
    d.annotationScales = {100, 500, 1000};
    d.pointGroups.push_back({"Divisas", false, "1-20;35", "MARCO*", "7", "Marcos", true, false});
    d.hatchDefaults.pattern = "AR-CONC";
    d.hatchDefaults.scale = 0.5;
    d.hatchDefaults.transparency = 40;
    d.hatchDefaults.layer = "Hachuras";

    // The keys leave a gap, so they cannot be rebuilt from positions. The line and the lot below
    // carry group 3; nothing carries group 9.
    d.groups[3] = "Lote 1";
    d.groups[9] = "Calçada";

    // The insert further down refers to this block by the text "MARCO", not by an id or a
    // position.
    BlockDef marco;
    marco.name = "MARCO";
    marco.base = {0.5, -0.25};
    marco.entities.push_back(entityOf(EntCircle, "0", {{0, 0, 0}}));
    marco.entities.back().radius = 0.3;
    marco.entities.push_back(entityOf(EntLine, "0", {{-0.5, 0, 0}, {0.5, 0, 0}}));
    d.blocks.push_back(marco);
    // A block without entities: its count of 0 must not make it take any entity that follows it in
    // the file.
    BlockDef empty;
    empty.name = "VAZIO";
    d.blocks.push_back(empty);

    // Six decimals, as many as the writer gives coordinates such as 1.000000 in a point record.
    // The offsets added below have no more than three, so the sums need no further digits.
    const double E = 712345.123457, N = 7412345.654321;
    Entity& line = d.addEntity(entityOf(EntLine, "Vias", {{E, N, 812.5}, {E + 100.25, N - 50.125, 815}}));
    line.linetype = "DASHED";
    line.linetypeScale = 0.75;
    line.lineweight = 50;
    line.group = 3;
    Entity& lot =
        d.addEntity(entityOf(EntPolyline, "Vias", {{E, N, 0}, {E + 30, N, 0}, {E + 30, N + 12, 0}, {E, N + 12, 0}}));
    lot.closed = true;
    lot.group = 3;
    // Copied as a number because the sheet and the corridor need it after more entities have been
    // added. The id has to be set by addEntity already; assignIds at the end would be too late for
    // this copy.
    const int32_t lotId = lot.id;
    Entity& circle = d.addEntity(entityOf(EntCircle, "0", {{E + 5, N + 5, 0}}));
    // Nine decimals, three more than the coordinates have; the arc's first angle has ten. Writing
    // these with six would change them.
    circle.radius = 2.123456789;
    circle.color = 1;
    Entity& arc = d.addEntity(entityOf(EntArc, "0", {{E + 10, N + 5, 0}}));
    arc.radius = 4;
    arc.angle1 = 0.1234567891;
    arc.angle2 = 3.0;
    Entity& text = d.addEntity(entityOf(EntText, "Cotas", {{E + 1, N + 1, 0}}));
    text.text = "Rua das Acácias\nLote 12 | Quadra B";
    text.height = 1.8;
    text.rotation = 0.5235987756;
    text.style = 12;
    d.addEntity(entityOf(EntPoint, "0", {{E + 2, N + 2, 799.875}}));
    Entity& dim = d.addEntity(entityOf(EntDimension, "Cotas", {{E, N, 0}, {E + 30, N, 0}, {E + 15, N - 3, 0}}));
    dim.style = 1;
    dim.text = "<> m";
    dim.dimStyle = "Arquitetura";
    // A hatch has no vertices of its own here: its outline is in loops, an outer ring on the lot's
    // four corners and an inner one of three points. In the file, loops and origin come in a
    // record after the entity, so they depend on that order.
    Entity& hatch = d.addEntity(entityOf(EntHatch, "Vias", {}));
    hatch.text = "ANSI31";
    hatch.height = 0.5;
    hatch.rotation = 0.785398;
    hatch.radius = 30;
    hatch.loops = {{{E, N}, {E + 30, N}, {E + 30, N + 12}, {E, N + 12}},
                   {{E + 5, N + 5}, {E + 6, N + 5}, {E + 6, N + 6}}};
    hatch.origin = {E, N};
    Entity& insert = d.addEntity(entityOf(EntInsert, "0", {{E + 40, N + 40, 0}}));
    // For an insert, the text field carries the name of the block it places. Height 2 and angle1 3
    // differ, so swapping the two fields would show.
    insert.text = "MARCO";
    insert.height = 2;
    insert.angle1 = 3;
    insert.rotation = 1.5;
    insert.color = 0;
    insert.lineweight = -2;

    Sheet sheet;
    sheet.name = "Planta geral";
    sheet.paperIndex = 1;
    sheet.scale = 2000;
    sheet.frameTemplate = 4;
    sheet.mainCenter = {E + 15, N + 6};
    sheet.project = "Loteamento São José\nEtapa 2";
    sheet.client = "Prefeitura";
    sheet.date = "12/03/2025";
    sheet.title = "Planta | situação";
    // The file names the perimeter by its position among the model entities and not by id, so the
    // lot must be a model entity for this link to come back.
    sheet.perimeterId = lotId;
    // A sheet record too short to hold these fields reads as perimeterSides true, plotStyle 0 and
    // revision "00". The values set here differ from those three, so a lost field cannot pass
    // unnoticed.
    sheet.perimeterSides = false;
    sheet.plotStyle = 3;
    sheet.revision = "01";
    sheet.observations = "Revisão das divisas\nconforme campo";
    sheet.equipment = "Estação total";
    sheet.mainAnnotative = false;
    sheet.mainLocked = true;
    SheetView detail;
    detail.center = {E + 5, N + 5};
    detail.scale = 250;
    detail.displayLocked = true;
    detail.textScale = 1.25;
    detail.rotation = -0.25;
    sheet.views.push_back(detail);
    SheetView situation;
    situation.name = "SITUAÇÃO";
    situation.kind = 1;
    situation.width = 60;
    situation.annotative = false;
    situation.orthophoto = "C:/obras/orto_2024.jpg";
    sheet.views.push_back(situation);
    // These go into the sheet's own list and not through addEntity, so they are not model entities
    // and do not shift the position that stands for the perimeter.
    sheet.paperEntities.push_back(entityOf(EntLine, "0", {{10, 10, 0}, {400, 10, 0}}));
    sheet.paperEntities.push_back(entityOf(EntText, "0", {{20, 20, 0}}));
    sheet.paperEntities.back().text = "Nota:\nmedidas em metros";
    d.sheets.push_back(sheet);
    // Only the name is set: a sheet with no views or paper entities added, after one that has
    // both.
    Sheet second;
    second.name = "Folha 2";
    d.sheets.push_back(second);

    d.profileStyle.verticalExaggeration = 20;
    d.profileStyle.title = "Perfil longitudinal";
    d.profileStyle.pviLabels = true;
    d.profileStyle.horizontalScale = 2;
    d.profileStyle.adaptiveExaggeration = true;
    d.sectionStyle.sectionsPerColumn = 4;
    d.sectionStyle.frame = false;
    d.sectionStyle.horizontalScale = 0.5;

    Corridor cor;
    cor.name = "COR-Av";
    // The alignment and the surface are referred to by name, which is why they can be created
    // further down. The edge, in contrast, is referred to by id.
    cor.alignmentName = "EIXO-1";
    cor.surfaceName = "TN";
    cor.presetName = "Urbana";
    cor.stripWidth = 2.5;
    cor.stripSides = 1;
    cor.superelevation = true;
    cor.designSpeed = 60;
    cor.benchHeight = 8;
    cor.benchSides = 1;
    cor.surfacingThickness = 0.05;
    cor.cutToSubgrade = true;
    cor.leftEdgeId = lotId;
    CorridorRegion region;
    region.startStation = 20;
    region.endStation = 140.5;
    region.presetName = "Ponte";
    region.stripSides = 2;
    cor.regions.push_back(region);
    // The same object is reused, so stripSides stays 2 in the second region. The regions meet at
    // station 140.5, the end of one and the start of the next.
    region.startStation = 140.5;
    region.endStation = 200;
    region.presetName = "Urbana";
    cor.regions.push_back(region);
    d.corridors.push_back(cor);

    StructMember beam;
    beam.name = "V1 térreo";
    beam.p1 = 85.5;
    beam.p2 = 60;
    beam.p3 = 5.2;
    d.structMembers.push_back(beam);
    StructMember column;
    column.kind = 1;
    column.name = "P3";
    column.b = 25;
    d.structMembers.push_back(column);

    d.points.push_back({1, E, N, 812.345, "MARCO 1", 0});
    // Number 2 is used by two points on purpose of the format: numbers need not be unique, and
    // both points must survive. The 0 at the end is an id not given yet.
    d.points.push_back({2, E + 30, N, 813.1, "CERCA|POSTE", 0});
    d.points.push_back({2, E + 30, N + 12, 810.0, "árvore", 0});
    // Points a field book drew, under a number its name spelt and under a name with "|", and a
    // point of a drawing saved before points kept their source.
    auto book = std::make_shared<PointSource>();
    book->file = "C:\\campo\\obra|2.gsi";
    book->digest = "fnv64:0123456789abcdef";
    book->names = {"E|1"};
    d.pointSources.push_back(book);
    // After the id come the source and the name within it. Source 1 is the first entry of
    // pointSources, counted from 1. The last value is -1 for the book's first listed name, "E|1",
    // while the next point has 7, the number itself.
    d.points.push_back({41, E + 60, N, 811.5, "E1 EST E1", 0, 1, -1});
    d.points.push_back({7, E + 70, N, 811.0, "poste", 0, 1, 7});
    d.points.push_back({3, E + 80, N, 809.0, "", 0, kSourceUnknown, 0});
    // What surveys measured of the mark 7: the precisions of a GNSS list and a RINEX station,
    // its antenna's name holding "|".
    PointMark mark;
    mark.sigmaCount = 3;
    mark.sigmaE = 0.012;
    mark.sigmaN = 0.0155;
    mark.sigmaH = 0.031;
    mark.hasStation = true;
    mark.receiver = "TRIMBLE NETR9";
    mark.antenna = "TRM59800.00|SCIS";
    mark.antennaHeight = 0.008;
    // The runs of spaces are part of the text, so it must not be trimmed or split on blanks.
    mark.firstObs = "2024     1    15     0     0    0.0000000";
    // Index 4 is the fifth point pushed, number 7. A point inserted before it would move the mark
    // to another one.
    setPointMark(d, d.points[4], mark);

    Surface tn;
    tn.name = "TN";
    tn.layer = "C-TOPO";
    tn.styleName = "Curvas 1 / 5";
    tn.minorInterval = 0.5;
    tn.majorInterval = 2.5;
    tn.showTriangles = true;
    tn.maxEdge = 150;
    tn.vertices = {{E, N, 810}, {E + 30, N, 812}, {E + 30, N + 30, 815}, {E, N + 30, 811}, {E + 15, N + 15, 813.5}};
    // Three vertex indices per triangle: 0 to 3 are the corners and 4 is the centre, so {0, 1, 4}
    // is the southern triangle and the twelve values make four.
    tn.triangles = {0, 1, 4, 1, 2, 4, 2, 3, 4, 3, 0, 4};
    tn.fromPoints = true;
    tn.autoRebuild = false;
    tn.pointGroup = "Divisas";
    // The second breakline is empty and must still count as one when the list is read back.
    tn.breaklines = {{{E, N, 810}, {E + 30, N + 30, 815}}, {}};
    tn.boundaries = {{{E, N}, {E + 30, N}, {E + 30, N + 30}}, {{E + 10, N + 10}, {E + 12, N + 10}, {E + 12, N + 12}}};
    // Runs parallel to boundaries: entry i is the kind of ring i, so both lists need the same
    // length.
    tn.boundaryKinds = {0, 1};
    tn.minAngle = 5;
    tn.dupElevationMode = 2;
    tn.outlierK = 3;
    tn.ignoreZeroElevation = true;
    tn.minAcceptedZ = 700;
    tn.maxAcceptedZ = 900;
    tn.excludeDescriptions = "ARV*;POSTE";
    d.surfaces.push_back(tn);
    Surface emptySurface;
    emptySurface.name = "VOL-vazio";
    d.surfaces.push_back(emptySurface);

    // The empty comparison makes this a volume against the level 811.5. The next row compares two
    // surfaces instead, and its level is 0.
    d.volumeRows.push_back({"Corte do lote", "TN", "", 811.5, 1.25, 0.8, 0.5});
    d.volumeRows.push_back({"TN x Projeto", "TN", "PROJ", 0, 1, 1, 2});

    d.memorial.owner = "José da Silva";
    d.memorial.propertyName = "Sítio Boa Vista";
    d.memorial.municipality = "Ouro Preto";
    d.memorial.state = "MG";
    d.memorial.vertexPrefix = "M";
    d.memorial.firstVertex = 10;
    d.memorial.model = 2;
    d.memorial.clockwise = false;
    d.memorial.geodeticCoords = true;
    d.memorial.coordDecimals = 3;
    d.memorial.neighbours = "Rua A\nJoão | Maria\nCórrego do Meio";

    Alignment a;
    a.name = "EIXO-1";
    a.startStation = 1000;
    a.stationInterval = 20;
    a.pis = {{E, N}, {E + 200, N + 10}, {E + 380, N + 150}, {E + 600, N + 160}};
    // One radius and one spiral length for each of the four PIs. Both ends have 0; the second PI
    // has radius 150 with spiral 30, the third radius 200 without one.
    a.radii = {0, 150, 200, 0};
    a.spiralLengths = {0, 30, 0, 0};
    a.pvis = {{1000, 810, 0}, {1200, 815.5, 80}, {1500, 812, 0}};
    a.profilePlaced = true;
    a.profileOrigin = {E + 1000, N - 500};
    a.profileVScale = 10;
    a.profileDatum = 800;
    a.profileHScale = 2;
    a.profileTitle = "Perfil do eixo";
    a.profileTextHeight = 2;
    a.profileMarks = {{1040, "S-1"}, {1100.5, "S-2"}};
    a.profileExtendBefore = 20;
    a.startSlopeLength = 5;
    a.startSlopeElevation = 809.5;
    // Runs once the PIs, radii and spirals are set and before push_back, so that the copy in the
    // document holds the rebuilt elements.
    a.rebuildElements();
    d.alignments.push_back(a);
    Alignment plain;
    plain.name = "EIXO-2";
    plain.pis = {{E, N + 500}, {E + 100, N + 500}};
    plain.rebuildElements();
    d.alignments.push_back(plain);
    // Points, surfaces and alignments were pushed without an id of their own, so a record pushed
    // after this call would be left without one.
    d.assignIds(); // as a saved drawing has them: other records refer to these ids
    return d;
}

} // namespace kz::test
