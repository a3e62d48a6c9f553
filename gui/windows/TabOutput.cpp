/*
 * Drives the Output page. The constructor builds and lays out the controls once. Each time a queue
 * is loaded, the page asks the model and its constraint list which rows apply, shows only those,
 * and fills every control from the working settings of the loaded dialog-info record. Handlers
 * write one settings field each, and most then call ApplyChange, which marks the main window
 * modified, runs the constraint engine and rewrites all controls. m_bUpdating is raised while the
 * page writes its own controls, so the signals this causes are not written back. The static image
 * callbacks get their context through FillComboFromPpdOption.
 */
#include "gui/windows/TabOutput.h"

#include "core/codec/FinishingMaps.h"
#include "core/dialog/DialogInfo.h"
#include "core/kinsoku/KinsokuIds.h"
#include "core/kinsoku/KinsokuList.h"
#include "core/model/SpcFixedAnswers.h"
#include "core/model/SpcIds.h"
#include "core/printerinfo/InstallOption.h"
#include "core/printerinfo/LayoutRules.h"
#include "core/printerinfo/PrinterInfo.h"
#include "core/printerinfo/StaplePosition.h"
#include "gui/windows/DlgAdvance.h"
#include "gui/windows/MainWin.h"
#include "gui/windows/TableRows.h"
#include "gui/widgets/xButton.h"
#include "gui/widgets/xDialogResults.h"
#include "gui/widgets/xEntry.h"
#include "gui/widgets/xFrame.h"
#include "gui/widgets/xLabel.h"
#include "gui/widgets/xLayout.h"
#include "gui/widgets/xList.h"
#include "gui/windows/WindowSupport.h"

namespace {

// Section-0 format of the copies range label.
constexpr WORD IDS_COPIES_RANGE_FORMAT = 6000;

// Upper end of the copies range when the model gives no usable maximum; the spin button also
// starts with it before a queue is loaded.
constexpr int kDefaultMaxCopies = 999;
// The copies spin button takes at most this many characters (the default maximum has three).
constexpr int kCopiesMaxChars = 3;

// Model data the page asks.
constexpr LONG kSortBitGroupsView = 1;
// Bit groups of the sort record's flag word; sorting stays offered only when at least two groups
// have a bit set, e.g. flags 0x5 touch 0x3 and 0xC and count two.
constexpr DWORD kSortBitGroups[] = {0x3, 0xC, 0x30};
// Bit of the blank pages record that, when set, makes the Output Options button appear.
constexpr DWORD kBlankPagesOffered = 0x1;

// Validity bits of the settings record that make a row apply.
constexpr DWORD kSortOffered = DMX1_SORT;
constexpr DWORD kMirrorOffered = DMX1_MIRROR;
constexpr DWORD kReverseOffered = DMX1_REVERSE_ORDER;
constexpr DWORD kCollateOffered = DM_COLLATE;

// Layout.
constexpr unsigned kPageBorder = 6;
constexpr unsigned kTableColumns = 2;
constexpr unsigned kColumnSpacing = 6;
constexpr int kCopiesFrameWidth = 300;
constexpr int kCopiesBoxSpacing = 10;
constexpr unsigned kCopiesBoxBorder = 4;

// Pictures of the built-in image table.
constexpr unsigned short kSortImageBase = 2100;
constexpr unsigned short kStapleImageBase = 2300;
constexpr unsigned short kStapleTurnedImage = 2307;
constexpr unsigned short kPunchNoneImage = 2320;

// The first record of (capability, item 0, view) as T, if the model answers one whole.
template <typename T>
bool FirstModelRecord(tagDIALOGINFO* pInfo, SHORT sCapId, LONG lView, T* pRecord)
{
    // Item 0 is always asked; First yields null when the model has no record of type T.
    CPrinterInfo info(&pInfo->mh, sCapId, 0, lView);
    const T* pFirst = info.First<T>();
    if (pFirst == nullptr) {
        return false;
    }
    *pRecord = *pFirst;
    return true;
}

// Number of atoms of a constraint item; 0 when there is no list or the list lacks the item, which
// keeps the matching row hidden.
int AtomCount(CKinsokuList* pList, SHORT sItemId)
{
    CKinsokuItem* pItem = pList != nullptr ? pList->GetItem(sItemId) : nullptr;
    return pItem != nullptr ? pItem->GetAtomArray().GetSize() : 0;
}

// A value counts as allowed when there is no constraint list at all, or when the list does not
// disable it.
bool IsAllowed(CKinsokuList* pList, SHORT sItemId, LONG lValue)
{
    return pList == nullptr || pList->IsValueDisabled(sItemId, lValue) == 0;
}

}  // namespace

CTabOutput::CTabOutput(xWidget* pNoteBook, const char* pszLabel, int nID) : xTabBase(pNoteBook, pszLabel, nID)
{
    // Raised while building, so any signal the new controls emit is ignored by the handlers.
    m_bUpdating = -1;
    Attach(gtk_vbox_new(FALSE, 0));
    gtk_container_set_border_width(GTK_CONTAINER(m_pWidget), kPageBorder);
    // BuildControls must run before LayOut, which packs the widgets it creates.
    BuildControls();
    LayOut();
    // The notebook shows a page's tab only while the page's widget is visible.
    ShowAll();
    m_bUpdating = 0;
}

// Deletes each control wrapper; the layout wrappers for the table and the copies box were already
// deleted in LayOut.
CTabOutput::~CTabOutput()
{
    delete m_pCopiesFrame;
    delete m_pCopiesLabel;
    delete m_pCopiesSpin;
    delete m_pRangeLabel;
    delete m_pCollateCheck;
    delete m_pSortLabel;
    delete m_pSortCombo;
    delete m_pTrayLabel;
    delete m_pTrayCombo;
    delete m_pStapleLabel;
    delete m_pStapleCombo;
    delete m_pPunchLabel;
    delete m_pPunchCombo;
    delete m_pMirrorCheck;
    delete m_pReverseCheck;
    delete m_pButtonBox;
    delete m_pOptionsButton;
}

void CTabOutput::BuildControls()
{
    m_pCopiesLabel = new xLabel(UiText(IDS_OUTPUT_SECTION, IDS_OUTPUT_COPIES), this, -1, 0.0f, 0.5f);
    m_pCopiesFrame = new xFrame(m_pCopiesLabel);
    // Starts with the default range; SetCopiesRange narrows it to the model's limit once a queue
    // is loaded.
    m_pCopiesSpin = new xSpinButton(this, IDC_OUTPUT_COPIES, 0, 1, kDefaultMaxCopies, 1);
    m_pCopiesSpin->SetMaxLength(kCopiesMaxChars);
    m_pCopiesLabel->SetMnemonicWidget(m_pCopiesSpin);
    m_pRangeLabel = new xLabel(UiText(IDS_OUTPUT_SECTION, IDS_OUTPUT_COPIES_RANGE), this, -1, 0.0f, 0.5f);
    m_pCollateCheck = new xCheckBox(this, IDC_OUTPUT_COLLATE, UiText(IDS_OUTPUT_SECTION, IDS_OUTPUT_COLLATE));

    // Each row ties a label member and a combo member to a control id and a text, so one loop
    // creates all four rows by writing through the member pointers.
    struct ComboRow {
        xLabel** ppLabel;
        xComboBox** ppCombo;
        int nID;
        WORD wText;
    };
    const ComboRow rows[] = {
        {&m_pSortLabel, &m_pSortCombo, IDC_OUTPUT_SORT, IDS_OUTPUT_SORT},
        {&m_pTrayLabel, &m_pTrayCombo, IDC_OUTPUT_TRAY, IDS_OUTPUT_TRAY},
        {&m_pStapleLabel, &m_pStapleCombo, IDC_OUTPUT_STAPLE, IDS_OUTPUT_STAPLE},
        {&m_pPunchLabel, &m_pPunchCombo, IDC_OUTPUT_PUNCH, IDS_OUTPUT_PUNCH},
    };
    for (const ComboRow& row : rows) {
        *row.ppLabel = new xLabel(UiText(IDS_OUTPUT_SECTION, row.wText), this, -1, 0.0f, 0.5f);
        *row.ppCombo = new xComboBox(this, row.nID);
    }

    m_pMirrorCheck = new xCheckBox(this, IDC_OUTPUT_MIRROR, UiText(IDS_OUTPUT_SECTION, IDS_OUTPUT_MIRROR));
    m_pReverseCheck = new xCheckBox(this, IDC_OUTPUT_REVERSE, UiText(IDS_OUTPUT_SECTION, IDS_OUTPUT_REVERSE));
    m_pButtonBox = new xBox(XORIENT_HORIZONTAL, 0, 0);
    m_pOptionsButton =
        new xButton(this, IDC_OUTPUT_OPTIONS, UiText(IDS_OUTPUT_SECTION, IDS_OUTPUT_OPTIONS), 0, nullptr);
}

void CTabOutput::LayOut()
{
    xTable* pTable = new xTable(1, kTableColumns, 0, nullptr, -1);
    pTable->SetColSpacing(-1, kColumnSpacing);
    TableRows rows(pTable, kTableColumns);

    // The copies frame: spin button and range at the start, collation at the end.
    m_pCopiesFrame->SetSize(kCopiesFrameWidth, -1);
    xBox* pCopiesBox = new xBox(XORIENT_HORIZONTAL, 0, kCopiesBoxSpacing);
    pCopiesBox->SetBorderWidth(kCopiesBoxBorder);
    pCopiesBox->PackStart(m_pCopiesSpin, 0, 0, 0);
    pCopiesBox->PackStart(m_pRangeLabel, 0, 0, 0);
    pCopiesBox->PackEnd(m_pCollateCheck, 0, 0, 0);
    m_pCopiesFrame->Add(pCopiesBox);
    rows.Across(m_pCopiesFrame);

    // A label and its combo box each, the two check boxes, then the Output Options button at the
    // end of its box.
    for (auto [pLabel, pCombo] : {std::pair{m_pSortLabel, m_pSortCombo}, std::pair{m_pTrayLabel, m_pTrayCombo},
                                  std::pair{m_pStapleLabel, m_pStapleCombo}, std::pair{m_pPunchLabel, m_pPunchCombo}}) {
        rows.Field(pLabel, pCombo, TableRows::Width::Natural);
    }
    rows.Across(m_pMirrorCheck);
    rows.Across(m_pReverseCheck);
    m_pButtonBox->PackEnd(m_pOptionsButton, 0, 0, 0);
    // The button box is what ShowRows hides when the model offers no output options; packing at
    // its end keeps the button at the row's end.
    rows.Trailing(m_pButtonBox);

    // The page's own box is held by this wrapper: packed into directly, not wrapped again.
    gtk_box_pack_start(GTK_BOX(m_pWidget), pTable->GetGtkWidget(), FALSE, FALSE, 0);

    // The table and the copies box are GTK's alone once packed.
    delete pCopiesBox;
    delete pTable;
}

void CTabOutput::OnInitPage()
{
    // Without a loaded queue nothing is probed and the controls keep their previous state.
    tagDIALOGINFO* pInfo = LoadedDialogInfo();
    if (pInfo == nullptr) {
        return;
    }
    // Raised for the whole init, so probing, relabelling and showing rows cannot feed back into
    // the settings.
    m_bUpdating = -1;
    ProbeCapabilities(pInfo);

    // The model's resource file may have its own texts.
    m_pCopiesLabel->SetText(UiText(IDS_OUTPUT_SECTION, IDS_OUTPUT_COPIES));
    m_pCollateCheck->SetText(UiText(IDS_OUTPUT_SECTION, IDS_OUTPUT_COLLATE));
    m_pSortLabel->SetText(UiText(IDS_OUTPUT_SECTION, IDS_OUTPUT_SORT));
    m_pTrayLabel->SetText(UiText(IDS_OUTPUT_SECTION, IDS_OUTPUT_TRAY));
    m_pStapleLabel->SetText(UiText(IDS_OUTPUT_SECTION, IDS_OUTPUT_STAPLE));
    m_pPunchLabel->SetText(UiText(IDS_OUTPUT_SECTION, IDS_OUTPUT_PUNCH));
    m_pMirrorCheck->SetText(UiText(IDS_OUTPUT_SECTION, IDS_OUTPUT_MIRROR));
    m_pReverseCheck->SetText(UiText(IDS_OUTPUT_SECTION, IDS_OUTPUT_REVERSE));
    m_pOptionsButton->SetText(UiText(IDS_OUTPUT_SECTION, IDS_OUTPUT_OPTIONS));

    // The model's range is set before UpdateStatus writes dmCopies into the spin button.
    SetCopiesRange(pInfo);
    // Each init resets the value that a ticked mirror box writes back to 1.
    m_wMirrorOn = 1;
    ShowRows();
    // The guard is lowered before UpdateStatus, which raises and lowers it itself.
    m_bUpdating = 0;
    UpdateStatus();
}

void CTabOutput::ProbeCapabilities(tagDIALOGINFO* pInfo)
{
    // Validity bits of the settings record decide sort, collate, mirror and reverse; the
    // constraint list's atom counts decide tray, staple and punch.
    const DWORD dwExtra1 = pInfo->psdm.priv.dmFieldsExtra1;
    CKinsokuList* pList = pInfo->pKinsokuList;

    // Sorting is offered when the model names more than one sort mode.
    m_bSort = 0;
    if ((dwExtra1 & kSortOffered) != 0) {
        // The settings bit alone offers sorting when the model has no sort record; a record
        // touching at most one group withdraws it.
        m_bSort = -1;
        tagFLAGWORD modes;
        if (FirstModelRecord(pInfo, SPCID_SORT, kSortBitGroupsView, &modes)) {
            int nGroups = 0;
            for (DWORD group : kSortBitGroups) {
                nGroups += (modes.dwFlags & group) != 0 ? 1 : 0;
            }
            if (nGroups <= 1) {
                m_bSort = 0;
            }
        }
    }
    m_bCollate = (pInfo->psdm.dm.dmFields & kCollateOffered) != 0 ? 1 : 0;
    m_bMirror = (dwExtra1 & kMirrorOffered) != 0 ? -1 : 0;
    m_bReverse = (dwExtra1 & kReverseOffered) != 0 ? -1 : 0;
    // A tray row needs at least one atom, while staple and punch rows each need at least two.
    m_bTray = AtomCount(pList, KINSOKU_ITEM_FINISHER) > 0 ? 1 : 0;
    m_bStaple = AtomCount(pList, KINSOKU_ITEM_STAPLE) > 1 ? 1 : 0;
    m_bPunch = AtomCount(pList, KINSOKU_ITEM_PUNCH) > 1 ? 1 : 0;

    tagFEATURERECORD features;
    tagFLAGVALUE blankPages;
    // The button appears when the model reports driver copies; the blank pages record is asked
    // only when that first test fails.
    if (FirstModelRecord(pInfo, SPCID_PRINTFEATURES, 1, &features) &&
        (features.dwFlags & SPC_FEATURE_DRIVER_COPIES) != 0) {
        m_bOptions = -1;
    } else if (FirstModelRecord(pInfo, SPCID_BLANKPAGES, 1, &blankPages) &&
               (blankPages.dwFlags & kBlankPagesOffered) != 0) {
        m_bOptions = -1;
    } else {
        m_bOptions = 0;
    }
}

void CTabOutput::SetCopiesRange(tagDIALOGINFO* pInfo)
{
    const int nMin = 1;
    int nMax = kDefaultMaxCopies;
    tagMAXCOPIES copies;
    if (FirstModelRecord(pInfo, SPCID_MAXCOPIES, 1, &copies)) {
        // Only the low 16 bits are read, as a signed value: 0x10000 gives 0 and 0xFFFF gives -1,
        // both below the minimum, so the limit stays 999.
        const SHORT sModelMax = static_cast<SHORT>(copies.dwMaximum & 0xFFFF);
        // A limit below the minimum would give the spin button an empty range (which GTK refuses)
        // and the user no copy count at all: such a model value is not used.
        if (sModelMax >= nMin) {
            nMax = sModelMax;
        }
    }
    m_pCopiesSpin->SetRange(nMin, nMax);
    // The section-0 format receives the minimum and maximum, e.g. 1 and 999; g_strdup_printf
    // allocates the text, which is freed right after SetText.
    gchar* pszRange = g_strdup_printf(UiText(0, IDS_COPIES_RANGE_FORMAT), nMin, nMax);
    m_pRangeLabel->SetText(pszRange);
    g_free(pszRange);
}

void CTabOutput::ShowRows()
{
    // Each label shows and hides together with its control, using the flags that ProbeCapabilities
    // set.
    m_pSortLabel->Show(m_bSort);
    m_pSortCombo->Show(m_bSort);
    m_pTrayLabel->Show(m_bTray);
    m_pTrayCombo->Show(m_bTray);
    m_pStapleLabel->Show(m_bStaple);
    m_pStapleCombo->Show(m_bStaple);
    m_pPunchLabel->Show(m_bPunch);
    m_pPunchCombo->Show(m_bPunch);
    m_pMirrorCheck->Show(m_bMirror);
    m_pReverseCheck->Show(m_bReverse);
    m_pButtonBox->Show(m_bOptions);
}

void CTabOutput::OnSetActive()
{
    // The settings live in the main window's dialog-info record, so every activation rewrites the
    // controls from it.
    UpdateStatus();
}

void CTabOutput::Refresh()
{
    UpdateStatus();
}

void CTabOutput::UpdateStatus()
{
    CMainWin* pMain = GetMainWindow();
    tagDIALOGINFO* pInfo = LoadedDialogInfo();
    if (pInfo == nullptr) {
        return;
    }
    // Raised so that each SetValue, SetCheck and selection below is ignored by the handlers.
    m_bUpdating = -1;
    DRVDEVMODE* pdm = &pInfo->psdm;
    CKinsokuList* pList = pInfo->pKinsokuList;

    m_pCopiesSpin->SetValue(pdm->dm.dmCopies);

    const bool bCollated = pdm->dm.dmCollate == 1;
    m_pCollateCheck->SetCheck(bCollated ? 1 : 0);
    // Enabling tests the value a click would switch to: a collated setting asks whether 0 is
    // allowed, and an uncollated one asks whether 1 is.
    m_pCollateCheck->Enable(m_bCollate != 0 && IsAllowed(pList, KINSOKU_ITEM_COLLATE, bCollated ? 0 : 1));

    if (m_bSort != 0) {
        // The sort choices come from the dialog-info record's sort list, not the constraint list;
        // the settings record is the image context, so SortImage can pick the collated picture.
        pMain->FillComboFromPpdOption(m_pSortCombo, pInfo->pSortList, "SortMethod", pdm, &CTabOutput::SortImage,
                                      &CTabOutput::MapSortValue);
        // The stored sort is folded first, so a stored 3 selects the row of method 2.
        m_pSortCombo->SelectItemData(RowData(MapSortValue(pdm->priv.dmSort, nullptr)));
    }
    if (m_bTray != 0) {
        // FillTrayCombo also disables trays whose finisher option is not installed before it fills
        // the combo.
        FillTrayCombo(pInfo);
    }
    if (m_bStaple != 0) {
        tagVALUELIST* pStaples = pList != nullptr ? pList->GetValueList(KINSOKU_ITEM_STAPLE) : nullptr;
        pMain->FillComboFromPpdOption(m_pStapleCombo, pStaples, "Staple", pdm, &CTabOutput::StapleImage, nullptr);
        m_pStapleCombo->SelectItemData(RowData(pdm->priv.dmStaple));
    }
    if (m_bPunch != 0) {
        tagVALUELIST* pPunches = pList != nullptr ? pList->GetValueList(KINSOKU_ITEM_PUNCH) : nullptr;
        // Punch gets the whole dialog-info record as context, which PunchImage needs for the hole
        // position.
        pMain->FillComboFromPpdOption(m_pPunchCombo, pPunches, "Puncher", pInfo, &CTabOutput::PunchImage, nullptr);
        m_pPunchCombo->SelectItemData(RowData(pdm->priv.dmPunch));
    }
    if (m_bReverse != 0) {
        m_pReverseCheck->SetCheck(pdm->priv.dmReverseOrder == 1 ? 1 : 0);
        // Only whether value 1 is allowed is tested, whatever the box currently shows.
        m_pReverseCheck->Enable(IsAllowed(pList, KINSOKU_ITEM_REVERSE_ORDER, 1));
    }
    if (m_bMirror != 0) {
        m_pMirrorCheck->SetCheck(pdm->priv.dmMirror != 0 ? 1 : 0);
        // Mirror is tested with m_wMirrorOn, the value a tick would write.
        m_pMirrorCheck->Enable(IsAllowed(pList, KINSOKU_ITEM_MIRROR, m_wMirrorOn));
    }
    m_bUpdating = 0;
}

void CTabOutput::FillTrayCombo(tagDIALOGINFO* pInfo)
{
    CKinsokuList* pList = pInfo->pKinsokuList;
    tagVALUELIST* pTrays = pList != nullptr ? pList->GetValueList(KINSOKU_ITEM_FINISHER) : nullptr;
    // A tray whose finisher option the queue has not installed is not offered; a tray that needs
    // no option is.
    for (tagVALUELIST* pNode = pTrays; pNode != nullptr && pInfo->pInstallOption != nullptr; pNode = pNode->pNext) {
        const SHORT sModelId = static_cast<SHORT>(FinisherToModelId(pNode->wValue));
        const tagINSTALLENTRY* pEntry = pInfo->pInstallOption->FindInCategory(SPCID_FINISHERMODES, sModelId);
        if (pEntry != nullptr && pEntry->lInstalled == 0) {
            pNode->lDisabled = 1;
        }
    }
    // No image context is passed, because TrayImage depends only on the value.
    GetMainWindow()->FillComboFromPpdOption(m_pTrayCombo, pTrays, "Finisher", nullptr, &CTabOutput::TrayImage, nullptr);
    m_pTrayCombo->SelectItemData(RowData(pInfo->psdm.priv.dmFinisher));
}

void CTabOutput::ApplyChange()
{
    CMainWin* pMain = GetMainWindow();
    pMain->SetModified(-1);
    // UpdateStatus follows the constraint run, so the controls show whatever the run left in the
    // settings.
    pMain->RunKinsoku(nullptr, 0);
    UpdateStatus();
}

bool CTabOutput::SelectedValue(xComboBox* pCombo, WORD* pwValue)
{
    // With no selected row (-1), false is returned and *pwValue is left untouched.
    if (pCombo->GetCurSel() < 0) {
        return false;
    }
    *pwValue = static_cast<WORD>(RowValue(pCombo->GetCurSelData()));
    return true;
}

void CTabOutput::OnNofityValueChanged(int nID)
{
    tagDIALOGINFO* pInfo = LoadedDialogInfo();
    // Only the copies spin button writes here; other ids, and calls made while the guard is up,
    // are dropped.
    if (m_bUpdating != 0 || pInfo == nullptr || nID != IDC_OUTPUT_COPIES) {
        return;
    }
    pInfo->psdm.dm.dmCopies = static_cast<SHORT>(m_pCopiesSpin->GetValueInt());
    ApplyChange();
}

void CTabOutput::OnNofityEditChanged(int nID)
{
    // Typing in the spin entry only marks the settings modified; dmCopies is written when the
    // value changes.
    if (m_bUpdating != 0 || LoadedDialogInfo() == nullptr || nID != IDC_OUTPUT_COPIES) {
        return;
    }
    GetMainWindow()->SetModified(-1);
}

void CTabOutput::OnNofitySelectChanged(int nID)
{
    tagDIALOGINFO* pInfo = LoadedDialogInfo();
    if (m_bUpdating != 0 || pInfo == nullptr) {
        return;
    }
    PRIVDM& priv = pInfo->psdm.priv;
    // The switch picks the settings field and the combo for the id; unknown ids return before
    // anything is written.
    WORD* pwField = nullptr;
    xComboBox* pCombo = nullptr;
    switch (nID) {
    case IDC_OUTPUT_SORT:
        pwField = &priv.dmSort;
        pCombo = m_pSortCombo;
        break;
    case IDC_OUTPUT_TRAY:
        pwField = &priv.dmFinisher;
        pCombo = m_pTrayCombo;
        break;
    case IDC_OUTPUT_STAPLE:
        pwField = &priv.dmStaple;
        pCombo = m_pStapleCombo;
        break;
    case IDC_OUTPUT_PUNCH:
        pwField = &priv.dmPunch;
        pCombo = m_pPunchCombo;
        break;
    default:
        return;
    }
    WORD wValue = 0;
    // A combo with no selected row leaves the field as it was and runs no constraints.
    if (!SelectedValue(pCombo, &wValue)) {
        return;
    }
    *pwField = wValue;
    ApplyChange();
}

void CTabOutput::OnNofityBtnClicked(int nID)
{
    tagDIALOGINFO* pInfo = LoadedDialogInfo();
    if (m_bUpdating != 0 || pInfo == nullptr) {
        return;
    }
    DRVDEVMODE& dm = pInfo->psdm;
    switch (nID) {
    case IDC_OUTPUT_COLLATE:
        // A ticked box writes 1 and an unticked one writes 0.
        dm.dm.dmCollate = m_pCollateCheck->GetCheck() != 0 ? 1 : 0;
        ApplyChange();
        break;
    case IDC_OUTPUT_MIRROR:
        // The mirror is no key of the constraint engine: no constraint run.
        dm.priv.dmMirror = m_pMirrorCheck->GetCheck() != 0 ? m_wMirrorOn : 0;
        GetMainWindow()->SetModified(-1);
        UpdateStatus();
        break;
    case IDC_OUTPUT_REVERSE:
        dm.priv.dmReverseOrder = m_pReverseCheck->GetCheck() != 0 ? 1 : 0;
        ApplyChange();
        break;
    case IDC_OUTPUT_OPTIONS: {
        // Only IDOK leads to the constraint run and rewrite; any other result leaves the page as
        // it was.
        CDlgAdvance dialog(GetMainWindow());
        if (dialog.DoModal() == IDOK) {
            ApplyChange();
        }
        break;
    }
    default:
        break;
    }
}

unsigned short CTabOutput::SortImage(long lValue, void* pContext)
{
    const DRVDEVMODE* pdm = static_cast<const DRVDEVMODE*>(pContext);
    // Only the folded methods 0, 2 and 4 have pictures; every other value gets 0.
    if (lValue != 0 && lValue != 2 && lValue != 4) {
        return 0;
    }
    const unsigned short collated = pdm != nullptr && pdm->dm.dmCollate != 0 ? 1 : 0;
    // The picture is the base plus the method, plus one when collated: method 2 collated gives
    // 2100 + 2 + 1 = 2103. Without a settings record the uncollated picture is used.
    return static_cast<unsigned short>(kSortImageBase + lValue + collated);
}

unsigned short CTabOutput::TrayImage(long lValue, void*)
{
    // Several values share one picture; any value not listed gets none (0).
    switch (lValue) {
    case 0:
        return 2340;
    case 1:
    case 2:
        return 2341;
    case 257:
        return 2342;
    case 513:
    case 514:
    case 771:
        return 2343;
    case 769:
        return 2344;
    case 770:
        return 2345;
    default:
        return 0;
    }
}

unsigned short CTabOutput::StapleImage(long lValue, void* pContext)
{
    // Values 0 to 5 map straight onto the base, so 3 gives 2303.
    if (lValue >= 0 && lValue <= 5) {
        return static_cast<unsigned short>(kStapleImageBase + lValue);
    }
    if (lValue == 6) {
        const DRVDEVMODE* pdm = static_cast<const DRVDEVMODE*>(pContext);
        // Value 6 takes picture 2307 when the effective orientation is 2, and 2306 otherwise.
        return GetEffectiveOrientation(pdm) == 2 ? kStapleTurnedImage : kStapleImageBase + 6;
    }
    return 0;
}

unsigned short CTabOutput::PunchImage(long lValue, void* pContext)
{
    tagDIALOGINFO* pInfo = static_cast<tagDIALOGINFO*>(pContext);
    // Without a dialog-info record, or for values outside 1 to 3, the no-punch picture is used.
    if (pInfo == nullptr || lValue < 1 || lValue > 3) {
        return kPunchNoneImage;
    }
    const SHORT sPosition =
        GetStaplePosition(&pInfo->mh, pInfo->pInstallOption, &pInfo->psdm, static_cast<SHORT>(lValue));
    // Positions outside 2 to 4 also give the no-punch picture. Otherwise, punch value 2 at
    // position 3 gives 2320 + 1 + 3 + 1 = 2325, and the pictures run from 2321 to 2329.
    if (sPosition < 2 || sPosition > 4) {
        return kPunchNoneImage;
    }
    // Three pictures per punch value, one per hole position 2, 3 and 4.
    return static_cast<unsigned short>(kPunchNoneImage + 1 + (lValue - 1) * 3 + (sPosition - 2));
}

long CTabOutput::MapSortValue(long lValue, void*)
{
    // Values 1, 3 and 5 fold down by one; any other value, including 0, 2 and 4, passes unchanged.
    switch (lValue) {
    case 1:
        return 0;
    case 3:
        return 2;
    case 5:
        return 4;
    default:
        return lValue;
    }
}
