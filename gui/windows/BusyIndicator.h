// The settings program's modal busy state while it waits for the print system or the companion
// program: every window shows the watch cursor and user input is held back by a GTK grab on an
// invisible widget, so that no click or key re-enters the work that waits and no window can be
// closed meanwhile; the windows keep drawing, since the main loop keeps turning.
#pragma once

#include "gui/setup/LoopWait.h"

#include <gtk/gtk.h>

class CBusyIndicator : public WaitIndicator {
public:
    CBusyIndicator() = default;
    ~CBusyIndicator() override;
    CBusyIndicator(const CBusyIndicator&) = delete;
    CBusyIndicator& operator=(const CBusyIndicator&) = delete;

    void WaitBegins() override;
    void WaitEnds() override;

    // Whether a wait is going on.
    bool IsBusy() const { return m_nDepth > 0; }

private:
    void SetCursorOfEveryWindow(GdkCursor* pCursor);

    int m_nDepth = 0;
    GtkWidget* m_pGrab = nullptr;
};
