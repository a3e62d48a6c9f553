// The package's companion program: stores a queue's PPD option defaults (-S) or installs a
// rewritten PPD carrying the user's custom paper sizes (-C) in the CUPS scheduler, for the
// settings program, which never writes an installed PPD itself. Exit status 0 on success; on any
// failure a message on standard error, the queue as it was, and a status that says what kind of
// failure it was (CompanionExitStatus.h): 3 the scheduler did not answer, 4 administrative rights
// are missing, 5 the scheduler refused the request, 6 the scheduler answered that it failed,
// 2 a wrong command line, 1 anything else.
#include <cstdio>
#include <string>

#include "platform/companion/CompanionArgs.h"
#include "platform/companion/CompanionRun.h"

int main(int argc, char** argv)
{
    using namespace orvcompanion;
    CompanionRequest request;
    std::string error;
    if (!ParseCompanionArgs(argc, argv, &request, &error)) {
        std::fprintf(stderr, "L_QW7RMTEKB: %s\n%s", error.c_str(), CompanionUsage());
        return kExitUsage;
    }
    CompanionExitStatus status = kExitFailed;
    switch (request.mode) {
    case Mode::Help:
        std::fputs(CompanionUsage(), stdout);
        return kExitSucceeded;
    case Mode::StoreDefaults:
        status = StoreDefaults(request, &error);
        break;
    case Mode::InstallPpd:
        status = InstallPpd(request, &error);
        break;
    }
    if (status != kExitSucceeded) {
        std::fprintf(stderr, "L_QW7RMTEKB: %s\n", error.c_str());
    }
    return status;
}
