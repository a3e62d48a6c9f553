/*
 * The gray Brightness page: one slider and spin pair edits the working copy's gray brightness, a
 * preview renders the photograph for that value, and Restore Defaults takes the model's value.
 * Every change goes through UpdateStatus, which refills both controls under the m_wUpdating guard
 * so the notices they raise return at once, then renders only when the value differs from the last
 * one drawn.
 */
#include "gui/dlgcoloradj/TabBrightness.h"

#include "core/settings/DevMode.h"
#include "gui/widgets/BuiltinTables.h"
#include "gui/widgets/xButton.h"
#include "gui/widgets/xEntry.h"
#include "gui/widgets/xImage.h"
#include "gui/widgets/xLayout.h"
#include "gui/widgets/xRange.h"
#include "gui/windows/WindowSupport.h"

CDlgColorAdj::CTabBrightness::CTabBrightness(CDlgColorAdj* pDialog, const char* pszLabel, int nID)
    : xTabBase(pDialog, pszLabel, nID),
      m_pDialog(pDialog),
      m_pPreview(nullptr),
      m_pSlider(nullptr),
      m_pSpin(nullptr),
      m_pDefaults(nullptr),
      m_wUpdating(0xFFFF),
      m_picture(GetBuiltinImage(kPreviewPictureId)),
      m_nLastRendered(kNotRendered)
{
    // The preview, below it the slider with its spin, at the bottom the Restore Defaults button.
    auto* pPage = new xBox(XORIENT_VERTICAL, 0, 6);
    m_layout.emplace_back(pPage);
    pPage->SetBorderWidth(6);
    Attach(pPage->GetGtkWidget());

    m_pPreview = new xImage(m_picture.Working(), this, -1);
    pPage->PackStart(m_pPreview, FALSE, FALSE, 0);

    m_pSlider =
        new xSlider(XORIENT_HORIZONTAL, this, IDC_CLRADJ_GRAY_SLIDER, 0, CLRCTRL_ADJUST_MIN, CLRCTRL_ADJUST_MAX, 1);
    m_pSpin = new xSpinButton(this, IDC_CLRADJ_GRAY_SPIN, 0, CLRCTRL_ADJUST_MIN, CLRCTRL_ADJUST_MAX, 1);
    m_pSpin->SetMaxLength(3);
    auto* pValueRow = new xBox(XORIENT_HORIZONTAL, 0, 6);
    m_layout.emplace_back(pValueRow);
    pValueRow->PackStart(m_pSlider, TRUE, TRUE, 0);
    pValueRow->PackEnd(m_pSpin, FALSE, FALSE, 0);
    pPage->PackStart(pValueRow, FALSE, FALSE, 0);

    m_pDefaults = new xButton(this, IDC_CLRADJ_GRAY_DEFAULTS, UiText(IDS_SECTION_BRIGHTNESS, IDS_RESTORE_DEFAULTS), 0,
                              "gtk-redo");
    auto* pButtonRow = new xBox(XORIENT_HORIZONTAL, 0, 6);
    m_layout.emplace_back(pButtonRow);
    pButtonRow->PackEnd(m_pDefaults, FALSE, FALSE, 0);
    pPage->PackEnd(pButtonRow, FALSE, FALSE, 0);

    m_wUpdating = 0;
}

CDlgColorAdj::CTabBrightness::~CTabBrightness()
{
    delete m_pPreview;
    delete m_pSlider;
    delete m_pSpin;
    delete m_pDefaults;
}

SHORT& CDlgColorAdj::CTabBrightness::GrayBrightness()
{
    return m_pDialog->WorkingCopy().priv.dmClrCtrl.sGrayBrightness;
}

void CDlgColorAdj::CTabBrightness::OnInitPage()
{
    // Resets to the not-rendered mark so the UpdateStatus that follows draws the preview afresh.
    m_nLastRendered = kNotRendered;
    UpdateStatus();
}

void CDlgColorAdj::CTabBrightness::UpdateStatus()
{
    m_wUpdating = 0xFFFF;
    m_pSlider->SetValue(GrayBrightness());
    m_pSpin->SetValue(GrayBrightness());
    RenderPreview();
    m_wUpdating = 0;
}

void CDlgColorAdj::CTabBrightness::RenderPreview()
{
    const SHORT sValue = GrayBrightness();
    // Refilling the controls for an unchanged value, as each user edit does, costs no render.
    if (sValue == m_nLastRendered) {
        return;
    }
    m_nLastRendered = sValue;
    // The picture is shown only when the renderer reports success; otherwise the preview keeps
    // what it showed.
    if (RenderGrayPreview(sValue, m_picture.Pictures())) {
        m_pPreview->SetPixbuf(m_picture.Working());
    }
}

void CDlgColorAdj::CTabBrightness::OnNofityValueChanged(int nID)
{
    if (m_wUpdating != 0) {
        return;
    }
    int value = 0;
    if (nID == IDC_CLRADJ_GRAY_SLIDER) {
        value = m_pSlider->GetValueInt();
    } else if (nID == IDC_CLRADJ_GRAY_SPIN) {
        value = m_pSpin->GetValueInt();
    } else {
        return;
    }
    // Moving the slider sets the spin inside UpdateStatus and the reverse; only a value that
    // differs from the stored one is written and refreshed.
    if (value != GrayBrightness()) {
        GrayBrightness() = static_cast<SHORT>(value);
        UpdateStatus();
    }
}

void CDlgColorAdj::CTabBrightness::OnNofityBtnClicked(int nID)
{
    if (m_wUpdating != 0 || nID != IDC_CLRADJ_GRAY_DEFAULTS) {
        return;
    }
    // Only the gray brightness is reset; the rest of the colour block is left.
    GrayBrightness() = m_pDialog->Defaults().priv.dmClrCtrl.sGrayBrightness;
    UpdateStatus();
}
