#include "gui/windows/TabBasic.h"

#include "core/dialog/DialogInfo.h"
#include "core/kinsoku/KinsokuIds.h"
#include "core/kinsoku/KinsokuList.h"
#include "core/mdutil/MdUtil.h"
#include "core/model/SpcIds.h"
#include "core/model/SpcPaperAnswers.h"
#include "core/printerinfo/CustomSizes.h"
#include "core/printerinfo/LayoutRules.h"
#include "core/printerinfo/MMInch.h"
#include "core/printerinfo/PaperIds.h"
#include "core/printerinfo/PaperLookup.h"
#include "core/printerinfo/PrinterInfo.h"
#include "core/printerinfo/ZoomRange.h"
#include "gui/windows/ComboTypes.h"
#include "gui/windows/DlgCustom.h"
#include "gui/windows/DlgBooklet.h"
#include "gui/windows/DlgFitPage.h"
#include "gui/windows/DlgNup.h"
#include "gui/windows/DlgPoster.h"
#include "gui/windows/DlgZoom.h"
#include "gui/windows/MainWin.h"
#include "gui/windows/TableRows.h"
#include "core/settings/DevMode.h"
#include "gui/custompaper/CustomPaperPpd.h"
#include "gui/custompaper/PaperTenths.h"
#include "gui/widgets/xButton.h"
#include "gui/widgets/xDialog.h"
#include "gui/widgets/xEntry.h"
#include "gui/widgets/xLabel.h"
#include "gui/widgets/xLayout.h"
#include "gui/widgets/xList.h"
#include "gui/windows/WindowSupport.h"
#include "gui/widgets/xSeparator.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <cstdio>
#include <cstdlib>

namespace {

// Texts of the page's own section.
enum {
    IDS_BASIC_PAPERSIZE = 111,
    IDS_BASIC_CUSTOMPAPER = 113,
    IDS_BASIC_ORIENTATION = 114,
    IDS_BASIC_OUTPUTPAPER = 116,
    IDS_BASIC_MEDIATYPE = 119,
    IDS_BASIC_SOURCE = 121,
    IDS_BASIC_DUPLEX = 124,
    IDS_BASIC_MARGIN = 126,
    IDS_BASIC_MARGIN_RANGE = 129,
    IDS_BASIC_LAYOUT = 131,
};

// Section-0 texts: the range of the margin in either unit.
constexpr WORD kIdsRangeMM = 4551;
constexpr WORD kIdsRangeInch = 4552;

// Orientation rows: dmOrientation in the high word, dmRotateOrient in the low word. The two
// reverse rows come last so that a model without them offers the first two.
const tagCOMBOITEM kOrientationRows[] = {
    {4050, 0x10000},  // Portrait
    {4051, 0x20000},  // Landscape
    {4052, 0x10001},  // Reverse Portrait
    {4053, 0x20001},  // Reverse Landscape
};
constexpr int kPlainOrientationRows = 2;

// The layout toggles, left to right: dmLayoutPrint value, picture and the section-0 name shown
// after the layout label.
struct LayoutToggle {
    WORD wLayout;
    int nImage;
    WORD wName;
};
const LayoutToggle kLayouts[] = {
    {DMLAYOUT_NONE, 2200, 4400},     // None
    {DMLAYOUT_NUP, 2201, 4600},      // Pages per Sheet
    {DMLAYOUT_BOOKLET, 2202, 4550},  // Booklet
    {DMLAYOUT_FIT, 2203, 4500},      // Fit to Output Paper Size
    {DMLAYOUT_ZOOM, 2204, 4450},     // Zoom
    {DMLAYOUT_POSTER, 2205, 4650},   // Poster
};
enum { TOGGLE_NONE = 0, TOGGLE_NUP = 1, TOGGLE_BOOKLET = 2, TOGGLE_FIT = 3, TOGGLE_ZOOM = 4, TOGGLE_POSTER = 5 };

// The size an output paper above 455 gets when the PPD no longer holds it: A4, in 0.1 mm.
constexpr SHORT kFallbackOutputWidth = 2100;
constexpr SHORT kFallbackOutputLength = 2970;
// The duplex-margin value of a forbidding rule that still leaves the margin to the duplex choices.
constexpr SHORT kMarginChoiceKey = 225;
// A duplex value with this bit is a duplex choice with a binding margin.
constexpr long kDuplexWithMargin = 0x10000;

// The margin spin's range when the model gives none.
constexpr double kDefaultMarginMaxMM = 50.0;
constexpr double kDefaultMarginMaxInch = 2.0;
constexpr int kMarginMaxChars = 3;

// Table layout.
constexpr unsigned int kBorder = 6;

bool IsSelectable(const tagDIALOGINFO* pInfo, SHORT sItem, LONG lValue)
{
    return pInfo->pKinsokuList == nullptr || pInfo->pKinsokuList->IsValueDisabled(sItem, lValue) == 0;
}

// Width and length of the queue's custom paper nID, read from the load's copy of its PPD: the
// copy the paper lists' names and ids came from, so that the size is the one of the paper the
// user picked even when the queue's papers changed since. False when the copy cannot be read or
// does not hold that paper.
bool FindCustomPaperSize(int nID, SHORT* psWidth, SHORT* psLength)
{
    CMainWin* pMain = GetMainWindow();
    const char* pszPpd = pMain != nullptr ? pMain->GetLoadedPpdFile() : nullptr;
    if (pszPpd == nullptr) {
        return false;
    }
    int nCount = 0;
    tagCUSTOMPAPER* pPapers = ReadCustomPapersFromPpd(pszPpd, &nCount);
    bool bFound = false;
    for (int i = 0; i < nCount && !bFound; ++i) {
        if (pPapers[i].nID == nID) {
            *psWidth = orv::PaperTenthsOfMillimetre(pPapers[i].dWidth);
            *psLength = orv::PaperTenthsOfMillimetre(pPapers[i].dLength);
            bFound = true;
        }
    }
    free(pPapers);
    return bFound;
}

// The dpi the converter works at for a layout unit (0 or less counts as 600, as in CMMInch).
SHORT LayoutDpi(WORD wUnitOfLayout)
{
    const SHORT sDpi = static_cast<SHORT>(wUnitOfLayout);
    return sDpi > 0 ? sDpi : 600;
}

}  // namespace

unsigned short DuplexIconCallback(long lValue, void* pContext)
{
    const DRVDEVMODE* pdm = static_cast<const DRVDEVMODE*>(pContext);
    if (pdm == nullptr) {
        return 0;
    }
    // The sheet turns for a booklet and for 2, 6 or 8 pages per sheet.
    SHORT sOrientation = pdm->dm.dmOrientation;
    const WORD wLayout = pdm->priv.dmLayoutPrint;
    const SHORT sNup = pdm->priv.dmNup;
    if (wLayout == DMLAYOUT_BOOKLET || (wLayout == DMLAYOUT_NUP && (sNup == 2 || sNup == 6 || sNup == 8))) {
        if (sOrientation == 1) {
            sOrientation = 2;
        } else if (sOrientation == 2) {
            sOrientation = 1;
        }
    }
    const bool bLandscape = sOrientation != 1;
    switch (lValue) {
    case 1:
    case kDuplexWithMargin | 1:
        return bLandscape ? 2113 : 2110;
    case 2:
        return bLandscape ? 2114 : 2111;
    case 3:
        return bLandscape ? 2115 : 2112;
    case kDuplexWithMargin | 2:
        return bLandscape ? 2119 : 2116;
    case kDuplexWithMargin | 3:
        return bLandscape ? 2118 : 2117;
    default:
        return 0;
    }
}

WORD DuplexMarginDots(double dLength, bool bMM, SHORT sDpi)
{
    const double dpi = sDpi > 0 ? sDpi : 600;
    const double dots = std::floor((bMM ? dLength * dpi / kMillimetresPerInch : dLength * dpi) + 0.5);
    if (!(dots > 0.0)) {
        return 0;
    }
    return dots >= 65535.0 ? 0xFFFF : static_cast<WORD>(dots);
}

CTabBasic::CTabBasic(xWidget* pNoteBook) : xTabBase(pNoteBook, UiText(kBasicPageSection, 0), kBasicPageSection)
{
    BuildControls();
}

CTabBasic::~CTabBasic()
{
    delete m_pPaperLabel;
    delete m_pPaperCombo;
    delete m_pCustomBox;
    delete m_pCustomButton;
    delete m_pOrientLabel;
    delete m_pOrientCombo;
    delete m_pOutputLabel;
    delete m_pOutputCombo;
    delete m_pPaperSeparator;
    delete m_pMediaLabel;
    delete m_pMediaCombo;
    delete m_pSourceLabel;
    delete m_pSourceCombo;
    delete m_pDuplexSeparator;
    delete m_pDuplexLabel;
    delete m_pDuplexCombo;
    delete m_pMarginLabel;
    delete m_pMarginBox;
    delete m_pMarginSpin;
    delete m_pMarginRange;
    delete m_pLayoutSeparator;
    delete m_pLayoutLabel;
    for (xToggleButton*& pToggle : m_pLayoutToggles) {
        delete pToggle;
        pToggle = nullptr;
    }
}

void CTabBasic::BuildControls()
{
    m_pPaperLabel = new xLabel(UiText(kBasicPageSection, IDS_BASIC_PAPERSIZE), this, -1, 0.0f, 0.5f);
    m_pPaperCombo = new xComboBox(this, IDC_BASIC_PAPERSIZE);
    m_pCustomBox = new xBox(XORIENT_HORIZONTAL, 0, 0);
    m_pCustomButton =
        new xButton(this, IDC_BASIC_CUSTOMPAPER, UiText(kBasicPageSection, IDS_BASIC_CUSTOMPAPER), 0, nullptr);
    m_pOrientLabel = new xLabel(UiText(kBasicPageSection, IDS_BASIC_ORIENTATION), this, -1, 0.0f, 0.5f);
    m_pOrientCombo = new xComboBox(this, IDC_BASIC_ORIENTATION);
    m_pOutputLabel = new xLabel(UiText(kBasicPageSection, IDS_BASIC_OUTPUTPAPER), this, -1, 0.0f, 0.5f);
    m_pOutputCombo = new xComboBox(this, IDC_BASIC_OUTPUTPAPER);
    m_pPaperSeparator = new xSeparator(XORIENT_HORIZONTAL, this, -1);
    m_pMediaLabel = new xLabel(UiText(kBasicPageSection, IDS_BASIC_MEDIATYPE), this, -1, 0.0f, 0.5f);
    m_pMediaCombo = new xComboBox(this, IDC_BASIC_MEDIATYPE);
    m_pSourceLabel = new xLabel(UiText(kBasicPageSection, IDS_BASIC_SOURCE), this, -1, 0.0f, 0.5f);
    m_pSourceCombo = new xComboBox(this, IDC_BASIC_SOURCE);
    m_pDuplexSeparator = new xSeparator(XORIENT_HORIZONTAL, this, -1);
    m_pDuplexLabel = new xLabel(UiText(kBasicPageSection, IDS_BASIC_DUPLEX), this, -1, 0.0f, 0.5f);
    m_pDuplexCombo = new xComboBox(this, IDC_BASIC_DUPLEX);
    m_pMarginLabel = new xLabel(UiText(kBasicPageSection, IDS_BASIC_MARGIN), this, -1, 0.0f, 0.5f);
    m_pMarginBox = new xBox(XORIENT_HORIZONTAL, 0, 5);
    m_pMarginSpin = new xSpinButton(this, IDC_BASIC_MARGIN, 0, 0.0, kDefaultMarginMaxMM, 1.0);
    m_pMarginSpin->SetMaxLength(kMarginMaxChars);
    m_pMarginRange = new xLabel(UiText(kBasicPageSection, IDS_BASIC_MARGIN_RANGE), this, -1, 0.0f, 0.5f);
    m_pLayoutSeparator = new xSeparator(XORIENT_HORIZONTAL, this, -1);
    m_pLayoutLabel = new xLabel(UiText(kBasicPageSection, IDS_BASIC_LAYOUT), this, -1, 0.0f, 0.5f);
    for (int i = 0; i < kLayoutCount; ++i) {
        m_pLayoutToggles[i] = new xToggleButton(this, IDC_BASIC_LAYOUT_NONE + i, nullptr, kLayouts[i].nImage);
    }

    m_pCustomBox->PackStart(m_pCustomButton, 0, 0, 0);
    m_pMarginBox->PackStart(m_pMarginSpin, 0, 0, 0);
    m_pMarginBox->PackStart(m_pMarginRange, 0, 0, 0);

    // The page: a box holding a two-column table, labels on the left, controls on the right.
    xBox* pPage = new xBox(XORIENT_VERTICAL, 0, 0);
    pPage->SetBorderWidth(kBorder);
    Attach(pPage->GetGtkWidget());
    xTable* pTable = new xTable(1, 2, 0, nullptr, -1);
    pTable->SetColSpacing(-1, kBorder);
    TableRows rows(pTable, 2);
    rows.Field(m_pPaperLabel, m_pPaperCombo);
    rows.Field(nullptr, m_pCustomBox);
    rows.Field(m_pOrientLabel, m_pOrientCombo);
    rows.Field(m_pOutputLabel, m_pOutputCombo);
    rows.Separator(m_pPaperSeparator);
    rows.Field(m_pMediaLabel, m_pMediaCombo);
    rows.Field(m_pSourceLabel, m_pSourceCombo);
    rows.Separator(m_pDuplexSeparator);
    rows.Field(m_pDuplexLabel, m_pDuplexCombo);
    rows.Field(m_pMarginLabel, m_pMarginBox, TableRows::Width::Grow, m_pMarginSpin);
    rows.Separator(m_pLayoutSeparator);
    rows.Across(m_pLayoutLabel);
    xBox* pToggles = new xBox(XORIENT_HORIZONTAL, 0, 0);
    for (xToggleButton* pToggle : m_pLayoutToggles) {
        pToggles->PackStart(pToggle, 0, 0, 0);
    }
    rows.Across(pToggles);
    pPage->PackStart(pTable, 0, 0, 0);
    ShowAll();
    // The layout widgets are GTK's alone once packed.
    delete pToggles;
    delete pTable;
    delete pPage;
}

void CTabBasic::PrepareMarginSpin()
{
    tagDIALOGINFO* pInfo = LoadedDialogInfo();
    double dMax = m_bMetric != 0 ? kDefaultMarginMaxMM : kDefaultMarginMaxInch;
    CPrinterInfo duplex(&pInfo->mh, SPCID_DUPLEX, 0, 4);
    if (const tagDUPLEXMARGINS* pMargins = duplex.First<tagDUPLEXMARGINS>()) {
        const double dModelMax = m_bMetric != 0 ? pMargins->sWords[3] / 10.0 : pMargins->sWords[1] / 100.0;
        // A model limit of 0 or below would give an empty or inverted range: the default stays.
        if (dModelMax > 0.0) {
            dMax = dModelMax;
        }
    }
    // No longer than the field can hold at the layout resolution, so what is shown is what is
    // stored.
    const double dDpi = LayoutDpi(pInfo->psdm.priv.dmUnitOfLayout);
    const double dFieldMax = m_bMetric != 0 ? 65535.0 * kMillimetresPerInch / dDpi : 65535.0 / dDpi;
    dMax = std::min(dMax, dFieldMax);

    m_pMarginSpin->SetDigits(m_bMetric != 0 ? 0 : 1);
    m_pMarginSpin->SetRange(0.0, dMax);
    if (m_bMetric != 0) {
        m_pMarginSpin->SetIncrements(1.0, 10.0);
    } else {
        m_pMarginSpin->SetIncrements(0.1, 1.0);
    }
    gchar* pszRange = m_bMetric != 0 ? g_strdup_printf(UiText(0, kIdsRangeMM), 0, static_cast<int>(dMax))
                                     : g_strdup_printf(UiText(0, kIdsRangeInch), 0.0, dMax);
    m_pMarginRange->SetText(pszRange);
    g_free(pszRange);
}

void CTabBasic::OnInitPage()
{
    tagDIALOGINFO* pInfo = LoadedDialogInfo();
    CMainWin* pMain = GetMainWindow();
    if (pInfo == nullptr || pMain == nullptr) {
        return;
    }
    m_bBusy = 0xFFFF;
    DRVDEVMODE* pdm = &pInfo->psdm;
    const CMdUtil* pMd = pInfo->pMdUtil;

    m_bRotation = (pdm->priv.dmFieldsExtra1 & DMX1_ROTATE180) != 0 ? -1 : 0;
    m_bDuplex = pMd != nullptr && pMd->IsDuplexCapable() != 0 ? -1 : 0;
    m_bMedia = pMd == nullptr || pMd->IsCapability22Kind9Bit0Clear() != 0 ? -1 : 0;
    m_bNup = (pdm->priv.dmFieldsExtra2 & DMX2_NUP) != 0 ? -1 : 0;
    m_bBooklet = (pdm->priv.dmFieldsExtra2 & DMX2_BOOKLET) != 0 && pMd != nullptr && pMd->IsCapability29Available() != 0
                     ? -1
                     : 0;
    m_bFit = (pdm->priv.dmFieldsExtra2 & DMX2_FIT) != 0 ? -1 : 0;
    m_bZoom = (pdm->priv.dmFieldsExtra2 & DMX2_ZOOM) != 0 ? -1 : 0;
    m_bPoster = (pdm->priv.dmFieldsExtra2 & DMX2_POSTER) != 0 ? -1 : 0;
    m_bCustomPaper = pMd != nullptr && pMd->HasCapability21() != 0 ? 1 : 0;
    m_bMarginByChoice = pMd != nullptr && pMd->HasDuplexBit8() != 0 ? -1 : 0;
    m_bMetric = (pdm->priv.dmMetric & DMMETRIC_MM) != 0 ? 1 : 0;
    m_Margin.SetDpi(static_cast<SHORT>(pdm->priv.dmUnitOfLayout));

    // A model resource file may word the labels its own way.
    m_pPaperLabel->SetText(UiText(kBasicPageSection, IDS_BASIC_PAPERSIZE));
    m_pOutputLabel->SetText(UiText(kBasicPageSection, IDS_BASIC_OUTPUTPAPER));
    m_pCustomButton->SetText(UiText(kBasicPageSection, IDS_BASIC_CUSTOMPAPER));
    m_pOrientLabel->SetText(UiText(kBasicPageSection, IDS_BASIC_ORIENTATION));
    m_pMediaLabel->SetText(UiText(kBasicPageSection, IDS_BASIC_MEDIATYPE));
    m_pSourceLabel->SetText(UiText(kBasicPageSection, IDS_BASIC_SOURCE));
    m_pDuplexLabel->SetText(UiText(kBasicPageSection, IDS_BASIC_DUPLEX));
    m_pMarginLabel->SetText(UiText(kBasicPageSection, IDS_BASIC_MARGIN));
    m_pMarginRange->SetText(UiText(kBasicPageSection, IDS_BASIC_MARGIN_RANGE));
    m_pLayoutLabel->SetText(UiText(kBasicPageSection, IDS_BASIC_LAYOUT));

    if (m_bMarginByChoice == 0) {
        PrepareMarginSpin();
    }

    pMain->FillPaperSizeCombo(m_pPaperCombo, pdm, 0, -1);
    pMain->FillPaperSizeCombo(m_pOutputCombo, pdm, -1, 0);

    m_pCustomBox->Show(m_bCustomPaper);
    m_pMediaLabel->Show(m_bMedia);
    m_pMediaCombo->Show(m_bMedia);
    if (m_bMedia != 0) {
        pMain->FillComboFromPpdOption(m_pMediaCombo, pInfo->pMediaList, "MediaType", pdm, nullptr, nullptr);
    }
    pMain->FillComboFromPpdOption(m_pSourceCombo, pInfo->pSourceList, "InputSlot", pdm, nullptr, nullptr);
    m_pDuplexSeparator->Show(m_bDuplex);
    m_pDuplexLabel->Show(m_bDuplex);
    m_pDuplexCombo->Show(m_bDuplex);
    const int bMarginShown = m_bDuplex != 0 && m_bMarginByChoice == 0;
    m_pMarginLabel->Show(bMarginShown);
    m_pMarginBox->Show(bMarginShown);
    m_pLayoutToggles[TOGGLE_BOOKLET]->Show(m_bDuplex);

    m_bBusy = 0;
    UpdateStatus();
}

void CTabBasic::OnSetActive()
{
    UpdateStatus();
}

void CTabBasic::Refresh()
{
    UpdateStatus();
}

bool CTabBasic::IsLayoutSensitive(int nToggle, tagDIALOGINFO* pInfo) const
{
    switch (nToggle) {
    case TOGGLE_NONE:
        return IsPaperTooLarge(&pInfo->mh, pInfo->psdm.dm.dmPaperSize) == 0;
    case TOGGLE_NUP:
        return m_bNup != 0 && IsSelectable(pInfo, KINSOKU_ITEM_NUP, 1);
    case TOGGLE_BOOKLET:
        return m_bBooklet != 0 && IsSelectable(pInfo, KINSOKU_ITEM_BOOKLET, 2);
    case TOGGLE_FIT:
        return m_bFit != 0 && IsSelectable(pInfo, KINSOKU_ITEM_FIT, 8);
    case TOGGLE_ZOOM:
        return m_bZoom != 0 && IsSelectable(pInfo, KINSOKU_ITEM_ZOOM, 16);
    case TOGGLE_POSTER:
        return m_bPoster != 0 && IsSelectable(pInfo, KINSOKU_ITEM_POSTER, 4);
    default:
        return false;
    }
}

void CTabBasic::UpdateStatus()
{
    tagDIALOGINFO* pInfo = LoadedDialogInfo();
    CMainWin* pMain = GetMainWindow();
    if (pInfo == nullptr || pMain == nullptr) {
        return;
    }
    m_bBusy = 0xFFFF;
    DRVDEVMODE* pdm = &pInfo->psdm;
    std::printf("UpdateStatus pdmPublic->dmPaperSize=%d\n", pdm->dm.dmPaperSize);

    // Paper: a paper the list no longer holds falls back to the model's default.
    pMain->FillPaperSizeCombo(m_pPaperCombo, pdm, 0, -1);
    int nCurSel = m_pPaperCombo->FindItemData(RowData(pdm->dm.dmPaperSize));
    if (nCurSel < 0) {
        pdm->dm.dmPaperSize = pInfo->dmDefault.dm.dmPaperSize;
        pdm->dm.dmFields &= ~static_cast<DWORD>(DM_PAPERLENGTH | DM_PAPERWIDTH);
        nCurSel = m_pPaperCombo->SelectItemData(RowData(pdm->dm.dmPaperSize));
        pdm->priv.dmOutputPaperSize = 0;
    } else {
        m_pPaperCombo->SetCurSel(nCurSel);
    }
    std::printf("UpdateStatus cursel=%d\n", nCurSel);

    // Orientation: the reverse rows only where the model turns pages and the engine allows it.
    const int nOrientRows = m_bRotation != 0 && IsSelectable(pInfo, KINSOKU_ITEM_ROTATE, 1) ? 4 : kPlainOrientationRows;
    pMain->FillComboFromTable(m_pOrientCombo, kOrientationRows, nOrientRows);
    m_pOrientCombo->SelectItemData(
        RowData((static_cast<long>(pdm->dm.dmOrientation) << 16) | static_cast<WORD>(pdm->priv.dmRotateOrient)));

    // Output paper: one the list no longer holds becomes "Same as Paper Size".
    std::printf("UpdateStatus pdmPrivate->dmOutputPaperSize=%d\n", pdm->priv.dmOutputPaperSize);
    pMain->FillPaperSizeCombo(m_pOutputCombo, pdm, -1, 0);
    if (m_pOutputCombo->FindItemData(RowData(pdm->priv.dmOutputPaperSize)) < 0) {
        pdm->priv.dmOutputPaperSize = 0;
    }
    m_pOutputCombo->SelectItemData(RowData(pdm->priv.dmOutputPaperSize));

    // Media and source: refilled where another setting can forbid some of their values.
    CKinsokuList* pList = pInfo->pKinsokuList;
    if (m_bMedia != 0 && pList != nullptr && pList->IsAnyLinkTo(KINSOKU_ITEM_MEDIA) != 0) {
        pMain->FillComboFromPpdOption(m_pMediaCombo, pInfo->pMediaList, "MediaType", pdm, nullptr, nullptr);
    }
    m_pMediaCombo->SelectItemData(RowData(static_cast<long>(pdm->dm.dmMediaType)));
    if (pList != nullptr && pList->IsAnyLinkTo(KINSOKU_ITEM_SOURCE) != 0) {
        pMain->FillComboFromPpdOption(m_pSourceCombo, pInfo->pSourceList, "InputSlot", pdm, nullptr, nullptr);
    }
    m_pSourceCombo->SelectItemData(RowData(pdm->dm.dmDefaultSource));

    if (m_bDuplex != 0) {
        bool bMarginInChoices = false;
        if (m_bMarginByChoice != 0) {
            SHORT sKeys[2] = {0, 0};
            const int nKeys = pList != nullptr ? pList->GetRuleValues(KINSOKU_ITEM_DUPLEX_MARGIN, 1, sKeys, 2) : 0;
            bMarginInChoices = nKeys == 0 || (nKeys == 1 && sKeys[0] == kMarginChoiceKey);
        } else {
            m_Margin.SetDots(pdm->priv.dmDuplexMargin, true);
            m_pMarginSpin->SetValue(m_Margin.GetLength(m_bMetric != 0));
        }
        // The record's duplex head is the engine's latest list (fetched again after every run);
        // asking the engine for it here would free the chain the record still points at.
        pMain->FillComboFromPpdOption(m_pDuplexCombo, pInfo->pDuplexList, "Duplex", pdm, DuplexIconCallback, nullptr);
        long lDuplex = pdm->dm.dmDuplex;
        if (bMarginInChoices && pdm->dm.dmDuplex != 1 && pdm->priv.dmDuplexMargin != 0) {
            lDuplex |= kDuplexWithMargin;
        }
        m_pDuplexCombo->SelectItemData(RowData(lDuplex));
        const int bMarginEnabled = IsSelectable(pInfo, KINSOKU_ITEM_DUPLEX_MARGIN, 1) ? -1 : 0;
        m_pMarginLabel->Enable(bMarginEnabled);
        m_pMarginSpin->Enable(bMarginEnabled);
        m_pMarginRange->Enable(bMarginEnabled);
    }

    const CMdUtil* pMd = pInfo->pMdUtil;
    m_bBooklet = (pdm->priv.dmFieldsExtra2 & DMX2_BOOKLET) != 0 && pMd != nullptr && pMd->IsCapability29Available() != 0
                     ? -1
                     : 0;
    for (int i = 0; i < kLayoutCount; ++i) {
        m_pLayoutToggles[i]->Enable(IsLayoutSensitive(i, pInfo) ? -1 : 0);
    }
    std::printf("UpdateStatus pdmPrivate->dmLayoutPrint=%d\n", pdm->priv.dmLayoutPrint);
    SelectLayout(pdm->priv.dmLayoutPrint);
    m_bBusy = 0;
}

void CTabBasic::SelectLayout(int nLayout)
{
    int nPicked = -1;
    for (int i = 0; i < kLayoutCount; ++i) {
        if (kLayouts[i].wLayout == nLayout) {
            nPicked = i;
        }
    }
    const char* pszLabel = UiText(kBasicPageSection, IDS_BASIC_LAYOUT);
    const char* pszName = nPicked >= 0 ? UiText(0, kLayouts[nPicked].wName) : nullptr;
    gchar* pszText = g_strconcat(pszLabel, pszName, nullptr);
    m_pLayoutLabel->SetText(pszText);
    g_free(pszText);
    for (int i = 0; i < kLayoutCount; ++i) {
        m_pLayoutToggles[i]->SetCheckSilently(i == nPicked ? 1 : 0);
    }
    if (nPicked >= 0) {
        m_pLayoutLabel->SetMnemonicWidget(m_pLayoutToggles[nPicked]);
    }
}

void CTabBasic::AfterChange()
{
    CMainWin* pMain = GetMainWindow();
    pMain->SetModified(-1);
    pMain->RunKinsoku(nullptr, 0);
    UpdateStatus();
}

void CTabBasic::ClampZoom(tagDIALOGINFO* pInfo)
{
    DRVDEVMODE* pdm = &pInfo->psdm;
    SHORT sMin = 100;
    SHORT sMax = 100;
    if (GetZoomRange(&pInfo->mh, pInfo->pUserPaper, pdm, pdm->dm.dmPrintQuality, &sMin, &sMax) == 0) {
        return;
    }
    // A long paper at a high resolution can bring the page's limit below the model's smallest
    // zoom: the page's limit wins (at least 1 percent), never an inverted range.
    sMax = std::max<SHORT>(sMax, 1);
    sMin = std::min(std::max<SHORT>(sMin, 1), sMax);
    ClampScaleTo(pdm, sMin, sMax);
}

void CTabBasic::SetCustomOutputPaperSize(DRVDEVMODE* pdm)
{
    pdm->priv.dmFieldsExtra1 |= DMX1_OUTPUT_PAPER_DIMS;
    pdm->priv.dmOutputPaperWidth = kFallbackOutputWidth;
    pdm->priv.dmOutputPaperLength = kFallbackOutputLength;
    SHORT sWidth = 0;
    SHORT sLength = 0;
    if (FindCustomPaperSize(pdm->priv.dmOutputPaperSize, &sWidth, &sLength)) {
        pdm->priv.dmOutputPaperWidth = sWidth;
        pdm->priv.dmOutputPaperLength = sLength;
    }
}

void CTabBasic::OnNofitySelectChanged(int nID)
{
    tagDIALOGINFO* pInfo = LoadedDialogInfo();
    if (m_bBusy != 0 || pInfo == nullptr) {
        return;
    }
    DRVDEVMODE* pdm = &pInfo->psdm;
    switch (nID) {
    case IDC_BASIC_PAPERSIZE: {
        const long lValue = RowValue(m_pPaperCombo->GetCurSelData());
        std::printf("CTabBasic::OnNofitySelectChanged  pdmPublic->dmPaperSize=%d\n", pdm->dm.dmPaperSize);
        pdm->dm.dmPaperSize = static_cast<SHORT>(lValue);
        pdm->dm.dmFields |= DM_PAPERLENGTH | DM_PAPERWIDTH;
        SHORT sWidth = 0;
        SHORT sLength = 0;
        if (lValue > kLastStandardPaperId) {
            if (FindCustomPaperSize(static_cast<int>(lValue), &sWidth, &sLength)) {
                pdm->dm.dmPaperLength = sLength;
                pdm->dm.dmPaperWidth = sWidth;
            } else {
                // The size of this paper is not known: the record must not claim the previous one's.
                pdm->dm.dmFields &= ~static_cast<DWORD>(DM_PAPERLENGTH | DM_PAPERWIDTH);
                pdm->dm.dmPaperLength = 0;
                pdm->dm.dmPaperWidth = 0;
            }
        }
        pdm->priv.dmOutputPaperSize = 0;
        ReplaceUnsupportedOutputPaper(&pInfo->mh, pInfo->pUserPaper, pdm);
        SyncOutputPaperMode(pdm);
        ClampZoom(pInfo);
        break;
    }
    case IDC_BASIC_ORIENTATION: {
        const long lValue = RowValue(m_pOrientCombo->GetCurSelData());
        const SHORT sOrientation = static_cast<SHORT>(lValue >> 16);
        const bool bTurned = sOrientation != pdm->dm.dmOrientation;
        pdm->dm.dmOrientation = sOrientation;
        pdm->priv.dmRotateOrient = static_cast<SHORT>(lValue & 0xFFFF);
        // The 2-up orders of one orientation do not exist in the other.
        if (bTurned && pdm->priv.dmNup == 2) {
            pdm->priv.dmNupOrder = 0;
        }
        NormalisePosterTiles(pdm);
        break;
    }
    case IDC_BASIC_OUTPUTPAPER: {
        const long lValue = RowValue(m_pOutputCombo->GetCurSelData());
        pdm->priv.dmOutputPaperSize = static_cast<SHORT>(lValue);
        if (lValue != 0 && pdm->priv.dmLayoutPrint == DMLAYOUT_NONE) {
            pdm->priv.dmLayoutPrint = DMLAYOUT_FIT;
        } else if (lValue == 0 && pdm->priv.dmLayoutPrint == DMLAYOUT_FIT) {
            pdm->priv.dmLayoutPrint = DMLAYOUT_NONE;
        }
        if (lValue > kLastStandardPaperId) {
            SetCustomOutputPaperSize(pdm);
        }
        ClampZoom(pInfo);
        break;
    }
    case IDC_BASIC_MEDIATYPE:
        pdm->dm.dmMediaType = static_cast<DWORD>(RowValue(m_pMediaCombo->GetCurSelData()));
        break;
    case IDC_BASIC_SOURCE:
        pdm->dm.dmDefaultSource = static_cast<SHORT>(RowValue(m_pSourceCombo->GetCurSelData()));
        break;
    case IDC_BASIC_DUPLEX: {
        const long lValue = RowValue(m_pDuplexCombo->GetCurSelData());
        pdm->dm.dmDuplex = static_cast<SHORT>(lValue & 0xFFFF);
        if (m_bMarginByChoice != 0) {
            if (lValue < kDuplexWithMargin) {
                pdm->priv.dmDuplexMargin = 0;
            } else if (pdm->priv.dmDuplexMargin == 0) {
                // A choice with a margin needs a nonzero margin to be recognised again: the
                // model's default margin, or one unit when the model has none.
                pdm->priv.dmDuplexMargin =
                    pInfo->dmDefault.priv.dmDuplexMargin != 0 ? pInfo->dmDefault.priv.dmDuplexMargin : 1;
            }
        }
        break;
    }
    default:
        return;
    }
    AfterChange();
}

void CTabBasic::OnNofityEditChanged(int nID)
{
    if (m_bBusy != 0 || nID != IDC_BASIC_MARGIN) {
        return;
    }
    if (CMainWin* pMain = GetMainWindow()) {
        pMain->SetModified(-1);
    }
}

void CTabBasic::OnNofityValueChanged(int nID)
{
    tagDIALOGINFO* pInfo = LoadedDialogInfo();
    if (m_bBusy != 0 || nID != IDC_BASIC_MARGIN || m_bMarginByChoice != 0 || pInfo == nullptr) {
        return;
    }
    GetMainWindow()->SetModified(-1);
    const bool bMM = m_bMetric != 0;
    const double dLength = m_pMarginSpin->GetValue();
    m_Margin.SetLength(bMM, true, dLength);
    // Rounded to the nearest unit in both units: an inch value truncated would store one unit
    // less than it shows whenever the product lands just below a whole number (0.7 in at 600).
    const WORD wDots = DuplexMarginDots(dLength, bMM, LayoutDpi(pInfo->psdm.priv.dmUnitOfLayout));
    m_Margin.SetDots(wDots, false);
    pInfo->psdm.priv.dmDuplexMargin = wDots;
}

int CTabBasic::RunLayoutDialog(int nLayout)
{
    // Each dialog edits a copy and writes it back whole, its layout included, only on OK.
    CMainWin* pMain = GetMainWindow();
    xDialog* pDialog = nullptr;
    switch (nLayout) {
    case 1:
        pDialog = new CDlgNup(pMain);
        break;
    case 2:
        pDialog = new CDlgBooklet(pMain);
        break;
    case 4:
        pDialog = new CDlgPoster(pMain);
        break;
    case 8:
        pDialog = new CDlgFitPage(pMain);
        break;
    case 16:
        pDialog = new CDlgZoom(pMain);
        break;
    default:
        return IDCANCEL;
    }
    const int nResult = pDialog->DoModal();
    delete pDialog;
    return nResult;
}

void CTabBasic::OnNofityBtnClicked(int nID)
{
    tagDIALOGINFO* pInfo = LoadedDialogInfo();
    if (m_bBusy != 0 || pInfo == nullptr) {
        return;
    }
    DRVDEVMODE* pdm = &pInfo->psdm;
    const WORD wOldLayout = pdm->priv.dmLayoutPrint;
    if (nID == IDC_BASIC_LAYOUT_NONE) {
        SelectLayout(DMLAYOUT_NONE);
        if (wOldLayout != DMLAYOUT_NONE) {
            pdm->priv.dmLayoutPrint = DMLAYOUT_NONE;
            pdm->priv.dmOutputPaperSize = 0;
            AfterChange();
        }
        return;
    }
    if (nID == IDC_BASIC_CUSTOMPAPER) {
        // The dialog edits the working record itself, and deleting the paper in use replaces it
        // even when the dialog is cancelled: the page follows whatever changed.
        const DRVDEVMODE before = *pdm;
        CDlgCustom dialog(this);
        if (dialog.DoModal() == IDOK || std::memcmp(&before, pdm, sizeof(before)) != 0) {
            AfterChange();
        }
        return;
    }
    if (nID < IDC_BASIC_LAYOUT_NUP || nID > IDC_BASIC_LAYOUT_POSTER) {
        // The margin and any other id.
        return;
    }
    const int nLayout = kLayouts[nID - IDC_BASIC_LAYOUT_NONE].wLayout;
    SelectLayout(nLayout);
    if (RunLayoutDialog(nLayout) == IDOK) {
        if (pdm->priv.dmOutputPaperSize > kLastStandardPaperId) {
            SetCustomOutputPaperSize(pdm);
        }
        AfterChange();
    } else {
        pdm->priv.dmLayoutPrint = wOldLayout;
        SelectLayout(wOldLayout);
    }
}
