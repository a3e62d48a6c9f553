// The program's end: libcups, which the program loads itself, is unloaded only once no thread that
// called it can run any more. A request thread's work ends before the thread does; libcups's
// per-thread clean-up runs after it, and must not find the library gone.
#include "gui/setup/LoopWait.h"
#include "gui/windows/main-window/GuiTestSupport.h"
#include "gui/widgets/xDialogResults.h"
#include "support/ScopedEnv.h"
#include "support/ScratchDir.h"

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

#include <gtest/gtest.h>

namespace {

// Makes the thread that holds it take its time ending: its destructor runs as the thread ends,
// after the task's work and before libcups's own per-thread clean-up.
struct SlowThreadEnd {
    ~SlowThreadEnd() { std::this_thread::sleep_for(std::chrono::milliseconds(100)); }
};

// A request to the print system on a task thread, as the program's own are made.
class PpdRequest : public BackgroundTask {
public:
    explicit PpdRequest(tagCUPSFUNC cups) : m_cups(cups) {}
    void Run() override
    {
        thread_local SlowThreadEnd slowEnd;
        (void)slowEnd;
        m_cups.cupsGetPPD("no-such-queue");
    }

private:
    tagCUPSFUNC m_cups;
};

// The program's exit right after a request ended, in a process of its own whose application binds
// libcups itself, as the program does (nothing else keeps the library mapped there): the process
// must end normally.
void ExitRightAfterARequest(const std::string& server)
{
    orvtest::ScopedEnv env("CUPS_SERVER", server);
    guitest::MessageBoxAnswers boxes({IDOK});
    CMainApp app;
    if (app.OnInit() == 0 || app.GetCupsTable()->handle == nullptr) {
        _exit(3);
    }
    auto* window = static_cast<CMainWin*>(app.GetMainWindow());
    while (window->IsListPending()) {
        gtk_main_iteration_do(TRUE);
    }
    guitest::Pump();
    // The request ends and the count of running requests drops: the program may exit now, while
    // the request's thread is still ending.
    if (!RunTaskWithin(std::make_shared<PpdRequest>(*app.GetCupsTable()), 5000) ||
        !TurnLoopUntil([] { return TasksStillRunning() == 0; }, 5000)) {
        _exit(4);
    }
    app.OnExit();
    // Long enough for the request's thread to have ended whatever the program did.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    _exit(0);
}

TEST(ProgramExit, LibcupsIsUnloadedOnlyAfterTheRequestThreadsHaveEnded)
{
    // A process of its own, started afresh: a forked copy would share this one's libraries.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // It uses this program's X server: one of its own would keep the pipe the test reads open.
    orvtest::ScratchDir scratch;
    const char* display = std::getenv("DISPLAY");
    ASSERT_NE(display, nullptr);
    orvtest::ScopedEnv shared("ORV_GUI_DISPLAY_FILE", scratch.WriteFile("display", std::string(display).substr(1)));
    // No scheduler: the requests fail at once, having set up libcups's per-thread state all the same.
    EXPECT_EXIT(ExitRightAfterARequest("/nonexistent/orv-no-such.sock"), ::testing::ExitedWithCode(0), "");
}

}  // namespace
