#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/geometry/base/part_reads.h"
#include "core/geometry/base/vec.h"

namespace kz {

struct Surface;

// Most PVIs a grade derived from the terrain gets: a tiny step on a long alignment is widened to
// stay within it (and says so).
inline constexpr int32_t kMaxTerrainGradePvis = 100000;

// One vertex of the grade line.
struct Pvi {
    double station = 0;
    double elevation = 0;
    double curveLength = 0; // symmetric parabolic vertical curve centred here; <= 0 none
};

// A station mark drawn in the profile view.
struct ProfileMark {
    double station = 0;
    std::string text;
};

// One horizontal element: tangent line, circular arc or clothoid spiral.
struct AlignElement {
    bool isArc = false;
    double station = 0; // station at the element's start
    double length = 0;
    Vec2 start;
    Vec2 end;
    Vec2 centre;       // arcs only
    double radius = 0; // arc radius; a spiral's is that of the curve it joins; 0 for lines
    int32_t turn = 1;  // +1 left (counter-clockwise), -1 right; +1 for lines
    // line: direction of travel; arc: polar angle of the start seen from the centre;
    // spiral: tangent direction at its origin (exit spiral: outgoing direction + pi)
    double angle = 0;
    bool isSpiral = false;
    bool isExit = false; // measured backwards from its end, where its curvature is zero
    Vec2 origin;         // spiral: tangent-to-spiral (entry) or spiral-to-tangent (exit) point
};

// The members of an alignment come in groups, one for each part a drawing made from it reads and
// is stamped by (part_reads.h: kz::AlignmentPart): a member added to a group is stamped with it.

// Its plan: what rebuildElements fits and the elements it gives.
struct AlignmentPlan {
    std::vector<Vec2> pis;             // start point, intersection points, end point
    std::vector<double> radii;         // requested radius per PI; <= 0 no curve
    std::vector<double> spiralLengths; // requested entry/exit clothoid length per PI
    std::vector<double> fitRadii;      // radius used after fitting
    std::vector<double> fitSpiralLengths;
    double startStation = 0.0;
    std::vector<AlignElement> elements; // derived by rebuildElements
};

// Its grade line and the end slopes drawn beyond it.
struct AlignmentGrade {
    std::vector<Pvi> pvis; // increasing station order
    double startSlopeLength = 0.0;
    double startSlopeElevation = 0.0;
    double endSlopeLength = 0.0;
    double endSlopeElevation = 0.0;
};

// The settings of its drawn profile, which the profile sheet writes and reads.
struct ProfileView {
    bool profilePlaced = false;
    Vec2 profileOrigin;
    double profileVScale = 10.0;
    double profileDatum = 0.0;
    double profileHScale = 1.0;
    std::string profileTitle;
    double profileTextHeight = 0.0;
    std::vector<ProfileMark> profileMarks;
    int32_t profileSurfaceId = 0; // surface the drawn profile follows; 0 = the terrain
    double profileExtendBefore = 0.0;
    double profileExtendAfter = 0.0;
};

// A horizontal alignment with its grade line and the settings of its profile view.
// Stations are metres along the alignment; offsets are positive to the right of travel. While a
// drawing made from other objects is drawn (part_reads.h), its queries note the part they read:
// pointAtStation, stationOffsetOf and endStation the plan, gradeElevationAt and grade() the grade,
// stationLength() the station interval, drawnName() the name and view() the profile view.
struct Alignment : AlignmentPlan, AlignmentGrade, ProfileView {
    int32_t id = 0;
    std::string name = "EIXO-1";
    double stationInterval = 20.0;
    std::string layer = "C-EIXO";
    // Not saved: the first object of the drawn profile sheet and where it was drawn, watched so that
    // the grade, painted from profileOrigin, goes with a sheet the user moved whole.
    int32_t profileAnchorId = 0;
    Vec2 profileAnchor;

    AlignmentPlan& plan() { return *this; }
    const AlignmentPlan& plan() const { return *this; }
    // The grade line and its end slopes as a drawing reads them: noted as read.
    const AlignmentGrade& grade() const {
        note(kAlignmentGrade);
        return *this;
    }
    // The station interval as a drawing reads it (its station texts): noted as read.
    double stationLength() const {
        note(kAlignmentStations);
        return stationInterval;
    }
    // The name as a drawing made from the alignment draws it (its titles, its layers): noted.
    const std::string& drawnName() const {
        note(kAlignmentName);
        return name;
    }
    // The profile view as the profile sheet reads it: noted as read.
    const ProfileView& view() const {
        note(kAlignmentView);
        return *this;
    }
    // Notes that the parts (kz::AlignmentPart) were read, while a drawing's reading is open.
    void note(uint8_t parts) const {
        if (partReadsOpen()) [[unlikely]]
            noteOpen(parts);
    }

    // Refits elements, fitRadii and fitSpiralLengths from pis, radii, spiralLengths and
    // startStation; resizes radii and spiralLengths to the PI count.
    void rebuildElements();

    // Point at distance s from the element's start (clamped to [0, length]) and the
    // tangent direction there.
    static Vec2 elementPoint(const AlignElement& e, double s, double* direction = nullptr);

    // Station of the alignment's end: the last element's end, startStation without elements.
    double endStation() const;

    bool pointAtStation(double station, double offset, Vec2& point, double* direction = nullptr) const;
    bool stationOffsetOf(Vec2 point, double& station, double& offset) const;
    bool gradeElevationAt(double station, double& elevation) const;

    // Replaces the PVIs by a grade taken from the terrain: n + 1 PVIs evenly spaced from the start
    // to the end station, each the mean of eleven terrain readings around it plus heightOffset,
    // gaps bridged from their sampled neighbours. A step not above 0 picks one near a eighth of
    // the length; maxRampPercent above 0 limits neighbours' difference and puts a vertical curve
    // of half the spacing where the grade turns by more than 0.5 %. When the step would give more
    // than kMaxTerrainGradePvis PVIs it is widened and *note (when given) says so. False, the PVIs
    // untouched and the reason in *error, without length or when no reading meets the terrain.
    bool gradeFromTerrain(const Surface& terrain, double step, double maxRampPercent, double heightOffset,
                          std::string* error = nullptr, std::string* note = nullptr);

private:
    void noteOpen(uint8_t parts) const;
};

// The stamp of one part of the alignment as it is now (kz::AlignmentPart, one bit).
uint64_t alignmentPartStamp(const Alignment& a, uint8_t part);

// Index of the alignment nearest to p (smallest |offset|; first of equals), or -1.
// A list of exactly one alignment always answers 0.
int nearestAlignmentIndex(const std::vector<Alignment>& alignments, Vec2 p);

} // namespace kz
