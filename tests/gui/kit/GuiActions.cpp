/*
 * Drives real GTK widgets as user input would, and finds them in widget trees. Input is put on
 * GDK's event queue as sent events, and PumpEvents then runs the main loop so that handlers see it
 * as they see real input. The window must be realized, because the events need its GdkWindow.
 * Lookups walk the tree with gtk_container_forall, so internal children are included, and they
 * return the first match in that pre-order.
 */
#include "gui/kit/GuiActions.h"

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>

#include "gui/widgets/xWidget.h"

namespace orvgui {

namespace {

void CollectWidgets(GtkWidget* pWidget, gpointer pData)
{
    auto* pList = static_cast<std::vector<GtkWidget*>*>(pData);
    pList->push_back(pWidget);
    // Unlike foreach, forall also visits internal children such as a dialog's action area. Each
    // parent is pushed before its children, which gives tree order.
    if (GTK_IS_CONTAINER(pWidget)) {
        gtk_container_forall(GTK_CONTAINER(pWidget), CollectWidgets, pData);
    }
}

void PutKeyEvent(GtkWidget* pWindow, GdkEventType type, guint nKeyval, GdkModifierType modifiers)
{
    GdkEvent* pEvent = gdk_event_new(type);
    // gdk_event_free releases the window, and this extra reference balances that. gdk_event_put
    // queues a copy, so the original can be freed at once.
    pEvent->key.window = GDK_WINDOW(g_object_ref(pWindow->window));
    pEvent->key.send_event = TRUE;
    pEvent->key.time = GDK_CURRENT_TIME;
    pEvent->key.state = modifiers;
    pEvent->key.keyval = nKeyval;
    GdkKeymapKey* pKeys = nullptr;
    gint nKeys = 0;
    // The first keymap entry supplies the hardware keycode and group for handlers that match on
    // those. A keyval with no entry leaves both at zero.
    if (gdk_keymap_get_entries_for_keyval(gdk_keymap_get_default(), nKeyval, &pKeys, &nKeys) && nKeys > 0) {
        pEvent->key.hardware_keycode = static_cast<guint16>(pKeys[0].keycode);
        pEvent->key.group = static_cast<guint8>(pKeys[0].group);
    }
    g_free(pKeys);
    gunichar ch = gdk_keyval_to_unicode(nKeyval);
    // Zero-filled so that the string stays terminated, because g_unichar_to_utf8 writes up to six
    // bytes and adds no terminator. Control characters and keyvals with no character give an empty
    // string.
    gchar utf8[8] = {0};
    if (ch != 0 && !g_unichar_iscntrl(ch)) {
        g_unichar_to_utf8(ch, utf8);
    }
    pEvent->key.string = g_strdup(utf8);
    pEvent->key.length = static_cast<gint>(strlen(utf8));
    gdk_event_put(pEvent);
    gdk_event_free(pEvent);
}

}  // namespace

void PumpEvents()
{
    // Each round flushes requests to the X server, dispatches everything pending without blocking,
    // and then forces pending redraws. Repeating the round catches events that the previous
    // round's handling produced.
    for (int round = 0; round < 3; ++round) {
        gdk_flush();
        while (gtk_events_pending()) {
            gtk_main_iteration_do(FALSE);
        }
        gdk_window_process_all_updates();
    }
}

void PressKey(GtkWidget* pWindow, guint nKeyval, GdkModifierType modifiers)
{
    // ASSERT in a void function returns early on failure, so no event is queued for a window that
    // has no GdkWindow.
    ASSERT_NE(pWindow->window, nullptr) << "key press on a window that is not realized";
    PutKeyEvent(pWindow, GDK_KEY_PRESS, nKeyval, modifiers);
    PutKeyEvent(pWindow, GDK_KEY_RELEASE, nKeyval, modifiers);
    PumpEvents();
}

void TypeText(GtkWidget* pWindow, const std::string& text)
{
    for (char ch : text) {
        // Each byte is taken as a code point from 0 to 255, so 'a' becomes 97 and then its keyval.
        // A multi-byte UTF-8 character would be sent as several keys.
        gunichar uc = static_cast<unsigned char>(ch);
        PressKey(pWindow, gdk_unicode_to_keyval(uc));
    }
}

void GiveFocus(GtkWidget* pWindow)
{
    ASSERT_NE(pWindow->window, nullptr) << "focus for a window that is not realized";
    GdkEvent* pEvent = gdk_event_new(GDK_FOCUS_CHANGE);
    pEvent->focus_change.window = GDK_WINDOW(g_object_ref(pWindow->window));
    pEvent->focus_change.send_event = TRUE;
    pEvent->focus_change.in = TRUE;
    gdk_event_put(pEvent);
    gdk_event_free(pEvent);
    PumpEvents();
}

void CloseByWindowManager(GtkWidget* pWindow)
{
    ASSERT_NE(pWindow->window, nullptr) << "close of a window that is not realized";
    GdkEvent* pEvent = gdk_event_new(GDK_DELETE);
    pEvent->any.window = GDK_WINDOW(g_object_ref(pWindow->window));
    pEvent->any.send_event = TRUE;
    // The event is only queued; no pump follows, so the delete-event is handled at the caller's
    // next PumpEvents.
    gdk_event_put(pEvent);
    gdk_event_free(pEvent);
}

GtkWidget* FindResponseButton(GtkWidget* pDialog, int nResponse)
{
    if (!GTK_IS_DIALOG(pDialog)) {
        return nullptr;
    }
    GList* pChildren = gtk_container_get_children(GTK_CONTAINER(GTK_DIALOG(pDialog)->action_area));
    GtkWidget* pFound = nullptr;
    for (GList* p = pChildren; p != nullptr && pFound == nullptr; p = p->next) {
        GtkWidget* pChild = GTK_WIDGET(p->data);
        // A button added by xDialog carries its response as an int under this key. Any other child
        // is asked of GTK, which answers GTK_RESPONSE_NONE for a child added without a response.
        const int* pnOwn = static_cast<const int*>(g_object_get_data(G_OBJECT(pChild), "my-xdialog-response-data"));
        int nAnswer = pnOwn != nullptr ? *pnOwn : gtk_dialog_get_response_for_widget(GTK_DIALOG(pDialog), pChild);
        // A GTK_RESPONSE_NONE from GTK means no response at all, so asking for that value finds
        // only a button whose own data holds it.
        if (nAnswer == nResponse && (pnOwn != nullptr || nAnswer != GTK_RESPONSE_NONE)) {
            pFound = pChild;
        }
    }
    g_list_free(pChildren);
    return pFound;
}

void ClickResponse(GtkWidget* pDialog, int nResponse)
{
    GtkWidget* pButton = FindResponseButton(pDialog, nResponse);
    ASSERT_NE(pButton, nullptr) << "no button answers response " << nResponse;
    gtk_button_clicked(GTK_BUTTON(pButton));
}

std::vector<GtkWidget*> AllWidgets(GtkWidget* pRoot)
{
    std::vector<GtkWidget*> list;
    // A null root gives an empty list.
    if (pRoot != nullptr) {
        CollectWidgets(pRoot, &list);
    }
    return list;
}

xWidget* FindControl(GtkWidget* pRoot, int nID, const xWidget* pOwner)
{
    for (GtkWidget* pWidget : AllWidgets(pRoot)) {
        xWidget* pWrapper = xWidget::FromGtkWidget(pWidget);
        // The first wrapper in tree order wins, so with no owner given, a matching id belonging to
        // another owner may be returned.
        if (pWrapper != nullptr && pWrapper->GetID() == nID && (pOwner == nullptr || pWrapper->GetOwner() == pOwner)) {
            return pWrapper;
        }
    }
    return nullptr;
}

GtkWidget* FindWidgetOfType(GtkWidget* pRoot, GType type)
{
    for (GtkWidget* pWidget : AllWidgets(pRoot)) {
        // The instance check also matches subtypes, and the root itself is tested first.
        if (G_TYPE_CHECK_INSTANCE_TYPE(pWidget, type)) {
            return pWidget;
        }
    }
    return nullptr;
}

std::vector<std::string> LabelTexts(GtkWidget* pRoot)
{
    std::vector<std::string> texts;
    for (GtkWidget* pWidget : AllWidgets(pRoot)) {
        if (GTK_IS_LABEL(pWidget)) {
            texts.push_back(gtk_label_get_text(GTK_LABEL(pWidget)));
        }
    }
    return texts;
}

GtkWidget* FindToplevel(const std::string& title)
{
    GtkWidget* pFound = nullptr;
    GList* pList = gtk_window_list_toplevels();
    for (GList* p = pList; p != nullptr && pFound == nullptr; p = p->next) {
        GtkWidget* pWindow = GTK_WIDGET(p->data);
        const char* pszTitle = gtk_window_get_title(GTK_WINDOW(pWindow));
        // A null title compares as empty, so asking for an empty title finds a visible untitled
        // window.
        if (GTK_WIDGET_VISIBLE(pWindow) && title == (pszTitle != nullptr ? pszTitle : "")) {
            pFound = pWindow;
        }
    }
    g_list_free(pList);
    return pFound;
}

bool IsShownOnScreen(GtkWidget* pWidget)
{
    // Only the visible flags are checked, not whether a widget is mapped, so a hidden notebook
    // page still counts. A null widget gives true.
    for (GtkWidget* p = pWidget; p != nullptr; p = gtk_widget_get_parent(p)) {
        if (!gtk_widget_get_visible(p)) {
            return false;
        }
    }
    return true;
}

}  // namespace orvgui
