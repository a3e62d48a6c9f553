// The filter program run as the scheduler runs it: arguments, environment, log lines and exit
// status, over the sample queue PPDs and models in a scratch install root.
#include "FilterInstall.h"

#include "core/InstallPaths.h"
#include "support/WholeFile.h"
#include "tools/stream-decoder/lib/StreamDecoder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <vector>

using filtertest::FilterInstall;
using filtertest::FilterRun;
using filtertest::LogLinesAt;
using filtertest::RunFilterProgram;

namespace {

// The sequence the printer stream must open and close with; the checks compare the first and the
// last kExpectedUel.size() bytes of standard output against it.
const std::string kExpectedUel = "\x1B%-12345X";
// The smallest job document: a header announcing one page and a single showpage, nothing drawn.
const char kPostScript[] = "%!PS-Adobe-3.0\n%%Pages: 1\n%%EndComments\nshowpage\n%%EOF\n";

// Each test gets its own FilterInstall scratch root, and SetUp writes the job document into it
// before the test body runs.
class FilterEntry : public ::testing::Test {
protected:
    // The path is kept in m_input so that JobArgs can name a file that exists for every test.
    void SetUp() override { m_input = m_install.root().WriteFile("job.ps", kPostScript); }

    // The argument vector in the order the filter takes it: program name, job id, user, title,
    // copies, options, then the input file; copies default to "1" and options to none.
    std::vector<std::string> JobArgs(const std::string& copies = "1", const std::string& options = "") const
    {
        return {"gdi-filter", "42", "alice", "report", copies, options, m_input};
    }

    FilterInstall m_install;
    std::string m_input;
};

TEST_F(FilterEntry, WellFormedJobEndsWithStatusZeroAndNoError)
{
    struct Case {
        const char* pszModel;
        bool bStdin;
    } cases[] = {{"GM4150", false}, {"GC7350", false}, {"GM4150", true}};
    for (const Case& c : cases) {
        // Two collated copies on A5. For the standard-input case the file name is popped, leaving
        // six arguments, and the same file is handed to RunFilterProgram as the child's standard
        // input instead.
        std::vector<std::string> args = JobArgs("2", "Collate=true PageSize=A5");
        if (c.bStdin) {
            args.pop_back();
        }
        FilterRun run = RunFilterProgram(args, m_install.QueueEnv(FilterInstall::SamplePpd(c.pszModel)),
                                         c.bStdin ? m_input.c_str() : nullptr);
        SCOPED_TRACE(std::string(c.pszModel) + (c.bStdin ? " from standard input" : " from a file"));
        EXPECT_EQ(run.iStatus, 0) << run.stderrText;
        // Comparing with an empty vector rather than checking size prints any error lines that did
        // appear.
        EXPECT_EQ(LogLinesAt(run.stderrText, "ERROR: "), std::vector<std::string>{}) << run.stderrText;
        std::vector<std::string> debug = LogLinesAt(run.stderrText, "DEBUG: ");
        // The first and last DEBUG lines must bracket the run, so a run that stops early loses the
        // closing line and fails here.
        ASSERT_FALSE(debug.empty());
        EXPECT_EQ(debug.front(), "Start Orvalen GDI filter on gdi-filter");
        EXPECT_EQ(debug.back(), "End Orvalen GDI filter on gdi-filter");
        // The stream must be long enough to hold both the opening and the closing sequence, or the
        // two substr checks below could overlap or throw.
        ASSERT_GE(run.stdoutBytes.size(), 2 * kExpectedUel.size());
        EXPECT_EQ(run.stdoutBytes.substr(0, kExpectedUel.size()), kExpectedUel) << "the job opens with the UEL";
        EXPECT_EQ(run.stdoutBytes.substr(run.stdoutBytes.size() - kExpectedUel.size()), kExpectedUel)
            << "and closes with it";
    }
}

// Every case must fail before any output: exit status 1, exactly the listed ERROR lines in that
// order, and an empty standard output.
TEST_F(FilterEntry, ContextThatCannotBeBuiltFailsTheJobWithItsReason)
{
    // Expected both for five and for eight arguments; the well-formed runs pass six or seven.
    std::string usage = "Usage: gdi-filter job user title copies options [filename]";
    std::string dataDir = orv::InstalledPath(orv::kModelDataDir);
    // Paths under the scratch root: a document never written, a file that exists but is no PPD,
    // and a PPD path that was never written.
    std::string missingInput = m_install.root() / "no-such.ps";
    const std::string notPpd = m_install.root().WriteFile("ppd/empty.ppd", "not a PPD\n");
    const std::string missingPpd = m_install.root() / "ppd/no-such.ppd";
    struct Case {
        const char* pszWhat;
        std::vector<std::string> args;
        std::map<std::string, std::string> env;
        // The ERROR lines expected, in order; the failures met while reading the PPD, model data
        // or compression library are each followed by "ERROR in InitCupsOptions", while argument
        // and input failures give one line.
        std::vector<std::string> errors;
    } cases[] = {
        {"five arguments",
         {"gdi-filter", "42", "alice", "report", "1"},
         m_install.QueueEnv(FilterInstall::SamplePpd("GM4150")),
         {usage}},
        {"eight arguments",
         {"gdi-filter", "42", "alice", "report", "1", "", m_input, "extra"},
         m_install.QueueEnv(FilterInstall::SamplePpd("GM4150")),
         {usage}},
        {"no queue name", JobArgs(), {{"PPD", FilterInstall::SamplePpd("GM4150")}}, {"no printer name"}},
        {"input file missing",
         {"gdi-filter", "42", "alice", "report", "1", "", missingInput},
         m_install.QueueEnv(FilterInstall::SamplePpd("GM4150")),
         {"Unable to open file \"" + missingInput + "\" - No such file or directory"}},
        {"copies zero", JobArgs("0"), m_install.QueueEnv(FilterInstall::SamplePpd("GM4150")), {"Invalid copies \"0\""}},
        {"copies not a number",
         JobArgs("two"),
         m_install.QueueEnv(FilterInstall::SamplePpd("GM4150")),
         {"Invalid copies \"two\""}},
        {"copies negative",
         JobArgs("-3"),
         m_install.QueueEnv(FilterInstall::SamplePpd("GM4150")),
         {"Invalid copies \"-3\""}},
        {"copies past the record's range",
         JobArgs("32768"),
         m_install.QueueEnv(FilterInstall::SamplePpd("GM4150")),
         {"Invalid copies \"32768\""}},
        {"copies empty", JobArgs(""), m_install.QueueEnv(FilterInstall::SamplePpd("GM4150")), {"Invalid copies \"\""}},
        {"PPD without SPCFILE",
         JobArgs(),
         m_install.QueueEnv(m_install.PpdVariant("GM4150", "SPCFILE")),
         {"ERROR: Invaild PPD file", "ERROR in InitCupsOptions"}},
        {"PPD without LIBJBIG",
         JobArgs(),
         m_install.QueueEnv(m_install.PpdVariant("GM4150", "LIBJBIG")),
         {"ERROR: Invaild PPD file.(libjbig not set)", "ERROR in InitCupsOptions"}},
        {"model data file missing",
         JobArgs(),
         m_install.QueueEnv(m_install.PpdVariant("GM4150", nullptr, "GM4150.pcsp", "GM9999.pcsp")),
         {"ERROR: Cannot open data file(No such file or directory): " + dataDir + "GM9999.pcsp",
          "ERROR in InitCupsOptions"}},
        {"model data name leaving the data directory",
         JobArgs(),
         m_install.QueueEnv(m_install.PpdVariant("GM4150", nullptr, "GM4150.pcsp", "../../../../../etc/passwd")),
         {"ERROR: Cannot open data file(Invalid argument): " + dataDir + "../../../../../etc/passwd",
          "ERROR in InitCupsOptions"}},
        {"compression library missing",
         JobArgs(),
         m_install.QueueEnv(m_install.PpdVariant("GM4150", nullptr, "liborvjbig", "libnosuchjbig")),
         {"Cannot load liborvjbig or liborvjbig version too old", "ERROR in InitCupsOptions"}},
        {"PPD that is no PPD",
         JobArgs(),
         m_install.QueueEnv(notPpd),
         {"ERROR: Cannot open PPD file(Missing asterisk in column 1 on line 1): " + notPpd,
          "ERROR in InitCupsOptions"}},
        {"PPD file missing",
         JobArgs(),
         m_install.QueueEnv(missingPpd),
         {"ERROR: Cannot open PPD file(No such file or directory): " + missingPpd, "ERROR in InitCupsOptions"}},
    };
    // Each case runs the filter program afresh with its own arguments and environment over the
    // same fixture install.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        FilterRun run = RunFilterProgram(c.args, c.env);
        EXPECT_EQ(run.iStatus, 1) << run.stderrText;
        EXPECT_EQ(LogLinesAt(run.stderrText, "ERROR: "), c.errors) << run.stderrText;
        // Nothing may reach the printer when the job cannot be set up.
        EXPECT_EQ(run.stdoutBytes, "");
    }
}

// A model data file that is there but damaged ends the job before anything is printed, and the log
// names the file and the queue ahead of the line that ends the job, as for a missing file. Cut
// files and damage past the file's end, and damage that keeps every read inside the file (a count
// into the next section, a string longer than its length word, a table entry into the table).
TEST_F(FilterEntry, DamagedModelDataEndsTheJobNamingTheFileAndTheQueue)
{
    // Each damaged sample is copied next to the good ones under its damage tag, e.g.
    // "GM4150CUT.pcsp", overwriting any earlier copy, and the PPD is pointed at that name.
    const std::string dataDir = orv::InstalledPath(orv::kModelDataDir);
    for (const char* damage : {"CUT", "TABLE", "SECTION", "COUNT", "STRINGS", "ENTRY"}) {
        SCOPED_TRACE(damage);
        const std::string name = std::string("GM4150") + damage + ".pcsp";
        std::filesystem::copy_file(std::string(ORV_DAMAGED_MODEL_DIR) + name, dataDir + name,
                                   std::filesystem::copy_options::overwrite_existing);
        FilterRun run = RunFilterProgram(
            JobArgs(), m_install.QueueEnv(m_install.PpdVariant("GM4150", nullptr, "GM4150.pcsp", name.c_str())));
        EXPECT_EQ(run.iStatus, 1) << run.stderrText;
        // Besides the file's full path, the expected line names the queue "office" from the queue
        // environment, and it must come before the line that ends the job.
        EXPECT_EQ(
            LogLinesAt(run.stderrText, "ERROR: "),
            (std::vector<std::string>{"ERROR: The model data file " + dataDir + name + " of queue office is damaged",
                                      "ERROR in InitCupsOptions"}))
            << run.stderrText;
        EXPECT_EQ(run.stdoutBytes, "");
    }
}

// With the PPD variable gone the filter must fetch the PPD from the scheduler; CUPS_SERVER points
// at a socket path under the scratch root that nothing created.
TEST_F(FilterEntry, WithoutThePpdVariableTheQueuePpdIsAskedOfTheScheduler)
{
    // No scheduler listens on this socket: the queue's PPD cannot be fetched, and the log names
    // the queue and the scheduler that did not answer.
    std::map<std::string, std::string> env = m_install.QueueEnv("");
    // QueueEnv supplies the rest of the queue's environment; only PPD is removed.
    env.erase("PPD");
    const std::string socket = m_install.root() / "no-scheduler.sock";
    env["CUPS_SERVER"] = socket;
    FilterRun run = RunFilterProgram(JobArgs(), env);
    EXPECT_EQ(run.iStatus, 1);
    const std::vector<std::string> errors = LogLinesAt(run.stderrText, "ERROR: ");
    ASSERT_EQ(errors.size(), 2u) << run.stderrText;
    const std::string named =
        "ERROR: Cannot get the PPD file of queue office from the scheduler at " + socket + ": it does not answer (";
    // rfind at position 0 is a prefix test: the reason libcups gives varies, so only the text up
    // to the opening parenthesis and the closing parenthesis are checked.
    EXPECT_EQ(errors[0].rfind(named, 0), 0u) << run.stderrText;
    EXPECT_EQ(errors[0].back(), ')') << "with libcups's reason";
    EXPECT_EQ(errors[1], "ERROR in InitCupsOptions");
}

// The model's default settings with secure print chosen, saved for alice's queue "office".
void SaveSecurePrintSettings(const FilterInstall& install, const char* pszModel)
{
    DRVDEVMODE record;
    // Starting from the model defaults keeps every other field of the record valid, so only the
    // spool field differs from a normal job.
    ASSERT_TRUE(install.ModelDefaults(pszModel, &record)) << pszModel;
    record.priv.dmJobSpool = 6;
    install.WriteSavedSettings("alice", "office", &record, sizeof record);
}

// The error_code overload turns a missing directory into an empty list instead of an exception,
// which the refusal test relies on.
std::vector<std::string> FilesIn(const std::string& dir)
{
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        names.push_back(entry.path().filename());
    }
    return names;
}

TEST_F(FilterEntry, SecurePrintJobGoesToTheUsersSpoolFileOnAModelThatOffersIt)
{
    // GC7350 is the sample model that offers secure print; the job must be written to a file in
    // alice's spool directory for queue office instead of standard output.
    SaveSecurePrintSettings(m_install, "GC7350");
    FilterRun run = RunFilterProgram(JobArgs(), m_install.QueueEnv(FilterInstall::SamplePpd("GC7350")));
    EXPECT_EQ(run.iStatus, 0) << run.stderrText;
    EXPECT_EQ(run.stdoutBytes, "") << "a secure-print job sends nothing to the printer";
    std::vector<std::string> files = FilesIn(m_install.SpoolDir("alice", "office"));
    ASSERT_EQ(files.size(), 1u);
    // Exactly one file, named by fourteen digits followed by "000.prn".
    EXPECT_TRUE(std::regex_match(files[0], std::regex("[0-9]{14}000\\.prn"))) << files[0];
    const std::string bytes = orvtest::ReadWholeFile(m_install.SpoolDir("alice", "office") + files[0]);
    EXPECT_EQ(bytes.substr(0, kExpectedUel.size()), kExpectedUel) << "the file holds the printer's byte stream";
}

TEST_F(FilterEntry, SecurePrintJobWhoseSpoolDirectoryIsRefusedIsNotPrintedInTheOpen)
{
    // Alice's directory under the secure-print spool is replaced by a symbolic link to "theirs"
    // before the run.
    SaveSecurePrintSettings(m_install, "GC7350");
    // Another user made alice's spool directory a link to a directory of their own.
    std::string secure = orv::InstalledPath(orv::kSpoolDir) + orv::kSecurePrintSubdir;
    std::filesystem::create_directories(secure);
    std::filesystem::create_directories(m_install.root() / "theirs");
    ASSERT_EQ(symlink((m_install.root() / "theirs").c_str(), (secure + "alice").c_str()), 0);
    FilterRun run = RunFilterProgram(JobArgs(), m_install.QueueEnv(FilterInstall::SamplePpd("GC7350")));
    // Unlike the case where the spool tree cannot be made at all, a refused directory fails the
    // job with status 1 rather than falling back to the printer.
    EXPECT_EQ(run.iStatus, 1) << run.stderrText;
    EXPECT_EQ(run.stdoutBytes, "") << "the secure job does not reach the printer";
    std::vector<std::string> errors = LogLinesAt(run.stderrText, "ERROR: ");
    ASSERT_EQ(errors.size(), 1u) << run.stderrText;
    EXPECT_EQ(errors[0], "Secure print spool refused (alice is a symbolic link): the job is not printed");
    // The linked directory must stay empty: the job lands neither on the printer nor behind the
    // link.
    EXPECT_EQ(FilesIn(m_install.root() / "theirs"), std::vector<std::string>{});
}

TEST_F(FilterEntry, SecurePrintOnAModelWithoutItIsAnOrdinaryJob)
{
    SaveSecurePrintSettings(m_install, "GM4150");
    FilterRun run = RunFilterProgram(JobArgs(), m_install.QueueEnv(FilterInstall::SamplePpd("GM4150")));
    EXPECT_EQ(run.iStatus, 0) << run.stderrText;
    EXPECT_EQ(LogLinesAt(run.stderrText, "ERROR: "), std::vector<std::string>{});
    // GM4150 does not offer secure print, so the setting is ignored and the spool tree's top
    // directory must not even be created.
    EXPECT_EQ(access((m_install.root() / "var/spool/.orvamfs").c_str(), F_OK), -1);
}

TEST_F(FilterEntry, DamagedSavedSettingsAreNoErrorTheModelDefaultsServe)
{
    std::string garbage(1248, '\x5A');
    // Only the first 1232 bytes of the filler are written as the saved record; the run must still
    // succeed on the model defaults with no error line.
    m_install.WriteSavedSettings("alice", "office", garbage.data(), 1232);
    FilterRun run = RunFilterProgram(JobArgs(), m_install.QueueEnv(FilterInstall::SamplePpd("GM4150")));
    EXPECT_EQ(run.iStatus, 0) << run.stderrText;
    EXPECT_EQ(LogLinesAt(run.stderrText, "ERROR: "), std::vector<std::string>{}) << run.stderrText;
}

TEST_F(FilterEntry, QueuePpdHandedOverByTheSchedulerIsLeftInPlace)
{
    std::string ppd = m_install.PpdVariant("GM4150", nullptr);
    FilterRun run = RunFilterProgram(JobArgs(), m_install.QueueEnv(ppd));
    EXPECT_EQ(run.iStatus, 0) << run.stderrText;
    // The filter must not delete the PPD file whose path the scheduler passes in the environment.
    EXPECT_EQ(access(ppd.c_str(), F_OK), 0);
}

TEST_F(FilterEntry, SecurePrintWhoseSpoolTreeCannotBeMadeGoesToThePrinter)
{
    SaveSecurePrintSettings(m_install, "GC7350");
    // A regular file where the spool tree's top directory belongs: no directory can be made under
    // it, whoever runs the test.
    m_install.root().WriteFile("var/spool/.orvamfs", "not a directory\n");
    FilterRun run = RunFilterProgram(JobArgs(), m_install.QueueEnv(FilterInstall::SamplePpd("GC7350")));
    // Here the job falls back to the printer: status 0, no error lines, and a full stream with the
    // sequence at both ends.
    EXPECT_EQ(run.iStatus, 0) << run.stderrText;
    EXPECT_EQ(LogLinesAt(run.stderrText, "ERROR: "), std::vector<std::string>{}) << run.stderrText;
    ASSERT_GE(run.stdoutBytes.size(), 2 * kExpectedUel.size());
    EXPECT_EQ(run.stdoutBytes.substr(0, kExpectedUel.size()), kExpectedUel) << "the job went to the printer";
    EXPECT_EQ(run.stdoutBytes.substr(run.stdoutBytes.size() - kExpectedUel.size()), kExpectedUel);
}

TEST_F(FilterEntry, JobWhoseRendererCannotBeMadeFailsWithItsReason)
{
    // The renderer is made from the colour table the model names, loaded from the data directory.
    // GM1000NC, the minimal sample without its colour table's name, names none.
    struct Case {
        const char* pszWhat;
        const char* pszModel;
        bool bRemoveTable;
        const char* pszDocument;
        std::string error;
    } cases[] = {
        {"colour-table file missing", "GM4150", true, kPostScript, "Cannot load ColorTable File 'L_GM4150'"},
        {"no colour table named", "GM1000NC", false, kPostScript, "The model data names no colour table"},
        {"no colour table named, no page", "GM1000NC", false, "%!PS-Adobe-3.0\n%%EOF\n",
         "The model data names no colour table"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        FilterInstall install;
        // The colour table is removed from the case's own install, so the model still names it but
        // loading it fails.
        if (c.bRemoveTable) {
            ASSERT_EQ(std::remove((orv::InstalledPath(orv::kModelDataDir) + "L_" + c.pszModel).c_str()), 0);
        }
        std::string ppd = FilterInstall::SamplePpd(c.pszModel);
        // GM1000NC is copied in from the model directory and the PPD is made from GM1000's with
        // the quoted data file name swapped.
        if (std::string(c.pszModel) == "GM1000NC") {
            const std::string model = std::string(c.pszModel) + ".pcsp";
            std::filesystem::copy_file(std::string(ORV_FILTER_MODEL_DIR) + model,
                                       orv::InstalledPath(orv::kModelDataDir) + model);
            ppd = install.PpdVariant("GM1000", nullptr, "\"GM1000.pcsp\"", ("\"" + model + "\"").c_str());
        }
        std::string input = install.root().WriteFile("job.ps", c.pszDocument);
        std::map<std::string, std::string> env = m_install.QueueEnv(ppd);
        // The run is pointed at the case's own install root, where the table was removed or the
        // model copied.
        env["ORVALEN_TEST_ROOT"] = install.root().path();
        FilterRun run = RunFilterProgram({"gdi-filter", "42", "alice", "report", "1", "", input}, env);
        EXPECT_EQ(run.iStatus, 1) << run.stderrText;
        std::vector<std::string> errors = LogLinesAt(run.stderrText, "ERROR: ");
        ASSERT_FALSE(errors.empty()) << run.stderrText;
        EXPECT_EQ(errors.front(), c.error) << run.stderrText;
        // The renderer failure must come before any job output; the third case shows this holds
        // even for a document with no page.
        EXPECT_EQ(run.stdoutBytes, "") << "no job was started";
    }
}

// Where the keep-alive sequence ESC "&&0S" fell in a decoded job. It is the printer's sheet
// control command with the value 0: a page opens with one, followed at once by its horizontal
// resolution, and ends with its page end command; every other sheet control is a keep-alive.
struct KeepAlivePlaces {
    // Each counter is a count of keep-alive sheet controls, except nPages, which counts page
    // openings.
    size_t nBetweenPages = 0;  // after a page's end and before the next page
    size_t nBeforeFirstPage = 0;
    size_t nAfterLastPage = 0;
    size_t nInsidePages = 0;
    size_t nPages = 0;
};

// Walks the events once: a sheet control directly followed by a horizontal resolution opens a
// page; any other sheet control is a keep-alive, counted inside the page while one is open,
// otherwise held as pending until the next page opening or the end of the stream decides where it
// fell. E.g. page end, sheet control, sheet control, page opening gives nBetweenPages 2.
KeepAlivePlaces FindKeepAlives(const orvdecode::DecodedStream& stream)
{
    using orvdecode::EventKind;
    const std::vector<orvdecode::StreamEvent>& events = stream.events;
    auto isCommand = [&](size_t i, const char* pszName) {
        return i < events.size() && events[i].kind == EventKind::Command && events[i].name == pszName;
    };
    KeepAlivePlaces places;
    bool bInPage = false;
    size_t nPending = 0;  // keep-alives since the last page's end
    for (size_t i = 0; i < events.size(); ++i) {
        // isCommand is false past the last event, so the look-ahead at the final event simply
        // fails instead of reading past the vector.
        if (isCommand(i, "sheet control") && isCommand(i + 1, "horizontal resolution")) {
            // A new page opening while the previous one had no page end counts one inside-page
            // fault for that page.
            if (bInPage) {
                ++places.nInsidePages;  // the page before never ended
            }
            (places.nPages == 0 ? places.nBeforeFirstPage : places.nBetweenPages) += nPending;
            nPending = 0;
            bInPage = true;
            ++places.nPages;
        } else if (isCommand(i, "sheet control")) {
            // A lone sheet control with any value other than 0 is flagged, since only value 0
            // counts as a keep-alive.
            EXPECT_EQ(events[i].value, 0) << "at offset " << events[i].offset;
            ++(bInPage ? places.nInsidePages : nPending);
        } else if (isCommand(i, "page end, ink planes")) {
            bInPage = false;
        }
    }
    (places.nPages == 0 ? places.nBeforeFirstPage : places.nAfterLastPage) += nPending;
    return places;
}

TEST_F(FilterEntry, KeepAliveGoesOutWhileTheNextPageIsSlowAndNeverInsideAPage)
{
    // The model's keep-alive comes after one idle second; Ghostscript takes three and a half seconds
    // over the second page before it hands it over.
    std::filesystem::copy_file(ORV_KEEPALIVE_MODEL, orv::InstalledPath(orv::kModelDataDir) + "GM4150KA.pcsp");
    // The PPD names the keep-alive model in place of the regular GM4150 data.
    std::string ppd = m_install.PpdVariant("GM4150", nullptr, "GM4150.pcsp", "GM4150KA.pcsp");
    // busy adds its argument to realtime and spins until realtime passes that mark, so page 2 is
    // held for about 3500 ms before it is drawn, well past the model's one-second idle time.
    std::string input =
        m_install.root().WriteFile("slow.ps",
                                   "%!PS-Adobe-3.0\n%%Pages: 3\n%%EndComments\n"
                                   "/busy { realtime add { dup realtime le { exit } if } loop pop } bind def\n"
                                   "%%Page: 1 1\n72 72 200 200 rectfill showpage\n"
                                   "%%Page: 2 2\n3500 busy 72 300 200 200 rectfill showpage\n"
                                   "%%Page: 3 3\n300 300 100 100 rectfill showpage\n%%EOF\n");
    FilterRun run = RunFilterProgram({"gdi-filter", "42", "alice", "report", "1", "", input}, m_install.QueueEnv(ppd));
    ASSERT_EQ(run.iStatus, 0) << run.stderrText;
    orvdecode::DecodedStream stream =
        orvdecode::DecodeStream(reinterpret_cast<const uint8_t*>(run.stdoutBytes.data()), run.stdoutBytes.size());
    ASSERT_TRUE(stream.ok()) << stream.error->message;
    ASSERT_EQ(stream.pages.size(), 3u);
    KeepAlivePlaces places = FindKeepAlives(stream);
    EXPECT_EQ(places.nPages, 3u);
    // The pause before page 2 must have produced at least one keep-alive between pages 1 and 2.
    EXPECT_GE(places.nBetweenPages, 1u) << "the idle output between the pages was kept alive";
    EXPECT_EQ(places.nBeforeFirstPage, 0u) << "nothing before the job's first output";
    EXPECT_EQ(places.nInsidePages, 0u);
    // Page 3 follows at once and the job ends after it, so no keep-alive should come after its
    // page end.
    EXPECT_EQ(places.nAfterLastPage, 0u) << "the job ended at once after its last page";
}

}  // namespace
