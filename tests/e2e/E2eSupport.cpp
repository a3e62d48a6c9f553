/*
 * Shared helpers for end-to-end printing tests. One private scheduler per process is started
 * lazily with three sample queues. PrintAndWait uses it to submit a document, wait for the job,
 * and collect the output stream, decoded pages and log lines into a PrintedJob, whose methods then
 * query that record, mostly through the PJL lines taken from the decoded events. GetFilterStatus
 * prints one probe page per process to decide whether the filter works, and ExpectPagesMatch
 * compares each decoded page with a reference rendering.
 */
#include "e2e/E2eSupport.h"

#include <cups/cups.h>
#include <cups/ppd.h>
#include <pwd.h>
#include <unistd.h>

#include <bitset>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <regex>
#include <sstream>

#include "e2e/ProcessRun.h"
#include "support/WholeFile.h"
#include "tools/stream-decoder/lib/StreamDecoder.h"

// cupsGetPPD3 hands a client the queue's PPD as the settings program gets it; libcups marks its
// PPD functions deprecated.
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace orve2e {

namespace {

// tried makes starting the scheduler a one-time attempt: after a failure, error keeps the reason
// and later calls return null without retrying.
struct SchedulerState {
    std::unique_ptr<PrivateScheduler> scheduler;
    std::string error;
    bool tried = false;
};

SchedulerState& State()
{
    // A function-local static, built on first use and kept until the process exits, so every test
    // in the program shares one scheduler.
    static SchedulerState state;
    return state;
}

bool AddSampleQueues(PrivateScheduler& scheduler, std::string* error)
{
    // The && chain stops at the first queue that fails and leaves its reason in *error. The gcfile
    // device writes to a file in the output directory, which PrintAndWait reads for that queue.
    return scheduler.AddQueue("gc", scheduler.InstalledPpd("GC7350.ppd"), "",
                              {"OptionDuplexer=Installed", "OptionNumberTray=3"}, error) &&
           scheduler.AddQueue("gm", scheduler.InstalledPpd("GM4150.ppd"), "", {}, error) &&
           scheduler.AddQueue("gcfile", scheduler.InstalledPpd("GC7350.ppd"),
                              "file://" + scheduler.OutputDir() + "/gcfile.prn", {}, error);
}

}  // namespace

long Dots(const orvdecode::DecodedPage& page, int plane)
{
    long dots = 0;
    // A plane the page lacks counts as 0 dots.
    if (page.planes[plane]) {
        for (uint8_t byte : *page.planes[plane]) {
            // Each set bit is one printed dot: a byte with four bits set adds 4.
            dots += static_cast<long>(std::bitset<8>(byte).count());
        }
    }
    return dots;
}

bool FetchPpd(const PrivateScheduler& scheduler, const std::string& queue, const std::string& path)
{
    // cupsGetPPD3 goes to the printer's own host unless that is the server libcups is set to.
    cupsSetServer(scheduler.Socket().c_str());
    http_t* http =
        httpConnect2(scheduler.Socket().c_str(), 0, nullptr, AF_UNSPEC, HTTP_ENCRYPTION_NEVER, 1, 30000, nullptr);
    if (http == nullptr) {
        return false;
    }
    char buffer[1024];
    // cupsGetPPD3 writes to the file named in buffer when buffer is non-empty, so the path is
    // copied in; a path of 1024 bytes or more is cut short.
    snprintf(buffer, sizeof buffer, "%s", path.c_str());
    time_t modified = 0;
    const http_status_t status = cupsGetPPD3(http, queue.c_str(), &modified, buffer, sizeof buffer);
    httpClose(http);
    // Only HTTP_STATUS_OK counts as fetched.
    return status == HTTP_STATUS_OK;
}

std::string DefaultChoice(const PrivateScheduler& scheduler, const std::string& queue, const std::string& option)
{
    // lpoptions -l prints lines such as "PageSize/Media Size: Letter *A4". The option is matched
    // as the prefix "NAME/", and the word after the colon that starts with '*' is the default, so
    // that line gives "A4".
    const RunResult listed = Run({"lpoptions", "-p", queue, "-l"}, {"CUPS_SERVER=" + scheduler.LoopbackServer()});
    std::istringstream in(listed.output);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(option + "/", 0) != 0) {
            continue;
        }
        // Without a colon, find returns npos and npos + 1 wraps to 0, so the whole line is
        // searched.
        std::istringstream words(line.substr(line.find(':') + 1));
        for (std::string word; words >> word;) {
            // Stream extraction never yields an empty word, so word[0] exists.
            if (word[0] == '*') {
                return word.substr(1);
            }
        }
    }
    return std::string();
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> PrintedJob::PjlLines() const
{
    std::vector<std::string> lines;
    for (const orvdecode::StreamEvent& event : decoded.events) {
        if (event.kind == orvdecode::EventKind::PjlLine) {
            lines.push_back(event.text);
        }
    }
    return lines;
}

long PrintedJob::PjlNumber(const std::string& name, long fallback) const
{
    // The name goes into the pattern unescaped and must follow a space or the start of the line,
    // so "COPIES" does not match inside "NCOPIES"; the first matching line wins.
    const std::regex pattern("(^|[ ])" + name + "=([0-9]+)");
    for (const std::string& line : PjlLines()) {
        std::smatch match;
        if (std::regex_search(line, match, pattern)) {
            return std::stol(match[2]);
        }
    }
    return fallback;
}

long PrintedJob::PrintedPages() const
{
    // For example, 2 decoded pages with COPIES=3 and no QTY give 2 * 3 * 1 = 6.
    return static_cast<long>(decoded.pages.size()) * PjlNumber("COPIES", 1) * PjlNumber("QTY", 1);
}

bool PrintedJob::HasPjl(const std::string& text) const
{
    for (const std::string& line : PjlLines()) {
        if (line.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

bool PrintedJob::Logged(char level, const std::string& text) const
{
    for (const std::string& line : log) {
        // Each log line starts with its level letter, so only the first character is compared.
        if (!line.empty() && line[0] == level && line.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

std::string PrintedJob::Summary() const
{
    std::ostringstream out;
    out << "job " << id << " " << JobStateName(state) << ", " << stream.size() << " bytes, " << decoded.pages.size()
        << " page(s)";
    if (!submitError.empty()) {
        out << ", lp: " << submitError;
    }
    if (decoded.error) {
        out << ", stream fault at " << decoded.error->offset << ": " << decoded.error->message;
    }
    out << "\nPJL:";
    for (const std::string& line : PjlLines()) {
        out << " [" << line << "]";
    }
    out << "\nlog (errors and filter lines):\n";
    for (const std::string& line : log) {
        // Only lines starting with "E " or containing "(PID" are copied into the summary.
        if (line.rfind("E ", 0) == 0 || line.find("(PID") != std::string::npos) {
            out << "  " << line << "\n";
        }
    }
    return out.str();
}

PrivateScheduler* Scheduler(std::string* error)
{
    SchedulerState& state = State();
    if (!state.tried) {
        state.tried = true;
        auto scheduler = std::make_unique<PrivateScheduler>();
        if (scheduler->Start(&state.error) && AddSampleQueues(*scheduler, &state.error)) {
            state.scheduler = std::move(scheduler);
        }
    }
    // error is filled on every call while there is no scheduler, not only on the first.
    if (!state.scheduler && error != nullptr) {
        *error = state.error;
    }
    return state.scheduler.get();
}

PrintedJob PrintAndWait(const std::string& queue, const std::string& file, const std::vector<std::string>& options,
                        const std::string& title)
{
    PrintedJob job;
    PrivateScheduler* scheduler = Scheduler(&job.submitError);
    // On failure the job keeps id 0 and state Unknown, with the reason in submitError.
    if (scheduler == nullptr) {
        return job;
    }
    job.id = scheduler->Submit(queue, file, options, &job.submitError, title);
    // Submit returns 0 when the job was not accepted.
    if (job.id == 0) {
        return job;
    }
    job.state = scheduler->WaitForJob(job.id);
    // The gcfile queue prints to a file device, so its stream is read from that file; the other
    // queues' streams come from JobOutput.
    job.stream = queue == "gcfile" ? orvtest::ReadWholeFile(scheduler->OutputDir() + "/gcfile.prn")
                                   : scheduler->JobOutput(job.id);
    job.decoded = orvdecode::DecodeStream(reinterpret_cast<const uint8_t*>(job.stream.data()), job.stream.size());
    job.log = scheduler->JobLog(job.id);
    return job;
}

const FilterStatus& GetFilterStatus()
{
    // A lambda called at once initializes the static on the first call only; every later call
    // returns the same verdict.
    static const FilterStatus status = [] {
        FilterStatus s;
#ifndef ORV_HAVE_GDI_FILTER
        // Without the build flag, no scheduler is started at all.
        s.reason = "the build has no gdi-filter program";
        return s;
#else
        std::string error;
        if (Scheduler(&error) == nullptr) {
            s.reason = "no scheduler: " + error;
            return s;
        }
        // The probe is a one-page document printed to gcfile with default options.
        const PrintedJob probe = PrintAndWait("gcfile", Document("probe.ps"));
        s.prints = probe.state == JobState::Completed && probe.LooksPrinted();
        if (!s.prints) {
            s.reason = "a one-page document gave " + probe.Summary();
        }
        return s;
#endif
    }();
    return status;
}

std::string Document(const std::string& name)
{
    const std::string built = std::string(ORV_E2E_BUILT_DOCS) + "/" + name;
    // A document built by the build wins over one of the same name in the source tree; the source
    // path is returned even if it does not exist.
    if (std::filesystem::exists(built)) {
        return built;
    }
    return std::string(ORV_E2E_SOURCE_DOCS) + "/" + name;
}

std::string SubmittingUser()
{
    const passwd* user = getpwuid(getuid());
    // The result is empty when the real user id has no account.
    return user != nullptr ? user->pw_name : std::string();
}

void ExpectPagesMatch(const PrintedJob& job, const std::string& document, double paperWidth, double paperHeight)
{
    std::string error;
    const std::vector<ReferencePage> reference = RenderReference(document, &error);
    // A document that cannot be rendered stops the test, as does a malformed stream or a page
    // count that differs.
    ASSERT_FALSE(reference.empty()) << error;
    ASSERT_TRUE(job.decoded.ok()) << job.Summary();
    ASSERT_EQ(reference.size(), job.decoded.pages.size()) << job.Summary();
    for (size_t i = 0; i < reference.size(); ++i) {
        const orvdecode::DecodedPage& page = job.decoded.pages[i];
        SCOPED_TRACE("page " + std::to_string(i + 1));
        // The resolution is derived separately for each axis from the page's size in dots and the
        // paper's size in inches.
        const int dpiX = NearestDpi(page.width, paperWidth);
        const int dpiY = NearestDpi(page.height, paperHeight);
        // The printable area: at most the paper, and no more than about 1/4 inch short of it.
        EXPECT_LE(page.width / double(dpiX), paperWidth + 0.05);
        // The page may be up to 0.05 inch over and 0.5 inch under the paper on each axis: at 600
        // dpi on A4 width, 4962 dots (8.27 in) passes and 4650 dots (7.75 in) fails.
        EXPECT_GE(page.width / double(dpiX), paperWidth - 0.5);
        EXPECT_LE(page.height / double(dpiY), paperHeight + 0.05);
        EXPECT_GE(page.height / double(dpiY), paperHeight - 0.5);
        const PageMatch match = ComparePage(page, dpiX, dpiY, reference[i]);
        EXPECT_TRUE(IsGoodMatch(match)) << Describe(match);
    }
}

}  // namespace orve2e
