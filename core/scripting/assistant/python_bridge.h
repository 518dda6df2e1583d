#pragma once
#include <string>
#include <vector>

namespace kz {

class Editor;
struct Document;

// The helper module scripts import ("import qb"): it reads desenho.json, writes the command lines
// to saida.txt, and answers qb.cota through a grid of the surface's triangles in which the first
// triangle of the list that holds the point wins.
std::string qbModuleText();
// The drawing as desenho.json: points, entities, alignments and the first surface (null above
// 200,000 triangles), one line of UTF-8 JSON.
std::string drawingSnapshotJson(const Document& doc);
// Runs the script with the host's Python against a snapshot of the drawing and replays the command
// lines it wrote, under one undo step; true when it ran and its lines were replayed.
bool runPythonBridge(Editor& editor, const std::string& code);
// The printed lines of a script's output: at most the first 60, carriage returns and empty lines
// dropped, invalid UTF-8 mended, each "py> " and the line.
std::vector<std::string> pythonEchoLines(const std::string& output);
// The command lines of saida.txt: at most 200,001, each without the carriage returns at its end.
std::vector<std::string> pythonReplayLines(const std::string& saida);

} // namespace kz
