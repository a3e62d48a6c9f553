/*
 * Parses the companion's command line in one pass over argv. It records whether a mode, a queue
 * and a PPD have been seen, so a repeat fails at once, and checks how they combine after every
 * argument is read. A value either follows its letter in the same argument or is the next
 * argument, taken through TakeValue, which moves the shared index on. The first problem found
 * leaves a message in *error and returns false.
 */
#include "platform/companion/CompanionArgs.h"

#include <cstring>

namespace orvcompanion {

namespace {

constexpr size_t kMaxQueueName = 127;

// The value of an option letter: the rest of the argument, or the next argument.
bool TakeValue(int argc, const char* const* argv, int* i, std::string* value, std::string* error)
{
    const char* arg = argv[*i];
    // "-pq1" gives "q1" from the same argument. A bare "-p" takes argv[i+1] and moves *i past it,
    // so the loop does not read that value again as an option.
    if (arg[2] != '\0') {
        *value = arg + 2;
        return true;
    }
    if (*i + 1 >= argc) {
        *error = std::string("\"") + arg + "\" needs a value";
        return false;
    }
    *value = argv[++*i];
    return true;
}

}  // namespace

bool IsQueueName(const std::string& name)
{
    if (name.empty() || name.size() > kMaxQueueName) {
        return false;
    }
    for (const char c : name) {
        const unsigned char u = static_cast<unsigned char>(c);
        // The range test runs first, so strchr never gets a NUL, which it would match at the set's
        // own terminator. Bytes of 0x80 and above pass.
        if (u <= 0x20 || u == 0x7F || std::strchr("/\\?'\"#", c) != nullptr) {
            return false;
        }
    }
    return true;
}

const char* CompanionUsage()
{
    return "usage: L_QW7RMTEKB -S -p<queue> -o<keyword>=<choice> ...\n"
           "       L_QW7RMTEKB -C -p<queue> -c<PPD file>\n"
           "  -S  make the choices the defaults of the queue's PPD; -ocopies=<n>,\n"
           "      -oorientation-requested=<3..6> and -oCollate=<choice> also become the\n"
           "      queue's job defaults\n"
           "  -C  make the PPD file the queue's PPD\n";
}

bool ParseCompanionArgs(int argc, const char* const* argv, CompanionRequest* request, std::string* error)
{
    *request = CompanionRequest{};
    bool haveMode = false;
    bool haveQueue = false;
    bool havePpd = false;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        // Help wins wherever it stands: the request goes back to its default, whose mode is Help,
        // anything stored from earlier arguments is dropped and later arguments are not read.
        if (std::strcmp(arg, "-h") == 0 || std::strcmp(arg, "--help") == 0) {
            *request = CompanionRequest{};
            return true;
        }
        // A lone "-" or any word that does not start with '-' is refused.
        if (arg[0] != '-' || arg[1] == '\0') {
            *error = std::string("unexpected argument \"") + arg + "\"";
            return false;
        }
        switch (arg[1]) {
        case 'S':
        case 'C':
            // -S and -C take nothing after the letter, so "-Sx" is reported as unknown rather than
            // read as a mode.
            if (arg[2] != '\0') {
                *error = std::string("unknown option \"") + arg + "\"";
                return false;
            }
            if (haveMode) {
                *error = "give exactly one of -S and -C";
                return false;
            }
            haveMode = true;
            request->mode = arg[1] == 'S' ? Mode::StoreDefaults : Mode::InstallPpd;
            break;
        case 'p':
            if (haveQueue) {
                *error = "give one queue";
                return false;
            }
            if (!TakeValue(argc, argv, &i, &request->queue, error)) {
                return false;
            }
            haveQueue = true;
            break;
        case 'c':
            if (havePpd) {
                *error = "give one PPD file";
                return false;
            }
            if (!TakeValue(argc, argv, &i, &request->ppdPath, error)) {
                return false;
            }
            havePpd = true;
            break;
        case 'o': {
            std::string option;
            if (!TakeValue(argc, argv, &i, &option, error)) {
                return false;
            }
            const size_t equals = option.find('=');
            // The first '=' must split a nonempty keyword from a nonempty choice: "=a", "copies"
            // and "copies=" all fail, while "a=b=c" gives keyword "a" and choice "b=c".
            if (equals == 0 || equals == std::string::npos || equals + 1 == option.size()) {
                *error = "\"-o" + option + "\" is not <keyword>=<choice>";
                return false;
            }
            // A keyword given twice is kept twice, in the order given.
            request->defaults.emplace_back(option.substr(0, equals), option.substr(equals + 1));
            break;
        }
        default:
            *error = std::string("unknown option \"") + arg + "\"";
            return false;
        }
    }
    if (!haveMode) {
        *error = "give one of -S and -C";
        return false;
    }
    if (!haveQueue) {
        *error = "no queue given (-p<queue>)";
        return false;
    }
    // Checked after the loop, so an empty value such as -p "" fails here too.
    if (!IsQueueName(request->queue)) {
        *error = "\"" + request->queue + "\" is not a queue name";
        return false;
    }
    if (request->mode == Mode::StoreDefaults && havePpd) {
        *error = "-c goes with -C, not with -S";
        return false;
    }
    if (request->mode == Mode::InstallPpd && !request->defaults.empty()) {
        *error = "-o goes with -S, not with -C";
        return false;
    }
    // An empty path, as from -c "", counts as no PPD given.
    if (request->mode == Mode::InstallPpd && (!havePpd || request->ppdPath.empty())) {
        *error = "no PPD file given (-c<path>)";
        return false;
    }
    return true;
}

}  // namespace orvcompanion
