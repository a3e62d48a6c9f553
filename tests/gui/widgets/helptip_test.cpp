// The help tip: where it appears, when it hides, and that a deleted tip leaves nothing running.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "gui/kit/GuiActions.h"
#include "gui/widgets/Widgets.h"

namespace {

TEST(HelpTipPlacement, KeptInsideTheScreenWidthOnly)
{
    struct Case {
        const char* name;
        int nX, nY, nTipWidth, nScreenWidth;
        int nExpectedX, nExpectedY;
    };
    // Each row gives the anchor corner, tip width and screen width, then the position expected
    // back. For example, 1200 + 150 = 1350 passes 1280, so x becomes 1280 - 150 = 1130. A tip 1400
    // wide gets 1280 - 1400 = -120, so the right-edge rule wins over the clamp at 0 that moves -40
    // to 0. y is expected back unchanged in every row.
    const Case cases[] = {
        {"FitsAtTheAnchorCorner", 100, 200, 150, 1280, 100, 200},
        {"EndsExactlyAtTheEdge", 1130, 200, 150, 1280, 1130, 200},
        {"PastTheRightEdgeMovesLeft", 1200, 200, 150, 1280, 1130, 200},
        {"NegativeStartsAtZero", -40, 15, 150, 1280, 0, 15},
        {"WiderThanTheScreenEndsAtTheEdge", 10, 5, 1400, 1280, -120, 5},
        {"NeverMovedVertically", 10, 5000, 100, 1280, 10, 5000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both outputs start at -1, which no row expects, so an output that PlaceTip leaves
        // unwritten fails the comparison instead of passing by chance.
        int nX = -1;
        int nY = -1;
        xHelpTip::PlaceTip(c.nX, c.nY, c.nTipWidth, c.nScreenWidth, &nX, &nY);
        EXPECT_EQ(nX, c.nExpectedX);
        EXPECT_EQ(nY, c.nExpectedY);
    }
}

// A tip whose delay a test can shorten.
class QuickTip : public xHelpTip {
public:
    QuickTip(xWidget* pAnchor, const char* pszText, unsigned int nDelay)
        : xHelpTip(pAnchor, pszText, 0, GTK_STOCK_DIALOG_INFO)
    {
        // The base is built with 0 in the delay argument, and the protected m_nDelay is then
        // overwritten. The tests pass values (60, 400, 40) that are compared against RunLoopFor's
        // millisecond waits.
        m_nDelay = nDelay;
    }
};

struct AnchoredWindow {
    // The members are built in declaration order (window, box, anchor), so the box and the button
    // exist before the constructor body packs them. The button gets 20 pixels of padding and an 80
    // by 30 size request.
    AnchoredWindow(int nX, int nY)
        : window(nullptr), box(XORIENT_VERTICAL, FALSE, 0), anchor(nullptr, 1, "_Anchor", 0, nullptr)
    {
        window.SetTitle("Tip Anchor");
        window.Add(&box);
        box.PackStart(&anchor, FALSE, FALSE, 20);
        anchor.SetSize(80, 30);
        // The window is moved before ShowAll, so it is mapped at nX, nY rather than moved after it
        // appears.
        gtk_window_move(GTK_WINDOW(window.GetGtkWidget()), nX, nY);
        window.ShowAll();
        // Pumping here lets the window be mapped and allocated before focus is given and before
        // any test reads the anchor's geometry.
        orvgui::PumpEvents();
        // An inactive window hides its tips at once; the window manager would activate it.
        orvgui::GiveFocus(window.GetGtkWidget());
    }
    ~AnchoredWindow() { gtk_widget_destroy(window.GetGtkWidget()); }
    // The anchor's bottom-right corner on the screen.
    void AnchorCorner(int* pnX, int* pnY)
    {
        GtkWidget* pAnchor = anchor.GetGtkWidget();
        // A GtkButton has no GdkWindow of its own, so its allocation is relative to its parent's
        // GdkWindow. Adding the allocation's offset and size to that window's screen origin gives
        // the bottom-right corner in screen coordinates.
        gdk_window_get_origin(pAnchor->window, pnX, pnY);
        *pnX += pAnchor->allocation.x + pAnchor->allocation.width;
        *pnY += pAnchor->allocation.y + pAnchor->allocation.height;
    }
    xWindow window;
    xBox box;
    xButton anchor;
};

void TipOrigin(xHelpTip& tip, int* pnX, int* pnY)
{
    // This is the screen position of the tip's own GdkWindow, its top-left corner, which the show
    // test compares with the anchor corner.
    gdk_window_get_origin(tip.GetGtkWidget()->window, pnX, pnY);
}

TEST(HelpTipShow, AppearsAtTheAnchorsBottomRightCorner)
{
    struct Case {
        const char* name;
        int nWindowX;
        bool bClippedRight;
    };
    // With the window at x 100 the tip fits at the corner. At 1230 the anchor's corner is close
    // enough to the screen's right edge that the tip is expected to be pushed left.
    const Case cases[] = {{"Inside", 100, false}, {"NearTheRightEdge", 1230, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AnchoredWindow shown(c.nWindowX, 300);
        xHelpTip tip(&shown.anchor, "Choose the paper the printer takes.", 0, nullptr);
        tip.Show(1);
        orvgui::PumpEvents();
        // ASSERT ends the case here, because the origin and size reads below need a mapped tip.
        ASSERT_TRUE(GTK_WIDGET_VISIBLE(tip.GetGtkWidget()));
        int nCornerX = 0, nCornerY = 0, nTipX = 0, nTipY = 0;
        shown.AnchorCorner(&nCornerX, &nCornerY);
        TipOrigin(tip, &nTipX, &nTipY);
        int nTipWidth = 0;
        tip.GetSize(&nTipWidth, nullptr);
        int nScreenWidth = gdk_screen_get_width(gdk_screen_get_default());
        // The tip's top matches the corner's y in both cases, just as PlaceTip never moves a tip
        // vertically.
        EXPECT_EQ(nTipY, nCornerY);
        if (c.bClippedRight) {
            // This is the same rule PlaceTip's table checks: the tip's right edge lands exactly on
            // the screen's width.
            EXPECT_EQ(nTipX, nScreenWidth - nTipWidth);
        } else {
            EXPECT_EQ(nTipX, nCornerX);
        }
        // Hiding the tip before the AnchoredWindow goes out of scope means each case ends with no
        // timer and no handler left behind.
        tip.Show(0);
    }
}

TEST(HelpTipShow, ShowingAgainRestartsTheTimerWithoutASecondWatch)
{
    AnchoredWindow shown(50, 50);
    xHelpTip tip(&shown.anchor, "text", 0, nullptr);
    // A tip that was never shown holds no timer id.
    EXPECT_EQ(tip.GetTimerID(), 0u);
    tip.Show(1);
    unsigned int nFirstTimer = tip.GetTimerID();
    unsigned long nHandler = tip.GetToplevelHandler();
    EXPECT_NE(nFirstTimer, 0u);
    EXPECT_NE(nHandler, 0u);
    // A second Show(1) must give a new timer id while keeping the same toplevel handler id.
    tip.Show(1);
    EXPECT_NE(tip.GetTimerID(), 0u);
    EXPECT_NE(tip.GetTimerID(), nFirstTimer);
    // Passing nullptr searches the default main context. A null result means the first timeout
    // source was removed, not merely forgotten by the tip.
    EXPECT_EQ(g_main_context_find_source_by_id(nullptr, nFirstTimer), nullptr);
    EXPECT_EQ(tip.GetToplevelHandler(), nHandler);
    tip.Show(0);
    EXPECT_EQ(tip.GetTimerID(), 0u);
    EXPECT_EQ(tip.GetToplevelHandler(), 0u);
    // After Show(0) the window no longer carries the handler, and both ids read 0.
    EXPECT_FALSE(g_signal_handler_is_connected(shown.window.GetGtkWidget(), nHandler));
    EXPECT_FALSE(GTK_WIDGET_VISIBLE(tip.GetGtkWidget()));
}

gboolean QuitLoop(gpointer pLoop)
{
    g_main_loop_quit(static_cast<GMainLoop*>(pLoop));
    // Returning FALSE makes GLib remove this timeout after its single run.
    return FALSE;
}

void RunLoopFor(guint nMs)
{
    // A fresh loop on the default context dispatches the tip's timeouts and any queued GDK events
    // until the timeout quits the loop, nMs later. The loop is then unreferenced.
    GMainLoop* pLoop = g_main_loop_new(nullptr, FALSE);
    g_timeout_add(nMs, QuitLoop, pLoop);
    g_main_loop_run(pLoop);
    g_main_loop_unref(pLoop);
}

TEST(HelpTipHide, HidesAfterItsDelay)
{
    AnchoredWindow shown(50, 50);
    // The 60 delay is shorter than the polling budget below.
    QuickTip tip(&shown.anchor, "quick", 60);
    tip.Show(1);
    EXPECT_TRUE(GTK_WIDGET_VISIBLE(tip.GetGtkWidget()));
    // Polling ends as soon as the tip hides, and it stops after 40 × 50 = 2000 ms, so a tip that
    // never hides fails instead of hanging the test.
    for (int i = 0; i < 40 && GTK_WIDGET_VISIBLE(tip.GetGtkWidget()); ++i) {
        RunLoopFor(50);
    }
    EXPECT_FALSE(GTK_WIDGET_VISIBLE(tip.GetGtkWidget()));
    // The timer id reads 0 after the timer has hidden the tip on its own.
    EXPECT_EQ(tip.GetTimerID(), 0u);
    tip.Show(0);
}

// Events put on GDK's queue reach the tip's and the window's "event-after" as real ones do.
void PutEvent(GdkEventType type, GtkWidget* pWidget, int nIn = 0)
{
    GdkEvent* pEvent = gdk_event_new(type);
    // The event holds its own reference because gdk_event_free releases any.window. gdk_event_put
    // queues a copy, so the original is freed at once, and PumpEvents then dispatches the copy.
    pEvent->any.window = GDK_WINDOW(g_object_ref(pWidget->window));
    pEvent->any.send_event = TRUE;
    if (type == GDK_FOCUS_CHANGE) {
        // in is 1 for focus gained and 0 for focus lost.
        pEvent->focus_change.in = static_cast<gint16>(nIn);
    }
    if (type == GDK_ENTER_NOTIFY || type == GDK_LEAVE_NOTIFY) {
        pEvent->crossing.mode = GDK_CROSSING_NORMAL;
        pEvent->crossing.detail = GDK_NOTIFY_ANCESTOR;
    }
    gdk_event_put(pEvent);
    gdk_event_free(pEvent);
    orvgui::PumpEvents();
}

TEST(HelpTipHide, PointerOverTheTipHoldsTheTimerAndLeavingRestartsIt)
{
    AnchoredWindow shown(50, 50);
    // A delay long enough that the pointer's arrival is handled before it runs out, also on a
    // loaded machine under the sanitizers.
    QuickTip tip(&shown.anchor, "hold", 400);
    tip.Show(1);
    // Entering the tip must stop its timer (id 0) while the tip stays shown.
    PutEvent(GDK_ENTER_NOTIFY, tip.GetGtkWidget());
    ASSERT_TRUE(GTK_WIDGET_VISIBLE(tip.GetGtkWidget()));
    EXPECT_EQ(tip.GetTimerID(), 0u);
    // The wait of 600 is longer than the 400 delay, so a timer still running would have hidden the
    // tip by now.
    RunLoopFor(600);
    EXPECT_TRUE(GTK_WIDGET_VISIBLE(tip.GetGtkWidget()));
    // Leaving starts a fresh timer, and the loop below then waits for it to hide the tip, for up
    // to 2000 ms.
    PutEvent(GDK_LEAVE_NOTIFY, tip.GetGtkWidget());
    EXPECT_NE(tip.GetTimerID(), 0u);
    for (int i = 0; i < 40 && GTK_WIDGET_VISIBLE(tip.GetGtkWidget()); ++i) {
        RunLoopFor(50);
    }
    EXPECT_FALSE(GTK_WIDGET_VISIBLE(tip.GetGtkWidget()));
    tip.Show(0);
}

TEST(HelpTipHide, DoubleClickAndFocusLossHideAtOnce)
{
    struct Case {
        const char* name;
        bool bOnTip;
        GdkEventType type;
        int nIn;
        bool bHides;
    };
    // A double click on the tip and focus loss on the window each hide the tip at once. Focus
    // gained (in = 1) leaves it shown with its timer running.
    const Case cases[] = {
        {"DoubleClickInTip", true, GDK_2BUTTON_PRESS, 0, true},
        {"WindowLosesFocus", false, GDK_FOCUS_CHANGE, 0, true},
        {"WindowGainsFocus", false, GDK_FOCUS_CHANGE, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AnchoredWindow shown(50, 50);
        xHelpTip tip(&shown.anchor, "text", 0, nullptr);
        tip.Show(1);
        // The tip is mapped before the event is put, since PutEvent takes a reference on the
        // widget's GdkWindow.
        orvgui::PumpEvents();
        PutEvent(c.type, c.bOnTip ? tip.GetGtkWidget() : shown.window.GetGtkWidget(), c.nIn);
        EXPECT_EQ(GTK_WIDGET_VISIBLE(tip.GetGtkWidget()), !c.bHides);
        // The timer id reads 0 exactly when the tip hides.
        EXPECT_EQ(tip.GetTimerID() == 0u, c.bHides);
        tip.Show(0);
    }
}

// A tip deleted while shown stops its timer and its watch on the window: neither may call it
// afterwards.
TEST(HelpTipLifetime, DeletedWhileShownLeavesNothingRunning)
{
    AnchoredWindow shown(50, 50);
    // The delay of 40 lies inside the 100 waited below, so a timer that outlived the tip would run
    // within this test.
    auto* pTip = new QuickTip(&shown.anchor, "gone", 40);
    pTip->Show(1);
    unsigned int nTimer = pTip->GetTimerID();
    unsigned long nHandler = pTip->GetToplevelHandler();
    ASSERT_NE(nTimer, 0u);
    ASSERT_NE(nHandler, 0u);
    delete pTip;
    // Right after delete, the timeout source is gone from the default context and the handler is
    // gone from the window.
    EXPECT_EQ(g_main_context_find_source_by_id(nullptr, nTimer), nullptr);
    EXPECT_FALSE(g_signal_handler_is_connected(shown.window.GetGtkWidget(), nHandler));
    // Waiting past the delay and then sending focus loss to the window would reach any leftover
    // timer or watch. The test has no expectation after these calls, so it fails only if one of
    // them crashes.
    RunLoopFor(100);
    PutEvent(GDK_FOCUS_CHANGE, shown.window.GetGtkWidget(), 0);
}

TEST(HelpTipContent, TextImageAndEmptyTips)
{
    struct Case {
        const char* name;
        const char* text;
        const char* stock;
        bool bLabel;
        bool bImage;
    };
    // A label exists only when text is given. An image appears only when both text and a stock id
    // are given; with no text, the stock id alone adds nothing.
    const Case cases[] = {
        {"TextOnly", "Plain text", nullptr, true, false},
        {"StockAndText", "With picture", GTK_STOCK_DIALOG_INFO, true, true},
        {"NoText", nullptr, GTK_STOCK_DIALOG_INFO, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The anchor is a label that is never put in a window; building the tip and setting its
        // text need no shown anchor.
        xLabel anchor("anchor", nullptr, -1, 0, 0);
        xHelpTip tip(&anchor, c.text, 0, c.stock);
        EXPECT_EQ(tip.GetTipLabel() != nullptr, c.bLabel);
        EXPECT_EQ(orvgui::FindWidgetOfType(tip.GetGtkWidget(), GTK_TYPE_IMAGE) != nullptr, c.bImage);
        // "gtk-tooltips" is the widget name GTK's own tooltip windows use, so resource-file styles
        // written for tooltips match the tip.
        EXPECT_STREQ(gtk_widget_get_name(tip.GetGtkWidget()), "gtk-tooltips");
        // SetText is called in every case, but the text is read back only where a label exists.
        tip.SetText("changed");
        if (c.bLabel) {
            EXPECT_STREQ(gtk_label_get_text(GTK_LABEL(tip.GetTipLabel())), "changed");
        }
    }
}

}  // namespace
