/*
 * Keeps four settings pages in a GTK notebook at fixed indexes, and inserts or removes their
 * widgets so that the tab order follows the index order. The constructor creates every page and
 * shows all of them once, so it can measure the notebook's full size. The notice label later holds
 * that size when no page is shown. After each load, InitPages decides which pages apply, lets each
 * shown page fill itself, and then calls UpdateNotice to put the notice in or take it out.
 * Validation, refresh, the save-prompt buttons and activation are passed only to pages that are
 * shown.
 */
#include "gui/windows/MainTabs.h"

#include "core/dialog/DialogInfo.h"
#include "core/mdutil/MdUtil.h"
#include "gui/windows/MainWin.h"
#include "gui/windows/TabBasic.h"
#include "gui/windows/TabOutput.h"
#include "gui/windows/TabJobtype.h"
#include "gui/windows/TabQuality.h"
#include "gui/widgets/BuiltinTables.h"
#include "gui/widgets/xLabel.h"
#include "gui/widgets/xMessageBox.h"
#include "gui/widgets/xTabBase.h"
#include "gui/windows/WindowSupport.h"

namespace {

// The text sections of the pages (also their control ids), by index.
constexpr int kPageSections[CMainTabs::PAGE_COUNT] = {100, 150, 250, 200};

// Settings of a model that offers job spool kinds (user box, proof, secure print).
constexpr DWORD kJobSpoolKindBits = 0x2000000 | 0x4000000 | 0x8000000;

// A page's tab caption: the title (id 0) of its text section.
const char* PageCaption(int nPage)
{
    // The page's section number is the text section and 0 is the id. For PAGE_JOBTYPE (2) this
    // looks up section 250, id 0. Callers pass only indexes below PAGE_COUNT.
    return UiText(static_cast<WORD>(kPageSections[nPage]), 0);
}

// The job type page applies when any spool kind bit is set in the extra fields. Failing that, it
// applies when a model utility exists and its HasCapability79Bits0to2 is nonzero. pInfo must not
// be null.
bool JobTypePageApplies(const tagDIALOGINFO* pInfo)
{
    if ((pInfo->psdm.priv.dmFieldsExtra1 & kJobSpoolKindBits) != 0) {
        return true;
    }
    // Without a model utility, the spool bits above are the only way the page applies.
    return pInfo->pMdUtil != nullptr && pInfo->pMdUtil->HasCapability79Bits0to2() != 0;
}

}  // namespace

CMainTabs::CMainTabs(xWidget* pOwner, int nID) : xNoteBook(pOwner, nID), m_pPages{}
{
    // The pages are created here, each by its own class, and shown in index order.
    m_pPages[PAGE_BASIC] = new CTabBasic(this);
    // The pages after the basic one get their caption and section id here; CTabBasic takes
    // neither.
    m_pPages[PAGE_OUTPUT] = new CTabOutput(this, PageCaption(PAGE_OUTPUT), kPageSections[PAGE_OUTPUT]);
    m_pPages[PAGE_JOBTYPE] = new CTabJobtype(this, PageCaption(PAGE_JOBTYPE), kPageSections[PAGE_JOBTYPE]);
    m_pPages[PAGE_QUALITY] = new CTabQuality(this, PageCaption(PAGE_QUALITY), kPageSections[PAGE_QUALITY]);
    // Every page goes into the notebook before the measurement, so the stored size is that of all
    // four tabs. InitPages later takes out the pages that do not apply.
    for (int i = 0; i < PAGE_COUNT; ++i) {
        ShowPage(i, -1);
    }
    GetSize(&m_nFullWidth, &m_nFullHeight);

    // The notice gets no owner here. UpdateNotice is what puts it into the notebook.
    m_pNotice = new xLabel(nullptr, nullptr, -1, 0.5f, 0.5f);
    GtkLabel* pNoticeLabel = GTK_LABEL(m_pNotice->GetGtkWidget());
    gtk_label_set_line_wrap(pNoticeLabel, TRUE);
    gtk_label_set_justify(pNoticeLabel, GTK_JUSTIFY_CENTER);
    // Wrapped within the pages' width, less a margin on either side.
    gtk_widget_set_size_request(m_pNotice->GetGtkWidget(), m_nFullWidth > 60 ? m_nFullWidth - 40 : -1, -1);
}

CMainTabs::~CMainTabs()
{
    delete m_pNotice;
    m_pNotice = nullptr;
    for (xTabBase*& pPage : m_pPages) {
        delete pPage;
        pPage = nullptr;
    }
}

xTabBase* CMainTabs::GetPage(int nIndex) const
{
    // Out-of-range indexes, negative ones included, give null, and ShowPage then does nothing.
    return nIndex >= 0 && nIndex < PAGE_COUNT ? m_pPages[nIndex] : nullptr;
}

int CMainTabs::PositionOf(const xTabBase* pPage) const
{
    // A missing page, a missing notebook or a page without a widget all count as not in the
    // notebook.
    if (pPage == nullptr || m_pWidget == nullptr || pPage->GetGtkWidget() == nullptr) {
        return -1;
    }
    // gtk_notebook_page_num gives -1 for a widget that is not one of the notebook's pages.
    return gtk_notebook_page_num(GTK_NOTEBOOK(m_pWidget), pPage->GetGtkWidget());
}

int CMainTabs::GetShownPageCount() const
{
    int shown = 0;
    for (xTabBase* pPage : m_pPages) {
        // Only entries of m_pPages are counted, so the notice never counts even while it is a
        // page.
        shown += PositionOf(pPage) >= 0 ? 1 : 0;
    }
    return shown;
}

void CMainTabs::SetNotice(const char* pszText)
{
    if (m_pNotice != nullptr) {
        // Null becomes "" because gtk_label_set_text needs a string. The text is set whether or
        // not the notice is shown at the moment.
        gtk_label_set_text(GTK_LABEL(m_pNotice->GetGtkWidget()), pszText != nullptr ? pszText : "");
    }
}

const char* CMainTabs::GetShownNotice() const
{
    // The notice counts as shown only while it is a notebook page. So, after UpdateNotice, this is
    // null whenever a settings page is shown.
    if (m_pNotice == nullptr || m_pWidget == nullptr ||
        gtk_notebook_page_num(GTK_NOTEBOOK(m_pWidget), m_pNotice->GetGtkWidget()) < 0) {
        return nullptr;
    }
    return gtk_label_get_text(GTK_LABEL(m_pNotice->GetGtkWidget()));
}

void CMainTabs::UpdateNotice()
{
    if (m_pNotice == nullptr || m_pWidget == nullptr) {
        return;
    }
    GtkNotebook* pNotebook = GTK_NOTEBOOK(m_pWidget);
    GtkWidget* pNotice = m_pNotice->GetGtkWidget();
    const int position = gtk_notebook_page_num(pNotebook, pNotice);
    // With no settings page, the notice becomes the only page. Tabs are hidden and the notebook is
    // held at its measured full size.
    if (GetShownPageCount() == 0) {
        // Appending only when it is absent keeps repeated calls from adding the notice twice.
        if (position < 0) {
            // A notebook does not display a child widget that is hidden, so the notice is shown
            // first.
            gtk_widget_show(pNotice);
            gtk_notebook_append_page(pNotebook, pNotice, nullptr);
        }
        gtk_notebook_set_show_tabs(pNotebook, FALSE);
        gtk_widget_set_size_request(m_pWidget, m_nFullWidth, m_nFullHeight);
    } else {
        if (position >= 0) {
            gtk_notebook_remove_page(pNotebook, position);
        }
        gtk_notebook_set_show_tabs(pNotebook, TRUE);
        // -1, -1 drops the fixed size request, so the notebook sizes itself to its pages again.
        gtk_widget_set_size_request(m_pWidget, -1, -1);
    }
}

void CMainTabs::ShowPage(int nIndex, int bShow)
{
    xTabBase* pPage = GetPage(nIndex);
    if (pPage == nullptr) {
        return;
    }
    const int position = PositionOf(pPage);
    // Showing a page that is in already, or hiding one that is out, does nothing.
    if (bShow != 0 && position < 0) {
        // The page goes just after the nearest lower-index page in the notebook, or else at the
        // front. Example: pages 0 and 3 are at positions 0 and 1, and page 2 is shown. The loop
        // skips page 1, finds page 0 at 0, and inserts at 1, ahead of page 3.
        int insertAt = 0;
        for (int lower = nIndex - 1; lower >= 0; --lower) {
            const int at = PositionOf(m_pPages[lower]);
            if (at >= 0) {
                insertAt = at + 1;
                break;
            }
        }
        xLabel* pLabel = pPage->GetLabel();
        // With no label widget, GTK supplies its own default tab label.
        gtk_notebook_insert_page(GTK_NOTEBOOK(m_pWidget), pPage->GetGtkWidget(),
                                 pLabel != nullptr ? pLabel->GetGtkWidget() : nullptr, insertAt);
    } else if (bShow == 0 && position >= 0) {
        gtk_notebook_remove_page(GTK_NOTEBOOK(m_pWidget), position);
    }
}

void CMainTabs::InitPages()
{
    // Without loaded dialog info, every page is hidden and none is initialized.
    tagDIALOGINFO* pInfo = LoadedDialogInfo();
    for (int i = 0; i < PAGE_COUNT; ++i) {
        bool show = pInfo != nullptr;
        if (show && i == PAGE_JOBTYPE) {
            show = JobTypePageApplies(pInfo);
        }
        // ShowPage takes -1 to show and 0 to hide.
        ShowPage(i, show ? -1 : 0);
        if (show && m_pPages[i] != nullptr) {
            // The caption and OnInitPage come after ShowPage, so the page is already in the
            // notebook when it fills its controls.
            m_pPages[i]->SetLabelText(PageCaption(i));
            m_pPages[i]->OnInitPage();
        }
    }
    // UpdateNotice runs last, so it sees the final count of shown pages.
    UpdateNotice();
}

int CMainTabs::ValidateAll()
{
    // -1 is the true result. Any shown page whose Validate returns 0 makes the result 0, but every
    // shown page is still validated. With no shown page the result stays -1.
    int valid = -1;
    for (xTabBase* pPage : m_pPages) {
        if (pPage != nullptr && pPage->IsPageShown() != 0 && pPage->Validate() == 0) {
            valid = 0;
        }
    }
    return valid;
}

void CMainTabs::RefreshAll()
{
    for (xTabBase* pPage : m_pPages) {
        if (pPage != nullptr && pPage->IsPageShown() != 0) {
            pPage->Refresh();
        }
    }
}

xTabBase* CMainTabs::CurrentPage() const
{
    if (m_pWidget == nullptr) {
        return nullptr;
    }
    // This is -1 for an empty notebook. When the notice is the current page, it matches no entry
    // and the result is null.
    const int current = gtk_notebook_get_current_page(GTK_NOTEBOOK(m_pWidget));
    for (xTabBase* pPage : m_pPages) {
        if (current >= 0 && PositionOf(pPage) == current) {
            return pPage;
        }
    }
    return nullptr;
}

int CMainTabs::QuerySaveButtons(int nReason)
{
    // The current page answers, unless another shown page holds something that must not be saved
    // (a rejected department code stays rejected when the user clicks to another tab): then that
    // page's answer, without Yes, stands.
    xTabBase* pCurrent = CurrentPage();
    // Pages are asked in index order, with the current page skipped. The first one that answers
    // anything but MB_YESNOCANCEL decides.
    for (xTabBase* pPage : m_pPages) {
        if (pPage != nullptr && pPage != pCurrent && pPage->IsPageShown() != 0) {
            const int nButtons = pPage->QuerySaveButtons(nReason, this);
            if (nButtons != MB_YESNOCANCEL) {
                return nButtons;
            }
        }
    }
    // The current page is asked last, only when no other shown page objected.
    return pCurrent != nullptr ? pCurrent->QuerySaveButtons(nReason, this) : MB_YESNOCANCEL;
}

void CMainTabs::OnSwitchPage(int nPage)
{
    // Switch-page signals that arrive while there is no main window yet are ignored.
    if (GetMainWindow() == nullptr) {
        return;
    }
    for (xTabBase* pPage : m_pPages) {
        // nPage is a notebook position, not a page index. The notice's position matches no page,
        // so nothing is activated.
        if (pPage != nullptr && PositionOf(pPage) == nPage) {
            pPage->OnSetActive();
            return;
        }
    }
}
