#include "gui/setup/DriverQueues.h"

#include "core/binding/PpdHelpers.h"
#include "gui/setup/LoopWait.h"
#include "gui/setup/WaitLimits.h"

#include <dlfcn.h>
#include <glib.h>
#include <strings.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <memory>
#include <set>

namespace {

constexpr const char kUtilitySpec[] = "Utility";
constexpr const char kUtilityValue[] = "OrvUtility";

bool IsBound(const tagCUPSFUNC* cups)
{
    return cups != nullptr && cups->handle != nullptr;
}

// IPP's "service unavailable": libcups's status when no scheduler could be connected to.
constexpr int kServiceUnavailable = 0x0502;
// IPP's "internal error": libcups's status when the scheduler's answer is not IPP or is cut off
// (a scheduler's own internal error gets it too: its answer is no list either way).
constexpr int kInternalError = 0x0500;

// The status of the calling thread's last libcups request. Not among the table's entries (whose
// layout is fixed), so it is looked up in the bound library itself; 0 (success) when it lacks it.
int LastCupsStatus(const tagCUPSFUNC& cups)
{
    using LastErrorFn = int (*)();
    void* symbol = cups.handle != nullptr ? dlsym(cups.handle, "cupsLastError") : nullptr;
    return symbol != nullptr ? reinterpret_cast<LastErrorFn>(symbol)() : 0;
}

// cupsGetDests on a thread of its own: the destination names (instances repeat their
// destination's name) and whether the scheduler could be reached.
class DestinationsTask : public BackgroundTask {
public:
    explicit DestinationsTask(tagCUPSFUNC cups) : m_cups(cups) {}

    void Run() override
    {
        cups_dest_t* dests = nullptr;
        const int count = m_cups.cupsGetDests(&dests);
        const int status = count == 0 ? LastCupsStatus(m_cups) : 0;
        m_unreachable = status == kServiceUnavailable;
        m_unreadable = status == kInternalError;
        for (int i = 0; i < count && dests != nullptr; ++i) {
            if (dests[i].name != nullptr) {
                m_names.emplace_back(dests[i].name);
                if (dests[i].instance == nullptr) {
                    m_jobDefaults[dests[i].name] = JobDefaultsOf(m_cups, dests[i]);
                }
            }
        }
        m_cups.cupsFreeDests(count, dests);
    }
    bool Unreachable() const { return m_unreachable; }
    bool Unreadable() const { return m_unreadable; }
    std::vector<std::string>& Names() { return m_names; }
    // The job defaults of a destination's default instance; none when the list had no such entry.
    std::optional<QueueJobDefaults> JobDefaults(const std::string& name) const
    {
        const auto found = m_jobDefaults.find(name);
        return found != m_jobDefaults.end() ? std::optional<QueueJobDefaults>(found->second) : std::nullopt;
    }

private:
    tagCUPSFUNC m_cups;
    std::vector<std::string> m_names;
    std::map<std::string, QueueJobDefaults> m_jobDefaults;
    bool m_unreachable = false;
    bool m_unreadable = false;
};

// Milliseconds left until deadline (g_get_monotonic_time's microseconds), at most limitMs.
int RequestLimit(gint64 deadline, int limitMs)
{
    const gint64 left = (deadline - g_get_monotonic_time()) / 1000;
    return left < limitMs ? static_cast<int>(left > 0 ? left : 0) : limitMs;
}

bool IsDriverPpdFile(tagCUPSFUNC* cups, const std::string& path)
{
    ppd_file_t* ppd = cups->ppdOpenFile(path.c_str());
    const bool ours = IsOrvUtilityPPD(cups, ppd);
    ClosePpd(cups, ppd);
    return ours;
}

}  // namespace

bool IsOrvUtilityPPD(tagCUPSFUNC* cups, ppd_file_t* ppd)
{
    if (ppd == nullptr || !IsBound(cups) || cups->ppdFindAttr == nullptr || cups->ppdFindNextAttr == nullptr) {
        return false;
    }
    for (ppd_attr_t* attr = cups->ppdFindAttr(ppd, PPD_ORVALEN_ATTR, kUtilitySpec); attr != nullptr;
         attr = cups->ppdFindNextAttr(ppd, PPD_ORVALEN_ATTR, kUtilitySpec)) {
        if (attr->value != nullptr && strcasecmp(attr->value, kUtilityValue) == 0) {
            return true;
        }
    }
    return false;
}

ppd_file_t* OpenPrinterPPD(tagCUPSFUNC* cups, const char* queue)
{
    if (queue == nullptr || !IsBound(cups) || cups->cupsGetPPD == nullptr || cups->ppdOpenFile == nullptr) {
        return nullptr;
    }
    const char* path = cups->cupsGetPPD(queue);
    if (path == nullptr) {
        return nullptr;
    }
    ppd_file_t* ppd = cups->ppdOpenFile(path);
    unlink(path);
    return ppd;
}

bool IsOrvPrinter(tagCUPSFUNC* cups, const char* queue)
{
    ppd_file_t* ppd = OpenPrinterPPD(cups, queue);
    if (ppd == nullptr) {
        return false;
    }
    const bool ours = IsOrvUtilityPPD(cups, ppd);
    ClosePpd(cups, ppd);
    return ours;
}

DriverQueueList FindDriverQueues(tagCUPSFUNC* cups, int requestLimitMs, int wholeLimitMs)
{
    DriverQueueList list;
    if (!IsBound(cups) || cups->cupsGetDests == nullptr || cups->cupsFreeDests == nullptr ||
        cups->ppdOpenFile == nullptr) {
        return list;
    }
    const gint64 deadline = g_get_monotonic_time() + static_cast<gint64>(wholeLimitMs) * 1000;
    auto task = std::make_shared<DestinationsTask>(*cups);
    const int listLimit = RequestLimit(deadline, requestLimitMs);
    if (!RunTaskWithin(task, listLimit)) {
        std::printf("The print system did not list its printers within %d ms\n", listLimit);
        std::fflush(stdout);
        list.status = QueueListing::NotAnswering;
        return list;
    }
    if (task->Unreachable()) {
        std::printf("The print system cannot be reached: no printer can be listed\n");
        std::fflush(stdout);
        list.status = QueueListing::NotRunning;
        return list;
    }
    if (task->Unreadable()) {
        std::fprintf(stderr, "The print system's answer to the printer list could not be read\n");
        list.status = QueueListing::Unreadable;
        return list;
    }
    list.status = QueueListing::Listed;
    // Instances share their destination's PPD: each name is asked about once.
    std::set<std::string> ours;
    std::set<std::string> asked;
    for (const std::string& name : task->Names()) {
        if (asked.count(name) != 0) {
            if (ours.count(name) != 0) {
                list.queues.push_back(DriverQueue{name, FetchedPpd(), std::nullopt});
            }
            continue;
        }
        asked.insert(name);
        // Once the scheduler stopped answering, or the time is up, the rest is only named.
        if (list.status == QueueListing::NotAnswering) {
            list.unchecked.push_back(name);
            continue;
        }
        const int limit = RequestLimit(deadline, requestLimitMs);
        FetchedPpd ppd;
        const PpdFetch fetched = limit > 0 ? FetchQueuePpd(cups, name.c_str(), limit, &ppd) : PpdFetch::NotAnswering;
        if (fetched == PpdFetch::NotAnswering) {
            list.status = QueueListing::NotAnswering;
            list.unchecked.push_back(name);
            continue;
        }
        if (fetched == PpdFetch::Fetched && IsDriverPpdFile(cups, ppd.Path())) {
            ours.insert(name);
            list.queues.push_back(DriverQueue{name, std::move(ppd), task->JobDefaults(name)});
        }
    }
    for (const std::string& name : list.unchecked) {
        std::fprintf(stderr, "The PPD of %s was not had in time: the printer is not listed\n", name.c_str());
    }
    return list;
}

std::vector<std::string> ListDriverQueues(tagCUPSFUNC* cups)
{
    std::vector<std::string> names;
    for (const DriverQueue& queue : FindDriverQueues(cups, kPrintSystemWaitMs, kStartWaitMs).queues) {
        names.push_back(queue.name);
    }
    return names;
}
