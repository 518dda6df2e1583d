#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// config.ini: the header line, then one key=value line per setting in a fixed order. The
// settings themselves are members of kz::UserSettings (settings.h), a base of kz::Editor, except
// three program-wide values kept in kz::ProcessState: "acentos", "station" and "desenhos2d3d".
namespace kz {

class Editor;

inline constexpr const char* kSettingsHeader = "# Gardelmoran 3D - configuracoes (gerado automaticamente)";

// Marks a service key written protected: the prefix, then the protected bytes in base64.
// No plain key begins with "@".
inline constexpr std::string_view kProtectedKeyPrefix = "@prot1:";

// The keys in the order they are written.
const std::vector<std::string>& settingKeys();

// Appends key, "=", the value and a line feed.
void appendSetting(std::string& text, const std::string& key, const std::string& value);
// "%.10g" in the C locale, the same digits on every platform.
std::string formatSettingNumber(double value);
// The longest leading decimal number of a value, blanks before it skipped, as C's atof reads
// it but never "nan", "inf" or a hexadecimal number; 0 when there is none or it overflows.
double settingNumber(std::string_view value);

// Stores a value text into the setting of a key exactly as reading config.ini does: the key's
// test, clamp and special handling apply (a list of angles with a piece that is no angle leaves
// the setting as it was). False for a key that is not in the table.
bool storeSetting(Editor& ed, std::string_view key, const std::string& value);
// The value text config.ini would hold for a key; empty for a service key or an unknown key.
std::string settingValue(const Editor& ed, std::string_view key);

// The values a number setting takes from a person: what passes its key's test and lies inside its
// clamp (config.ini moves a value it reads into the clamp; a dialog refuses one outside), and
// whether the setting is a whole number. False for a key that is no number setting or takes any
// number.
struct SettingRange {
    double low = 0, high = 0;
    bool lowExcluded = false; // above low ("maior que 0")
    bool whole = false;
};
bool settingRange(std::string_view key, SettingRange& range);

// Accent colour word of the "accent" setting: blue, green, orange, purple, red (clamped 0..4).
uint32_t accentColorOf(int32_t accent);

} // namespace kz
