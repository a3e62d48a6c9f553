/*
 * Builds the poster dialog over a copy of the working settings and keeps its style toggles,
 * overlap spin and output-paper combo in step with that copy, leaving the write-back to the shared
 * layout helpers. Each handler changes one field of m_dm, and a toggle click then calls
 * UpdateStatus to redraw every control from it. Every handler returns at once while m_bUpdating is
 * nonzero, so the changes made under the constructor's, OnInitDialog's and UpdateStatus's guards
 * do not feed back into m_dm. The output combo must be filled in OnInitDialog before UpdateStatus
 * can select its row.
 */
#include "gui/windows/DlgPoster.h"

#include "core/dialog/DialogInfo.h"
#include "core/kinsoku/KinsokuList.h"
#include "core/printerinfo/LayoutRules.h"
#include "gui/windows/LayoutDialogSupport.h"
#include "gui/windows/LayoutLength.h"
#include "gui/windows/MainWin.h"
#include "gui/windows/TableRows.h"
#include "core/settings/DevMode.h"
#include "gui/widgets/xButton.h"
#include "gui/widgets/xEntry.h"
#include "gui/widgets/xFrame.h"
#include "gui/widgets/xLabel.h"
#include "gui/widgets/xLayout.h"
#include "gui/widgets/xList.h"
#include "gui/windows/WindowSupport.h"

namespace {

constexpr WORD kSection = 800;

enum : WORD {
    IDS_STYLE = 811,
    IDS_OVERLAP = 816,
};

// One poster style: its tiles across and down, and the fewest tiles the printer must be able to
// join across (first) and down (second) for it.
struct PosterStyle {
    // The tile counts go into dmPosterX and dmPosterY; the two need fields are compared with the
    // printer's join limits in UpdateStatus.
    SHORT sTilesX;
    SHORT sTilesY;
    SHORT sNeedFirst;
    SHORT sNeedSecond;
};

// The styles of toggles 0 to 3 in an orientation: the two-tile style runs along the length.
PosterStyle StyleOf(int nIndex, bool bPortrait)
{
    // Example: index 0 gives 1 x 2 in portrait and 2 x 1 in landscape, yet both need 1 across and
    // 2 down; any index other than 0, 1 and 2 falls to 4 x 4.
    switch (nIndex) {
    case 0:
        return bPortrait ? PosterStyle{1, 2, 1, 2} : PosterStyle{2, 1, 1, 2};
    case 1:
        return {2, 2, 2, 2};
    case 2:
        return {3, 3, 3, 3};
    default:
        return {4, 4, 4, 4};
    }
}

}  // namespace

CDlgPoster::CDlgPoster(xWidget* pParent) : xDialog(pParent)
{
    UpdatingGuard updating(m_bUpdating);
    StartLayoutDialog(this, kSection, &m_dm);
    // Set at once, so the copy, and with it the write-back on OK, carries the poster layout
    // whatever layout was loaded.
    m_dm.priv.dmLayoutPrint = DMLAYOUT_POSTER;

    if (!IsPosterTilesValid(&m_dm)) {
        ResetPosterTiles(&m_dm.priv.dmPosterX, &m_dm.priv.dmPosterY);
    }
    // The unit follows the copy's metric flag and stays fixed for the dialog's life; the converter
    // works at the copy's layout resolution.
    m_MMMetric = (m_dm.priv.dmMetric & DMMETRIC_MM) != 0 ? 1 : 0;
    m_mmInch.SetDpi(static_cast<SHORT>(m_dm.priv.dmUnitOfLayout));
    const bool bMM = m_MMMetric != 0;
    // One maximum, read before the spin and its range label are built, so both show the same
    // bound.
    const double dMax = GetLoadedLayoutLengthMax(LayoutLength::Overlap, bMM);

    const bool bPortrait = m_dm.dm.dmOrientation == 1;
    const int nImages[kStyleCount] = {bPortrait ? 2261 : 2262, 2263, 2264, 2265};
    m_pStyleFrame = new xFrame(UiText(kSection, IDS_STYLE));
    for (int i = 0; i < kStyleCount; ++i) {
        m_pStyleToggles[i] = new xToggleButton(this, IDC_POSTER_1X2 + i, nullptr, nImages[i]);
    }
    m_pOverlapLabel = NewFieldLabel(UiText(kSection, IDS_OVERLAP), this);
    m_pOverlapSpin = CreateLayoutLengthSpin(this, IDC_POSTER_OVERLAP, bMM, dMax);
    m_pOverlapRange = NewLayoutLengthRangeLabel(this, bMM, dMax);
    m_pOutputLabel = NewOutputPaperLabel(kSection, this);
    m_pOutputCombo = new xComboBox(this, IDC_POSTER_OUTPUTPAPER);

    auto* pStyleBox = new xBox(XORIENT_HORIZONTAL, 0, 5);
    pStyleBox->SetBorderWidth(kLayoutBorder);
    for (xToggleButton* pToggle : m_pStyleToggles) {
        pStyleBox->PackStart(pToggle, 0, 0, 0);
    }
    m_pStyleFrame->Add(pStyleBox);
    // The wrapper is deleted once packed, as are the spin-and-range box and the table below.
    delete pStyleBox;

    xBox* pOverlapBox = NewSpinWithRange(m_pOverlapSpin, m_pOverlapRange);
    auto* pTable = new xTable(1, 2, 0, this, -1);
    pTable->SetBorderWidth(kLayoutBorder);
    TableRows rows(pTable, 2);
    rows.Across(m_pStyleFrame);
    rows.Field(m_pOverlapLabel, pOverlapBox, TableRows::Width::Grow, m_pOverlapSpin);
    rows.Field(m_pOutputLabel, m_pOutputCombo);
    GetContentBox()->PackStart(pTable, 0, 0, 0);
    delete pOverlapBox;
    delete pTable;
}

CDlgPoster::~CDlgPoster()
{
    DeleteWidgets(m_pStyleFrame);
    DeleteWidgetArray(m_pStyleToggles);
    DeleteWidgets(m_pOverlapLabel, m_pOverlapSpin, m_pOverlapRange, m_pOutputLabel, m_pOutputCombo);
}

void CDlgPoster::OnNofityBtnClicked(int nID)
{
    if (m_bUpdating != 0) {
        return;
    }
    if (nID >= IDC_POSTER_1X2 && nID <= IDC_POSTER_4X4) {
        // The clicked toggle's style in the current orientation gives the tiles; any other button
        // id only refreshes the controls.
        const PosterStyle style = StyleOf(nID - IDC_POSTER_1X2, m_dm.dm.dmOrientation == 1);
        m_dm.priv.dmPosterX = style.sTilesX;
        m_dm.priv.dmPosterY = style.sTilesY;
    }
    UpdateStatus();
}

void CDlgPoster::OnNofitySelectChanged(int nID)
{
    if (m_bUpdating != 0) {
        return;
    }
    if (nID == IDC_POSTER_OUTPUTPAPER) {
        // No redraw follows: only the output paper changed, and the combo already shows it.
        ReadOutputPaper(m_pOutputCombo, &m_dm);
    }
}

void CDlgPoster::OnNofityValueChanged(int nID)
{
    if (m_bUpdating != 0 || nID != IDC_POSTER_OVERLAP) {
        return;
    }
    // Example: 5 mm at a layout resolution of 600 is 5 x 600 / 25.4 = 118.1, stored as 118.
    m_dm.priv.dmOverlap =
        ReadLayoutLength(m_pOverlapSpin, &m_mmInch, m_MMMetric != 0, static_cast<SHORT>(m_dm.priv.dmUnitOfLayout));
}

void CDlgPoster::OnInitDialog()
{
    UpdatingGuard updating(m_bUpdating);
    // Filled before UpdateStatus, whose ShowOutputPaper selects the copy's paper among these rows;
    // -1 is nonzero, so the papers are listed in output mode.
    FillOutputPaperCombo(m_pOutputCombo, &m_dm, -1);
    SetResizable(0);
    UpdateStatus();
}

void CDlgPoster::OnEndDialog(int nResult)
{
    WriteBackOnOk(nResult, m_dm);
}

void CDlgPoster::UpdateStatus()
{
    UpdatingGuard updating(m_bUpdating);
    const bool bPortrait = m_dm.dm.dmOrientation == 1;
    xToggleButton* pActive = nullptr;
    for (int i = 0; i < kStyleCount; ++i) {
        const PosterStyle style = StyleOf(i, bPortrait);
        // A style counts only when both tile counts match, so tiles that fit no style in this
        // orientation (2 x 1 in portrait, say) leave every toggle unchecked.
        const bool bActive = m_dm.priv.dmPosterX == style.sTilesX && m_dm.priv.dmPosterY == style.sTilesY;
        m_pStyleToggles[i]->SetCheckSilently(bActive ? 1 : 0);
        if (bActive) {
            pActive = m_pStyleToggles[i];
        }
    }

    // The most tiles the printer can join across and down; without an answer the toggles keep
    // their sensitivity.
    SHORT sFirst = 4;
    SHORT sSecond = 4;
    const tagDIALOGINFO* pInfo = LoadedDialogInfo();
    if (pInfo != nullptr && pInfo->pKinsokuList != nullptr &&
        pInfo->pKinsokuList->GetMaxPosterTiles(&m_dm, &sFirst, &sSecond) != 0) {
        for (int i = 0; i < kStyleCount; ++i) {
            const PosterStyle style = StyleOf(i, bPortrait);
            m_pStyleToggles[i]->Enable(sFirst >= style.sNeedFirst && sSecond >= style.sNeedSecond ? 1 : 0);
        }
    }

    // With no style checked, the frame's mnemonic stays on whichever toggle it pointed to before.
    if (pActive != nullptr) {
        m_pStyleFrame->SetMnemonicWidget(pActive);
    }
    // The converter is set from the stored units before the spin shows them in the dialog's unit.
    ShowLayoutLength(m_pOverlapSpin, &m_mmInch, m_MMMetric != 0, m_dm.priv.dmOverlap);
    ShowOutputPaper(m_pOutputCombo, m_dm);
}
