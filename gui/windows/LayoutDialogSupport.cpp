/*
 * Holds the steps the page-layout dialogs share for setting up, for the output-paper row and for
 * ending. Each step works on the settings record in the loaded queue's dialog info or on the
 * dialog's copy of it.
 */
#include "gui/windows/LayoutDialogSupport.h"

#include "core/dialog/DialogInfo.h"
#include "gui/windows/MainWin.h"
#include "gui/widgets/xLabel.h"
#include "gui/widgets/xDialog.h"
#include "gui/widgets/xDialogResults.h"
#include "gui/widgets/xLayout.h"
#include "gui/widgets/xList.h"
#include "gui/windows/WindowSupport.h"

#include <cstring>

namespace {

// The output-paper label's text id, the same in every layout dialog's section.
constexpr WORD IDS_OUTPUT_PAPER = 672;

}  // namespace

void StartLayoutDialog(xDialog* pDialog, WORD wSection, DRVDEVMODE* pdm)
{
    pDialog->SetTitle(UiText(wSection, 0));
    pDialog->AddButton("gtk-ok", IDOK);
    pDialog->AddButton("gtk-cancel", IDCANCEL);
    // Cancel is the default, so a default activation never writes the copy back.
    pDialog->SetDefaultResponse(IDCANCEL);

    const tagDIALOGINFO* pInfo = LoadedDialogInfo();
    if (pInfo != nullptr) {
        // A whole-record copy: edits reach the working settings only through WriteBackOnOk.
        std::memcpy(pdm, &pInfo->psdm, sizeof(DRVDEVMODE));
    } else {
        std::memset(pdm, 0, sizeof(DRVDEVMODE));
    }
}

xLabel* NewOutputPaperLabel(WORD wSection, xWidget* pOwner)
{
    return NewFieldLabel(UiText(wSection, IDS_OUTPUT_PAPER), pOwner);
}

xBox* NewSpinWithRange(xWidget* pSpin, xWidget* pRange)
{
    auto* pBox = new xBox(XORIENT_HORIZONTAL, 0, 5);
    pBox->PackStart(pSpin, 0, 0, 0);
    pBox->PackStart(pRange, 0, 0, 0);
    return pBox;
}

void FillOutputPaperCombo(xComboBox* pCombo, DRVDEVMODE* pdm, int bOutputMode)
{
    if (CMainWin* pMain = GetMainWindow()) {
        pMain->FillPaperSizeCombo(pCombo, pdm, bOutputMode, 0);
    }
}

void ReadOutputPaper(xComboBox* pCombo, DRVDEVMODE* pdm)
{
    // The selected row's data is decoded by RowValue and narrowed to SHORT for the record.
    pdm->priv.dmOutputPaperSize = static_cast<SHORT>(RowValue(pCombo->GetCurSelData()));
}

void ShowOutputPaper(xComboBox* pCombo, const DRVDEVMODE& dm)
{
    pCombo->SelectItemData(RowData(dm.priv.dmOutputPaperSize));
}

bool WriteBackOnOk(int nResult, const DRVDEVMODE& dm)
{
    if (nResult != IDOK) {
        return false;
    }
    tagDIALOGINFO* pInfo = LoadedDialogInfo();
    if (pInfo != nullptr) {
        // The whole record is copied, so fields the dialog never touched are written back with the
        // values it copied at the start.
        std::memcpy(&pInfo->psdm, &dm, sizeof(DRVDEVMODE));
    }
    return true;
}
