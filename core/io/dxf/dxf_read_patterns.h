#pragma once
#include <map>
#include <string>
#include <vector>

#include "core/document/model/entity.h"
#include "core/document/model/hatch/hatch_pattern.h"

// The hatch patterns a DXF file defines itself. Every HATCH carries its own pattern lines; a file
// may give two hatches of one name different lines (a CAD that kept no table of them, or two
// pattern files), and a library name (ANSI31) with lines of another size (a metric pattern file).
// Each hatch keeps the lines it came with: each distinct definition of a name becomes a pattern of
// the drawing, under the file's name where that changes no other hatch, else under name_2,
// name_3, ...
namespace kz {

struct Document;
struct DxfBlock;

// Two definitions with the same families, numbers within a millionth (relative).
bool samePatternLines(const HatchPattern& a, const HatchPattern& b);

class DxfFilePatterns {
public:
    // A hatch of the file named `name` (upper-case) with the definition `pattern` (.pat text, one
    // pattern): returns the provisional name the hatch keeps until settle() gives the final one.
    std::string add(const std::string& name, const std::string& patternText);
    // A hatch that names a pattern without lines of its own (the library's, or one unknown).
    void notePlain(const std::string& name) { plain_[name] = true; }

    // Gives each definition its name in the drawing (reusing a drawing pattern of the same lines),
    // keeps it in the drawing, and renames the staged hatches, in the model and in the blocks.
    void settle(Document& doc, std::vector<Entity>& entities, std::map<std::string, DxfBlock>& blocks);

private:
    struct Definition {
        std::string name; // the file's
        HatchPattern lines;
        std::string token; // provisional name of its hatches
    };
    static constexpr size_t kMaxDefinitionsPerName = 64;
    std::vector<Definition> defs_;
    std::map<std::string, std::vector<size_t>> byName_; // the file's name -> its definitions
    std::map<std::string, bool> plain_;
};

} // namespace kz
