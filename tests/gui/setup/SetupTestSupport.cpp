/*
 * Stands in for the CUPS scheduler in the settings program's tests and builds a scratch install
 * tree for them. FakeCups creates the single shared FakeSystem and copies the real libcups table,
 * then points three of its entries at the fake functions. Those functions reach that state only
 * through g_system. cupsGetDests and cupsFreeDests are built from the real option calls, and each
 * PPD request copies the destination's PPD to a new numbered file so the tests can count how many
 * copies callers left behind. InstallTree fills its data directory with the sample models and
 * writes a shell companion that logs its arguments and exits with a chosen status.
 */
#include "gui/setup/SetupTestSupport.h"

#include "core/InstallPaths.h"
#include "support/RealCups.h"
#include "support/WholeFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>

namespace setuptest {

namespace {

// The counters and the delay are atomic, so a PPD request still running on another thread can
// update and read them.
struct FakeSystem {
    std::vector<FakeDest> dests;
    std::atomic<int> ppdRequests{0};
    std::atomic<int> destRequests{0};
    std::atomic<int> ppdDelayMs{0};
    // Every path FakeGetPPD handed out, in order; its size names the next copy, so one fake system
    // never reuses a name.
    std::vector<std::string> copies;
    orvtest::ScratchDir copyDir;
};

// The fake functions are plain function pointers with no context argument, so this global is their
// only way to reach the state; null means no fake system, and they answer as if there were
// nothing.
FakeSystem* g_system = nullptr;

// Sets *dests to null and returns 0 when there is no system or no destination. A destRequests
// count is taken only while a system exists.
int FakeGetDests(cups_dest_t** dests)
{
    *dests = nullptr;
    if (g_system != nullptr) {
        ++g_system->destRequests;
    }
    if (g_system == nullptr || g_system->dests.empty()) {
        return 0;
    }
    const size_t n = g_system->dests.size();
    // calloc zeroes each entry, so num_options and options start at 0 and null, as cupsAddOption
    // expects for a new list.
    auto* array = static_cast<cups_dest_t*>(calloc(n, sizeof(cups_dest_t)));
    for (size_t i = 0; i < n; ++i) {
        array[i].name = strdup(g_system->dests[i].name.c_str());
        for (const auto& [option, value] : g_system->dests[i].options) {
            // cupsAddOption returns the new count, which is stored back each time so the list
            // grows one option at a time.
            array[i].num_options = orvtest::RealCups().cupsAddOption(option.c_str(), value.c_str(),
                                                                     array[i].num_options, &array[i].options);
        }
    }
    *dests = array;
    return static_cast<int>(n);
}

// Undoes FakeGetDests: it frees each strdup'd name, then the options with the real
// cupsFreeOptions, then the array.
void FakeFreeDests(int count, cups_dest_t* dests)
{
    for (int i = 0; i < count && dests != nullptr; ++i) {
        free(dests[i].name);
        orvtest::RealCups().cupsFreeOptions(dests[i].num_options, dests[i].options);
    }
    free(dests);
}

const char* FakeGetPPD(const char* name)
{
    // The result stays valid only until the next call, because answer is static and gets
    // overwritten.
    static std::string answer;
    if (g_system == nullptr || name == nullptr) {
        return nullptr;
    }
    ++g_system->ppdRequests;
    if (g_system->ppdDelayMs > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(g_system->ppdDelayMs.load()));
    }
    for (const FakeDest& dest : g_system->dests) {
        if (dest.name != name || dest.ppdPath.empty()) {
            continue;
        }
        // The n-th copy handed out is named from the current count, for example the third one is
        // "copy2.ppd" in copyDir.
        answer = g_system->copyDir / ("copy" + std::to_string(g_system->copies.size()) + ".ppd");
        // The caller gets a separate file, so removing it leaves the source PPD in place.
        std::filesystem::copy_file(dest.ppdPath, answer, std::filesystem::copy_options::overwrite_existing);
        g_system->copies.push_back(answer);
        return answer.c_str();
    }
    return nullptr;
}

}  // namespace

FakeCups::FakeCups(std::vector<FakeDest> dests)
{
    // Only one fake system may exist at a time, because every fake function shares g_system.
    if (g_system != nullptr) {
        throw std::logic_error("one fake CUPS system at a time");
    }
    g_system = new FakeSystem();
    g_system->dests = std::move(dests);
    m_table = orvtest::RealCups();
    // A null handle means libcups did not load; the table is then left unbound, and tests can
    // check for that.
    if (m_table.handle != nullptr) {
        m_table.cupsGetDests = &FakeGetDests;
        m_table.cupsFreeDests = &FakeFreeDests;
        m_table.cupsGetPPD = &FakeGetPPD;
    }
}

FakeCups::~FakeCups()
{
    // Clearing the pointer lets the next FakeCups be made.
    delete g_system;
    g_system = nullptr;
}

int FakeCups::PpdRequests() const
{
    return g_system->ppdRequests;
}

int FakeCups::DestRequests() const
{
    return g_system->destRequests;
}

int FakeCups::PpdCopiesLeft() const
{
    int left = 0;
    for (const std::string& copy : g_system->copies) {
        // Counts only recorded copies that still exist, so a caller that removed each one gives 0.
        left += access(copy.c_str(), F_OK) == 0 ? 1 : 0;
    }
    return left;
}

void FakeCups::SetPpdDelayMs(int ms)
{
    g_system->ppdDelayMs = ms;
}

void FakeCups::SetPpd(const std::string& name, const std::string& ppdPath)
{
    // Every destination with the name changes, so instances that share a name all follow.
    for (FakeDest& dest : g_system->dests) {
        if (dest.name == name) {
            dest.ppdPath = ppdPath;
        }
    }
}

std::string WriteSamplePpd(const orvtest::ScratchDir& dir, const std::string& model, const std::string& fileName,
                           const std::string& utilityLines)
{
    const std::string source = orvtest::ReadWholeFile(std::string(ORV_SAMPLE_PPD_DIR) + model + ".ppd");
    const std::string line = "*OrvalenAttr Utility: \"OrvUtility\"\n";
    std::string text = source;
    // Only the first exact occurrence is replaced; passing "" as utilityLines removes the line.
    const size_t at = text.find(line);
    if (at == std::string::npos) {
        throw std::runtime_error("the sample PPD has no utility line");
    }
    text.replace(at, line.size(), utilityLines);
    return dir.WriteFile(fileName, text);
}

// m_dir is declared before m_root, so the scratch directory exists before the install root is
// pointed at it.
InstallTree::InstallTree() : m_root(m_dir.path()), m_logname("LOGNAME", "tester"), m_user("USER", "tester")
{
    const std::string data = DataDir();
    std::filesystem::create_directories(data);
    for (const char* model : {"GC7350", "GM4150", "GM1000"}) {
        std::filesystem::copy_file(std::string(ORV_SAMPLE_MODEL_DIR) + model + ".pcsp", data + model + ".pcsp");
    }
    const std::string companion = orv::InstalledPath(orv::kCompanionProgram);
    const std::string script =
        "#!/bin/sh\n"
        "for a in \"$0\" \"$@\"; do printf '%s\\n' \"$a\"; done > '" +
        CompanionLog() +
        "'\n"
        "status=0\n"
        "[ -f '" +
        CompanionStatusFile() + "' ] && status=$(cat '" + CompanionStatusFile() +
        "')\n"
        "exit $status\n";
    // This strips the root and its slash, for example turning "<root>/x/prog" into "x/prog",
    // because WriteFile takes a path relative to the scratch dir.
    const std::string path = m_dir.WriteFile(companion.substr(m_dir.path().size() + 1), script);
    // The file must be executable to run as the companion.
    chmod(path.c_str(), 0755);
}

std::string InstallTree::DataDir() const
{
    return orv::InstalledPath(orv::kModelDataDir);
}

std::string InstallTree::ConfDir() const
{
    return orv::InstalledPath(orv::kConfDir) + "tester";
}

std::vector<std::string> InstallTree::CompanionArgs() const
{
    std::vector<std::string> args;
    // If the log file is missing, the stream fails at once and the list comes back empty.
    std::ifstream in(CompanionLog());
    for (std::string line; std::getline(in, line);) {
        args.push_back(line);
    }
    return args;
}

void InstallTree::SetCompanionStatus(int status) const
{
    // This is the same file CompanionStatusFile names, and the script reads it on each run.
    m_dir.WriteFile("companion.status", std::to_string(status) + "\n");
}

}  // namespace setuptest
