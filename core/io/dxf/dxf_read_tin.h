#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/geometry/base/vec.h"

// 3D faces and polyface meshes of a DXF file gathered into TIN surfaces as they are read: each
// corner is merged on its millimetre key at once, so a terrain of millions of faces is held as
// vertices and index triples, never as a list of corner triples.
namespace kz {

struct Document;
struct Surface;

// One face triangle.
struct DxfTriangle {
    Vec3 p[3];
};

// The triangles of one layer's 3D faces or of one polyface mesh.
class DxfFaceSet {
public:
    void add(const DxfTriangle& t);

    // Triangles given, degenerate ones included.
    size_t triangleCount() const { return count_; }
    // The first three triangles as given (a small set becomes polylines instead of a surface).
    const std::vector<DxfTriangle>& firstTriangles() const { return first_; }

    // Surface points (first z met per millimetre key) and counter-clockwise index triples.
    std::vector<Vec3> vertices;
    std::vector<int32_t> triangles;

private:
    // Index of the corner's millimetre key, appending the corner the first time the key is met.
    int32_t vertexIndex(Vec3 corner);
    void grow();

    size_t count_ = 0;
    std::vector<DxfTriangle> first_;
    // Open addressing on (x key, y key); slot value -1 = empty.
    std::vector<int64_t> keyX_, keyY_;
    std::vector<int32_t> slot_;
    size_t used_ = 0;
};

// Adds a surface named `name` ("TIN" when empty, made unique among the document's surfaces as
// "name (2)", "name (3)", ...) with the document's first surface style, its border and contours.
// Nothing when fewer than two triangles were given. Returns whether a surface was added.
bool buildTinFromTriangles(Document& doc, const std::string& name, DxfFaceSet set);
// The two halves of it: the surface with the document's first style, border and contours, built
// without touching the document (false when fewer than two triangles were given), and then its
// unique name, its id and its place among the document's surfaces.
bool makeTinSurface(const Document& doc, DxfFaceSet set, Surface& out);
void addTinSurface(Document& doc, const std::string& name, Surface s);
bool buildTinFromTriangles(Document& doc, const std::string& name, const std::vector<DxfTriangle>& triangles);

// A surface name not yet used by the document's surfaces.
std::string uniqueSurfaceName(const Document& doc, const std::string& name);

} // namespace kz
