// The whole-file check a program runs once when it loads a queue's model data: whole files pass
// whatever they lack, and damage anywhere (header, section table, one section) is caught.
#include "ModelTestSupport.h"

#include "core/model/SpcWholeImage.h"

#include <gtest/gtest.h>

using namespace modeltest;

namespace {

void SetSizeWord(Bytes& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i) {
        b[at + i] = static_cast<uint8_t>(v >> (8 * i));
    }
}

TEST(SpcWholeImage, TheSampleModelsAndWholeFixturesAreWhole)
{
    for (const char* name : {"GM4150", "GC7350", "GM1000"}) {
        EXPECT_TRUE(SpcImageIsWhole(Load(ReadSample(name)).get())) << name;
    }
    for (const char* name : {"sample", "lists", "empty-lists", "entry-below-file-size", "printerinfo-papers"}) {
        EXPECT_TRUE(SpcImageIsWhole(LoadFixture(name).get())) << name;
    }
}

TEST(SpcWholeImage, DamagedFixturesAreNotWhole)
{
    struct Case {
        const char* fixture;
        const char* damage;
    };
    const Case cases[] = {
        {"bad-magic", "header magic"},
        {"version-311", "header version below the known ones"},
        {"version-317", "header version above the known ones"},
        {"size-word-past-end", "file cut short, header size kept"},
        {"table-outside", "section table past the file"},
        {"entry-at-file-size", "table entries at and past the file's end"},
        {"counts-past-section", "list counts past their sections"},
        {"unterminated-string", "a string that runs to the file's end"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(SpcImageIsWhole(LoadFixture(c.fixture).get())) << c.fixture << ": " << c.damage;
    }
    EXPECT_FALSE(SpcImageIsWhole(nullptr));
}

uint32_t Word(const Bytes& b, size_t at)
{
    return static_cast<uint32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24);
}

// File offset of a capability's section in a sample, from its section table.
size_t SectionOf(const Bytes& b, int capId)
{
    return Word(b, Word(b, 12) + 4 * static_cast<size_t>(capId - 1));
}

// Damage that keeps every read inside the file, so that every query still answers: only the
// frame's own sizes, offsets, counts and lengths, held against each other, show it. Each case
// changes the whole monochrome sample in one place, laid out as the header and table say.
TEST(SpcWholeImage, FrameThatDisagreesWithItselfIsNotWhole)
{
    const Bytes whole = ReadSample("GM4150");
    ASSERT_TRUE(SpcImageIsWhole(Load(whole).get()));
    const size_t tableStart = Word(whole, 12);
    const size_t tableEnd = Word(whole, 8);
    const size_t names = SectionOf(whole, 7);     // colour-table names: count, 24-byte records
    const size_t strings = SectionOf(whole, 14);  // L, "ORVGDI", L2, "GDI"
    const size_t pjl = SectionOf(whole, 65);      // job-header items
    ASSERT_NE(names * strings * pjl, 0u);
    struct Case {
        const char* damage;
        void (*patch)(Bytes& b, size_t at);
        size_t at;
    };
    const Case cases[] = {
        {"bytes behind the file size the header gives", [](Bytes& b, size_t) { b.insert(b.end(), 4, 0); }, 0},
        {"section table starting inside the header",
         [](Bytes& b, size_t at) {
             SetSizeWord(b, 12, 40);
             (void)at;
         },
         0},
        {"section table ending inside an entry",
         [](Bytes& b, size_t at) { SetSizeWord(b, 8, static_cast<uint32_t>(at - 2)); }, tableEnd},
        {"table entry into the header", [](Bytes& b, size_t at) { SetSizeWord(b, at, 20); }, tableStart + 4 * 23},
        {"table entry into the table", [](Bytes& b, size_t at) { SetSizeWord(b, at, Word(b, 12) + 8); },
         tableStart + 4 * 23},
        {"list count one too high, into the next section",
         [](Bytes& b, size_t at) { SetSizeWord(b, at, Word(b, at) + 1); }, names},
        {"first string longer than its length word", [](Bytes& b, size_t at) { SetSizeWord(b, at, 3); }, strings},
        {"second string longer than its length word",
         [](Bytes& b, size_t at) { SetSizeWord(b, at + 4 + Word(b, at), 2); }, strings},
        {"job-header text length word raised by a word",
         [](Bytes& b, size_t at) { SetSizeWord(b, at + 12 + 20 + 4, Word(b, at + 12 + 20 + 4) + 4); }, pjl},
    };
    for (const Case& c : cases) {
        Bytes damaged = whole;
        c.patch(damaged, c.at);
        EXPECT_FALSE(SpcImageIsWhole(Load(damaged).get())) << c.damage;
    }
}

// Every cut of a sample, with the header's size word made to agree so that only the sections are
// short: a cut inside the section bytes is caught wherever it falls.
TEST(SpcWholeImage, EveryCutOfTheMonochromeSampleIsCaught)
{
    const Bytes whole = ReadSample("GM4150");
    ASSERT_TRUE(SpcImageIsWhole(Load(whole).get()));
    size_t missed = 0;
    size_t firstMissed = 0;
    for (size_t length = 1; length < whole.size(); ++length) {
        Bytes cut(whole.begin(), whole.begin() + length);
        EXPECT_FALSE(SpcImageIsWhole(Load(cut).get())) << "cut to " << length << ", header as it was";
        if (length >= 8) {
            SetSizeWord(cut, 4, static_cast<uint32_t>(length));
            if (SpcImageIsWhole(Load(cut).get())) {
                firstMissed = missed++ == 0 ? length : firstMissed;
            }
        }
    }
    EXPECT_EQ(missed, 0u) << "first missed cut: " << firstMissed;
}

}  // namespace
