// The main window while the program waits for the print system or the companion program: it is
// drawn before the queues are listed, it keeps drawing and holds back the user's input while a
// request or the companion runs, a print system that does not answer or does not run is told as
// such, and a start fetches each queue's PPD once. The failure kinds each say what they are, in
// place of the pages and (for failures) in a message box.
#include "core/InstallPaths.h"
#include "gui/windows/MainTabs.h"
#include "gui/setup/LoopWait.h"
#include "gui/setup/SaveFailureText.h"
#include "gui/kit/GuiActions.h"
#include "gui/kit/Screenshot.h"
#include "gui/windows/main-window/GuiTestSupport.h"
#include "gui/widgets/xDialogResults.h"
#include "gui/widgets/xList.h"
#include "gui/widgets/xMessageBox.h"
#include "gui/setup/SetupTestSupport.h"
#include "support/RealCups.h"
#include "support/ScopedEnv.h"
#include "support/WholeFile.h"

#include <gdk/gdkkeysyms.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include <gtest/gtest.h>

namespace {

using guitest::MessageBoxAnswers;
using guitest::Pump;
using guitest::TestApp;
using setuptest::FakeCups;
using setuptest::InstallTree;
using setuptest::WriteSamplePpd;

const char kUtility[] = "*OrvalenAttr Utility: \"OrvUtility\"\n";
const char kFilesMissing[] = "Cannot find the necessary files.\r\nInstall the printer driver again.";
const char kNoDriverQueue[] =
    "No printer that uses this driver is set up.\r\nAdd the printer in the print system first, then start this "
    "program again.";
const char kNotRunning[] =
    "Cannot connect to the print system (CUPS).\r\nMake sure that the print service is running, then start this "
    "program again.";
const char kNotAnswering[] = "The print system (CUPS) does not answer.\r\nTry again later.";
const char kNotChecked[] =
    "The print system (CUPS) stopped answering while the printers were listed.\r\nThese printers could not be loaded:";
const char kUnreadable[] =
    "The answer of the print system (CUPS) could not be read.\r\nMake sure that the print service is working, then "
    "start this program again.";

double SecondsSince(gint64 start)
{
    return static_cast<double>(g_get_monotonic_time() - start) / G_USEC_PER_SEC;
}

// A scheduler that accepts connections and never answers: a Unix socket that listens, and whose
// connections nobody takes. Closing it ends the requests still waiting on it.
class HungScheduler {
public:
    explicit HungScheduler(const std::string& path) : m_path(path)
    {
        m_fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        m_ok = m_fd >= 0 && bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
               listen(m_fd, 64) == 0;
    }
    ~HungScheduler()
    {
        unlink(m_path.c_str());
        if (m_fd >= 0) {
            close(m_fd);
        }
    }
    bool Ok() const { return m_ok; }

private:
    std::string m_path;
    int m_fd = -1;
    bool m_ok = false;
};

// A scheduler whose every answer is a web page, not IPP: each connection's request is read, answered
// with a short HTML page and closed.
class WebPageScheduler {
public:
    explicit WebPageScheduler(const std::string& path) : m_path(path)
    {
        m_fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        m_ok = m_fd >= 0 && bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
               listen(m_fd, 16) == 0;
        if (m_ok) {
            m_thread = std::thread([this] { Serve(); });
        }
    }
    ~WebPageScheduler()
    {
        // Ends the accept the server thread waits in.
        shutdown(m_fd, SHUT_RDWR);
        if (m_thread.joinable()) {
            m_thread.join();
        }
        unlink(m_path.c_str());
        if (m_fd >= 0) {
            close(m_fd);
        }
    }
    bool Ok() const { return m_ok; }

private:
    void Serve()
    {
        for (;;) {
            const int client = accept(m_fd, nullptr, nullptr);
            if (client < 0) {
                return;
            }
            std::string request;
            char buffer[4096];
            while (request.find("\r\n\r\n") == std::string::npos) {
                const ssize_t n = read(client, buffer, sizeof buffer);
                if (n <= 0) {
                    break;
                }
                request.append(buffer, static_cast<size_t>(n));
            }
            const std::string page = "<html><body>Welcome</body></html>";
            const std::string answer =
                "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: " + std::to_string(page.size()) +
                "\r\nConnection: close\r\n\r\n" + page;
            (void)!write(client, answer.data(), answer.size());
            close(client);
        }
    }

    std::string m_path;
    int m_fd = -1;
    bool m_ok = false;
    std::thread m_thread;
};

// What happens in the window while the test waits: the main loop's turns are counted (the window
// can draw while they go on), the cursor the main window shows is noted, and every message box is
// answered with OK, its text and the time it came kept.
class LoopWatch {
public:
    LoopWatch() : m_start(g_get_monotonic_time()) { m_source = g_timeout_add(20, &LoopWatch::Tick, this); }
    ~LoopWatch() { g_source_remove(m_source); }
    LoopWatch(const LoopWatch&) = delete;
    LoopWatch& operator=(const LoopWatch&) = delete;

    void Watch(GtkWidget* window) { m_window = window; }
    // The first message box is pictured under this name before it is answered.
    void PictureFirstMessage(std::string name) { m_shotName = std::move(name); }
    // Something to do once, from the main loop, after the given time.
    void At(double seconds, std::function<void()> action)
    {
        m_actionAt = seconds;
        m_action = std::move(action);
    }

    int Turns() const { return m_turns; }
    int BusyTurns() const { return m_busyTurns; }
    double FirstShown() const { return m_firstShown; }
    const std::vector<std::string>& Messages() const { return m_messages; }
    double FirstMessage() const { return m_firstMessage; }

private:
    static gboolean Tick(gpointer self)
    {
        auto* watch = static_cast<LoopWatch*>(self);
        ++watch->m_turns;
        const double now = SecondsSince(watch->m_start);
        if (watch->m_window != nullptr && watch->m_firstShown < 0 && GTK_WIDGET_MAPPED(watch->m_window)) {
            watch->m_firstShown = now;
        }
        if (watch->m_window != nullptr && watch->m_window->window != nullptr) {
            GdkCursor* cursor = gdk_window_get_cursor(watch->m_window->window);
            watch->m_busyTurns += cursor != nullptr && gdk_cursor_get_cursor_type(cursor) == GDK_WATCH ? 1 : 0;
        }
        if (watch->m_action && now >= watch->m_actionAt) {
            std::function<void()> action = std::move(watch->m_action);
            watch->m_action = nullptr;
            action();
        }
        GList* windows = gtk_window_list_toplevels();
        for (GList* it = windows; it != nullptr; it = it->next) {
            GtkWidget* window = GTK_WIDGET(it->data);
            if (GTK_IS_MESSAGE_DIALOG(window) && GTK_WIDGET_VISIBLE(window)) {
                gchar* text = nullptr;
                g_object_get(window, "text", &text, NULL);
                watch->m_messages.push_back(text != nullptr ? text : "");
                g_free(text);
                if (watch->m_firstMessage < 0) {
                    watch->m_firstMessage = now;
                    if (!watch->m_shotName.empty()) {
                        orvgui::SaveScreenshot(window, watch->m_shotName);
                    }
                }
                gtk_dialog_response(GTK_DIALOG(window), IDOK);
                break;
            }
        }
        g_list_free(windows);
        return TRUE;
    }

    gint64 m_start;
    guint m_source = 0;
    GtkWidget* m_window = nullptr;
    int m_turns = 0;
    int m_busyTurns = 0;
    double m_firstShown = -1;
    double m_firstMessage = -1;
    std::vector<std::string> m_messages;
    double m_actionAt = 0;
    std::function<void()> m_action;
    std::string m_shotName;
};

struct WaitingWindow : ::testing::Test {
    InstallTree tree;
    orvtest::ScratchDir scratch;
    std::unique_ptr<FakeCups> cups;
    std::unique_ptr<TestApp> app;

    void TearDown() override
    {
        app.reset();
        cups.reset();
    }
    CMainWin* Win() const { return app->Window(); }
    // The program started over the real libcups, whose scheduler is the given server.
    void StartOnServer(const std::string& server, LoopWatch* watch)
    {
        orvtest::ScopedEnv env("CUPS_SERVER", server);
        ASSERT_NE(orvtest::RealCups().handle, nullptr);
        app = std::make_unique<TestApp>(orvtest::RealCups());
        ASSERT_NE(app->OnInit(), 0);
        ASSERT_NE(Win(), nullptr);
        watch->Watch(Win()->GetGtkWidget());
        while (Win()->IsListPending()) {
            gtk_main_iteration_do(TRUE);
        }
        Pump(100);
    }
    std::vector<std::string> Rows() const { return guitest::RowTexts(Win()->GetPrinterList()); }
    const char* Notice() const { return Win()->GetTabs()->GetShownNotice(); }
    // The printer list keeps its own width: the pages' place keeps the size the pages had.
    void ExpectSaneLayout() const
    {
        const GtkAllocation& list = Win()->GetPrinterList()->GetGtkWidget()->allocation;
        const GtkAllocation& window = Win()->GetGtkWidget()->allocation;
        EXPECT_LT(list.width, window.width / 2) << "the list must not fill the window";
        EXPECT_GT(Win()->GetTabs()->GetGtkWidget()->allocation.height, 200);
    }
};

TEST_F(WaitingWindow, AHungSchedulerGetsTheWindowDrawnAtOnceAndAMessageWithinTheLimit)
{
    const std::string socket = scratch / "hung.sock";
    HungScheduler hung(socket);
    ASSERT_TRUE(hung.Ok());
    LoopWatch watch;
    watch.PictureFirstMessage("message-print-system-silent");
    const gint64 start = g_get_monotonic_time();
    StartOnServer(socket, &watch);

    EXPECT_GE(watch.FirstShown(), 0.0);
    EXPECT_LT(watch.FirstShown(), 3.0) << "the window shows before the print system answers";
    EXPECT_GT(watch.Turns(), 100) << "the main loop kept turning while the list was asked for";
    EXPECT_GT(watch.BusyTurns(), 50) << "the watch cursor showed meanwhile";
    ASSERT_EQ(watch.Messages(), (std::vector<std::string>{kNotAnswering}));
    EXPECT_LT(watch.FirstMessage(), 14.0) << "within the limit of one request";
    EXPECT_LT(SecondsSince(start), 16.0);
    EXPECT_TRUE(Rows().empty());
    EXPECT_STREQ(Notice(), kNotAnswering);
    EXPECT_EQ(Win()->GetTabs()->GetShownPageCount(), 0);
    ExpectSaneLayout();
    orvgui::SaveScreenshot(Win()->GetGtkWidget(), "main-window-print-system-silent");
}

TEST_F(WaitingWindow, ASchedulerThatIsNotRunningIsToldAsSuch)
{
    LoopWatch watch;
    watch.PictureFirstMessage("message-print-system-down");
    StartOnServer(scratch / "no-such.sock", &watch);
    EXPECT_EQ(watch.Messages(), (std::vector<std::string>{kNotRunning}));
    EXPECT_TRUE(Rows().empty());
    EXPECT_STREQ(Notice(), kNotRunning);
    ExpectSaneLayout();
    orvgui::SaveScreenshot(Win()->GetGtkWidget(), "main-window-print-system-down");
}

TEST_F(WaitingWindow, ASchedulerWhoseAnswerIsNotIppIsToldAsSuch)
{
    const std::string socket = scratch / "web.sock";
    WebPageScheduler web(socket);
    ASSERT_TRUE(web.Ok());
    LoopWatch watch;
    watch.PictureFirstMessage("message-print-system-unreadable");
    StartOnServer(socket, &watch);
    EXPECT_EQ(watch.Messages(), (std::vector<std::string>{kUnreadable}));
    EXPECT_TRUE(Rows().empty());
    EXPECT_STREQ(Notice(), kUnreadable);
    ExpectSaneLayout();
    orvgui::SaveScreenshot(Win()->GetGtkWidget(), "main-window-print-system-unreadable");
}

// A scheduler that lists its queues at once and then takes 4 s for each PPD: the whole start has
// one limit, and the printers it could not check are named.
TEST_F(WaitingWindow, ASchedulerThatSlowsDownAfterTheListGetsOneLimitForTheWholeStart)
{
    std::vector<setuptest::FakeDest> dests;
    for (const char* name : {"q1", "q2", "q3", "q4", "q5"}) {
        dests.push_back({name, WriteSamplePpd(scratch, "GM4150", std::string(name) + ".ppd", kUtility)});
    }
    cups = std::make_unique<FakeCups>(dests);
    cups->SetPpdDelayMs(4000);
    MessageBoxAnswers boxes({IDOK});
    boxes.CaptureNextAs("message-printers-not-checked");
    const gint64 start = g_get_monotonic_time();
    app = std::make_unique<TestApp>(*cups->Table());
    ASSERT_NE(app->Start(), 0);
    const double seconds = SecondsSince(start);

    EXPECT_LT(seconds, 17.0) << "one limit for the list and every PPD, not one per request";
    EXPECT_GT(seconds, 14.0) << "the printers that answered in time were all checked";
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{std::string(kNotChecked) + "\r\nq4, q5"}));
    EXPECT_EQ(Rows(), (std::vector<std::string>{"q1", "q2", "q3"}));
    EXPECT_STREQ(Win()->GetLoadedName(), "q1") << "a listed queue loads with the PPD the list fetched";
    orvgui::SaveScreenshot(Win()->GetGtkWidget(), "main-window-printers-not-checked");
    // The request given up on ends on its own; the fake system stays until it has.
    EXPECT_TRUE(TurnLoopUntil([] { return TasksStillRunning() == 0; }, 6000));
}

TEST_F(WaitingWindow, NoQueueOfTheDriverIsSaidInThePagesPlace)
{
    cups = std::make_unique<FakeCups>(
        std::vector<setuptest::FakeDest>{{"foreign", WriteSamplePpd(scratch, "GC7350", "f.ppd", "")}});
    MessageBoxAnswers boxes;
    app = std::make_unique<TestApp>(*cups->Table());
    ASSERT_NE(app->Start(), 0);
    EXPECT_TRUE(boxes.Texts().empty()) << "no queue is no failure: no message box";
    EXPECT_TRUE(Rows().empty());
    EXPECT_STREQ(Notice(), kNoDriverQueue);
    ExpectSaneLayout();
    orvgui::SaveScreenshot(Win()->GetGtkWidget(), "main-window-no-queue");
}

// The queue's PPD is the driver's, but the model data file it names is not installed.
std::string BrokenModelPpd(const orvtest::ScratchDir& dir)
{
    std::string text = orvtest::ReadWholeFile(WriteSamplePpd(dir, "GC7350", "b.ppd", kUtility));
    const std::string from = "\"GC7350.pcsp\"";
    text.replace(text.find(from), from.size(), "\"GX9999.pcsp\"");
    return dir.WriteFile("broken.ppd", text);
}

TEST_F(WaitingWindow, AQueueWhoseModelDataIsMissingSaysSoAndKeepsTheLayout)
{
    cups = std::make_unique<FakeCups>(std::vector<setuptest::FakeDest>{
        {"broken", BrokenModelPpd(scratch)}, {"mono", WriteSamplePpd(scratch, "GM4150", "m.ppd", kUtility)}});
    MessageBoxAnswers boxes({IDOK, IDOK});
    app = std::make_unique<TestApp>(*cups->Table());
    ASSERT_NE(app->Start(), 0);
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{kFilesMissing}));
    EXPECT_EQ(Rows(), (std::vector<std::string>{"broken", "mono"}));
    EXPECT_EQ(Win()->GetDialogInfo(), nullptr);
    EXPECT_STREQ(Notice(), kFilesMissing);
    ExpectSaneLayout();
    orvgui::SaveScreenshot(Win()->GetGtkWidget(), "main-window-files-missing");

    Win()->GetPrinterList()->SelectString("mono");
    Pump();
    EXPECT_STREQ(Win()->GetLoadedName(), "mono");
    EXPECT_EQ(Notice(), nullptr) << "the pages are back";
    EXPECT_EQ(Win()->GetTabs()->GetShownPageCount(), 3);
}

// A queue whose model data file is installed but damaged in one place, past the file's end or
// inside it: it is told as a missing one is, in a message box and in the pages' place, and
// standard error says which file is damaged.
TEST_F(WaitingWindow, AQueueWhoseModelDataIsDamagedSaysSoWhereverTheDamageIs)
{
    for (const char* damage : {"CUT", "TABLE", "SECTION", "COUNT", "STRINGS", "ENTRY"}) {
        SCOPED_TRACE(damage);
        const std::string model = std::string("GM4150") + damage + ".pcsp";
        std::filesystem::copy_file(std::string(ORV_DAMAGED_MODEL_DIR) + model, tree.DataDir() + model,
                                   std::filesystem::copy_options::overwrite_existing);
        std::string text = orvtest::ReadWholeFile(WriteSamplePpd(scratch, "GM4150", "d.ppd", kUtility));
        const std::string from = "\"GM4150.pcsp\"";
        text.replace(text.find(from), from.size(), "\"" + model + "\"");
        cups = std::make_unique<FakeCups>(
            std::vector<setuptest::FakeDest>{{"damaged", scratch.WriteFile("damaged.ppd", text)},
                                             {"mono", WriteSamplePpd(scratch, "GM4150", "m.ppd", kUtility)}});
        MessageBoxAnswers boxes({IDOK});
        if (std::string(damage) == "CUT") {
            boxes.CaptureNextAs("message-model-data-damaged");
        }
        ::testing::internal::CaptureStderr();
        app = std::make_unique<TestApp>(*cups->Table());
        ASSERT_NE(app->Start(), 0);
        const std::string errors = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{kFilesMissing}));
        EXPECT_NE(errors.find("The model data file " + model + " of damaged is damaged"), std::string::npos) << errors;
        EXPECT_EQ(Win()->GetDialogInfo(), nullptr);
        EXPECT_STREQ(Notice(), kFilesMissing);
        ExpectSaneLayout();
        if (std::string(damage) == "CUT") {
            orvgui::SaveScreenshot(Win()->GetGtkWidget(), "main-window-model-data-damaged");
        }

        Win()->GetPrinterList()->SelectString("mono");
        Pump();
        EXPECT_STREQ(Win()->GetLoadedName(), "mono") << "an intact queue still loads";
        app.reset();
        cups.reset();
    }
}

TEST_F(WaitingWindow, AStartFetchesEachQueuesPpdOnce)
{
    cups = std::make_unique<FakeCups>(
        std::vector<setuptest::FakeDest>{{"colour", WriteSamplePpd(scratch, "GC7350", "c.ppd", kUtility)},
                                         {"foreign", WriteSamplePpd(scratch, "GC7350", "f.ppd", "")},
                                         {"mono", WriteSamplePpd(scratch, "GM4150", "m.ppd", kUtility)},
                                         {"small", WriteSamplePpd(scratch, "GM1000", "s.ppd", kUtility)}});
    app = std::make_unique<TestApp>(*cups->Table());
    ASSERT_NE(app->Start(), 0);
    ASSERT_STREQ(Win()->GetLoadedName(), "colour");
    EXPECT_EQ(cups->PpdRequests(), 4) << "one fetch per queue; the first queue's load uses the listing's";

    // The pages' refills read the load's fetch.
    Win()->GetTabs()->RefreshAll();
    Win()->GetTabs()->RefreshAll();
    EXPECT_EQ(cups->PpdRequests(), 4);

    // Another queue's load fetches its PPD once.
    Win()->GetPrinterList()->SelectString("mono");
    Pump();
    ASSERT_STREQ(Win()->GetLoadedName(), "mono");
    EXPECT_EQ(cups->PpdRequests(), 5);

    // After the companion program installed a PPD, the next refill fetches it once more.
    Win()->SaveCustomPaper("/nonexistent.ppd");
    Win()->GetTabs()->RefreshAll();
    Win()->GetTabs()->RefreshAll();
    EXPECT_EQ(cups->PpdRequests(), 6);
}

// The companion program as a slow one: each run appends a line to the runs file, then takes its
// time before it exits with 0.
void InstallSlowCompanion(const InstallTree& tree, const std::string& runs, double seconds)
{
    const std::string companion = orv::InstalledPath(orv::kCompanionProgram);
    const std::string script = "#!/bin/sh\necho run >> '" + runs + "'\nsleep " + std::to_string(seconds) + "\nexit 0\n";
    const std::string path = tree.Dir().WriteFile(companion.substr(tree.Root().size() + 1), script);
    chmod(path.c_str(), 0755);
}

int Lines(const std::string& path)
{
    std::ifstream in(path);
    int lines = 0;
    for (std::string line; std::getline(in, line);) {
        ++lines;
    }
    return lines;
}

TEST_F(WaitingWindow, TheWindowKeepsDrawingWhileTheCompanionRunsAndHoldsBackInput)
{
    cups = std::make_unique<FakeCups>(
        std::vector<setuptest::FakeDest>{{"colour", WriteSamplePpd(scratch, "GC7350", "c.ppd", kUtility)}});
    app = std::make_unique<TestApp>(*cups->Table());
    ASSERT_NE(app->Start(), 0);
    ASSERT_STREQ(Win()->GetLoadedName(), "colour");
    const std::string runs = scratch / "runs.txt";
    InstallSlowCompanion(tree, runs, 1.5);

    Win()->GetDialogInfo()->psdm.priv.dmClrCtrl.sBrightness = 12;
    Win()->SetModified(-1);
    GtkWidget* window = Win()->GetGtkWidget();
    xWidget* apply = orvgui::FindControl(window, IDC_MAIN_APPLY, Win());
    ASSERT_NE(apply, nullptr);
    gtk_widget_grab_focus(apply->GetGtkWidget());

    LoopWatch watch;
    watch.Watch(window);
    // While the companion runs, the user presses Apply again and closes the window.
    watch.At(0.5, [window] {
        orvgui::PressKey(window, GDK_space);
        orvgui::PressKey(window, GDK_Return);
        orvgui::CloseByWindowManager(window);
    });
    const gint64 start = g_get_monotonic_time();
    gtk_button_clicked(GTK_BUTTON(apply->GetGtkWidget()));
    const double took = SecondsSince(start);
    Pump(100);

    EXPECT_GE(took, 1.4);
    EXPECT_GT(watch.Turns(), 30) << "the main loop kept turning during the save";
    EXPECT_GT(watch.BusyTurns(), 20) << "with the watch cursor";
    EXPECT_EQ(Lines(runs), 1) << "the keys did not start a second save";
    EXPECT_FALSE(app->WindowDestroyed()) << "the window could not be closed meanwhile";
    EXPECT_FALSE(Win()->IsModified()) << "the save went through";
    EXPECT_TRUE(watch.Messages().empty());
    GdkCursor* cursor = gdk_window_get_cursor(window->window);
    EXPECT_EQ(cursor, nullptr) << "the normal cursor is back";
}

// A companion program stopped at its time limit is told in the save's own message: the printer's
// defaults may not have been changed (it may have changed them before it was stopped), and nothing
// says that they were not.
TEST_F(WaitingWindow, AStoppedCompanionIsToldToTheUser)
{
    cups = std::make_unique<FakeCups>(std::vector<setuptest::FakeDest>{});
    app = std::make_unique<TestApp>(*cups->Table());
    ASSERT_NE(app->Start(), 0);
    LoopWatch watch;
    watch.PictureFirstMessage("message-companion-stopped");
    SaveOutcome outcome;
    outcome.fileSaved = true;
    outcome.queueTried = true;
    outcome.queueResult = CompanionResult::kStopped;
    CMainWin* win = Win();
    const std::string text = SaveFailureText(outcome, [win](WORD wID) { return win->LoadCommonString(wID); });
    xMessageBox(win, MB_OK | MB_ICONERROR, nullptr, "%s", text.c_str());
    ASSERT_EQ(watch.Messages().size(), 1u);
    EXPECT_NE(watch.Messages()[0].find("The print system did not finish changing the printer in time, and the "
                                       "change was stopped.\r\nThe printer's settings may not have been changed."),
              std::string::npos)
        << watch.Messages()[0];
    EXPECT_NE(watch.Messages()[0].find("Your settings were saved for you."), std::string::npos) << watch.Messages()[0];
    EXPECT_EQ(watch.Messages()[0].find("not changed"), std::string::npos) << watch.Messages()[0];
}

}  // namespace
