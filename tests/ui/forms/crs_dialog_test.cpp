/*
 * Runs the coordinate system dialog from the MAPCORD command to OK or Cancel and checks the
 * fields, the drawing, the undo stack and the messages. A change in one field refills those that
 * follow from it: kind, datum, zone and hemisphere lead to the parameters, the EPSG code and the
 * summary, and a full code leads back to the others. The drawing keeps its system until OK, which
 * sets the new one and, if the check is on, also moves the coordinates. The fixture's helpers send
 * the same actions as the interface, so they need the dialog to be open.
 */
#include "core/document/editor/inline_edit_state.h"
#include "core/ui/forms/crs_dialog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "core/commands/api/dialog.h"
#include "core/coords/crs_def.h"
#include "core/document/model/document.h"
#include "core/document/model/drawing_crs.h"
#include "core/host/host.h"
#include "core/commands/api/command.h"
#include "core/commands/api/key.h"
#include "core/document/editor/editor.h"
#include "core/document/editor/undo_snapshot.h"
#include "core/host/process_state.h"
#include "core/document/text/typed_values.h"
#include "support/editor_session.h"

namespace kztest {
namespace {

// A field's number as the dialog reads it back (a decimal comma).
double readNumber(const std::string& text) {
    double v = 0;
    kz::parseNum(text, v);
    return v;
}

using namespace kz::crsfield;

kz::CrsDef epsg(int32_t code) {
    kz::CrsDef c;
    // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value.
    EXPECT_TRUE(kz::crsFromEpsg(code, c));
    return c;
}

bool endsWith(const std::string& s, const std::string& tail) {
    // The sizes are compared first, since the subtraction is unsigned and would wrap around for a
    // tail longer than the text.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Sessions of the coordinate-system dialog, driven through the dialog framework as the
// interface drives it: typed characters, field clicks, choices, OK and cancel.
class CrsDialog : public EditorSession {
protected:
    void SetUp() override {
        EditorSession::SetUp();
        ed->host = &host; // dialogs need a platform
    }
    // Enters a line as if typed at the command line: it may start a command or answer the one that
    // is running.
    void line(const std::string& text) {
        ed->commandText = text;
        ed->keyDown(kz::Key::Enter);
    }
    std::string running() const { return ed->activeCommand ? ed->activeCommand->name : std::string(); }
    std::string lastLine() const { return ed->history.empty() ? std::string() : ed->history.back(); }
    void addSegment(kz::Vec2 a, kz::Vec2 b) {
        kz::Entity e = kz::makeEntity(kz::EntLine, "0");
        e.vertices = {kz::toVec3(a), kz::toVec3(b)};
        ed->doc.addEntity(std::move(e));
    }
    void addCogo(int32_t number, double e, double n, double z) {
        kz::CogoPoint p;
        p.number = number;
        p.easting = e;
        p.northing = n;
        p.elevation = z;
        ed->doc.points.push_back(p);
        // The point was pushed straight into the list, so the ids are assigned here.
        ed->doc.assignIds();
    }
    // The reference is to the dialog on top of the stack and is good until that dialog closes. The
    // size check also catches a dialog left open by an earlier step.
    kz::Dialog& open() {
        line("MAPCORD");
        EXPECT_EQ(ed->dialogs.size(), 1u);
        return *ed->dialogs.back();
    }
    // Returns the field's own string and not a copy, so a caller that wants to compare before and
    // after must copy it.
    const std::string& value(size_t i) const { return ed->dialogs.back()->fields[i].value; }
    void type(const std::string& text) {
        for (char ch : text) ed->dialogChar(uint32_t(static_cast<unsigned char>(ch)));
    }
    // Sends the action of a click on one option, both counted from 0: field 0 and option 5 give
    // "dlg:ch:0:5".
    void choose(size_t field, size_t option) {
        ed->dialogAction("dlg:ch:" + std::to_string(field) + ":" + std::to_string(option));
    }
    kz::Host host;
};

TEST_F(CrsDialog, ALocalDrawingIsOfferedUtm23SouthOnItsDatum) {
    kz::CrsDef local;
    // Kind 9 is the local system, with no georeference. The dialog still has to offer something,
    // so the fields start from UTM zone 23 south while the subtitle goes on naming the present
    // system.
    local.kind = 9;
    kz::setDrawingCrs(ed->doc, local);
    const kz::Dialog& d = open();
    EXPECT_EQ(running(), "") << "the command's only work is to open the dialog";
    EXPECT_EQ(d.title, "Sistema de coordenadas (MAPCORD)");
    EXPECT_EQ(d.command, "UTM");
    EXPECT_EQ(d.okLabel, "Aplicar");
    EXPECT_EQ(d.cancelLabel, "Cancelar");
    EXPECT_EQ(d.width, 600);
    EXPECT_EQ(d.subtitle, "Atual: Local (sem georreferencia)");
    ASSERT_EQ(d.fields.size(), 15u);
    const char* expected[] = {"UTM (fusos de 6 graus)",
                              "SIRGAS 2000",
                              "23",
                              "Sul",
                              "-45",
                              "0",
                              "0,9996",
                              "500000",
                              "10000000",
                              "0",
                              "0",
                              "0",
                              "31983",
                              "0",
                              "SIRGAS 2000 / UTM fuso 23S (MC -45)"};
    // The expected texts are in field order, the same order that the crsfield indexes follow, so a
    // field added or moved shifts this list.
    for (size_t i = 0; i < 15; ++i) EXPECT_EQ(d.fields[i].value, expected[i]) << d.fields[i].label;
    EXPECT_EQ(d.fields[kReproject].kind, kz::DialogField::kCheck);
    EXPECT_EQ(d.fields[kSummary].kind, kz::DialogField::kInfo);

    // The zone field has the keys: digits typed at once replace the zone and move the meridian.
    EXPECT_EQ(ed->inlineEdit->field, "2");
    type("2");
    // The meridian follows each typed digit by 6 * zone - 183: zone 2 gives -171, zone 24 gives
    // -39 and zone 60 gives 177.
    EXPECT_EQ(value(kCentralMeridian), "-171");
    type("4");
    EXPECT_EQ(value(kZone), "24");
    EXPECT_EQ(value(kCentralMeridian), "-39");
    EXPECT_EQ(value(kEpsg), "31984");
    EXPECT_EQ(value(kSummary), "SIRGAS 2000 / UTM fuso 24S (MC -39)  |  EPSG 31984");
    type("0"); // 240 reads as zone 60
    EXPECT_EQ(value(kCentralMeridian), "177");
    EXPECT_EQ(value(kEpsg), "") << "SIRGAS 2000 has no code for zone 60 south";

    // Cancel: nothing happened to the drawing.
    const size_t depth = ed->undoStack.size();
    const bool wasModified = ed->modified;
    ed->dialogAction("dlg:cancel");
    EXPECT_TRUE(ed->dialogs.empty());
    EXPECT_EQ(kz::drawingCrs(ed->doc).kind, 9);
    EXPECT_EQ(ed->undoStack.size(), depth);
    EXPECT_EQ(ed->modified, wasModified);
}

TEST_F(CrsDialog, TypingAnEpsgCodeFillsAtTheFifthDigitAndOkIsOneUndoStep) {
    kz::CrsDef ptl;
    // Starts from a system that differs from the code's in kind and in datum, so a refill that
    // came too early would be seen in both fields.
    ptl.kind = 4;
    ptl.datum = 1;
    ptl.setDefaults(-46.5, -23.5);
    kz::setDrawingCrs(ed->doc, ptl);
    addSegment({150000, 250000}, {150100, 250100});
    open();
    EXPECT_EQ(value(kEpsg), "");
    // Field 12 is the code. It is empty here because the local plane has none.
    ed->dialogAction("dlg:f:12");
    for (const char* partial : {"3", "31", "319", "3198"}) {
        // Types just the last character of each partial, since the field already holds the ones
        // before it.
        type(std::string(1, partial[std::string(partial).size() - 1]));
        EXPECT_EQ(value(kEpsg), partial);
        EXPECT_EQ(value(kKind), "PTL - Plano Topografico Local (NBR 14166)") << partial;
        EXPECT_EQ(value(kDatum), "SAD69") << partial;
    }
    type("3");
    EXPECT_EQ(value(kKind), "UTM (fusos de 6 graus)");
    EXPECT_EQ(value(kDatum), "SIRGAS 2000");
    EXPECT_EQ(value(kZone), "23");
    EXPECT_EQ(value(kHemisphere), "Sul");
    EXPECT_EQ(value(kCentralMeridian), "-45");
    EXPECT_EQ(value(kFalseNorthing), "10000000");
    EXPECT_EQ(value(kSummary), "SIRGAS 2000 / UTM fuso 23S (MC -45)  |  EPSG 31983");

    const size_t depth = ed->undoStack.size();
    const kz::Vec3 before = ed->doc.entities[0].vertices[0];
    ed->dialogAction("dlg:ok");
    EXPECT_TRUE(ed->dialogs.empty());
    EXPECT_EQ(
        lastLine(),
        "Sistema do desenho: SIRGAS 2000 / UTM fuso 23S (MC -45) (EPSG 31983). As coordenadas nao foram mudadas.");
    EXPECT_EQ(ed->undoStack.size(), depth + 1);
    EXPECT_TRUE(kz::drawingCrs(ed->doc).sameAs(epsg(31983)));
    // Without the reproject check, OK changes what the coordinates mean and not their numbers.
    EXPECT_EQ(ed->doc.entities[0].vertices[0].x, before.x);
    ed->undo();
    // One undo brings back the kind and the datum together, as both were set in a single step.
    EXPECT_EQ(kz::drawingCrs(ed->doc).kind, 4);
    EXPECT_EQ(kz::drawingCrs(ed->doc).datum, 1);
}

// The zone field opens focused: a code typed there is taken as a code (as the command line takes
// 31983), and a zone outside 1 to 60 is said as such while typed and refused at OK with the range,
// the field kept for correction and the drawing's system as it was, never moved into the range.
TEST_F(CrsDialog, AZoneOutsideItsRangeIsRefusedAndACodeThereIsTakenAsACode) {
    const struct {
        const char* typed;
        bool refused;
        const char* zone;    // the zone field after typing
        const char* summary; // the summary after typing
    } cases[] = {
        {"31983", false, "23", "SIRGAS 2000 / UTM fuso 23S (MC -45)  |  EPSG 31983"},
        {"61", true, "61", "Fuso 61 fora do intervalo (inteiro de 1 a 60): corrija o fuso ou digite um codigo EPSG"},
        {"0", true, "0", "Fuso 0 fora do intervalo (inteiro de 1 a 60): corrija o fuso ou digite um codigo EPSG"},
        {"22,5", true, "22,5",
         "Fuso 22,5 fora do intervalo (inteiro de 1 a 60): corrija o fuso ou digite um codigo EPSG"},
        {"3198", true, "3198",
         "Fuso 3198 fora do intervalo (inteiro de 1 a 60): corrija o fuso ou digite um codigo EPSG"},
        {"24", false, "24", "SIRGAS 2000 / UTM fuso 24S (MC -39)  |  EPSG 31984"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Every row starts over: an accepted one leaves the drawing in UTM, and a refused one
        // leaves its dialog open, which would break the count in open().
        kz::CrsDef local;
        local.kind = 9;
        kz::setDrawingCrs(ed->doc, local);
        ed->dialogs.clear();
        open();
        // The zone is emptied before the click, so the characters are added to nothing and the
        // field holds exactly what was typed.
        ed->dialogs.back()->fields[kZone].value.clear();
        ed->dialogAction("dlg:f:" + std::to_string(kZone));
        type(c.typed);
        EXPECT_EQ(value(kZone), c.zone);
        // "31983" is known as a code at its fifth digit and the zone becomes 23, while "3198" is
        // still read as a zone and is out of range. "22,5" is refused because a zone has to be a
        // whole number.
        EXPECT_EQ(value(kSummary), c.summary);
        ed->dialogAction("dlg:ok");
        if (!c.refused) {
            EXPECT_TRUE(ed->dialogs.empty());
            EXPECT_EQ(kz::drawingCrs(ed->doc).kind, 0);
            // The zone field is used for the comparison and not the typed text, since for "31983"
            // the two differ.
            EXPECT_EQ(kz::drawingCrs(ed->doc).zone, std::stoi(c.zone));
            continue;
        }
        ASSERT_EQ(ed->dialogs.size(), 1u) << "kept for correction";
        EXPECT_TRUE(ed->dialogs.back()->fields[kZone].invalid);
        EXPECT_EQ(value(kZone), c.typed);
        EXPECT_EQ(lastLine(), "Valor fora do intervalo em \"Fuso UTM (1 a 60)\": " + std::string(c.typed) +
                                  " (inteiro de 1 a 60).");
        EXPECT_EQ(kz::drawingCrs(ed->doc).kind, 9) << "the drawing's system as it was";
    }
}

TEST_F(CrsDialog, KindAndDatumChoicesRefillTheParametersAndTheCode) {
    kz::setDrawingCrs(ed->doc, epsg(31983));
    addSegment({330000, 7390000}, {331000, 7391000});
    open();
    // A new kind brings its own meridian and false origin, and with SIRGAS 2000 this one has the
    // code 5880.
    choose(kKind, 5); // polyconic
    EXPECT_EQ(value(kCentralMeridian), "-54");
    EXPECT_EQ(value(kFalseEasting), "5000000");
    EXPECT_EQ(value(kFalseNorthing), "10000000");
    EXPECT_EQ(value(kEpsg), "5880");
    EXPECT_TRUE(endsWith(value(kSummary), "  |  EPSG 5880")) << value(kSummary);
    choose(kDatum, 1); // SAD69: no code for that pair
    EXPECT_EQ(value(kEpsg), "");
    EXPECT_TRUE(endsWith(value(kSummary), "  |  sem codigo EPSG")) << value(kSummary);
    EXPECT_EQ(value(kCentralMeridian), "-54") << "a datum leaves the parameters as they are";

    // The local plane takes the drawing's own place as its origin.
    double lat = 0, lon = 0;
    // The point is the middle of the segment: (330000 + 331000) / 2 = 330500 and (7390000 +
    // 7391000) / 2 = 7390500. The drawing is still in EPSG 31983, because no choice made so far
    // has been applied.
    ASSERT_TRUE(kz::drawingToGeo(ed->doc, 330500, 7390500, lat, lon));
    choose(kKind, 4);
    // Compared with a tolerance because the field shows a rounded number.
    EXPECT_NEAR(readNumber(value(kOriginLat)), lat, 1e-6);
    EXPECT_NEAR(readNumber(value(kCentralMeridian)), lon, 1e-6);
    EXPECT_EQ(value(kFalseEasting), "150000");
    EXPECT_EQ(value(kFalseNorthing), "250000");
    EXPECT_EQ(value(kEpsg), "");

    // Back to UTM: the zone and hemisphere of the drawing's centre; the hemisphere choice shows
    // the new false northing.
    choose(kKind, 0);
    EXPECT_EQ(value(kZone), "23");
    // South of the equator the false northing is 10000000, in the north it is 0.
    choose(kHemisphere, 1);
    EXPECT_EQ(value(kFalseNorthing), "0");
    EXPECT_EQ(value(kEpsg), "") << "SAD69 has no code for zone 23 north";
    choose(kDatum, 0);
    EXPECT_EQ(value(kEpsg), "6210");
    // A copy is needed: value() returns the field's own string, which would otherwise be compared
    // with itself.
    const std::string summary = value(kSummary);
    ed->dialogAction("dlg:f:13"); // the reproject check only refreshes the summary
    EXPECT_EQ(value(kReproject), "1");
    EXPECT_EQ(value(kSummary), summary);
}

TEST_F(CrsDialog, ReadingIgnoresWhatUtmDerivesAndDefaultsWhatDoesNotRead) {
    kz::setDrawingCrs(ed->doc, epsg(31983));
    kz::Dialog& d = open();
    // In UTM the meridian and the false easting come from the zone, so the 12 and the 1 written
    // here are ignored. 22,5 rounds to 23, which gives 6 * 23 - 183 = -45 and the fixed 500000.
    d.fields[kCentralMeridian].value = "12";
    d.fields[kFalseEasting].value = "1";
    d.fields[kZone].value = "22,5"; // halves away from zero
    kz::CrsDef c = kz::crsFromDialog(d);
    EXPECT_EQ(c.zone, 23);
    EXPECT_EQ(c.centralMeridian, -45);
    EXPECT_EQ(c.falseEasting, 500000);
    // The same fields count once the kind is the custom one: the false easting is now read as 1. A
    // scale that is no number falls back to 1, and an empty meridian to -45.
    d.fields[kKind].value = "Transversa de Mercator personalizada (TM)";
    d.fields[kScale].value = "x";
    d.fields[kCentralMeridian].value = "";
    c = kz::crsFromDialog(d);
    EXPECT_EQ(c.kind, 3);
    EXPECT_EQ(c.scaleFactor, 1);
    EXPECT_EQ(c.centralMeridian, -45);
    EXPECT_EQ(c.falseEasting, 1);
    d.fields[kKind].value = "no such kind";
    // A zone far too large is brought down to 60 before it is used as an integer, and an unknown
    // kind is read as kind 0, which is UTM.
    d.fields[kZone].value = "1e300";
    EXPECT_EQ(kz::crsFromDialog(d).kind, 0);
    EXPECT_EQ(kz::crsFromDialog(d).zone, 60);

    // Written back, the fields show the system as read.
    kz::CrsDef tm;
    tm.kind = 3;
    tm.centralMeridian = -45.123456789;
    tm.scaleFactor = 0.9999;
    tm.falseEasting = 123456.78949;
    // Writing rounds the angle to six decimals and the distance to three, with a decimal comma:
    // -45.123456789 becomes "-45,123457" and 123456.78949 becomes "123456,789".
    kz::crsToDialog(d, tm);
    EXPECT_EQ(d.fields[kCentralMeridian].value, "-45,123457");
    EXPECT_EQ(d.fields[kScale].value, "0,9999");
    EXPECT_EQ(d.fields[kFalseEasting].value, "123456,789");
    EXPECT_TRUE(kz::crsFromDialog(d).kind == 3);
}

TEST_F(CrsDialog, OkWithReprojectMovesTheDrawingAndOneUndoRestoresIt) {
    kz::setDrawingCrs(ed->doc, epsg(31983));
    addSegment({300000, 7400000}, {300500, 7400500});
    addCogo(1, 300250, 7400250, 700);
    open();
    // The zone is focused and selected when the dialog opens, so "24" replaces the 23 with no
    // click before it.
    type("24");
    ed->dialogAction("dlg:f:13");
    const size_t depth = ed->undoStack.size();
    ed->dialogAction("dlg:ok");
    EXPECT_TRUE(ed->dialogs.empty());
    EXPECT_TRUE(kz::drawingCrs(ed->doc).sameAs(epsg(31984)));
    // The new system, the moved entity and the moved survey point share one undo step. With
    // separate steps, one undo could leave coordinates that do not belong to the system.
    EXPECT_EQ(ed->undoStack.size(), depth + 1);
    EXPECT_GT(std::abs(ed->doc.entities[0].vertices[0].x - 300000), 1000);
    EXPECT_GT(std::abs(ed->doc.points[0].easting - 300250), 1000);
    ed->undo();
    // Compared exactly: undo puts the stored numbers back and does not project them a second time,
    // which would leave rounding errors.
    EXPECT_EQ(ed->doc.entities[0].vertices[0].x, 300000);
    EXPECT_EQ(ed->doc.points[0].easting, 300250);
    EXPECT_TRUE(kz::drawingCrs(ed->doc).sameAs(epsg(31983)));

    // A refusal still closes the dialog and leaves everything as it was.
    open();
    choose(kKind, 9); // local
    ed->dialogAction("dlg:f:13");
    ed->dialogAction("dlg:ok");
    EXPECT_TRUE(ed->dialogs.empty());
    EXPECT_EQ(lastLine(), "Para reprojetar, o sistema atual e o novo precisam ser georreferenciados (nao Local).");
    // The undo above brought the stack back to depth, so the same number here means that the
    // refused change left no step.
    EXPECT_EQ(ed->undoStack.size(), depth);
    EXPECT_TRUE(kz::drawingCrs(ed->doc).sameAs(epsg(31983)));
}

TEST_F(CrsDialog, ScriptsAndTheDashFormKeepTheCommandLine) {
    // In this mode the command asks at the command line and stays active until the code on the
    // next line answers it.
    ed->commandLineOnly = true;
    line("MAPCORD");
    EXPECT_TRUE(ed->dialogs.empty());
    EXPECT_EQ(running(), "MAPCORD");
    line("31984");
    EXPECT_TRUE(kz::drawingCrs(ed->doc).sameAs(epsg(31984)));
    ed->commandLineOnly = false;
    // The dash asks for the same prompt for this one command, with dialogs otherwise allowed.
    line("-MAPCORD");
    EXPECT_TRUE(ed->dialogs.empty());
    EXPECT_EQ(running(), "MAPCORD");
    line("31983");
    EXPECT_TRUE(kz::drawingCrs(ed->doc).sameAs(epsg(31983)));
}

} // namespace
} // namespace kztest
