/*
 * Shared helpers for the custom paper tests: a small PPD as text, edits of that text, a paper
 * record carrying just a name, checks of a written PPD through cupstestppd and libcups, and a
 * switch to a decimal-comma locale. When an edit's anchor is missing, the helper fails the calling
 * test and returns the text unchanged, so the test goes on and shows its later mismatches too.
 * Each libcups helper opens the file, copies what it needs and closes it before returning.
 */
#include "gui/custompaper/CustomPaperTestSupport.h"

#include <clocale>
#include <cstdlib>
#include <cstring>

#include <gtest/gtest.h>

#include "support/RealCups.h"
#include "support/WholeFile.h"

namespace orvtest {

// Each of the four paper groups defaults to A4. The %% ID= numbers give Letter id 1 and A4 id 9,
// so tests pass 9 as the model's default paper. Letter is 612 x 792 points and A4 595 x 842, each
// with an imageable area 12 points in, e.g. 612 - 12 = 600.
std::string SmallPpd()
{
    return "*PPD-Adobe: \"4.3\"\n"
           "*FormatVersion: \"4.3\"\n"
           "*FileVersion: \"1.0\"\n"
           "*LanguageVersion: English\n"
           "*LanguageEncoding: ISOLatin1\n"
           "*PCFileName: \"TESTQ.PPD\"\n"
           "*Manufacturer: \"Orvalen\"\n"
           "*Product: \"(Test Queue)\"\n"
           "*ModelName: \"Test Queue\"\n"
           "*ShortNickName: \"Test Queue\"\n"
           "*NickName: \"Test Queue\"\n"
           "*PSVersion: \"(3010.000) 0\"\n"
           "*UIConstraints: *InputSlot Manual *PageSize Letter\n"
           "\n"
           "*OpenUI *InputSlot/Paper Source: PickOne\n"
           "*DefaultInputSlot: Auto\n"
           "*InputSlot Auto/Auto Select: \"%% ID=7\"\n"
           "*InputSlot Manual/Manual Feed: \"%% ID=4\"\n"
           "*CloseUI: *InputSlot\n"
           "\n"
           "*OpenUI *PageSize/Page Size: PickOne\n"
           "*OrderDependency: 10 AnySetup *PageSize\n"
           "*DefaultPageSize: A4\n"
           "*PageSize Letter/Letter (8.5 x 11 in): \"<</PageSize[612 792]/ImagingBBox null>>setpagedevice %% ID=1\"\n"
           "*PageSize A4/A4 (210 x 297 mm): \"<</PageSize[595 842]/ImagingBBox null>>setpagedevice %% ID=9\"\n"
           "*CloseUI: *PageSize\n"
           "\n"
           "*OpenUI *PageRegion: PickOne\n"
           "*OrderDependency: 10 AnySetup *PageRegion\n"
           "*DefaultPageRegion: A4\n"
           "*PageRegion Letter/Letter (8.5 x 11 in): \"<</PageSize[612 792]/ImagingBBox null>>setpagedevice %% ID=1\"\n"
           "*PageRegion A4/A4 (210 x 297 mm): \"<</PageSize[595 842]/ImagingBBox null>>setpagedevice %% ID=9\"\n"
           "*CloseUI: *PageRegion\n"
           "\n"
           "*DefaultImageableArea: A4\n"
           "*ImageableArea Letter/Letter (8.5 x 11 in): \"12 12 600 780\"\n"
           "*ImageableArea A4/A4 (210 x 297 mm): \"12 12 583 830\"\n"
           "*DefaultPaperDimension: A4\n"
           "*PaperDimension Letter/Letter (8.5 x 11 in): \"612 792\"\n"
           "*PaperDimension A4/A4 (210 x 297 mm): \"595 842\"\n"
           "*% End of the test queue's PPD\n";
}

// A carriage return goes before every line feed, so "a\nb\n" becomes "a\r\nb\r\n". Text that
// already ends its lines in CR LF would get a second carriage return: "a\r\n" gives "a\r\r\n".
std::string WithCrLf(const std::string& text)
{
    std::string out;
    for (const char c : text) {
        if (c == '\n') {
            out += '\r';
        }
        out += c;
    }
    return out;
}

std::string Replaced(const std::string& text, const std::string& what, const std::string& with)
{
    const size_t at = text.find(what);
    // EXPECT is used here because ASSERT cannot be used in a function returning a string; the test
    // is marked failed and carries on.
    EXPECT_NE(std::string::npos, at) << "no \"" << what << "\" in the fixture";
    if (at == std::string::npos) {
        return text;
    }
    return text.substr(0, at) + with + text.substr(at + what.size());
}

std::string InsertedBefore(const std::string& text, const std::string& before, const std::string& line)
{
    // Searching for a newline before the anchor matches only at the start of a line after the
    // first, and at + 1 is that line's start. With "a\nb\n", before "b" and line "x\n", at is 1
    // and the result is "a\nx\nb\n". The inserted line must bring its own newline.
    const size_t at = text.find("\n" + before);
    EXPECT_NE(std::string::npos, at) << "no line \"" << before << "\" in the fixture";
    if (at == std::string::npos) {
        return text;
    }
    return text.substr(0, at + 1) + line + text.substr(at + 1);
}

tagCUSTOMPAPER PaperNamed(const std::string& name)
{
    // The record is zero-initialised, and strncpy copies at most one byte less than the field. The
    // last byte therefore stays zero, and a longer name is cut.
    tagCUSTOMPAPER paper{};
    std::strncpy(paper.szName, name.c_str(), sizeof paper.szName - 1);
    return paper;
}

std::string CupstestppdFailure(const std::string& path, bool* ran)
{
    *ran = false;
#ifdef ORV_CUPSTESTPPD
    *ran = true;
    // The build fixes the path of cupstestppd. -I filters skips the filter checks, and 2>&1 sends
    // its messages into the pipe.
    const std::string command = std::string("'") + ORV_CUPSTESTPPD + "' -I filters '" + path + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return "cupstestppd could not be started";
    }
    std::string output;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
        output.append(buffer, n);
    }
    const int status = pclose(pipe);
    // A zero exit status means the file passes. Otherwise the result is the output, or a fixed
    // text when cupstestppd wrote nothing.
    return status == 0 ? std::string() : output.empty() ? std::string("cupstestppd failed") : output;
#else
    (void)path;
    // Without cupstestppd the result is "" and *ran stays false, so a test comparing with ""
    // passes.
    return std::string();
#endif
}

std::string LibcupsChoiceText(const std::string& path, const char* option, const char* keyword, bool* found)
{
    *found = false;
    tagCUPSFUNC& cups = RealCups();
    // ppdOpenFile is checked for null first, so when libcups was not loaded the result is "" with
    // *found false.
    ppd_file_t* ppd = cups.ppdOpenFile != nullptr ? cups.ppdOpenFile(path.c_str()) : nullptr;
    if (ppd == nullptr) {
        return std::string();
    }
    std::string text;
    ppd_option_t* pageOption = cups.ppdFindOption(ppd, option);
    ppd_choice_t* choice = pageOption != nullptr ? cups.ppdFindChoice(pageOption, keyword) : nullptr;
    if (choice != nullptr) {
        *found = true;
        // The text is copied before ppdClose releases the file's data.
        text = choice->text;
    }
    cups.ppdClose(ppd);
    return text;
}

std::string LibcupsDefaultChoice(const std::string& path, const char* option)
{
    tagCUPSFUNC& cups = RealCups();
    ppd_file_t* ppd = cups.ppdOpenFile != nullptr ? cups.ppdOpenFile(path.c_str()) : nullptr;
    if (ppd == nullptr) {
        return std::string();
    }
    ppd_option_t* found = cups.ppdFindOption(ppd, option);
    const std::string choice = found != nullptr ? found->defchoice : "";
    cups.ppdClose(ppd);
    return choice;
}

// Points are millimetres / 25.4 x 72, rounded: 100 mm is 283.46 and 150 mm is 425.20, giving 283
// 425. The imageable area is 12 points in from each side: 271 = 283 - 12 and 413 = 425 - 12. In
// inches, 100 / 25.4 = 3.94 and 150 / 25.4 = 5.91.
const char* const kLabelLines[4] = {
    "*PageSize userpaper457/Label 100.0 x 150.0 mm: \"<</PageSize[283 425]/ImagingBBox null>>setpagedevice %% "
    "ID=457\"\n",
    "*PageRegion userpaper457/Label 100.0 x 150.0 mm: \"<</PageSize[283 425]/ImagingBBox null>>setpagedevice %% "
    "ID=457\"\n",
    "*ImageableArea userpaper457/Label 100.0 x 150.0 mm: \"12 12 271 413\"\n",
    "*PaperDimension userpaper457/Label 3.94 x 5.91 in: \"283 425\"\n",
};

DecimalCommaLocale::DecimalCommaLocale()
{
#ifdef ORV_DECIMAL_COMMA_LOCALE_DIR
    // The name setlocale returns is copied, since a later setlocale call may overwrite it.
    if (const char* old = std::setlocale(LC_ALL, nullptr)) {
        m_old = old;
    }
    // LOCPATH points the lookup at the locale directory the build names, for this one setlocale
    // call only. m_active records whether the switch took effect.
    setenv("LOCPATH", ORV_DECIMAL_COMMA_LOCALE_DIR, 1);
    m_active = std::setlocale(LC_ALL, "decimal-comma") != nullptr;
    unsetenv("LOCPATH");
#endif
}

DecimalCommaLocale::~DecimalCommaLocale()
{
    // The locale is put back only when this object changed it; with no saved name, the C locale is
    // used.
    if (m_active) {
        std::setlocale(LC_ALL, m_old.empty() ? "C" : m_old.c_str());
    }
}

}  // namespace orvtest
