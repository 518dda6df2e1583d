/*
 * Builds dialog fields, checks what the user typed in them and reads their values back. A number
 * field remembers both the number it was made from and the text shown for it, so an untouched
 * field gives back the exact number and not its rounded text. Range methods return a changed copy
 * and can be chained; takes decides whether a value fits, and fieldRefusal turns a misfit into a
 * message using rangeText. Name fields keep a stored name beside the shown one in the same way.
 */
#include "core/commands/api/dialog.h"

#include <cmath>
#include <stdexcept>
#include <utility>

#include "core/document/model/record_names.h"
#include "core/document/text/number_text.h"
#include "core/document/text/text.h"
#include "core/host/host.h"
#include "core/document/text/typed_values.h"

namespace kz {

double Dialog::numberAt(size_t i, double fallback) const {
    if (i >= fields.size()) return fallback;
    const DialogField& f = fields[i];
    // Text that still equals madeText was not changed, so the full number is returned: 1.23456
    // shown with two decimals comes back as 1.23456. The range is not checked here.
    if (f.kind == DialogField::kNumber && std::isfinite(f.madeFrom) && f.value == f.madeText) return f.madeFrom;
    double v = 0;
    return parseNum(f.value, v) ? v : fallback;
}

int32_t Dialog::markBadNumbers() {
    int32_t first = -1;
    for (size_t i = 0; i < fields.size(); ++i) {
        DialogField& f = fields[i];
        if (f.kind != DialogField::kNumber && !f.angles) continue;
        // Set on every checked field, not just the first bad one, so a mark left by an earlier
        // check is cleared once the text is right.
        f.invalid = !fieldRefusal(f).empty();
        if (f.invalid && first < 0) first = int32_t(i);
    }
    return first;
}

namespace {

// The field as it came, unless its text is the rounded one kz::numberField made of a number its
// range takes and that text reads outside the range: then the number with every figure, so that
// OK never refuses a value the user did not touch ("0,001" where 2 decimals read "0").
DialogField keptInRange(DialogField f) {
    double shown = 0;
    if (f.kind != DialogField::kNumber || std::isnan(f.madeFrom) || f.value != f.madeText) return f;
    // Nothing is done when the shown text already fits, or when the number itself is out of range
    // and more figures could not help.
    if ((parseNum(f.value, shown) && f.takes(shown)) || !f.takes(f.madeFrom)) return f;
    const std::string full = withDecimalComma(significantText(f.madeFrom, 12));
    // Both texts change together, or the field would look edited and numberAt would parse the text
    // instead of returning madeFrom. With below(100), 99.996 rounded to read 100 becomes "99,996".
    if (parseNum(full, shown) && f.takes(shown)) f.value = f.madeText = full;
    return f;
}

} // namespace

// Replaces both limits and the whole-number rule, but leaves the two rules about zero as they
// were.
DialogField DialogField::within(double lowest, double highest, bool wholeOnly) const {
    DialogField f = *this;
    f.low = lowest;
    f.high = highest;
    f.lowExcluded = f.highExcluded = false;
    f.whole = wholeOnly;
    return keptInRange(f);
}

DialogField DialogField::above(double lowest, double highest) const {
    DialogField f = *this;
    f.low = lowest;
    f.high = highest;
    f.lowExcluded = true;
    f.highExcluded = false;
    f.whole = false;
    return keptInRange(f);
}

// Changes only the upper limit, so it has to follow above or within in a chain, as both of those
// overwrite that limit. A lower limit of 0 set by above, followed by below(100), takes values
// strictly between 0 and 100.
DialogField DialogField::below(double top) const {
    DialogField f = *this;
    f.high = top;
    f.highExcluded = true;
    return keptInRange(f);
}

// Lets 0 through beside the range: within 10 to 50, it adds 0 but still refuses 5.
DialogField DialogField::orZero() const {
    DialogField f = *this;
    f.zeroToo = true;
    return keptInRange(f);
}

DialogField DialogField::notZero() const {
    DialogField f = *this;
    f.zeroRefused = true;
    return keptInRange(f);
}

namespace {

// Whether v is within the field's range proper, 0 besides it left out.
bool inRange(const DialogField& f, double v) {
    // Refuses NaN and infinity even when the range has no limits.
    if (!std::isfinite(v) || (f.zeroRefused && v == 0)) return false;
    if (f.lowExcluded ? !(v > f.low) : !(v >= f.low)) return false;
    if (f.highExcluded ? !(v < f.high) : !(v <= f.high)) return false;
    return !f.whole || v == std::floor(v);
}

// Whether the range proper would hold 0, were 0 not refused in it.
bool inRangeButZero(const DialogField& f) {
    // Works on a copy with the refusal lifted, so rangeText can tell whether "diferente de 0" adds
    // anything to the limits.
    DialogField open = f;
    open.zeroRefused = false;
    return inRange(open, 0);
}

} // namespace

// zeroToo is tested first, so it wins over the limits and over zeroRefused.
bool DialogField::takes(double v) const { return (zeroToo && v == 0) || inRange(*this, v); }

std::string DialogField::rangeText() const {
    // Every figure the range holds, never rounded to another (0,0001 is no "0").
    // Grouped by a space: the user types beside it, and a typed "10.000" reads as ten.
    const auto n = [](double v) { return groupedFigureText(v, 12, ' '); };
    // An infinite limit counts as no limit and is left out of the text.
    const bool bottom = low > -HUGE_VAL, top = high < HUGE_VAL;
    const std::string upTo = highExcluded ? "menor que " : "até ";
    // Zero is named apart only when the range proper lacks it: 10 to 50 with orZero reads "0 ou de
    // 10 a 50".
    std::string text = zeroToo && !inRange(*this, 0) ? "0 ou " : "";
    if (whole) text += "inteiro ";
    if (lowExcluded) text += "maior que " + n(low) + (top ? " e " + upTo + n(high) : "");
    else if (bottom && top) text += highExcluded ? "de " + n(low) + " ou mais e menor que " + n(high)
                                                 : "de " + n(low) + " a " + n(high);
    else if (bottom) text += "de " + n(low) + " ou mais";
    else if (top) text += upTo + n(high);
    else if (zeroRefused) return text + "diferente de 0";
    else text += "qualquer";
    // Adds the exception only where the limits would admit 0; "maior que 0" needs no such note.
    if (zeroRefused && inRangeButZero(*this)) text += ", diferente de 0";
    return text;
}

// An empty result means the field is accepted. When typed is given it receives the whole text, or
// just the offending entry of an angle list.
std::string fieldRefusal(const DialogField& f, std::string* typed) {
    if (typed) *typed = f.value;
    if (f.angles) {
        std::vector<double> degrees;
        std::string bad;
        if (parseAngleList(f.value, degrees, bad)) return {};
        if (typed) *typed = bad;
        return "Valor invalido em \"" + f.label + "\": \"" + bad + "\" não é um ângulo.";
    }
    // An empty number field is accepted here; numberAt then yields the caller's fallback if the
    // text does not parse.
    if (f.kind != DialogField::kNumber || f.value.empty()) return {};
    double v = 0;
    if (!parseNum(f.value, v)) return "Valor invalido em \"" + f.label + "\": \"" + f.value + "\" nao e um numero.";
    if (f.hasRange() && !f.takes(v))
        return "Valor fora do intervalo em \"" + f.label + "\": " + f.value + " (" + f.rangeText() + ").";
    return {};
}

std::string formOutputPath(Host* host, const DialogField* field, const std::string& title, const std::string& filter,
                           const std::string& extension, const std::string& proposed) {
    const std::string named = field ? trim(field->value) : std::string();
    // A typed path wins over the dialog. Without a host or its file dialogs the result is the
    // trimmed text, which may be empty.
    if (!named.empty() || !host || !host->hasFileDialogs()) return named;
    return host->saveFileDialog(title, filter, extension, proposed);
}

// Gives 0 for a missing field or a value that matches no option, so the caller cannot tell these
// from the first option.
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
    DialogField f = makeField(DialogField::kNumber, label, commaNumberText(v, decimals), hint);
    // Together these two let later code see whether the user changed the text.
    f.madeFrom = v;
    f.madeText = f.value;
    return f;
}

DialogField textField(const std::string& label, const std::string& value, const std::string& hint) {
    return makeField(DialogField::kText, label, value, hint);
}

DialogField nameField(const std::string& label, const std::string& stored, const std::string& hint) {
    DialogField f = makeField(DialogField::kText, label, {}, hint);
    setNameField(f, stored);
    return f;
}

void setNameField(DialogField& field, const std::string& stored) {
    field.stored = stored;
    field.value = shownName(stored);
}

std::string nameTyped(const DialogField& field) {
    // While the text is still the shown form, the stored name is returned, so opening and
    // confirming a dialog does not rename the record.
    return !field.stored.empty() && field.value == shownName(field.stored) ? field.stored : field.value;
}

// current is not checked against the options; if it is not among them, choiceAt reads the field as
// the first option.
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

// An action that matches no prefix counts as reaching the drawing, so a new action that touches
// only the dialog must be listed here.
bool dialogActionReachesDrawing(const Dialog& top, const std::string& action) {
    // Prefixes of the actions that change the dialog's record only (or mark what they change).
    static const char* const kOwnRecord[] = {"dlg:cancel", "dlg:close",   "dlg:f:",    "dlg:ch:",     "dlg:dd:",
                                             "dlg:color:", "dlg:browse:", "dlg:tab:",  "dlg:setall:", "dlg:lipg:",
                                             "dlg:osm",    "dlg:lrow:",   "dlg:lcur:", "dlg:lon:",    "dlg:lcol:",
                                             "dlg:llw:",   "dlg:lnew",    "dlg:ldel",  "dlg:lsetcur", "dlg:lallon",
                                             "dlg:ttab:",  "dlg:trow:",   "dlg:tc:",   "dlg:thsb",    "dlg:tcolrs:"};
    // rfind with position 0 tests the start of the text alone. An entry without a final colon also
    // matches longer actions that begin with it.
    for (const char* prefix : kOwnRecord)
        if (action.rfind(prefix, 0) == 0) return false;
    // A pick in a popup that a field opened: the field's value, as "dlg:ch:" sets it.
    if (top.picksIntoForm && (action.rfind("dlg:li:", 0) == 0 || action.rfind("dlg:aci:", 0) == 0)) return false;
    return true;
}

std::vector<std::string> stringList(const char* const* first, const char* const* last) {
    std::vector<std::string> out;
    for (; first != last; ++first) {
        // Building a std::string from a null pointer is undefined, so a null entry throws instead.
        // An empty range gives an empty list.
        if (!*first) throw std::logic_error("basic_string: construction from null is not valid");
        out.emplace_back(*first);
    }
    return out;
}

} // namespace kz
