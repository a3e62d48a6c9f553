// The settings program's one top-level window: the list of the driver's queues, the notebook of
// settings pages and the OK, Cancel, Apply and Restore Defaults buttons. It loads one queue at a
// time, tracks whether the user changed anything, asks before changes would be lost, and saves.
// It also answers every text lookup of the program and fills the combo boxes of pages and dialogs.
#pragma once

#include "core/WinTypes.h"
#include "core/binding/CupsLibrary.h"
#include "core/dialog/DialogInfo.h"
#include "gui/windows/ComboTypes.h"
#include "gui/setup/DriverQueues.h"
#include "gui/setup/LoadedQueue.h"
#include "gui/setup/SaveFailureText.h"
#include "gui/widgets/RctFile.h"
#include "gui/widgets/xWindow.h"

class CMainTabs;
class xButton;
class xComboBox;
class xEntry;
class xListBox;
class xStockButton;

// Control ids of the main window.
enum {
    IDC_MAIN_PRINTERLIST = 0,
    IDC_MAIN_TABS = 1,
    IDC_MAIN_DEFAULTS = 2,
    IDC_MAIN_APPLY = 3,
    IDC_MAIN_OK = 4,
    IDC_MAIN_CANCEL = 5,
};

// Section-0 texts of the main window.
enum {
    IDS_MAIN_TITLE = 100,
    IDS_MAIN_DEFAULTS = 101,
    IDS_MAIN_PRINTERS = 102,
    IDS_MAIN_SAVE_PROMPT = 103,
    IDS_FILES_MISSING = 20023,
    IDS_NO_DRIVER_QUEUE = 20041,
    IDS_PRINT_SYSTEM_DOWN = 20042,
    IDS_PRINT_SYSTEM_SILENT = 20043,
    IDS_PRINTERS_NOT_CHECKED = 20061,
    IDS_PRINT_SYSTEM_UNREADABLE = 20062,
};

// The common resource file, looked up in the data directory.
inline constexpr const char kCommonRctName[] = "L_K4WQTN.RCT";

class CMainWin : public xWindow {
public:
    // The window over the application's libcups table (not owned): title and icon set, the common
    // resource file loaded; the content is built by OnCreate.
    explicit CMainWin(tagCUPSFUNC* pCups);
    ~CMainWin() override;

    void OnNofityBtnClicked(int nID) override;
    // The printer list's selection loads the selected queue.
    void OnNofitySelectChanged(int nID) override;
    // Closing: a modified queue is offered for saving; the window stays open when that is
    // cancelled or the save fails.
    int OnDeleteEvent() override;
    // Builds the layout, makes the user's conf directories and adopts waiting overlay files.
    void OnCreate() override;

    // Lists the driver's queues and loads the first; with none, hides every page and says why in
    // their place (no queue of the driver, the print system not running or not answering) and,
    // for a failure, in a message box too.
    void FillPrinterList();
    // FillPrinterList from the main loop, once the window has been drawn; the window is busy
    // (LoopWait.h) until then.
    void FillPrinterListSoon();
    // Whether FillPrinterListSoon's listing is still to come.
    bool IsListPending() const { return m_nFillSource != 0; }

    tagDIALOGINFO* GetDialogInfo() const { return m_queue.DialogInfo(); }
    // The text of (section, id): the loaded model's resource file, then the common resource file,
    // then the built-in table; NULL when none has it.
    const char* LoadString(WORD wSection, WORD wID);
    const char* LoadCommonString(WORD wID) { return LoadString(0, wID); }
    // A fresh temporary copy of the loaded queue's PPD (the caller removes it), fetched with the
    // print system's time limit; NULL when no queue is loaded or CUPS gives none. The path stays
    // valid until the next call.
    const char* GetPPDFile();
    // The load's own copy of the queue's PPD, which the paper lists are filled from (refetched only
    // after the companion program changed the PPD); NULL without a loaded queue. Read it, do not
    // remove it.
    const char* GetLoadedPpdFile() const;

    // Loads the queue (NULL: only unloads). The loaded queue again changes nothing. A modified
    // queue is offered for saving first; Cancel, or a save that fails, keeps it loaded and
    // selected and returns false. False also when the load fails, which leaves nothing loaded.
    bool LoadPrinter(const char* pszName);
    void UnloadPrinter();
    void RunKinsoku(DRVDEVMODE* pdm, SHORT sMode);
    // A change (-1) or a clean state (0); nothing while busy. The change tracker's follow-up
    // changes run first; Apply is sensitive while the settings are modified, and also while the
    // last save left the queue's defaults unchanged (so that it can be tried again).
    void SetModified(int bModified);
    void SetBusy(int bBusy) { m_bBusy = bBusy; }
    // The settings in the saved-settings file, then (only when that worked) the PPD option defaults
    // through the companion program. True with no queue loaded; on failure the user is told what
    // was saved, what was not and why, and false is returned.
    bool SaveSettings();
    // Has the companion program install a rewritten PPD (custom papers) for the loaded queue; a
    // failure is shown with its reason.
    void SaveCustomPaper(const char* pszPath);

    void FillComboFromTable(xComboBox* pCombo, const tagCOMBOITEM* pItems, int nCount);
    void FillComboFromList(xComboBox* pCombo, tagVALUELIST* pList, void* pContext, PFNVALUENAME pfnName,
                           PFNVALUEIMAGE pfnImage, PFNMAPVALUE pfnMap);
    void FillComboFromPpdOption(xComboBox* pCombo, tagVALUELIST* pList, const char* pszKeyword, void* pContext,
                                PFNVALUEIMAGE pfnImage, PFNMAPVALUE pfnMap);
    // The paper sizes of the loaded queue, custom papers included, read afresh from CUPS; in output
    // mode for the layout of pdm.
    void FillPaperSizeCombo(xComboBox* pCombo, DRVDEVMODE* pdm, int bOutputMode, int bInputMode);

    int IsModified() const { return m_bModified; }
    bool QueueSaveFailed() const { return m_bQueueSaveFailed; }
    const char* GetLoadedName() const { return m_queue.Name(); }
    xListBox* GetPrinterList() const { return m_pPrinterList; }
    CMainTabs* GetTabs() const { return m_pTabs; }
    CLoadedQueue& GetQueue() { return m_queue; }

private:
    void BuildLayout();
    // The message of a failed save: what was saved, what not, and why.
    void ShowCannotSave(const std::string& text);
    static gboolean OnFillSoon(gpointer pData);
    // A message box with the text of the common string id.
    void ShowError(WORD wID);
    // The notice in the pages' place and, for a failure the user must know of, a message box.
    // What the listing could not do, in the pages' place and (for failures) in a message box.
    void ReportListing(const DriverQueueList& list, bool bEmpty);
    void ReportLoad(QueueLoad result);
    // What the listing had of the queue (its PPD, its job defaults), taken out of its hands.
    DriverQueue TakeListed(const char* pszName);

    xStockButton* m_pBtnOK = nullptr;
    xStockButton* m_pBtnCancel = nullptr;
    xStockButton* m_pBtnApply = nullptr;
    xButton* m_pBtnDefaults = nullptr;
    xListBox* m_pPrinterList = nullptr;
    CMainTabs* m_pTabs = nullptr;
    xEntry* m_pStatus = nullptr;
    tagCUPSFUNC* m_pCups;
    CRctFile m_CommonRct;
    CRctFile m_ModelRct;
    int m_bBusy = 0;
    int m_bModified = 0;
    // The last save of the loaded queue wrote the user's file but not the queue's defaults.
    bool m_bQueueSaveFailed = false;
    CLoadedQueue m_queue;
    guint m_nFillSource = 0;
    // The PPDs the listing fetched, kept for the load that follows it.
    std::vector<DriverQueue> m_listed;
    std::string m_ppdCopy;
};

// The main window of the program's application object; NULL before it is made.
CMainWin* GetMainWindow();
