// The companion program's exit status says what kind of failure stopped it, which is all the
// settings program learns besides the message: the scheduler not answering, administrative rights
// missing, the scheduler refusing the request, the scheduler answering that it failed, or
// anything else (a choice or file refused here; a wrong command line has its own).
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "core/InstallPaths.h"
#include "e2e/E2eSupport.h"
#include "platform/companion/CompanionExitStatus.h"
#include "support/ScratchDir.h"

namespace orve2e {
namespace {

using namespace orvcompanion;

RunResult RunCompanionAt(const PrivateScheduler& scheduler, const std::string& server,
                         const std::vector<std::string>& args)
{
    std::vector<std::string> argv = {scheduler.Root() + orv::kCompanionProgram};
    argv.insert(argv.end(), args.begin(), args.end());
    return Run(argv, {"CUPS_SERVER=" + server});
}

TEST(CompanionExitStatus, EachKindOfFailureHasItsOwnStatus)
{
    std::string error;
    PrivateScheduler* open = Scheduler(&error);
    ASSERT_NE(nullptr, open) << error;
    ASSERT_TRUE(open->AddQueue("cexit", open->InstalledPpd("GC7350.ppd"), "", {}, &error)) << error;
    PrivateScheduler restricted;
    ASSERT_TRUE(restricted.Start(&error)) << error;
    ASSERT_TRUE(restricted.AddQueue("cexitlocked", restricted.InstalledPpd("GC7350.ppd"), "", {}, &error)) << error;
    ASSERT_TRUE(restricted.Restart(true, &error)) << error;
    // A scheduler that fails at the change: the name it writes the queue's new PPD under first is
    // taken by a directory, so it answers "internal error" (0x0500).
    ASSERT_TRUE(open->AddQueue("cexitbroken", open->InstalledPpd("GC7350.ppd"), "", {}, &error)) << error;
    ASSERT_EQ(mkdir((open->QueuePpd("cexitbroken") + ".N").c_str(), 0755), 0);

    struct Case {
        const char* what;
        const PrivateScheduler* scheduler;
        std::string server;
        std::vector<std::string> args;
        int status;
    };
    const Case cases[] = {
        {"stored", open, open->Socket(), {"-S", "-pcexit", "-oPageSize=A4"}, kExitSucceeded},
        {"no scheduler at the socket",
         open,
         "/nonexistent/orv/cups.sock",
         {"-S", "-pcexit", "-oPageSize=A4"},
         kExitSchedulerUnreachable},
        {"no scheduler for -C",
         open,
         "/nonexistent/orv/cups.sock",
         {"-C", "-pcexit", "-c/nonexistent.ppd"},
         kExitFailed},  // the file is refused before the scheduler is asked
        {"rights missing for -S",
         &restricted,
         restricted.Socket(),
         {"-S", "-pcexitlocked", "-oPageSize=Letter"},
         kExitNotAuthorised},
        {"the scheduler refuses: an unknown queue",
         open,
         open->Socket(),
         {"-S", "-pnosuchqueue", "-oPageSize=A4"},
         kExitSchedulerRefused},
        {"the scheduler fails",
         open,
         open->Socket(),
         {"-S", "-pcexitbroken", "-oPageSize=Letter"},
         kExitSchedulerFailed},
        {"a choice the PPD lacks", open, open->Socket(), {"-S", "-pcexit", "-oDuplex=Sideways"}, kExitFailed},
        {"a wrong command line", open, open->Socket(), {"-S"}, kExitUsage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RunResult run = RunCompanionAt(*c.scheduler, c.server, c.args);
        EXPECT_EQ(c.status, run.status) << run.output;
        // Only a scheduler that did not answer is said not to have answered.
        if (c.status != kExitSchedulerUnreachable) {
            EXPECT_EQ(run.output.find("did not answer"), std::string::npos) << run.output;
        }
        if (c.status == kExitSchedulerFailed) {
            EXPECT_NE(run.output.find("answered that it failed (server-error-internal-error"), std::string::npos)
                << run.output;
        }
    }
}

}  // namespace
}  // namespace orve2e
