#pragma once

namespace kz {

class Editor;
struct Dialog;

// "Vazao de projeto (Metodo Racional)" over the remembered inputs; its "Calcular" runs
// runRationalMethod. The two check boxes start as "use the flow in MANNING" ticked and "write
// into the drawing" not ticked at every opening.
void openRationalDialog(Editor& editor);
// Reads the fields by position (a number that does not read keeps the stored value, except the
// intensity and the time of concentration, which become 0), prints the result lines, hands the
// flow to MANNING when field 12 is ticked and the lines to ESCREVERESULTADO when field 13 is.
// Without an intensity from any source only kRationalMissingInputs is printed; an area that is
// not positive, a negative intensity or a flow that is not positive only the refusal, and
// nothing is handed on.
void runRationalMethod(Editor& editor, const Dialog& dialog);

// "Dimensionamento hidraulico (Manning)" over the remembered inputs; its "Calcular" runs
// runManning. The check box "write into the drawing" starts unticked at every opening.
void openManningDialog(Editor& editor);
// Reads the section (0 when its text is none of the options) and the numbers by position (one
// that does not read keeps the stored value), bounds and stores them, prints manningReport's
// lines and hands them to ESCREVERESULTADO when field 8 is ticked. A design flow that is not
// positive is refused after the capacity lines, and nothing is handed on.
void runManning(Editor& editor, const Dialog& dialog);

// RACIONAL and MANNING: the dialog when dialogs are allowed; otherwise (a script, a "-" before
// the name, no window) the calculation runs at once on the remembered inputs, as "Calcular" on
// the unchanged dialog would.
void rationalCalculator(Editor& editor);
void manningCalculator(Editor& editor);

} // namespace kz
