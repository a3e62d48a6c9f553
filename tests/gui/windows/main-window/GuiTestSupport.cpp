/*
 * Helpers the window tests share. Pump drives the GTK loop by hand. MessageBoxAnswers installs a
 * 10 ms GLib timeout that finds a visible message dialog and responds to it from a queue of
 * answers. TestApp puts a given libcups table in place of the program's own binding. TestApp's
 * Start runs OnInit, then the loop until the printer list is filled. CloseWindow destroys the
 * window only if GTK has not already done so, then deletes it and drains events. RowTexts and
 * IsSensitive both accept null.
 */
#include "gui/windows/main-window/GuiTestSupport.h"

#include "gui/kit/Screenshot.h"
#include "gui/widgets/xList.h"

namespace guitest {

void Pump(int ms)
{
    // g_get_monotonic_time counts microseconds, so ms is scaled by 1000; with ms 0 the deadline
    // has already passed and the loop body runs exactly once.
    const gint64 until = g_get_monotonic_time() + static_cast<gint64>(ms) * 1000;
    do {
        while (gtk_events_pending()) {
            gtk_main_iteration_do(FALSE);
        }
        // The 2 ms sleep only happens when waiting, so Pump(50) makes about 25 passes, while
        // Pump() returns as soon as the pending events are done.
        if (ms > 0) {
            g_usleep(2000);
        }
    } while (g_get_monotonic_time() < until);
}

MessageBoxAnswers::MessageBoxAnswers(std::vector<int> answers) : m_answers(answers.begin(), answers.end())
{
    // The timeout holds this; the destructor removes the source so that Poll can never run on a
    // destroyed object.
    m_source = g_timeout_add(10, &MessageBoxAnswers::Poll, this);
}

MessageBoxAnswers::~MessageBoxAnswers()
{
    g_source_remove(m_source);
}

gboolean MessageBoxAnswers::Poll(gpointer self)
{
    auto* pThis = static_cast<MessageBoxAnswers*>(self);
    GList* windows = gtk_window_list_toplevels();
    for (GList* it = windows; it != nullptr; it = it->next) {
        GtkWidget* window = GTK_WIDGET(it->data);
        if (!GTK_IS_MESSAGE_DIALOG(window) || !GTK_WIDGET_VISIBLE(window)) {
            continue;
        }
        gchar* text = nullptr;
        g_object_get(window, "text", &text, NULL);
        pThis->m_texts.push_back(text != nullptr ? text : "");
        g_free(text);
        if (!pThis->m_captureName.empty()) {
            pThis->m_screenshots.push_back(orvgui::SaveScreenshot(window, pThis->m_captureName));
            pThis->m_captureName.clear();
        }
        // With no answers left, the box gets the response a window-manager close gives, and it is
        // counted in m_unexpected.
        int answer = GTK_RESPONSE_DELETE_EVENT;  // closed as the window manager would
        if (!pThis->m_answers.empty()) {
            answer = pThis->m_answers.front();
            pThis->m_answers.pop_front();
        } else {
            ++pThis->m_unexpected;
        }
        gtk_dialog_response(GTK_DIALOG(window), answer);
        // Only one box is answered per tick; a second box waits for the next tick, 10 ms later,
        // and takes the next answer in turn.
        break;
    }
    g_list_free(windows);
    // Returning TRUE keeps the timeout firing until the destructor removes it.
    return TRUE;
}

TestApp::TestApp(const tagCUPSFUNC& cups) : m_given(cups) {}

TestApp::~TestApp()
{
    CloseWindow();
}

int TestApp::BindCupsLibrary()
{
    m_CupsFunc = m_given;
    return m_CupsFunc.handle != nullptr ? 0 : 1;
}

int TestApp::Start()
{
    const int result = OnInit();
    if (m_pMainWindow != nullptr) {
        // The destroy signal sets m_bDestroyed, which lets CloseWindow skip a second
        // gtk_widget_destroy on a window GTK already destroyed.
        g_signal_connect(m_pMainWindow->GetGtkWidget(), "destroy", G_CALLBACK(&TestApp::OnDestroyed), this);
        // The queues are listed from the main loop, once the window is shown.
        while (Window()->IsListPending()) {
            gtk_main_iteration_do(TRUE);
        }
    }
    Pump();
    return result;
}

void TestApp::OnDestroyed(GtkWidget*, gpointer self)
{
    static_cast<TestApp*>(self)->m_bDestroyed = true;
}

void TestApp::CloseWindow()
{
    if (m_pMainWindow == nullptr) {
        return;
    }
    if (!m_bDestroyed) {
        gtk_widget_destroy(m_pMainWindow->GetGtkWidget());
    }
    delete m_pMainWindow;
    m_pMainWindow = nullptr;
    Pump();
    // The program's table is the test's: nothing of it is unbound here.
    m_CupsFunc = tagCUPSFUNC{};
}

std::vector<std::string> RowTexts(xListBase* list)
{
    std::vector<std::string> rows;
    // A null list gives an empty vector; a row whose text is null is kept as "" so that indices
    // still match the list.
    for (int i = 0; list != nullptr && i < list->GetCount(); ++i) {
        gchar* text = list->GetText(i);
        rows.push_back(text != nullptr ? text : "");
        g_free(text);
    }
    return rows;
}

bool IsSensitive(xWidget* widget)
{
    return widget != nullptr && GTK_WIDGET_SENSITIVE(widget->GetGtkWidget());
}

}  // namespace guitest
