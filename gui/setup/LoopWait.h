// Waiting for the print system or for the companion program without stopping the program's main
// loop: while a wait lasts the window keeps drawing and timers keep firing, and every wait has a
// time limit. What the user sees meanwhile (a busy cursor, input held back so that nothing
// re-enters the work that waits) is up to the window layer, through the wait indicator.
#pragma once

#include <functional>
#include <memory>

// What the window layer shows while the program waits. Begins and ends nest: only the outermost
// pair changes anything.
class WaitIndicator {
public:
    virtual ~WaitIndicator() = default;
    virtual void WaitBegins() = 0;
    virtual void WaitEnds() = 0;
};

// The program's one indicator (NULL: none, as in the tests without a window); not owned.
void SetWaitIndicator(WaitIndicator* indicator);

// Tells the indicator that a wait begins or ends, for work that spans several waits.
void BeginWait();
void EndWait();

class ScopedWait {
public:
    ScopedWait() { BeginWait(); }
    ~ScopedWait() { EndWait(); }
    ScopedWait(const ScopedWait&) = delete;
    ScopedWait& operator=(const ScopedWait&) = delete;
};

// Runs this thread's main loop (GLib's default context) until done() holds or limitMs have
// passed; true when done() held. done() is asked after every turn of the loop; whoever makes it
// true from another thread wakes the loop (g_main_context_wakeup).
bool TurnLoopUntil(const std::function<bool()>& done, int limitMs);

// Work for a thread of its own. Run does the work; Discard runs on that thread after Run when the
// waiter gave up before Run ended, to release what Run made (nobody else will).
class BackgroundTask {
public:
    virtual ~BackgroundTask() = default;
    virtual void Run() = 0;
    virtual void Discard() {}
};

// Runs the task on a thread of its own and turns the main loop until it has ended, for at most
// limitMs, with the indicator showing the wait. True when it ended in time; false when the wait
// was given up: the task then goes on alone and discards its result when it ends.
bool RunTaskWithin(const std::shared_ptr<BackgroundTask>& task, int limitMs);

// Tasks that have not ended yet, given-up ones included. The libraries they call must stay
// loaded while any runs.
int TasksStillRunning();

// Joins the threads of every task whose work has ended, so that nothing of theirs runs any more
// (the libraries they called finish their per-thread clean-up as a thread ends, after the work).
// True when no task thread is left: only then may those libraries be unloaded. A task still
// working keeps its thread (and the libraries) to the program's end.
bool EndTaskThreads();
