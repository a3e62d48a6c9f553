#include "gui/setup/QueueJobDefaults.h"

#include "core/settings/DevMode.h"
#include "gui/setup/LoopWait.h"

#include <dlfcn.h>

#include <cstdio>
#include <memory>

namespace {

using GetNamedDestFn = cups_dest_t* (*)(http_t*, const char*, const char*);

// libcups's cupsGetNamedDest asks the scheduler about one destination. It is not among the table's
// entries (whose layout is fixed): it is looked up in the bound library, and used only while the
// table's destination calls are the library's own (a stand-in list is asked through the table).
GetNamedDestFn NamedDestLookup(const tagCUPSFUNC& cups)
{
    if (cups.handle == nullptr || dlsym(cups.handle, "cupsGetDests") != reinterpret_cast<void*>(cups.cupsGetDests)) {
        return nullptr;
    }
    return reinterpret_cast<GetNamedDestFn>(dlsym(cups.handle, "cupsGetNamedDest"));
}

class JobDefaultsTask : public BackgroundTask {
public:
    JobDefaultsTask(tagCUPSFUNC cups, std::string queue) : m_cups(cups), m_queue(std::move(queue)) {}

    void Run() override
    {
        cups_dest_t* dests = nullptr;
        int count = 0;
        cups_dest_t* dest = nullptr;
        if (GetNamedDestFn named = NamedDestLookup(m_cups)) {
            dests = named(CUPS_HTTP_DEFAULT, m_queue.c_str(), nullptr);
            count = dests != nullptr ? 1 : 0;
            dest = dests;
        } else if (m_cups.cupsGetDests != nullptr && m_cups.cupsGetDest != nullptr) {
            count = m_cups.cupsGetDests(&dests);
            dest = m_cups.cupsGetDest(m_queue.c_str(), nullptr, count, dests);
        }
        if (dest != nullptr) {
            m_found = true;
            m_defaults = JobDefaultsOf(m_cups, *dest);
        }
        if (dests != nullptr && m_cups.cupsFreeDests != nullptr) {
            m_cups.cupsFreeDests(count, dests);
        }
    }
    bool Found() const { return m_found; }
    const QueueJobDefaults& Defaults() const { return m_defaults; }

private:
    // A copy: the task may outlive the waiter, never the library (TasksStillRunning).
    tagCUPSFUNC m_cups;
    std::string m_queue;
    bool m_found = false;
    QueueJobDefaults m_defaults;
};

// "orientation-requested" 4 and 5 lay the page out in landscape, 3 and 6 in portrait.
bool IsLandscapeValue(const std::string& value)
{
    return value == "4" || value == "5";
}

}  // namespace

QueueJobDefaults JobDefaultsOf(const tagCUPSFUNC& cups, const cups_dest_t& dest)
{
    QueueJobDefaults defaults;
    if (cups.cupsGetOption == nullptr) {
        return defaults;
    }
    if (const char* copies = cups.cupsGetOption("copies", dest.num_options, dest.options)) {
        defaults.copies = copies;
    }
    if (const char* collate = cups.cupsGetOption("Collate", dest.num_options, dest.options)) {
        defaults.collate = collate;
    }
    // Only the four orientations turn a page; any other value (IPP's 7, "none") leaves it upright.
    const char* orientation = cups.cupsGetOption("orientation-requested", dest.num_options, dest.options);
    if (orientation != nullptr && orientation[0] >= '3' && orientation[0] <= '6' && orientation[1] == '\0') {
        defaults.orientation = orientation;
    }
    return defaults;
}

std::string OrientationToStore(SHORT dmOrientation, const ppd_file_t* ppd, const QueueJobDefaults* known)
{
    const char* wanted =
        dmOrientation == DMORIENT_LANDSCAPE ? (ppd != nullptr && ppd->landscape >= 1 ? "4" : "5") : "3";
    if (known != nullptr && SameOrientation(known->orientation, wanted)) {
        return known->orientation;
    }
    return wanted;
}

bool SameOrientation(const std::string& a, const std::string& b)
{
    return IsLandscapeValue(a) == IsLandscapeValue(b);
}

JobDefaultsFetch FetchQueueJobDefaults(tagCUPSFUNC* cups, const char* queue, int limitMs, QueueJobDefaults* defaults)
{
    if (cups == nullptr || cups->handle == nullptr || cups->cupsGetOption == nullptr || queue == nullptr) {
        return JobDefaultsFetch::NotFound;
    }
    auto task = std::make_shared<JobDefaultsTask>(*cups, queue);
    if (!RunTaskWithin(task, limitMs)) {
        std::printf("The print system did not give the job defaults of %s within %d ms\n", queue, limitMs);
        std::fflush(stdout);
        return JobDefaultsFetch::NotAnswering;
    }
    if (!task->Found()) {
        return JobDefaultsFetch::NotFound;
    }
    if (defaults != nullptr) {
        *defaults = task->Defaults();
    }
    return JobDefaultsFetch::Fetched;
}
