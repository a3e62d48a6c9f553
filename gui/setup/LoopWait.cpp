#include "gui/setup/LoopWait.h"

#include <glib.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace {

WaitIndicator* g_indicator = nullptr;
std::atomic<int> g_tasksRunning{0};

// What the waiter and the task's thread share; it lives as long as either needs it.
struct TaskState {
    std::mutex mutex;
    bool ended = false;
    bool givenUp = false;
};

gboolean WakeOnly(gpointer)
{
    return G_SOURCE_REMOVE;
}

// Every task's thread, kept joinable: a thread's work ending is not the thread ending (the
// libraries it called still run their per-thread clean-up after it), so whoever unloads those
// libraries joins the threads first. Never destroyed: a thread still running at the program's end
// must not be a joinable std::thread that a static destructor meets.
struct TaskThread {
    std::thread thread;
    std::shared_ptr<TaskState> state;
};
struct TaskThreads {
    std::mutex mutex;
    std::vector<TaskThread> threads;
};
TaskThreads& Threads()
{
    static TaskThreads* threads = new TaskThreads;
    return *threads;
}

bool WorkEnded(TaskState& state)
{
    std::lock_guard<std::mutex> lock(state.mutex);
    return state.ended;
}

// Joins the threads whose work has ended (each is at most finishing its clean-up); true when no
// thread is left.
bool JoinEndedThreads()
{
    TaskThreads& all = Threads();
    std::lock_guard<std::mutex> lock(all.mutex);
    std::vector<TaskThread> left;
    for (TaskThread& entry : all.threads) {
        if (WorkEnded(*entry.state)) {
            entry.thread.join();
        } else {
            left.push_back(std::move(entry));
        }
    }
    all.threads = std::move(left);
    return all.threads.empty();
}

}  // namespace

void SetWaitIndicator(WaitIndicator* indicator)
{
    g_indicator = indicator;
}

void BeginWait()
{
    if (g_indicator != nullptr) {
        g_indicator->WaitBegins();
    }
}

void EndWait()
{
    if (g_indicator != nullptr) {
        g_indicator->WaitEnds();
    }
}

bool TurnLoopUntil(const std::function<bool()>& done, int limitMs)
{
    if (done()) {
        return true;
    }
    const gint64 deadline = g_get_monotonic_time() + static_cast<gint64>(limitMs) * 1000;
    // A source that fires at the deadline, so that a loop with nothing else to do wakes then.
    GSource* alarm = g_timeout_source_new(static_cast<guint>(limitMs > 0 ? limitMs : 0));
    g_source_set_callback(alarm, &WakeOnly, nullptr, nullptr);
    g_source_attach(alarm, nullptr);
    bool finished = false;
    while (!(finished = done()) && g_get_monotonic_time() < deadline) {
        g_main_context_iteration(nullptr, TRUE);
    }
    g_source_destroy(alarm);
    g_source_unref(alarm);
    return finished;
}

bool RunTaskWithin(const std::shared_ptr<BackgroundTask>& task, int limitMs)
{
    if (!task) {
        return false;
    }
    // The threads of earlier tasks that have ended are not kept longer than needed.
    JoinEndedThreads();
    auto state = std::make_shared<TaskState>();
    GMainContext* waiter = g_main_context_default();
    ++g_tasksRunning;
    std::thread thread([task, state, waiter] {
        task->Run();
        bool discard = false;
        {
            std::lock_guard<std::mutex> lock(state->mutex);
            state->ended = true;
            discard = state->givenUp;
        }
        if (discard) {
            task->Discard();
        }
        --g_tasksRunning;
        g_main_context_wakeup(waiter);
    });
    {
        TaskThreads& all = Threads();
        std::lock_guard<std::mutex> lock(all.mutex);
        all.threads.push_back(TaskThread{std::move(thread), state});
    }

    ScopedWait wait;
    const bool ended = TurnLoopUntil(
        [&state] {
            std::lock_guard<std::mutex> lock(state->mutex);
            return state->ended;
        },
        limitMs);
    if (ended) {
        return true;
    }
    std::lock_guard<std::mutex> lock(state->mutex);
    if (state->ended) {
        return true;
    }
    state->givenUp = true;
    return false;
}

int TasksStillRunning()
{
    return g_tasksRunning.load();
}

bool EndTaskThreads()
{
    return JoinEndedThreads();
}
