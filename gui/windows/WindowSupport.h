// What every window, page and dialog of the settings program fetches from the same places: the
// user-interface texts, the loaded queue's dialog-info record and the value a list or combo row
// carries; and the way they lay out a labelled control and guard their updates.
#pragma once

#include "core/WinTypes.h"

#include <gtk/gtk.h>

#include <cstddef>

struct tagDIALOGINFO;
class xLabel;
class xWidget;

// The text of (section, id) as the main window looks it up (the loaded model's resource file, the
// common resource file, then the built-in table); without a main window the built-in table alone.
// Never NULL: "" when no source has the text. Every text the program asks for has a built-in
// text, so the empty fallback never shows in the program; it makes every result safe to hand to
// a widget or, for the format texts, to printf (the lookup keeps only replacements that read the
// built-in text's arguments). A caller that says nothing rather than show an empty message tests
// for "" itself. The text belongs to its source: never freed or changed. The main window's own
// lookup (CMainWin::LoadString) answers NULL instead: it fills combo boxes from tables and lists
// of text ids and leaves out a row that has no text, which "" could not tell from an empty one.
const char* UiText(WORD wSection, WORD wID);

// The dialog-info record of the loaded queue; NULL when no queue is loaded or there is no main
// window.
tagDIALOGINFO* LoadedDialogInfo();

// The item data that makes a list or combo row carry a value, and the value back from a row's
// item data (NULL, as GetCurSelData gives with no row selected, reads 0). The value is kept in
// the pointer itself, never dereferenced: any value of a settings field, signed or not up to 32
// bits, comes back unchanged.
gpointer RowData(long lValue);
long RowValue(gconstpointer pData);

// A field label of a window (its owner): left-aligned, vertically centred.
xLabel* NewFieldLabel(const char* pszText, xWidget* pOwner);

// A window's updating flag raised for a scope: while it is raised the window's change handlers
// ignore the signals its own updates of the controls raise. The flag reads all bits set while
// raised and gets its earlier value back when the scope ends, so guarded calls may nest.
template <typename Flag>
class UpdatingGuard {
public:
    explicit UpdatingGuard(Flag& flag) : m_flag(flag), m_previous(flag) { m_flag = static_cast<Flag>(~Flag{}); }
    ~UpdatingGuard() { m_flag = m_previous; }
    UpdatingGuard(const UpdatingGuard&) = delete;
    UpdatingGuard& operator=(const UpdatingGuard&) = delete;

private:
    Flag& m_flag;
    Flag m_previous;
};

// Deletes each wrapper (NULL is fine) and leaves its pointer NULL, in the order given: a
// window's destructor in one statement.
template <typename... Widgets>
void DeleteWidgets(Widgets*&... ppWidgets)
{
    ((delete ppWidgets, ppWidgets = nullptr), ...);
}
template <typename Widget, std::size_t N>
void DeleteWidgetArray(Widget* (&ppWidgets)[N])
{
    for (Widget*& pWidget : ppWidgets) {
        DeleteWidgets(pWidget);
    }
}
