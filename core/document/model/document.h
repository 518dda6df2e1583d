#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/document/records/corridor.h"
#include "core/document/records/profile_style.h"
#include "core/document/records/section_style.h"
#include "core/document/records/volume_row.h"
#include "core/document/model/block_def.h"
#include "core/document/model/cogo_point.h"
#include "core/document/model/dim_style.h"
#include "core/document/model/entity.h"
#include "core/document/model/entity_list.h"
#include "core/document/model/hatch_defaults.h"
#include "core/document/model/layer.h"
#include "core/document/records/legend_settings.h"
#include "core/document/model/linetype.h"
#include "core/document/records/memorial_settings.h"
#include "core/document/model/point_group.h"
#include "core/document/model/point_mark.h"
#include "core/document/model/point_source.h"
#include "core/document/model/point_style.h"
#include "core/document/model/read_log.h"
#include "core/document/model/surface_style.h"
#include "core/document/model/xform.h"
#include "core/geometry/alignment/alignment.h"
#include "core/geometry/tin/surface.h"
#include "core/document/records/norm_profile.h"
#include "core/document/records/sheet.h"
#include "core/document/records/struct_member.h"

namespace kz {

// All content of one drawing. A plain value: copies are deep and independent (undo
// snapshots, autosave, tabs); no lock, one thread at a time. Entities, COGO points,
// surfaces and alignments share one id space in which 0 means none; ids only grow.
// Pointers and references into the vectors are valid until the vector changes size.
struct Document {
    EntityList entities;                     // model space, drawing order
    std::map<int32_t, std::string> groups;   // group id -> name
    std::map<int32_t, int32_t> copyGroupMap; // source group -> group of its copies, one copy operation
    std::vector<Layer> layers;
    std::string currentLayer = "0";
    std::vector<CogoPoint> points;
    // The files the points came from (CogoPoint::source counts from 1); shared by copies, since
    // a source is never changed once here.
    std::vector<std::shared_ptr<const PointSource>> pointSources;
    // What surveys measured of the points (CogoPoint::mark counts from 1); shared by copies.
    std::vector<std::shared_ptr<const PointMark>> pointMarks;
    std::vector<Surface> surfaces;
    std::vector<Alignment> alignments;
    int32_t nextId = 1;
    double labelHeight = 1.5; // drawing units; base of automatic hatch scales
    std::vector<SurfaceStyle> surfaceStyles;
    LegendSettings legend;
    std::vector<PointStyle> pointStyles;
    std::vector<DimStyle> dimStyles;
    std::string currentDimStyleName = "Padrao";
    int32_t currentLineweight = -1; // given to new by-layer entities; -1 = none
    int32_t pointDisplay = 1;       // display type of point entities; 0 "Ponto"
    double pointSize = 1.0;
    bool pointSizeAbsolute = false; // true: drawing units; false: percent of the screen
    std::string currentPointStyle = "Padrao";
    std::vector<PointGroup> pointGroups; // order significant
    int32_t pointCacheDepth = 0;         // open point-lookup cache scopes
    uint64_t pointCacheStamp = 0;
    uint64_t pointCacheChange = 0;        // changeStamp the cache was last found current at; 0 none
    uint64_t pointCacheTables = 0;        // the groups and styles then
    std::vector<int32_t> pointGroupCache; // per point: index into pointGroups or -1
    std::vector<int32_t> pointStyleCache; // per point: index into pointStyles or -1
    // What the points' labels were last measured to reach with (pointLabelReach): the longest
    // description, bytes, and the largest elevation of labelReachCount points at changeStamp
    // labelReachChange (0: none).
    uint64_t labelReachChange = 0;
    size_t labelReachCount = 0, labelReachDescription = 0;
    double labelReachElevation = 0;
    std::vector<Sheet> sheets;
    int32_t annotationScale = 1;       // 1:N
    std::vector<VolumeRow> volumeRows; // in creation order
    int32_t importedPointCount = 0;     // of the last DXF import
    int32_t renumberedImportPoints = 0; // of those, the ones whose number another point held
    int32_t skippedPaperObjects = 0;
    int32_t importedSurfaceCount = 0;
    int32_t discardedInvalidObjects = 0; // left out for invalid coordinates
    int32_t skippedInvisibleObjects = 0; // invisible objects of the last DXF import, left out
    int32_t skippedOutsideObjects = 0;   // objects of the last DXF import outside every section
    // Objects of the last DXF import left out, by the file's name of their type: those the drawing
    // has no way to hold, those of a type it holds that gave no geometry, and the DIMENSION and
    // INSERT objects whose block the file does not define.
    std::map<std::string, int32_t> dxfLeftOutKinds, dxfEmptyKinds, dxfWithoutBlockKinds;
    // The last DXF import's file ended before its EOF: the line it ended at (0: it was whole) and
    // the section it ended in (empty when every section was closed).
    int64_t dxfEndedAtLine = 0;
    std::string dxfEndedInSection;
    // The object that end cut, left out ("LWPOLYLINE da linha 22"); empty when none was.
    std::string dxfCutObject;
    // What the last DXF import refused of its inserts, each part "; " and its text
    // (kz::refusedInsertsTexts); empty for nothing.
    std::string dxfRefusedInserts;
    MemorialSettings memorial;
    ProfileStyle profileStyle;
    SectionStyle sectionStyle;
    std::vector<StructMember> structMembers;
    std::vector<Corridor> corridors;
    std::map<std::string, std::string> meta; // free properties, keys chosen by their users
    // Not saved: the stamps of the sources of each drawing recorded with them (drawn_sources.h) as
    // this session last found them; a drawing just read has none.
    std::map<std::string, std::vector<uint64_t>> sourceStamps;
    // Not saved nor copied: the reading open while a drawing made from other objects is made,
    // which the accessors below note what they are asked in (drawn_sources.h).
    ReadLog reading;
    NormProfile norm;
    std::vector<BlockDef> blocks;
    std::vector<Linetype> linetypes;
    double linetypeScale = 1.0;
    HatchDefaults hatchDefaults;
    std::vector<int32_t> annotationScales{1, 50, 100, 200, 250, 500, 1000, 2000, 2500, 5000, 10000, 25000};
    int32_t utmZone = 0; // 0 = not set
    bool utmSouth = true;
    std::string filePath;       // empty: never saved
    int32_t recoveryNumber = 0; // this run's number of the drawing (drawingRunNumber); 0 = not yet given

    // A new drawing: layer "0", the nine linetypes, the 29 surface styles, the 5 point
    // styles and the default dimension style.
    Document();

    // ---- objects by id ----
    Entity* findEntity(int32_t id);
    const Entity* findEntity(int32_t id) const;
    CogoPoint* findPoint(int32_t id);
    const CogoPoint* findPoint(int32_t id) const;
    Surface* findSurface(int32_t id);
    const Surface* findSurface(int32_t id) const;
    // The first surface whose name equals the text byte for byte (case matters), or null.
    Surface* findSurfaceByName(const std::string& name);
    const Surface* findSurfaceByName(const std::string& name) const;
    Alignment* findAlignment(int32_t id);
    const Alignment* findAlignment(int32_t id) const;
    // The corridor of that name (names are unique), or null.
    const Corridor* findCorridor(const std::string& name) const;
    // The first alignment whose name equals the text byte for byte, or null.
    const Alignment* findAlignmentByName(const std::string& name) const;
    // A free property's value, or null; the memorial's settings. What a drawing made from other
    // objects reads of the drawing's own records it reads through these, which note it.
    const std::string* property(const std::string& key) const;
    // A number kept in the free properties (Editor::numSetting), or the fallback when there is
    // none or it does not read as a number; the value read is what is noted.
    double numberSetting(const std::string& key, double fallback) const;
    const MemorialSettings& memorialSettings() const;
    // The drawing's text height (labelHeight), as what is drawn from it reads it: noted as one of
    // its sources, so that a change of the height marks or redraws it.
    double labelTextHeight() const {
        if (reading.open) [[unlikely]]
            reading.note(ReadKind::Record, kTextHeightRecord);
        return labelHeight;
    }
    // The volume definitions with their last results, which are made from the surfaces each compares.
    const std::vector<VolumeRow>& volumeDefinitions() const;
    // The structural members, whose design results are recomputed from them.
    const std::vector<StructMember>& structDefinitions() const;
    // 1 entity, 2 COGO point, 3 surface, 4 alignment, 0 none.
    int32_t kindOfId(int32_t id) const;
    // Gives nextId to every COGO point, surface and alignment whose id is 0 (entities untouched).
    void assignIds();
    // Takes currentLineweight when by layer, gets a new id, ensures its layer (colour 7), appends.
    Entity& addEntity(Entity e);
    // Appends as it is (bulk loaders that give ids themselves).
    void pushEntity(Entity e);
    void eraseObject(int32_t id);
    bool transformObject(int32_t id, const Xform& x);
    // Id of the copy, 0 when nothing was copied.
    int32_t duplicateObject(int32_t id);
    // The same for many objects at once, ids ascending: one pass over each list instead of a
    // search per id. Ids that name nothing are skipped. The copies come in the order of ids,
    // each transformed by x, and their ids are returned in that order.
    void eraseObjects(const std::vector<int32_t>& ids);
    void transformObjects(const std::vector<int32_t>& ids, const Xform& x);
    std::vector<int32_t> duplicateObjects(const std::vector<int32_t>& ids, const Xform& x);
    // True when the steps, applied in order to every listed object (ids ascending), leave every
    // coordinate, size and angle that is finite now finite: a move or a scale near the largest
    // double overflows to infinity, which no later step and no file can hold. Changes nothing;
    // commands ask it before they record an undo step and transform.
    bool transformKeepsFinite(const std::vector<int32_t>& ids, const std::vector<Xform>& steps) const;
    // The same for every object of the document, whatever its id.
    bool transformKeepsFinite(const std::vector<Xform>& steps) const;

    // ---- groups ----
    int32_t addGroup(const std::string& name, bool forceNew);
    // The number a new group takes: above every group and every entity's group, and none that a
    // stored property names (group_ids.h).
    int32_t nextGroupNumber() const;

    // ---- layers and linetypes ----
    Layer* findLayer(const std::string& name);
    const Layer* findLayer(const std::string& name) const;
    Layer& ensureLayer(const std::string& name, int32_t color);
    int32_t colorOf(const Entity& e) const;
    bool isVisible(const Entity& e) const;
    int32_t lineweightOf(const Entity& e) const;
    const Linetype* findLinetype(const std::string& name) const;
    // Null for a solid line.
    const Linetype* linetypeOf(const Entity& e) const;

    // ---- styles ----
    DimStyle* findDimStyle(const std::string& name);
    const DimStyle& dimStyleOf(const Entity& e) const;
    DimStyle& currentDimStyle();
    PointStyle* findPointStyle(const std::string& name);
    SurfaceStyle* findSurfaceStyle(const std::string& name);
    const SurfaceStyle& surfaceStyleOf(const Surface& s) const;
    void applySurfaceStyle(Surface& s) const;
    void addSurfaceStyle(const std::string& name, bool contours, double minorInterval, double majorInterval,
                         bool elevationMap, bool triangles, int32_t colorScheme, int32_t elevationBands);
    void addPointStyle(const std::string& name, int32_t marker, double size, int32_t markerColor, bool number,
                       bool elevation, bool description, const std::string& descriptionKeys);

    // ---- COGO point groups ----
    const PointGroup* groupOfPoint(const CogoPoint& p) const;
    const PointStyle& pointStyleOf(const CogoPoint& p) const;
    // A scope in which group and style answers for the elements of `points` come from a
    // cache; groups, styles, currentPointStyle and point numbers and descriptions must
    // not change inside it. Scopes nest.
    void beginPointCache();
    // The same for a caller that tells every change through noteChanged: while changeStamp is
    // what it was when the cache was last found current (and the groups and styles are as they
    // were then), the cache is kept without reading every point's number and description again.
    void beginPointCache(uint64_t change);
    // True when beginPointCache(change) would keep the cache as it is, reading no point: worth
    // opening then for however few points.
    bool pointCacheCurrent(uint64_t change) const;
    void endPointCache();
    // A change stamp unique in the process: a new value on every change of the drawing (the
    // Editor gives one on each change it is told of), never one another drawing or another state
    // of this one had; 0 while nothing was told. Copies and undo steps carry the value of the
    // state they hold. Caches made from the drawing keep the value they were made at.
    uint64_t changeStamp = 0;
    void noteChanged();
    void movePointToGroup(int32_t number, const std::string& groupName);
};

} // namespace kz
