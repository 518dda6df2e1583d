#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/commands/api/command.h"
#include "core/struct/analysis_measure.h"

namespace kz {

class Editor;

// ANALISE; nothing for any other name.
std::unique_ptr<Command> makeAnalyzeTool(const std::string& name);

// "12,500°": degrees with 3 decimals after the decimal comma.
std::string analysisAngleText(double radians);
// |tan| in percent with 3 decimals after the decimal comma and "%" ("100,000%"), or "vertical"
// beyond 1e6.
std::string inclinationText(double radians);
// The type name cut or padded to `columns` characters, never inside a UTF-8 sequence.
std::string fitColumns(const std::string& text, size_t columns);
// One report line, its figures with the decimal comma: number, type (20 columns), length x width,
// angle, inclination, offset, along, clearance and distance between centres.
std::string formatAnalysisRow(int32_t number, const std::string& typeName, double length, double width,
                              const std::string& angle, const std::string& inclination, double offset, double along,
                              const std::string& clearance, double centreDistance);

// The report lines of sorted rows: the heading, the column line, one line per row and, for two
// rows or more, the summary.
std::vector<std::string> analysisReport(const AnalyzedObject& reference, bool axis,
                                        const std::vector<AnalysisRow>& rows);

// ---- recording (analysis_record.cpp) ----

// A note text on ANALISE.
void addAnalysisNote(Editor& editor, Vec2 at, const std::string& text, double height);
// The notes of every row, numbered from 1; the caller has pushed the undo step.
void addAnalysisNotes(Editor& editor, bool axis, const std::vector<AnalysisRow>& rows);
// The ";"-separated file of the rows: a header and 13 fields a row; typed texts are quoted when
// they must be and never start a formula.
std::string analysisCsv(const std::vector<AnalysisRow>& rows);
// Asks the host for a file and writes analysisCsv there; quiet when no file is chosen.
void exportAnalysisCsv(Editor& editor, const std::vector<AnalysisRow>& rows);
// The table of the rows at `corner` on ANALISE; the caller has pushed the undo step.
void insertAnalysisTable(Editor& editor, Vec2 corner, const AnalyzedObject& reference, bool axis,
                         const std::vector<AnalysisRow>& rows);

} // namespace kz
