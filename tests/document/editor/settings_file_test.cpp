#include "core/document/editor/settings_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/commands/api/command_catalog.h"
#include "core/document/text/accents.h"
#include "core/document/model/block_insert.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/host/process_state.h"
#include "core/host/secret_protector.h"
#include "core/document/text/typed_values.h"
#include "core/host/host.h"
#include "core/document/view/background.h"
#include "core/paint/rgba.h"
#include "support/temp_folder.h"
#include "tests/support/file_bytes.h"

namespace fs = std::filesystem;

namespace {

// The file a new installation writes: the header, then every key in order with its default.
const char* const kFactoryFile =
    "# Gardelmoran 3D - configuracoes (gerado automaticamente)\n"
    "snap=0\nsnapX=1\nsnapY=1\ngrid=0\ngridUnit=10\ngridMajor=5\ngridStyle=1\ngridAdaptive=1\n"
    "ortho=0\npolar=1\npolarInc=15\npolarAdd=\nosnap=1\nosmode=4063\notrack2=0\notrackPolar=0\n"
    "aperture=10\nmarker=6.5\npickbox2=4\nsnapTip=1\ndyn=1\ndynFormat=0\ndynPrompt=1\ndynDim=1\n"
    "cursor2=5\nbg=0\ncoordDec=3\nangFormat=0\nlwDisplay=1\nlwScale=1\npanel=1\nrightPanel=1\n"
    "ferramentas=0\nacentos=1\nplacavideo=1\naiProvider=0\naiKey=\naiModel=\naiUrl=\nribbonMin=0\n"
    "ribbonTab=0\ntrackDelay=350\ncmdRows=3\ncmdFont=12.5\nautoComplete=1\ndynComma=1\npanelW=264\n"
    "heavyMode=0\nheavyMs=22\naccent=0\nvisual=0\naliases=\nwheelStep=20\nwheelInvert=0\nhover=1\n"
    "grips=1\ngripSize=7\nzDec=3\nstation=20\nnewSurfStyle=\nnewMaxEdge=0\nnewMinAngle=0\n"
    "newDupTol=0.001\nnewConstrained=1\nnewExclude=\nplotMode=0\npaper=3\nframe=0\nscaleDef=1000\n"
    "author=\nrecent=\nstartPage=1\ndeclutter=1\ndesenhos2d3d=0\njanelasfora=1\nautosave=10\n"
    "backup=1\ndxfVersion=0\nbmGoogleKey=\nbmBingKey=\nbmAzureKey=\nbmUrl=\n";

// Stands in for the platform's data protection: reversible, tagged, and refusing other tags.
struct FakeProtector : kz::SecretProtector {
    bool refuse = false;
    bool protect(const std::string& plain, std::string& sealed) override {
        if (refuse) return false;
        sealed = "K1";
        for (auto it = plain.rbegin(); it != plain.rend(); ++it) sealed += char(*it ^ 0x5A);
        return true;
    }
    bool unprotect(const std::string& sealed, std::string& plain) override {
        if (sealed.compare(0, 2, "K1") != 0) return false;
        plain.clear();
        for (size_t i = sealed.size(); i > 2; --i) plain += char(sealed[i - 1] ^ 0x5A);
        return true;
    }
};

struct FolderHost : kz::Host {
    std::string path;
    std::string configPath() override { return path; }
};

std::string valueOf(const std::string& text, const std::string& key) {
    std::string prefix = "\n" + key + "=";
    size_t at = text.find(prefix);
    if (at == std::string::npos) return "<missing>";
    at += prefix.size();
    return text.substr(at, text.find('\n', at) - at);
}

struct SettingsTest : ::testing::Test {
    void SetUp() override { kz::resetProcessState(); }
    void TearDown() override { kz::resetProcessState(); }
};

struct SettingsFileTest : SettingsTest {
    kztest::TempFolder scratch; // one of its own per test
    fs::path dir;
    FolderHost host;
    void SetUp() override {
        SettingsTest::SetUp();
        dir = scratch.path();
        host.path = (dir / "config.ini").string();
    }
    void TearDown() override {
        SettingsTest::TearDown();
    }
};

TEST_F(SettingsTest, NewEditorWritesTheFactoryFile) {
    kz::Editor ed;
    EXPECT_EQ(ed.settingsText(), kFactoryFile);
    EXPECT_EQ(kz::settingKeys().size(), 82u);
}

TEST_F(SettingsTest, RoundTripReproducesEveryKey) {
    FakeProtector protector;
    kz::Editor a;
    a.secretProtector = &protector;
    a.snap = true;
    a.snapX = 0.25;
    a.snapY = 2.5;
    a.grid = true;
    a.gridUnit = 12.34567891;
    a.gridMajor = 7;
    a.gridStyle = 0;
    a.gridAdaptive = false;
    a.ortho = false;
    a.polar = false;
    a.polarInc = 22.5;
    a.polarAdd = "10;33,5";
    a.osnap = false;
    a.osmode = 16383;
    a.otrack2 = true;
    a.otrackPolar = true;
    a.aperture = 12;
    a.marker = 8.25;
    a.pickbox2 = 6;
    a.snapTip = false;
    a.dyn = false;
    a.dynFormat = 2;
    a.dynPrompt = false;
    a.dynDim = false;
    a.cursor2 = 100;
    a.bg = 2;
    a.coordDec = 8;
    a.angFormat = 1;
    a.lwDisplay = false;
    a.lwScale = 1.5;
    a.panel = false;
    a.rightPanel = false;
    a.ferramentas = true;
    kz::processState().accentsEnabled = false;
    a.placavideo = false;
    a.aiProvider = 2;
    a.aiKey = "sk-ant-123";
    a.aiModel = "modelo";
    a.aiUrl = "http://localhost:11434";
    a.ribbonMin = true;
    a.ribbonTab = 4;
    a.trackDelay = 0;
    a.cmdRows = 20;
    a.cmdFont = 18;
    a.autoComplete = false;
    a.dynComma = false;
    a.panelW = 420;
    a.heavyMode = 2;
    a.heavyMs = 4;
    a.accent = 4;
    a.visual = 1;
    a.aliases = "C=COPIAR;ZE=ZOOM E";
    a.wheelStep = 2;
    a.wheelInvert = true;
    a.hover = false;
    a.grips = false;
    a.gripSize = 20;
    a.zDec = 6;
    kz::processState().stationInterval = 50;
    a.newSurfStyle = "Curvas 1 m";
    a.newMaxEdge = 150.5;
    a.newMinAngle = 45;
    a.newDupTol = 0;
    a.newConstrained = false;
    a.newExclude = "ARV*;POSTE";
    a.plotMode = 3;
    a.paper = 0;
    a.frame = 2;
    a.scaleDef = 2147483647;
    a.author = "Eng. Maria = Silva";
    a.recent = {"C:\\a b\\x.kzd", "D:\\y.dxf"};
    a.startPage = false;
    a.declutter = false;
    kz::processState().show2dIn3d = true;
    a.janelasfora = false;
    a.autosave = 240;
    a.backup = false;
    a.dxfVersion = 1;
    a.bmGoogleKey = "g-key";
    a.bmBingKey = "b-key";
    a.bmAzureKey = "a-key";
    a.bmUrl = "https://t/{z}/{x}/{y}.png";
    std::string text = a.settingsText();

    kz::resetProcessState();
    kz::Editor b;
    b.secretProtector = &protector;
    b.applySettings(text);
    EXPECT_EQ(b.settingsText(), text);
    EXPECT_EQ(b.aiKey, "sk-ant-123");
    EXPECT_EQ(b.bmAzureKey, "a-key");
    EXPECT_EQ(b.gridUnit, 12.34567891);
    EXPECT_EQ(b.scaleDef, 2147483647);
    EXPECT_EQ(b.recent, a.recent);
    EXPECT_EQ(b.author, "Eng. Maria = Silva");
    EXPECT_FALSE(kz::processState().accentsEnabled);
    EXPECT_EQ(kz::processState().stationInterval, 50);
    EXPECT_TRUE(kz::processState().show2dIn3d);
    EXPECT_EQ(b.layout.topBandHeight, 34 + 26 + 28); // ribbon collapsed
    EXPECT_EQ(b.layout.accentColor, kz::rgba(220, 70, 90));
    for (const char* secret : {"sk-ant-123", "g-key", "b-key", "a-key"})
        EXPECT_EQ(text.find(secret), std::string::npos) << secret << " written in the clear";
}

TEST_F(SettingsTest, ReadRulesClampOrIgnore) {
    struct Case {
        const char* line;
        double kz::Editor::*real;
        int32_t kz::Editor::*integer;
        double expected;
    };
    using E = kz::Editor;
    const Case cases[] = {
        {"snapX=0", &E::snapX, nullptr, 1},
        {"snapX=-1", &E::snapX, nullptr, 1},
        {"snapX=abc", &E::snapX, nullptr, 1},
        {"snapX=0,5", &E::snapX, nullptr, 1},
        {"snapX=2.5m", &E::snapX, nullptr, 1}, // read whole or refused: no 2,5 taken from "2.5m"
        {"snapX= 3", &E::snapX, nullptr, 3},
        {"snapX=nan", &E::snapX, nullptr, 1},
        {"snapX=inf", &E::snapX, nullptr, 1},
        {"snapX=0x10", &E::snapX, nullptr, 1},
        {"snapX=1e999", &E::snapX, nullptr, 1},
        {"cmdFont=25", &E::cmdFont, nullptr, 18},
        {"cmdFont=5", &E::cmdFont, nullptr, 10},
        {"cmdFont=0", &E::cmdFont, nullptr, 12.5},
        {"cursor2=0", nullptr, &E::cursor2, 5},
        {"cursor2=250", nullptr, &E::cursor2, 100},
        {"cursor2=0.5", nullptr, &E::cursor2, 5},
        {"cursor2=7.9", nullptr, &E::cursor2, 7},
        {"trackDelay=-5", &E::trackDelay, nullptr, 350},
        {"trackDelay=5000", &E::trackDelay, nullptr, 3000},
        {"trackDelay=0", &E::trackDelay, nullptr, 0},
        {"osmode=65535", nullptr, &E::osmode, 16383},
        {"osmode=-1", nullptr, &E::osmode, 16383},
        {"newMaxEdge=-3", &E::newMaxEdge, nullptr, 0},
        {"newMinAngle=60", &E::newMinAngle, nullptr, 45},
        {"autosave=300", &E::autosave, nullptr, 240},
        {"accent=9", nullptr, &E::accent, 4},
        {"ribbonTab=-2", nullptr, &E::ribbonTab, 0},
        {"paper=7", nullptr, &E::paper, 4},
        {"dxfVersion=5", nullptr, &E::dxfVersion, 1},
        {"panelW=100", &E::panelW, nullptr, 200},
        {"wheelStep=500", &E::wheelStep, nullptr, 100},
        {"heavyMs=1", &E::heavyMs, nullptr, 4},
        {"gridMajor=0", nullptr, &E::gridMajor, 5},
        {"gridMajor=3000000000", nullptr, &E::gridMajor, 100},
        {"aperture=1", &E::aperture, nullptr, 10},
        {"polarInc=270", &E::polarInc, nullptr, 180},
        {"scaleDef=1e12", nullptr, &E::scaleDef, 2147483647},
        {"scaleDef=0.9", nullptr, &E::scaleDef, 1000},
        {"gridStyle=-7", nullptr, &E::gridStyle, 0},
        {"zDec=99", nullptr, &E::zDec, 6},
    };
    for (const Case& c : cases) {
        kz::Editor ed;
        ed.applySettings(std::string(c.line) + "\n");
        double got = c.real ? ed.*c.real : double(ed.*c.integer);
        EXPECT_EQ(got, c.expected) << c.line;
    }
    kz::Editor ed;
    ed.applySettings("station=0\nstation=-4\nstation=x\n");
    EXPECT_EQ(kz::processState().stationInterval, 20);
    ed.applySettings("station=25\n");
    EXPECT_EQ(kz::processState().stationInterval, 25);
    // A station of a fraction of a millimetre or of thousands of kilometres is no station length.
    ed.applySettings("station=1e-12\n");
    EXPECT_EQ(kz::processState().stationInterval, 0.01);
    EXPECT_EQ(kz::stationTextShort(25), "2500+0");
    ed.applySettings("station=1e300\n");
    EXPECT_EQ(kz::processState().stationInterval, 100000);
}

// A config.ini whose additional tracking angles hold a piece that is no angle keeps the angles
// there were and says so with its line and the piece; tracking dropped it without a word.
TEST_F(SettingsTest, AdditionalAnglesThatDoNotReadAreRefusedAtTheirLine) {
    for (const char* value : {"7.5;x;80", "12.5X", "nan"}) {
        SCOPED_TRACE(value);
        kz::Editor ed;
        ed.polarAdd = "45";
        ed.history.clear();
        ed.applySettings(std::string("snap=1\r\npolarInc=15\r\npolarAdd=") + value + "\r\n");
        EXPECT_EQ(ed.polarAdd, "45");
        const std::string piece = std::string(value) == "7.5;x;80" ? "x" : value;
        ASSERT_FALSE(ed.history.empty());
        EXPECT_EQ(ed.history.back(),
                  "config.ini: linha 3: polarAdd: \"" + piece +
                      "\" não é um ângulo; os ângulos adicionais ficam como estavam");
    }
    kz::Editor ed;
    ed.applySettings("polarAdd=7,5;80\n");
    EXPECT_EQ(ed.polarAdd, "7,5;80");
}

// A number of config.ini is read whole or refused at its line, the setting kept: "15x" was a
// polar increment of 15 degrees, "25,5" a station of 25 m, "15O" (the letter O) 15, without a word.
TEST_F(SettingsTest, NumbersThatDoNotReadWholeAreRefusedAtTheirLine) {
    const struct {
        const char* key;
        const char* value;
    } cases[] = {{"polarInc", "15x"},  {"polarInc", "15O"}, {"polarInc", "nan"}, {"polarInc", "-"}, {"polarInc", ""},
                 {"polarInc", "#N/D"}, {"polarInc", "1,5"}, {"station", "25,5"}, {"station", "1e"}, {"zDec", "3a"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value);
        kz::Editor ed;
        ed.polarInc = 30;
        ed.zDec = 2;
        ed.applySettings("station=20\r\n" + std::string(c.key) + "=" + c.value + "\r\n");
        EXPECT_EQ(ed.polarInc, 30);
        EXPECT_EQ(ed.zDec, 2);
        EXPECT_EQ(kz::processState().stationInterval, 20);
        ASSERT_FALSE(ed.history.empty());
        EXPECT_EQ(ed.history.back(),
                  "config.ini: linha 2: " + std::string(c.key) + ": \"" + c.value +
                      "\" não é um número; o valor fica como estava");
    }
    // Whole numbers, blanks around them and an exponent included, are still taken.
    kz::Editor ed;
    ed.applySettings("polarInc= 22.5 \nzDec=3\nstation=1e1\n");
    EXPECT_EQ(ed.polarInc, 22.5);
    EXPECT_EQ(ed.zDec, 3);
    EXPECT_EQ(kz::processState().stationInterval, 10);
}

TEST_F(SettingsTest, BooleansAreExactlyOne) {
    for (const char* value : {"true", "01", " 1", "", "2", "1 "}) {
        kz::Editor ed;
        ed.grid = true;
        ed.applySettings(std::string("grid=") + value + "\n");
        EXPECT_FALSE(ed.grid) << "'" << value << "'";
    }
    kz::Editor ed;
    ed.applySettings("grid=1"); // no final line feed
    EXPECT_TRUE(ed.grid);
}

TEST_F(SettingsTest, LinesThatAreNotSettingsChangeNothing) {
    kz::Editor ed;
    std::string before = ed.settingsText();
    ed.applySettings("# grid=1\n"
                     "grid =1\n"
                     " grid=1\n"
                     "Grid=1\n"
                     "grid\n"
                     "\n"
                     "naoexiste=5\n"
                     "=1\n"
                     "\x01\xff=\x80\n" +
                     std::string("sn\0ap=1\n", 9) + std::string(3000, '=') + "\n");
    EXPECT_EQ(ed.settingsText(), before);
}

TEST_F(SettingsTest, CrLfFileReadsLikeLfAndTheLastValidValueWins) {
    const std::string lf = "snapX=2\ncmdFont=14\nsnapX=0\nsnapX=3\nsnapX=-1\naliases=C=COPIAR\n";
    std::string crlf;
    for (char c : lf) {
        if (c == '\n') crlf += '\r';
        crlf += c;
    }
    kz::Editor a, b;
    a.applySettings(lf);
    b.applySettings("\xEF\xBB\xBF" + crlf);
    EXPECT_EQ(a.snapX, 3);
    EXPECT_EQ(a.aliases, "C=COPIAR");
    EXPECT_EQ(a.settingsText(), b.settingsText());
}

TEST_F(SettingsTest, DependentStateIsRefreshedAfterReading) {
    for (const char* text : {"ortho=1\npolar=1\n", "polar=1\northo=1\n"}) {
        kz::Editor ed;
        ed.applySettings(text);
        EXPECT_TRUE(ed.ortho);
        EXPECT_FALSE(ed.polar) << text;
    }
    kz::Editor ed;
    ed.layout.toolspaceTab = 0;
    ed.applySettings("ferramentas=0\n");
    EXPECT_EQ(ed.layout.toolspaceTab, 1);
    ed.layout.toolspaceTab = 0;
    ed.applySettings("ferramentas=1\n");
    EXPECT_EQ(ed.layout.toolspaceTab, 0);

    ed.applySettings("aliases=zz=ZOOM E;C=COPIAR\n");
    ASSERT_NE(kz::userAlias("ZZ"), nullptr);
    EXPECT_EQ(*kz::userAlias("ZZ"), "ZOOM E");

    // Twenty rows do not fit a short window.
    kz::Editor small;
    small.windowHeight = 500;
    small.applySettings("cmdRows=20\n");
    EXPECT_EQ(small.cmdRows, 7); // floor((500 - 176 - 26 - 39 - 140) / 17)
    EXPECT_EQ(small.layout.bottomBandHeight, 7 * 17 + 26 + 39);
}

TEST_F(SettingsTest, RecentListDropsEmptyPieces) {
    kz::Editor ed;
    ed.applySettings("recent=C:\\a.kzd||D:\\b.dxf|\n");
    EXPECT_EQ(ed.recent, (std::vector<std::string>{"C:\\a.kzd", "D:\\b.dxf"}));
    EXPECT_EQ(valueOf(ed.settingsText(), "recent"), "C:\\a.kzd|D:\\b.dxf");
    ed.applySettings("recent=\n");
    EXPECT_TRUE(ed.recent.empty());
}

TEST_F(SettingsTest, CleanScreenWritesTheSavedPanelStates) {
    kz::Editor ed;
    ed.layout.cleanScreen = true;
    ed.panel = false;
    ed.rightPanel = false;
    ed.ribbonMin = true;
    ed.layout.cleanScreenSaved = {true, false, false};
    std::string text = ed.settingsText();
    EXPECT_EQ(valueOf(text, "panel"), "1");
    EXPECT_EQ(valueOf(text, "rightPanel"), "0");
    EXPECT_EQ(valueOf(text, "ribbonMin"), "0");
}

TEST_F(SettingsTest, LineBreaksInTextValuesCannotAddKeys) {
    kz::Editor a;
    a.aliases = "C=COPIAR\nsnap=1\r\nZE=ZOOM E";
    a.author = "Maria\r\nosmode=1";
    a.aiModel = "m\rgrid=1";
    a.recent = {"C:\\x.kzd\nbackup=0"};
    std::string text = a.settingsText();
    EXPECT_EQ(valueOf(text, "aliases"), "C=COPIAR;snap=1;ZE=ZOOM E");
    EXPECT_EQ(valueOf(text, "author"), "Maria osmode=1");

    kz::Editor b;
    b.applySettings(text);
    EXPECT_FALSE(b.snap);
    EXPECT_FALSE(b.grid);
    EXPECT_EQ(b.osmode, 4063);
    EXPECT_TRUE(b.backup);
    EXPECT_EQ(b.aliases, "C=COPIAR;snap=1;ZE=ZOOM E");
    EXPECT_EQ(b.aiModel, "m grid=1");
}

TEST(SettingNumbers, FormatAndReadWithoutTheCLocale) {
    struct Out {
        double v;
        const char* text;
    };
    for (Out c : {Out{1000, "1000"}, Out{12.5, "12.5"}, Out{0.001, "0.001"}, Out{1e-5, "1e-05"},
                  Out{12345678901.0, "1.23456789e+10"}, Out{0.1 + 0.2, "0.3"}, Out{-4063, "-4063"},
                  Out{2147483647, "2147483647"}, Out{1.0 / 3, "0.3333333333"}})
        EXPECT_EQ(kz::formatSettingNumber(c.v), c.text) << c.v;

    struct In {
        const char* text;
        double v;
    };
    for (In c : {In{"12.5", 12.5}, In{" \t7", 7}, In{"+4", 4}, In{"-3e2x", -300}, In{".5", 0.5}, In{"5.", 5},
                 In{"1e", 1}, In{"0,5", 0}, In{"", 0}, In{"abc", 0}, In{"nan", 0}, In{"-inf", 0}, In{"infinity", 0},
                 In{"0x1A", 0}, In{"1e999", 0}, In{"-", 0}})
        EXPECT_EQ(kz::settingNumber(c.text), c.v) << c.text;
}

TEST_F(SettingsTest, ServiceKeysAreProtectedAndPlainKeysStillRead) {
    FakeProtector protector;
    kz::Editor ed;
    ed.secretProtector = &protector;
    ed.applySettings("aiKey=sk-plain-old\nbmBingKey=bing-plain\n");
    EXPECT_EQ(ed.aiKey, "sk-plain-old");
    std::string text = ed.settingsText();
    EXPECT_EQ(valueOf(text, "aiKey").rfind(kz::kProtectedKeyPrefix, 0), 0u);
    EXPECT_EQ(text.find("sk-plain-old"), std::string::npos);
    EXPECT_EQ(text.find("bing-plain"), std::string::npos);

    kz::Editor again;
    again.secretProtector = &protector;
    again.applySettings(text);
    EXPECT_EQ(again.aiKey, "sk-plain-old");
    EXPECT_EQ(again.bmBingKey, "bing-plain");
}

TEST_F(SettingsTest, ProtectedKeyThatCannotBeUnprotectedIsKeptAsWritten) {
    FakeProtector protector;
    const std::string foreign = std::string(kz::kProtectedKeyPrefix) + "WFk="; // not "K1": another user's
    const std::string damaged = std::string(kz::kProtectedKeyPrefix) + "***";
    kz::Editor ed;
    ed.secretProtector = &protector;
    ed.applySettings("aiKey=" + foreign + "\nbmGoogleKey=" + damaged + "\n");
    EXPECT_EQ(ed.aiKey, "");
    EXPECT_EQ(ed.bmGoogleKey, "");
    std::string text = ed.settingsText();
    EXPECT_EQ(valueOf(text, "aiKey"), foreign);
    EXPECT_EQ(valueOf(text, "bmGoogleKey"), damaged);
    // A new key typed in replaces it.
    ed.aiKey = "sk-new";
    EXPECT_NE(valueOf(ed.settingsText(), "aiKey"), foreign);
    // A plain value read later replaces it too.
    ed.applySettings("bmGoogleKey=g\n");
    EXPECT_EQ(ed.bmGoogleKey, "g");
}

// Carriage returns left at a line's end (an editor that wrote CR CR LF) are no part of the value:
// what is read, a kept protected key above all, is written so that it reads back the same.
TEST_F(SettingsFileTest, KeptValuesSurviveEveryLoadAndSave) {
    FakeProtector protector;
    const std::string foreign = std::string(kz::kProtectedKeyPrefix) + "WFk=";
    kztest::writeFileBytes(host.path, "aiKey=" + foreign + "\r\r\r\nbmBingKey=" + foreign + "\r\naiModel=m1\r\r\n");
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        kz::Editor ed;
        ed.host = &host;
        ed.secretProtector = &protector;
        ed.loadSettings();
        EXPECT_EQ(ed.aiKey, "");
        EXPECT_EQ(ed.aiModel, "m1");
        ASSERT_TRUE(ed.saveSettings());
        const std::string text = kztest::fileBytes(host.path);
        EXPECT_EQ(valueOf(text, "aiKey"), foreign);
        EXPECT_EQ(valueOf(text, "bmBingKey"), foreign);
        EXPECT_EQ(valueOf(text, "aiModel"), "m1");
    }
}

TEST_F(SettingsFileTest, LoadWithoutHostPathOrFileKeepsDefaults) {
    kz::Editor ed;
    std::string defaults = ed.settingsText();
    ed.loadSettings(); // no host
    EXPECT_FALSE(ed.saveSettings());
    kz::Host bare; // a platform without a settings folder
    ed.host = &bare;
    ed.loadSettings();
    EXPECT_FALSE(ed.saveSettings());
    ed.host = &host; // no file yet
    ed.loadSettings();
    EXPECT_EQ(ed.settingsText(), defaults);
    EXPECT_EQ(ed.history.size(), 2u);
}

TEST_F(SettingsFileTest, SaveReplacesTheFileWholeAndLoadReadsIt) {
    kztest::writeFileBytes(host.path, "old junk that is longer than nothing\n");
    kz::Editor ed;
    ed.host = &host;
    ed.snapX = 0.5;
    ed.author = "Jo\xC3\xA3o";
    ASSERT_TRUE(ed.saveSettings());
    EXPECT_EQ(kztest::fileBytes(host.path), ed.settingsText());
    EXPECT_FALSE(fs::exists(host.path + ".tmp"));

    kz::Editor other;
    other.host = &host;
    other.loadSettings();
    EXPECT_EQ(other.snapX, 0.5);
    EXPECT_EQ(other.author, "Jo\xC3\xA3o");
}

TEST_F(SettingsFileTest, FailedWriteLeavesTheOldFile) {
    kztest::writeFileBytes(host.path, "snapX=7\n");
    kz::processState().saveFaultAfterBytes = 3; // the disk fills up while it is written
    kz::Editor ed;
    ed.host = &host;
    EXPECT_FALSE(ed.saveSettings());
    kz::processState().saveFaultAfterBytes = -1;
    EXPECT_EQ(kztest::fileBytes(host.path), "snapX=7\n");

    FolderHost nowhere;
    nowhere.path = (dir / "missing" / "config.ini").string();
    ed.host = &nowhere;
    EXPECT_FALSE(ed.saveSettings());
}

TEST_F(SettingsFileTest, WithoutProtectionKeysAreLeftOutAndSaidSo) {
    kz::Editor ed;
    ed.host = &host;
    ed.aiKey = "sk-secret";
    ASSERT_TRUE(ed.saveSettings());
    std::string text = kztest::fileBytes(host.path);
    EXPECT_EQ(text.find("sk-secret"), std::string::npos);
    EXPECT_EQ(valueOf(text, "aiKey"), "");
    ASSERT_EQ(ed.history.size(), 3u);
    EXPECT_EQ(ed.history.back().rfind("; ", 0), 0u);
    ASSERT_TRUE(ed.saveSettings());
    EXPECT_EQ(ed.history.size(), 3u) << "said once per run";

    FakeProtector refusing;
    refusing.refuse = true;
    ed.secretProtector = &refusing;
    ASSERT_TRUE(ed.saveSettings());
    EXPECT_EQ(kztest::fileBytes(host.path).find("sk-secret"), std::string::npos);
}

TEST_F(SettingsFileTest, FactoryResetKeepsServiceSettingsStationAnd2dIn3d) {
    FakeProtector protector;
    kz::Editor ed;
    ed.host = &host;
    ed.secretProtector = &protector;
    ed.snapX = 3;
    ed.osmode = 1;
    ed.visual = 1;
    ed.recent = {"a.kzd"};
    kz::processState().accentsEnabled = false;
    kz::processState().stationInterval = 50;
    kz::processState().show2dIn3d = true;
    ed.aiProvider = 1;
    ed.aiKey = "k1";
    ed.aiModel = "m";
    ed.aiUrl = "u\nsnap=1";
    ed.bmGoogleKey = "g";
    ed.bmBingKey = "b";
    ed.bmAzureKey = "a";
    ed.bmUrl = "t";
    uint64_t doc = ed.documentStamp, disp = ed.displayStamp;

    ed.resetSettings();

    EXPECT_EQ(kz::processState().currentEditor, &ed);
    EXPECT_EQ(kz::processState().currentBlocks, &ed.doc.blocks);
    EXPECT_EQ(ed.snapX, 1);
    EXPECT_EQ(ed.osmode, 4063);
    EXPECT_EQ(ed.visual, 0);
    EXPECT_FALSE(ed.snap);
    EXPECT_TRUE(ed.recent.empty());
    EXPECT_TRUE(kz::processState().accentsEnabled);
    EXPECT_EQ(kz::processState().stationInterval, 50);
    EXPECT_TRUE(kz::processState().show2dIn3d);
    EXPECT_EQ(ed.aiProvider, 1);
    EXPECT_EQ(ed.aiKey, "k1");
    EXPECT_EQ(ed.aiModel, "m");
    EXPECT_EQ(ed.aiUrl, "u\nsnap=1");
    EXPECT_EQ(ed.bmGoogleKey, "g");
    EXPECT_EQ(ed.bmBingKey, "b");
    EXPECT_EQ(ed.bmAzureKey, "a");
    EXPECT_EQ(ed.bmUrl, "t");
    EXPECT_GT(ed.documentStamp, doc);
    EXPECT_GT(ed.displayStamp, disp);
    EXPECT_EQ(kztest::fileBytes(host.path), ed.settingsText());
    EXPECT_EQ(ed.history.size(), 2u) << "the temporary editor prints into its own history";
}

} // namespace
