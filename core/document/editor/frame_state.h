#pragma once
#include <cstdint>
#include <string>

namespace kz {

// What the last frame of the main window saw and how it drew; held by the Editor as frameState.
struct FrameState {
    uint64_t counter = 0;            // frames painted
    bool selectionWasEmpty = true;   // on the previous frame
    uint64_t paintedFingerprint = 0; // docFingerprint the last frame saw
    // The drawing's change stamp at which the surfaces made from points were last found to
    // follow them; 0 none. While it stays their sources are not read again.
    uint64_t surfacesFollowAt = 0;
    bool fastDraw = false;           // pan and zoom show the stored image
    double fastDrawMs = 0;           // when fast drawing began
    // A layer of the last frame was a quick image of a scale the view keeps nothing of (the
    // nearest kept one taken to the view): the frame is drawn again once the view rests.
    bool quickShown = false;
    uint64_t quickEnded = 0;         // quick images to be replaced so far: the view's stamp counts them
    double lastMs = 0;               // how long the last frame took
    // Whether the frame drawing now made a layer it keeps anew (a scale it kept nothing of), and
    // how long the last frame that did took: what a zoom of the drawing costs.
    bool madeAnew = false;
    double lastMadeMs = 0;
    std::string engine;              // Painter::backendName of the last frame
};

} // namespace kz
