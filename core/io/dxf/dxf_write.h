#pragma once
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "core/document/model/entity.h"
#include "core/io/dxf/dxf_write_out.h"

namespace kz {

struct Document;

// Exports the drawing as DXF to the UTF-8 path: R2000 ("AC1015") for version 1, R12 ("AC1009")
// for any other. The document is not changed: survey objects go out as flattened plain entities,
// dimensions and hatches exploded. The file is streamed through a temporary beside the target and
// renamed over it at the end. False with the error "nao foi possivel gravar " and the path when
// the file cannot be written. Warnings (bounded stakes or spirals, numbers that are not finite
// and were written as 0) are appended to notes when given; they do not make the export fail.
bool writeDXF(const Document& doc, const std::string& path, std::string& error, int version,
              std::vector<std::string>* notes = nullptr);
bool writeDXF2000(const Document& doc, const std::string& path, std::string& error,
                  std::vector<std::string>* notes = nullptr);

// The same files onto a stream, for callers that keep the bytes themselves.
void writeDXF12Stream(const Document& doc, std::ostream& out, std::vector<std::string>* notes = nullptr);
void writeDXF2000Stream(const Document& doc, std::ostream& out, std::vector<std::string>* notes = nullptr);

// One entity as records of the output's version; colour is the ACI value written in group 62 when
// the entity has a colour of its own. With the document, hatches and dimensions are exploded and an
// insert of a block the document lacks is left out; without it (R12's flattened objects) those
// write nothing. R2000 records take handles from out and are owned by the block record owner (a
// polyline's vertices by the polyline itself). Entities short of the vertices their type needs
// write nothing.
void writeDxfEntity(DxfOut& out, const Document* doc, const Entity& e, int32_t colour, const std::string& owner);

} // namespace kz
