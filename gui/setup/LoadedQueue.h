// The queue that the settings program has loaded: its name, its open PPD, its model data, the
// settings record it was opened from and the dialog-info record that the pages edit, together with
// the paper-list nodes the program adds for the queue's custom papers. A queue counts as loaded
// exactly while the dialog-info record exists; a load that fails at any step releases everything
// it had opened, so nothing of a half-loaded queue is left behind.
//
// This is the window-independent half of the main window: loading, unloading, the constraint
// engine, change tracking and saving, all without GTK.
#pragma once

#include "core/WinTypes.h"
#include "core/binding/CupsLibrary.h"
#include "core/dialog/DialogInfo.h"
#include "core/model/ModelHandle.h"
#include "core/model/SpcData.h"
#include "core/settings/DevMode.h"
#include "core/util/OwnedPlace.h"
#include "gui/setup/CompanionProgram.h"
#include "gui/setup/FetchedPpd.h"
#include "gui/setup/QueueJobDefaults.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The model resource file's name from the model's capability-4 string: "L_" and the string, cut
// at its last ".", its last two characters dropped, ".RCT" appended. "" when nothing is left
// before ".RCT" or the name would not be a plain file name (a "/" in it).
std::string ModelRctFileName(const char* capabilityString);

// One choice a save sends to the queue: its option keyword ("copies" for the number of copies)
// and the PPD's own name of the option ("" for copies).
struct SaveChoice {
    std::string keyword;
    std::string ppdText;
    bool operator==(const SaveChoice& other) const { return keyword == other.keyword && ppdText == other.ppdText; }
};

// What a save did with each of its two halves, for the message that tells the user: the user's
// saved-settings file, and the queue's PPD defaults (changed for every user of the queue), which are
// only tried once the file is written.
struct SaveOutcome {
    bool fileSaved = false;
    DWORD fileResult = 0;      // dwWriteDevmodeFile's result
    PlaceFailure fileFailure;  // when not saved: the errno, the directory or file, its owner
    bool queueTried = false;
    CompanionResult queueResult = CompanionResult::kFailed;
    // When the queue's defaults were not changed: the user's choices that differ from them, which
    // the next load and every job replace by the queue's, in the order sent.
    std::vector<SaveChoice> notLasting;
    bool QueueSaved() const { return queueTried && queueResult == CompanionResult::kSucceeded; }
};

// How a load ended.
enum class QueueLoad {
    Loaded,
    NoQueue,           // no name, or libcups is not bound
    NotAnswering,      // the print system did not give the PPD within the limit
    NoPpd,             // the print system has no PPD for the queue, or it does not open
    NotDriverQueue,    // the PPD is not the driver's
    ModelDataMissing,  // the PPD names no model data file, or the file is missing or empty
    ModelDataDamaged,  // the model data file is there but damaged (SpcImageIsWhole)
    RecordNotOpened,   // the dialog-info record could not be made
};

class CLoadedQueue {
public:
    explicit CLoadedQueue(tagCUPSFUNC* cups);
    ~CLoadedQueue();
    CLoadedQueue(const CLoadedQueue&) = delete;
    CLoadedQueue& operator=(const CLoadedQueue&) = delete;

    // Loads the queue (whatever was loaded is unloaded first): its PPD, which must be the driver's,
    // the model data file its "SPCFILE" names, the saved settings of the current user (the model's
    // defaults when there are none), the PPD's default choices and the queue's job defaults
    // (copies, collation, orientation: QueueJobDefaults.h) written over them, the revise, the
    // dialog-info record, a constraint run and the change tracker's snapshot. False, with
    // nothing loaded, when any step fails.
    bool Load(const char* queue);
    // The same, telling how it ended. A PPD and job defaults the caller had for the queue moments
    // ago (the printer list's) are used instead of asking again; otherwise each is asked for, with
    // the print system's time limit. The fetched file stays with the load (PpdFile).
    QueueLoad LoadQueue(const char* queue, FetchedPpd listedPpd = FetchedPpd(),
                        std::optional<QueueJobDefaults> listedJobDefaults = std::nullopt);

    // Releases the queue name, the PPD, the model data, the dialog-info record and the custom-paper
    // nodes. Nothing when no queue is loaded.
    void Unload();

    bool IsLoaded() const { return m_pDialogInfo != nullptr; }
    const char* Name() const { return m_pszName; }
    tagDIALOGINFO* DialogInfo() const { return m_pDialogInfo; }
    ppd_file_t* Ppd() const { return m_pPpd; }
    tagCUPSFUNC* Cups() const { return m_pCups; }
    // {model data, libcups table, PPD}, built afresh.
    tagMODELHANDLE ModelHandle() const { return tagMODELHANDLE{m_pSpcData, m_pCups, m_pPpd}; }
    DRVDEVMODE& Settings() { return m_dm; }
    // The loaded model's resource file name; "" when the model names none.
    const std::string& ModelRctName() const { return m_modelRctName; }

    // The constraint engine on pdm (the working settings when NULL), then the value lists fetched
    // again. Nothing when no queue is loaded.
    void RunKinsoku(DRVDEVMODE* pdm, SHORT mode);

    // What a user change sets off: the change tracker applies the follow-up changes of the working
    // settings (and the value lists are fetched again when it changed anything), then takes its
    // new snapshot. Nothing when no queue is loaded.
    void TrackChange();

    // The model's defaults copied over the working settings. False when no queue is loaded.
    bool RestoreDefaults();

    // Writes the working settings to the current user's saved-settings file, then, only when that
    // succeeded, stores the queue's PPD option defaults and its job defaults (copies, orientation;
    // OrientationToStore) through the companion program ("-S"): a
    // file that cannot be written leaves the queue, which every user shares, as it was. True when
    // no queue is loaded, else only when both halves were saved; *pOutcome (if given) says what
    // became of each.
    bool Save(SaveOutcome* pOutcome = nullptr);

    // Has the companion program install the PPD at path for the queue ("-C"). False when no queue
    // is loaded or the program failed; *pResult (if given) is how it ended. Either way the queue's
    // PPD counts as changed from then on.
    bool SaveCustomPaper(const char* path, CompanionResult* pResult = nullptr);

    // Fetches the queue's PPD afresh, opens it and makes it the one the dialog-info record and this
    // object use, closing the previous one only after the swap; the fetched file replaces the
    // load's. False, with the previous PPD and file kept, when the queue is not loaded or its PPD
    // cannot be had or does not open.
    bool ReopenPpd();

    // Whether the companion program may have changed the queue's PPD since it was fetched.
    bool PpdChanged() const { return m_bPpdChanged; }
    // ReopenPpd when the PPD changed since it was fetched; true when the load's PPD is current.
    bool RefreshPpd();
    // The load's fetched PPD file (empty without a queue); read it, do not remove it.
    const FetchedPpd& PpdFile() const { return m_ppdFile; }

    // Rebuilds the tail of the paper value list: the list is cut before the first node after its
    // head that is a custom paper (a value above 455) or one of the nodes added before, the nodes
    // added before are freed, and one selectable node per id is appended in order. Nothing without
    // a loaded queue or a paper list.
    void SetCustomPapers(const std::vector<WORD>& paperIds);

private:
    QueueLoad LoadSteps(const char* queue, FetchedPpd listedPpd, std::optional<QueueJobDefaults> listedJobDefaults);
    // The sent choices that differ from the queue's defaults: the PPD's default choices and the
    // queue's job defaults (collation, copies, orientation).
    std::vector<SaveChoice> ChoicesNotLasting(ppd_option_t** ppdOptions, int ppdCount, int cupsCount,
                                              cups_option_t* cupsOptions) const;
    // After a save that changed the queue: its defaults are the ones sent.
    void TakeSavedDefaults(ppd_option_t** ppdOptions, int ppdCount, int cupsCount, cups_option_t* cupsOptions);
    void CutCustomPapers();

    tagCUPSFUNC* m_pCups;
    char* m_pszName = nullptr;
    ppd_file_t* m_pPpd = nullptr;
    tagSPCDATA* m_pSpcData = nullptr;
    tagDIALOGINFO* m_pDialogInfo = nullptr;
    DRVDEVMODE m_dm{};
    std::string m_modelRctName;
    FetchedPpd m_ppdFile;
    bool m_bPpdChanged = false;
    std::vector<std::unique_ptr<tagVALUELIST>> m_customPapers;
    QueueJobDefaults m_jobDefaults;   // the queue's job defaults, as last known
    bool m_jobDefaultsKnown = false;  // fetched at the load
    // The PPD defaults this program's saves stored since the load (the loaded PPD still has the old).
    std::map<std::string, std::string> m_storedDefaults;
};
