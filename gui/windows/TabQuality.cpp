/*
 * Drives the Quality page: colour mode and colour management, print quality, halftone, a contrast
 * slider and toner saving. The constructor builds the controls without texts. OnInitPage sets the
 * texts, decides from the model and the settings record's validity bits which rows show, and gives
 * the slider its range; UpdateStatus then fills every control from the loaded dialog-info record.
 * Handlers write the settings record and end in ChangedWithConstraints or, for contrast and toner
 * saving, ChangedWithoutConstraints, and both rewrite the controls. m_wUpdating is raised while
 * the page writes its controls, so the handlers ignore the signals this causes.
 */
#include "gui/windows/TabQuality.h"

#include "core/kinsoku/KinsokuList.h"
#include "core/model/SpcFixedAnswers.h"
#include "core/model/SpcIds.h"
#include "core/printerinfo/LayoutRules.h"
#include "core/printerinfo/PrinterInfo.h"
#include "core/model/SpcListAnswers.h"
#include "gui/windows/MainWin.h"
#include "gui/windows/TableRows.h"
#include "core/settings/DevMode.h"
#include "gui/dlgcoloradj/DlgColorAdj.h"
#include "gui/widgets/xButton.h"
#include "gui/widgets/xFrame.h"
#include "gui/widgets/xLabel.h"
#include "gui/widgets/xLayout.h"
#include "gui/widgets/xList.h"
#include "gui/windows/WindowSupport.h"
#include "gui/widgets/xRange.h"
#include "gui/widgets/xSeparator.h"

#include <cstddef>

namespace {

// Texts of section 200.
enum : WORD {
    IDS_COLORMODE = 211,
    IDS_COLORMANAGE = 213,
    IDS_DETAIL = 215,
    IDS_TONERSAVE = 218,
    IDS_HALFTONE = 224,
    IDS_CONTRAST = 230,
    IDS_LIGHTER = 232,
    IDS_DARKER = 233,
    IDS_QUALITY = 235,
};

// Constraint items of the page.
constexpr SHORT kItemHalftone = 32;
constexpr SHORT kItemQuality = 34;
constexpr SHORT kItemTonerSave = 35;
// Only value 1 of this item is asked; it decides whether the contrast frame is enabled.
constexpr SHORT kItemContrastAllowed = 42;

// Outside monochrome, this print style makes ColorMatchFor choose method 2.
constexpr SHORT kPrintStyleColorMatch = 3;

// The one colour management row: brightness adjustment in monochrome, device colour otherwise.
const tagCOMBOITEM kMonoManagement[] = {{5110, 1}};
const tagCOMBOITEM kColorManagement[] = {{5112, 0}};

// Colour matching method for dmICMMethod: 2 only for a non-monochrome mode with print style 3,
// otherwise 1, so monochrome always gives 1.
DWORD ColorMatchFor(const DRVDEVMODE& dm)
{
    return dm.priv.dmColor != DMCOLORMODE_MONO && dm.priv.dmPrintStyle == kPrintStyleColorMatch ? 2 : 1;
}

}  // namespace

CTabQuality::CTabQuality(xWidget* pNoteBook, const char* pszLabel, int nID)
    : xTabBase(pNoteBook, pszLabel, nID),
      m_wUpdating(0),
      m_sColorFlag(0),
      m_sHalftoneFlag(0),
      m_sQualityFlag(0),
      m_sContrastFlag(0),
      m_sTonerFlag(0),
      m_sLastColorMode(0)
{
    // Labels start without text; OnInitPage gives them their texts once a queue is loaded.
    m_pColorModeLabel = new xLabel(nullptr, this, -1, 0.0f, 0.5f);
    m_pColorMode = new xComboBox(this, IDC_QUALITY_COLORMODE);
    m_pColorManageLabel = new xLabel(nullptr, this, -1, 0.0f, 0.5f);
    m_pColorManage = new xComboBox(this, IDC_QUALITY_COLORMANAGE);
    m_pDetail = new xButton(this, IDC_QUALITY_DETAIL, "", 0, nullptr);
    m_pSeparator = new xSeparator(XORIENT_HORIZONTAL, this, -1);
    m_pQualityLabel = new xLabel(nullptr, this, -1, 0.0f, 0.5f);
    m_pQuality = new xComboBox(this, IDC_QUALITY_QUALITY);
    m_pHalftoneLabel = new xLabel(nullptr, this, -1, 0.0f, 0.5f);
    m_pHalftone = new xComboBox(this, IDC_QUALITY_HALFTONE);
    m_pContrastLabel = new xLabel(nullptr, this, -1, 0.5f, 0.5f);
    m_pContrastFrame = new xFrame(m_pContrastLabel);
    m_pLighter = new xLabel(nullptr, this, -1, 0.0f, 0.5f);
    m_pDarker = new xLabel(nullptr, this, -1, 1.0f, 0.5f);
    m_pContrast = new xSlider(XORIENT_HORIZONTAL, this, IDC_QUALITY_CONTRAST, 0, 1, 15, 1);
    m_pTonerSave = new xCheckBox(this, IDC_QUALITY_TONERSAVE, "");

    m_pContrastLabel->SetMnemonicWidget(m_pContrast);

    // Three columns: the labels, then the combo boxes over the last two, the Details button
    // under them in the last.
    auto* pTable = new xTable(1, 3, FALSE, nullptr, -1);
    // The layout wrappers are kept in m_layout rather than deleted after packing.
    m_layout.emplace_back(pTable);
    pTable->SetBorderWidth(6);
    // The table's widget becomes the page's own widget.
    Attach(pTable->GetGtkWidget());
    TableRows rows(pTable, 3);
    rows.Field(m_pColorModeLabel, m_pColorMode);
    rows.Field(m_pColorManageLabel, m_pColorManage);
    // Details sits under the two colour rows and is shown and hidden together with them.
    rows.Trailing(m_pDetail);
    rows.Separator(m_pSeparator);
    rows.Field(m_pQualityLabel, m_pQuality);
    rows.Field(m_pHalftoneLabel, m_pHalftone);

    // The contrast frame: "Lighter" and "Darker" over the slider.
    m_pContrastFrame->SetSize(300, -1);
    auto* pContrastBox = new xBox(XORIENT_VERTICAL, 0, 4);
    m_layout.emplace_back(pContrastBox);
    pContrastBox->SetBorderWidth(10);
    auto* pEnds = new xBox(XORIENT_HORIZONTAL, 1, 0);
    m_layout.emplace_back(pEnds);
    pEnds->PackStart(m_pLighter, TRUE, TRUE, 0);
    pEnds->PackStart(m_pDarker, TRUE, TRUE, 0);
    pContrastBox->PackStart(pEnds, FALSE, FALSE, 0);
    pContrastBox->PackStart(m_pContrast, FALSE, FALSE, 0);
    m_pContrastFrame->Add(pContrastBox);
    rows.Across(m_pContrastFrame);
    rows.Across(m_pTonerSave);
}

// Deletes each control wrapper; the layout wrappers stay in m_layout.
CTabQuality::~CTabQuality()
{
    delete m_pColorModeLabel;
    delete m_pColorMode;
    delete m_pColorManageLabel;
    delete m_pColorManage;
    delete m_pDetail;
    delete m_pSeparator;
    delete m_pQualityLabel;
    delete m_pQuality;
    delete m_pHalftoneLabel;
    delete m_pHalftone;
    delete m_pContrastFrame;
    delete m_pContrastLabel;
    delete m_pLighter;
    delete m_pDarker;
    delete m_pContrast;
    delete m_pTonerSave;
}

unsigned short CTabQuality::ColorModeImage(long lValue, void*)
{
    // Only values 1 to 3 have pictures; any other value gets 0.
    switch (lValue) {
    case 1:
        return 2162;
    case 2:
        return 2160;
    case 3:
        return 2161;
    default:
        return 0;
    }
}

unsigned short CTabQuality::HalftoneImage(long lValue, void*)
{
    // Any value not listed, 0 among them, gets picture 2152 rather than none.
    switch (lValue) {
    case 1:
        return 2154;
    case 2:
        return 2150;
    case 3:
        return 2151;
    case 6:
        return 2155;
    case 8:
        return 2153;
    default:
        return 2152;
    }
}

unsigned short CTabQuality::QualityImage(long lValue, void* pValueList)
{
    static constexpr unsigned short kPictures[] = {2170, 2171, 2172, 2172};
    // The context is the quality value list, whose lowest value maps to the first picture; with an
    // empty or null list the lowest value stays 1.
    long lowest = 1;
    bool first = true;
    for (const tagVALUELIST* pNode = static_cast<const tagVALUELIST*>(pValueList); pNode != nullptr;
         pNode = pNode->pNext) {
        if (first || pNode->wValue < lowest) {
            lowest = pNode->wValue;
            first = false;
        }
    }
    // Pictures go by distance from the lowest value: with list {2, 3, 4}, value 4 gives step 2 and
    // picture 2172. Steps 2 and 3 share 2172, and steps below 0 or above 3 give 0.
    const long step = lValue - lowest;
    return step >= 0 && step < 4 ? kPictures[step] : 0;
}

void CTabQuality::OnInitPage()
{
    tagDIALOGINFO* pInfo = LoadedDialogInfo();
    if (pInfo == nullptr) {
        return;
    }
    m_pColorModeLabel->SetText(UiText(IDS_SECTION_QUALITY, IDS_COLORMODE));
    m_pColorManageLabel->SetText(UiText(IDS_SECTION_QUALITY, IDS_COLORMANAGE));
    m_pQualityLabel->SetText(UiText(IDS_SECTION_QUALITY, IDS_QUALITY));
    m_pHalftoneLabel->SetText(UiText(IDS_SECTION_QUALITY, IDS_HALFTONE));
    m_pDetail->SetText(UiText(IDS_SECTION_QUALITY, IDS_DETAIL));
    m_pContrastLabel->SetText(UiText(IDS_SECTION_QUALITY, IDS_CONTRAST));
    m_pLighter->SetText(UiText(IDS_SECTION_QUALITY, IDS_LIGHTER));
    m_pDarker->SetText(UiText(IDS_SECTION_QUALITY, IDS_DARKER));
    m_pTonerSave->SetText(UiText(IDS_SECTION_QUALITY, IDS_TONERSAVE));
    // Raised before any control is shown or given a range, so the resulting signals write nothing.
    m_wUpdating = 0xFFFF;

    CPrinterInfo colour(&pInfo->mh, SPCID_COLOR, 0, 1);
    const tagFLAGWORD* pColour = colour.First<tagFLAGWORD>();
    // Colour rows appear only when the model's colour record has a flag set; without a record they
    // are hidden.
    m_sColorFlag = pColour != nullptr && pColour->dwFlags != 0 ? -1 : 0;

    const DWORD dwExtra2 = pInfo->psdm.priv.dmFieldsExtra2;
    m_sHalftoneFlag = (dwExtra2 & DMX2_HALFTONE) != 0 ? -1 : 0;
    m_sTonerFlag = (dwExtra2 & DMX2_TONER_SAVE) != 0 ? -1 : 0;
    m_sContrastFlag = (dwExtra2 & DMX2_CONTRAST) != 0 ? -1 : 0;

    CPrinterInfo qualities(&pInfo->mh, SPCID_RESOLUTIONLIST, 0, 2);
    // The quality row appears when view 2 of the model's resolution list has at least one entry.
    m_sQualityFlag = qualities.GetCount() > 0 ? 1 : 0;

    m_pColorModeLabel->Show(m_sColorFlag);
    m_pColorMode->Show(m_sColorFlag);
    m_pColorManageLabel->Show(m_sColorFlag);
    m_pColorManage->Show(m_sColorFlag);
    m_pDetail->Show(m_sColorFlag);
    m_pSeparator->Show(m_sColorFlag);
    m_pQualityLabel->Show(m_sQualityFlag);
    m_pQuality->Show(m_sQualityFlag);
    m_pHalftoneLabel->Show(m_sHalftoneFlag);
    m_pHalftone->Show(m_sHalftoneFlag);
    m_pTonerSave->Show(m_sTonerFlag);

    // The model's contrast range is asked only when the settings record marks contrast as valid.
    if (m_sContrastFlag != 0) {
        CPrinterInfo contrast(&pInfo->mh, SPCID_CONTRAST, 0, 1);
        const tagCONTRASTRANGE* pRange = contrast.First<tagCONTRASTRANGE>();
        // The range comes from the model file: one that is empty or reversed cannot make a
        // slider, and the contrast row is left out as without a record.
        if (pRange != nullptr && pRange->sMinimum < pRange->sMaximum) {
            m_pContrast->SetDigits(0);
            m_pContrast->SetRange(pRange->sMinimum, pRange->sMaximum);
            m_pContrast->SetIncrements(1, pRange->sPageStep);
        } else {
            m_sContrastFlag = 0;
        }
    }
    m_pContrastFrame->Show(m_sContrastFlag);

    // Seeds the previous mode, so the first colour mode change knows which mode it leaves.
    m_sLastColorMode = pInfo->psdm.priv.dmColor;
    // Lowered before UpdateStatus, which raises and lowers the guard itself.
    m_wUpdating = 0;
    UpdateStatus();
}

void CTabQuality::OnSetActive()
{
    UpdateStatus();
}

void CTabQuality::Refresh()
{
    UpdateStatus();
}

void CTabQuality::UpdateStatus()
{
    CMainWin* pMain = GetMainWindow();
    tagDIALOGINFO* pInfo = LoadedDialogInfo();
    if (pInfo == nullptr) {
        return;
    }
    m_wUpdating = 0xFFFF;
    PRIVDM& priv = pInfo->psdm.priv;
    CKinsokuList* pKinsoku = pInfo->pKinsokuList;

    if (m_sColorFlag != 0) {
        pMain->FillComboFromPpdOption(m_pColorMode, nullptr, "ColorMode", nullptr, &CTabQuality::ColorModeImage,
                                      nullptr);
        // The stored colour mode selects its row.
        m_pColorMode->SelectItemData(RowData(priv.dmColor));
        const bool mono = priv.dmColor == DMCOLORMODE_MONO;
        // The colour management table is picked by the current mode; each table has a single row.
        pMain->FillComboFromTable(m_pColorManage, mono ? kMonoManagement : kColorManagement, 1);
        // Monochrome selects by dmColorManagement and colour by dmPrintStyle, matching the field
        // the handler writes.
        m_pColorManage->SelectItemData(RowData(mono ? priv.dmColorManagement : priv.dmPrintStyle));
    }

    // The quality combo is filled on every call; the list is also its image context, so
    // QualityImage can find the lowest value.
    tagVALUELIST* pQualities = pKinsoku != nullptr ? pKinsoku->GetValueList(kItemQuality) : nullptr;
    pMain->FillComboFromPpdOption(m_pQuality, pQualities, "Resolution", pQualities, &CTabQuality::QualityImage,
                                  nullptr);
    m_pQuality->SelectItemData(RowData(priv.dmQuality));

    if (m_sHalftoneFlag != 0) {
        tagVALUELIST* pHalftones = pKinsoku != nullptr ? pKinsoku->GetValueList(kItemHalftone) : nullptr;
        pMain->FillComboFromPpdOption(m_pHalftone, pHalftones, "Halftone", nullptr, &CTabQuality::HalftoneImage,
                                      nullptr);
        m_pHalftone->SelectItemData(RowData(priv.dmHalftone));
    }

    if (m_sContrastFlag != 0) {
        m_pContrast->SetValue(priv.dmContrast);
        // Unlike the other tests, having no constraint list here disables the frame.
        const bool allowed = pKinsoku != nullptr && pKinsoku->IsValueDisabled(kItemContrastAllowed, 1) == 0;
        m_pContrastFrame->Enable(allowed ? -1 : 0);
    }

    if (m_sTonerFlag != 0) {
        m_pTonerSave->SetCheck(priv.dmTonerSave == 1 ? TRUE : FALSE);
        // As with contrast, a missing constraint list leaves toner saving disabled.
        const bool allowed = pKinsoku != nullptr && pKinsoku->IsValueDisabled(kItemTonerSave, 1) == 0;
        m_pTonerSave->Enable(allowed ? -1 : 0);
    }
    m_wUpdating = 0;
}

void CTabQuality::ChangedWithConstraints()
{
    CMainWin* pMain = GetMainWindow();
    pMain->SetModified(-1);
    // LoadedDialogInfo is dereferenced here; every caller has already returned when it is null.
    pMain->RunKinsoku(&LoadedDialogInfo()->psdm, 0);
    UpdateStatus();
}

void CTabQuality::ChangedWithoutConstraints()
{
    // No constraint run; used for contrast and toner saving.
    GetMainWindow()->SetModified(-1);
    UpdateStatus();
}

void CTabQuality::OnNofitySelectChanged(int nID)
{
    tagDIALOGINFO* pInfo = LoadedDialogInfo();
    if (m_wUpdating != 0 || pInfo == nullptr) {
        return;
    }
    xComboBox* pCombo = nullptr;
    // The first switch finds the combo; unknown ids return before any selection is read.
    switch (nID) {
    case IDC_QUALITY_COLORMODE:
        pCombo = m_pColorMode;
        break;
    case IDC_QUALITY_COLORMANAGE:
        pCombo = m_pColorManage;
        break;
    case IDC_QUALITY_QUALITY:
        pCombo = m_pQuality;
        break;
    case IDC_QUALITY_HALFTONE:
        pCombo = m_pHalftone;
        break;
    default:
        return;
    }
    // A combo with no selected row writes nothing and runs no constraints.
    if (pCombo->GetCurSel() < 0) {
        return;
    }
    const long lValue = RowValue(pCombo->GetCurSelData());
    DRVDEVMODE& dm = pInfo->psdm;
    PRIVDM& priv = dm.priv;
    switch (nID) {
    case IDC_QUALITY_COLORMODE:
        priv.dmColor = static_cast<SHORT>(lValue);
        // Monochrome forces colour management to 1 and the colour matching method to 1.
        if (priv.dmColor == DMCOLORMODE_MONO) {
            priv.dmColorManagement = 1;
            dm.dm.dmICMMethod = 1;
        } else {
            priv.dmColorManagement = 0;
            // Colour management of the photo mode and of a change from monochrome starts over.
            if (m_sLastColorMode == DMCOLORMODE_MONO || priv.dmColor == DMCOLORMODE_PHOTO) {
                priv.dmPrintStyle = 0;
            }
            dm.dm.dmICMMethod = ColorMatchFor(dm);
        }
        // Remembered as the previous mode for the next change.
        m_sLastColorMode = priv.dmColor;
        break;
    case IDC_QUALITY_COLORMANAGE:
        if (priv.dmColor == DMCOLORMODE_MONO) {
            priv.dmColorManagement = static_cast<WORD>(lValue);
        } else {
            priv.dmPrintStyle = static_cast<SHORT>(lValue);
        }
        // Recomputed after each colour management choice, because ColorMatchFor reads
        // dmPrintStyle.
        dm.dm.dmICMMethod = ColorMatchFor(dm);
        break;
    case IDC_QUALITY_QUALITY: {
        priv.dmQuality = static_cast<SHORT>(lValue);
        // The quality is mapped to the item that picks the resolution record; its two numbers
        // become the print quality and Y resolution. Without a record both stay unchanged.
        CPrinterInfo resolution(&pInfo->mh, SPCID_RESOLUTION, MapQualityMode(&pInfo->mh, priv.dmQuality), 1);
        const tagSPCRESOLUTION* pEntry = resolution.First<tagSPCRESOLUTION>();
        if (pEntry != nullptr) {
            dm.dm.dmPrintQuality = static_cast<SHORT>(pEntry->dwNumber1);
            dm.dm.dmYResolution = static_cast<SHORT>(pEntry->dwNumber2);
        }
        break;
    }
    case IDC_QUALITY_HALFTONE:
        priv.dmHalftone = static_cast<WORD>(lValue);
        break;
    default:
        return;
    }
    ChangedWithConstraints();
}

void CTabQuality::OnNofityValueChanged(int nID)
{
    tagDIALOGINFO* pInfo = LoadedDialogInfo();
    if (m_wUpdating != 0 || pInfo == nullptr || nID != IDC_QUALITY_CONTRAST) {
        return;
    }
    const int value = m_pContrast->GetValueInt();
    // An unchanged value marks nothing modified.
    if (value == pInfo->psdm.priv.dmContrast) {
        return;
    }
    pInfo->psdm.priv.dmContrast = static_cast<SHORT>(value);
    ChangedWithoutConstraints();
}

void CTabQuality::OnNofityBtnClicked(int nID)
{
    tagDIALOGINFO* pInfo = LoadedDialogInfo();
    if (m_wUpdating != 0 || pInfo == nullptr) {
        return;
    }
    switch (nID) {
    case IDC_QUALITY_DETAIL: {
        CMainWin* pMain = GetMainWindow();
        // The colour adjustment dialog works on the dialog-info record; only IDOK leads to the
        // constraint run.
        CDlgColorAdj dialog(pMain, pInfo);
        if (dialog.DoModal() == IDOK) {
            ChangedWithConstraints();
        }
        break;
    }
    case IDC_QUALITY_TONERSAVE:
        // A ticked box writes 1 and an unticked one writes 0, with no constraint run.
        pInfo->psdm.priv.dmTonerSave = m_pTonerSave->GetCheck() != 0 ? 1 : 0;
        ChangedWithoutConstraints();
        break;
    default:
        break;
    }
}
