#pragma once
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/geometry/base/vec.h"

namespace kz {

class Editor;
class Host;
class Painter;

// One field of a dialog. The value is always text: a number as typed or formatted, "1"/"0" for a
// check, the chosen option's text for a choice, the ACI index for a colour (below 1 automatic).
struct DialogField {
    enum Kind : int32_t {
        kNumber = 0,
        kText = 1,
        kChoice = 2,
        kCheck = 3,
        kHeading = 4,
        kFile = 5,
        kColor = 6,
        kInfo = 7,
        kButton = 8,
    };
    int32_t kind = kText;
    std::string label;
    std::string value;
    std::string hint;                 // tooltip of the field's input
    std::vector<std::string> options; // choice: the options; file: the first entry is the filter
    int32_t tab = 0;
    int32_t column = -1;   // -1 full width, 0 left half, 1 right half (checks only are halved)
    bool saveFile = false; // file field: browsing asks for a file to write
    bool picked = false;   // the save dialog gave the path
    bool masked = false;   // shown as one bullet per character
    bool raw = false;      // drawn without the interface's accent restoration
    bool invalid = false;  // a number field whose text was refused at the last confirmation: drawn marked
    std::string stored;    // name field: the record's name as stored, shown in value as kz::shownName shows it
    // A number field's range: a value outside it is refused at OK with the range and the field kept
    // for correction, never moved into it.
    double low = -HUGE_VAL, high = HUGE_VAL;
    bool lowExcluded = false;  // the value must be above low ("maior que 0")
    bool highExcluded = false; // the value must be below high ("menor que 10 000 000 000")
    bool whole = false;        // whole numbers only
    bool zeroToo = false;      // 0 is taken besides the range (a field where 0 means "automatic")
    bool zeroRefused = false;  // 0 is refused inside the range (a scale, where a negative one mirrors)
    // The number a number field's text was made of by kz::numberField, and that text: a range
    // given to the field then shows the number with every figure where that text, rounded to the
    // field's decimals, would fall outside a range the number itself lies in.
    double madeFrom = NAN;
    std::string madeText;

    // Each of these gives the field the range and keeps a text it was made with in it (madeFrom).
    // This field taking only values from low to high, whole numbers only with `wholeOnly`.
    DialogField within(double lowest, double highest, bool wholeOnly = false) const;
    // This field taking only values above low, up to high.
    DialogField above(double lowest, double highest = HUGE_VAL) const;
    // This field's range with its top excluded: only values below `top` are taken.
    DialogField below(double top) const;
    // This field's range with 0 taken besides it.
    DialogField orZero() const;
    // This field's range with 0 refused inside it.
    DialogField notZero() const;
    bool hasRange() const {
        return lowExcluded || highExcluded || whole || zeroRefused || low > -HUGE_VAL || high < HUGE_VAL;
    }
    // The range as a person reads it, its figures by kz::groupedFigureText: "de 1 a 60", "inteiro
    // de 0 a 6", "maior que 0", "maior que 0 e até 40", "maior que 0 e menor que 10 000 000 000",
    // "de 0 ou mais", "até 100", "menor que 10 000 000 000", "0 ou de 0,005 a 10 000 000", "diferente de 0".
    std::string rangeText() const;
    // Whether the number fits the range.
    bool takes(double v) const;
    bool angles = false; // a text field of angles parted by ";" or blanks (kz::parseAngleList), refused as a number is
};

// What a field's text says at OK, as the line that refuses it: empty when it is no number field,
// is empty (left to its command) or holds a number its range takes, or is a field of angles whose
// every piece reads; else "Valor invalido em \"label\": \"text\" nao e um numero.", "Valor fora
// do intervalo em \"label\": text (range)." or "Valor invalido em \"label\": \"piece\" não é um
// ângulo.". typed, when given, receives what of the user's text the line quotes.
std::string fieldRefusal(const DialogField& field, std::string* typed = nullptr);

// One of the program's own dialogs or popups, owned by the editor's dialog stack (the last one is
// on top). Callbacks receive the dialog as an argument and never capture a pointer to it.
struct Dialog {
    int32_t kind = 0; // 0 form, 1 layer manager, 2 colour picker, 3 list popup, 5 snap menu, 6 context menu, 7 table
    std::string title;
    std::string subtitle; // forms: one line under the title; colour picker: label of the choice 256
    std::string okLabel = "OK";
    std::string command;                  // whose icon stands in the title bar
    std::string cancelLabel = "Cancelar"; // empty hides the button
    std::vector<DialogField> fields;
    double width = 470;
    double x = 0, y = 0;
    double height = 0; // written by the renderer every frame
    double dragX = 0, dragY = 0;
    std::function<void(Editor&, Dialog&)> onOk;
    std::function<void(Editor&)> onClose;
    int32_t selected = -1;
    double scroll = 0;
    int32_t number = 7; // colour picker: current ACI index; form with a panel: its drawn line count
    bool allowByLayer = false;
    std::function<void(int)> onPick;
    std::vector<std::string> items;
    bool rawItems = true; // list popup: items are names, drawn as stored; false: the field's own options
    std::vector<std::string> tabs;
    int32_t currentTab = 0;
    std::vector<std::string> tabGroups;
    std::vector<int32_t> tabGroupOf;
    double anchorTop = -1; // list popup: top edge minus 1 of the widget it opened from; -1 none
    // List or colour popup opened from a field of the form below it (a drop-down, a colour
    // field): its pick sets that field's value alone, and the form's onChange, when it has one,
    // marks what it changes itself, as an inline choice does.
    bool picksIntoForm = false;
    bool showApply = false;
    bool sideTabs = false;
    bool laidOut = false;
    std::function<void(Editor&, Painter&, Dialog&, double, double, double, double)> preview;
    uint32_t previewFill = 0xFFFFFFFFu; // the preview panel's fill, set by the dialog before each call
    std::function<void(Editor&, Dialog&, int)> onChange;
    std::function<void(Editor&, Dialog&, int)> onEdit;
    double panelHeight = 0;
    std::function<void(Editor&, Painter&, Dialog&, double, double, double, double, bool)> panel;
    // A window that follows the mouse itself while it is on top (the spreadsheet window's column
    // and thumb drags): event 0 a move, 1 a release, 2 a wheel turn of delta notches; true when
    // it took the event, so that nothing else acts on it.
    std::function<bool(Editor&, Dialog&, int32_t event, Vec2 at, double delta)> onMouse;

    // Field i read as a number; the fallback when i is no field or its text is no number. A
    // number field whose text is still the one kz::numberField made gives the number it was made
    // of, every decimal kept: an OK that touched nothing never rounds a stored value to the
    // decimals the field shows.
    double numberAt(size_t i, double fallback) const;
    // Marks every number field whose text is no number or a number outside its range (an empty
    // one is left to its command), and every field of angles with a piece that is no angle, and
    // returns the first of them, -1 when all read.
    int32_t markBadNumbers();
    // Position of field i's value among its options; 0 when it is not among them.
    int32_t choiceAt(size_t i) const;
};

// Menus and popups float over the other dialogs and close when the user clicks elsewhere.
inline bool isPopup(const Dialog& d) { return d.kind == 3 || d.kind == 5 || d.kind == 6; }

// Whether a click with this action on a region of `top`, the dialog on top of the stack, can
// change what the drawing shows, so that the drawing's stored image must be drawn again: the one
// rule of what a dialog input reaches. The actions that only turn a page, focus, tick or choose
// in a field, pick in a popup opened from a field (a drop-down, a colour field), select a row,
// scroll, open a popup or close the dialog change its own record, or mark the drawing themselves
// where they change it (a layer's flag, a cell of a table, a field's callback); OK and Apply, a
// pick in any other list or colour popup, the context menu, the assistant, the spreadsheet
// window's toolbar and any other action run their owner's code and can. The dialog is drawn over
// the image or in its own window, never into it.
bool dialogActionReachesDrawing(const Dialog& top, const std::string& action);

// The value as a person reads and types it back (commaNumberText): a whole number without
// decimals ("1000"), another with at most 3 decimals after a decimal comma ("1,5").
DialogField numberField(const std::string& label, double v, const std::string& hint = {});
// At most `decimals` decimals; a negative count means 3.
DialogField numberField(const std::string& label, double v, int decimals, const std::string& hint);
DialogField textField(const std::string& label, const std::string& value, const std::string& hint = {});
// A text field holding the name of one of the drawing's records: shown as kz::shownName shows it
// everywhere ("Padrão" for the default style stored as "Padrao"), read back by nameTyped.
DialogField nameField(const std::string& label, const std::string& stored, const std::string& hint = {});
// Sets a name field to another record's name.
void setNameField(DialogField& field, const std::string& stored);
// The name a name field holds: the stored name while the field still shows it, else what the user
// typed, exactly as typed (blanks included).
std::string nameTyped(const DialogField& field);
DialogField choiceField(const std::string& label, std::vector<std::string> options, const std::string& current);
DialogField checkField(const std::string& label, bool on);
DialogField headingField(const std::string& label);
DialogField colorField(const std::string& label, int aci);
DialogField infoField(const std::string& label, const std::string& value);

// The file a form's output field names (blanks trimmed); only when it names none is the host's
// save dialog asked, once, proposing `proposed`. Empty when nothing was named or the user cancelled.
std::string formOutputPath(Host* host, const DialogField* field, const std::string& title, const std::string& filter,
                           const std::string& extension, const std::string& proposed);

// Option lists kept in static tables of C strings; a null entry throws std::logic_error.
std::vector<std::string> stringList(const char* const* first, const char* const* last);

} // namespace kz
