/*
 * Turns the settings into the key=value text of config.ini and back. One table ties each key to
 * the member or process-wide value it fills, with its test, clamp and special handling; reading,
 * writing, single-key access and range queries all go through it. Reading splits the text into
 * lines, hands each known key to applyValue and then refreshes what depends on the settings.
 * Writing walks the table in order and replaces the file in one step. Service keys are protected
 * on the way out, and a protected value that cannot be opened stays in the editor, to be written
 * back as it was read.
 */
#include "core/document/editor/settings_file.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <system_error>
#include <type_traits>
#include <utility>
#include <variant>

#include "core/commands/api/command_catalog.h"
#include "core/document/text/accents.h"
#include "core/document/text/base64.h"
#include "core/document/model/block_insert.h"
#include "core/document/editor/editor.h"
#include "core/document/editor/editor_hooks.h"
#include "core/document/text/number_scan.h"
#include "core/host/allocation_guard.h"
#include "core/host/secret_protector.h"
#include "core/document/text/typed_values.h"
#include "core/host/host.h"
#include "core/io/files/atomic_write.h"
#include "core/paint/rgba.h"
#include "core/host/process_state.h"
#include "core/io/files/utf8_path.h"

namespace kz {

namespace {

// Stands for no limit at that end of a clamp: std::clamp against it returns the number unchanged.
constexpr double kInf = std::numeric_limits<double>::infinity();
// A larger config.ini is damaged; only this much of it is read.
constexpr size_t kMaxSettingsBytes = 16u << 20;

using Target = std::variant<bool UserSettings::*, int32_t UserSettings::*, double UserSettings::*,
                            std::string UserSettings::*, std::vector<std::string> UserSettings::*, bool*, double*>;

// A value failing its key's test leaves the setting unchanged.
enum class Test : uint8_t { Any, Positive, NonNegative, AtLeastOne, AtLeastTwo };

// Handling that the target's type alone does not give. A key with any of these has no range to
// report in settingRange.
enum class Special : uint8_t {
    None,
    Secret,   // service key, written protected
    List,     // ";"-separated text: a line break inside becomes ";"
    Angles,   // a List of angles in degrees (kz::parseAngleList): one that does not read is refused
    Mask14,   // only the 14 object-snap bits
    ToolsTab, // off while the tool space shows the Tools tab moves it to tab 1
};

// One row of the key table. The type of the target decides how the text is read and written. A
// test refuses where a clamp corrects: gridMajor=0 fails AtLeastOne and changes nothing, while
// cmdRows=0 has no test to fail and becomes 1.
struct SettingKey {
    const char* name;
    Target target;
    Test test = Test::Any;
    double lo = -kInf, hi = kInf; // clamp after the test
    Special special = Special::None;
};

// Built on first use; its order is the order of the lines in a saved config.ini. Most rows hold
// pointers to members, so one table serves every Editor. The rows that point into processState()
// hold plain addresses taken at that first use, which must stay valid as long as the table does,
// and their values are not part of an Editor.
const std::vector<SettingKey>& keyTable() {
    static const std::vector<SettingKey> keys = {
        {"snap", &UserSettings::snap},
        {"snapX", &UserSettings::snapX, Test::Positive},
        {"snapY", &UserSettings::snapY, Test::Positive},
        {"grid", &UserSettings::grid},
        {"gridUnit", &UserSettings::gridUnit, Test::Positive},
        {"gridMajor", &UserSettings::gridMajor, Test::AtLeastOne, -kInf, 100},
        {"gridStyle", &UserSettings::gridStyle, Test::Any, 0, 1},
        {"gridAdaptive", &UserSettings::gridAdaptive},
        {"ortho", &UserSettings::ortho},
        {"polar", &UserSettings::polar},
        {"polarInc", &UserSettings::polarInc, Test::Positive, -kInf, 180},
        {"polarAdd", &UserSettings::polarAdd, Test::Any, -kInf, kInf, Special::Angles},
        {"osnap", &UserSettings::osnap},
        {"osmode", &UserSettings::osmode, Test::Any, -kInf, kInf, Special::Mask14},
        {"otrack2", &UserSettings::otrack2},
        {"otrackPolar", &UserSettings::otrackPolar},
        {"aperture", &UserSettings::aperture, Test::AtLeastTwo, -kInf, 40},
        {"marker", &UserSettings::marker, Test::AtLeastTwo, -kInf, 20},
        {"pickbox2", &UserSettings::pickbox2, Test::AtLeastTwo, -kInf, 20},
        {"snapTip", &UserSettings::snapTip},
        {"dyn", &UserSettings::dyn},
        {"dynFormat", &UserSettings::dynFormat, Test::Any, 0, 2},
        {"dynPrompt", &UserSettings::dynPrompt},
        {"dynDim", &UserSettings::dynDim},
        {"cursor2", &UserSettings::cursor2, Test::AtLeastOne, -kInf, 100},
        {"bg", &UserSettings::bg, Test::Any, 0, 2},
        {"coordDec", &UserSettings::coordDec, Test::Any, 0, 8},
        {"angFormat", &UserSettings::angFormat, Test::Any, 0, 1},
        {"lwDisplay", &UserSettings::lwDisplay},
        {"lwScale", &UserSettings::lwScale, Test::Positive},
        {"panel", &UserSettings::panel},
        {"rightPanel", &UserSettings::rightPanel},
        {"ferramentas", &UserSettings::ferramentas, Test::Any, -kInf, kInf, Special::ToolsTab},
        {"acentos", &processState().accentsEnabled},
        {"placavideo", &UserSettings::placavideo},
        {"aiProvider", &UserSettings::aiProvider, Test::Any, 0, 2},
        {"aiKey", &UserSettings::aiKey, Test::Any, -kInf, kInf, Special::Secret},
        {"aiModel", &UserSettings::aiModel},
        {"aiUrl", &UserSettings::aiUrl},
        {"ribbonMin", &UserSettings::ribbonMin},
        {"ribbonTab", &UserSettings::ribbonTab, Test::Any, 0},
        {"trackDelay", &UserSettings::trackDelay, Test::NonNegative, -kInf, 3000},
        {"cmdRows", &UserSettings::cmdRows, Test::Any, 1, 20},
        {"cmdFont", &UserSettings::cmdFont, Test::Positive, 10, 18},
        {"autoComplete", &UserSettings::autoComplete},
        {"dynComma", &UserSettings::dynComma},
        {"panelW", &UserSettings::panelW, Test::Positive, 200, 420},
        {"heavyMode", &UserSettings::heavyMode, Test::Any, 0, 2},
        {"heavyMs", &UserSettings::heavyMs, Test::Positive, 4, 500},
        {"accent", &UserSettings::accent, Test::Any, 0, 4},
        {"visual", &UserSettings::visual, Test::Any, 0, 2},
        {"aliases", &UserSettings::aliases, Test::Any, -kInf, kInf, Special::List},
        {"wheelStep", &UserSettings::wheelStep, Test::Positive, 2, 100},
        {"wheelInvert", &UserSettings::wheelInvert},
        {"hover", &UserSettings::hover},
        {"grips", &UserSettings::grips},
        {"gripSize", &UserSettings::gripSize, Test::Positive, 3, 20},
        {"zDec", &UserSettings::zDec, Test::Any, 0, 6},
        {"station", &processState().stationInterval, Test::Positive, 0.01, 100000},
        {"newSurfStyle", &UserSettings::newSurfStyle},
        {"newMaxEdge", &UserSettings::newMaxEdge, Test::Any, 0},
        {"newMinAngle", &UserSettings::newMinAngle, Test::Any, 0, 45},
        {"newDupTol", &UserSettings::newDupTol, Test::Any, 0},
        {"newConstrained", &UserSettings::newConstrained},
        {"newExclude", &UserSettings::newExclude, Test::Any, -kInf, kInf, Special::List},
        {"plotMode", &UserSettings::plotMode, Test::Any, 0},
        {"paper", &UserSettings::paper, Test::Any, 0, 4},
        {"frame", &UserSettings::frame, Test::Any, 0},
        {"scaleDef", &UserSettings::scaleDef, Test::AtLeastOne},
        {"author", &UserSettings::author},
        {"recent", &UserSettings::recent},
        {"startPage", &UserSettings::startPage},
        {"declutter", &UserSettings::declutter},
        {"desenhos2d3d", &processState().show2dIn3d},
        {"janelasfora", &UserSettings::janelasfora},
        {"autosave", &UserSettings::autosave, Test::Any, 0, 240},
        {"backup", &UserSettings::backup},
        {"dxfVersion", &UserSettings::dxfVersion, Test::Any, 0, 1},
        {"bmGoogleKey", &UserSettings::bmGoogleKey, Test::Any, -kInf, kInf, Special::Secret},
        {"bmBingKey", &UserSettings::bmBingKey, Test::Any, -kInf, kInf, Special::Secret},
        {"bmAzureKey", &UserSettings::bmAzureKey, Test::Any, -kInf, kInf, Special::Secret},
        // An own tile URL often carries its service key inside: kept protected as the keys are.
        {"bmUrl", &UserSettings::bmUrl, Test::Any, -kInf, kInf, Special::Secret},
    };
    return keys;
}

// Takes the number as it was read, before truncation and clamp. On false applyValue leaves the
// setting alone and returns no refusal, so gridUnit=-5 passes without a warning, unlike text that
// is no number.
bool passes(Test test, double number) {
    switch (test) {
    case Test::Positive: return number > 0;
    case Test::NonNegative: return number >= 0;
    case Test::AtLeastOne: return number >= 1;
    case Test::AtLeastTwo: return number >= 2;
    case Test::Any: break;
    }
    return true;
}

// Truncated toward zero; numbers beyond the 32-bit range saturate, so that no count or scale
// read from a large number turns negative.
int32_t toInt32(double number) {
    // A scaleDef of 3000000000 is stored as 2147483647; converting it directly to int32_t would be
    // undefined.
    if (number >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (number <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return int32_t(number);
}

// A line break inside a text value would start a new key when read back: it becomes ";" in a
// list and a blank elsewhere (CR LF counts as one break).
std::string oneLine(const std::string& value, char replacement) {
    if (value.find_first_of("\r\n") == std::string::npos) return value;
    std::string out;
    out.reserve(value.size());
    for (size_t i = 0; i < value.size(); ++i) {
        char c = value[i];
        // Only the CR of a pair is skipped, and the LF after it gives the one replacement: "a",
        // CR, LF, "b" becomes "a;b" in a list, not "a;;b".
        if (c == '\r' && i + 1 < value.size() && value[i + 1] == '\n') continue;
        out += (c == '\r' || c == '\n') ? replacement : c;
    }
    return out;
}

// The pointer goes into sealedKeysKept and holds only until that list changes; null when nothing
// is kept for the key.
const std::string* keptSealed(const Editor& ed, const std::string& key) {
    for (const auto& [name, sealed] : ed.sealedKeysKept)
        if (name == key) return &sealed;
    return nullptr;
}

// Runs before readSecret appends an entry, so that a key has at most one sealed text there.
void forgetSealed(Editor& ed, const std::string& key) {
    auto& kept = ed.sealedKeysKept;
    kept.erase(std::remove_if(kept.begin(), kept.end(), [&](const auto& p) { return p.first == key; }), kept.end());
}

// The protected form of a service key; empty, with leftOut set, when it cannot be protected.
std::string sealedValue(const Editor& ed, const std::string& key, const std::string& plain, bool& leftOut) {
    // An empty key is no failure: leftOut stays as it was, and the line gets the sealed text kept
    // for the key or nothing. A key that is not empty takes the other way, and the kept text is
    // not looked at.
    if (plain.empty()) {
        const std::string* kept = keptSealed(ed, key);
        return kept ? *kept : std::string();
    }
    std::string sealed;
    // The prefix is what readSecret knows a protected value by; base64 turns the protector's bytes
    // into text that a key=value line can carry.
    if (ed.secretProtector && ed.secretProtector->protect(plain, sealed))
        return std::string(kProtectedKeyPrefix) + base64Encode(sealed);
    // The line goes out with an empty value instead of the plain key, and saveSettings reads the
    // flag to tell the user.
    leftOut = true;
    return {};
}

// A protected value that this user cannot unprotect (another user or machine, damaged text,
// no protection on this platform) gives an empty key; its text is kept for the next save.
void readSecret(Editor& ed, const std::string& key, const std::string& value, std::string& member) {
    // The value read now takes the place of whatever was kept, before it is known whether it
    // opens; if it does not, the end of this function keeps it in turn.
    forgetSealed(ed, key);
    // Text without the prefix is taken as the key itself, so one typed into config.ini by hand
    // works; the next save passes it through sealedValue.
    if (value.compare(0, kProtectedKeyPrefix.size(), kProtectedKeyPrefix) != 0) {
        member = value;
        return;
    }
    std::string sealed, plain;
    // The order matters: decoding fills `sealed` before unprotect reads it, and an Editor with no
    // protector counts as one that cannot open the value.
    if (base64Decode(std::string_view(value).substr(kProtectedKeyPrefix.size()), sealed) && ed.secretProtector &&
        ed.secretProtector->unprotect(sealed, plain)) {
        member = std::move(plain);
        return;
    }
    // The program sees no key, while the kept text still has its prefix, so that sealedValue can
    // write it back unchanged.
    member.clear();
    ed.sealedKeysKept.emplace_back(key, value);
}

// The value into its setting; a list of angles with a piece that is no angle, or a number that
// is not read whole ("15x", "25,5", "nan"), is refused, the setting left as it was, and the
// refusal returned ("" when the value was taken).
std::string applyValue(Editor& ed, const SettingKey& k, const std::string& value) {
    // The angles are parsed only to check them and then thrown away; the text itself is stored by
    // the string branch below.
    if (k.special == Special::Angles) {
        std::vector<double> degrees;
        std::string bad;
        if (!parseAngleList(value, degrees, bad))
            return std::string(k.name) + ": \"" + bad + "\" não é um ângulo; os ângulos adicionais ficam como estavam";
    }
    // Bool targets are not checked for a readable value, only the numeric ones, those of the
    // process state included.
    const bool numeric = std::holds_alternative<int32_t UserSettings::*>(k.target) ||
        std::holds_alternative<double UserSettings::*>(k.target) || std::holds_alternative<double*>(k.target);
    if (numeric) {
        std::string_view whole = value;
        while (!whole.empty() && (whole.front() == ' ' || whole.front() == '\t')) whole.remove_prefix(1);
        while (!whole.empty() && (whole.back() == ' ' || whole.back() == '\t' || whole.back() == '\r'))
            whole.remove_suffix(1);
        // A number that ends before the text does is refused whole: in "15x" it covers 2 of 3
        // characters. Without this the leading 15 would be stored.
        if (whole.empty() || decimalPrefix(whole) != whole.size())
            return std::string(k.name) + ": \"" + value + "\" não é um número; o valor fica como estava";
    }
    double number = settingNumber(value);
    // Only the exact text "1" is on; "true", " 1" and an empty value read as off.
    bool flag = value == "1";
    std::visit(
        [&](auto target) {
            using T = decltype(target);
            if constexpr (std::is_same_v<T, bool UserSettings::*>) {
                ed.*target = flag;
                // Turning the setting on again does not move the tool space back to tab 0.
                if (k.special == Special::ToolsTab && !flag && ed.layout.toolspaceTab == 0) ed.layout.toolspaceTab = 1;
            } else if constexpr (std::is_same_v<T, bool*>) {
                *target = flag;
            } else if constexpr (std::is_same_v<T, double UserSettings::*> || std::is_same_v<T, double*>) {
                // Leaves only the visitor; applyValue still ends with an empty refusal.
                if (!passes(k.test, number)) return;
                // A number that passes the test is brought to the nearest end: panelW=1000 becomes
                // 420 and panelW=50 becomes 200.
                double v = std::clamp(number, k.lo, k.hi);
                if constexpr (std::is_same_v<T, double*>) *target = v;
                else ed.*target = v;
            } else if constexpr (std::is_same_v<T, int32_t UserSettings::*>) {
                // Tested before the fraction is cut: cursor2=0.9 fails AtLeastOne, while
                // cursor2=1.9 passes and becomes 1.
                if (!passes(k.test, number)) return;
                int32_t v = toInt32(number);
                // Keeps bits 0 to 13: 20479 (16384 + 4095) becomes 4095, and -1 turns all 14 on.
                if (k.special == Special::Mask14) v &= 16383;
                // Clamped as a double because the limits may be infinite; a double holds every
                // int32_t exactly, so nothing is lost on the way.
                ed.*target = int32_t(std::clamp(double(v), k.lo, k.hi));
            } else if constexpr (std::is_same_v<T, std::string UserSettings::*>) {
                if (k.special == Special::Secret) readSecret(ed, k.name, value, ed.*target);
                else ed.*target = value;
            } else {
                // The list is replaced, not added to. Empty pieces are dropped, so an empty value
                // gives an empty list and "a||b" gives two entries.
                std::vector<std::string>& list = ed.*target;
                list.clear();
                size_t start = 0;
                for (;;) {
                    size_t bar = value.find('|', start);
                    std::string piece = value.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
                    if (!piece.empty()) list.push_back(std::move(piece));
                    // Checked after the push, because the last piece has no bar behind it.
                    if (bar == std::string::npos) break;
                    start = bar + 1;
                }
            }
        },
        k.target);
    return {};
}

// The counterpart of applyValue: the text it returns is what a later read takes. leftOut is only
// ever set here, never cleared, so a caller starts it at false and one flag covers all the keys of
// a save.
std::string valueText(const Editor& ed, const SettingKey& k, bool& leftOut) {
    return std::visit(
        [&](auto target) -> std::string {
            using T = decltype(target);
            if constexpr (std::is_same_v<T, bool UserSettings::*>) {
                bool v = ed.*target;
                // In clean screen these three are taken from what was set aside, not from the live
                // members, so that a save made then does not carry the clean screen's own layout
                // into the next start.
                if (ed.layout.cleanScreen) {
                    if (target == &UserSettings::panel) v = ed.layout.cleanScreenSaved.panel;
                    else if (target == &UserSettings::rightPanel) v = ed.layout.cleanScreenSaved.rightPanel;
                    else if (target == &UserSettings::ribbonMin) v = ed.layout.cleanScreenSaved.ribbonMin;
                }
                return v ? "1" : "0";
            } else if constexpr (std::is_same_v<T, bool*>) {
                return *target ? "1" : "0";
            } else if constexpr (std::is_same_v<T, double*>) {
                return formatSettingNumber(*target);
            } else if constexpr (std::is_same_v<T, double UserSettings::*> ||
                                 std::is_same_v<T, int32_t UserSettings::*>) {
                // An int32_t has at most ten digits, the precision formatSettingNumber writes, so
                // no whole number is rounded.
                return formatSettingNumber(double(ed.*target));
            } else if constexpr (std::is_same_v<T, std::string UserSettings::*>) {
                if (k.special == Special::Secret) return sealedValue(ed, k.name, ed.*target, leftOut);
                // Both kinds of list separate their items with ";", so a line break between two
                // items still separates them after the change.
                return oneLine(ed.*target, k.special == Special::List || k.special == Special::Angles ? ';' : ' ');
            } else {
                std::string joined;
                for (const std::string& path : ed.*target) {
                    // Joins with the bar that applyValue splits at: "a" and "b" give "a|b".
                    if (!joined.empty()) joined += '|';
                    joined += oneLine(path, ' ');
                }
                return joined;
            }
        },
        k.target);
}

// The text comes from the table alone and names every key, also those at their defaults. Comments
// and unknown keys of a config.ini read earlier are not carried into it.
std::string buildSettingsText(const Editor& ed, bool& leftOut) {
    std::string text = kSettingsHeader;
    text += '\n';
    for (const SettingKey& k : keyTable()) appendSetting(text, k.name, valueText(ed, k, leftOut));
    return text;
}

} // namespace

// Follows the table's order and includes the names of the service keys, whose values settingValue
// does not give.
const std::vector<std::string>& settingKeys() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> v;
        for (const SettingKey& k : keyTable()) v.emplace_back(k.name);
        return v;
    }();
    return names;
}

// Nothing is escaped: a line break in the value would end the setting early, so the caller removes
// them first. An "=" in the value does no harm, since applySettings splits at the first one only.
void appendSetting(std::string& text, const std::string& key, const std::string& value) {
    text += key;
    text += '=';
    text += value;
    text += '\n';
}

std::string formatSettingNumber(double value) {
    char buf[64];
    // Ten significant digits, with a point as the decimal mark whatever the locale: 0.1 gives
    // "0.1", a third gives "0.3333333333" and 1e10 gives "1e+10". A value with more digits comes
    // back rounded.
    auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 10);
    return r.ec == std::errc() ? std::string(buf, r.ptr) : std::string("0");
}

double settingNumber(std::string_view s) {
    double v = leadingNumber(s);
    // Keeps infinities and NaN out of the settings: NaN would pass through std::clamp, and
    // converting it to an integer is undefined.
    return std::isfinite(v) ? v : 0;
}

namespace {

// An exact match, case included; null for an unknown key. The pointer goes into the static table
// and so stays valid.
const SettingKey* findKey(std::string_view key) {
    for (const SettingKey& k : keyTable())
        if (key == k.name) return &k;
    return nullptr;
}

} // namespace

// Works the range out of the row's test and clamp. gridUnit gives more than 0 with no upper end;
// panelW starts the same way, then its clamp puts 200 in place of the excluded 0, giving 200 to
// 420. False for unknown keys, switches, texts and keys with special handling.
bool settingRange(std::string_view key, SettingRange& range) {
    for (const SettingKey& k : keyTable()) {
        if (key != k.name) continue;
        const bool whole = std::holds_alternative<int32_t UserSettings::*>(k.target);
        if (!whole && !std::holds_alternative<double UserSettings::*>(k.target) &&
            !std::holds_alternative<double*>(k.target))
            return false;
        if (k.special != Special::None) return false;
        double floorOf = -kInf;
        bool excluded = false;
        switch (k.test) {
        case Test::Positive: floorOf = 0, excluded = true; break;
        case Test::NonNegative: floorOf = 0; break;
        case Test::AtLeastOne: floorOf = 1; break;
        case Test::AtLeastTwo: floorOf = 2; break;
        case Test::Any: break;
        }
        // A clamp's lower end above the test's floor is the lowest value taken.
        if (k.lo > floorOf) floorOf = k.lo, excluded = false;
        // An end without a limit comes out as an infinity, which the caller must be ready for:
        // scaleDef gives 1 to infinity, whole.
        range = {floorOf, k.hi, excluded, whole};
        return whole || floorOf > -kInf || k.hi < kInf;
    }
    return false;
}

// True says that the key exists, not that the value was taken: the refusal's text is dropped. What
// applySettings refreshes at its end, such as the accent colour and the user aliases, is left to
// the caller.
bool storeSetting(Editor& ed, std::string_view key, const std::string& value) {
    const SettingKey* k = findKey(key);
    if (!k) return false;
    applyValue(ed, *k, value);
    return true;
}

// Gives the text a save would write, clean screen included. An unknown key and a service key both
// give an empty string.
std::string settingValue(const Editor& ed, std::string_view key) {
    const SettingKey* k = findKey(key);
    if (!k || k->special == Special::Secret) return {};
    // Only service keys can set this, and they have returned above.
    bool leftOut = false;
    return valueText(ed, *k, leftOut);
}

// An index out of range takes the nearest end: 7 gives the last colour, -1 the first. The clamp's
// upper end must follow the length of the array.
uint32_t accentColorOf(int32_t accent) {
    static const uint32_t colors[5] = {rgba(45, 140, 235), rgba(0, 170, 120), rgba(235, 130, 40), rgba(150, 110, 240),
                                       rgba(220, 70, 90)};
    return colors[std::clamp(accent, 0, 4)];
}

// The text a save would write, with service keys in protected form or empty. It does not tell when
// one was left out; saveSettings builds the text itself for that.
std::string Editor::settingsText() const {
    bool leftOut = false;
    return buildSettingsText(*this, leftOut);
}

// Keys the text does not name keep their present values, and of a key given twice the last value
// taken stands. A refused line does not stop the rest: refusals are gathered and shown once all
// settings are in place.
void Editor::applySettings(const std::string& text) {
    std::string_view all = text;
    if (all.substr(0, 3) == "\xEF\xBB\xBF") all.remove_prefix(3); // a byte-order mark left by an editor
    size_t start = 0;
    int64_t lineNumber = 0;
    std::vector<std::string> refused;
    // When the text ends in a line break, start reaches all.size(); that last pass sees an empty
    // line and leaves by the break below.
    while (start <= all.size()) {
        // Blank lines and comments count too, so that the number in a warning matches the one a
        // text editor shows.
        ++lineNumber;
        size_t end = all.find('\n', start);
        std::string_view line = all.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        // CR LF ends a line as LF does; no value ends in CR, so whatever was read is written back
        // as it will read again (an editor that doubled the CRs leaves more than one).
        while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        size_t eq = line.find('=');
        // Lines without "=" and keys not in the table are passed over without a warning. The key
        // is not trimmed: " snap=1" matches nothing.
        if (!line.empty() && line[0] != '#' && eq != std::string_view::npos) {
            std::string_view key = line.substr(0, eq);
            for (const SettingKey& k : keyTable())
                if (key == k.name) {
                    if (std::string why = applyValue(*this, k, std::string(line.substr(eq + 1))); !why.empty())
                        refused.push_back("config.ini: linha " + std::to_string(lineNumber) + ": " + why);
                    break;
                }
        }
        if (end == std::string_view::npos) break;
        start = end + 1;
    }

    // What depends on the settings is brought up to date once, after the last line, when all the
    // values it may read are in.
    updateTopBand();
    fitCommandRows();
    layout.accentColor = accentColorOf(accent);
    editorHooks().setUserAliases(aliases);
    // Ortho wins when both are on. Decided after the loop, so that the order of the two lines in
    // the file makes no difference.
    if (ortho) polar = false;
    // The list may be another one now; recentMissing must have one entry for each of its files.
    checkRecentFiles();
    for (const std::string& line : refused) warn(line);
}

// With no host, no path or no file that opens, as on a first start, the settings stay as they are
// and nothing is said.
void Editor::loadSettings() {
    if (!host) return;
    std::string path = host->configPath();
    if (path.empty()) return;
    std::ifstream in;
    if (!openForReading(path, in)) return;
    std::string error;
    // Keys are taken one by one: running out of memory half-way keeps those read and says so.
    readWithinMemory(
        error, [] { return std::string("; config.ini: "); },
        [&] {
            std::string text;
            char chunk[65536];
            // Goes by gcount and not by the stream's state: the last read, shorter than the chunk,
            // sets the fail bit but still brings its bytes.
            while (text.size() < kMaxSettingsBytes && in.read(chunk, sizeof chunk).gcount() > 0)
                text.append(chunk, size_t(in.gcount()));
            if (text.size() > kMaxSettingsBytes) text.resize(kMaxSettingsBytes);
            applySettings(text);
            return true;
        });
    if (!error.empty()) warn(error);
}

// False when there is no host, no path or the write fails. A service key left out does not make it
// fail, since everything else was saved.
bool Editor::saveSettings() {
    if (!host) return false;
    std::string path = host->configPath();
    if (path.empty()) return false;
    bool leftOut = false;
    std::string text = buildSettingsText(*this, leftOut);

    // Written beside the old file and renamed over it: a crash while writing leaves the
    // previous config.ini whole.
    std::string error;
    if (!writeFileAtomically(path, text, error)) return false;
    // Said only after a write that succeeded, and once: the flag stays set, so later saves do not
    // repeat it.
    if (leftOut && !keysLeftOutReported) {
        keysLeftOutReported = true;
        warn("; Chaves de servico nao gravadas em config.ini: sem protecao de dados do usuario nesta plataforma.");
    }
    return true;
}

// Takes the defaults from a new Editor, written out as text and read back by applySettings, so
// that a reset makes the same refreshes as a load. Members without a key in the table, such as
// matchFlags, are not touched.
void Editor::resetSettings() {
    // This value belongs to the process, not to an Editor: the text below is built from its
    // current state, so it has to be set first.
    processState().accentsEnabled = true;
    std::string factory;
    {
        Editor fresh;
        factory = fresh.settingsText();
    }
    // The service settings survive the reset as they are in memory.
    int32_t provider = aiProvider;
    // Copies are needed because the factory text names these keys too, and applying it overwrites
    // the members.
    std::string key = aiKey, model = aiModel, url = aiUrl;
    std::string google = bmGoogleKey, bing = bmBingKey, azure = bmAzureKey, tiles = bmUrl;
    // readSecret drops the sealed text of each service key it reads, also when the value is empty.
    // Without this copy the next save would write those keys empty.
    auto kept = sealedKeysKept;
    applySettings(factory);
    // Put back after applySettings, which has just overwritten them, and before saveSettings,
    // which would otherwise store the factory values.
    aiProvider = provider;
    aiKey = std::move(key);
    aiModel = std::move(model);
    aiUrl = std::move(url);
    bmGoogleKey = std::move(google);
    bmBingKey = std::move(bing);
    bmAzureKey = std::move(azure);
    bmUrl = std::move(tiles);
    sealedKeysKept = std::move(kept);

    makeCurrent();
    saveSettings();
    markChanged(Change::Shown);
}

} // namespace kz
