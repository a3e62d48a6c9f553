/*
 * Lists of rows kept in one GtkListStore, with a picture, a text and an opaque pointer per row,
 * shown either as a framed tree view (xListBox) or a combo box (xComboBox). xListBase addresses
 * rows by index through GetRow, reads and writes the store, and leaves selection to the
 * subclasses. GTK's selection signals go through OnSelChangedRoute to the subclass's OnSelChanged,
 * which reports the list's id to the owner's OnNofitySelectChanged. xComboBox can also ellipsize
 * long row texts and keep the selected row's full text as its tooltip while that text is cut.
 */
#include "gui/widgets/xList.h"

#include "core/util/StringUtil.h"
#include "gui/widgets/xImage.h"

#include <cstring>

namespace {

// pData is the list the signal was connected for; the virtual call picks the list box or combo box
// version.
void OnSelChangedRoute(GtkWidget*, gpointer pData)
{
    if (pData != NULL) {
        static_cast<xListBase*>(pData)->OnSelChanged();
    }
}

}  // namespace

// The column types follow the LIST_COLUMN_* order: pixbuf, string, pointer. The renderers stay
// NULL until a subclass calls CreateRenderers.
xListBase::xListBase(xWidget* pOwner, int nID)
    : xWidget(pOwner, nID),
      m_pStore(gtk_list_store_new(3, GDK_TYPE_PIXBUF, G_TYPE_STRING, G_TYPE_POINTER)),
      m_pPixbufRenderer(NULL),
      m_pTextRenderer(NULL)
{
}

xListBase::~xListBase()
{
    if (m_pPixbufRenderer != NULL) {
        g_object_unref(m_pPixbufRenderer);
    }
    if (m_pTextRenderer != NULL) {
        g_object_unref(m_pTextRenderer);
    }
    // This releases only the list's own reference; a view still holding the model keeps it alive.
    g_object_unref(m_pStore);
}

void xListBase::CreateRenderers()
{
    m_pPixbufRenderer = gtk_cell_renderer_pixbuf_new();
    // The renderers start out floating; sinking makes the list their owner, so they stay valid
    // until the destructor's unref, whatever the layouts using them do.
    g_object_ref_sink(m_pPixbufRenderer);
    m_pTextRenderer = gtk_cell_renderer_text_new();
    g_object_ref_sink(m_pTextRenderer);
}

bool xListBase::GetRow(int nIndex, GtkTreeIter* pIter)
{
    // A negative index is refused before GTK sees it; an index past the end makes iter_nth_child
    // return FALSE.
    return nIndex >= 0 && gtk_tree_model_iter_nth_child(GTK_TREE_MODEL(m_pStore), pIter, NULL, nIndex);
}

void xListBase::NotifySelChanged()
{
    if (m_pOwner != NULL) {
        m_pOwner->OnNofitySelectChanged(m_nID);
    }
}

void xListBase::ResetContent()
{
    gtk_list_store_clear(m_pStore);
}

int xListBase::GetCount()
{
    return gtk_tree_model_iter_n_children(GTK_TREE_MODEL(m_pStore), NULL);
}

int xListBase::AddString(const char* pszText, gpointer pItemData, int nImageID)
{
    // The index is the row count before the append: with 3 rows, the new row gets index 3.
    int nIndex = GetCount();
    GtkTreeIter iter;
    gtk_list_store_append(m_pStore, &iter);
    gtk_list_store_set(m_pStore, &iter, LIST_COLUMN_TEXT, pszText, LIST_COLUMN_DATA, pItemData, -1);
    if (nImageID != 0) {
        // An id of 0 leaves the pixbuf column NULL. The pixbuf is stored through a GValue, so the
        // store keeps its own reference to it.
        gtk_list_store_set(m_pStore, &iter, LIST_COLUMN_PIXBUF, BuiltinImageOrNull(nImageID), -1);
    }
    return nIndex;
}

void xListBase::SetItemData(int nIndex, gpointer pItemData)
{
    GtkTreeIter iter;
    if (GetRow(nIndex, &iter)) {
        gtk_list_store_set(m_pStore, &iter, LIST_COLUMN_DATA, pItemData, -1);
    }
}

gpointer xListBase::GetCurSelData()
{
    return GetItemData(GetCurSel());
}

char* xListBase::GetCurSelText()
{
    int nIndex = GetCurSel();
    // Without this check GetText(-1) would also give NULL; the check just skips the lookup.
    return nIndex >= 0 ? GetText(nIndex) : NULL;
}

int xListBase::SelectString(const char* pszText)
{
    if (pszText != NULL) {
        int nCount = GetCount();
        for (int i = 0; i < nCount; ++i) {
            char* pszRow = GetText(i);
            // Rows whose text is NULL never match. Each copy from GetText is freed whether or not
            // it matched.
            bool bEqual = pszRow != NULL && SafeStrcmp(pszRow, pszText) == 0;
            g_free(pszRow);
            if (bEqual) {
                // The first matching row wins; later duplicates are never selected.
                return SetCurSel(i);
            }
        }
    }
    // A NULL text or no match clears the selection.
    return SetCurSel(-1);
}

int xListBase::FindItemData(gpointer pItemData)
{
    int nCount = GetCount();
    for (int i = 0; i < nCount; ++i) {
        // Item data is compared by pointer only, so FindItemData(NULL) finds the first row stored
        // without data.
        if (GetItemData(i) == pItemData) {
            return i;
        }
    }
    return -1;
}

int xListBase::SelectItemData(gpointer pItemData)
{
    // When no row carries the data, -1 goes to SetCurSel and clears the selection.
    return SetCurSel(FindItemData(pItemData));
}

char* xListBase::GetText(int nIndex)
{
    GtkTreeIter iter;
    if (!GetRow(nIndex, &iter)) {
        return NULL;
    }
    char* pszText = NULL;
    // gtk_tree_model_get returns a newly allocated copy of the string, which the caller must free
    // with g_free.
    gtk_tree_model_get(GTK_TREE_MODEL(m_pStore), &iter, LIST_COLUMN_TEXT, &pszText, -1);
    return pszText;
}

gpointer xListBase::GetItemData(int nIndex)
{
    GtkTreeIter iter;
    if (!GetRow(nIndex, &iter)) {
        return NULL;
    }
    gpointer pData = NULL;
    gtk_tree_model_get(GTK_TREE_MODEL(m_pStore), &iter, LIST_COLUMN_DATA, &pData, -1);
    return pData;
}

void xListBase::SetItemImage(int nIndex, GdkPixbuf* pPixbuf)
{
    GtkTreeIter iter;
    if (GetRow(nIndex, &iter)) {
        gtk_list_store_set(m_pStore, &iter, LIST_COLUMN_PIXBUF, pPixbuf, -1);
    }
}

xListBox::xListBox(xWidget* pOwner, int nID, const char* pszTitle)
    : xListBase(pOwner, nID), m_pScrolled(NULL), m_pTreeView(NULL)
{
    // The frame becomes m_pWidget; the tree view sits in a scrolled window inside it.
    Attach(gtk_frame_new(NULL));
    gtk_frame_set_shadow_type(GTK_FRAME(m_pWidget), GTK_SHADOW_IN);
    m_pScrolled = gtk_scrolled_window_new(NULL, NULL);
    gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(m_pScrolled), GTK_POLICY_AUTOMATIC, GTK_POLICY_AUTOMATIC);
    m_pTreeView = gtk_tree_view_new_with_model(GTK_TREE_MODEL(m_pStore));
    // The wrapper reads the tree view until it is deleted, also after a dialog destroyed its window
    // and with it the frame's children: it keeps one reference of its own, as on its frame.
    g_object_ref_sink(m_pTreeView);
    gtk_container_add(GTK_CONTAINER(m_pScrolled), m_pTreeView);
    gtk_container_add(GTK_CONTAINER(m_pWidget), m_pScrolled);

    CreateRenderers();
    GtkTreeViewColumn* pColumn = gtk_tree_view_column_new_with_attributes(
        pszTitle != NULL ? pszTitle : "", m_pTextRenderer, "text", LIST_COLUMN_TEXT, NULL);
    gtk_tree_view_append_column(GTK_TREE_VIEW(m_pTreeView), pColumn);
    if (pszTitle == NULL) {
        // A NULL title still gets a column, with an empty title and hidden headers.
        gtk_tree_view_set_headers_visible(GTK_TREE_VIEW(m_pTreeView), FALSE);
    }
    // cursor-changed fires for user moves and for the set_cursor in SetCurSel, so both kinds of
    // change reach the owner.
    g_signal_connect(m_pTreeView, "cursor-changed", G_CALLBACK(OnSelChangedRoute), this);
}

xListBox::~xListBox()
{
    // The tree view may live on in its window; its cursor changes must not reach a deleted list.
    if (m_pTreeView != NULL) {
        // This removes every handler on the tree view whose data is this list, including the
        // cursor-changed route.
        g_signal_handlers_disconnect_matched(m_pTreeView, G_SIGNAL_MATCH_DATA, 0, 0, NULL, NULL, this);
        g_object_unref(m_pTreeView);
        m_pTreeView = NULL;
    }
}

GtkWidget* xListBox::GetWidget()
{
    return m_pTreeView;
}

int xListBox::GetCurSel()
{
    GtkTreePath* pPath = NULL;
    // The tree view can have a cursor row that is not selected, so the path alone does not count
    // as a selection.
    gtk_tree_view_get_cursor(GTK_TREE_VIEW(m_pTreeView), &pPath, NULL);
    if (pPath == NULL) {
        return -1;
    }
    int nIndex = -1;
    GtkTreeSelection* pSelection = gtk_tree_view_get_selection(GTK_TREE_VIEW(m_pTreeView));
    // The store is flat, so a valid row path has depth 1 and its first index is the row number.
    if (gtk_tree_selection_path_is_selected(pSelection, pPath) && gtk_tree_path_get_depth(pPath) == 1) {
        nIndex = gtk_tree_path_get_indices(pPath)[0];
    }
    gtk_tree_path_free(pPath);
    return nIndex;
}

int xListBox::SetCurSel(int nIndex)
{
    if (nIndex < 0) {
        gtk_tree_selection_unselect_all(gtk_tree_view_get_selection(GTK_TREE_VIEW(m_pTreeView)));
        return -1;
    }
    // An index past the last row returns -1 and leaves the current selection as it was.
    if (nIndex >= GetCount()) {
        return -1;
    }
    GtkTreePath* pPath = gtk_tree_path_new_from_indices(nIndex, -1);
    // Moving the cursor also selects the row.
    gtk_tree_view_set_cursor(GTK_TREE_VIEW(m_pTreeView), pPath, NULL, FALSE);
    // Scrolls the row into view with minimal movement, since use_align is FALSE.
    gtk_tree_view_scroll_to_cell(GTK_TREE_VIEW(m_pTreeView), pPath, NULL, FALSE, 0.0f, 0.0f);
    gtk_tree_path_free(pPath);
    return nIndex;
}

void xListBox::OnSelChanged()
{
    NotifySelChanged();
}

xComboBox::xComboBox(xWidget* pOwner, int nID) : xListBase(pOwner, nID)
{
    Attach(gtk_combo_box_new_with_model(GTK_TREE_MODEL(m_pStore)));
    CreateRenderers();
    gtk_cell_layout_pack_start(GTK_CELL_LAYOUT(m_pWidget), m_pPixbufRenderer, FALSE);
    gtk_cell_layout_set_attributes(GTK_CELL_LAYOUT(m_pWidget), m_pPixbufRenderer, "pixbuf", LIST_COLUMN_PIXBUF, NULL);
    g_object_set(m_pPixbufRenderer, "xalign", 0.0f, NULL);
    gtk_cell_layout_pack_start(GTK_CELL_LAYOUT(m_pWidget), m_pTextRenderer, TRUE);
    gtk_cell_layout_set_attributes(GTK_CELL_LAYOUT(m_pWidget), m_pTextRenderer, "text", LIST_COLUMN_TEXT, NULL);
    g_signal_connect(m_pWidget, "changed", G_CALLBACK(OnSelChangedRoute), this);
}

int xComboBox::GetCurSel()
{
    // GTK returns -1 when no row is active.
    return gtk_combo_box_get_active(GTK_COMBO_BOX(m_pWidget));
}

int xComboBox::SetCurSel(int nIndex)
{
    // GTK refuses indexes below -1 with a critical; they select nothing, like -1.
    if (nIndex < -1) {
        nIndex = -1;
    }
    gtk_combo_box_set_active(GTK_COMBO_BOX(m_pWidget), nIndex);
    // The active row is read back so that an index GTK did not apply reports -1: with 3 rows,
    // SetCurSel(5) returns -1. SetCurSel(-1) also returns -1.
    return nIndex >= 0 && gtk_combo_box_get_active(GTK_COMBO_BOX(m_pWidget)) == nIndex ? nIndex : -1;
}

void xComboBox::OnSelChanged()
{
    NotifySelChanged();
}

void xComboBox::CutTextsAt(int nChars)
{
    // Negative counts are treated as 0, which turns cutting off.
    m_nCutChars = nChars > 0 ? nChars : 0;
    if (m_nCutChars > 0) {
        // width-chars fixes the requested width at nChars average characters, and ellipsize cuts
        // longer texts at the end; -1 and NONE restore the natural width.
        g_object_set(m_pTextRenderer, "ellipsize", PANGO_ELLIPSIZE_END, "width-chars", m_nCutChars, NULL);
    } else {
        g_object_set(m_pTextRenderer, "ellipsize", PANGO_ELLIPSIZE_NONE, "width-chars", -1, NULL);
    }
    // The flag keeps repeated calls from connecting the update handlers more than once.
    if (!m_bTipFollows) {
        g_signal_connect(m_pWidget, "changed", G_CALLBACK(OnChangedUpdateTip), this);
        // A combo given more width than it asks for shows more of the text.
        g_signal_connect(m_pWidget, "size-allocate", G_CALLBACK(OnAllocatedUpdateTip), this);
        m_bTipFollows = true;
    }
    // Updates the tooltip at once for the row already selected.
    UpdateTip();
}

int xComboBox::TextChars(const char* pszText)
{
    if (pszText == nullptr) {
        return 0;
    }
    // Text that is not UTF-8 counts by its bytes: it is cut all the same.
    return g_utf8_validate(pszText, -1, nullptr) ? static_cast<int>(g_utf8_strlen(pszText, -1))
                                                 : static_cast<int>(strlen(pszText));
}

void xComboBox::OnChangedUpdateTip(GtkWidget*, gpointer pData)
{
    static_cast<xComboBox*>(pData)->UpdateTip();
}

void xComboBox::OnAllocatedUpdateTip(GtkWidget*, GtkAllocation*, gpointer pData)
{
    static_cast<xComboBox*>(pData)->UpdateTip();
}

bool xComboBox::IsCut(const char* pszText)
{
    // The text is drawn by the cell view inside the combo, in that view's font, in the width the
    // text cell asks for (fixed by CutTextsAt) plus what the view was given beyond its request,
    // less the cell's padding; a wider text is ellipsized.
    GtkWidget* pView = gtk_bin_get_child(GTK_BIN(m_pWidget));
    // Without a child view, the combo itself is used for font and size.
    if (pView == nullptr) {
        pView = m_pWidget;
    }
    gint nCellWidth = 0;
    // This is the text cell's requested width, which CutTextsAt's width-chars fixes.
    gtk_cell_renderer_get_size(m_pTextRenderer, pView, nullptr, nullptr, nullptr, &nCellWidth, nullptr);
    GtkRequisition wanted{};
    gtk_widget_get_child_requisition(pView, &wanted);
    GtkAllocation given{};
    gtk_widget_get_allocation(pView, &given);
    // Extra allocated width is added to the cell. A width of 1 or less is treated as not yet
    // allocated. For example, a request of 120 and an allocation of 150 widen the cell by 30.
    if (given.width > 1 && given.width > wanted.width) {
        nCellWidth += given.width - wanted.width;
    }
    guint nXPad = 0;
    g_object_get(m_pTextRenderer, "xpad", &nXPad, NULL);
    // The cell's padding on both sides is subtracted: a cell of 130 with xpad 2 leaves 126 pixels
    // for the text.
    const int nRoom = nCellWidth - 2 * static_cast<int>(nXPad);

    // Pango takes UTF-8 only; the renderer shows invalid bytes as replacement characters, and so
    // are they measured.
    gchar* pszValid = g_utf8_make_valid(pszText, -1);
    PangoLayout* pLayout = gtk_widget_create_pango_layout(pView, pszValid);
    int nWidth = 0;
    pango_layout_get_size(pLayout, &nWidth, nullptr);
    g_object_unref(pLayout);
    g_free(pszValid);
    // Pango sizes are in Pango units, so the room in pixels is scaled by PANGO_SCALE before
    // comparing.
    return nWidth > nRoom * PANGO_SCALE;
}

void xComboBox::UpdateTip()
{
    // With cutting off, pszText stays NULL, so bCut is false and any tooltip is removed.
    gchar* pszText = m_nCutChars > 0 ? GetCurSelText() : nullptr;
    const bool bCut = pszText != nullptr && IsCut(pszText);
    gchar* pszOld = gtk_widget_get_tooltip_text(m_pWidget);
    // Unchanged tips are left alone: this runs on every allocation.
    if (g_strcmp0(pszOld, bCut ? pszText : nullptr) != 0) {
        gtk_widget_set_tooltip_text(m_pWidget, bCut ? pszText : nullptr);
    }
    g_free(pszOld);
    g_free(pszText);
}
