#include "core/commands/api/dialog.h"

#include <cmath>
#include <stdexcept>
#include <utility>

#include "core/document/text/number_text.h"
#include "core/document/text/text.h"
#include "core/host/host.h"
#include "core/document/text/typed_values.h"

namespace kz {

double Dialog::numberAt(size_t i, double fallback) const {
    if (i >= fields.size()) return fallback;
    double v = 0;
    return parseNum(fields[i].value, v) ? v : fallback;
}

int32_t Dialog::markBadNumbers() {
    int32_t first = -1;
    for (size_t i = 0; i < fields.size(); ++i) {
        DialogField& f = fields[i];
        if (f.angles) {
            std::vector<double> degrees;
            std::string bad;
            f.invalid = !parseAngleList(f.value, degrees, bad);
        } else if (f.kind == DialogField::kNumber) {
            double v = 0;
            f.invalid = !f.value.empty() && !parseNum(f.value, v);
        } else {
            continue;
        }
        if (f.invalid && first < 0) first = int32_t(i);
    }
    return first;
}

std::string Dialog::refusalOf(size_t i) const {
    if (i >= fields.size()) return {};
    const DialogField& f = fields[i];
    if (f.angles) {
        std::vector<double> degrees;
        std::string bad;
        if (!parseAngleList(f.value, degrees, bad)) return "\"" + bad + "\" não é um ângulo";
    }
    return "\"" + f.value + "\" nao e um numero";
}

std::string formOutputPath(Host* host, const DialogField* field, const std::string& title, const std::string& filter,
                           const std::string& extension, const std::string& proposed) {
    const std::string named = field ? trim(field->value) : std::string();
    if (!named.empty() || !host || !host->hasFileDialogs()) return named;
    return host->saveFileDialog(title, filter, extension, proposed);
}

int32_t Dialog::choiceAt(size_t i) const {
    if (i >= fields.size()) return 0;
    const DialogField& f = fields[i];
    for (size_t k = 0; k < f.options.size(); ++k)
        if (f.options[k] == f.value) return int32_t(k);
    return 0;
}

namespace {

DialogField makeField(int32_t kind, const std::string& label, std::string value, const std::string& hint) {
    DialogField f;
    f.kind = kind;
    f.label = label;
    f.value = std::move(value);
    f.hint = hint;
    return f;
}

} // namespace

DialogField numberField(const std::string& label, double v, const std::string& hint) {
    return numberField(label, v, -1, hint);
}

DialogField numberField(const std::string& label, double v, int decimals, const std::string& hint) {
    return makeField(DialogField::kNumber, label, commaNumberText(v, decimals), hint);
}

DialogField textField(const std::string& label, const std::string& value, const std::string& hint) {
    return makeField(DialogField::kText, label, value, hint);
}

DialogField choiceField(const std::string& label, std::vector<std::string> options, const std::string& current) {
    DialogField f = makeField(DialogField::kChoice, label, current, {});
    f.options = std::move(options);
    return f;
}

DialogField checkField(const std::string& label, bool on) {
    return makeField(DialogField::kCheck, label, on ? "1" : "0", {});
}

DialogField headingField(const std::string& label) { return makeField(DialogField::kHeading, label, {}, {}); }

DialogField colorField(const std::string& label, int aci) {
    return makeField(DialogField::kColor, label, std::to_string(aci), {});
}

DialogField infoField(const std::string& label, const std::string& value) {
    return makeField(DialogField::kInfo, label, value, {});
}

bool dialogActionReachesDrawing(const Dialog& top, const std::string& action) {
    // Prefixes of the actions that change the dialog's record only (or mark what they change).
    static const char* const kOwnRecord[] = {"dlg:cancel", "dlg:close",   "dlg:f:",    "dlg:ch:",     "dlg:dd:",
                                             "dlg:color:", "dlg:browse:", "dlg:tab:",  "dlg:setall:", "dlg:lipg:",
                                             "dlg:osm",    "dlg:lrow:",   "dlg:lcur:", "dlg:lon:",    "dlg:lcol:",
                                             "dlg:llw:",   "dlg:lnew",    "dlg:ldel",  "dlg:lsetcur", "dlg:lallon",
                                             "dlg:ttab:",  "dlg:trow:",   "dlg:tc:",   "dlg:thsb",    "dlg:tcolrs:"};
    for (const char* prefix : kOwnRecord)
        if (action.rfind(prefix, 0) == 0) return false;
    // A pick in a popup that a field opened: the field's value, as "dlg:ch:" sets it.
    if (top.picksIntoForm && (action.rfind("dlg:li:", 0) == 0 || action.rfind("dlg:aci:", 0) == 0)) return false;
    return true;
}

std::vector<std::string> stringList(const char* const* first, const char* const* last) {
    std::vector<std::string> out;
    for (; first != last; ++first) {
        if (!*first) throw std::logic_error("basic_string: construction from null is not valid");
        out.emplace_back(*first);
    }
    return out;
}

} // namespace kz
