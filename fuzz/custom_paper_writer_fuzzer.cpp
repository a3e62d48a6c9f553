// The custom-paper writer: any text as the paper a user asks for, one field a line (keyword, name,
// id, unit, width, length; numbers as the C library reads them), added to the colour sample's PPD
// that already holds a millimetre and an inch paper. What the writer accepts must read back the
// same through the reader: the same keyword, name, id and unit, each size within half a step of
// what is written (0.1 mm, or 0.01 inch for an inch paper), after the papers that were there. Removing
// it must give the file back byte for byte.
#include "core/printerinfo/MMInch.h"
#include "gui/custompaper/CustomPaperPpd.h"
#include "tests/support/WholeFile.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

void WriteAll(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

const std::string& ScratchPath()
{
    static const std::string path = "/tmp/orv-custom-paper-writer-" + std::to_string(getpid()) + ".ppd";
    return path;
}

struct FreeDeleter {
    void operator()(void* pv) const { std::free(pv); }
};

std::vector<tagCUSTOMPAPER> ReadPapers()
{
    int count = 0;
    std::unique_ptr<tagCUSTOMPAPER, FreeDeleter> papers(ReadCustomPapersFromPpd(ScratchPath().c_str(), &count));
    return std::vector<tagCUSTOMPAPER>(papers.get(), papers.get() + (papers ? count : 0));
}

tagCUSTOMPAPER Paper(const char* pszName)
{
    tagCUSTOMPAPER paper{};
    std::snprintf(paper.szName, sizeof paper.szName, "%s", pszName);
    return paper;
}

// The sample PPD with a millimetre and an inch paper of its own, made once.
const std::string& BasePpd()
{
    static const std::string base = [] {
        WriteAll(ScratchPath(), orvtest::ReadWholeFile(ORV_SAMPLE_PPD_DIR "/GC7350.ppd"));
        const tagCUSTOMPAPER label = Paper("Label 62 mm");
        const tagCUSTOMPAPER card = Paper("Index Card");
        if (AddCustomPaperToPpd(ScratchPath().c_str(), "userpaper457", &label, 457, 1, 62.0, 100.0) == 0 ||
            AddCustomPaperToPpd(ScratchPath().c_str(), "userpaper458", &card, 458, 0, 127.0, 203.2) == 0)
            std::abort();  // the sample PPD has every place a paper goes
        return orvtest::ReadWholeFile(ScratchPath());
    }();
    return base;
}

bool SameSize(double read, double asked, int unit)
{
    const double halfStep = unit == 0 ? 0.005 * kMillimetresPerInch : 0.05;
    return std::fabs(read - asked) <= halfStep + 1e-6;
}

bool SamePaper(const tagCUSTOMPAPER& a, const tagCUSTOMPAPER& b)
{
    return std::strcmp(a.szKeyword, b.szKeyword) == 0 && std::strcmp(a.szName, b.szName) == 0 && a.nID == b.nID &&
           a.nUnit == b.nUnit && a.dWidth == b.dWidth && a.dLength == b.dLength;
}

[[noreturn]] void Mismatch(const char* pszWhat)
{
    std::fprintf(stderr, "custom paper written but %s\n", pszWhat);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<std::string> fields;
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (size_t start = 0; fields.size() < 6;) {
        const size_t end = text.find('\n', start);
        fields.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    fields.resize(6);
    const std::string& keyword = fields[0];
    const tagCUSTOMPAPER asked = Paper(fields[1].c_str());
    const int id = static_cast<int>(std::strtol(fields[2].c_str(), nullptr, 10));
    const int unit = static_cast<int>(std::strtol(fields[3].c_str(), nullptr, 10));
    const double width = std::strtod(fields[4].c_str(), nullptr);
    const double length = std::strtod(fields[5].c_str(), nullptr);

    const std::string& base = BasePpd();
    WriteAll(ScratchPath(), base);
    const std::vector<tagCUSTOMPAPER> before = ReadPapers();
    const WORD added = AddCustomPaperToPpd(ScratchPath().c_str(), keyword.c_str(), &asked, id, unit, width, length);
    const std::string written = orvtest::ReadWholeFile(ScratchPath());
    if (added == 0) {
        unlink(ScratchPath().c_str());
        if (written != base)
            Mismatch("refused, and the file changed");
        return 0;
    }

    const std::vector<tagCUSTOMPAPER> after = ReadPapers();
    if (after.size() != before.size() + 1)
        Mismatch("not read back as one more paper");
    for (size_t i = 0; i < before.size(); ++i)
        if (!SamePaper(before[i], after[i]))
            Mismatch("the papers before it read back otherwise");
    const tagCUSTOMPAPER& paper = after.back();
    if (std::strcmp(keyword.c_str(), paper.szKeyword) != 0 || std::strcmp(asked.szName, paper.szName) != 0 ||
        paper.nID != id || (paper.nUnit == 0) != (unit == 0) || !SameSize(paper.dWidth, width, unit) ||
        !SameSize(paper.dLength, length, unit))
        Mismatch("read back otherwise");

    if (RemoveCustomPaperFromPpd(ScratchPath().c_str(), keyword.c_str(), &asked) == 0)
        Mismatch("not removed");
    const std::string removed = orvtest::ReadWholeFile(ScratchPath());
    unlink(ScratchPath().c_str());
    if (removed != base)
        Mismatch("removing it did not give the file back");
    return 0;
}
