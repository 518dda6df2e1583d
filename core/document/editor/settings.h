#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace kz {

// The user's settings, as config.ini holds them (settings_file.h has the key table), with the
// defaults of a new installation. The Editor derives from this record, so that the settings keep
// the names the whole program reads them by (editor.snap, editor.osmode) while they are declared
// together, apart from the Editor's own state.
struct UserSettings {
    // snaps
    bool snap = false;
    double snapX = 1, snapY = 1;
    bool grid = false;
    double gridUnit = 10;
    int32_t gridMajor = 5;
    int32_t gridStyle = 1; // 0 dots, 1 lines
    bool gridAdaptive = true;
    bool ortho = false;
    bool polar = true;
    double polarInc = 15; // degrees
    std::string polarAdd; // degrees separated by ";"
    bool osnap = true;
    int32_t osmode = 4063;
    bool otrack2 = false;
    bool otrackPolar = false;
    double aperture = 10;
    double marker = 6.5;
    double pickbox2 = 4;
    bool snapTip = true;
    // dynamic input and display
    bool dyn = true;
    int32_t dynFormat = 0; // 0 distance + azimuth, 1 distance + angle, 2 east/north
    bool dynPrompt = true;
    bool dynDim = true;
    int32_t cursor2 = 5; // crosshair size, percent of the view
    int32_t bg = 0;      // 0 graphite, 1 black, 2 night blue
    int32_t coordDec = 3;
    int32_t angFormat = 0; // 0 DMS, 1 decimal degrees
    bool lwDisplay = true;
    double lwScale = 1;
    // interface
    bool panel = true;
    bool rightPanel = true;
    bool ferramentas = false;
    bool placavideo = true;
    bool ribbonMin = false;
    int32_t ribbonTab = 0;
    double trackDelay = 350;
    int32_t cmdRows = 3;
    double cmdFont = 12.5;
    bool autoComplete = true;
    bool dynComma = true;
    double panelW = 264;
    int32_t heavyMode = 0; // 0 automatic, 1 always, 2 never
    double heavyMs = 22;
    int32_t accent = 0;    // 0 blue, 1 green, 2 orange, 3 purple, 4 red
    int32_t visual = 0;    // 0 light, 1 dark, 2 light with black frame
    std::string aliases;   // "C=COPIAR;CC=CIRCULO"
    double wheelStep = 20; // percent per notch
    bool wheelInvert = false;
    bool hover = true;
    bool grips = true;
    double gripSize = 7;
    // What CORRESPONDER copies: bits layer, colour, lineweight, text height, hatch, block scale,
    // surface style. Kept for the run, never saved.
    int32_t matchFlags = 0x7F;
    // AI assistant and base maps (the service settings)
    int32_t aiProvider = 0; // 0 Anthropic, 1 OpenAI-compatible, 2 Ollama
    std::string aiKey, aiModel, aiUrl;
    std::string bmGoogleKey, bmBingKey, bmAzureKey, bmUrl;
    // topography, new surfaces, plotting, files
    int32_t zDec = 3;
    std::string newSurfStyle;
    double newMaxEdge = 0;
    double newMinAngle = 0;
    double newDupTol = 0.001;
    bool newConstrained = true;
    std::string newExclude;
    int32_t plotMode = 0;
    int32_t paper = 3; // 0 A0 .. 4 A4
    int32_t frame = 0;
    int32_t scaleDef = 1000;
    std::string author;
    std::vector<std::string> recent; // newest first
    std::vector<bool> recentMissing; // per recent file: gone when checkRecentFiles last asked the disk
    bool startPage = true;
    bool declutter = true;
    bool janelasfora = true;
    double autosave = 10; // minutes, 0 off
    bool backup = true;
    int32_t dxfVersion = 0; // 0 R12, 1 R2000
    // Protected service keys this user could not unprotect, kept as read so that a save
    // does not lose them while the key stays empty.
    std::vector<std::pair<std::string, std::string>> sealedKeysKept;
    bool keysLeftOutReported = false;
};

} // namespace kz
