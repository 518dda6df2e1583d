#pragma once
#include <string_view>

// The order of the entries of a rebuilt ZIP archive: a spreadsheet package must begin with its
// "mimetype" entry, and every other entry keeps its place.
namespace kz {

// True exactly when entry a, named nameA, must come before entry b: a is "mimetype" and b is not.
// A stable sort of the entries under it moves "mimetype" to the front and keeps the others'
// order: std::stable_sort(e.begin(), e.end(), [](auto& a, auto& b) { return mimetypeFirst(a.name, b.name); }).
inline bool mimetypeFirst(std::string_view nameA, std::string_view nameB) {
    return nameA == "mimetype" && nameB != "mimetype";
}

} // namespace kz
