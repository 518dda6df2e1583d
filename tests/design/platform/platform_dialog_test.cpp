// The platform dialog's field list is the contract with its confirmation: each field set by its
// index, confirmed, and the record compared.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/design/platform/platform_dialog.h"
#include "core/design/platform/platform_styles.h"
#include "core/document/editor/editor.h"
#include "design/platform/platform_session.h"

using namespace kz;

namespace {

class PlatformDialog : public kztest::PlatformSession {
protected:
    // A new platform on a 100 m centre line at x 50..150, y 100, whose record holds base.
    void open(const VolAxisParams& base) {
        allowDialogs();
        VolAxisParams p = base;
        p.axis = axis;
        setCurrentPlatform(*ed, p);
        openPlatformDialog(*ed);
    }
    // The record after the dialog was confirmed with the edits (field index, text).
    VolAxisParams confirmed(const VolAxisParams& base, const std::vector<std::pair<int, std::string>>& edits) {
        open(base);
        for (const auto& [i, text] : edits) top()->fields[size_t(i)].value = text;
        confirm();
        const VolAxisParams out = current();
        ed->cancelCommand();
        return out;
    }
    VolAxisParams base() const {
        VolAxisParams p;
        p.axis = axis;
        p.z0 = 100; // the terrain's elevation at station 0, which a new platform starts at
        return p;
    }
    int32_t axis = 0;
    void SetUp() override {
        PlatformSession::SetUp();
        axis = line({50, 100}, {150, 100});
    }
};

} // namespace

TEST_F(PlatformDialog, FieldsTabsAndTexts) {
    VolAxisParams p = base();
    p.z0 = 55; // replaced by the terrain's 100 at station 0
    p.wl = 7.256;
    p.cross = 9;  // limited to the last option
    p.table = 3;  // more than 0: every calculation section
    p.sheetName = "PLATO 1";
    open(p);
    const Dialog& d = *top();
    EXPECT_EQ(d.title, "Plataforma pelo eixo (PLATAFORMA)");
    EXPECT_EQ(d.subtitle, "Cota inicial na extremidade de partida (estaca 0); caimento positivo desce no sentido do "
                          "estaqueamento. Terreno: TN.");
    EXPECT_EQ(d.okLabel, "Calcular");
    EXPECT_EQ(d.width, 660);
    EXPECT_EQ(d.tabs, (std::vector<std::string>{"Projeto", "Estacas e desenhos", "Tabelas, estilo e folha"}));
    ASSERT_EQ(d.fields.size(), size_t(kPlatformFieldCount));
    const int32_t tabs[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1,
                            1, 1, 2, 2, 2, 2, 2, 2, 2, 1, 0, 0, 1, 1, 1, 1, 0};
    const int32_t kinds[] = {0, 0, 2, 0, 2, 2, 0, 0, 3, 0, 3, 0, 0, 0, 3, 3, 0, 3,
                             0, 0, 3, 3, 3, 2, 2, 3, 3, 0, 3, 3, 0, 3, 0, 3, 3};
    for (size_t i = 0; i < d.fields.size(); ++i) {
        EXPECT_EQ(d.fields[i].tab, tabs[i]) << i;
        EXPECT_EQ(d.fields[i].kind, kinds[i]) << i;
        EXPECT_TRUE(d.fields[i].hint.empty()) << i;
    }
    EXPECT_EQ(d.fields[kFieldZ0].label, "Cota inicial (m)");
    EXPECT_EQ(d.fields[kFieldZ0].value, "100");
    EXPECT_EQ(d.fields[kFieldLeftWidth].value, "7,26");
    EXPECT_EQ(d.fields[kFieldCross].value, "Duas aguas invertidas (calha no eixo)");
    EXPECT_EQ(d.fields[kFieldWidthMode].value, "Fixa (distancias do eixo aos lados)");
    EXPECT_EQ(d.fields[kFieldReverse].value, "0");
    EXPECT_EQ(d.fields[kFieldProfileExag].value, "0");
    EXPECT_EQ(d.fields[kFieldTableRows].value, "Em todas as secoes de calculo");
    EXPECT_EQ(d.fields[kFieldStyle].value, platformStyleNames()[0]);
    EXPECT_EQ(d.fields[kFieldSheet].value, "1");
    EXPECT_EQ(d.fields[kFieldSectionFit].label,
              "Contorno: secoes acompanham as extremidades (1a secao sobre a ponta de partida, ultima sobre a final; "
              "bordas nos lados reais)");
    EXPECT_EQ(current().z0, 100);
}

// Each field by its index: the text typed and what the record holds after the confirmation. A
// text OK refuses (no number, a number outside the field's range) changes nothing.
TEST_F(PlatformDialog, EachFieldReadBackByItsIndex) {
    struct Case {
        int field;
        std::string text;
        std::function<void(VolAxisParams&)> expect;
    };
    const Case cases[] = {
        {kFieldZ0, "101,25", [](VolAxisParams& p) { p.z0 = 101.25; }},
        {kFieldZ0, "abc", [](VolAxisParams&) {}},
        {kFieldSlope, "-2.5", [](VolAxisParams& p) { p.slope = -2.5; }},
        {kFieldCross, crossFallModeNames()[3], [](VolAxisParams& p) { p.cross = 3; }},
        {kFieldCrossPercent, "-1", [](VolAxisParams&) {}},
        {kFieldCrossPercent, "x", [](VolAxisParams&) {}},
        {kFieldSide, sideModeNames()[2], [](VolAxisParams& p) { p.side = 2; }},
        {kFieldLeftWidth, "4.5", [](VolAxisParams& p) { p.wl = 4.5; }},
        {kFieldLeftWidth, "", [](VolAxisParams& p) { p.wl = 10; }},
        {kFieldRightWidth, "-3", [](VolAxisParams&) {}},
        {kFieldReverse, "1", [](VolAxisParams& p) { p.rev = true; }},
        {kFieldStep, "2.5", [](VolAxisParams& p) { p.step = 2.5; }},
        {kFieldSlopes, "1", [](VolAxisParams& p) { p.talude = true; }},
        {kFieldCutSlope, "1:2", [](VolAxisParams&) {}},
        {kFieldCutSlope, "2", [](VolAxisParams& p) { p.tCut = 2; }},
        {kFieldCutSlope, "0.05", [](VolAxisParams&) {}},
        {kFieldCutSlope, "0.1", [](VolAxisParams& p) { p.tCut = 0.1; }},
        {kFieldCutSlope, "-1", [](VolAxisParams&) {}},
        {kFieldFillSlope, "3", [](VolAxisParams& p) { p.tFill = 3; }},
        {kFieldStationInterval, "0.5", [](VolAxisParams&) {}},
        {kFieldStationInterval, "1", [](VolAxisParams& p) { p.stInt = 1; }},
        {kFieldStationInterval, "?", [](VolAxisParams&) {}},
        {kFieldStationInterval, "", [](VolAxisParams& p) { p.stInt = 20; }},
        {kFieldPlan, "0", [](VolAxisParams& p) { p.plan = false; }},
        {kFieldProfile, "0", [](VolAxisParams& p) { p.profile = false; }},
        {kFieldProfileExag, "12.5", [](VolAxisParams& p) { p.exag = 12.5; }},
        {kFieldSections, "0", [](VolAxisParams& p) { p.sections = false; }},
        {kFieldSectionInterval, "0", [](VolAxisParams& p) { p.secInt = 20; }}, // the station interval
        {kFieldSectionInterval, "40", [](VolAxisParams& p) { p.secInt = 40; }},
        {kFieldSectionExag, "0.2", [](VolAxisParams&) {}},
        {kFieldSummaryTable, "0", [](VolAxisParams& p) { p.tSum = false; }},
        {kFieldVolumeTable, "0", [](VolAxisParams& p) { p.tVol = false; }},
        {kFieldElevationTable, "0", [](VolAxisParams& p) { p.tCot = false; }},
        {kFieldTableRows, tableRowModeNames()[1], [](VolAxisParams& p) { p.table = 1; }},
        {kFieldStyle, platformStyleNames()[2], [](VolAxisParams& p) { p.style = 2; }},
        {kFieldStyle, "nenhum", [](VolAxisParams& p) { p.style = 0; }},
        {kFieldComparison, "0", [](VolAxisParams& p) { p.cmp = false; }},
        {kFieldSheet, "1", [](VolAxisParams& p) { p.sheet = true; }},
        {kFieldTextHeight, "0.35", [](VolAxisParams& p) { p.txtH = 0.35; }},
        {kFieldEndSlopes, "0", [](VolAxisParams& p) { p.tEnds = false; }},
        {kFieldBalanced, "1", [](VolAxisParams& p) { p.bal = true; }},
        {kFieldSectionExtra, "5", [](VolAxisParams& p) { p.secExt = 5; }},
        {kFieldSectionBands, "0", [](VolAxisParams& p) { p.secBands = false; }},
        {kFieldBandInterval, "0.5", [](VolAxisParams& p) { p.secBandInt = 0.5; }},
        {kFieldStakeout, "1", [](VolAxisParams& p) { p.loc = true; }},
        {kFieldSectionFit, "0", [](VolAxisParams& p) { p.secFit = false; }},
    };
    for (const Case& c : cases) {
        VolAxisParams expected = base();
        c.expect(expected);
        EXPECT_EQ(confirmed(base(), {{c.field, c.text}}), expected) << c.field << " " << c.text;
    }
}

// Untouched fields keep every decimal; only the choices and checks are read from their texts.
TEST_F(PlatformDialog, UntouchedNumbersKeepTheirExactValues) {
    VolAxisParams p = base();
    p.slope = 1.23456789;
    p.wl = 10.123456;
    p.wr = 3.3333333;
    p.tCut = 1.23456;
    p.tFill = 0.05; // below what a typed slope may be, and kept all the same
    p.exag = 7.77;
    p.secExag = 2.345;
    p.xs = 2.5555;
    p.txtH = 0.3333;
    p.secInt = 12.3456;
    p.secList = "A@10/";
    VolAxisParams out = confirmed(p, {});
    EXPECT_EQ(out, p);
    // An edit of another field leaves them alone too.
    VolAxisParams wider = p;
    wider.wr = 12;
    EXPECT_EQ(confirmed(p, {{kFieldRightWidth, "12"}}), wider);
}

TEST_F(PlatformDialog, SectionIntervalChangeDropsTheUsersSections) {
    VolAxisParams p = base();
    p.secList = "A@10/";
    p.secDel = ",S2,";
    // The station interval equals the section interval: 0 still counts as a change.
    VolAxisParams out = confirmed(p, {{kFieldSectionInterval, "0"}});
    EXPECT_EQ(out.secInt, 20);
    EXPECT_TRUE(out.secList.empty());
    EXPECT_TRUE(out.secDel.empty());
    out = confirmed(p, {{kFieldSectionInterval, "20,00"}}); // a new text, the same value
    EXPECT_EQ(out.secList, "A@10/");
}

// A value outside a field's range is refused at OK: the dialog stays open, the field marked and
// kept as typed, the line says the range, and the record is left as it was. A section spacing's
// range starts where the centre line would hold more than kMaxPlatformStations sections (its plan
// length over that count), a figure the range says and takes; 0 (automatic) is taken besides.
TEST_F(PlatformDialog, ValuesOutsideTheirRangesAreRefusedAtOk) {
    struct Case {
        double length; // of the centre line along y = 100 from x = 50
        int field;
        const char* typed;
        const char* range; // empty: taken
        double stored;     // what the record holds afterwards
    };
    const Case cases[] = {
        {100, kFieldStep, "0,0049", "0 ou de 0,005 a 10 000 000", 0},
        {100, kFieldStep, "0,005", "", 0.005},
        {100, kFieldStep, "0", "", 0},
        {100, kFieldStep, "1e8", "0 ou de 0,005 a 10 000 000", 0},
        {123.4567, kFieldStep, "0,00617283", "0 ou de 0,00617284 a 10 000 000", 0},
        {123.4567, kFieldStep, "0,00617284", "", 0.00617284},
        {100, kFieldSectionInterval, "0,0001", "0 ou de 0,005 a 10 000 000", 20},
        {100, kFieldSectionInterval, "0,005", "", 0.005},
        {100, kFieldSectionInterval, "2e7", "0 ou de 0,005 a 10 000 000", 20},
        {100, kFieldStationInterval, "0,5", "de 1 a 10 000 000", 20},
        {100, kFieldStationInterval, "1e9", "de 1 a 10 000 000", 20},
        {30000, kFieldStationInterval, "1,4", "de 1,5 a 10 000 000", 20},
        {30000, kFieldStationInterval, "1,5", "", 1.5},
        {100, kFieldSectionExag, "0,2", "de 0,5 ou mais", 2},
        {100, kFieldCutSlope, "0,05", "de 0,1 a 10 000 000", 1.5},
        {100, kFieldFillSlope, "0", "de 0,1 a 10 000 000", 2},
        {100, kFieldCrossPercent, "-1", "de 0 a 10 000 000", 2},
        {100, kFieldLeftWidth, "-3", "de 0 a 10 000 000", 10},
        {100, kFieldRightWidth, "2e7", "de 0 a 10 000 000", 10},
        {100, kFieldProfileExag, "-1", "de 0 ou mais", 0},
        {100, kFieldTextHeight, "-0,1", "de 0 a 10 000 000", 0},
        {100, kFieldSectionExtra, "-5", "de 0 ou mais", 0},
        {100, kFieldBandInterval, "-0,5", "de 0 ou mais", 0},
        {100, kFieldZ0, "-2e7", "de -10 000 000 a 10 000 000", 100},
    };
    const auto value = [](const VolAxisParams& p, int field) {
        switch (field) {
        case kFieldStep: return p.step;
        case kFieldSectionInterval: return p.secInt;
        case kFieldStationInterval: return p.stInt;
        case kFieldSectionExag: return p.secExag;
        case kFieldCutSlope: return p.tCut;
        case kFieldFillSlope: return p.tFill;
        case kFieldCrossPercent: return p.xs;
        case kFieldLeftWidth: return p.wl;
        case kFieldRightWidth: return p.wr;
        case kFieldProfileExag: return p.exag;
        case kFieldTextHeight: return p.txtH;
        case kFieldSectionExtra: return p.secExt;
        case kFieldBandInterval: return p.secBandInt;
        default: return p.z0;
        }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.length) + " m, field " + std::to_string(c.field) + " <- " + c.typed);
        axis = line({50, 100}, {50 + c.length, 100});
        open(base());
        ASSERT_TRUE(top());
        const std::string label = top()->fields[size_t(c.field)].label;
        top()->fields[size_t(c.field)].value = c.typed;
        const size_t lines = ed->history.size();
        ed->dialogAction("dlg:ok");
        if (*c.range) {
            ASSERT_TRUE(top());
            EXPECT_TRUE(top()->fields[size_t(c.field)].invalid);
            EXPECT_EQ(top()->fields[size_t(c.field)].value, c.typed);
            EXPECT_EQ(lastLine(),
                      "Valor fora do intervalo em \"" + label + "\": " + c.typed + " (" + c.range + ").");
            EXPECT_EQ(kindOf(lastLine()), kz::LineKind::Warning);
            ed->dialogs.clear();
        } else {
            EXPECT_FALSE(top());
        }
        EXPECT_DOUBLE_EQ(value(current(), c.field), c.stored);
        for (size_t i = lines; i < ed->history.size(); ++i)
            EXPECT_EQ(ed->history[i].find("elevado"), std::string::npos) << ed->history[i];
        ed->cancelCommand();
    }
}

// A spacing taken at its range's floor (a figure of the centre line's length) is shown again with
// every figure it holds: a text rounded below the floor would have OK refuse a field the user
// never touched. OK with nothing changed keeps the record as it was.
TEST_F(PlatformDialog, ASpacingAtItsFloorIsTakenAgainUntouched) {
    struct Case {
        double length; // of the centre line along y = 100 from x = 50
        int field;
        double stored; // the floor the range says for that length
        const char* shown;
    };
    const Case cases[] = {
        {1234.567, kFieldStep, 0.0617284, "0,0617284"},
        {1234.567, kFieldSectionInterval, 0.0617284, "0,0617284"},
        {24691.4, kFieldStationInterval, 1.23458, "1,23458"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.length) + " m, field " + std::to_string(c.field));
        axis = line({50, 100}, {50 + c.length, 100});
        VolAxisParams p = base();
        p.step = c.field == kFieldStep ? c.stored : 0;
        p.secInt = c.field == kFieldSectionInterval ? c.stored : 20;
        p.stInt = c.field == kFieldStationInterval ? c.stored : 20;
        open(p);
        ASSERT_TRUE(top());
        EXPECT_EQ(top()->fields[size_t(c.field)].value, c.shown);
        ed->dialogAction("dlg:ok");
        EXPECT_FALSE(top()) << lastLine();
        if (top()) ed->dialogs.clear();
        EXPECT_EQ(current().step, p.step);
        EXPECT_EQ(current().secInt, p.secInt);
        EXPECT_EQ(current().stInt, p.stInt);
        ed->cancelCommand();
    }
}

// A confirmation that did not come through OK refuses the same texts, with the same line.
TEST_F(PlatformDialog, AConfirmationOutsideOkRefusesAsOkDoes) {
    const VolAxisParams before = base();
    open(before);
    const std::string label = top()->fields[kFieldStep].label;
    top()->fields[kFieldStep].value = "0,001";
    confirm();
    EXPECT_EQ(lastLine(), "Valor fora do intervalo em \"" + label + "\": 0,001 (0 ou de 0,005 a 10 000 000).");
    EXPECT_EQ(current(), before);
    EXPECT_EQ(running(), "");
}

TEST_F(PlatformDialog, TypedStartElevationSwitchesCompensationOff) {
    VolAxisParams p = base();
    p.bal = true;
    VolAxisParams out = confirmed(p, {{kFieldZ0, "98.5"}});
    EXPECT_FALSE(out.bal);
    EXPECT_TRUE(printed("Cota inicial digitada (98,500): a cota compensada foi desligada."));
    p.bal = false;
    out = confirmed(p, {{kFieldZ0, "98.5"}, {kFieldBalanced, "1"}});
    EXPECT_TRUE(out.bal);
}

TEST_F(PlatformDialog, FixedWidthsNeedTheChosenSide) {
    VolAxisParams p = base();
    p.side = 1;
    p.wl = 0;
    open(p);
    confirm();
    EXPECT_EQ(lastLine(), "Informe a largura do lado escolhido.");
    EXPECT_EQ(kindOf(lastLine()), kz::LineKind::Warning); // refused: nothing was built
    EXPECT_EQ(running(), "");
    p.side = 0;
    p.wr = 0;
    open(p);
    confirm();
    EXPECT_EQ(lastLine(), "Informe as distancias aos lados.");
    EXPECT_EQ(kindOf(lastLine()), kz::LineKind::Warning);
    EXPECT_EQ(current().wl, 0);
}

TEST_F(PlatformDialog, WidthModeForgetsTheLinesOfAnotherMode) {
    VolAxisParams p = base();
    p.lines = true;
    p.left = 7;
    p.right = 8;
    VolAxisParams out = confirmed(p, {});
    EXPECT_EQ(out.left, 7);
    out = confirmed(p, {{kFieldWidthMode, widthModeNames()[0]}});
    EXPECT_EQ(out.left, 0);
    EXPECT_FALSE(out.lines);
    out = confirmed(p, {{kFieldWidthMode, widthModeNames()[2]}});
    EXPECT_TRUE(out.contour);
    EXPECT_EQ(out.right, 0);
}

// A dialog confirmed while another drawing is live builds nothing there.
TEST_F(PlatformDialog, ConfirmedInAnotherDrawingIsRefused) {
    open(base());
    ed->newTab();
    confirm();
    EXPECT_EQ(lastLine(), "O dialogo da plataforma foi aberto em outro desenho: volte a ele e rode o comando de novo.");
    EXPECT_EQ(running(), "");
    EXPECT_FALSE(hasRecord(1));
}

// Without dialogs (no window, a script) the dialog is confirmed at once with the values shown.
TEST_F(PlatformDialog, WithoutDialogsTheValuesStandAsShown) {
    VolAxisParams p = base();
    p.wl = 6.125;
    setCurrentPlatform(*ed, p);
    openPlatformDialog(*ed);
    EXPECT_TRUE(ed->dialogs.empty());
    EXPECT_EQ(running(), "VOLEIXO2");
    EXPECT_EQ(current().wl, 6.125);
    enter();
    EXPECT_TRUE(hasRecord(1));
    EXPECT_EQ(stored(1).wl, 6.125);
    EXPECT_EQ(ed->lastCommand, "PLATAFORMA");
}
