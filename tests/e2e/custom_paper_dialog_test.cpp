// A custom paper made in the settings program end to end: the installed printer-setup, driven on a
// headless display against the private scheduler, opens the custom paper dialogs from the Basic
// page, creates "Label" of 100 x 150 mm, confirms and applies. Afterwards the queue's PPD as
// cupsGetPPD hands it out offers the paper, the Basic page's paper list shows it when the program
// loads the queue again, and a job printed on it comes out at its size with the page inside it.
// When the scheduler cannot take the PPD, the companion program says why.
#include "core/InstallPaths.h"
#include "e2e/E2eSupport.h"
#include "gui/custompaper/CustomPaperPpd.h"
#include "support/ScratchDir.h"
#include "support/WholeFile.h"
#include "support/Xvfb.h"

#include <cups/cups.h>
#include <cups/ppd.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <thread>

#pragma GCC diagnostic ignored "-Wdeprecated-declarations"  // libcups's PPD functions

namespace orve2e {
namespace {

namespace fs = std::filesystem;

// A print scheduler that reads each request whole and hangs up without an answer, until it is
// destroyed.
class HangingUpScheduler {
public:
    explicit HangingUpScheduler(const std::string& path) : m_fd(socket(AF_UNIX, SOCK_STREAM, 0))
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
        if (m_fd >= 0 && bind(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
            listen(m_fd, 8) == 0 && pipe(m_stop) == 0) {
            m_listening = true;
            m_thread = std::thread([this] { Serve(); });
        }
    }
    ~HangingUpScheduler()
    {
        if (m_thread.joinable()) {
            const char stop = 0;
            (void)!write(m_stop[1], &stop, 1);
            m_thread.join();
        }
        for (const int fd : {m_fd, m_stop[0], m_stop[1]}) {
            if (fd >= 0) {
                close(fd);
            }
        }
    }
    HangingUpScheduler(const HangingUpScheduler&) = delete;
    HangingUpScheduler& operator=(const HangingUpScheduler&) = delete;
    bool Listening() const { return m_listening; }

private:
    void Serve()
    {
        for (;;) {
            pollfd fds[2] = {{m_fd, POLLIN, 0}, {m_stop[0], POLLIN, 0}};
            const int ready = poll(fds, 2, -1);
            if ((ready < 0 && errno != EINTR) || fds[1].revents != 0) {
                return;
            }
            if (ready <= 0 || (fds[0].revents & POLLIN) == 0) {
                continue;
            }
            const int client = accept(m_fd, nullptr, nullptr);
            if (client >= 0) {
                ReadRequest(client);
                close(client);
            }
        }
    }

    // Reads an HTTP request up to the end of the body its Content-Length announces (libcups
    // sends one with each request that carries no file); gives up at the end of the stream or
    // after ten seconds without a byte.
    static void ReadRequest(int client)
    {
        std::string request;
        for (;;) {
            const size_t header = request.find("\r\n\r\n");
            if (header != std::string::npos) {
                std::string head = request.substr(0, header);
                std::transform(head.begin(), head.end(), head.begin(), [](unsigned char c) { return std::tolower(c); });
                const size_t length = head.find("content-length:");
                if (length == std::string::npos ||
                    request.size() >= header + 4 + std::strtoul(head.c_str() + length + 15, nullptr, 10)) {
                    return;
                }
            }
            pollfd readable = {client, POLLIN, 0};
            char buffer[4096];
            const ssize_t got = poll(&readable, 1, 10000) == 1 ? read(client, buffer, sizeof buffer) : 0;
            if (got <= 0) {
                return;
            }
            request.append(buffer, static_cast<size_t>(got));
        }
    }

    int m_fd;
    int m_stop[2] = {-1, -1};
    bool m_listening = false;
    std::thread m_thread;
};

// When the scheduler cannot take the PPD the custom paper dialog hands over, the companion program
// says what happened: a socket nobody listens on is a connection refused (libcups itself calls
// every failed connection "Host is down"); a scheduler that hangs up without an answer, or never
// answers, did not answer in time or closed the connection. libcups reports those two alike, as an
// internal error with the reason "Success" (a request that gets no answer ends so after libcups's
// minute), so the scheduler that hangs up stands for both without that minute's wait.
TEST(CustomPaperDialogs, CompanionSaysWhyTheSchedulerDidNotTakeThePpd)
{
    std::string error;
    PrivateScheduler* scheduler = Scheduler(&error);
    ASSERT_NE(scheduler, nullptr) << error;
    orvtest::ScratchDir dir;
    const std::string ppd =
        dir.WriteFile("20261212_50000.ppd", orvtest::ReadWholeFile(scheduler->InstalledPpd("GC7350.ppd")));
    const HangingUpScheduler hangingUp(dir / "hangs-up.sock");
    ASSERT_TRUE(hangingUp.Listening());
    struct Case {
        const char* what;
        std::string server;
        const char* says;
        const char* never;
    };
    const Case cases[] = {
        {"nothing listens", dir / "none.sock", "the connection was refused or the scheduler is not running",
         "Host is down"},
        {"the scheduler hangs up without an answer", dir / "hangs-up.sock",
         "did not answer in time or closed the connection", "Success"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RunResult run = orve2e::Run({scheduler->Root() + orv::kCompanionProgram, "-C", "-pgclabel", "-c" + ppd},
                                          {"CUPS_SERVER=" + c.server});
        EXPECT_NE(run.status, 0);
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find(c.never), std::string::npos) << run.output;
    }
}

#ifdef ORV_SETUP_DRIVER_MODULE

struct SetupRun {
    RunResult result;
    std::string log;
};

// Runs the installed settings program through the driving steps.
SetupRun RunSetup(const PrivateScheduler& scheduler, const std::string& display, const std::string& steps,
                  const std::string& logName)
{
    const std::string program = scheduler.Root() + orv::kUserProgramDir + "printer-setup";
    const std::string user = SubmittingUser();
    const std::string log = scheduler.ScratchPath(logName);
    SetupRun run;
    run.result = orve2e::Run({"timeout", "60", program},
                             {"CUPS_SERVER=" + scheduler.Socket(), "ORVALEN_TEST_ROOT=" + scheduler.Root(),
                              "DISPLAY=" + display, "GTK_MODULES=" ORV_SETUP_DRIVER_MODULE, "LANG=C", "LOGNAME=" + user,
                              "USER=" + user, "ORV_SETUP_DRIVE=" + steps, "ORV_SETUP_DRIVE_LOG=" + log});
    run.log = orvtest::ReadWholeFile(log);
    return run;
}

TEST(CustomPaperDialogs, PaperMadeInTheDialogIsOfferedListedAndPrintedAtItsSize)
{
    std::string error;
    PrivateScheduler* scheduler = Scheduler(&error);
    ASSERT_NE(scheduler, nullptr) << error;
    ASSERT_TRUE(fs::exists(scheduler->Root() + orv::kUserProgramDir + "printer-setup"));
    ASSERT_TRUE(scheduler->AddQueue("gclabel", scheduler->InstalledPpd("GC7350.ppd"), "", {}, &error)) << error;
    // The dialog writes its temporary PPD into the system's temporary directory.
    fs::create_directories(scheduler->Root() + orv::kTmpDir);
    orvtest::ScopedXvfb xvfb;
    ASSERT_TRUE(xvfb.Start(&error)) << error;

    const std::string listShot = scheduler->ScratchPath("custom-paper-list.png");
    const std::string createShot = scheduler->ScratchPath("custom-paper-create.png");
    const SetupRun made = RunSetup(*scheduler, xvfb.Display(),
                                   "select=gclabel;wait=500;dlg-click=Custom Paper...;dlg-click=New...;dlg-entry=Label;"
                                   "dlg-radio=Millimeters;dlg-spin=0:100;dlg-spin=1:150;dlgshot=" +
                                       createShot + ";dlg-click=gtk-ok;dlgshot=" + listShot +
                                       ";dlg-click=gtk-ok;wait=500;dlg-click=gtk-apply;wait=500;ok",
                                   "custom-paper-make.log");
    ASSERT_EQ(made.result.status, 0) << made.result.output << "\n" << made.log;
    EXPECT_EQ(made.log.find("not found"), std::string::npos) << made.log;
    EXPECT_EQ(made.log.find("message:"), std::string::npos) << "no message box: " << made.log;
    EXPECT_NE(made.log.find("spin 1:150 shows 150.0"), std::string::npos) << made.log;
    EXPECT_TRUE(fs::exists(listShot) && fs::exists(createShot)) << made.log;
    EXPECT_TRUE(fs::is_empty(scheduler->Root() + orv::kTmpDir)) << "the temporary PPD was removed";

    // cupsGetPPD offers the paper.
    orvtest::ScratchDir dir;
    const std::string fetched = dir / "fetched.ppd";
    ASSERT_TRUE(FetchPpd(*scheduler, "gclabel", fetched));
    int count = 0;
    tagCUSTOMPAPER* papers = ReadCustomPapersFromPpd(fetched.c_str(), &count);
    ASSERT_EQ(count, 1) << orvtest::ReadWholeFile(fetched);
    EXPECT_STREQ(papers[0].szName, "Label");
    EXPECT_STREQ(papers[0].szKeyword, "userpaper457");
    EXPECT_EQ(papers[0].nID, 457);
    EXPECT_EQ(papers[0].nUnit, 1);
    EXPECT_DOUBLE_EQ(papers[0].dWidth, 100.0);
    EXPECT_DOUBLE_EQ(papers[0].dLength, 150.0);
    std::free(papers);

    // Loaded again, the Basic page's paper list holds it.
    const std::string rows = scheduler->ScratchPath("custom-paper-combos.txt");
    const SetupRun loaded = RunSetup(*scheduler, xvfb.Display(), "select=gclabel;wait=500;combos=" + rows + ";cancel",
                                     "custom-paper-load.log");
    ASSERT_EQ(loaded.result.status, 0) << loaded.result.output << "\n" << loaded.log;
    const std::vector<std::string> listed = Lines(orvtest::ReadWholeFile(rows));
    EXPECT_NE(std::find(listed.begin(), listed.end(), "Label 100.0 x 150.0 mm"), listed.end())
        << orvtest::ReadWholeFile(rows);

    // A job on the paper is a 100 x 150 mm page with the document on it.
    ORV_REQUIRE_PRINTING_FILTER();
    const std::string document = Document("label-100x150.ps");
    const PrintedJob job = PrintAndWait("gclabel", document, {"PageSize=userpaper457"});
    ASSERT_EQ(JobState::Completed, job.state) << job.Summary();
    ExpectPagesMatch(job, document, 100.0 / 25.4, 150.0 / 25.4);
}

#else

TEST(CustomPaperDialogs, PaperMadeInTheDialogIsOfferedListedAndPrintedAtItsSize)
{
    GTEST_SKIP() << "the settings program is not built (no GTK 2)";
}

#endif

}  // namespace
}  // namespace orve2e
