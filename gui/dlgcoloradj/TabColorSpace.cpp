/*
 * The Color Space page: two combos pick the working copy's colour profile and gray reproduction,
 * and Restore Defaults resets both to the model's values. OnInitPage fills the lists, then
 * UpdateStatus selects the rows whose data match the block; a user choice writes the chosen row's
 * value into the block and reselects. m_wUpdating is raised while the code itself fills or
 * selects, so the selection notices this causes return without writing.
 */
#include "gui/dlgcoloradj/TabColorSpace.h"

#include "gui/widgets/xButton.h"
#include "gui/widgets/xFrame.h"
#include "gui/widgets/xLabel.h"
#include "gui/widgets/xLayout.h"
#include "gui/widgets/xList.h"
#include "gui/windows/TableRows.h"
#include "gui/windows/WindowSupport.h"

namespace {

constexpr unsigned short IDS_IMAGE = 1406;
constexpr unsigned short IDS_PROFILE = 1407;
constexpr unsigned short IDS_GRAY_REPRO = 1408;

// Section 0 texts of the list rows and the values they stand for.
struct Item {
    unsigned short wText;
    WORD wValue;
};
constexpr Item kProfiles[] = {{3293, 0}, {3294, 1}};    // sRGB, Vivid
constexpr Item kGrayRepros[] = {{3298, 0}, {3299, 1}};  // CMYK, Black

// Fills a combo with the rows in table order, each row's data holding the value it stands for,
// which SelectItemData and GetCurSelData later match and read back.
template <size_t N>
void Fill(xComboBox* pCombo, const Item (&items)[N])
{
    pCombo->ResetContent();
    for (const Item& item : items) {
        pCombo->AddString(UiText(0, item.wText), RowData(item.wValue), 0);
    }
}

}  // namespace

CDlgColorAdj::CTabColorSpace::CTabColorSpace(CDlgColorAdj* pDialog, const char* pszLabel, int nID)
    : xTabBase(pDialog, pszLabel, nID),
      m_pDialog(pDialog),
      m_pFrame(nullptr),
      m_pProfileLabel(nullptr),
      m_pProfile(nullptr),
      m_pGrayReproLabel(nullptr),
      m_pGrayRepro(nullptr),
      m_pDefaults(nullptr),
      m_wUpdating(0)
{
    auto* pPage = new xBox(XORIENT_VERTICAL, 0, 6);
    m_layout.emplace_back(pPage);
    pPage->SetBorderWidth(6);
    Attach(pPage->GetGtkWidget());

    m_pFrame = new xFrame(UiText(IDS_SECTION_COLORSPACE, IDS_IMAGE));
    auto* pTable = new xTable(1, 2, FALSE, nullptr, -1);
    m_layout.emplace_back(pTable);
    pTable->SetBorderWidth(6);
    pTable->SetColSpacing(-1, 6);
    m_pProfileLabel = new xLabel(UiText(IDS_SECTION_COLORSPACE, IDS_PROFILE), this, -1, 0.0f, 0.5f);
    m_pProfile = new xComboBox(this, IDC_CLRADJ_PROFILE);
    m_pGrayReproLabel = new xLabel(UiText(IDS_SECTION_COLORSPACE, IDS_GRAY_REPRO), this, -1, 0.0f, 0.5f);
    m_pGrayRepro = new xComboBox(this, IDC_CLRADJ_GRAYREPRO);
    TableRows rows(pTable, 2, 0);
    rows.Field(m_pProfileLabel, m_pProfile);
    rows.Field(m_pGrayReproLabel, m_pGrayRepro);
    m_pFrame->Add(pTable);
    pPage->PackStart(m_pFrame, FALSE, FALSE, 0);

    m_pDefaults =
        new xButton(this, IDC_CLRADJ_CS_DEFAULTS, UiText(IDS_SECTION_COLORSPACE, IDS_RESTORE_DEFAULTS), 0, "gtk-redo");
    auto* pButtonRow = new xBox(XORIENT_HORIZONTAL, 0, 6);
    m_layout.emplace_back(pButtonRow);
    pButtonRow->PackEnd(m_pDefaults, FALSE, FALSE, 0);
    pPage->PackEnd(pButtonRow, FALSE, FALSE, 0);
}

CDlgColorAdj::CTabColorSpace::~CTabColorSpace()
{
    delete m_pFrame;
    delete m_pProfileLabel;
    delete m_pProfile;
    delete m_pGrayReproLabel;
    delete m_pGrayRepro;
    delete m_pDefaults;
}

CLRCTRL& CDlgColorAdj::CTabColorSpace::Block()
{
    return m_pDialog->WorkingCopy().priv.dmClrCtrl;
}

void CDlgColorAdj::CTabColorSpace::OnInitPage()
{
    // Raised so clearing and refilling the lists is not taken as a user choice.
    m_wUpdating = 0xFFFF;
    Fill(m_pProfile, kProfiles);
    Fill(m_pGrayRepro, kGrayRepros);
    m_wUpdating = 0;
    UpdateStatus();
}

void CDlgColorAdj::CTabColorSpace::UpdateStatus()
{
    m_wUpdating = 0xFFFF;
    m_pProfile->SelectItemData(RowData(Block().wProfile));
    m_pGrayRepro->SelectItemData(RowData(Block().wGrayRepro));
    m_wUpdating = 0;
}

void CDlgColorAdj::CTabColorSpace::OnNofitySelectChanged(int nID)
{
    if (m_wUpdating != 0) {
        return;
    }
    xComboBox* pCombo = nID == IDC_CLRADJ_PROFILE ? m_pProfile : nID == IDC_CLRADJ_GRAYREPRO ? m_pGrayRepro : nullptr;
    // A notice from any other control, or one with no row selected, changes nothing.
    if (pCombo == nullptr || pCombo->GetCurSel() < 0) {
        return;
    }
    // The value comes from the row data rather than the row index, so the list order need not
    // match the values.
    const WORD wValue = static_cast<WORD>(RowValue(pCombo->GetCurSelData()));
    if (nID == IDC_CLRADJ_PROFILE) {
        Block().wProfile = wValue;
    } else {
        Block().wGrayRepro = wValue;
    }
    UpdateStatus();
}

void CDlgColorAdj::CTabColorSpace::OnNofityBtnClicked(int nID)
{
    if (m_wUpdating != 0 || nID != IDC_CLRADJ_CS_DEFAULTS) {
        return;
    }
    const CLRCTRL& defaults = m_pDialog->Defaults().priv.dmClrCtrl;
    // Both fields are reset together, whichever one the user changed, and UpdateStatus reselects
    // both combos.
    Block().wProfile = defaults.wProfile;
    Block().wGrayRepro = defaults.wGrayRepro;
    UpdateStatus();
}
