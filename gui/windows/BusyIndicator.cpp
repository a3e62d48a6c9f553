/*
 * Keeps a nesting count of waits: only the first WaitBegins sets up the grab and the watch cursor,
 * and only the matching last WaitEnds removes them.
 */
#include "gui/windows/BusyIndicator.h"

CBusyIndicator::~CBusyIndicator()
{
    if (m_nDepth > 0) {
        m_nDepth = 1;
        // Forcing the depth to 1 lets one WaitEnds undo the grab and cursor however deeply the
        // waits were nested.
        WaitEnds();
    }
}

void CBusyIndicator::SetCursorOfEveryWindow(GdkCursor* pCursor)
{
    GList* windows = gtk_window_list_toplevels();
    for (GList* it = windows; it != nullptr; it = it->next) {
        GtkWidget* window = GTK_WIDGET(it->data);
        // The grab widget is skipped, and so are toplevels not yet realized, which have no
        // GdkWindow to take a cursor.
        if (window != m_pGrab && window->window != nullptr) {
            gdk_window_set_cursor(window->window, pCursor);
        }
    }
    g_list_free(windows);
}

void CBusyIndicator::WaitBegins()
{
    if (m_nDepth++ > 0) {
        return;
    }
    m_pGrab = gtk_invisible_new();
    g_object_ref_sink(m_pGrab);
    gtk_grab_add(m_pGrab);
    GdkCursor* pWatch = gdk_cursor_new(GDK_WATCH);
    SetCursorOfEveryWindow(pWatch);
    gdk_cursor_unref(pWatch);
    // Flushes so the cursor change is sent to the display at once.
    gdk_flush();
}

void CBusyIndicator::WaitEnds()
{
    // A WaitEnds without a matching WaitBegins is ignored, so the depth never goes below 0.
    if (m_nDepth == 0 || --m_nDepth > 0) {
        return;
    }
    gtk_grab_remove(m_pGrab);
    gtk_widget_destroy(m_pGrab);
    g_object_unref(m_pGrab);
    m_pGrab = nullptr;
    SetCursorOfEveryWindow(nullptr);
    gdk_flush();
}
