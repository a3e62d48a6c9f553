/*
 * Runs a private cupsd for the end-to-end tests and drives it through CUPS client programs and
 * libcups. Start installs the build into a staging root under the scratch directory. StartCupsd
 * then launches cupsd through a shell script on a loopback port, and tries again when that port
 * turns out to be taken. Restart and Stop use the same script; m_started records whether a daemon
 * is running, and the destructor stops it. lpadmin and lp run through Client, which adds the
 * scheduler's environment, while job states come over the socket and JobOutput, ErrorLog and
 * JobLog read files under the cupsd directory.
 */
#include "e2e/PrivateScheduler.h"

#include "core/InstallPaths.h"
#include "support/WholeFile.h"

#include <arpa/inet.h>
#include <cups/cups.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <regex>
#include <sstream>
#include <thread>

namespace orve2e {

// Unknown, and any value the switch does not name, fall through to "unknown".
const char* JobStateName(JobState state)
{
    switch (state) {
    // clang-format off
    case JobState::Pending: return "pending";
    case JobState::Held: return "held";
    case JobState::Processing: return "processing";
    case JobState::Stopped: return "stopped";
    case JobState::Canceled: return "canceled";
    case JobState::Aborted: return "aborted";
    case JobState::Completed: return "completed";
    case JobState::Unknown: break;
        // clang-format on
    }
    return "unknown";
}

PrivateScheduler::~PrivateScheduler()
{
    // Stop acts only after a successful start, so destroying a scheduler that never started runs
    // no script.
    Stop();
}

namespace {

// A loopback port nobody listens on right now (the kernel's choice for an unbound socket).
int FreeLoopbackPort()
{
    // Binding to port 0 makes the kernel pick a free port. Closing the socket frees the port
    // again, so another program can still take it before cupsd binds it. Returns 0 on any failure.
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) {
        return 0;
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        port = ntohs(address.sin_port);
    }
    close(fd);
    return port;
}

}  // namespace

bool PrivateScheduler::Start(std::string* error)
{
    // Uses a default SchedulerSetup: no system-group administration and no shared server root.
    return Start(SchedulerSetup(), error);
}

bool PrivateScheduler::Start(const SchedulerSetup& setup, std::string* error)
{
    // Stored first because StartCupsd and ClientEnvironment read it later.
    m_setup = setup;
    // cupsd runs filters as the CUPS user when started as root, and the tests run the installed
    // programs as other users too: the tree must be reachable by everyone, as an installed
    // package is.
    chmod(m_scratch.path().c_str(), 0755);
    m_root = m_scratch / "root";
    m_cupsdDir = m_scratch / "cupsd";
    // The package as an administrator installs it (umask 022: every level readable and
    // traversable, the modes the install sets itself aside), then the programs' twins that find it
    // under the staging root.
    const mode_t umaskBefore = umask(022);
    const RunResult install = Run({ORV_CMAKE_COMMAND, "--install", ORV_BUILD_DIR}, {"DESTDIR=" + m_root});
    // Restores the test process's own umask as soon as the install is done.
    umask(umaskBefore);
    if (install.status != 0) {
        *error = "cmake --install failed:\n" + install.output;
        return false;
    }
    // A second install of one component into the same DESTDIR adds the test twins on top of the
    // package.
    const RunResult twins =
        Run({ORV_CMAKE_COMMAND, "--install", ORV_BUILD_DIR, "--component", "orv-test-root"}, {"DESTDIR=" + m_root});
    if (twins.status != 0) {
        *error = "cmake --install --component orv-test-root failed:\n" + twins.output;
        return false;
    }
    // The machine's temporary directory, where the programs make their own shared levels and
    // the custom paper dialog writes its PPD: writable by all, sticky, as /tmp is.
    const std::string tmp = m_root + orv::kTmpDir;
    // mkdir's mode is reduced by the umask (01777 becomes 01755 under 022), so the chmod
    // afterwards sets the full mode. EEXIST is accepted so that an existing directory is reused.
    if (mkdir(tmp.c_str(), 01777) != 0 && errno != EEXIST) {
        *error = "cannot make " + tmp;
        return false;
    }
    chmod(tmp.c_str(), 01777);
    return StartCupsd(false, error);
}

bool PrivateScheduler::StartCupsd(bool restrictedAdministration, std::string* error)
{
    // Up to 5 attempts. A new port is picked only when m_loopbackPort is 0, so Restart keeps the
    // earlier port and the URIs it gave the queues.
    for (int attempt = 0; attempt < 5; ++attempt) {
        if (m_loopbackPort == 0) {
            m_loopbackPort = FreeLoopbackPort();
        }
        const RunResult started =
            Run({"bash", ORV_SOURCE_DIR "/scripts/private-cupsd.sh", "start", m_cupsdDir, m_root, ORV_CUPS_FILTER_DIR},
                {"ORV_CUPSD_LOOPBACK_PORT=" + std::to_string(m_loopbackPort),
                 std::string("ORV_CUPSD_ADMIN=") + (restrictedAdministration            ? "restricted"
                                                    : m_setup.systemGroupAdministration ? "system"
                                                                                        : "")});
        if (started.status != 0) {
            *error = "private cupsd did not start:\n" + started.output;
            return false;
        }
        // Set before the log check so that the Stop below really stops this daemon.
        m_started = true;
        // Another program may have taken the port between the choice and cupsd's start; the
        // queues' URIs would then lead to it.
        if (ErrorLog().find("Unable to open listen socket") == std::string::npos) {
            return true;
        }
        Stop();
        // The old log is removed, so the next attempt's check does not find this attempt's
        // failure.
        std::remove((m_cupsdDir + "/log/error_log").c_str());
        m_loopbackPort = 0;
    }
    *error = "private cupsd found no free loopback port";
    return false;
}

bool PrivateScheduler::Restart(bool restrictedAdministration, std::string* error)
{
    Stop();
    return StartCupsd(restrictedAdministration, error);
}

void PrivateScheduler::Stop()
{
    if (m_started) {
        Run({"bash", ORV_SOURCE_DIR "/scripts/private-cupsd.sh", "stop", m_cupsdDir});
        m_started = false;
    }
}

std::string PrivateScheduler::InstalledPpd(const std::string& name) const
{
    // The PPD's path inside the staging root, under the configured PPD directory.
    return m_root + ORV_CUPS_PPD_DIR "/" + name;
}

std::vector<std::string> PrivateScheduler::ClientEnvironment() const
{
    // Every client gets the socket as CUPS_SERVER; CUPS_SERVERROOT is added only for a shared
    // server root.
    std::vector<std::string> environment = {"CUPS_SERVER=" + Socket()};
    if (m_setup.sharedServerRoot) {
        environment.push_back("CUPS_SERVERROOT=" + ServerRoot());
    }
    return environment;
}

RunResult PrivateScheduler::Client(const std::vector<std::string>& argv) const
{
    return Run(argv, ClientEnvironment());
}

bool PrivateScheduler::AddQueue(const std::string& name, const std::string& ppdOrModel, const std::string& device,
                                const std::vector<std::string>& options, std::string* error) const
{
    // An empty device gives the capture URI "orvcapture:" plus the output directory.
    std::vector<std::string> argv = {"lpadmin", "-p", name,
                                     "-E",      "-v", device.empty() ? "orvcapture:" + OutputDir() : device};
    if (!ppdOrModel.empty()) {
        // A value starting with '/' is taken as a PPD file (-P), anything else as a model name
        // (-m).
        argv.push_back(ppdOrModel[0] == '/' ? "-P" : "-m");
        argv.push_back(ppdOrModel);
    }
    for (const std::string& option : options) {
        argv.push_back("-o");
        argv.push_back(option);
    }
    const RunResult result = Client(argv);
    // lpadmin warns that drivers are deprecated; only its status tells.
    if (result.status != 0) {
        *error = "lpadmin: " + result.output;
        return false;
    }
    return true;
}

int PrivateScheduler::Submit(const std::string& queue, const std::string& file, const std::vector<std::string>& options,
                             std::string* error, const std::string& title) const
{
    std::vector<std::string> argv = {"lp", "-d", queue};
    if (!title.empty()) {
        argv.push_back("-t");
        argv.push_back(title);
    }
    for (const std::string& option : options) {
        argv.push_back("-o");
        argv.push_back(option);
    }
    argv.push_back(file);
    const RunResult result = Client(argv);
    std::smatch match;
    // The greedy [^ ]+ makes the id the digits after the last hyphen: "request id is my-queue-17"
    // gives 17.
    static const std::regex requestId("request id is [^ ]+-([0-9]+)");
    if (result.status != 0 || !std::regex_search(result.output, match, requestId)) {
        *error = "lp: " + result.output;
        return 0;
    }
    return std::stoi(match[1]);
}

JobState PrivateScheduler::GetJobState(int job) const
{
    // Connects with the socket path as host and port 0, never encrypted, with a 30 s timeout.
    http_t* http = httpConnect2(Socket().c_str(), 0, nullptr, AF_UNSPEC, HTTP_ENCRYPTION_NEVER, 1, 30000, nullptr);
    if (http == nullptr) {
        return JobState::Unknown;
    }
    cups_job_t* jobs = nullptr;
    // CUPS_WHICHJOBS_ALL includes ended jobs, so a completed job is still found. A job missing
    // from the list stays Unknown.
    const int count = cupsGetJobs2(http, &jobs, nullptr, 0, CUPS_WHICHJOBS_ALL);
    JobState state = JobState::Unknown;
    for (int i = 0; i < count; ++i) {
        if (jobs[i].id == job) {
            // The cast is direct because the enum uses the scheduler's IPP job-state numbers.
            state = static_cast<JobState>(jobs[i].state);
        }
    }
    cupsFreeJobs(count, jobs);
    httpClose(http);
    return state;
}

JobState PrivateScheduler::WaitForJob(int job, int timeoutSeconds) const
{
    // Polls every 100 ms. A timeout of 0 returns Unknown without asking the scheduler.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    JobState state = JobState::Unknown;
    while (std::chrono::steady_clock::now() < deadline) {
        state = GetJobState(job);
        if (state == JobState::Completed || state == JobState::Aborted || state == JobState::Canceled ||
            state == JobState::Stopped) {
            // The capture device renames its file when it is done; the state can come first.
            if (state == JobState::Completed) {
                const std::string output = OutputDir() + "/job-" + std::to_string(job) + ".prn";
                // Waits at most 50 x 20 ms = 1 s for the .prn file, and returns Completed even if
                // the file never appears.
                for (int i = 0; i < 50 && access(output.c_str(), F_OK) != 0; ++i) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                }
            }
            return state;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    // On timeout, the last state seen.
    return state;
}

std::string PrivateScheduler::JobOutput(int job) const
{
    return orvtest::ReadWholeFile(OutputDir() + "/job-" + std::to_string(job) + ".prn");
}

std::string PrivateScheduler::ErrorLog() const
{
    return orvtest::ReadWholeFile(m_cupsdDir + "/log/error_log");
}

std::vector<std::string> PrivateScheduler::JobLog(int job) const
{
    std::vector<std::string> lines;
    std::istringstream log(ErrorLog());
    // The closing bracket keeps job 1 from matching lines of job 12.
    const std::string tag = "[Job " + std::to_string(job) + "]";
    std::string line;
    while (std::getline(log, line)) {
        if (line.find(tag) != std::string::npos) {
            lines.push_back(line);
        }
    }
    return lines;
}

}  // namespace orve2e
