// The steps the page-layout dialogs share: each edits a copy of the loaded queue's working
// settings, has OK and Cancel, an output-paper row and writes the copy back whole on OK.
#pragma once

#include "core/WinTypes.h"
#include "core/settings/DevMode.h"

class xBox;
class xComboBox;
class xDialog;
class xLabel;
class xWidget;

// The border around a dialog's table and around the toggles inside its frames.
constexpr unsigned int kLayoutBorder = 6;

// The start of a layout dialog's construction: its title (id 0 of its text section), OK and
// Cancel with Cancel the default response, and pdm a copy of the loaded queue's working settings
// (zeros when no queue is loaded).
void StartLayoutDialog(xDialog* pDialog, WORD wSection, DRVDEVMODE* pdm);

// The output-paper row's label, the text IDS_OUTPUT_PAPER of the dialog's section.
xLabel* NewOutputPaperLabel(WORD wSection, xWidget* pOwner);

// A spin button with its range label after it, in a horizontal box for a table's control column
// (no border of its own: the spin lines up with the controls above and below it). The caller
// deletes the wrapper once the box is packed.
xBox* NewSpinWithRange(xWidget* pSpin, xWidget* pRange);

// The output-paper combo filled with the loaded queue's papers for pdm (in output mode when
// bOutputMode is nonzero); nothing without a main window.
void FillOutputPaperCombo(xComboBox* pCombo, DRVDEVMODE* pdm, int bOutputMode);
// The selected output paper into pdm; the combo's row of pdm's output paper selected.
void ReadOutputPaper(xComboBox* pCombo, DRVDEVMODE* pdm);
void ShowOutputPaper(xComboBox* pCombo, const DRVDEVMODE& dm);

// The end of a layout dialog: on OK (true) all 1232 bytes of dm over the loaded queue's working
// settings (nothing when none is loaded); false, and nothing written, for any other result.
bool WriteBackOnOk(int nResult, const DRVDEVMODE& dm);
