/*
 * Builds the colour adjustment dialog around a byte copy of the dialog-info record's settings,
 * picks its pages from that copy's colour mode, fills them when the dialog opens and copies the
 * edited settings back only on OK. The pages reach the copy through WorkingCopy and the model
 * values through Defaults, so nothing they change reaches the record before OnEndDialog.
 */
#include "gui/dlgcoloradj/DlgColorAdj.h"

#include "gui/windows/MainWin.h"
#include "core/settings/DevMode.h"
#include "gui/dlgcoloradj/TabAdjustment.h"
#include "gui/dlgcoloradj/TabBrightness.h"
#include "gui/dlgcoloradj/TabColorSpace.h"
#include "gui/widgets/xLabel.h"
#include "gui/widgets/xLayout.h"
#include "gui/widgets/xNoteBook.h"
#include "gui/windows/WindowSupport.h"

#include <cstring>

namespace {

constexpr unsigned short IDS_TITLE = 0;  // id 0 of a section: its title

}  // namespace

CDlgColorAdj::CDlgColorAdj(xWindow* pParent, tagDIALOGINFO* pDialogInfo)
    : xDialog(pParent),
      m_pNoteBook(nullptr),
      m_pTabColorSpace(nullptr),
      m_pTabAdjustment(nullptr),
      m_pTabBrightness(nullptr),
      m_pDialogInfo(pDialogInfo),
      m_dm{}
{
    std::memcpy(&m_dm, &pDialogInfo->psdm, sizeof m_dm);
    AddButton("gtk-ok", IDOK);
    AddButton("gtk-cancel", IDCANCEL);
    // Enter answers Cancel, so the copy is kept only when OK itself is chosen.
    SetDefaultResponse(IDCANCEL);

    switch (m_dm.priv.dmColor) {
    case DMCOLORMODE_MONO:
        SetTitle(UiText(IDS_SECTION_BRIGHTNESS, IDS_TITLE));
        m_pTabBrightness = new CTabBrightness(this, nullptr, -1);
        GetContentBox()->PackStart(m_pTabBrightness, FALSE, FALSE, 0);
        break;
    case DMCOLORMODE_COLOR:
    case DMCOLORMODE_PHOTO:
        SetTitle(UiText(0, IDS_CLRADJ_DEVICE_COLOR));
        m_pNoteBook = new xNoteBook(this, IDC_CLRADJ_NOTEBOOK);
        // Photo mode builds no Color Space page, so that pointer stays null and OnInitDialog and
        // the destructor pass it over.
        if (m_dm.priv.dmColor == DMCOLORMODE_COLOR) {
            m_pTabColorSpace =
                new CTabColorSpace(this, UiText(IDS_SECTION_COLORSPACE, IDS_TITLE), IDC_CLRADJ_TAB_COLORSPACE);
            m_pNoteBook->AppendPage(m_pTabColorSpace, m_pTabColorSpace->GetLabel());
        }
        m_pTabAdjustment =
            new CTabAdjustment(this, UiText(IDS_SECTION_ADJUSTMENT, IDS_TITLE), IDC_CLRADJ_TAB_ADJUSTMENT);
        m_pNoteBook->AppendPage(m_pTabAdjustment, m_pTabAdjustment->GetLabel());
        GetContentBox()->PackStart(m_pNoteBook, FALSE, FALSE, 0);
        break;
    default:
        // Any other mode: no title and no page, only the two buttons.
        break;
    }
}

CDlgColorAdj::~CDlgColorAdj()
{
    delete m_pNoteBook;
    delete m_pTabColorSpace;
    delete m_pTabAdjustment;
    delete m_pTabBrightness;
}

void CDlgColorAdj::OnNofityBtnClicked(int) {}

void CDlgColorAdj::OnNofitySelectChanged(int) {}

void CDlgColorAdj::OnInitDialog()
{
    // Only the pages the constructor built are non-null, so only they are filled.
    if (m_pTabAdjustment != nullptr) {
        m_pTabAdjustment->OnInitPage();
    }
    if (m_pTabColorSpace != nullptr) {
        m_pTabColorSpace->OnInitPage();
    }
    if (m_pTabBrightness != nullptr) {
        m_pTabBrightness->OnInitPage();
    }
    SetResizable(0);
}

void CDlgColorAdj::OnEndDialog(int nResult)
{
    if (nResult == IDOK) {
        // The whole settings block is copied back, not only its colour-control fields.
        std::memcpy(&m_pDialogInfo->psdm, &m_dm, sizeof m_dm);
    }
}
