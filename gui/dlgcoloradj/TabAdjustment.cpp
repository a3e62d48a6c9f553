/*
 * The Adjustment page: a type combo chooses which colour-control rows are shown (sSaturation;
 * sRed, sGreen and sBlue; or sCyan, sMagenta, sYellow and sBlack), each row pairs a slider and a
 * spin on one field of the working copy's colour block, and a brightness pair edits sBrightness
 * whatever the type. A control notice maps its id to a field through kRowSpecs, writes the value
 * and calls UpdateStatus, which refills every control under the m_wUpdating guard and renders the
 * preview only when the block differs from the one last drawn.
 */
#include "gui/dlgcoloradj/TabAdjustment.h"

#include "core/settings/DevMode.h"
#include "gui/widgets/BuiltinTables.h"
#include "gui/widgets/xButton.h"
#include "gui/widgets/xEntry.h"
#include "gui/widgets/xFrame.h"
#include "gui/widgets/xImage.h"
#include "gui/widgets/xLabel.h"
#include "gui/widgets/xLayout.h"
#include "gui/widgets/xList.h"
#include "gui/widgets/xRange.h"
#include "gui/windows/WindowSupport.h"

#include <algorithm>
#include <cstring>

namespace {

// Every colour slider stores its value as shown; 0 is neutral.
constexpr int kSliderWidth = 120;

// One adjustment row: its label text, the type that shows it, and the colour-block field its
// slider and spin edit, reached through a member pointer so one loop serves every row.
struct RowSpec {
    unsigned short wLabel;  // text id of the row label
    WORD wType;             // the adjustment type that shows the row
    SHORT CLRCTRL::*pField;
};

// Row r owns slider id 7 + 2 r and spin id 8 + 2 r, so this order must match the control ids: r =
// 7 gives slider 21 and spin 22, IDC_CLRADJ_BLACK_SPIN. The types 1, 2 and 3 are the values
// kTypeItems puts in the combo.
constexpr RowSpec kRowSpecs[CDlgColorAdj::CTabAdjustment::kRows] = {
    {1451, 1, &CLRCTRL::sSaturation}, {1452, 2, &CLRCTRL::sRed},   {1453, 2, &CLRCTRL::sGreen},
    {1454, 2, &CLRCTRL::sBlue},       {1455, 3, &CLRCTRL::sCyan},  {1456, 3, &CLRCTRL::sMagenta},
    {1457, 3, &CLRCTRL::sYellow},     {1458, 3, &CLRCTRL::sBlack},
};

// The type list: section 0 texts and the values they stand for.
struct TypeItem {
    unsigned short wText;
    WORD wType;
};
constexpr TypeItem kTypeItems[] = {{3371, 1}, {3372, 2}, {3373, 3}};

constexpr unsigned short IDS_BRIGHTNESS = 1459;

}  // namespace

// Records a layout widget in m_layout and hands it back, so a container is created and kept in one
// expression; widgets kept there are not among those the destructor deletes by name.
template <typename T>
T* CDlgColorAdj::CTabAdjustment::Layout(T* pWidget)
{
    m_layout.emplace_back(pWidget);
    return pWidget;
}

CDlgColorAdj::CTabAdjustment::CTabAdjustment(CDlgColorAdj* pDialog, const char* pszLabel, int nID)
    : xTabBase(pDialog, pszLabel, nID),
      m_pDialog(pDialog),
      m_pType(nullptr),
      m_pTypeFrame(nullptr),
      m_rows{},
      m_pBrightnessFrame(nullptr),
      m_pBrightnessSlider(nullptr),
      m_pBrightnessSpin(nullptr),
      m_pPreview(nullptr),
      m_pDefaults(nullptr),
      m_wUpdating(0xFFFF),
      m_picture(GetBuiltinImage(kPreviewPictureId)),
      m_lastRendered{}
{
    // The page: the type frame over the brightness frame on the left, the preview over the
    // Restore Defaults button on the right.
    xBox* pPage = Layout(new xBox(XORIENT_HORIZONTAL, 0, 6));
    pPage->SetBorderWidth(6);
    Attach(pPage->GetGtkWidget());
    xBox* pLeft = Layout(new xBox(XORIENT_VERTICAL, 0, 6));
    xBox* pRight = Layout(new xBox(XORIENT_VERTICAL, 0, 6));
    pPage->PackStart(pLeft, TRUE, TRUE, 0);
    pPage->PackStart(pRight, FALSE, FALSE, 0);

    // The type combo is the label of the frame around the rows.
    m_pType = new xComboBox(this, IDC_CLRADJ_TYPE);
    // The frame is built without a text label because the type combo takes the label's place.
    m_pTypeFrame = new xFrame(static_cast<xLabel*>(nullptr));
    gtk_frame_set_label_widget(GTK_FRAME(m_pTypeFrame->GetGtkWidget()), m_pType->GetGtkWidget());
    xTable* pRows = Layout(new xTable(kRows, 3, FALSE, nullptr, -1));
    pRows->SetBorderWidth(6);
    pRows->SetColSpacing(-1, 6);
    for (int r = 0; r < kRows; ++r) {
        Row& row = m_rows[r];
        row.pLabel = new xLabel(UiText(IDS_SECTION_ADJUSTMENT, kRowSpecs[r].wLabel), this, -1, 0.0f, 0.5f);
        row.pSlider = new xSlider(XORIENT_HORIZONTAL, this, IDC_CLRADJ_SATURATION_SLIDER + 2 * r, 0, CLRCTRL_ADJUST_MIN,
                                  CLRCTRL_ADJUST_MAX, 1);
        row.pSlider->SetSize(kSliderWidth, -1);
        row.pSpin =
            new xSpinButton(this, IDC_CLRADJ_SATURATION_SPIN + 2 * r, 0, CLRCTRL_ADJUST_MIN, CLRCTRL_ADJUST_MAX, 1);
        row.pSpin->SetMaxLength(3);
        row.pLabel->SetMnemonicWidget(row.pSpin);
        const GtkAttachOptions fill = GTK_FILL;
        const GtkAttachOptions grow = static_cast<GtkAttachOptions>(GTK_EXPAND | GTK_FILL);
        pRows->Attach(row.pLabel, 0, r, 1, 1, fill, fill, 0, 0);
        pRows->Attach(row.pSlider, 1, r, 1, 1, grow, fill, 0, 0);
        pRows->Attach(row.pSpin, 2, r, 1, 1, fill, fill, 0, 0);
    }
    m_pTypeFrame->Add(pRows);
    pLeft->PackStart(m_pTypeFrame, TRUE, TRUE, 0);

    // The brightness: one row with its slider and spin at the row's end.
    m_pBrightnessFrame = new xFrame(UiText(IDS_SECTION_ADJUSTMENT, IDS_BRIGHTNESS));
    m_pBrightnessSlider = new xSlider(XORIENT_HORIZONTAL, this, IDC_CLRADJ_BRIGHTNESS_SLIDER, 0, CLRCTRL_ADJUST_MIN,
                                      CLRCTRL_ADJUST_MAX, 1);
    m_pBrightnessSlider->SetSize(kSliderWidth, -1);
    m_pBrightnessSpin = new xSpinButton(this, IDC_CLRADJ_BRIGHTNESS_SPIN, 0, CLRCTRL_ADJUST_MIN, CLRCTRL_ADJUST_MAX, 1);
    m_pBrightnessSpin->SetMaxLength(3);
    m_pBrightnessFrame->SetMnemonicWidget(m_pBrightnessSpin);
    xBox* pBrightnessRow = Layout(new xBox(XORIENT_HORIZONTAL, 0, 6));
    pBrightnessRow->SetBorderWidth(6);
    pBrightnessRow->PackEnd(m_pBrightnessSpin, FALSE, FALSE, 0);
    pBrightnessRow->PackEnd(m_pBrightnessSlider, FALSE, FALSE, 0);
    m_pBrightnessFrame->Add(pBrightnessRow);
    pLeft->PackStart(m_pBrightnessFrame, FALSE, FALSE, 0);

    // The preview shows the working picture; without a usable photograph it stays empty.
    m_pPreview = new xImage(m_picture.Working(), this, -1);
    pRight->PackStart(m_pPreview, FALSE, FALSE, 0);
    m_pDefaults =
        new xButton(this, IDC_CLRADJ_ADJ_DEFAULTS, UiText(IDS_SECTION_ADJUSTMENT, IDS_RESTORE_DEFAULTS), 0, "gtk-redo");
    xBox* pButtonRow = Layout(new xBox(XORIENT_HORIZONTAL, 0, 6));
    pButtonRow->PackEnd(m_pDefaults, FALSE, FALSE, 0);
    pRight->PackEnd(pButtonRow, FALSE, FALSE, 0);

    // The guard, raised in the initializer list, is lowered only here, so notices raised while the
    // controls are built are ignored.
    m_wUpdating = 0;
}

CDlgColorAdj::CTabAdjustment::~CTabAdjustment()
{
    delete m_pType;
    delete m_pTypeFrame;
    for (Row& row : m_rows) {
        delete row.pLabel;
        delete row.pSlider;
        delete row.pSpin;
    }
    delete m_pBrightnessFrame;
    delete m_pBrightnessSlider;
    delete m_pBrightnessSpin;
    delete m_pPreview;
    delete m_pDefaults;
}

CLRCTRL& CDlgColorAdj::CTabAdjustment::Block()
{
    return m_pDialog->WorkingCopy().priv.dmClrCtrl;
}

SHORT* CDlgColorAdj::CTabAdjustment::FieldOfControl(int nID)
{
    // Brightness ids are tested first: 23 and 24 would otherwise give row 8, past the table.
    if (nID == IDC_CLRADJ_BRIGHTNESS_SLIDER || nID == IDC_CLRADJ_BRIGHTNESS_SPIN) {
        return &Block().sBrightness;
    }
    const int row = (nID - IDC_CLRADJ_SATURATION_SLIDER) / 2;
    // The id test is needed as well as the row test because division truncates toward zero: id 6,
    // the type combo, gives (6 - 7) / 2 = 0 and would pass as row 0. Id 25, Restore Defaults,
    // gives row 9 and is refused.
    if (nID < IDC_CLRADJ_SATURATION_SLIDER || row >= kRows) {
        return nullptr;
    }
    return &(Block().*kRowSpecs[row].pField);
}

void CDlgColorAdj::CTabAdjustment::OnInitPage()
{
    // One width for the row labels, so the sliders line up whichever rows are shown.
    int width = 0;
    // Measures all eight labels, hidden ones too, so the width does not change when the type does.
    for (const Row& row : m_rows) {
        GtkRequisition requisition{};
        gtk_widget_size_request(row.pLabel->GetGtkWidget(), &requisition);
        width = std::max(width, requisition.width);
    }
    for (const Row& row : m_rows) {
        row.pLabel->SetSize(width, -1);
    }
    // Forgetting the last block forces the UpdateStatus at the end of this method to render.
    std::memset(&m_lastRendered, 0, sizeof m_lastRendered);
    m_bRendered = false;
    // The type list is refilled under the guard so clearing and adding rows is not taken as a type
    // choice.
    m_wUpdating = 0xFFFF;
    m_pType->ResetContent();
    for (const TypeItem& item : kTypeItems) {
        m_pType->AddString(UiText(0, item.wText), RowData(item.wType), 0);
    }
    m_wUpdating = 0;
    UpdateStatus();
}

void CDlgColorAdj::CTabAdjustment::ShowRow(const Row& row, int bShow)
{
    row.pLabel->Show(bShow);
    row.pSlider->Show(bShow);
    row.pSpin->Show(bShow);
}

void CDlgColorAdj::CTabAdjustment::SetRowValue(const Row& row, SHORT sValue)
{
    row.pSlider->SetValue(sValue);
    row.pSpin->SetValue(sValue);
}

void CDlgColorAdj::CTabAdjustment::UpdateStatus()
{
    m_wUpdating = 0xFFFF;
    const CLRCTRL& block = Block();
    m_pType->SelectItemData(RowData(block.wType));
    // Rows of the other types are hidden and keep whatever they showed; their fields stay too.
    for (int r = 0; r < kRows; ++r) {
        // A type that matches no row spec, such as 0, hides all eight rows and leaves only the
        // brightness.
        const bool shown = kRowSpecs[r].wType == block.wType;
        ShowRow(m_rows[r], shown ? -1 : 0);
        if (shown) {
            SetRowValue(m_rows[r], block.*kRowSpecs[r].pField);
        }
    }
    // Brightness belongs to every type, so it is filled whatever the type.
    m_pBrightnessSlider->SetValue(block.sBrightness);
    m_pBrightnessSpin->SetValue(block.sBrightness);
    RenderPreview();
    m_wUpdating = 0;
}

void CDlgColorAdj::CTabAdjustment::RenderPreview()
{
    // Refilling the controls costs nothing: only a block that differs from the one shown renders.
    const CLRCTRL& block = Block();
    // m_bRendered tells a first render apart from a block that happens to equal the zeroed copy.
    if (m_bRendered && std::memcmp(&block, &m_lastRendered, sizeof block) == 0) {
        return;
    }
    m_lastRendered = block;
    m_bRendered = true;
    // The preview widget takes the working picture again only after a render that reports success.
    if (RenderColorPreview(block, m_picture.Pictures())) {
        m_pPreview->SetPixbuf(m_picture.Working());
    }
}

void CDlgColorAdj::CTabAdjustment::OnNofitySelectChanged(int nID)
{
    if (m_wUpdating != 0 || nID != IDC_CLRADJ_TYPE) {
        return;
    }
    // With no row selected the block's type is left as it is.
    if (m_pType->GetCurSel() < 0) {
        return;
    }
    // The new type's rows then show the values their fields already hold, not defaults.
    Block().wType = static_cast<WORD>(RowValue(m_pType->GetCurSelData()));
    UpdateStatus();
}

void CDlgColorAdj::CTabAdjustment::OnNofityValueChanged(int nID)
{
    if (m_wUpdating != 0) {
        return;
    }
    // Ids with no field, such as the type combo or the Restore Defaults button, are dropped here.
    SHORT* pField = FieldOfControl(nID);
    if (pField == nullptr) {
        return;
    }
    // Odd ids are sliders (value truncated), even ids spins (value rounded).
    const int row = (nID - IDC_CLRADJ_SATURATION_SLIDER) / 2;
    const bool slider = (nID - IDC_CLRADJ_SATURATION_SLIDER) % 2 == 0;
    // Rows 0 to 7 read their own row's control; row 8 is the brightness pair, ids 23 and 24, which
    // has no entry in m_rows.
    if (row < kRows) {
        *pField = static_cast<SHORT>(slider ? m_rows[row].pSlider->GetValueInt() : m_rows[row].pSpin->GetValueInt());
    } else {
        *pField = static_cast<SHORT>(slider ? m_pBrightnessSlider->GetValueInt() : m_pBrightnessSpin->GetValueInt());
    }
    // UpdateStatus copies the value into the pair's other control, so slider and spin show the
    // same value.
    UpdateStatus();
}

void CDlgColorAdj::CTabAdjustment::OnNofityBtnClicked(int nID)
{
    if (m_wUpdating != 0 || nID != IDC_CLRADJ_ADJ_DEFAULTS) {
        return;
    }
    // Only the values of the type shown and the brightness; the type and the other types' values
    // stay.
    CLRCTRL& block = Block();
    const CLRCTRL& defaults = m_pDialog->Defaults().priv.dmClrCtrl;
    for (const RowSpec& spec : kRowSpecs) {
        if (spec.wType == block.wType) {
            block.*spec.pField = defaults.*spec.pField;
        }
    }
    block.sBrightness = defaults.sBrightness;
    UpdateStatus();
}
