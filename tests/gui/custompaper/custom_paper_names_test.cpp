// Names of custom papers as every CUPS client reads them: written in the character set the PPD
// declares, with what the translation-string grammar would decode escaped, so that libcups shows
// exactly what the user typed; within the bytes every reader keeps of a choice text; refused when
// the PPD cannot carry them. The program's own reader reads them as libcups does, and its remover
// removes every paper the reader lists.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "gui/custompaper/CustomPaperTestSupport.h"
#include "support/ScratchDir.h"
#include "support/WholeFile.h"

namespace {

using orvtest::PaperNamed;
using orvtest::Replaced;

// The fixture with the encoding line given ("" for none).
std::string PpdDeclaring(const std::string& encoding)
{
    const std::string line = "*LanguageEncoding: ISOLatin1\n";
    return Replaced(orvtest::SmallPpd(), line, encoding.empty() ? "" : "*LanguageEncoding: " + encoding + "\n");
}

std::string Repeated(const std::string& piece, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i) {
        text += piece;
    }
    return text;
}

// A 100 x 150 mm paper: its longest size text is " 100.0 x 150.0 mm", 17 bytes, which leaves 62
// of the 79 bytes every reader keeps of a choice text for the name.
constexpr int kRoom = 79 - 17;

struct NameCase {
    const char* what;
    const char* encoding;  // the PPD's "*LanguageEncoding:" value, "" for none
    std::string name;      // as typed, UTF-8
};

const NameCase kCarried[] = {
    {"a name in ISO-8859-1", "ISOLatin1", "\xC3\x89tiquette \xC3\xA0 C\xC3\xB4t\xC3\xA9"},
    {"a PPD without an encoding line reads as ISO-8859-1", "", "\xC3\x89tiquette"},
    {"\"<\" that would start a hex string", "ISOLatin1", "Lab <1 in"},
    {"a size in angle brackets", "ISOLatin1", "Box <2 x 3>"},
    {"hex digits that would be a line break", "ISOLatin1", "A<0A2A>B"},
    // libcups drops every ">" that follows a hex substring's end.
    {"\">\" right after \"<\"", "ISOLatin1", "Label <>\"wide\""},
    {"\">\"s right after \"<\"", "UTF-8", "a<>>>b> c>"},
    {"at the limit, escaped \">\"s", "ISOLatin1", "<" + Repeated(">", kRoom / 4 - 1) + std::string(kRoom % 4, 'n')},
    {"Japanese in a UTF-8 PPD", "UTF-8", "\xE3\x83\xA9\xE3\x83\x99\xE3\x83\xAB <\xE5\xA4\xA7>"},
    {"at the limit, ASCII", "ISOLatin1", std::string(kRoom, 'n')},
    // Two bytes each in UTF-8, which is what libcups keeps.
    {"at the limit, ISO-8859-1", "ISOLatin1", Repeated("\xC3\xA9", kRoom / 2)},
    // Four bytes each as written.
    {"at the limit, escaped", "ISOLatin1", Repeated("<", kRoom / 4) + std::string(kRoom % 4, 'n')},
    {"at the limit, Japanese", "UTF-8", Repeated("\xE3\x83\xA9", kRoom / 3) + std::string(kRoom % 3, 'n')},
};

TEST(CustomPaperNames, ReadBackThroughLibcupsExactlyAsTyped)
{
    for (const NameCase& c : kCarried) {
        SCOPED_TRACE(c.what);
        orvtest::ScratchDir dir;
        const std::string original = PpdDeclaring(c.encoding);
        const std::string path = dir.WriteFile("q.ppd", original);
        const tagCUSTOMPAPER paper = PaperNamed(c.name);
        ASSERT_EQ(1, AddCustomPaperToPpd(path.c_str(), "userpaper457", &paper, 457, 1, 100.0, 150.0));

        bool found = false;
        EXPECT_EQ(c.name + " 100.0 x 150.0 mm", orvtest::LibcupsChoiceText(path, "PageSize", "userpaper457", &found));
        EXPECT_TRUE(found);
        EXPECT_EQ(c.name + " 100.0 x 150.0 mm", orvtest::LibcupsChoiceText(path, "PageRegion", "userpaper457", &found));
        int count = 0;
        tagCUSTOMPAPER* read = ReadCustomPapersFromPpd(path.c_str(), &count);
        ASSERT_EQ(1, count);
        EXPECT_EQ(c.name, read[0].szName);
        if (c.encoding[0] != '\0') {  // cupstestppd requires the line
            bool ran = false;
            EXPECT_EQ("", orvtest::CupstestppdFailure(path, &ran));
        }

        ASSERT_EQ(1, RemoveCustomPaperFromPpd(path.c_str(), read[0].szKeyword, &read[0]));
        EXPECT_EQ(original, orvtest::ReadWholeFile(path));
        std::free(read);
    }
}

TEST(CustomPaperNames, WhatThePpdCannotCarryIsRefusedAndTheFileLeftAlone)
{
    const NameCase refused[] = {
        {"Japanese in an ISO-8859-1 PPD", "ISOLatin1", "\xE3\x83\xA9\xE3\x83\x99\xE3\x83\xAB"},
        {"a euro sign in an ISO-8859-1 PPD", "ISOLatin1", "Price \xE2\x82\xAC"},
        {"ISO-8859-1 in a PPD of another character set", "WindowsANSI", "\xC3\x89tiquette"},
        {"Japanese in a Shift-JIS PPD, whose bytes the program does not write", "JIS83-RKSJ",
         "\xE3\x83\xA9\xE3\x83\x99\xE3\x83\xAB"},
        {"bytes that are no UTF-8", "UTF-8", "\xC3("},
        {"one byte over the limit, ASCII", "ISOLatin1", std::string(kRoom + 1, 'n')},
        {"one byte over the limit, ISO-8859-1", "ISOLatin1", Repeated("\xC3\xA9", kRoom / 2) + "n"},
        {"one byte over the limit, escaped", "ISOLatin1", Repeated("<", kRoom / 4) + std::string(kRoom % 4 + 1, 'n')},
    };
    for (const NameCase& c : refused) {
        SCOPED_TRACE(c.what);
        orvtest::ScratchDir dir;
        const std::string original = PpdDeclaring(c.encoding);
        const std::string path = dir.WriteFile("q.ppd", original);
        const tagCUSTOMPAPER paper = PaperNamed(c.name);
        EXPECT_EQ(0, AddCustomPaperToPpd(path.c_str(), "userpaper457", &paper, 457, 1, 100.0, 150.0));
        EXPECT_EQ(original, orvtest::ReadWholeFile(path));
    }
    // ASCII goes into a PPD of any character set.
    orvtest::ScratchDir dir;
    const std::string path = dir.WriteFile("q.ppd", PpdDeclaring("JIS83-RKSJ"));
    const tagCUSTOMPAPER label = PaperNamed("Label");
    EXPECT_EQ(1, AddCustomPaperToPpd(path.c_str(), "userpaper457", &label, 457, 1, 100.0, 150.0));
}

// The room a name has depends on the size written beside it, in both units: a 1000 x 2000 mm
// paper's " 1000.0 x 2000.0 mm" leaves 60 bytes, an 8.5 x 11 in paper's " 215.9 x 279.4 mm" 62.
TEST(CustomPaperNames, TheRoomFollowsTheLongestSizeText)
{
    struct Case {
        double width;
        double length;
        int room;
    };
    for (const Case& c : {Case{1000.0, 2000.0, 60}, Case{215.9, 279.4, 62}, Case{10.0, 20.0, 64}}) {
        SCOPED_TRACE(c.width);
        for (const int length : {c.room, c.room + 1}) {
            orvtest::ScratchDir dir;
            const std::string path = dir.WriteFile("q.ppd", orvtest::SmallPpd());
            const tagCUSTOMPAPER paper = PaperNamed(std::string(length, 'n'));
            EXPECT_EQ(length == c.room ? 1 : 0,
                      AddCustomPaperToPpd(path.c_str(), "userpaper457", &paper, 457, 0, c.width, c.length));
        }
    }
}

// Names written by hand in a PPD's translation strings read as libcups reads them.
TEST(CustomPaperNames, HandWrittenNamesReadAsLibcupsShowsThem)
{
    const char* const written[] = {
        "<C9>tiquette",  // a hex byte
        "<c9 e9>t",      // hex pairs end at the first byte that is no pair
        "A<4 B> C",      // an odd digit is dropped, the rest up to ">" too
        "<zz> and <",    // "<" without a hex digit is itself
        "Caf\xE9",       // an ISO-8859-1 byte
        "\x80 control",  // a byte of the C1 range
    };
    for (const char* name : written) {
        SCOPED_TRACE(name);
        orvtest::ScratchDir dir;
        const std::string line =
            std::string("*PageSize userpaper457/") + name +
            " 100.0 x 150.0 mm: \"<</PageSize[283 425]/ImagingBBox null>>setpagedevice %% ID=457\"\n";
        const std::string path =
            dir.WriteFile("q.ppd", orvtest::InsertedBefore(orvtest::SmallPpd(), "*CloseUI: *PageSize", line));
        bool found = false;
        const std::string shown = orvtest::LibcupsChoiceText(path, "PageSize", "userpaper457", &found);
        ASSERT_TRUE(found);
        int count = 0;
        tagCUSTOMPAPER* read = ReadCustomPapersFromPpd(path.c_str(), &count);
        ASSERT_EQ(1, count);
        EXPECT_EQ(shown, std::string(read[0].szName) + " 100.0 x 150.0 mm");
        std::free(read);
    }
    // A hex string that swallows the size leaves libcups a text without one: no custom paper.
    orvtest::ScratchDir dir;
    const std::string path =
        dir.WriteFile("q.ppd", orvtest::InsertedBefore(orvtest::SmallPpd(), "*CloseUI: *PageSize",
                                                       "*PageSize userpaper457/A<4 100.0 x 150.0 mm: \"%% ID=457\"\n"));
    bool found = false;
    EXPECT_EQ("A", orvtest::LibcupsChoiceText(path, "PageSize", "userpaper457", &found));
    int count = -1;
    EXPECT_EQ(nullptr, ReadCustomPapersFromPpd(path.c_str(), &count));
    EXPECT_EQ(0, count);
}

// Every paper the reader lists, Remove finds: lines written by hand in forms the program never
// writes are read and removed by the same rule, so deleting or editing such a paper cannot make
// the whole save fail.
TEST(RemoveCustomPaper, RemovesEveryPaperTheReaderLists)
{
    const std::string pageSizeCode = "\"<</PageSize[255 156]/ImagingBBox null>>setpagedevice %% ID=470\"";
    struct Case {
        const char* translation;
        std::string code;
    };
    const Case cases[] = {
        // clang-format off
        {"My Card 90.0 x 55.0 mm", "\"%% ID=470\""},  // no page-size code, a blank in the name
        {"Card\t90.0 x 55.0 mm", pageSizeCode},        // a tab before the size
        {"Card 90 x 55 mm", pageSizeCode},              // whole numbers
        {"Card 90.0  x  55.0 mm ", pageSizeCode},       // more blanks
        {"Card 90.0 x 55.0 millimetres", pageSizeCode}, // a unit word of its own
        {"Card 3.54 x 2.17 inches", pageSizeCode},
        // clang-format on
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.translation);
        const std::string choice = std::string("userpaper470/") + c.translation + ": ";
        std::string text =
            orvtest::InsertedBefore(orvtest::SmallPpd(), "*CloseUI: *PageSize", "*PageSize " + choice + c.code + "\n");
        text =
            orvtest::InsertedBefore(text, "*ImageableArea Letter", "*ImageableArea " + choice + "\"12 12 243 144\"\n");
        orvtest::ScratchDir dir;
        const std::string path = dir.WriteFile("q.ppd", text);
        int count = 0;
        tagCUSTOMPAPER* read = ReadCustomPapersFromPpd(path.c_str(), &count);
        ASSERT_EQ(1, count);
        EXPECT_EQ(1, RemoveCustomPaperFromPpd(path.c_str(), read[0].szKeyword, &read[0]));
        EXPECT_EQ(orvtest::SmallPpd(), orvtest::ReadWholeFile(path));
        std::free(read);
    }
}

}  // namespace
