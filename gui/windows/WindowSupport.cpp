/*
 * Texts and the dialog-info record are looked up through the main window when one exists. A row's
 * value is packed into the item pointer itself.
 */
#include "gui/windows/WindowSupport.h"

#include "gui/windows/MainWin.h"
#include "gui/widgets/BuiltinTables.h"
#include "gui/widgets/xLabel.h"

#include <cstdint>

const char* UiText(WORD wSection, WORD wID)
{
    CMainWin* pMain = GetMainWindow();
    const char* pszText = pMain != nullptr ? pMain->LoadString(wSection, wID) : GetBuiltinString(wSection, wID);
    return pszText != nullptr ? pszText : "";
}

tagDIALOGINFO* LoadedDialogInfo()
{
    CMainWin* pMain = GetMainWindow();
    return pMain != nullptr ? pMain->GetDialogInfo() : nullptr;
}

gpointer RowData(long lValue)
{
    // Going through intptr_t turns the long into a pointer-sized integer first, so the cast to a
    // pointer never mixes integer and pointer widths.
    return reinterpret_cast<gpointer>(static_cast<intptr_t>(lValue));
}

long RowValue(gconstpointer pData)
{
    return static_cast<long>(reinterpret_cast<intptr_t>(pData));
}

xLabel* NewFieldLabel(const char* pszText, xWidget* pOwner)
{
    return new xLabel(pszText, pOwner, -1, 0.0f, 0.5f);
}
