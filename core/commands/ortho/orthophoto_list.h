#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/document/model/document.h"

// The drawing's orthophotos: only their paths, opacities and switches are kept, in the property
// map as "bm.orto.N" = "0.750;1;C:\fotos\quadra 12.tif", drawn in list order (the last on top).
namespace kz {

class BaseMapEngine;
class Editor;
struct GeoImage;

struct OrthophotoRef {
    std::string path;
    double opacity = 1.0; // 0.05 .. 1
    bool visible = true;
};

// The entries ordered by their number (bm.orto.9 before bm.orto.10); a value without two ";" or
// with an empty path is left out.
std::vector<OrthophotoRef> readOrthophotoList(const Document& doc);
// Replaces the list: entries numbered from 0, "|", CR and LF of a path written "_".
void writeOrthophotoList(Document& doc, const std::vector<OrthophotoRef>& list);
// The stored path when it exists, else the same file name in the drawing's folder when that one
// does, else the stored path.
std::string resolveImagePath(const Document& doc, const OrthophotoRef& ref);

// The editor's base-map engine, made on first need.
BaseMapEngine& baseMapEngine(Editor& editor);

// The drawing's extent of an image: its corners (or a 5 x 5 grid) through its own system into
// the drawing's, reprojected when they differ. False when nothing converts.
bool imageDrawingExtent(const Document& doc, const GeoImage& image, int samples, Vec2& lo, Vec2& hi);

} // namespace kz
