// The settings program in a user's world: the installed programs run as people run them (an
// ordinary account with no rights, a member of the print system's administration group, root),
// against a scheduler set up as on a normal machine (Debian's administration policy, clients that
// share its server directory so libcups hands back a link to the queue's PPD), across restarts.
//
// Per kind of user, one program run: one session saves a change on each page (Basic: the paper;
// Output: mirror printing and a staple; Job Type: secure print with a job name and a department
// code; Quality: the colour adjustment dialog's red balance; a custom paper made in its dialogs),
// the program quits; a second session shows the queue again and records what every control shows;
// the user prints one job with lp, which is decoded. The cases below then say, page by page, what
// lasted: everything for the administrator and root; for the ordinary user the saved record's
// settings (mirror, secure print, colour), while the queue's defaults (paper, staple, custom
// paper) stay the queue's, because the next load and every job take the queue's PPD defaults over
// the saved record, and the program says so when it saves.
#include "core/InstallPaths.h"
#include "e2e/E2eSupport.h"
#include "e2e/SetupSession.h"
#include "support/LocalAccount.h"
#include "support/WholeFile.h"
#include "support/Xvfb.h"
#include "tools/stream-decoder/lib/StreamDecoder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <memory>
#include <regex>
#include <sstream>

namespace orve2e {
namespace {

namespace fs = std::filesystem;

#ifdef ORV_SETUP_DRIVER_MODULE

enum class UserKind { Ordinary, Administrator, Root };

const char* KindName(UserKind kind)
{
    switch (kind) {
    case UserKind::Ordinary:
        return "ordinary";
    case UserKind::Administrator:
        return "administrator";
    case UserKind::Root:
        return "root";
    }
    return "";
}

// Whether the user may change a queue: root and the members of the system group.
bool MayAdminister(UserKind kind)
{
    return kind != UserKind::Ordinary;
}

constexpr char kQueue[] = "gcworld";
constexpr char kCustomPaperRow[] = "Label 100.0 x 150.0 mm";
constexpr char kLetterRow[] = "Letter (8.5 x 11 in)";
constexpr int kRed = 40;

std::string Lowered(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// "NAME: VALUE" lines of the driver's values step.
std::string ValueOf(const std::string& values, const std::string& name)
{
    std::istringstream in(values);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(name + ": ", 0) == 0) {
            return line.substr(name.size() + 2);
        }
    }
    return "(no control " + name + ")";
}

bool HasLine(const std::string& text, const std::string& wanted)
{
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (line == wanted) {
            return true;
        }
    }
    return false;
}

// The default choice of an option in a PPD's text.
std::string PpdDefault(const std::string& ppd, const std::string& option)
{
    std::smatch match;
    const std::regex line("\\*Default" + option + ": *([^\\r\\n ]+)");
    return std::regex_search(ppd, match, line) ? std::string(match[1]) : std::string();
}

// Everything one kind of user did, done once per test program (each kind is its own CTest entry,
// with its own scheduler).
struct UserWorld {
    UserKind kind = UserKind::Ordinary;
    std::string error;  // why the world could not be set up
    std::unique_ptr<PrivateScheduler> scheduler;
    orvtest::LocalAccount account;
    SetupUser user;
    std::string drive;      // where the user's program writes what the driver reads out
    std::string pictures;   // where the user's program writes its pictures
    std::string ppdBefore;  // the queue's PPD before the user saved
    std::string ppdAfter;
    SetupSession save;
    SetupSession restart;
    std::string before;       // what the controls showed before the user changed them
    std::string shown;        // what they showed after the restart
    std::string colourShown;  // the colour adjustment dialog after the restart
    std::string paperRows;    // the rows of every combo box after the restart
    PrintedJob job;           // the user's job (secure print: from the spool file)
    PrintedJob reference;     // the same document by a user with no saved settings
};

// The job's printer stream decoded: what the capture device got, else the job's secure-print
// spool file in spoolDir.
PrintedJob DecodedJob(const PrivateScheduler& scheduler, int id, const std::string& spoolDir)
{
    PrintedJob job;
    job.id = id;
    job.state = scheduler.WaitForJob(id);
    job.log = scheduler.JobLog(id);
    job.stream = scheduler.JobOutput(id);
    std::error_code ec;
    if (job.stream.empty() && !spoolDir.empty() && fs::is_directory(spoolDir, ec)) {
        for (const auto& entry : fs::directory_iterator(spoolDir, ec)) {
            job.stream = orvtest::ReadWholeFile(entry.path());
        }
    }
    job.decoded = orvdecode::DecodeStream(reinterpret_cast<const uint8_t*>(job.stream.data()), job.stream.size());
    return job;
}

// lp -d QUEUE FILE as the user; the job id, 0 when lp refused it.
int SubmitAs(const PrivateScheduler& scheduler, const std::string& user, const std::string& home,
             const std::string& file, std::string* error)
{
    std::vector<std::string> environment = scheduler.ClientEnvironment();
    environment.insert(environment.end(), {"HOME=" + home, "USER=" + user, "LOGNAME=" + user});
    const RunResult submitted = Run(orvtest::AsUser(user, {"lp", "-d", kQueue, file}), environment);
    std::smatch match;
    static const std::regex requestId("request id is [^ ]+-([0-9]+)");
    if (submitted.status != 0 || !std::regex_search(submitted.output, match, requestId)) {
        *error += "lp as " + user + ": " + submitted.output;
        return 0;
    }
    return std::stoi(match[1]);
}

std::string SaveSteps(const UserWorld& world)
{
    const std::string before = world.drive + "/values-before.txt";
    // The custom paper first, so that the Basic page can choose it; an ordinary user's paper
    // cannot be made (the queue's PPD is not the user's to change) and that user chooses Letter.
    return std::string("select=") + kQueue + ";wait=500;values=" + before +
           ";dlg-click=Custom Paper...;dlg-click=New...;dlg-entry=Label;dlg-radio=Millimeters;"
           "dlg-spin=0:100;dlg-spin=1:150;dlg-click=gtk-ok;dlg-click=gtk-ok;wait=800;"
           "choose=Paper Size :|" +
           (MayAdminister(world.kind) ? kCustomPaperRow : kLetterRow) +
           ";tab=Output;set=Print as mirror image=on;set=Staple :=Top Left;"
           "tab=Job Type;click=Secure Print;type=Job Name :|q3 results;type=Dept. ID :|4711;"
           "tab=Quality;open=Detail...;wait=500;tab=Adjustment;pick=RGB Balance;spin=Red:" +
           std::to_string(kRed) +
           // OK from an idle callback: a message box it opens runs its own loop while the driver goes on.
           ";dialog-ok;dlg-click=gtk-ok";
}

std::string RestartSteps(const UserWorld& world)
{
    const std::string shot = world.pictures + "/" + KindName(world.kind) + "-restart-";
    return std::string("select=") + kQueue + ";wait=500;values=" + world.drive + "/values-after.txt" +
           ";combos=" + world.drive + "/combos-after.txt" + ";shot=" + shot + "basic.png" + ";tab=Output;shot=" + shot +
           "output.png;tab=Job Type;shot=" + shot + "jobtype.png" + ";tab=Quality;shot=" + shot +
           "quality.png;open=Detail...;wait=500;tab=Adjustment;dlgshot=" + shot + "colour.png;values=" + world.drive +
           "/values-colour.txt" + ";dialog-cancel;wait=300;cancel";
}

bool MakeUser(UserWorld& world)
{
    if (world.kind == UserKind::Root) {
        world.user = {"root", world.scheduler->ScratchPath("root-home")};
        fs::create_directories(world.user.home);
        return true;
    }
    const std::vector<std::string> groups =
        world.kind == UserKind::Administrator ? std::vector<std::string>{"lpadmin"} : std::vector<std::string>{};
    if (!world.account.Create(world.kind == UserKind::Administrator ? "orvadm" : "orvusr", groups, &world.error)) {
        return false;
    }
    world.user = {world.account.Name(), world.account.Home()};
    return true;
}

void BuildWorld(UserWorld& world)
{
    world.scheduler = std::make_unique<PrivateScheduler>();
    SchedulerSetup setup;
    setup.systemGroupAdministration = true;
    setup.sharedServerRoot = true;
    if (!world.scheduler->Start(setup, &world.error) ||
        !world.scheduler->AddQueue(kQueue, world.scheduler->InstalledPpd("GC7350.ppd"), "",
                                   {"OptionDuplexer=Installed", "OptionFinisher=FN350"}, &world.error) ||
        !MakeUser(world)) {
        return;
    }
    // The user's program writes its pictures and read-outs in the scheduler's scratch tree, which
    // every account reaches (the build tree may sit in a private directory); the pictures are
    // copied into the build tree afterwards.
    world.pictures = world.scheduler->ScratchPath("pictures");
    world.drive = world.scheduler->ScratchPath("drive");
    for (const std::string& dir : {world.pictures, world.drive}) {
        fs::create_directories(dir);
        chmod(dir.c_str(), 01777);
    }
    orvtest::ScopedXvfb xvfb;
    if (!xvfb.Start(&world.error)) {
        return;
    }
    world.ppdBefore = orvtest::ReadWholeFile(world.scheduler->QueuePpd(kQueue));
    const std::string prefix = world.pictures + "/" + KindName(world.kind);
    world.save = RunSetupAs(*world.scheduler, world.user, xvfb.Display(), SaveSteps(world), "save.log",
                            prefix + "-save-message");
    world.before = orvtest::ReadWholeFile(world.drive + "/values-before.txt");
    world.ppdAfter = orvtest::ReadWholeFile(world.scheduler->QueuePpd(kQueue));
    world.restart = RunSetupAs(*world.scheduler, world.user, xvfb.Display(), RestartSteps(world), "restart.log",
                               prefix + "-restart-message");
    world.shown = orvtest::ReadWholeFile(world.drive + "/values-after.txt");
    world.colourShown = orvtest::ReadWholeFile(world.drive + "/values-colour.txt");
    world.paperRows = orvtest::ReadWholeFile(world.drive + "/combos-after.txt");
    const std::string shots = std::string(ORV_BUILD_DIR) + "/tests/e2e/screenshots/user-world";
    std::error_code ec;
    fs::create_directories(shots, ec);
    for (const auto& entry : fs::directory_iterator(world.pictures, ec)) {
        fs::copy_file(entry.path(), shots + "/" + entry.path().filename().string(),
                      fs::copy_options::overwrite_existing, ec);
    }

    // One job of the user, and the same document printed by a user who saved nothing: the
    // queue's defaults alone, the measure of what the saved record changed.
    // A copy that lp, run as each user, can read.
    const std::string document = world.scheduler->ScratchPath("colour-patch.ps");
    fs::copy_file(Document("colour-patch.ps"), document, fs::copy_options::overwrite_existing, ec);
    chmod(document.c_str(), 0644);
    const int id = SubmitAs(*world.scheduler, world.user.name, world.user.home, document, &world.error);
    const int referenceId = SubmitAs(*world.scheduler, "nobody", "/nonexistent", document, &world.error);
    const std::string spool =
        world.scheduler->Root() + orv::kSpoolDir + orv::kSecurePrintSubdir + world.user.name + "/" + kQueue;
    if (id != 0) {
        world.job = DecodedJob(*world.scheduler, id, spool);
    }
    if (referenceId != 0) {
        world.reference = DecodedJob(*world.scheduler, referenceId, std::string());
    }
}

UserWorld& World(UserKind kind)
{
    static std::map<UserKind, std::unique_ptr<UserWorld>> worlds;
    std::unique_ptr<UserWorld>& world = worlds[kind];
    if (!world) {
        world = std::make_unique<UserWorld>();
        world->kind = kind;
        BuildWorld(*world);
    }
    return *world;
}

class UserWorldTest : public ::testing::TestWithParam<UserKind> {
protected:
    void SetUp() override
    {
#ifndef ORV_HAVE_GDI_FILTER
        GTEST_SKIP() << "the build has no gdi-filter program to print the user's job";
#endif
        UserWorld& world = World(GetParam());
        ASSERT_TRUE(world.error.empty()) << world.error;
        m_world = &world;
    }
    UserWorld& W()
    {
        return *m_world;
    }

private:
    UserWorld* m_world = nullptr;
};

// Both sessions ran to their end as the steps asked: the save closed the window with OK (the
// user's file was written), the restart with Cancel, and no step missed its control.
TEST_P(UserWorldTest, SessionsRunToTheirEnd)
{
    for (const SetupSession* session : {&W().save, &W().restart}) {
        EXPECT_EQ(session->result.status, 0) << session->result.output << "\n" << session->log;
    }
    EXPECT_FALSE(W().restart.StepFailed()) << W().restart.log;
    EXPECT_TRUE(W().restart.Messages().empty()) << "loading the saved queue says nothing:\n" << W().restart.log;
    std::istringstream steps(W().save.log);
    for (std::string line; std::getline(steps, line);) {
        EXPECT_EQ(line.find("not found"), std::string::npos) << line << "\n" << W().save.log;
        EXPECT_EQ(line.find("(not done)"), std::string::npos) << line;
    }
}

// What the save said. Someone who may change the queue is told nothing; an ordinary user is told
// that the own settings were saved and the printer's defaults were not, for lack of the print
// system's administrative rights. (Only the gist is checked: the wording is the program's.)
TEST_P(UserWorldTest, SaveSaysWhatWasNotSaved)
{
    const std::vector<std::string> messages = W().save.Messages();
    if (MayAdminister(GetParam())) {
        EXPECT_TRUE(messages.empty()) << W().save.log << "\n" << W().save.result.output;
        return;
    }
    ASSERT_FALSE(messages.empty()) << "the ordinary user is told what was not saved\n" << W().save.log;
    bool namesTheQueueHalf = false;
    for (const std::string& message : messages) {
        const std::string text = Lowered(message);
        namesTheQueueHalf = namesTheQueueHalf ||
                            (text.find("admin") != std::string::npos &&
                             (text.find("printer") != std::string::npos || text.find("default") != std::string::npos));
    }
    EXPECT_TRUE(namesTheQueueHalf) << "a message names the printer's defaults and the rights they need:\n"
                                   << W().save.log;
}

// The queue's PPD defaults: the saved ones for those who may change the queue; untouched for the
// ordinary user, whose failed save changes nothing of the queue for anyone.
TEST_P(UserWorldTest, QueueDefaultsChangeOnlyForThoseWhoMay)
{
    ASSERT_FALSE(W().ppdBefore.empty());
    if (MayAdminister(GetParam())) {
        EXPECT_EQ(PpdDefault(W().ppdAfter, "Staple"), "TopLeft");
        EXPECT_EQ(PpdDefault(W().ppdAfter, "PageSize"), "userpaper457");
    } else {
        EXPECT_EQ(W().ppdAfter, W().ppdBefore) << "the queue's PPD is unchanged";
    }
}

// Basic page: the paper. It is a queue default (PageSize): it lasts where the queue took it.
TEST_P(UserWorldTest, BasicPagePaperAfterRestartAndInTheJob)
{
    const std::string shown = ValueOf(W().shown, "Paper Size :");
    ASSERT_TRUE(W().job.decoded.ok() && !W().job.decoded.pages.empty()) << W().job.Summary();
    ASSERT_TRUE(W().reference.decoded.ok() && !W().reference.decoded.pages.empty()) << W().reference.Summary();
    const orvdecode::DecodedPage& page = W().job.decoded.pages[0];
    const orvdecode::DecodedPage& queuePage = W().reference.decoded.pages[0];
    // The user's job is on the queue's paper in every case: the job takes the queue's default.
    EXPECT_EQ(page.width, queuePage.width) << W().job.Summary();
    EXPECT_EQ(page.height, queuePage.height) << W().job.Summary();
    if (MayAdminister(GetParam())) {
        EXPECT_EQ(shown, kCustomPaperRow);
        // The printable area: at most the paper, and no more than about 1/4 inch short of it
        // on each side.
        const double width = 100.0 / 25.4;
        const double height = 150.0 / 25.4;
        const int dpi = NearestDpi(page.width, width);
        for (const auto& [printed, paper] :
             {std::pair{page.width / double(dpi), width}, std::pair{page.height / double(dpi), height}}) {
            EXPECT_LE(printed, paper + 0.05) << W().job.Summary();
            EXPECT_GE(printed, paper - 0.5) << W().job.Summary();
        }
    } else {
        EXPECT_EQ(shown, ValueOf(W().before, "Paper Size :")) << "the queue's paper, not the Letter chosen";
        EXPECT_NE(shown, kLetterRow);
    }
}

// Custom paper: made in its dialogs, it is the queue's (its PPD), listed after the restart. An
// ordinary user cannot add it.
TEST_P(UserWorldTest, CustomPaperListedAfterRestartOnlyWhereTheQueueTookIt)
{
    EXPECT_EQ(HasLine(W().paperRows, kCustomPaperRow), MayAdminister(GetParam())) << W().paperRows;
    EXPECT_EQ(W().ppdAfter.find("userpaper457") != std::string::npos, MayAdminister(GetParam()));
}

// The saved record's own settings, for every kind of user: shown after the restart and in the
// job. The queue's default among them (the staple) only where the queue took it.
TEST_P(UserWorldTest, PagesShowTheSavedSettingsAfterRestartAndTheJobCarriesThem)
{
    const bool queueTook = MayAdminister(GetParam());
    struct Case {
        const char* page;
        std::string shown;     // what the restarted window shows
        std::string expected;  // what it should show
    };
    const Case cases[] = {
        {"Output", ValueOf(W().shown, "Print as mirror image"), "on"},
        {"Output", ValueOf(W().shown, "Staple :"), queueTook ? "Top Left" : ValueOf(W().before, "Staple :")},
        {"Job Type", ValueOf(W().shown, "Secure Print"), "on"},
        {"Job Type", ValueOf(W().shown, "Job Name :"), "q3 results"},
        {"Job Type", ValueOf(W().shown, "Dept. ID :"), "4711"},
        {"Quality, colour adjustment", ValueOf(W().colourShown, "Red"), std::to_string(kRed)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.shown, c.expected) << c.page << "\n" << W().shown << W().colourShown;
    }
    const PrintedJob& job = W().job;
    ASSERT_EQ(job.state, JobState::Completed) << job.Summary();
    EXPECT_TRUE(job.HasPjl("MIRROR=ON")) << job.Summary();
    EXPECT_EQ(job.HasPjl("STAPLE=TOPLEFT"), queueTook) << job.Summary();
    // Secure print: the job went to the user's spool, with the page's texts in its header.
    EXPECT_TRUE(W().scheduler->JobOutput(job.id).empty()) << "the printer gets nothing";
    EXPECT_TRUE(job.HasPjl("JOBNAME=\"q3 results\"")) << job.Summary();
    EXPECT_TRUE(job.HasPjl("DEPARTMENT=\"4711\"")) << job.Summary();
}

// Quality page, colour adjustment dialog: red turned up is less cyan than the queue's defaults
// print the same patch with; magenta and yellow barely move.
TEST_P(UserWorldTest, ColourAdjustmentReachesTheJob)
{
    ASSERT_TRUE(W().job.decoded.ok() && W().job.decoded.pages.size() == 1u) << W().job.Summary();
    ASSERT_TRUE(W().reference.decoded.ok() && W().reference.decoded.pages.size() == 1u) << W().reference.Summary();
    const orvdecode::DecodedPage& adjusted = W().job.decoded.pages[0];
    const orvdecode::DecodedPage& plain = W().reference.decoded.pages[0];
    ASSERT_TRUE(adjusted.IsColour() && plain.IsColour());
    const long cyanBefore = Dots(plain, 1);
    const long cyanAfter = Dots(adjusted, 1);
    ASSERT_GT(cyanBefore, 0);
    EXPECT_LT(cyanAfter, cyanBefore * 9 / 10) << cyanBefore << " -> " << cyanAfter;
    for (int plane : {2, 3}) {
        EXPECT_LT(std::abs(Dots(adjusted, plane) - Dots(plain, plane)), std::abs(cyanAfter - cyanBefore) / 2)
            << orvdecode::PlaneName(static_cast<uint16_t>(plane));
    }
}

std::string KindParamName(const ::testing::TestParamInfo<UserKind>& info)
{
    return KindName(info.param);
}

INSTANTIATE_TEST_SUITE_P(UserWorldOrdinary, UserWorldTest, ::testing::Values(UserKind::Ordinary), KindParamName);
INSTANTIATE_TEST_SUITE_P(UserWorldAdministrator, UserWorldTest, ::testing::Values(UserKind::Administrator),
                         KindParamName);
INSTANTIATE_TEST_SUITE_P(UserWorldRoot, UserWorldTest, ::testing::Values(UserKind::Root), KindParamName);

#else

TEST(UserWorld, NeedsTheSettingsProgram)
{
    GTEST_SKIP() << "the settings program is not built (no GTK 2)";
}

#endif

}  // namespace
}  // namespace orve2e
