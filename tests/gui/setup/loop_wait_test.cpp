// Waiting with the main loop turning: work on a thread of its own and the companion program each
// get a time limit, the loop keeps dispatching meanwhile, and what is given up is cleaned up.
#include "gui/setup/CompanionProgram.h"
#include "gui/setup/LoopWait.h"

#include <glib.h>
#include <sys/wait.h>

#include <atomic>
#include <condition_variable>
#include <mutex>

#include <gtest/gtest.h>

namespace {

// Converts the monotonic clock's microseconds to seconds: 1,500,000 µs since start gives 1.5.
double SecondsSince(gint64 start)
{
    return static_cast<double>(g_get_monotonic_time() - start) / G_USEC_PER_SEC;
}

// Counts the main loop's turns while it lives.
class TurnCounter {
public:
    // A 10 ms timeout fires once per dispatch, so the count grows about one per 10 ms only while
    // the main loop turns; the destructor removes the source so the callback never reaches a
    // destroyed counter.
    TurnCounter() { m_source = g_timeout_add(10, &TurnCounter::Tick, this); }
    ~TurnCounter() { g_source_remove(m_source); }
    int Turns() const { return m_turns; }

private:
    static gboolean Tick(gpointer self)
    {
        ++static_cast<TurnCounter*>(self)->m_turns;
        return TRUE;
    }
    guint m_source = 0;
    int m_turns = 0;
};

// Work that ends only when the test lets it.
class HeldTask : public BackgroundTask {
public:
    // Blocks the worker until Release; the predicate also covers a Release that came before the
    // wait began.
    void Run() override
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_released.wait(lock, [this] { return m_free; });
    }
    // Only records the call, so a test can tell whether the abandoned result was discarded.
    void Discard() override { m_discarded = true; }
    void Release()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_free = true;
        m_released.notify_all();
    }
    std::atomic<bool> m_discarded{false};

private:
    std::mutex m_mutex;
    std::condition_variable m_released;
    bool m_free = false;
};

// Counts what the indicator is told.
class CountingIndicator : public WaitIndicator {
public:
    void WaitBegins() override { ++begins; }
    void WaitEnds() override { ++ends; }
    int begins = 0;
    int ends = 0;
};

TEST(LoopWait, WorkThatEndsInTimeIsWaitedForWithTheLoopTurning)
{
    CountingIndicator indicator;
    SetWaitIndicator(&indicator);
    auto task = std::make_shared<HeldTask>();
    // The release is itself a main-loop timeout, so the wait can only succeed if the loop keeps
    // dispatching while it waits.
    g_timeout_add(
        200,
        [](gpointer t) {
            static_cast<HeldTask*>(t)->Release();
            return G_SOURCE_REMOVE;
        },
        task.get());
    TurnCounter counter;
    EXPECT_TRUE(RunTaskWithin(task, 5000));
    // About 200 ms of waiting at one tick per 10 ms gives roughly 20 turns; more than 5 shows the
    // loop was not stalled.
    EXPECT_GT(counter.Turns(), 5);
    EXPECT_FALSE(task->m_discarded);
    EXPECT_EQ(indicator.begins, 1);
    EXPECT_EQ(indicator.ends, 1);
    // The indicator is a local, so it is unset before the test returns.
    SetWaitIndicator(nullptr);
}

TEST(LoopWait, WorkPastTheLimitIsGivenUpAndDiscardsItsResultWhenItEnds)
{
    auto task = std::make_shared<HeldTask>();
    const gint64 start = g_get_monotonic_time();
    // The task never ends by itself, so the 300 ms limit decides the outcome.
    EXPECT_FALSE(RunTaskWithin(task, 300));
    EXPECT_LT(SecondsSince(start), 2.0);
    EXPECT_GE(TasksStillRunning(), 1);
    task->Release();
    // Discard runs only when the abandoned task finally finishes, which the loop must be turning
    // to see.
    EXPECT_TRUE(TurnLoopUntil([] { return TasksStillRunning() == 0; }, 5000));
    EXPECT_TRUE(task->m_discarded);
}

TEST(CompanionRun, EndsAsTheProgramDid)
{
    struct Case {
        std::vector<std::string> argv;
        CompanionEnd end;
        int exitStatus;
    };
    // A program that cannot be executed ends as NotStarted, and its status is not checked.
    const Case cases[] = {
        {{"/bin/sh", "-c", "exit 0"}, CompanionEnd::Exited, 0},
        {{"/bin/sh", "-c", "exit 3"}, CompanionEnd::Exited, 3},
        {{"/nonexistent/companion"}, CompanionEnd::NotStarted, 0},
    };
    for (const Case& c : cases) {
        const CompanionRun run = RunCompanionWithin(c.argv, 5000);
        EXPECT_EQ(run.end, c.end) << c.argv.back();
        if (c.end == CompanionEnd::Exited) {
            EXPECT_TRUE(WIFEXITED(run.waitStatus));
            EXPECT_EQ(WEXITSTATUS(run.waitStatus), c.exitStatus);
            EXPECT_EQ(run.Succeeded(), c.exitStatus == 0);
        }
    }
}

TEST(CompanionRun, ARunPastTheLimitIsStoppedEvenWhenItIgnoresTheRequest)
{
    TurnCounter counter;
    const gint64 start = g_get_monotonic_time();
    // The program ignores SIGTERM: it is killed after the grace period.
    const CompanionRun run = RunCompanionWithin({"/bin/sh", "-c", "trap '' TERM; while :; do sleep 0.1; done"}, 300);
    EXPECT_EQ(run.end, CompanionEnd::TimedOut);
    EXPECT_FALSE(run.Succeeded());
    EXPECT_LT(SecondsSince(start), 5.0);
    // The 300 ms limit alone at 10 ms per tick allows about 30 turns, so more than 20 shows
    // dispatching went on during the run.
    EXPECT_GT(counter.Turns(), 20) << "the loop turned while the program ran";
}

}  // namespace
