#pragma once
#include <string>
#include <vector>

namespace kz {

struct CogoPoint;
struct Document;

// How a message names a file the drawing's points came from, or one a command reads: by its
// file name ("obra.csv"), or by its whole path where another file of that name (letter case
// aside) and another path would read the same: one the drawing's points came from, or one the
// message names beside it (`beside`: the file being read, the other files listed with it). Every
// command that says where a point came from names its file through this.
std::string sourceFileText(const Document& doc, const std::string& file, const std::vector<std::string>& beside = {});

// Where a point came from, the one wording of every message: "5 de coletora.csv" (the name its
// file gave it, left out where it is `asName`, the name the message asks or says already, and
// that file by sourceFileText), "de coletora.csv" (a record without a name), "origem não
// registrada" (a point of a drawing saved before points kept their source), "sem arquivo de
// origem" (typed, drawn by a command, a copy the user made).
std::string pointOriginText(const Document& doc, const CogoPoint& point, const std::vector<std::string>& beside = {},
                            const std::string& asName = {});
// The point as a message names it among candidates or as control: "ponto 31, 5 de coletora.csv",
// "ponto 7, sem arquivo de origem".
std::string pointAndOriginText(const Document& doc, const CogoPoint& point, const std::vector<std::string>& beside = {},
                               const std::string& asName = {});

} // namespace kz
