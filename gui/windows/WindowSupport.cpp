#include "gui/windows/WindowSupport.h"

#include "gui/windows/MainWin.h"
#include "gui/widgets/BuiltinTables.h"
#include "gui/widgets/xLabel.h"
#include "gui/widgets/xLayout.h"

#include <cstdint>

namespace {

// The space around the label and the control of a labelled table row.
constexpr unsigned int kCellPadding = 3;

}  // namespace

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

void AttachLabelled(xTable* pTable, unsigned int nRow, xLabel* pLabel, xWidget* pControl, xWidget* pMnemonicTarget)
{
    pTable->Attach(pLabel, 0, nRow, 1, 1, GTK_FILL, GTK_FILL, kCellPadding, kCellPadding);
    pTable->Attach(pControl, 1, nRow, 1, 1, static_cast<GtkAttachOptions>(GTK_EXPAND | GTK_FILL), GTK_FILL,
                   kCellPadding, kCellPadding);
    pLabel->SetMnemonicWidget(pMnemonicTarget != nullptr ? pMnemonicTarget : pControl);
}
