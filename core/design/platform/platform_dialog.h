#pragma once
#include <string>
#include <vector>

// The platform dialog: every value of a platform in one three-tab form of 35 fields, shown from the
// run's current parameters. Its confirmation writes the edited values back and rebuilds the edited
// platform in place or runs the second stage VOLEIXO2, which asks for the geometry still missing.
namespace kz {

class Editor;
struct Dialog;

// Option lists in record order: a choice's position is the value stored.
const std::vector<std::string>& crossFallModeNames(); // cross 0..4
const std::vector<std::string>& widthModeNames();     // fixed, side lines, contour
const std::vector<std::string>& sideModeNames();      // side 0..2
const std::vector<std::string>& tableRowModeNames();  // table 0..1

// Field positions the confirmation reads; the list is the contract with it.
enum PlatformField : int {
    kFieldZ0 = 0,
    kFieldSlope = 1,
    kFieldCross = 2,
    kFieldCrossPercent = 3,
    kFieldWidthMode = 4,
    kFieldSide = 5,
    kFieldLeftWidth = 6,
    kFieldRightWidth = 7,
    kFieldReverse = 8,
    kFieldStep = 9,
    kFieldSlopes = 10,
    kFieldCutSlope = 11,
    kFieldFillSlope = 12,
    kFieldStationInterval = 13,
    kFieldPlan = 14,
    kFieldProfile = 15,
    kFieldProfileExag = 16,
    kFieldSections = 17,
    kFieldSectionInterval = 18,
    kFieldSectionExag = 19,
    kFieldSummaryTable = 20,
    kFieldVolumeTable = 21,
    kFieldElevationTable = 22,
    kFieldTableRows = 23,
    kFieldStyle = 24,
    kFieldComparison = 25,
    kFieldSheet = 26,
    kFieldTextHeight = 27,
    kFieldEndSlopes = 28,
    kFieldBalanced = 29,
    kFieldSectionExtra = 30,
    kFieldSectionBands = 31,
    kFieldBandInterval = 32,
    kFieldStakeout = 33,
    kFieldSectionFit = 34,
    kPlatformFieldCount = 35,
};

// Builds the dialog for the current parameters (a new platform starts at the terrain's elevation
// at its station 0). With dialogs allowed it goes on the dialog stack; without them (no window, a
// script running) it is confirmed at once as shown, so that a typed or scripted PLATAFORMA still
// builds with the remembered values. Needs a terrain surface (every caller checks).
void openPlatformDialog(Editor& editor);

// The confirmation of a dialog opened in the drawing of tab number tabNumber, whose number fields
// showed the texts shown: only number fields whose text differs from what they showed are read
// back, so untouched values keep every decimal; choices and checks are always read. Refused with a
// message when another drawing is live now, or with the line OK gives when a changed field holds
// a text OK refuses (no number, or a number outside the field's range): nothing is changed then.
void confirmPlatformDialog(Editor& editor, const Dialog& dialog, const std::vector<std::string>& shown,
                           int tabNumber);

} // namespace kz
