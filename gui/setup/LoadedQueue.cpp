/*
 * Holds one loaded queue for the settings window: its name, the fetched and opened PPD, the model
 * data, the working devmode, the dialog record built on them, the queue's job defaults and the
 * values last stored. LoadQueue first empties the object, then runs LoadSteps, and empties it
 * again on any failure, so the object is either loaded whole or empty. Save writes the user's file
 * and then, through the companion program's "-S", the queue's defaults. SaveCustomPaper uses "-C"
 * and marks the PPD stale so RefreshPpd fetches it anew. SetCustomPapers appends owned paper nodes
 * to the record's paper list.
 */
#include "gui/setup/LoadedQueue.h"

#include "core/InstallPaths.h"
#include "core/binding/PpdHelpers.h"
#include "core/codec/CupsKeys.h"
#include "core/codec/OptionTransfer.h"
#include "core/dialog/DevmodeFile.h"
#include "core/dialog/ReviseDevmode.h"
#include "core/dialog/TrackDM.h"
#include "core/kinsoku/KinsokuList.h"
#include "core/model/ModelAnswer.h"
#include "core/model/SpcIds.h"
#include "core/model/SpcWholeImage.h"
#include "core/printerinfo/PaperIds.h"
#include "core/util/FileUtil.h"
#include "core/util/SafeName.h"
#include "gui/setup/CompanionProgram.h"
#include "gui/setup/DriverQueues.h"
#include "gui/setup/WaitLimits.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace {

// The view asked of the model data for the capability string. kReviseDefaults is the revise mode
// used to build a devmode when there is no saved file, and kReviseRecord is the mode used after
// the options are applied.
constexpr LONG kRctNameView = 1;
constexpr SHORT kReviseDefaults = 1;
constexpr SHORT kReviseRecord = 2;

// The model's capability-4 string, bounded by the answer's size; "" when the model has none.
std::string ReadRctCapability(const tagSPCDATA* spc)
{
    const ModelAnswer answer(spc, SPCID_RCTNAME, 0, kRctNameView);
    if (!answer.Found()) {
        return std::string();
    }
    const char* text = reinterpret_cast<const char*>(answer.Bytes());
    // strnlen stops at the answer's size, so text without a terminator inside the answer is not
    // read past its end.
    return std::string(text, strnlen(text, answer.Size()));
}

}  // namespace

// Example: the capability string "AB12.X" becomes "L_AB12.X", then "L_AB12" once the last dot and
// what follows are dropped, then "L_AB" once its last two characters are dropped, and finally
// "L_AB.RCT".
std::string ModelRctFileName(const char* capabilityString)
{
    if (capabilityString == nullptr) {
        return std::string();
    }
    std::string name = std::string("L_") + capabilityString;
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos) {
        name.erase(dot);
    }
    // The name is only "L_" when nothing was left after the prefix, for example for "" or ".X". No
    // name can be made then.
    if (name.size() <= 2) {
        return std::string();
    }
    name.erase(name.size() - 2);
    name += ".RCT";
    // The result becomes a file name, so a name that is not a single safe component gives "".
    return IsSafeNameComponent(name.c_str()) ? name : std::string();
}

CLoadedQueue::CLoadedQueue(tagCUPSFUNC* cups) : m_pCups(cups) {}

CLoadedQueue::~CLoadedQueue()
{
    Unload();
}

bool CLoadedQueue::Load(const char* queue)
{
    return LoadQueue(queue) == QueueLoad::Loaded;
}

QueueLoad CLoadedQueue::LoadQueue(const char* queue, FetchedPpd listedPpd,
                                  std::optional<QueueJobDefaults> listedJobDefaults)
{
    // Unloading first means no state of an earlier queue survives into this load, even when the
    // load fails.
    Unload();
    const QueueLoad result = LoadSteps(queue, std::move(listedPpd), std::move(listedJobDefaults));
    if (result != QueueLoad::Loaded) {
        Unload();
    }
    return result;
}

QueueLoad CLoadedQueue::LoadSteps(const char* queue, FetchedPpd listedPpd,
                                  std::optional<QueueJobDefaults> listedJobDefaults)
{
    if (queue == nullptr || m_pCups == nullptr || m_pCups->handle == nullptr) {
        return QueueLoad::NoQueue;
    }
    // Owned copy of the queue name, freed in Unload. The dialog record and the companion command
    // lines use it.
    m_pszName = strdup(queue);
    if (m_pszName == nullptr) {
        return QueueLoad::NoQueue;
    }
    // One fetch a load: every later reader of the PPD (the paper lists, the custom paper dialog)
    // uses this file until the companion program changes the queue's PPD.
    m_ppdFile = std::move(listedPpd);
    // The listing's PPD is used when it came, so only a load without one asks the print system.
    // NoPpd from the fetch falls through to the open below.
    if (m_ppdFile.Empty() && FetchQueuePpd(m_pCups, queue, kPrintSystemWaitMs, &m_ppdFile) == PpdFetch::NotAnswering) {
        return QueueLoad::NotAnswering;
    }
    m_pPpd = m_ppdFile.Empty() ? nullptr : OpenMarkedPpdFile(m_pCups, m_ppdFile.Path().c_str(), 0, nullptr);
    if (m_pPpd == nullptr) {
        return QueueLoad::NoPpd;
    }
    if (!IsOrvUtilityPPD(m_pCups, m_pPpd)) {
        return QueueLoad::NotDriverQueue;
    }
    // SPCFILE names a file in the installed model data directory, so a value that is not a safe
    // single component counts as missing data.
    const char* spcFile = GetMakerPpdAttr(m_pCups, m_pPpd, "SPCFILE");
    if (spcFile == nullptr || !IsSafeNameComponent(spcFile)) {
        return QueueLoad::ModelDataMissing;
    }
    m_pSpcData = SpcLoadFile(orv::InstalledPath(orv::kModelDataDir).c_str(), spcFile);
    if (m_pSpcData == nullptr) {
        std::fprintf(stderr, "The model data file %s of %s cannot be read\n", spcFile, queue);
        return QueueLoad::ModelDataMissing;
    }
    // Checked whole once here: a damaged file would otherwise answer nothing, question by question,
    // and leave the pages empty without a word.
    if (!SpcImageIsWhole(m_pSpcData)) {
        std::fprintf(stderr, "The model data file %s of %s is damaged\n", spcFile, queue);
        return QueueLoad::ModelDataDamaged;
    }
    const std::string rct = ReadRctCapability(m_pSpcData);
    // An empty m_modelRctName means the model has no capability string, or the derived name was
    // refused.
    m_modelRctName = rct.empty() ? std::string() : ModelRctFileName(rct.c_str());

    // A nonzero result means there are no usable saved settings. The devmode is then zeroed, given
    // its public and private sizes, and filled with defaults by the revise step.
    if (dwReadDevmodeFile(nullptr, queue, &m_dm) != 0) {
        std::memset(&m_dm, 0, sizeof m_dm);
        m_dm.dm.dmSize = kDevmodePublicSize;
        m_dm.dm.dmDriverExtra = kDevmodePrivateSize;
        uiReviseDevmodeEx(queue, m_pCups, m_pPpd, m_pSpcData, nullptr, &m_dm, kReviseDefaults);
    }
    // The PPD's default choices, then the queue's job defaults (copies, collation, orientation)
    // over the saved settings, as the filter takes them for a job that names none: the window shows
    // what the next job uses. The printer list's, right after the start, need no second request:
    // the start's one time limit holds for the first load too.
    cups_option_t* jobOptions = nullptr;
    int jobCount = 0;
    if (listedJobDefaults) {
        m_jobDefaults = *listedJobDefaults;
    }
    // Job defaults are known when the listing gave them or a fetch within the limit got them.
    // m_jobDefaultsKnown also needs cupsAddOption, and when it stays false, Save and
    // ChoicesNotLasting leave copies, collation and orientation out of their comparisons.
    const bool bKnown =
        listedJobDefaults.has_value() ||
        FetchQueueJobDefaults(m_pCups, queue, kPrintSystemWaitMs, &m_jobDefaults) == JobDefaultsFetch::Fetched;
    if (bKnown && m_pCups->cupsAddOption != nullptr) {
        m_jobDefaultsKnown = true;
        jobCount = m_pCups->cupsAddOption("copies", m_jobDefaults.copies.c_str(), jobCount, &jobOptions);
        jobCount = m_pCups->cupsAddOption("Collate", m_jobDefaults.collate.c_str(), jobCount, &jobOptions);
        jobCount =
            m_pCups->cupsAddOption(CUPS_KEY_ORIENTATION, m_jobDefaults.orientation.c_str(), jobCount, &jobOptions);
    }
    tagMODELHANDLE handle = ModelHandle();
    // With the job defaults unknown, jobCount is 0 and jobOptions stays null, so only the PPD's
    // defaults and the saved settings reach the devmode.
    Options2Devmode(&handle, &m_dm, jobCount, jobOptions);
    if (jobOptions != nullptr && m_pCups->cupsFreeOptions != nullptr) {
        m_pCups->cupsFreeOptions(jobCount, jobOptions);
    }
    std::printf("Options2Devmode dmPaperSize=%d \n", m_dm.dm.dmPaperSize);
    // Revises the devmode in place, with the same devmode as source and target, so the result is
    // consistent with the PPD and model data.
    uiReviseDevmodeEx(queue, m_pCups, m_pPpd, m_pSpcData, &m_dm, &m_dm, kReviseRecord);
    std::printf("uiReviseDevmodeEx dmPaperSize=%d \n", m_dm.dm.dmPaperSize);

    // The record takes the working devmode as both its input and its default.
    tagOPENDIALOGINFO request{m_pszName, m_pCups, m_pPpd, m_pSpcData, &m_dm, &m_dm, 0};
    m_pDialogInfo = pCreateDialogInfo(&request);
    if (m_pDialogInfo == nullptr) {
        return QueueLoad::RecordNotOpened;
    }
    // Applies the constraint list to the record's own devmode with mode 0, then refreshes the
    // value lists.
    RunKinsoku(nullptr, 0);
    std::printf("bExecKinsoku dmPaperSize=%d \n", m_dm.dm.dmPaperSize);
    // The snapshot is the starting point that TrackChange compares each later change with.
    if (m_pDialogInfo->pTrackDM != nullptr) {
        m_pDialogInfo->pTrackDM->Snapshot(&m_pDialogInfo->psdm);
    }
    std::printf("bExecKinsoku m_pDialogInfo->psdm=%d \n", m_pDialogInfo->psdm.dm.dmPaperSize);
    std::fflush(stdout);
    return QueueLoad::Loaded;
}

void CLoadedQueue::Unload()
{
    // The record goes first: its value lists may still lead into the custom-paper nodes.
    vFreeDialogInfo(m_pDialogInfo);
    m_pDialogInfo = nullptr;
    m_customPapers.clear();
    ClosePpd(m_pCups, m_pPpd);
    m_pPpd = nullptr;
    std::free(m_pSpcData);
    m_pSpcData = nullptr;
    std::free(m_pszName);
    m_pszName = nullptr;
    m_modelRctName.clear();
    // Assigning an empty object removes the temporary PPD file.
    m_ppdFile = FetchedPpd();
    m_bPpdChanged = false;
    m_jobDefaults = QueueJobDefaults();
    m_jobDefaultsKnown = false;
    m_storedDefaults.clear();
}

void CLoadedQueue::RunKinsoku(DRVDEVMODE* pdm, SHORT mode)
{
    if (m_pDialogInfo == nullptr) {
        return;
    }
    // Without a devmode, the record's own psdm is checked. Either way, the value lists are rebuilt
    // afterwards.
    bExecKinsoku(m_pDialogInfo->pKinsokuList, pdm != nullptr ? pdm : &m_pDialogInfo->psdm, mode);
    bUpdateValueLists(m_pDialogInfo);
}

void CLoadedQueue::TrackChange()
{
    if (m_pDialogInfo == nullptr || m_pDialogInfo->pTrackDM == nullptr) {
        return;
    }
    // The value lists are only rebuilt when the tracker reports a change. The snapshot is always
    // retaken, so the next call compares with the current state.
    if (m_pDialogInfo->pTrackDM->OnDevmodeChanged(&m_pDialogInfo->psdm) != 0) {
        bUpdateValueLists(m_pDialogInfo);
    }
    m_pDialogInfo->pTrackDM->Snapshot(&m_pDialogInfo->psdm);
}

bool CLoadedQueue::RestoreDefaults()
{
    if (m_pDialogInfo == nullptr) {
        return false;
    }
    // Only the devmode is overwritten. Value lists and the tracker's snapshot are left to the
    // caller.
    std::memcpy(&m_pDialogInfo->psdm, &m_pDialogInfo->dmDefault, sizeof(DRVDEVMODE));
    return true;
}

bool CLoadedQueue::Save(SaveOutcome* pOutcome)
{
    SaveOutcome outcome;
    // With nothing loaded there is nothing to save, which counts as a successful save.
    if (m_pDialogInfo == nullptr) {
        if (pOutcome != nullptr) {
            outcome.fileSaved = true;
            *pOutcome = outcome;
        }
        return true;
    }
    // The user's own half first: the file is replaced whole or not at all, so a failure here
    // changes nothing anywhere. The queue's defaults, which every user of the queue gets, are only
    // changed once the user's choices are safely stored.
    outcome.fileResult = dwWriteDevmodeFile(nullptr, m_pszName, &m_pDialogInfo->psdm, &outcome.fileFailure);
    // A result of 0 means the file was written. Any other result leaves the queue untouched, as
    // the comment above says.
    outcome.fileSaved = outcome.fileResult == 0;
    if (outcome.fileSaved) {
        ppd_option_t** ppdOptions = nullptr;
        // The option array is released with free after the companion has run. The options it
        // points into belong to the PPD.
        const int ppdCount = CollectPpdOptions(m_pCups, m_pPpd, &ppdOptions);
        cups_option_t* cupsOptions = nullptr;
        tagMODELHANDLE handle = ModelHandle();
        int cupsCount = DevmodeToOptions(&handle, &m_pDialogInfo->psdm, &cupsOptions);
        // The orientation reaches the next job only as the queue's job default (the codec gives the
        // job option "landscape", which no queue default takes).
        if (m_pCups->cupsAddOption != nullptr) {
            // The orientation to store depends on the current job default only when that default
            // is known.
            const std::string orientation = OrientationToStore(m_pDialogInfo->psdm.dm.dmOrientation, m_pPpd,
                                                               m_jobDefaultsKnown ? &m_jobDefaults : nullptr);
            cupsCount = m_pCups->cupsAddOption(CUPS_KEY_ORIENTATION, orientation.c_str(), cupsCount, &cupsOptions);
        }
        const std::vector<std::string> argv =
            BuildStoreOptionsArgv(m_pCups, m_pszName, ppdOptions, ppdCount, cupsCount, cupsOptions);
        std::fflush(stdout);
        outcome.queueTried = true;
        outcome.queueResult = RunCompanion(argv);
        // After a successful run, the values sent become the queue's believed defaults. A stopped
        // run gives no list of lost choices.
        if (outcome.queueResult == CompanionResult::kSucceeded) {
            TakeSavedDefaults(ppdOptions, ppdCount, cupsCount, cupsOptions);
        } else if (outcome.queueResult != CompanionResult::kStopped) {
            outcome.notLasting = ChoicesNotLasting(ppdOptions, ppdCount, cupsCount, cupsOptions);
        }
        std::free(ppdOptions);
        if (cupsOptions != nullptr && m_pCups->cupsFreeOptions != nullptr) {
            m_pCups->cupsFreeOptions(cupsCount, cupsOptions);
        }
    } else {
        std::printf("Saved settings of %s not written (error %d, %s); the queue's defaults are left as they are\n",
                    m_pszName, outcome.fileFailure.err, outcome.fileFailure.path.c_str());
        std::fflush(stdout);
    }
    if (pOutcome != nullptr) {
        *pOutcome = outcome;
    }
    return outcome.fileSaved && outcome.QueueSaved();
}

// Compares each value sent with what the queue is believed to hold: a value stored by an earlier
// successful save, else the PPD's default choice. Collation is compared with the queue's job
// default instead. Example: PageSize sent as "A4", with no stored value and a default choice of
// "Letter", is reported as not lasting. The comparison ignores letter case.
std::vector<SaveChoice> CLoadedQueue::ChoicesNotLasting(ppd_option_t** ppdOptions, int ppdCount, int cupsCount,
                                                        cups_option_t* cupsOptions) const
{
    std::vector<SaveChoice> lost;
    if (m_pCups->cupsGetOption == nullptr) {
        return lost;
    }
    const auto differs = [](const char* sent, const std::string& queue) {
        return sent != nullptr && strcasecmp(sent, queue.c_str()) != 0;
    };
    // The order of the save's arguments: the PPD's options, then copies, then the orientation.
    for (int i = 0; i < ppdCount && ppdOptions != nullptr; ++i) {
        const ppd_option_t* option = ppdOptions[i];
        // PageRegion is skipped because the save's command line never passes it.
        if (option == nullptr || strcmp(option->keyword, "PageRegion") == 0) {
            continue;
        }
        const char* sent = m_pCups->cupsGetOption(option->keyword, cupsCount, cupsOptions);
        // Collation reaches a job from the queue's job default, not from the PPD's default.
        const bool isCollate = strcmp(option->keyword, "Collate") == 0;
        if (isCollate && !m_jobDefaultsKnown) {
            continue;
        }
        const auto stored = m_storedDefaults.find(option->keyword);
        const std::string queue = isCollate                          ? m_jobDefaults.collate
                                  : stored != m_storedDefaults.end() ? stored->second
                                                                     : std::string(option->defchoice);
        if (differs(sent, queue)) {
            lost.push_back(SaveChoice{option->keyword, option->text});
        }
    }
    const char* copies = m_pCups->cupsGetOption("copies", cupsCount, cupsOptions);
    if (m_jobDefaultsKnown && differs(copies, m_jobDefaults.copies)) {
        lost.push_back(SaveChoice{"copies", std::string()});
    }
    const char* orientation = m_pCups->cupsGetOption(CUPS_KEY_ORIENTATION, cupsCount, cupsOptions);
    // Orientations are compared by SameOrientation rather than as plain strings.
    if (m_jobDefaultsKnown && orientation != nullptr && !SameOrientation(orientation, m_jobDefaults.orientation)) {
        lost.push_back(SaveChoice{CUPS_KEY_ORIENTATION, std::string()});
    }
    return lost;
}

void CLoadedQueue::TakeSavedDefaults(ppd_option_t** ppdOptions, int ppdCount, int cupsCount, cups_option_t* cupsOptions)
{
    if (m_pCups->cupsGetOption == nullptr) {
        return;
    }
    // Every PPD option with a value among the options sent is recorded, PageRegion included, even
    // though its value is not sent.
    for (int i = 0; i < ppdCount && ppdOptions != nullptr; ++i) {
        if (ppdOptions[i] == nullptr) {
            continue;
        }
        if (const char* sent = m_pCups->cupsGetOption(ppdOptions[i]->keyword, cupsCount, cupsOptions)) {
            m_storedDefaults[ppdOptions[i]->keyword] = sent;
        }
    }
    // The job defaults are only updated when they were known at load, matching what
    // ChoicesNotLasting compares.
    if (!m_jobDefaultsKnown) {
        return;
    }
    if (const char* copies = m_pCups->cupsGetOption("copies", cupsCount, cupsOptions)) {
        m_jobDefaults.copies = copies;
    }
    if (const char* collate = m_pCups->cupsGetOption("Collate", cupsCount, cupsOptions)) {
        m_jobDefaults.collate = collate;
    }
    if (const char* orientation = m_pCups->cupsGetOption(CUPS_KEY_ORIENTATION, cupsCount, cupsOptions)) {
        m_jobDefaults.orientation = orientation;
    }
}

bool CLoadedQueue::SaveCustomPaper(const char* path, CompanionResult* pResult)
{
    if (m_pDialogInfo == nullptr) {
        if (pResult != nullptr) {
            *pResult = CompanionResult::kFailed;
        }
        return false;
    }
    // A null path reaches BuildCustomPaperArgv as given. Nothing is checked here.
    const std::vector<std::string> argv = BuildCustomPaperArgv(m_pszName, path);
    for (const std::string& arg : argv) {
        std::printf("SaveCustomPaper %s \n", arg.c_str());
    }
    std::fflush(stdout);
    const CompanionResult result = RunCompanion(argv);
    if (pResult != nullptr) {
        *pResult = result;
    }
    // Even a failed or stopped run may have installed the PPD: the next reader fetches it anew.
    m_bPpdChanged = true;
    return result == CompanionResult::kSucceeded;
}

bool CLoadedQueue::ReopenPpd()
{
    if (m_pDialogInfo == nullptr) {
        return false;
    }
    FetchedPpd file;
    if (FetchQueuePpd(m_pCups, m_pszName, kPrintSystemWaitMs, &file) != PpdFetch::Fetched) {
        return false;
    }
    // The new PPD is opened before anything is replaced, so a failed fetch or open leaves the old
    // PPD and record in use.
    ppd_file_t* fresh = OpenMarkedPpdFile(m_pCups, file.Path().c_str(), 0, nullptr);
    if (fresh == nullptr) {
        return false;
    }
    ppd_file_t* old = m_pPpd;
    m_pPpd = fresh;
    // The record is pointed at the new PPD before the old one is closed, so it never refers to a
    // closed PPD. The move below also removes the old temporary file.
    m_pDialogInfo->mh.pPpd = fresh;
    ClosePpd(m_pCups, old);
    m_ppdFile = std::move(file);
    m_bPpdChanged = false;
    return true;
}

bool CLoadedQueue::RefreshPpd()
{
    if (m_pDialogInfo == nullptr) {
        return false;
    }
    // A PPD that was not marked changed is kept as it is. A changed one succeeds only when
    // ReopenPpd does.
    return !m_bPpdChanged || ReopenPpd();
}

void CLoadedQueue::CutCustomPapers()
{
    // The head node itself is never cut. The walk checks each node's successor.
    tagVALUELIST* head = m_pDialogInfo != nullptr ? m_pDialogInfo->pPaperList : nullptr;
    for (tagVALUELIST* node = head; node != nullptr; node = node->pNext) {
        tagVALUELIST* next = node->pNext;
        if (next == nullptr) {
            break;
        }
        bool ours = false;
        for (const auto& added : m_customPapers) {
            ours = ours || added.get() == next;
        }
        // Everything from the first added node, or the first id past the standard range, is cut
        // off. Example: Letter, A4, custom 300 leaves Letter, A4. Added nodes stay owned by
        // m_customPapers until it is cleared.
        if (ours || next->wValue > kLastStandardPaperId) {
            node->pNext = nullptr;
            break;
        }
    }
}

void CLoadedQueue::SetCustomPapers(const std::vector<WORD>& paperIds)
{
    if (m_pDialogInfo == nullptr) {
        return;
    }
    // The list is cut before the owning vector is cleared, so the list never leads into freed
    // nodes.
    CutCustomPapers();
    m_customPapers.clear();
    tagVALUELIST* tail = m_pDialogInfo->pPaperList;
    // With no paper list, the ids are dropped and no node is made.
    if (tail == nullptr) {
        return;
    }
    while (tail->pNext != nullptr) {
        tail = tail->pNext;
    }
    for (WORD id : paperIds) {
        auto node = std::make_unique<tagVALUELIST>();
        node->wValue = id;
        // Each new node is linked after the last one, so the custom papers follow the standard
        // ones in the given order. m_customPapers keeps them alive.
        tail->pNext = node.get();
        tail = node.get();
        m_customPapers.push_back(std::move(node));
    }
}
