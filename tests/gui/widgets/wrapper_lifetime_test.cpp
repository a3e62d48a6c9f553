// Every wrapper keeps what it reaches alive until it is deleted: pages and dialogs delete their
// wrappers after GTK destroyed the window (a modal dialog's window is gone when DoModal returns),
// and the destructors still touch their widgets then.
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "gui/kit/GuiActions.h"
#include "gui/kit/WrapperLifetime.h"
#include "gui/widgets/Widgets.h"

namespace {

// One table row: a name for the failure trace and a factory that builds a fresh wrapper with no
// parent, so each loop pass starts from a new object.
struct WrapperKind {
    const char* name;
    std::function<xWidget*()> make;
};

// The untitled list box and the button with a stock picture are listed apart from their plain
// forms, so each is checked on its own.
const WrapperKind kKinds[] = {
    {"xListBox", [] { return new xListBox(nullptr, 1, "Papers"); }},
    {"xListBox untitled", [] { return new xListBox(nullptr, 1, nullptr); }},
    {"xComboBox", [] { return new xComboBox(nullptr, 1); }},
    {"xButton", [] { return new xButton(nullptr, 1, "_Go", 0, nullptr); }},
    {"xButton with picture", [] { return new xButton(nullptr, 1, "_Go", 0, GTK_STOCK_OK); }},
    {"xToggleButton", [] { return new xToggleButton(nullptr, 1, "_On", 0); }},
    {"xCheckBox", [] { return new xCheckBox(nullptr, 1, "_Keep"); }},
    {"xRadioBox", [] { return new xRadioBox(nullptr, 1, "_One", nullptr); }},
    {"xLabel", [] { return new xLabel("Name :", nullptr, 1, 0.0f, 0.5f); }},
    {"xEntry", [] { return new xEntry(nullptr, 1, 10); }},
    {"xEntryNoWide", [] { return new xEntryNoWide(nullptr, 1, 10, 0); }},
    {"xSpinButton", [] { return new xSpinButton(nullptr, 1, 0, 1, 10, 1); }},
    {"xSlider", [] { return new xSlider(1, nullptr, 1, 0, -5, 5, 1); }},
    {"xFrame", [] { return new xFrame("Frame"); }},
    {"xNoteBook", [] { return new xNoteBook(nullptr, 1); }},
};

TEST(WrapperLifetime, WhatAWrapperReachesOutlivesItsDestroyedWindow)
{
    for (const WrapperKind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        xWidget* pWrapper = kind.make();
        // Set up before the window is built, so Freed() and Alive() cover the whole
        // destroy-then-delete sequence below.
        orvgui::WrapperObjects watched(pWrapper);
        {
            xWindow window(nullptr);
            window.Add(pWrapper);
            window.ShowAll();
            orvgui::PumpEvents();
            // Destroys the GTK window directly, as happens to a dialog before its wrapper is
            // deleted; the xWindow wrapper only leaves scope afterwards.
            gtk_widget_destroy(window.GetGtkWidget());
            orvgui::PumpEvents();
        }
        EXPECT_EQ(watched.Freed(), std::vector<std::string>{}) << "freed while the wrapper still points at it";
        delete pWrapper;
        // Pumping lets any release queued by the destructor run before the leak check.
        orvgui::PumpEvents();
        EXPECT_EQ(watched.Alive(), std::vector<std::string>{}) << "kept after the wrapper was deleted";
    }
}

}  // namespace
