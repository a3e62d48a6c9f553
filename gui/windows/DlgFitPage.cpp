/*
 * Runs the fit-to-page layout dialog over m_dm, a copy of the working settings that
 * StartLayoutDialog sets up, with the layout forced to fit. OnInitDialog makes the output paper
 * explicit and corrects it. UpdateStatus then shows the copy in the ratio check box, its picture
 * and the output paper combo. The click and selection handlers change the copy, and each skips
 * while an UpdatingGuard raises m_bUpdating during the dialog's own writes. OnEndDialog writes the
 * copy back on OK.
 */
#include "gui/windows/DlgFitPage.h"

#include "core/dialog/DialogInfo.h"
#include "core/dialog/TrackDM.h"
#include "core/printerinfo/PaperLookup.h"
#include "gui/windows/LayoutDialogSupport.h"
#include "gui/windows/MainWin.h"
#include "gui/windows/TableRows.h"
#include "core/settings/DevMode.h"
#include "gui/widgets/xButton.h"
#include "gui/widgets/xImage.h"
#include "gui/widgets/xLabel.h"
#include "gui/widgets/xLayout.h"
#include "gui/widgets/xList.h"
#include "gui/windows/WindowSupport.h"

namespace {

constexpr WORD kSection = 700;
constexpr WORD kStretch = 1;  // dmFittoPageRatio: 0 keeps the aspect ratio

enum : WORD {
    IDS_KEEP_RATIO = 711,
};

enum : int {
    IDI_FIT_STRETCHED = 2250,
    IDI_FIT_KEEPS_RATIO = 2251,
};

}  // namespace

CDlgFitPage::CDlgFitPage(xWidget* pParent) : xDialog(pParent)
{
    // Raised for all of construction, so notifications from creating the controls are ignored.
    UpdatingGuard updating(m_bUpdating);
    StartLayoutDialog(this, kSection, &m_dm);
    m_dm.priv.dmLayoutPrint = DMLAYOUT_FIT;

    m_pRatioCheck = new xCheckBox(this, IDC_FIT_RATIO, UiText(kSection, IDS_KEEP_RATIO));
    m_pPicture = new xImage(IDI_FIT_STRETCHED, this, -1);
    m_pOutputLabel = NewOutputPaperLabel(kSection, this);
    m_pOutputCombo = new xComboBox(this, IDC_FIT_OUTPUTPAPER);

    auto* pRatioBox = new xBox(XORIENT_HORIZONTAL, 0, 10);
    pRatioBox->PackStart(m_pRatioCheck, 0, 0, 0);
    pRatioBox->PackStart(m_pPicture, 0, 0, 0);
    auto* pTable = new xTable(1, 2, 0, this, -1);
    pTable->SetBorderWidth(kLayoutBorder);
    TableRows rows(pTable, 2);
    rows.Across(pRatioBox);
    rows.Field(m_pOutputLabel, m_pOutputCombo);
    GetContentBox()->PackStart(pTable, 0, 0, 0);
    // Only the wrapper objects of the box and table are deleted here; the destructor deletes just
    // the four controls kept as members.
    delete pRatioBox;
    delete pTable;
}

CDlgFitPage::~CDlgFitPage()
{
    DeleteWidgets(m_pRatioCheck, m_pPicture, m_pOutputLabel, m_pOutputCombo);
}

void CDlgFitPage::OnNofityBtnClicked(int nID)
{
    if (m_bUpdating != 0 || nID != IDC_FIT_RATIO) {
        return;
    }
    // Checked means keep the ratio, stored as 0; unchecked stores kStretch.
    m_dm.priv.dmFittoPageRatio = m_pRatioCheck->GetCheck() != 0 ? 0 : kStretch;
    UpdateStatus();
}

void CDlgFitPage::OnNofitySelectChanged(int nID)
{
    if (m_bUpdating != 0) {
        return;
    }
    if (nID == IDC_FIT_OUTPUTPAPER) {
        ReadOutputPaper(m_pOutputCombo, &m_dm);
    }
}

void CDlgFitPage::OnInitDialog()
{
    UpdatingGuard updating(m_bUpdating);
    PRIVDM& priv = m_dm.priv;
    // Fitting needs an output paper: the paper itself, with its own size when it is a custom one.
    if (priv.dmOutputPaperSize == 0) {
        priv.dmOutputPaperSize = m_dm.dm.dmPaperSize;
        priv.dmOutputPaperWidth = m_dm.dm.dmPaperWidth;
        priv.dmOutputPaperLength = m_dm.dm.dmPaperLength;
        // The dimensions flag is set when the input paper's width or length field is set, and
        // cleared otherwise.
        if ((m_dm.dm.dmFields & (DM_PAPERLENGTH | DM_PAPERWIDTH)) != 0) {
            priv.dmFieldsExtra1 |= DMX1_OUTPUT_PAPER_DIMS;
        } else {
            priv.dmFieldsExtra1 &= ~DMX1_OUTPUT_PAPER_DIMS;
        }
    }
    tagDIALOGINFO* pInfo = LoadedDialogInfo();
    if (pInfo != nullptr) {
        // The output paper is corrected before the tracker and the constraint engine run, so both
        // see the final paper.
        ReplaceUnsupportedOutputPaper(&pInfo->mh, pInfo->pUserPaper, &m_dm);
        if (pInfo->pTrackDM != nullptr) {
            pInfo->pTrackDM->OnDevmodeChanged(&m_dm);
        }
    }
    if (CMainWin* pMain = GetMainWindow()) {
        pMain->RunKinsoku(&m_dm, 0);
    }
    FillOutputPaperCombo(m_pOutputCombo, &m_dm, 0);
    SetResizable(0);
    UpdateStatus();
}

void CDlgFitPage::OnEndDialog(int nResult)
{
    // A true result ends here; every other result runs the engine over the working settings again.
    if (WriteBackOnOk(nResult, m_dm)) {
        return;
    }
    // The engine last ran over the discarded copy; its value lists must describe the working
    // settings again before a page fills a combo from them.
    if (CMainWin* pMain = GetMainWindow()) {
        pMain->RunKinsoku(nullptr, 0);
    }
}

void CDlgFitPage::UpdateStatus()
{
    UpdatingGuard updating(m_bUpdating);
    // Any value other than kStretch counts as keeping the ratio.
    const bool bKeepRatio = m_dm.priv.dmFittoPageRatio != kStretch;
    m_pRatioCheck->SetCheck(bKeepRatio ? 1 : 0);
    m_pPicture->SetImage(bKeepRatio ? IDI_FIT_KEEPS_RATIO : IDI_FIT_STRETCHED);
    ShowOutputPaper(m_pOutputCombo, m_dm);
}
