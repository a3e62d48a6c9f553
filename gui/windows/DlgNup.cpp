/*
 * Runs the N-up layout dialog over a copy of the working settings. Five toggles choose the pages
 * per sheet, four toggles choose the page order, and two combos choose the border and the output
 * paper. The click handler maps a toggle's id through kNupValues or kOrderValues into dmNup and
 * dmNupOrder, folding the order when 2-up is entered or left; UpdateStatus then redraws every
 * control from the copy. Order pictures come from kOrderPictures by pages per sheet and
 * orientation. Every handler skips while m_bUpdating is raised, and OnEndDialog writes the copy
 * back on OK.
 */
#include "gui/windows/DlgNup.h"

#include "gui/windows/ComboTypes.h"
#include "gui/windows/LayoutDialogSupport.h"
#include "gui/windows/MainWin.h"
#include "gui/windows/TableRows.h"
#include "core/settings/DevMode.h"
#include "gui/widgets/xButton.h"
#include "gui/widgets/xFrame.h"
#include "gui/widgets/xLabel.h"
#include "gui/widgets/xLayout.h"
#include "gui/widgets/xList.h"
#include "gui/windows/WindowSupport.h"

namespace {

constexpr WORD kSection = 750;

enum : WORD {
    IDS_PAGES_PER_SHEET = 761,
    IDS_PAGE_ORDER = 768,
    IDS_PAGE_BORDER = 773,
};

// dmNup of the N-up toggles 0 to 4.
constexpr SHORT kNupValues[] = {2, 4, 6, 9, 16};

// dmNupOrder of the order toggles 6 to 9.
constexpr SHORT kOrderValues[] = {0, 1, 3, 2};

// The order toggles' pictures for one layout; 0 keeps the toggle's picture (hidden in 2-up).
struct OrderPictures {
    SHORT sNup;
    int nPortraitOnly;  // 1: only for dmOrientation 1, 0: only for any other, -1: both
    int nImages[4];     // toggles 6, 7, 8, 9
};

constexpr OrderPictures kOrderPictures[] = {
    // clang-format off
    {2, 1, {2273, 0, 2274, 0}},
    {2, 0, {2275, 0, 2276, 0}},
    {4, -1, {2278, 2280, 2277, 2279}},
    {6, -1, {2282, 2284, 2281, 2283}},
    {9, -1, {2290, 2292, 2289, 2291}},
    {16, -1, {2294, 2296, 2293, 2295}},
    // clang-format on
};

// The 4-up set, shown until the first refresh.
constexpr int kInitialOrderImages[] = {2278, 2280, 2277, 2279};

const tagCOMBOITEM kBorderRows[] = {{4616, 0}, {4617, 1}};

const OrderPictures* PicturesFor(SHORT sNup, SHORT sOrientation)
{
    for (const OrderPictures& row : kOrderPictures) {
        // nPortraitOnly 1 matches only orientation 1, 0 matches any other orientation, and -1
        // matches both; only 2-up has two rows to choose between.
        const bool bOrientationFits = row.nPortraitOnly < 0 || (row.nPortraitOnly == 1) == (sOrientation == 1);
        if (row.sNup == sNup && bOrientationFits) {
            return &row;
        }
    }
    // A dmNup missing from the table leaves every order picture as it is.
    return nullptr;
}

}  // namespace

CDlgNup::CDlgNup(xWidget* pParent) : xDialog(pParent)
{
    UpdatingGuard updating(m_bUpdating);
    StartLayoutDialog(this, kSection, &m_dm);
    m_dm.priv.dmLayoutPrint = DMLAYOUT_NUP;

    m_pNupFrame = new xFrame(UiText(kSection, IDS_PAGES_PER_SHEET));
    m_pOrderFrame = new xFrame(UiText(kSection, IDS_PAGE_ORDER));
    m_pBorderLabel = NewFieldLabel(UiText(kSection, IDS_PAGE_BORDER), this);
    m_pBorderCombo = new xComboBox(this, IDC_NUP_BORDER);
    m_pOutputLabel = NewOutputPaperLabel(kSection, this);
    m_pOutputCombo = new xComboBox(this, IDC_NUP_OUTPUTPAPER);

    const bool bPortrait = m_dm.dm.dmOrientation == 1;
    // The first and third toggles have portrait and landscape pictures, chosen once here from the
    // copy's orientation.
    const int nNupImages[kNupCount] = {bPortrait ? 2210 : 2211, 2212, bPortrait ? 2213 : 2214, 2215, 2218};
    for (int i = 0; i < kNupCount; ++i) {
        // Toggle ids run up from IDC_NUP_2UP in kNupValues order, which the click handler's
        // subtraction relies on.
        m_pNupToggles[i] = new xToggleButton(this, IDC_NUP_2UP + i, nullptr, nNupImages[i]);
    }
    for (int i = 0; i < kOrderCount; ++i) {
        m_pOrderToggles[i] = new xToggleButton(this, IDC_NUP_ORDER_FIRST + i, nullptr, kInitialOrderImages[i]);
    }

    auto* pNupTable = new xTable(1, kNupCount, 0, this, -1);
    pNupTable->SetBorderWidth(kLayoutBorder);
    for (int i = 0; i < kNupCount; ++i) {
        pNupTable->Attach(m_pNupToggles[i], i, 0, 1, 1, GTK_FILL, GTK_FILL, TableRows::kCellPadding,
                          TableRows::kCellPadding);
    }
    m_pNupFrame->Add(pNupTable);
    // Only the table's wrapper object is deleted; the toggles stay members.
    delete pNupTable;

    auto* pOrderTable = new xTable(1, kOrderCount, 0, this, -1);
    pOrderTable->SetBorderWidth(kLayoutBorder);
    for (int i = 0; i < kOrderCount; ++i) {
        pOrderTable->Attach(m_pOrderToggles[i], i, 0, 1, 1, GTK_FILL, GTK_FILL, TableRows::kCellPadding,
                            TableRows::kCellPadding);
    }
    m_pOrderFrame->Add(pOrderTable);
    delete pOrderTable;

    auto* pTable = new xTable(1, 2, 0, this, -1);
    pTable->SetBorderWidth(kLayoutBorder);
    TableRows rows(pTable, 2);
    rows.Across(m_pNupFrame);
    rows.Across(m_pOrderFrame);
    rows.Field(m_pBorderLabel, m_pBorderCombo);
    rows.Field(m_pOutputLabel, m_pOutputCombo);
    GetContentBox()->PackStart(pTable, 0, 0, 0);
    delete pTable;
}

CDlgNup::~CDlgNup()
{
    DeleteWidgets(m_pNupFrame, m_pOrderFrame, m_pBorderLabel, m_pBorderCombo, m_pOutputLabel, m_pOutputCombo);
    DeleteWidgetArray(m_pNupToggles);
    DeleteWidgetArray(m_pOrderToggles);
}

void CDlgNup::OnNofityBtnClicked(int nID)
{
    if (m_bUpdating != 0) {
        return;
    }
    PRIVDM& priv = m_dm.priv;
    if (nID == IDC_NUP_2UP) {
        // 2-up offers only the first two orders: the vertical ones fold onto them.
        if (priv.dmNup != 2) {
            priv.dmNupOrder = 0;
        }
        priv.dmNup = 2;
        if (priv.dmNupOrder == 1) {
            priv.dmNupOrder = 0;
        } else if (priv.dmNupOrder == 2) {
            priv.dmNupOrder = 3;
        }
    } else if (nID > IDC_NUP_2UP && nID <= IDC_NUP_16UP) {
        // Leaving 2-up resets the order to 0, so a 2-up order does not carry over.
        if (priv.dmNup == 2) {
            priv.dmNupOrder = 0;
        }
        priv.dmNup = kNupValues[nID - IDC_NUP_2UP];
    } else if (nID >= IDC_NUP_ORDER_FIRST && nID <= IDC_NUP_ORDER_LAST) {
        priv.dmNupOrder = kOrderValues[nID - IDC_NUP_ORDER_FIRST];
    }
    UpdateStatus();
}

void CDlgNup::OnNofitySelectChanged(int nID)
{
    if (m_bUpdating != 0) {
        return;
    }
    if (nID == IDC_NUP_BORDER) {
        // The border value is read from the selected row's data.
        m_dm.priv.dmNupBorder = static_cast<SHORT>(RowValue(m_pBorderCombo->GetCurSelData()));
    } else if (nID == IDC_NUP_OUTPUTPAPER) {
        ReadOutputPaper(m_pOutputCombo, &m_dm);
    }
}

void CDlgNup::OnInitDialog()
{
    UpdatingGuard updating(m_bUpdating);
    m_dm.priv.dmLayoutPrint = DMLAYOUT_NUP;
    if (CMainWin* pMain = GetMainWindow()) {
        pMain->FillComboFromTable(m_pBorderCombo, kBorderRows, G_N_ELEMENTS(kBorderRows));
    }
    FillOutputPaperCombo(m_pOutputCombo, &m_dm, -1);
    SetResizable(0);
    UpdateStatus();
}

void CDlgNup::OnEndDialog(int nResult)
{
    WriteBackOnOk(nResult, m_dm);
}

void CDlgNup::UpdateStatus()
{
    UpdatingGuard updating(m_bUpdating);
    const PRIVDM& priv = m_dm.priv;

    for (int i = 0; i < kNupCount; ++i) {
        const bool bActive = priv.dmNup == kNupValues[i];
        // SetCheckSilently sets the state without a click notification, and the frame's mnemonic
        // goes to the checked toggle.
        m_pNupToggles[i]->SetCheckSilently(bActive ? 1 : 0);
        if (bActive) {
            m_pNupFrame->SetMnemonicWidget(m_pNupToggles[i]);
        }
    }

    // 2-up has only two orders: the toggles of the other two are hidden.
    const bool bTwoUp = priv.dmNup == 2;
    // Toggles 1 and 3 write orders 1 and 2, which 2-up folds away.
    m_pOrderToggles[1]->Show(bTwoUp ? 0 : 1);
    m_pOrderToggles[3]->Show(bTwoUp ? 0 : 1);

    if (const OrderPictures* pPictures = PicturesFor(priv.dmNup, m_dm.dm.dmOrientation)) {
        for (int i = 0; i < kOrderCount; ++i) {
            // A zero entry keeps the toggle's current picture; in 2-up those toggles are hidden.
            if (pPictures->nImages[i] != 0) {
                m_pOrderToggles[i]->SetImage(pPictures->nImages[i]);
            }
        }
    }

    for (int i = 0; i < kOrderCount; ++i) {
        const bool bActive = priv.dmNupOrder == kOrderValues[i];
        // At most one toggle is checked; an order missing from kOrderValues leaves all four
        // unchecked.
        m_pOrderToggles[i]->SetCheckSilently(bActive ? 1 : 0);
        if (bActive) {
            m_pOrderFrame->SetMnemonicWidget(m_pOrderToggles[i]);
        }
    }

    // The border combo and the output paper combo show the copy's values last.
    m_pBorderCombo->SelectItemData(RowData(priv.dmNupBorder));
    ShowOutputPaper(m_pOutputCombo, m_dm);
}
