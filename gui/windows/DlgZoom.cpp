/*
 * Builds the zoom dialog over a copy of the working settings: a percentage spin, a 3 x 3 grid of
 * position toggles and an output-paper combo, with OK writing the copy back through the shared
 * helpers. The spin's final range is known only in OnInitDialog. That method asks the model and
 * paper for the range, clamps the copy's zoom into it and fills the combo before UpdateStatus
 * first draws the controls. Each handler writes one field of m_dm and returns at once while
 * m_bUpdating is nonzero, so the guarded redraws do not write back.
 */
#include "gui/windows/DlgZoom.h"

#include "core/dialog/DialogInfo.h"
#include "core/printerinfo/LayoutRules.h"
#include "core/printerinfo/ZoomRange.h"
#include "gui/windows/LayoutDialogSupport.h"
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

constexpr WORD kSection = 850;
constexpr int kFirstPositionImage = 2240;

enum : WORD {
    IDS_ZOOM = 861,
    IDS_IMAGE_POSITION = 864,
    IDS_ZOOM_RANGE = 874,
    IDS_ZOOM_RANGE_FORMAT = 4451,  // section 0
};

}  // namespace

CDlgZoom::CDlgZoom(xWidget* pParent) : xDialog(pParent)
{
    UpdatingGuard updating(m_bUpdating);
    StartLayoutDialog(this, kSection, &m_dm);
    m_dm.priv.dmLayoutPrint = DMLAYOUT_ZOOM;

    m_pZoomLabel = NewFieldLabel(UiText(kSection, IDS_ZOOM), this);
    // A provisional range of 25 to 400 in whole percent, replaced in OnInitDialog; three
    // characters hold its largest value.
    m_pZoomSpin = new xSpinButton(this, IDC_ZOOM_SCALE, 0, 25, 400, 1);
    m_pZoomSpin->SetMaxLength(3);
    m_pZoomRange = NewFieldLabel(UiText(kSection, IDS_ZOOM_RANGE), this);
    m_pPositionFrame = new xFrame(UiText(kSection, IDS_IMAGE_POSITION));
    for (int i = 0; i < kPositionCount; ++i) {
        m_pPositionToggles[i] = new xToggleButton(this, IDC_ZOOM_POSITION_FIRST + i, nullptr, kFirstPositionImage + i);
    }
    m_pOutputLabel = NewOutputPaperLabel(kSection, this);
    m_pOutputCombo = new xComboBox(this, IDC_ZOOM_OUTPUTPAPER);
    auto* pGrid = new xTable(3, 3, 0, this, -1);
    pGrid->SetBorderWidth(kLayoutBorder);
    for (int i = 0; i < kPositionCount; ++i) {
        // Toggle i sits at column i % 3, row i / 3, so toggle 5 is at column 2, row 1.
        pGrid->Attach(m_pPositionToggles[i], i % 3, i / 3, 1, 1, GTK_FILL, GTK_FILL, TableRows::kCellPadding,
                      TableRows::kCellPadding);
    }
    m_pPositionFrame->Add(pGrid);
    delete pGrid;

    xBox* pZoomBox = NewSpinWithRange(m_pZoomSpin, m_pZoomRange);
    auto* pTable = new xTable(1, 2, 0, this, -1);
    pTable->SetBorderWidth(kLayoutBorder);
    TableRows rows(pTable, 2);
    rows.Field(m_pZoomLabel, pZoomBox, TableRows::Width::Grow, m_pZoomSpin);
    rows.Across(m_pPositionFrame);
    rows.Field(m_pOutputLabel, m_pOutputCombo);
    GetContentBox()->PackStart(pTable, 0, 0, 0);
    delete pZoomBox;
    delete pTable;
}

CDlgZoom::~CDlgZoom()
{
    DeleteWidgets(m_pZoomLabel, m_pZoomSpin, m_pZoomRange, m_pPositionFrame);
    DeleteWidgetArray(m_pPositionToggles);
    DeleteWidgets(m_pOutputLabel, m_pOutputCombo);
}

void CDlgZoom::OnNofityBtnClicked(int nID)
{
    if (m_bUpdating != 0) {
        return;
    }
    if (nID >= IDC_ZOOM_POSITION_FIRST && nID <= IDC_ZOOM_POSITION_LAST) {
        // The position is the toggle's offset in the grid, 0 to 8, which UpdateStatus compares
        // with each index.
        m_dm.priv.dmAlign = static_cast<SHORT>(nID - IDC_ZOOM_POSITION_FIRST);
    }
    UpdateStatus();
}

void CDlgZoom::OnNofitySelectChanged(int nID)
{
    if (m_bUpdating != 0) {
        return;
    }
    if (nID == IDC_ZOOM_OUTPUTPAPER) {
        ReadOutputPaper(m_pOutputCombo, &m_dm);
    }
}

void CDlgZoom::OnNofityValueChanged(int nID)
{
    if (m_bUpdating != 0 || nID != IDC_ZOOM_SCALE) {
        return;
    }
    // Only the zoom field changes, so no redraw follows.
    m_dm.priv.dmScaleTo = static_cast<SHORT>(m_pZoomSpin->GetValueInt());
}

void CDlgZoom::OnInitDialog()
{
    UpdatingGuard updating(m_bUpdating);
    // Without dialog info the range stays 100 to 100, and because bKnown is then 0 the stored zoom
    // is not clamped.
    SHORT sMin = 100;
    SHORT sMax = 100;
    const tagDIALOGINFO* pInfo = LoadedDialogInfo();
    const WORD bKnown =
        pInfo != nullptr ? GetZoomRange(&pInfo->mh, pInfo->pUserPaper, &m_dm, m_dm.dm.dmPrintQuality, &sMin, &sMax) : 0;
    // A very long paper at a high resolution brings the page limit below the model's smallest
    // zoom (and a model may give its limits the wrong way round): the page limit wins, so the
    // range becomes the one value that still fits, never an inverted one; at least 1 percent.
    if (sMax < 1) {
        sMax = 1;
    }
    if (sMin < 1) {
        sMin = 1;
    }
    // Examples: a model answer of 50 to 30 becomes 30 to 30, and 0 to 0 becomes 1 to 1.
    if (sMin > sMax) {
        sMin = sMax;
    }
    // Clamped only when the range came from the model, so the default bounds never rewrite the
    // copy's zoom.
    if (bKnown != 0) {
        ClampScaleTo(&m_dm, sMin, sMax);
    }

    // The label is formatted from the final bounds, and the temporary string is freed once SetText
    // has it.
    gchar* pszRange = g_strdup_printf(UiText(0, IDS_ZOOM_RANGE_FORMAT), static_cast<int>(sMin), static_cast<int>(sMax));
    m_pZoomRange->SetText(pszRange);
    g_free(pszRange);
    // Set after the clamp, so when the range is known the zoom UpdateStatus shows lies inside it.
    m_pZoomSpin->SetRange(sMin, sMax);

    FillOutputPaperCombo(m_pOutputCombo, &m_dm, -1);
    SetResizable(0);
    UpdateStatus();
}

void CDlgZoom::OnEndDialog(int nResult)
{
    WriteBackOnOk(nResult, m_dm);
}

void CDlgZoom::UpdateStatus()
{
    UpdatingGuard updating(m_bUpdating);
    m_pZoomSpin->SetValue(m_dm.priv.dmScaleTo);
    for (int i = 0; i < kPositionCount; ++i) {
        // A dmAlign outside 0 to 8 checks no toggle and leaves the frame's mnemonic as it was.
        const bool bActive = m_dm.priv.dmAlign == i;
        m_pPositionToggles[i]->SetCheckSilently(bActive ? 1 : 0);
        if (bActive) {
            m_pPositionFrame->SetMnemonicWidget(m_pPositionToggles[i]);
        }
    }
    ShowOutputPaper(m_pOutputCombo, m_dm);
}
