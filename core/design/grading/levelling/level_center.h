#pragma once
#include <cstdint>
#include <vector>

#include "core/design/grading/levelling/level_settings.h"

// The levelling centre's area form and the levelling of the areas it was opened for, over the one
// LevelSettings the program remembers for the run.
namespace kz {

class Editor;
struct Dialog;

// "Central de nivelamento (N area(s))": the remembered LevelSettings on four tabs (method, variables,
// slopes and volumes, outputs) with the ready-made templates; "Nivelar" levels every area of
// areaIds (copied now) with grading::levelAreas. A base level still at 0 is first replaced by the
// mean terrain elevation at the areas' vertices (a circle: its centre), to the centimetre.
void openAreaLevelForm(Editor& editor, const std::vector<int32_t>& areaIds);

namespace grading {

// Field positions of the area form; its confirmation reads them back by these numbers.
enum LevelFormField : int32_t {
    kFormTemplate = 0,
    kFormMethod,
    kFormCompensated,
    kFormBaseLevel,
    kFormHint,
    kFormFallSlope,
    kFormFallAzimuth,
    kFormSlopeX,
    kFormSlopeY,
    kFormHeight,
    kFormGridSpacing,
    kFormSlopesToTerrain,
    kFormCutSlope,
    kFormFillSlope,
    kFormSwellFactor,
    kFormGridLabels,
    kFormModifiedTerrain,
    kFormSummaryTable,
    kFormSectionGraphs,
    kFormSectionDirection,
    kFormSectionInterval,
    kFormRadialCount,
    kFormSectionExaggeration,
    kFormStyleNote,
    kLevelFormFieldCount
};

// The method and variables the levelling centre shows and NIVELAR last confirmed, kept for the
// run (in kz::ProcessState, never saved).
LevelSettings& rememberedLevelSettings();

// The area form's onChange: a change of the template field writes the chosen template's method,
// compensation, variables, grid spacing, slope projection and slopes into the fields; the
// template "Personalizado", another field or an unknown name changes nothing.
void fillFromTemplate(Dialog& dialog, int32_t changedField);

// The area form read into settings: numbers with their fallbacks (the current cut and fill slopes
// for a slope that is no positive ratio), then bounded: grid spacing at least 0.25, slopes at
// least 0.05, swell factor at least 0.1, section interval and exaggeration at least 0, radial
// sections rounded and kept within 1..36. A field beyond the form reads as off, 0 or its fallback.
void readLevelForm(const Dialog& dialog, LevelSettings& settings);

// "Nivelar": the form read into the remembered LevelSettings, then one undo step over every area
// still in the drawing (a circle as a polygon of about one vertex per 0.5 m, 48..240), each
// levelled by applyLevel under the next "NIV-" number and reported in a line; then the summary
// table "NIVELAMENTO - " + method to the right of the areas and their section sheets below them,
// as asked, and a closing line. When no area is levelled the drawing, the redo list, the modified
// flag and the selection are left as they were (the lines printed stay).
void levelAreas(Editor& editor, const Dialog& dialog, const std::vector<int32_t>& areaIds);

} // namespace grading
} // namespace kz
