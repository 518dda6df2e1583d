/*
 * Draws what accompanies the cursor: tracking guides, snap marks, live dimensions, the box with
 * prompt and values, a tip and the crosshair. drawDynamicInput paints them in that order, later
 * ones over earlier ones. dynamicInputBox works out the box's contents without painting, and
 * drawBox lays them out. Text typed so far comes from the editor's commandText and takes the place
 * of measured values both in the dimensions and in the box. Angles shown as text are measured in
 * the drawing, where y grows upwards, while shapes are placed on the screen, where it grows
 * downwards.
 */
#include "core/commands/snap/dynamic_input.h"

#include <algorithm>
#include <cmath>

#include "core/commands/api/command.h"
#include "core/commands/snap/snap.h"
#include "core/commands/snap/snap_markers.h"
#include "core/document/text/accents.h"
#include "core/document/editor/editor.h"
#include "core/document/text/text.h"
#include "core/geometry/base/geom2d.h"
#include "core/document/text/number_text.h"
#include "core/paint/painter.h"
#include "core/host/process_state.h"

namespace kz {

namespace {

constexpr uint32_t kGuideColor = 0xBE96D246;
constexpr uint32_t kDimColor = 0xDCDCAA78;
constexpr uint32_t kCaretColor = 0xFFF2EEEB;
const char* const kDegreeSign = "\xC2\xB0";
// Far beyond any screen, but small enough that sums and products of positions stay finite.
constexpr double kMaxScreenRange = 1e12;

double degrees(double radians) { return normAngle(radians) * 180 / kPi; }

// Whole degrees in [0, 360).
std::string wholeDegrees(double radians) {
    // The remainder comes after the rounding: 359.7 rounds to 360 and must be shown as 0.
    return formatFixed(std::fmod(std::round(degrees(radians)), 360.0), 0) + kDegreeSign;
}

// Counter-clockwise from east: a vector (0, 1) gives 90 degrees here and 0 in azimuthOf, which
// swaps the arguments.
double directionOf(Vec2 d) { return std::atan2(d.y, d.x); }

// A screen position the guides and dimensions can be drawn from: a drawing point far beyond the
// screen (one typed as 1e308) has none, and would give sweeps and directions that are not numbers.
bool withinScreenRange(Vec2 s) { return std::fabs(s.x) <= kMaxScreenRange && std::fabs(s.y) <= kMaxScreenRange; }

// Clockwise from north.
double azimuthOf(Vec2 d) { return std::atan2(d.x, d.y); }

bool atPointStep(const Editor& e) { return e.activeCommand && e.activeCommand->kind == kStepPoint; }

// A true result also means there is an active command, so callers read its base afterwards without
// a null test.
bool withBase(const Editor& e) { return atPointStep(e) && e.activeCommand->hasBase; }

bool cursorInArea(const Editor& e) { return !platformWindowUp() && e.overCanvas(e.cursorScreen); }

bool isRectangleCommand(const Editor& e) {
    return e.activeCommand && (e.activeCommand->name == "RETANGULO" || e.activeCommand->name == "RECTANG");
}

// Screen positions of the base and current points when the dynamic dimensions are drawn.
bool dimensionsShown(const Editor& e, Vec2& L, Vec2& S) {
    // dynFormat 2 shows coordinates in the box, so there is no distance or angle to dimension. On
    // this return L and S are left as they were.
    if (!e.dyn || !e.dynDim || !withBase(e) || e.dynFormat == 2 || !cursorInArea(e)) return false;
    L = e.worldToScreen(e.activeCommand->base);
    S = e.worldToScreen(e.cursorPoint);
    // At 24 pixels or less the dimensions are left out, and the box then carries the values
    // itself. drawDimensions relies on this gap for a usable direction.
    return withinScreenRange(L) && withinScreenRange(S) && length(S - L) > 24;
}

bool offersOptions(const std::string& prompt) {
    size_t open = prompt.find('['), close = prompt.find(']');
    // Something must stand between the brackets: "[]" offers nothing.
    return open != std::string::npos && close != std::string::npos && close > open + 1;
}

void dashedThrough(const Editor& e, Painter& p, Vec2 fromWorld, Vec2 throughWorld) {
    Vec2 a = e.worldToScreen(fromWorld), b = e.worldToScreen(throughWorld);
    // Under 2 pixels there is no clear direction to extend.
    if (!withinScreenRange(a) || !withinScreenRange(b) || length(b - a) < 2) return;
    // The guide runs 28 pixels past the point it goes through, so it shows beyond the cursor.
    Vec2 end = b + unitVector(b.x - a.x, b.y - a.y) * 28;
    p.setPen(kGuideColor, 1, true);
    p.line(a.x, a.y, end.x, end.y);
}

void outline(Painter& p, double x, double y, double w, double h, uint32_t color, double width) {
    p.setPen(color, width, false);
    p.polyline({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}, true);
}

// Filled arrowhead with its tip at `tip`, pointing along u: 8 pixels long, 5 wide.
void arrowhead(Painter& p, Vec2 tip, Vec2 u) {
    Vec2 back = tip - u * 8, n{-u.y, u.x};
    p.fillPolygon({tip, back + n * 2.5, back - n * 2.5}, kDimColor);
}

// Call it only after dimensionsShown returned true for the same L and S: it uses the active
// command and its base untested.
void drawDimensions(Editor& e, Painter& p, Vec2 L, Vec2 S) {
    TypedParts typed = splitTyped(e.commandText);
    bool anyTyped = !e.commandText.empty();
    Vec2 base = e.activeCommand->base, cur = e.cursorPoint;
    auto value = [&](bool second, double number) {
        // Any typed text replaces the first value, but the second stays measured until a separator
        // is typed. With "10" typed the first field shows 10 and the second still follows the
        // cursor; "10,5" fills both.
        if (second ? typed.cut : anyTyped) return second ? typed.second : typed.first;
        return formatFixed(number, e.coordDec);
    };
    p.setPen(kDimColor, 1, false);
    if (isRectangleCommand(e)) {
        // The offsets point away from the cursor, so both dimensions lie outside the rectangle:
        // with the cursor below and to the right of the base, they go 22 pixels above it and 22 to
        // its left.
        double a = S.y > L.y ? -22 : 22, b = S.x > L.x ? -22 : 22;
        p.line(L.x, L.y + a, S.x, L.y + a);
        p.line(L.x, L.y, L.x, L.y + 1.2 * a);
        p.line(S.x, L.y, S.x, L.y + 1.2 * a);
        p.line(L.x + b, L.y, L.x + b, S.y);
        p.line(L.x, L.y, L.x + 1.2 * b, L.y);
        p.line(L.x, S.y, L.x + 1.2 * b, S.y);
        // The highlight stays on the first field until a separator is typed, then passes to the
        // second.
        drawDynamicField(p, {(L.x + S.x) / 2, L.y + a}, value(false, std::fabs(cur.x - base.x)), !typed.cut, anyTyped);
        drawDynamicField(p, {L.x + b, (L.y + S.y) / 2}, value(true, std::fabs(cur.y - base.y)), typed.cut, typed.cut);
        return;
    }

    Vec2 u = unitVector(S.x - L.x, S.y - L.y);
    // Picks the normal that points up the screen: u = (1, 0) and u = (-1, 0) both give (0, -1).
    // The dimension therefore keeps to the upper side when the cursor crosses over the base.
    Vec2 n = u.x > 0 ? Vec2{u.y, -u.x} : Vec2{-u.y, u.x};
    // The extension lines run from 4 to 31 pixels off the measured line and the dimension line
    // lies at 26, so they reach 5 pixels past it.
    Vec2 a1 = L + n * 4, a2 = L + n * 31, b1 = S + n * 4, b2 = S + n * 31, d1 = L + n * 26, d2 = S + n * 26;
    p.line(a1.x, a1.y, a2.x, a2.y);
    p.line(b1.x, b1.y, b2.x, b2.y);
    p.line(d1.x, d1.y, d2.x, d2.y);
    arrowhead(p, d1, -u);
    arrowhead(p, d2, u);
    drawDynamicField(p, (d1 + d2) * 0.5, value(false, distance(cur, base)), !typed.cut, anyTyped);

    // The arc grows with the distance within limits: 100 pixels give a radius of 45, 40 pixels
    // give 26 and 200 give 70.
    double r = std::clamp(0.45 * length(S - L), 26.0, 70.0);
    bool fromEast = e.dynFormat == 1;
    // Screen directions: y grows downwards.
    auto along = [&](double angle) {
        return fromEast ? Vec2{std::cos(angle), -std::sin(angle)} : Vec2{std::sin(angle), -std::cos(angle)};
    };
    // The angle from the reference direction to the cursor, in the same sense along() turns. With
    // the cursor straight to the right of the base it is 0 from east and a quarter turn from
    // north.
    double sweep =
        fromEast ? normAngle(std::atan2(-(S.y - L.y), S.x - L.x)) : normAngle(std::atan2(S.x - L.x, -(S.y - L.y)));
    Vec2 ref = L + along(0) * (14 + r);
    p.setPen(0x8CDCAA78, 1, true);
    p.line(L.x, L.y, ref.x, ref.y);
    // Clamped while still a double: no sweep, not even one that is not a number, converts out of range.
    const double pieces = 16 * std::fabs(sweep);
    // A quarter turn gives 16 * 1.57 = 25 segments and a full turn 100. Below the threshold, or
    // when the sweep is not a number, the comparison fails and 6 are used.
    const int segments = pieces > 6 ? int(std::min(pieces, 16 * kTwoPi)) : 6;
    std::vector<Vec2> arc;
    arc.reserve(size_t(segments) + 1);
    // One more point than segments, so the arc includes both its ends.
    for (int i = 0; i <= segments; ++i) arc.push_back(L + along(sweep * i / segments) * r);
    p.setPen(kDimColor, 1, false);
    p.polyline(arc, false);
    // The text is measured from drawing coordinates, not from the screen sweep, so rounding on the
    // screen does not reach the number shown.
    Vec2 d = cur - base;
    std::string angle = fromEast ? formatFixed(degrees(directionOf(d)), 2) + kDegreeSign : angleText(e, azimuthOf(d));
    drawDynamicField(p, L + along(sweep / 2) * (r + 26), typed.cut ? typed.second : angle, typed.cut, typed.cut);
}

// Row and box geometry of the full box.
struct BoxLayout {
    double x = 0, y = 0, w = 0, h = 0;
};

BoxLayout place(const Editor& e, double w, double h) {
    Box area = e.drawingArea();
    Vec2 c = e.cursorScreen;
    // The first choice is to the right of the cursor and below it.
    BoxLayout b{c.x + 22, c.y + 24, w, h};
    // Near the right edge the box flips to the cursor's left: with the edge at 800, the cursor at
    // 700 and a width of 120, 722 + 120 passes 794 and x becomes 562.
    if (b.x + w > area.xmax - 6) b.x = c.x - w - 18;
    // Comes after the flip so that it has the last word: the box does not start over the side
    // panel, even if it then comes closer to the cursor.
    b.x = std::max(b.x, (e.panel ? e.panelW : 30.0) + 4);
    if (b.y + h > area.ymax - 6) b.y = c.y - h - 18;
    return b;
}

// compact is set when the live dimensions already show the values; the box then holds only the
// header and the prompt.
void drawBox(Editor& e, Painter& p, const DynBox& box, bool compact) {
    std::string promptLine = box.prompt;
    // The active command can be read here because compact implies that the dimensions were shown,
    // which needs one.
    if (compact && offersOptions(e.activeCommand->prompt) && !promptLine.empty()) promptLine += "   \xE2\x96\xBC";
    bool header = !box.header.empty(), prompt = !promptLine.empty();
    if (compact) {
        // Measured with the same text sizes used for painting below; change them together.
        double w = std::max(p.textWidth(promptLine, 11.5), header ? p.textWidth(box.header, 10.5) : 0.0) + 14;
        BoxLayout b = place(e, w, header ? 38 : 22);
        p.fillRect(b.x, b.y, b.w, b.h, 0xEC211A16);
        outline(p, b.x, b.y, b.w, b.h, 0xFF625246, 1);
        double ty = b.y + 15;
        if (header) {
            p.text(b.x + 7, ty, box.header, 10.5, 0, 0xFF8CDC00);
            ty += 16;
        }
        p.text(b.x + 7, ty, promptLine, 11.5, 0, 0xFFEBC8AA);
        return;
    }

    // The widths are measured before anything is painted, because the frame behind the fields
    // needs their total. The loop below takes them up again by index.
    std::vector<double> labelW, boxW;
    double fieldsW = 8;
    for (const DynField& f : box.fields) {
        labelW.push_back(f.label.empty() ? 0.0 : p.textWidth(f.label, 10.5));
        // A field is at least 64 pixels wide, so short values do not make the box jump while the
        // cursor moves.
        boxW.push_back(std::max(p.textWidth(f.value, 12) + 14, 64.0));
        fieldsW += (f.label.empty() ? 0.0 : labelW.back() + 6) + boxW.back() + 6;
    }
    double w = std::max(prompt ? p.textWidth(promptLine, 11.5) + 14 : 0.0, fieldsW);
    double h = (prompt ? 52 : 34) + (header ? 16 : 0);
    BoxLayout b = place(e, w, h);
    p.fillRect(b.x + 2, b.y + 3, b.w, b.h, 0x5A000000);
    p.fillRect(b.x, b.y, b.w, b.h, 0xEC211A16);
    outline(p, b.x, b.y, b.w, b.h, 0xFF625246, 1);
    double ty = b.y + 15;
    if (header) {
        p.text(b.x + 7, ty, box.header, 10.5, 0, 0xFF8CDC00);
        ty += 16;
    }
    if (prompt) p.text(b.x + 7, ty, promptLine, 11.5, 0, 0xFFEBC8AA);
    else ty -= 9;
    double top = ty + 8, fx = b.x + 6;
    // Holds until the function returns, so it covers the labels and values but not the header and
    // prompt painted above.
    AccentSuppressScope verbatim;
    for (size_t i = 0; i < box.fields.size(); ++i) {
        const DynField& f = box.fields[i];
        if (!f.label.empty()) {
            p.text(fx, top + 15, f.label, 10.5, 0, 0xFFA2968C);
            fx += labelW[i] + 6;
        }
        bool active = int32_t(i) == box.active;
        p.fillRect(fx, top, boxW[i], 21, active ? 0xFF48280E : 0xFF2C231E);
        outline(p, fx, top, boxW[i], 21, active ? 0xFFEB8C2D : 0xFF50443C, 1);
        p.text(fx + 7, top + 15, f.value, 12, 0, 0xFFF2EEEB);
        if (active && box.typed) p.fillRect(fx + 8 + p.textWidth(f.value, 12), top + 4, 1.5, 13, kCaretColor);
        // The second field is active only once a separator has been typed, so the first is
        // finished and gets a tick.
        if (i == 0 && box.active == 1) {
            double r = fx + boxW[i];
            p.setPen(0xFF8CC800, 1.6, false);
            p.polyline({{r - 15, top + 11}, {r - 11, top + 15}, {r - 5, top + 6}}, false);
        }
        fx += boxW[i] + 6;
    }
}

void drawTip(Editor& e, Painter& p) {
    const SnapState& s = snapState(e);
    // The tip serves when dynamic input is off. It needs a base to measure from, no snap in force,
    // and either a polar direction or tracking.
    if (e.dyn || !withBase(e) || !cursorInArea(e) || e.snapEngine.kind != 0 || !(s.polar || e.snapEngine.trackingKind > 0)) return;
    Vec2 d = e.cursorPoint - e.activeCommand->base;
    // Tracking is named before ortho, and ortho before polar. The test above lets one of them
    // through, so the last case is polar.
    std::string text = std::string(e.snapEngine.trackingKind > 0 ? "Rastreamento"
                                       : e.ortho      ? "Orto"
                                                      : "Polar") +
        ": " + formatComma(length(d), e.coordDec) + " < " + wholeDegrees(directionOf(d));
    Vec2 c = e.cursorScreen;
    p.fillRect(c.x + 16, c.y + 14, p.textWidth(text, 11) + 12, 18, 0xDC1A1410);
    p.text(c.x + 22, c.y + 27, text, 11, 0, 0xFFB4E678);
}

void drawCursor(Editor& e, Painter& p) {
    if (!cursorInArea(e)) return;
    Box area = e.drawingArea();
    bool pointStep = atPointStep(e);
    // With a snap in force the crosshair sits on the snapped point and not on the cursor's own
    // position.
    Vec2 c = e.worldToScreen(e.snapEngine.kind != 0 ? snapState(e).snapPoint : e.cursorPoint);
    if (!withinScreenRange(c)) return;
    double arm = 22;
    // Above 99 the lines cross the whole drawing area, and the short brighter arms are still drawn
    // over them at the centre.
    if (e.cursor2 > 99) {
        p.setPen(0x6E9696EB, 1, false);
        p.line(area.xmin, c.y, area.xmax, c.y);
        p.setPen(0x6EA0EB96, 1, false);
        p.line(c.x, area.ymin, c.x, area.ymax);
    } else {
        // cursor2 is a percentage of the area's width for the whole crosshair, hence 200 for one
        // arm: 5 on an area of 1000 pixels gives 25. The arms do not shrink below 8 pixels at a
        // point step or 12 elsewhere.
        arm = std::max((area.xmax - area.xmin) * e.cursor2 / 200.0, pointStep ? 8.0 : 12.0);
    }
    p.setPen(0xFFD2D2F5, 1, false);
    p.line(c.x - arm, c.y, c.x - 3, c.y);
    p.line(c.x + 3, c.y, c.x + arm, c.y);
    p.setPen(0xFFD7F5D2, 1, false);
    p.line(c.x, c.y - arm, c.x, c.y - 3);
    p.line(c.x, c.y + 3, c.x, c.y + arm);
    // A point step marks the exact spot with a dot and has no pick box.
    if (pointStep) {
        p.fillRect(c.x - 1, c.y - 1, 2, 2, 0xFFFFFFFF);
        return;
    }
    // Half the side of the pick box, so it measures from 4 to 40 pixels across; its colour changes
    // while an object is under the cursor.
    double h = std::clamp(e.pickbox2, 2.0, 20.0);
    outline(p, c.x - h, c.y - h, 2 * h, 2 * h, e.hoverId != 0 ? 0xFFFFAA50 : 0xFFF2EEEB, 1.2);
}

} // namespace

// Divides typed text at its first separator and drops a leading @: "@10,5" gives 10 and 5,
// "10<<45" gives 10 and 45. With no separator, cut stays false and the whole text is the first
// part.
TypedParts splitTyped(const std::string& text) {
    TypedParts parts;
    std::string t = !text.empty() && text[0] == '@' ? text.substr(1) : text;
    size_t i = t.find_first_of(",;<");
    if (i == std::string::npos) {
        parts.first = t;
        return parts;
    }
    parts.cut = true;
    parts.first = t.substr(0, i);
    size_t next = i + 1;
    // The second < belongs to the separator. After "10<" next equals the length, which substr
    // accepts, giving an empty second part.
    if (t[i] == '<' && next < t.size() && t[next] == '<') ++next;
    parts.second = t.substr(next);
    return parts;
}

DynBox dynamicInputBox(const Editor& e) {
    DynBox box;
    const Command* cmd = e.activeCommand.get();
    // This return leaves shown false, so no box is drawn for steps that select or pick objects.
    if (!e.dyn || !cmd || !cursorInArea(e) || cmd->kind == kStepSelect || cmd->kind == kStepPick) return box;
    box.shown = true;
    // The length is counted in bytes, so accented letters weigh more than one; cutUtf8 makes the
    // cut for that reason.
    if (e.dynPrompt) box.prompt = cmd->prompt.size() > 48 ? cutUtf8(cmd->prompt, 45) + kCutMark : cmd->prompt;
    const SnapState& s = snapState(e);
    auto fixed = [&](double v) { return formatFixed(v, e.coordDec); };

    if (cmd->kind == kStepPoint) {
        Vec2 cur = e.cursorPoint;
        // The first case that fits decides: an extension snap, then tracking with no snap, then
        // the distance from the base, then plain coordinates. Extension and tracking measure from
        // their own reference and not from the command's base.
        if (e.snapEngine.kind == int32_t(kSnapExtension)) {
            box.header = "Extensao";
            Vec2 d = cur - e.snapEngine.reference;
            box.fields = {{"Dist", fixed(length(d))}, {"Ang", wholeDegrees(directionOf(d))}};
        } else if (e.snapEngine.trackingKind == 1 && e.snapEngine.kind == 0) {
            box.header = "Rastreamento";
            Vec2 d = cur - e.snapEngine.trackingBase;
            box.fields = {{"Dist", fixed(length(d))}, {"Ang", wholeDegrees(directionOf(d))}};
        } else if (cmd->hasBase) {
            Vec2 d = cur - cmd->base;
            if (e.dynFormat == 2) box.fields = {{"E", fixed(cur.x)}, {"N", fixed(cur.y)}};
            else if (e.dynFormat == 1)
                box.fields = {{"Dist", fixed(length(d))},
                              {"Ang", formatFixed(degrees(directionOf(d)), 2) + kDegreeSign}};
            else box.fields = {{"Dist", fixed(length(d))}, {"Az", angleText(e, azimuthOf(d))}};
            // The header can name both aids at once: the polar or ortho angle first, then tracking
            // added after it.
            if (s.polar) box.header = std::string(e.ortho ? "Orto " : "Polar ") + wholeDegrees(s.polarAngle);
            if (e.snapEngine.trackingKind > 0) box.header += box.header.empty() ? "Rastreamento" : "  Rastreamento";
        } else if (cmd->showCoords || !e.commandText.empty()) {
            box.fields = {{"E", fixed(cur.x)}, {"N", fixed(cur.y)}};
        } else {
            box.fields = {{"", ""}};
        }
    } else {
        box.fields = {{"", ""}};
    }

    const std::string& typed = e.commandText;
    if (typed.empty()) return box;
    box.typed = true;
    // Without dynComma a separator splits nothing, and the whole text goes into the first field.
    if (cmd->kind == kStepPoint && e.dynComma && typed.find_first_of(",;<") != std::string::npos) {
        TypedParts parts = splitTyped(typed);
        const char* first = "E";
        const char* second = "N";
        // The double sign is tested first because it also contains the single one. "10<<45" is
        // labelled Dist and Az, "10<45" Dist and Ang, "@10,5" dE and dN, and "10,5" E and N.
        if (typed.find("<<") != std::string::npos) first = "Dist", second = "Az";
        else if (typed.find('<') != std::string::npos) first = "Dist", second = "Ang";
        else if (typed[0] == '@') first = "dE", second = "dN";
        box.fields = {{first, parts.first}, {second, parts.second}};
        box.active = 1;
    } else {
        // Each case above leaves at least one field, so index 0 exists. A second measured field
        // keeps following the cursor.
        box.fields[0].value = typed;
        box.active = 0;
    }
    return box;
}

void drawDynamicInput(Editor& e, Painter& p) {
    const SnapState& s = snapState(e);
    // The guides run to the cursor, which is over a window of the platform meanwhile.
    if (atPointStep(e) && !platformWindowUp()) {
        p.setPen(kGuideColor, 1.3, false);
        for (Vec2 t : e.snapEngine.trackedPoints) {
            Vec2 q = e.worldToScreen(t);
            p.line(q.x - 3.5, q.y, q.x + 3.5, q.y);
            p.line(q.x, q.y - 3.5, q.x, q.y + 3.5);
        }
        // The clamp keeps the index into lines at 0 or 1, whatever trackingKind holds.
        for (int32_t i = 0; i < std::clamp(e.snapEngine.trackingKind, 0, 2); ++i)
            dashedThrough(e, p, s.lines[i].origin, e.cursorPoint);
        // The polar guide gives way to tracking and to a snap, which then set the point.
        if (s.polar && e.activeCommand->hasBase && e.snapEngine.trackingKind == 0 && e.snapEngine.kind == 0)
            dashedThrough(e, p, e.activeCommand->base, e.cursorPoint);
    }
    drawSnapFeedback(e, p);

    Vec2 L, S;
    // L and S can be used only when this is true. The result also goes to drawBox, so distance and
    // angle are not shown twice.
    bool dims = dimensionsShown(e, L, S);
    if (dims) drawDimensions(e, p, L, S);
    DynBox box = dynamicInputBox(e);
    if (box.shown) drawBox(e, p, box, dims);
    drawTip(e, p);
    drawCursor(e, p);
}

void drawDynamicField(Painter& p, Vec2 c, const std::string& text, bool active, bool typed) {
    // Opened before measuring, so the width and the painted text come from the same treatment of
    // accents.
    AccentSuppressScope verbatim;
    double tw = p.textWidth(text, 11.5);
    // c is the centre of the field, and the width is at least 46 pixels, so the field spreads to
    // both sides as text is typed.
    double w = std::max(tw + 14, 46.0), h = 19;
    double left = c.x - w / 2, top = c.y - h / 2;
    p.fillRect(left, top, w, h, active ? 0xF548280E : 0xEB2C231E);
    outline(p, left, top, w, h, active ? 0xFFEB8C2D : 0xFF5F5046, 1);
    p.text(left + 7, top + 14, text, 11.5, 0, typed ? 0xFFFFFFFF : 0xFFE6DED7);
    if (active && typed) p.fillRect(left + 8 + tw, top + 3, 1.5, 13, kCaretColor);
}

std::string angleText(const Editor& e, double radians) {
    // The angle is expected as an azimuth in radians. Format 1 shows decimal degrees, with a full
    // 360 brought back to 0; other formats go through formatAzimuth.
    if (e.angFormat == 1) return formatFixed(std::fmod(degrees(radians), 360.0), 4) + kDegreeSign;
    return formatAzimuth(radians);
}

void drawRubberBand(const Editor& e, Painter& p, Vec2 a, Vec2 b) {
    p.setPen(0xFFC8C8C8, 1, true);
    Vec2 sa = e.worldToScreen(a), sb = e.worldToScreen(b);
    p.line(sa.x, sa.y, sb.x, sb.y);
}

void drawRubberBand(Painter& p, Vec2 a, Vec2 b) {
    // For callers that have no editor at hand: it uses the process's current one and draws nothing
    // when there is none.
    if (processState().currentEditor) drawRubberBand(*processState().currentEditor, p, a, b);
}

} // namespace kz
