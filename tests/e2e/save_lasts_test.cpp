// What an ordinary user (no print administration rights) is shown after a save is what the next job
// uses. Copies, collation and orientation reach a job from the queue's job defaults
// ("copies-default", collation only where the queue has a default for it, and a turn only from
// "orientation-requested-default"), which the scheduler gives every job that names none and the
// filter and the print system's page pre-filter take over the saved settings; only an
// administrator can change them. The user saves 3 copies on the Output page and Landscape on the
// Basic page: the save says that neither lasts, the restarted window shows the queue's copies and
// Portrait, and the user's next job prints that many copies of pages that are not turned.
#include "e2e/E2eSupport.h"
#include "e2e/SetupSession.h"
#include "support/LocalAccount.h"
#include "support/WholeFile.h"
#include "support/Xvfb.h"
#include "tools/stream-decoder/lib/StreamDecoder.h"

#include <sys/stat.h>

#include <filesystem>
#include <regex>
#include <sstream>

namespace orve2e {
namespace {

namespace fs = std::filesystem;

#ifdef ORV_SETUP_DRIVER_MODULE

constexpr char kLastsQueue[] = "gclasts";

// "NAME: VALUE" lines of the driver's values step.
std::string ShownOnPage(const std::string& values, const std::string& name)
{
    std::istringstream in(values);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(name + ": ", 0) == 0) {
            return line.substr(name.size() + 2);
        }
    }
    return "(no control " + name + ")";
}

// A job of the account running the tests, which saved no settings, on this test's own scheduler.
PrintedJob PrintAndWaitOn(const PrivateScheduler& scheduler, const std::string& queue, const std::string& file)
{
    PrintedJob job;
    job.id = scheduler.Submit(queue, file, {}, &job.submitError);
    if (job.id == 0) {
        return job;
    }
    job.state = scheduler.WaitForJob(job.id);
    job.stream = scheduler.JobOutput(job.id);
    job.decoded = orvdecode::DecodeStream(reinterpret_cast<const uint8_t*>(job.stream.data()), job.stream.size());
    return job;
}

TEST(SaveLasts, AnOrdinaryUsersCopiesAndOrientationAreShownAsTheNextJobPrintsThem)
{
    std::string error;
    PrivateScheduler scheduler;
    SchedulerSetup setup;
    setup.systemGroupAdministration = true;
    ASSERT_TRUE(scheduler.Start(setup, &error)) << error;
    ASSERT_TRUE(scheduler.AddQueue(kLastsQueue, scheduler.InstalledPpd("GC7350.ppd"), "", {"copies-default=2"}, &error))
        << error;
    orvtest::LocalAccount account;
    ASSERT_TRUE(account.Create("orvcop", {}, &error)) << error;
    const SetupUser user{account.Name(), account.Home()};
    // The user's program writes its read-outs and pictures in the scheduler's scratch tree, which
    // every account reaches (the build tree may sit in a private directory); the pictures are
    // copied into the build tree afterwards.
    const std::string drive = scheduler.ScratchPath("drive");
    const std::string pictures = scheduler.ScratchPath("pictures");
    for (const std::string& dir : {drive, pictures}) {
        fs::create_directories(dir);
        chmod(dir.c_str(), 01777);
    }
    std::error_code ec;
    orvtest::ScopedXvfb xvfb;
    ASSERT_TRUE(xvfb.Start(&error)) << error;

    const SetupSession save =
        RunSetupAs(scheduler, user, xvfb.Display(),
                   std::string("select=") + kLastsQueue + ";wait=500;tab=Output;values=" + drive +
                       // OK from an idle callback: the message box it opens runs its own loop while the
                       // driver goes on and answers it.
                       "/before.txt;set=Copies=3;tab=Basic;set=Orientation :=Landscape;dlg-click=gtk-ok",
                   "save.log", pictures + "/ordinary-copies-message");
    const SetupSession restart =
        RunSetupAs(scheduler, user, xvfb.Display(),
                   std::string("select=") + kLastsQueue + ";wait=500;tab=Output;values=" + drive + "/after.txt;cancel",
                   "restart.log");
    const std::string shots = std::string(ORV_BUILD_DIR) + "/tests/e2e/screenshots/save-lasts";
    fs::create_directories(shots, ec);
    for (const auto& entry : fs::directory_iterator(pictures, ec)) {
        fs::copy_file(entry.path(), shots + "/" + entry.path().filename().string(),
                      fs::copy_options::overwrite_existing, ec);
    }
    const std::string before = orvtest::ReadWholeFile(drive + "/before.txt");
    const std::string after = orvtest::ReadWholeFile(drive + "/after.txt");

    EXPECT_EQ(save.result.status, 0) << save.result.output << "\n" << save.log;
    EXPECT_FALSE(save.StepFailed()) << save.log;
    EXPECT_EQ(ShownOnPage(before, "Copies"), "2") << "the queue's copies from the start:\n" << before;
    EXPECT_EQ(ShownOnPage(before, "Orientation :"), "Portrait") << before;
    const std::vector<std::string> messages = save.Messages();
    ASSERT_EQ(messages.size(), 1u) << save.log;
    EXPECT_NE(messages[0].find("these choices of yours do not last: Copies, Orientation."), std::string::npos)
        << messages[0];
    EXPECT_NE(messages[0].find("administrative rights"), std::string::npos) << messages[0];

    EXPECT_FALSE(restart.StepFailed()) << restart.log;
    EXPECT_EQ(ShownOnPage(after, "Copies"), "2") << "what the next job uses, not the 3 that was saved:\n" << after;
    EXPECT_EQ(ShownOnPage(after, "Orientation :"), "Portrait") << "what the next job prints:\n" << after;

    ORV_REQUIRE_PRINTING_FILTER();
    std::vector<std::string> environment = scheduler.ClientEnvironment();
    environment.insert(environment.end(), {"HOME=" + user.home, "USER=" + user.name, "LOGNAME=" + user.name});
    // A copy that lp, run as the user, can read.
    const std::string document = scheduler.ScratchPath("colour-pages.ps");
    fs::copy_file(Document("colour-pages.ps"), document, fs::copy_options::overwrite_existing, ec);
    chmod(document.c_str(), 0644);
    const RunResult submitted =
        orve2e::Run(orvtest::AsUser(user.name, {"lp", "-d", kLastsQueue, document}), environment);
    std::smatch match;
    static const std::regex requestId("request id is [^ ]+-([0-9]+)");
    ASSERT_TRUE(submitted.status == 0 && std::regex_search(submitted.output, match, requestId)) << submitted.output;
    PrintedJob job;
    job.id = std::stoi(match[1]);
    job.state = scheduler.WaitForJob(job.id);
    job.stream = scheduler.JobOutput(job.id);
    job.decoded = orvdecode::DecodeStream(reinterpret_cast<const uint8_t*>(job.stream.data()), job.stream.size());
    ASSERT_EQ(job.state, JobState::Completed) << job.Summary();
    // Two copies, uncollated (the queue has no collation default): the printer's copy count.
    EXPECT_EQ(job.PjlNumber("COPIES"), 2) << job.Summary();
    EXPECT_EQ(job.PjlNumber("QTY"), 0) << job.Summary();
    // Not turned: the pages of the same document from an account that saved nothing.
    const PrintedJob unsaved = PrintAndWaitOn(scheduler, kLastsQueue, document);
    ASSERT_EQ(unsaved.state, JobState::Completed) << unsaved.Summary();
    ASSERT_EQ(job.decoded.pages.size(), unsaved.decoded.pages.size()) << job.Summary();
    for (size_t i = 0; i < job.decoded.pages.size(); ++i) {
        EXPECT_TRUE(job.decoded.pages[i].planes == unsaved.decoded.pages[i].planes) << "page " << i + 1;
    }
}

#else

TEST(SaveLasts, NeedsTheSettingsProgram)
{
    GTEST_SKIP() << "the settings program is not built (no GTK 2)";
}

#endif

}  // namespace
}  // namespace orve2e
