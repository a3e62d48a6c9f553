/*
 * Builds the main window, lists the print system's queues for this driver, and loads one queue at
 * a time into a CLoadedQueue, whose dialog info the pages read. The listing runs from an idle
 * callback that FillPrinterListSoon schedules. Selecting the first row leads, through the
 * selection notification, to LoadPrinter. LoadPrinter offers to save a modified queue, unloads it,
 * loads the new one, reinitializes the pages and clears the modified state. Text lookups try the
 * model's resource file and then the common one. The combo fillers turn tables, value lists or PPD
 * option choices into rows keyed by value.
 */
#include "gui/windows/MainWin.h"

#include "core/InstallPaths.h"
#include "core/codec/PpdChoiceId.h"
#include "core/util/StringUtil.h"
#include "gui/setup/ConfDirs.h"
#include "gui/setup/CustomPaperIds.h"
#include "gui/setup/DriverQueues.h"
#include "gui/setup/LoopWait.h"
#include "gui/windows/MainTabs.h"
#include "gui/setup/WaitLimits.h"
#include "gui/setup/OverlayAdoption.h"
#include "gui/setup/PaperSizeRows.h"
#include "gui/setup/SaveFailureText.h"
#include "gui/widgets/UiTextLookup.h"
#include "gui/widgets/xApp.h"
#include "gui/widgets/xButton.h"
#include "gui/widgets/xDialogResults.h"
#include "gui/widgets/xEntry.h"
#include "gui/widgets/xLayout.h"
#include "gui/widgets/xList.h"
#include "gui/widgets/xMessageBox.h"
#include "gui/windows/WindowSupport.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace {

constexpr int kPrinterListWidth = 150;
constexpr int kSpacing = 10;
constexpr WORD kWindowIcon = 100;
// The characters of a paper name shown in a paper combo: room for every standard paper's name
// with its size ("Executive (7.25 x 10.5 in)"), not for the longest name a user may give.
constexpr int kPaperNameShownChars = 40;

}  // namespace

CMainWin* GetMainWindow()
{
    // Null when there is no application object; otherwise the application's main window is cast to
    // CMainWin.
    xApp* pApp = xApp::GetApp();
    return pApp != nullptr ? static_cast<CMainWin*>(pApp->GetMainWindow()) : nullptr;
}

CMainWin::CMainWin(tagCUPSFUNC* pCups)
    : xWindow(nullptr), m_pCups(pCups), m_CommonRct(pCups), m_ModelRct(pCups), m_queue(pCups)
{
    // The common file is loaded before SetTitle, because the title text is looked up in it. Only
    // the model file changes from queue to queue.
    m_CommonRct.Load(orv::InstalledPath(orv::kModelDataDir).c_str(), kCommonRctName);
    SetTitle(LoadCommonString(IDS_MAIN_TITLE));
    SetIcon(kWindowIcon);
}

CMainWin::~CMainWin()
{
    // A listing that is still scheduled is cancelled, and its BeginWait is balanced here, because
    // OnFillSoon will no longer run to do it.
    if (m_nFillSource != 0) {
        g_source_remove(m_nFillSource);
        m_nFillSource = 0;
        EndWait();
    }
    UnloadPrinter();
    delete m_pTabs;
    delete m_pPrinterList;
    delete m_pBtnOK;
    delete m_pBtnCancel;
    delete m_pBtnApply;
    delete m_pBtnDefaults;
    delete m_pStatus;
    m_CommonRct.RemoveAll();
    m_ModelRct.RemoveAll();
}

void CMainWin::OnCreate()
{
    // The widgets are built first; then the conf directories are made before overlay files are
    // adopted.
    BuildLayout();
    MakeConfDirs();
    AdoptOverlayFiles();
}

void CMainWin::BuildLayout()
{
    // The printer list has a fixed width of 150, and its height is left free (-1).
    m_pPrinterList = new xListBox(this, IDC_MAIN_PRINTERLIST, LoadCommonString(IDS_MAIN_PRINTERS));
    m_pPrinterList->SetSize(kPrinterListWidth, -1);
    m_pTabs = new CMainTabs(this, IDC_MAIN_TABS);
    m_pBtnOK = new xStockButton(this, IDC_MAIN_OK, GTK_STOCK_OK);
    m_pBtnCancel = new xStockButton(this, IDC_MAIN_CANCEL, GTK_STOCK_CANCEL);
    m_pBtnApply = new xStockButton(this, IDC_MAIN_APPLY, GTK_STOCK_APPLY);
    m_pBtnDefaults = new xButton(this, IDC_MAIN_DEFAULTS, LoadCommonString(IDS_MAIN_DEFAULTS), 0, GTK_STOCK_REDO);
    m_pStatus = new xEntry(this, 0, 1);

    // The boxes and the paned container are GTK's alone once built: their wrappers go.
    xBox* pMain = new xBox(XORIENT_VERTICAL, 0, kSpacing);
    pMain->SetBorderWidth(kSpacing);
    Add(pMain);
    xPaned* pPaned = new xPaned(XORIENT_HORIZONTAL);
    pPaned->Pack1(m_pPrinterList, 0, 0);
    pPaned->Pack2(m_pTabs, 0, 0);
    pMain->PackStart(pPaned, -1, -1, 0);

    xBox* pButtonRow = new xBox(XORIENT_HORIZONTAL, 0, kSpacing);
    xButtonBox* pButtons = new xButtonBox(XORIENT_HORIZONTAL, GTK_BUTTONBOX_END, kSpacing);
    pButtons->Add(m_pBtnApply);
    pButtons->Add(m_pBtnOK);
    pButtons->Add(m_pBtnCancel);
    // Packed from the end, the button box is rightmost, then Defaults, then the status entry to
    // their left.
    pButtonRow->PackEnd(pButtons, 0, 0, 0);
    pButtonRow->PackEnd(m_pBtnDefaults, 0, 0, 0);
    pButtonRow->PackEnd(m_pStatus, 0, 0, 0);
    pMain->PackEnd(pButtonRow, 0, 0, 0);
    // Apply starts insensitive; SetModified turns it on once there is something to save.
    m_pBtnApply->Enable(0);

    delete pButtons;
    delete pButtonRow;
    delete pPaned;
    delete pMain;
}

void CMainWin::FillPrinterListSoon()
{
    // A second call while one is pending does nothing, so BeginWait is never stacked.
    if (m_nFillSource != 0) {
        return;
    }
    // Busy from now on: nothing the user does reaches the window before its queues are listed.
    BeginWait();
    // The source id is kept so that the destructor can cancel the listing, and so IsListPending
    // can report it.
    m_nFillSource = g_idle_add(&CMainWin::OnFillSoon, this);
}

gboolean CMainWin::OnFillSoon(gpointer pData)
{
    auto* pThis = static_cast<CMainWin*>(pData);
    // The id is cleared first, since returning G_SOURCE_REMOVE ends the source. EndWait balances
    // FillPrinterListSoon's BeginWait before the listing starts.
    pThis->m_nFillSource = 0;
    EndWait();
    pThis->FillPrinterList();
    return G_SOURCE_REMOVE;
}

void CMainWin::FillPrinterList()
{
    m_pStatus->Show(0);
    m_pPrinterList->ResetContent();
    // Missing libcups is only printed here. FindDriverQueues still runs, and its status decides
    // the notice.
    if (m_pCups == nullptr || m_pCups->handle == nullptr) {
        std::printf("libcups could not be loaded: no printer can be listed\n");
        std::fflush(stdout);
    }
    DriverQueueList list = FindDriverQueues(m_pCups, kPrintSystemWaitMs, kStartWaitMs);
    for (const DriverQueue& queue : list.queues) {
        m_pPrinterList->AddString(queue.name.c_str(), nullptr, 0);
    }
    // This sets the notice before any load; a load that follows may replace it.
    ReportListing(list, m_pPrinterList->GetCount() == 0);
    // The entries, with the PPDs the listing fetched, stay for TakeListed.
    m_listed = std::move(list.queues);
    // With no queue, InitPages runs here to hide every page and show the notice. Otherwise,
    // selecting row 0 leads to LoadPrinter.
    if (m_pPrinterList->GetCount() == 0) {
        m_pTabs->InitPages();
    } else {
        m_pPrinterList->SetCurSel(0);
    }
}

void CMainWin::ShowError(WORD wID)
{
    const char* pszText = LoadCommonString(wID);
    // The "%s" format keeps any percent sign in the text from being read as a format directive.
    xMessageBox(this, MB_OK | MB_ICONERROR, nullptr, "%s", pszText != nullptr ? pszText : "");
}

void CMainWin::ReportListing(const DriverQueueList& list, bool bEmpty)
{
    // 0 means no notice. Only a listing that found queues leaves it 0.
    WORD wNotice = 0;
    switch (list.status) {
    case QueueListing::Listed:
        wNotice = bEmpty ? IDS_NO_DRIVER_QUEUE : 0;
        break;
    case QueueListing::NoLibrary:
        wNotice = IDS_FILES_MISSING;
        break;
    case QueueListing::NotRunning:
        wNotice = IDS_PRINT_SYSTEM_DOWN;
        break;
    case QueueListing::NotAnswering:
        // Stopped after the list came: the printers it could not check are named.
        wNotice = list.unchecked.empty() ? IDS_PRINT_SYSTEM_SILENT : IDS_PRINTERS_NOT_CHECKED;
        break;
    case QueueListing::Unreadable:
        wNotice = IDS_PRINT_SYSTEM_UNREADABLE;
        break;
    }
    std::string text;
    if (wNotice != 0) {
        const char* pszText = LoadCommonString(wNotice);
        text = pszText != nullptr ? pszText : "";
    }
    // Example: with unchecked printers A and B, the text ends in "\r\nA, B".
    for (size_t i = 0; i < list.unchecked.size(); ++i) {
        text += (i == 0 ? "\r\n" : ", ") + list.unchecked[i];
    }
    // A null notice clears the label, so a listing with queues leaves no earlier message.
    m_pTabs->SetNotice(wNotice != 0 ? text.c_str() : nullptr);
    // Only failures get a message box; an empty but successful listing is told by the notice
    // alone.
    if (list.status != QueueListing::Listed) {
        xMessageBox(this, MB_OK | MB_ICONERROR, nullptr, "%s", text.c_str());
    }
}

void CMainWin::ReportLoad(QueueLoad result)
{
    switch (result) {
    case QueueLoad::ModelDataMissing:
    case QueueLoad::ModelDataDamaged:
        ShowError(IDS_FILES_MISSING);
        break;
    case QueueLoad::NotAnswering:
        ShowError(IDS_PRINT_SYSTEM_SILENT);
        break;
    // A successful load, or any other result, shows no message here.
    default:
        break;
    }
}

DriverQueue CMainWin::TakeListed(const char* pszName)
{
    // Only an entry with a PPD matches. It is moved out of m_listed; with no match, a default
    // DriverQueue is returned.
    for (DriverQueue& queue : m_listed) {
        if (pszName != nullptr && queue.name == pszName && !queue.ppd.Empty()) {
            return std::move(queue);
        }
    }
    return DriverQueue();
}

void CMainWin::OnNofitySelectChanged(int nID)
{
    if (nID != IDC_MAIN_PRINTERLIST) {
        return;
    }
    // The text is freed with g_free. A null name makes LoadPrinter only unload.
    char* pszName = m_pPrinterList->GetCurSelText();
    // A failed load leaves nothing loaded; a cancelled prompt (or a failed save) keeps the queue
    // that was loaded, and its row is selected again.
    LoadPrinter(pszName);
    g_free(pszName);
}

const char* CMainWin::LoadString(WORD wSection, WORD wID)
{
    return LookupUiText(&m_ModelRct, &m_CommonRct, wSection, wID);
}

const char* CMainWin::GetPPDFile()
{
    // The custom paper dialog rewrites what this gives and installs it: it must be the print
    // system's current PPD, not the load's copy.
    m_ppdCopy.clear();
    FetchedPpd fresh;
    if (m_queue.IsLoaded() && FetchQueuePpd(m_pCups, m_queue.Name(), kPrintSystemWaitMs, &fresh) == PpdFetch::Fetched) {
        m_ppdCopy = fresh.Copy();
    }
    return m_ppdCopy.empty() ? nullptr : m_ppdCopy.c_str();
}

const char* CMainWin::GetLoadedPpdFile() const
{
    return m_queue.IsLoaded() && !m_queue.PpdFile().Empty() ? m_queue.PpdFile().Path().c_str() : nullptr;
}

bool CMainWin::LoadPrinter(const char* pszName)
{
    // Unloading with nothing loaded succeeds at once without a prompt, which lets OnDeleteEvent
    // close.
    if (pszName == nullptr && !m_queue.IsLoaded()) {
        return true;
    }
    if (m_queue.IsLoaded()) {
        // The same name returns before any prompt, so a reselection of the loaded row that leads
        // back here does nothing.
        if (SafeStrcmp(pszName, m_queue.Name()) == 0) {
            return true;
        }
        if (m_bModified != 0) {
            const int nStyle = m_pTabs->QuerySaveButtons(0) | MB_ICONQUESTION;
            const char* pszPrompt = LoadCommonString(IDS_MAIN_SAVE_PROMPT);
            const int nAnswer = xMessageBox(this, nStyle, nullptr, "%s", pszPrompt != nullptr ? pszPrompt : "");
            // Cancel, or Yes with a failed save, keeps the queue: its row is selected again and
            // false is returned. No falls through, and unloading discards the changes.
            if (nAnswer == IDCANCEL || (nAnswer == IDYES && !SaveSettings())) {
                m_pPrinterList->SelectString(m_queue.Name());
                return false;
            }
        }
        UnloadPrinter();
    }
    QueueLoad result = QueueLoad::Loaded;
    if (pszName != nullptr) {
        // The load receives the listing's PPD and job defaults when the listing had them for this
        // name.
        DriverQueue listed = TakeListed(pszName);
        result = m_queue.LoadQueue(pszName, std::move(listed.ppd), std::move(listed.jobDefaults));
        // The model's own resource file is loaded only after a successful load that names one.
        // UnloadPrinter has already emptied the previous one.
        if (result == QueueLoad::Loaded && !m_queue.ModelRctName().empty()) {
            m_ModelRct.Load(orv::InstalledPath(orv::kModelDataDir).c_str(), m_queue.ModelRctName().c_str());
        }
    }
    // The listing's PPDs and job defaults serve the load right after it only; a later load asks
    // afresh.
    m_listed.clear();
    // A new load starts without a failed save, so Apply's extra sensitivity does not carry over.
    m_bQueueSaveFailed = false;
    // An unload keeps whatever notice is set, while a load either sets a load-failure notice or
    // clears it.
    if (pszName != nullptr) {
        const bool bModelData = result == QueueLoad::ModelDataMissing || result == QueueLoad::ModelDataDamaged;
        const WORD wNotice = bModelData                          ? IDS_FILES_MISSING
                             : result == QueueLoad::NotAnswering ? IDS_PRINT_SYSTEM_SILENT
                                                                 : 0;
        m_pTabs->SetNotice(wNotice != 0 ? LoadCommonString(wNotice) : nullptr);
    }
    // While busy, any SetModified call made as the pages fill their controls does nothing. The
    // clean state is then set on purpose, which also resets Apply.
    SetBusy(-1);
    m_pTabs->InitPages();
    SetBusy(0);
    SetModified(0);
    // The failure message comes after the pages and the notice are set up.
    ReportLoad(result);
    return result == QueueLoad::Loaded;
}

void CMainWin::UnloadPrinter()
{
    m_queue.Unload();
    // The next model may name no resource file of its own: none of this model's texts stay.
    m_ModelRct.RemoveAll();
}

void CMainWin::RunKinsoku(DRVDEVMODE* pdm, SHORT sMode)
{
    m_queue.RunKinsoku(pdm, sMode);
}

void CMainWin::SetModified(int bModified)
{
    // While busy, neither the change tracker nor Apply is touched.
    if (m_bBusy != 0) {
        return;
    }
    m_queue.TrackChange();
    m_bModified = bModified;
    if (m_pBtnApply != nullptr) {
        // Example: after a half save, SetModified(0) still leaves Apply sensitive, because
        // m_bQueueSaveFailed is true.
        m_pBtnApply->Enable(bModified != 0 || m_bQueueSaveFailed ? -1 : 0);
    }
}

void CMainWin::ShowCannotSave(const std::string& text)
{
    xMessageBox(this, MB_OK | MB_ICONERROR, nullptr, "%s", text.c_str());
}

bool CMainWin::SaveSettings()
{
    SaveOutcome outcome;
    // Save fills outcome even on failure; fileSaved tells whether the user's file was written.
    const bool saved = m_queue.Save(&outcome);
    // Half a save (the user's file, not the queue's defaults) keeps Apply available to try again.
    m_bQueueSaveFailed = outcome.fileSaved && !saved;
    if (saved) {
        return true;
    }
    // The lambda lets SaveFailureText look its texts up through this window.
    ShowCannotSave(SaveFailureText(outcome, [this](WORD wID) { return LoadCommonString(wID); }));
    // The save counts as done once the user's file is written: the message above told what of the
    // queue's shared defaults could not be changed, and OK or the save prompt go on from there.
    return outcome.fileSaved;
}

void CMainWin::SaveCustomPaper(const char* pszPath)
{
    CompanionResult result = CompanionResult::kFailed;
    // With no queue loaded, nothing is saved and no message appears.
    if (m_queue.IsLoaded() && !m_queue.SaveCustomPaper(pszPath, &result)) {
        ShowCannotSave(CustomPaperFailureText(result, [this](WORD wID) { return LoadCommonString(wID); }));
    }
}

void CMainWin::OnNofityBtnClicked(int nID)
{
    switch (nID) {
    case IDC_MAIN_DEFAULTS:
        // Defaults count as a change only when RestoreDefaults reports that it did something. Then
        // RunKinsoku runs with no devmode and mode 0, and every shown page refreshes.
        if (m_queue.RestoreDefaults()) {
            SetModified(-1);
            RunKinsoku(nullptr, 0);
            m_pTabs->RefreshAll();
        }
        break;
    case IDC_MAIN_APPLY:
        // A failed save leaves the changes marked as unsaved.
        if (m_pTabs->ValidateAll() != 0 && SaveSettings()) {
            SetModified(0);
        }
        break;
    case IDC_MAIN_OK:
        // OK closes only after every shown page is valid and the save counts as done; otherwise
        // the window stays open.
        if (m_pTabs->ValidateAll() != 0 && SaveSettings()) {
            SetModified(0);
            PostDeleteEvent();
        }
        break;
    case IDC_MAIN_CANCEL:
        PostDeleteEvent();
        break;
    default:
        break;
    }
}

int CMainWin::OnDeleteEvent()
{
    // LoadPrinter(nullptr) only unloads, offering to save first. -1 keeps the window open, and 0
    // lets it close.
    return LoadPrinter(nullptr) ? 0 : -1;
}

void CMainWin::FillComboFromTable(xComboBox* pCombo, const tagCOMBOITEM* pItems, int nCount)
{
    if (pCombo == nullptr) {
        return;
    }
    pCombo->ResetContent();
    // A null table leaves the combo empty.
    for (int i = 0; i < nCount && pItems != nullptr; ++i) {
        // Only the low 16 bits of nStrID form the text id. Rows whose text is missing are left
        // out.
        const char* pszText = LoadCommonString(static_cast<WORD>(pItems[i].nStrID & 0xFFFF));
        if (pszText != nullptr) {
            pCombo->AddString(pszText, RowData(pItems[i].llData), 0);
        }
    }
}

void CMainWin::FillComboFromList(xComboBox* pCombo, tagVALUELIST* pList, void* pContext, PFNVALUENAME pfnName,
                                 PFNVALUEIMAGE pfnImage, PFNMAPVALUE pfnMap)
{
    if (pCombo == nullptr) {
        return;
    }
    pCombo->ResetContent();
    for (tagVALUELIST* pNode = pList; pNode != nullptr; pNode = pNode->pNext) {
        // Disabled values get no row.
        if (pNode->lDisabled != 0) {
            continue;
        }
        const long lValue = pNode->wValue;
        // A name callback, when given, replaces the resource text; otherwise the low 16 bits of
        // lData1 are the text id.
        const char* pszText = pfnName != nullptr ? pfnName(lValue, pContext)
                                                 : LoadCommonString(static_cast<WORD>(pNode->lData1 & 0xFFFF));
        long lRowValue = lValue;
        // With a map callback, several values may map to one row value, and only the first keeps
        // its row. Example: if values 1 and 2 both map to 5, only value 1's text is shown.
        if (pfnMap != nullptr) {
            lRowValue = pfnMap(lValue, pContext);
            if (pCombo->FindItemData(RowData(lRowValue)) >= 0) {
                continue;
            }
        }
        if (pszText != nullptr) {
            // The image callback gets the unmapped value, while the row data holds the mapped one.
            pCombo->AddString(pszText, RowData(lRowValue), pfnImage != nullptr ? pfnImage(lValue, pContext) : 0);
        }
    }
}

void CMainWin::FillComboFromPpdOption(xComboBox* pCombo, tagVALUELIST* pList, const char* pszKeyword, void* pContext,
                                      PFNVALUEIMAGE pfnImage, PFNMAPVALUE pfnMap)
{
    if (pCombo == nullptr) {
        return;
    }
    pCombo->ResetContent();
    ppd_file_t* pPpd = m_queue.Ppd();
    // The combo was emptied before these checks, so a missing keyword, PPD, option or
    // ppdFindOption leaves it empty.
    if (pszKeyword == nullptr || pPpd == nullptr || m_pCups->ppdFindOption == nullptr) {
        return;
    }
    ppd_option_t* pOption = m_pCups->ppdFindOption(pPpd, pszKeyword);
    if (pOption == nullptr) {
        return;
    }
    // With a value list, the list decides the rows and their order, and each row takes its text
    // from the PPD choice with that id. Values without a choice are left out.
    if (pList != nullptr) {
        for (tagVALUELIST* pNode = pList; pNode != nullptr; pNode = pNode->pNext) {
            if (pNode->lDisabled != 0) {
                continue;
            }
            long lValue = pNode->wValue;
            if (pfnMap != nullptr) {
                lValue = pfnMap(lValue, pContext);
                if (pCombo->FindItemData(RowData(lValue)) >= 0) {
                    continue;
                }
            }
            // Here, unlike FillComboFromList, the image callback gets the mapped value.
            ppd_choice_t* pChoice = FindChoiceById(pOption, lValue);
            if (pChoice != nullptr) {
                pCombo->AddString(pChoice->text, RowData(lValue), pfnImage != nullptr ? pfnImage(lValue, pContext) : 0);
            }
        }
        return;
    }
    for (int i = 0; i < pOption->num_choices; ++i) {
        long lNumber = 0;
        // Without a list, the rows follow the PPD's order, and choices whose code gives no id are
        // skipped.
        if (GetPpdChoiceId(pOption->choices[i].code, &lNumber) == 0) {
            continue;
        }
        const long lValue = pfnMap != nullptr ? pfnMap(lNumber, pContext) : lNumber;
        pCombo->AddString(pOption->choices[i].text, RowData(lValue),
                          pfnImage != nullptr ? pfnImage(lValue, pContext) : 0);
    }
}

void CMainWin::FillPaperSizeCombo(xComboBox* pCombo, DRVDEVMODE* pdm, int bOutputMode, int bInputMode)
{
    if (pCombo == nullptr || pdm == nullptr) {
        return;
    }
    if (m_queue.IsLoaded()) {
        // The load's PPD, fetched and opened afresh only after the companion program changed it
        // (custom papers): the fillers of one load share one fetch.
        m_queue.RefreshPpd();
        std::vector<WORD> ids;
        // With an empty PPD file, the custom paper list is set empty.
        if (!m_queue.PpdFile().Empty()) {
            ids = ReadCustomPaperIds(m_queue.PpdFile().Path().c_str());
        }
        m_queue.SetCustomPapers(ids);
    }
    pCombo->ResetContent();
    // Rows come from the loaded dialog info and pdm; the lambda lets BuildPaperSizeRows look its
    // texts up through this window.
    const std::vector<PaperSizeRow> rows = BuildPaperSizeRows(GetDialogInfo(), pdm, bOutputMode != 0, bInputMode != 0,
                                                              [this](WORD wID) { return LoadCommonString(wID); });
    // The user's paper names may be as long as the custom paper dialog allows: the combo must not
    // take the longest one's width, which would make the window wider than the screen. Lists of
    // names that all fit are shown as they are.
    bool bLong = false;
    for (const PaperSizeRow& row : rows) {
        // Example: a single 41-character custom name makes bLong true, and every row is cut at 40.
        // If the longest name has 40 characters, CutTextsAt(0) is called instead.
        bLong = bLong || xComboBox::TextChars(row.text.c_str()) > kPaperNameShownChars;
    }
    pCombo->CutTextsAt(bLong ? kPaperNameShownChars : 0);
    for (const PaperSizeRow& row : rows) {
        pCombo->AddString(row.text.c_str(), RowData(row.value), 0);
    }
}
