/*
 * A dialog that edits a copy of the loaded queue's settings. The copy is taken in the constructor,
 * the controls are refreshed from it by UpdateStatus, user changes go into it through the two
 * notification handlers, and OnEndDialog writes it back on OK. m_bUpdating is set while the code
 * changes controls, so the handlers ignore the notifications that this raises.
 */
#include "gui/windows/DlgAdvance.h"

#include "core/dialog/DialogInfo.h"
#include "core/kinsoku/KinsokuIds.h"
#include "core/kinsoku/KinsokuList.h"
#include "core/model/SpcFixedAnswers.h"
#include "core/model/SpcIds.h"
#include "core/printerinfo/PrinterInfo.h"
#include "gui/windows/MainWin.h"
#include "gui/windows/TableRows.h"
#include "gui/widgets/xButton.h"
#include "gui/widgets/xDialogResults.h"
#include "gui/widgets/xLabel.h"
#include "gui/widgets/xLayout.h"
#include "gui/widgets/xList.h"
#include "gui/windows/WindowSupport.h"

#include <cstring>

namespace {

// This is the nonzero value stored in the dialog's WORD flags; 0 is the unset value.
constexpr WORD kUpdating = 0xFFFF;
// SPCID_PRINTFEATURES flag: the copies may be made by the driver.

constexpr unsigned kTableBorder = 6;

CKinsokuList* LoadedConstraints()
{
    tagDIALOGINFO* pInfo = LoadedDialogInfo();
    return pInfo != nullptr ? pInfo->pKinsokuList : nullptr;
}

}  // namespace

CDlgAdvance::CDlgAdvance(xWidget* pParent) : xDialog(pParent)
{
    SetTitle(UiText(IDS_ADVANCE_SECTION, IDS_ADVANCE_TITLE));
    AddButton(GTK_STOCK_OK, IDOK);
    AddButton(GTK_STOCK_CANCEL, IDCANCEL);
    SetDefaultResponse(IDCANCEL);

    // The guard is held while controls are built, so their notifications cannot reach the handlers
    // before the dialog is ready.
    m_bUpdating = kUpdating;
    tagDIALOGINFO* pInfo = LoadedDialogInfo();
    if (pInfo != nullptr) {
        std::memcpy(&m_dm, &pInfo->psdm, sizeof(m_dm));
    } else {
        std::memset(&m_dm, 0, sizeof(m_dm));
    }

    m_pCopiesLabel = new xLabel(UiText(IDS_ADVANCE_SECTION, IDS_ADVANCE_COPIES), this, -1, 0.0f, 0.5f);
    m_pCopiesCombo = new xComboBox(this, IDC_ADVANCE_COPIES);
    m_pBlankPagesCheck =
        new xCheckBox(this, IDC_ADVANCE_BLANK_PAGES, UiText(IDS_ADVANCE_SECTION, IDS_ADVANCE_BLANK_PAGES));

    // The copies label and combo box, then the check box.
    xTable* pTable = new xTable(1, 2, 0, nullptr, -1);
    pTable->SetBorderWidth(kTableBorder);
    TableRows rows(pTable, 2);
    rows.Field(m_pCopiesLabel, m_pCopiesCombo, TableRows::Width::Natural);
    rows.Across(m_pBlankPagesCheck);
    GetContentBox()->PackStart(pTable, -1, -1, 0);
    delete pTable;
    m_bUpdating = 0;
}

CDlgAdvance::~CDlgAdvance()
{
    delete m_pCopiesLabel;
    m_pCopiesLabel = nullptr;
    delete m_pCopiesCombo;
    m_pCopiesCombo = nullptr;
    delete m_pBlankPagesCheck;
    m_pBlankPagesCheck = nullptr;
}

void CDlgAdvance::OnInitDialog()
{
    m_bUpdating = kUpdating;
    // The copies combo is hidden unless the model's first feature record has the driver-copies
    // flag.
    m_bShowCopies = 0;
    tagDIALOGINFO* pInfo = LoadedDialogInfo();
    if (pInfo != nullptr) {
        CPrinterInfo features(&pInfo->mh, SPCID_PRINTFEATURES, 0, 1);
        const tagFEATURERECORD* pFeatures = features.First<tagFEATURERECORD>();
        if (pFeatures != nullptr && (pFeatures->dwFlags & SPC_FEATURE_DRIVER_COPIES) != 0) {
            m_bShowCopies = kUpdating;
            tagVALUELIST* pList = pInfo->pKinsokuList != nullptr
                                      ? pInfo->pKinsokuList->GetValueList(KINSOKU_ITEM_COPIES_BY_DRIVER)
                                      : nullptr;
            // The rows come from the constraint list's value list for driver copies, which is NULL
            // without a list; no naming, picture or mapping callbacks are given.
            GetMainWindow()->FillComboFromList(m_pCopiesCombo, pList, nullptr, nullptr, nullptr, nullptr);
        }
    }
    m_bShowBlankPages = (m_dm.priv.dmFieldsExtra1 & DMX1_SKIP_BLANK) != 0 ? 0xFFFF : 0;
    // The label stays even when its combo box is not offered.
    m_pCopiesCombo->Show(m_bShowCopies);
    m_pBlankPagesCheck->Show(m_bShowBlankPages);
    m_bUpdating = 0;
    SetResizable(0);
    UpdateStatus();
}

void CDlgAdvance::UpdateStatus()
{
    m_bUpdating = kUpdating;
    // When no row carries the current value, SelectItemData clears the combo's selection.
    m_pCopiesCombo->SelectItemData(RowData(m_dm.priv.dmCopiesByDriver));
    // The check box is the inverse of the skip setting: dmSkipBlankPages 0 shows it checked, and 1
    // shows it unchecked.
    m_pBlankPagesCheck->SetCheck(m_dm.priv.dmSkipBlankPages == 0 ? 1 : 0);

    // The constraint list is asked as it stands: the dialog does not run it over its copy.
    CKinsokuList* pList = LoadedConstraints();
    const bool bEitherForbidden = pList != nullptr && (pList->IsValueDisabled(KINSOKU_ITEM_SKIP_BLANK, 0) != 0 ||
                                                       pList->IsValueDisabled(KINSOKU_ITEM_SKIP_BLANK, 1) != 0);
    // The check box is enabled only when it is shown and the constraint list forbids neither value
    // 0 nor value 1.
    m_pBlankPagesCheck->Enable(!bEitherForbidden && m_bShowBlankPages != 0 ? 1 : 0);
    m_bUpdating = 0;
}

void CDlgAdvance::OnNofitySelectChanged(int nID)
{
    // Notifications raised while the code updates controls, from other controls, or with nothing
    // selected are ignored.
    if (m_bUpdating != 0 || nID != IDC_ADVANCE_COPIES || m_pCopiesCombo->GetCurSel() < 0) {
        return;
    }
    // The row's item data is mapped back to a value through RowValue and truncated to a WORD.
    m_dm.priv.dmCopiesByDriver = static_cast<WORD>(RowValue(m_pCopiesCombo->GetCurSelData()));
    UpdateStatus();
}

void CDlgAdvance::OnNofityBtnClicked(int nID)
{
    if (m_bUpdating != 0 || nID != IDC_ADVANCE_BLANK_PAGES) {
        return;
    }
    // Checked stores 0 and unchecked stores 1, matching UpdateStatus.
    m_dm.priv.dmSkipBlankPages = m_pBlankPagesCheck->GetCheck() != 0 ? 0 : 1;
    UpdateStatus();
}

void CDlgAdvance::OnEndDialog(int nResult)
{
    tagDIALOGINFO* pInfo = LoadedDialogInfo();
    if (nResult != IDOK || pInfo == nullptr) {
        return;
    }
    // The whole copy overwrites the loaded settings only on IDOK with a loaded dialog info; any
    // other result discards the edits.
    std::memcpy(&pInfo->psdm, &m_dm, sizeof(m_dm));
}
