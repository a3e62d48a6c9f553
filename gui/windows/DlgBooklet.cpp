/*
 * Builds the booklet dialog and keeps its controls in step with the settings copy m_dm. The
 * constructor loads m_dm through StartLayoutDialog, switches it to booklet layout and builds the
 * widgets. OnInitDialog fills the combos, then UpdateStatus pushes m_dm into every control. The
 * OnNofity handlers write user changes back into m_dm, and OnEndDialog hands m_dm to
 * WriteBackOnOk. The UpdatingGuard scopes set m_bUpdating, and every handler checks it first, so
 * changes the code makes itself never reach m_dm.
 */
#include "gui/windows/DlgBooklet.h"

#include "core/dialog/DialogInfo.h"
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

#include <cstdio>

namespace {

constexpr WORD kSection = 650;
constexpr SHORT kBindingLeft = 1;
constexpr SHORT kBindingRight = 2;

enum : WORD {
    IDS_BINDING = 661,
    IDS_UNIT = 664,
    IDS_GUTTER = 666,
};

}  // namespace

CDlgBooklet::CDlgBooklet(xWidget* pParent) : xDialog(pParent)
{
    // Widgets created and packed here may notify; the guard keeps those notifications away from
    // m_dm while it is still being set up.
    UpdatingGuard updating(m_bUpdating);
    StartLayoutDialog(this, kSection, &m_dm);
    // This is set after StartLayoutDialog, so the copy is a booklet whatever layout was loaded;
    // the copy is written back only on OK.
    m_dm.priv.dmLayoutPrint = DMLAYOUT_BOOKLET;

    // The value is 1 when the DMMETRIC_MM bit is set and 0 otherwise. It chooses the unit of the
    // gutter spin and its range label, and it is passed again on every read and show of the
    // gutter.
    m_MMMetric = (m_dm.priv.dmMetric & DMMETRIC_MM) != 0 ? 1 : 0;
    m_mmInch.SetDpi(static_cast<SHORT>(m_dm.priv.dmUnitOfLayout));
    const bool bMM = m_MMMetric != 0;
    // The maximum is taken once, in the unit at opening, and the spin and the range label share
    // it.
    const double dMax = GetLoadedLayoutLengthMax(LayoutLength::Gutter, bMM);

    m_pBindingFrame = new xFrame(UiText(kSection, IDS_BINDING));
    m_pLeftToggle = new xToggleButton(this, IDC_BOOKLET_LEFT, nullptr, 2230);
    m_pRightToggle = new xToggleButton(this, IDC_BOOKLET_RIGHT, nullptr, 2231);
    m_pUnitLabel = NewFieldLabel(UiText(kSection, IDS_UNIT), this);
    m_pUnitCombo = new xComboBox(this, IDC_BOOKLET_UNIT);
    m_pGutterLabel = NewFieldLabel(UiText(kSection, IDS_GUTTER), this);
    m_pGutterSpin = CreateLayoutLengthSpin(this, IDC_BOOKLET_GUTTER, bMM, dMax);
    m_pGutterRange = NewLayoutLengthRangeLabel(this, bMM, dMax);
    m_pOutputLabel = NewOutputPaperLabel(kSection, this);
    m_pOutputCombo = new xComboBox(this, IDC_BOOKLET_OUTPUTPAPER);

    auto* pBindingBox = new xBox(XORIENT_HORIZONTAL, 0, 10);
    pBindingBox->SetBorderWidth(kLayoutBorder);
    pBindingBox->PackStart(m_pLeftToggle, 0, 0, 0);
    pBindingBox->PackStart(m_pRightToggle, 0, 0, 0);
    m_pBindingFrame->Add(pBindingBox);
    delete pBindingBox;

    xBox* pGutterBox = NewSpinWithRange(m_pGutterSpin, m_pGutterRange);

    auto* pTable = new xTable(1, 2, 0, this, -1);
    pTable->SetBorderWidth(kLayoutBorder);
    TableRows rows(pTable, 2);
    rows.Across(m_pBindingFrame);
    rows.Field(m_pUnitLabel, m_pUnitCombo);
    rows.Field(m_pGutterLabel, pGutterBox, TableRows::Width::Grow, m_pGutterSpin);
    rows.Field(m_pOutputLabel, m_pOutputCombo);
    GetContentBox()->PackStart(pTable, 0, 0, 0);
    delete pGutterBox;
    delete pTable;
}

CDlgBooklet::~CDlgBooklet()
{
    DeleteWidgets(m_pBindingFrame, m_pLeftToggle, m_pRightToggle, m_pUnitLabel, m_pUnitCombo, m_pGutterLabel,
                  m_pGutterSpin, m_pGutterRange, m_pOutputLabel, m_pOutputCombo);
}

void CDlgBooklet::OnNofityBtnClicked(int nID)
{
    if (m_bUpdating != 0) {
        return;
    }
    // Any other id leaves the binding alone. UpdateStatus then rechecks both toggles, so they act
    // as a pair. For example, with binding 1 a click on Right stores 2, checks Right, unchecks
    // Left and moves the frame's mnemonic to Right.
    if (nID == IDC_BOOKLET_LEFT) {
        m_dm.priv.dmBookletBinding = kBindingLeft;
    } else if (nID == IDC_BOOKLET_RIGHT) {
        m_dm.priv.dmBookletBinding = kBindingRight;
    }
    UpdateStatus();
}

void CDlgBooklet::OnNofitySelectChanged(int nID)
{
    if (m_bUpdating != 0) {
        return;
    }
    if (nID == IDC_BOOKLET_UNIT) {
        // The stored unit is the selected item's data, not its row index.
        m_dm.priv.dmBookletUnit = static_cast<SHORT>(RowValue(m_pUnitCombo->GetCurSelData()));
    } else if (nID == IDC_BOOKLET_OUTPUTPAPER) {
        ReadOutputPaper(m_pOutputCombo, &m_dm);
    }
}

void CDlgBooklet::OnNofityValueChanged(int nID)
{
    if (m_bUpdating != 0 || nID != IDC_BOOKLET_GUTTER) {
        return;
    }
    // The spin value is converted through m_mmInch into the stored unit of layout, using the same
    // unit flag that ShowLayoutLength uses.
    m_dm.priv.dmGutter =
        ReadLayoutLength(m_pGutterSpin, &m_mmInch, m_MMMetric != 0, static_cast<SHORT>(m_dm.priv.dmUnitOfLayout));
}

void CDlgBooklet::OnInitDialog()
{
    UpdatingGuard updating(m_bUpdating);
    // Both combos are filled under the guard and before UpdateStatus, so the selections made
    // afterwards find their items.
    FillOutputPaperCombo(m_pOutputCombo, &m_dm, -1);
    // Without a main window the unit combo stays empty, and SelectItemData in UpdateStatus then
    // matches nothing.
    if (CMainWin* pMain = GetMainWindow()) {
        pMain->FillComboFromPpdOption(m_pUnitCombo, nullptr, "BookletUnit", nullptr, nullptr, nullptr);
    }
    SetResizable(0);
    UpdateStatus();
}

void CDlgBooklet::OnEndDialog(int nResult)
{
    WriteBackOnOk(nResult, m_dm);
}

void CDlgBooklet::UpdateStatus()
{
    UpdatingGuard updating(m_bUpdating);
    PRIVDM& priv = m_dm.priv;

    // If the binding is neither 1 nor 2, both toggles are unchecked and the mnemonic goes to the
    // Right toggle.
    m_pLeftToggle->SetCheckSilently(priv.dmBookletBinding == kBindingLeft ? 1 : 0);
    m_pRightToggle->SetCheckSilently(priv.dmBookletBinding == kBindingRight ? 1 : 0);
    m_pBindingFrame->SetMnemonicWidget(priv.dmBookletBinding == kBindingLeft ? m_pLeftToggle : m_pRightToggle);

    ShowLayoutLength(m_pGutterSpin, &m_mmInch, m_MMMetric != 0, priv.dmGutter);
    m_pUnitCombo->SelectItemData(RowData(priv.dmBookletUnit));

    // An output paper the list does not hold gives way to the model's default paper.
    if (m_pOutputCombo->FindItemData(RowData(priv.dmOutputPaperSize)) < 0) {
        // Without dialog info the output size is unchanged, so the second search still gives -1
        // and SetCurSel(-1) leaves the combo with no selection.
        const tagDIALOGINFO* pInfo = LoadedDialogInfo();
        if (pInfo != nullptr) {
            priv.dmOutputPaperSize = pInfo->dmDefault.dm.dmPaperSize;
        }
        const int nRow = m_pOutputCombo->FindItemData(RowData(priv.dmOutputPaperSize));
        std::printf("UpdateStatus cursel=%d\n", nRow);
        std::fflush(stdout);
        m_pOutputCombo->SetCurSel(nRow);
    } else {
        // The stored output paper is in the list, so it is shown as it is.
        ShowOutputPaper(m_pOutputCombo, m_dm);
    }
}
