/*
 * Fetches a queue's PPD with cupsGetPPD on a background thread, through RunTaskWithin, and wraps
 * the temporary file libcups writes in FetchedPpd, which removes the file when the object is
 * destroyed or overwritten. FetchTask copies the path out of libcups's per-thread buffer, and
 * removes its copy itself when it is discarded. FetchQueuePpd resets the caller's object first, so
 * every outcome other than Fetched leaves it empty. Copy gives readers a separate temporary file
 * that they own and remove.
 */
#include "gui/setup/FetchedPpd.h"

#include "gui/setup/LoopWait.h"

#include <glib.h>
#include <glib/gstdio.h>
#include <unistd.h>

#include <cstdio>
#include <memory>

namespace {

class FetchTask : public BackgroundTask {
public:
    FetchTask(tagCUPSFUNC cups, std::string queue) : m_cups(cups), m_queue(std::move(queue)) {}

    // Runs on the background thread, with the copied table and queue name, so it needs nothing
    // that belongs to the waiter.
    void Run() override
    {
        // libcups keeps the path in a buffer of the calling thread: it is copied before the
        // thread ends.
        const char* path = m_cups.cupsGetPPD(m_queue.c_str());
        if (path != nullptr) {
            m_path = path;
        }
    }
    // Removes the temporary copy of a result nobody takes, so a late fetch leaves no file behind.
    void Discard() override
    {
        if (!m_path.empty()) {
            g_unlink(m_path.c_str());
        }
    }
    // Hands the file to the caller, who from then on removes it.
    std::string TakePath() { return std::move(m_path); }

private:
    // A copy: the task may outlive the waiter, never the library (TasksStillRunning).
    tagCUPSFUNC m_cups;
    std::string m_queue;
    std::string m_path;
};

}  // namespace

FetchedPpd::~FetchedPpd()
{
    if (!m_path.empty()) {
        g_unlink(m_path.c_str());
    }
}

FetchedPpd& FetchedPpd::operator=(FetchedPpd&& other) noexcept
{
    if (this != &other) {
        // The file this object held is removed before it takes over the other's file, because no
        // one else owns it.
        if (!m_path.empty()) {
            g_unlink(m_path.c_str());
        }
        m_path = std::move(other.m_path);
        // Cleared so that the moved-from object's destructor does not remove the file that is now
        // owned here.
        other.m_path.clear();
    }
    return *this;
}

std::string FetchedPpd::Copy() const
{
    if (m_path.empty()) {
        return std::string();
    }
    gchar* contents = nullptr;
    gsize length = 0;
    // The whole PPD is read into memory, so a read failure gives "" before any temporary file is
    // made.
    if (!g_file_get_contents(m_path.c_str(), &contents, &length, nullptr)) {
        return std::string();
    }
    gchar* copyPath = nullptr;
    const gint fd = g_file_open_tmp("orv-ppd-XXXXXX.ppd", &copyPath, nullptr);
    bool written = fd >= 0;
    if (written) {
        gsize at = 0;
        // write may take fewer bytes than asked, so the loop continues from the offset reached. A
        // result of 0 or -1 stops it and marks the copy unwritten.
        while (written && at < length) {
            const ssize_t n = write(fd, contents + at, length - at);
            written = n > 0;
            at += written ? static_cast<gsize>(n) : 0;
        }
        // A failed close also counts as a failed copy, because the data may not have reached the
        // file.
        written = close(fd) == 0 && written;
    }
    g_free(contents);
    std::string result;
    if (written) {
        result = copyPath;
    } else if (copyPath != nullptr) {
        g_unlink(copyPath);
    }
    g_free(copyPath);
    return result;
}

PpdFetch FetchQueuePpd(tagCUPSFUNC* cups, const char* queue, int limitMs, FetchedPpd* out)
{
    // Reset before any check, which also removes a file the object held, so NoPpd and NotAnswering
    // always leave *out empty.
    if (out != nullptr) {
        *out = FetchedPpd();
    }
    if (cups == nullptr || cups->handle == nullptr || cups->cupsGetPPD == nullptr || queue == nullptr ||
        out == nullptr) {
        return PpdFetch::NoPpd;
    }
    auto task = std::make_shared<FetchTask>(*cups, queue);
    if (!RunTaskWithin(task, limitMs)) {
        std::printf("The print system did not give the PPD of %s within %d ms\n", queue, limitMs);
        std::fflush(stdout);
        return PpdFetch::NotAnswering;
    }
    std::string path = task->TakePath();
    // cupsGetPPD gave no path, because the queue has no PPD or the request failed.
    if (path.empty()) {
        return PpdFetch::NoPpd;
    }
    *out = FetchedPpd(std::move(path));
    return PpdFetch::Fetched;
}
