/*
 * Starts the installed printer-setup program as the given user, under a 90-second timeout, with
 * the driving GTK module and its steps passed through the environment, then reads back the log the
 * module wrote. The log file is made writable for that user beforehand. The module is copied into
 * the scratch tree so the user can load it. Messages and StepFailed then work only on the log text
 * kept in the session.
 */
#include "e2e/SetupSession.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <sstream>

#include "core/InstallPaths.h"
#include "support/LocalAccount.h"
#include "support/WholeFile.h"

// The driving module, when the settings program is built.
#ifndef ORV_SETUP_DRIVER_MODULE
#define ORV_SETUP_DRIVER_MODULE ""
#endif

namespace orve2e {

std::vector<std::string> SetupSession::Messages() const
{
    std::vector<std::string> messages;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);) {
        // Only lines that begin with the prefix count; its 9 characters are cut, so "message:
        // Saved" gives "Saved".
        if (line.rfind("message: ", 0) == 0) {
            messages.push_back(line.substr(9));
        }
    }
    return messages;
}

bool SetupSession::StepFailed() const
{
    // Looks for the markers the driver appends to a step it could not do; "not found" also matches
    // "(not found)".
    return log.find("not found") != std::string::npos || log.find("(no such") != std::string::npos ||
           log.find("(not done)") != std::string::npos || log.find("(no dialog)") != std::string::npos;
}

SetupSession RunSetupAs(const PrivateScheduler& scheduler, const SetupUser& user, const std::string& display,
                        const std::string& steps, const std::string& logName, const std::string& messageShots)
{
    const std::string program = scheduler.Root() + orv::kUserProgramDir + "printer-setup";
    const std::string log = scheduler.ScratchPath(logName);
    // Removing first keeps an earlier run's lines out. Then an empty file is made and opened to
    // every user with chmod, since fopen's mode is cut by the umask.
    std::remove(log.c_str());
    // The user's program appends to the log: made here, writable by it.
    std::FILE* made = std::fopen(log.c_str(), "w");
    if (made != nullptr) {
        std::fclose(made);
    }
    chmod(log.c_str(), 0666);
    // The driving module as a copy in the scheduler's scratch tree: the user may not reach the
    // build tree (a checkout in a private directory).
    std::string module = ORV_SETUP_DRIVER_MODULE;
    if (!module.empty()) {
        const std::string copy = scheduler.ScratchPath("setup-driver/liborvsetupdriver.so");
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(copy).parent_path(), ec);
        // With skip_existing the copy is made once per scratch tree, and copy errors are left in
        // ec unchecked.
        std::filesystem::copy_file(module, copy, std::filesystem::copy_options::skip_existing, ec);
        chmod(copy.c_str(), 0755);
        module = copy;
    }
    std::vector<std::string> environment = scheduler.ClientEnvironment();
    environment.insert(environment.end(),
                       {"ORVALEN_TEST_ROOT=" + scheduler.Root(), "DISPLAY=" + display, "GTK_MODULES=" + module,
                        "LANG=C", "LOGNAME=" + user.name, "USER=" + user.name, "HOME=" + user.home,
                        "ORV_SETUP_DRIVE=" + steps, "ORV_SETUP_DRIVE_LOG=" + log});
    if (!messageShots.empty()) {
        environment.push_back("ORV_SETUP_DRIVE_MESSAGE_SHOTS=" + messageShots);
    }
    SetupSession session;
    // When the 90 seconds run out, the status is that of timeout (124), not of the program.
    session.result = Run(orvtest::AsUser(user.name, {"timeout", "90", program}), environment);
    session.log = orvtest::ReadWholeFile(log);
    return session;
}

}  // namespace orve2e
