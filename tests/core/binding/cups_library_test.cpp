/*
 * Tests binding libcups into a tagCUPSFUNC table, from the real library and from fakes that each
 * lack certain entries. When a file-set or array-set entry is missing, that whole set is expected
 * to come from the my_ fallbacks, while every other slot still comes from the library. A missing
 * ppdLocalize or cupsLangDefault is filled by a fallback. A missing ppdFindNextAttr or
 * cupsGetDests makes the bind fail. The tests also cover candidate order, unbinding and rebinding
 * a bound table.
 */
#include "core/binding/CupsFallbacks.h"
#include "core/binding/CupsLibrary.h"

#include "core/binding/BindingTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <string>

namespace {

using orvtest::CountEmptySlots;
using orvtest::IsAllZero;
using orvtest::ScopedCups;
using orvtest::Symbol;

// True only when every file-set slot holds the matching fallback's address.
bool FileSetIsFallback(const tagCUPSFUNC& t)
{
    return t.cupsTempFile2 == &my_cupsTempFile2 && t.cupsFileClose == &my_cupsFileClose &&
           t.cupsFileGetLine == &my_cupsFileGetLine && t.cupsFileOpen == &my_cupsFileOpen &&
           t.cupsFileOpenFd == &my_cupsFileOpenFd && t.cupsFileStdin == &my_cupsFileStdin &&
           t.cupsFileWrite == &my_cupsFileWrite && t.cupsFileTell == &my_cupsFileTell &&
           t.cupsFileRead == &my_cupsFileRead && t.cupsFileSeek == &my_cupsFileSeek &&
           t.cupsFileRewind == &my_cupsFileRewind;
}

bool ArraySetIsFallback(const tagCUPSFUNC& t)
{
    return t.cupsArrayAdd == &my_cupsArrayAdd && t.cupsArrayNew == &my_cupsArrayNew &&
           t.cupsArrayCount == &my_cupsArrayCount && t.cupsArrayFirst == &my_cupsArrayFirst &&
           t.cupsArrayLast == &my_cupsArrayLast && t.cupsArrayIndex == &my_cupsArrayIndex;
}

// Compares each file-set slot with what dlsym finds in the bound handle. The parameterised test
// requires this to be the exact opposite of FileSetIsFallback, so a set is never part library and
// part fallback.
bool FileSetFromLibrary(const tagCUPSFUNC& t)
{
    void* h = t.handle;
    return reinterpret_cast<void*>(t.cupsTempFile2) == Symbol(h, "cupsTempFile2") &&
           reinterpret_cast<void*>(t.cupsFileClose) == Symbol(h, "cupsFileClose") &&
           reinterpret_cast<void*>(t.cupsFileGetLine) == Symbol(h, "cupsFileGetLine") &&
           reinterpret_cast<void*>(t.cupsFileOpen) == Symbol(h, "cupsFileOpen") &&
           reinterpret_cast<void*>(t.cupsFileOpenFd) == Symbol(h, "cupsFileOpenFd") &&
           reinterpret_cast<void*>(t.cupsFileStdin) == Symbol(h, "cupsFileStdin") &&
           reinterpret_cast<void*>(t.cupsFileWrite) == Symbol(h, "cupsFileWrite") &&
           reinterpret_cast<void*>(t.cupsFileTell) == Symbol(h, "cupsFileTell") &&
           reinterpret_cast<void*>(t.cupsFileRead) == Symbol(h, "cupsFileRead") &&
           reinterpret_cast<void*>(t.cupsFileSeek) == Symbol(h, "cupsFileSeek") &&
           reinterpret_cast<void*>(t.cupsFileRewind) == Symbol(h, "cupsFileRewind");
}

bool ArraySetFromLibrary(const tagCUPSFUNC& t)
{
    void* h = t.handle;
    return reinterpret_cast<void*>(t.cupsArrayAdd) == Symbol(h, "cupsArrayAdd") &&
           reinterpret_cast<void*>(t.cupsArrayNew) == Symbol(h, "cupsArrayNew") &&
           reinterpret_cast<void*>(t.cupsArrayCount) == Symbol(h, "cupsArrayCount") &&
           reinterpret_cast<void*>(t.cupsArrayFirst) == Symbol(h, "cupsArrayFirst") &&
           reinterpret_cast<void*>(t.cupsArrayLast) == Symbol(h, "cupsArrayLast") &&
           reinterpret_cast<void*>(t.cupsArrayIndex) == Symbol(h, "cupsArrayIndex");
}

TEST(CupsLibrary, RealLibcupsFillsEverySlotFromTheLibrary)
{
    orvtest::PinRealLibcups();
    ScopedCups cups;
    ASSERT_EQ(LoadCupsLibrary(&cups), 0);
    ASSERT_NE(cups.handle, nullptr);
    EXPECT_EQ(CountEmptySlots(cups), 0u);
    EXPECT_TRUE(FileSetFromLibrary(cups));
    EXPECT_TRUE(ArraySetFromLibrary(cups));
    // ppdLocalize, cupsLangDefault and ppdFindNextAttr lie outside the two sets and are checked
    // one by one.
    EXPECT_EQ(reinterpret_cast<void*>(cups.ppdLocalize), Symbol(cups.handle, "ppdLocalize"));
    EXPECT_EQ(reinterpret_cast<void*>(cups.cupsLangDefault), Symbol(cups.handle, "cupsLangDefault"));
    EXPECT_EQ(reinterpret_cast<void*>(cups.ppdFindNextAttr), Symbol(cups.handle, "ppdFindNextAttr"));
}

TEST(CupsLibrary, UnloadEmptiesTheTable)
{
    ScopedCups cups;
    // std::data on a braced list gives a pointer to a one-element list of candidate paths.
    ASSERT_EQ(LoadCupsLibraryFrom(&cups, std::data({ORV_FAKE_CUPS_FULL}), 1), 0);
    UnloadCupsLibrary(&cups);
    EXPECT_TRUE(IsAllZero(static_cast<tagCUPSFUNC&>(cups)));
    // Unloading closes the library as well as zeroing the table.
    EXPECT_FALSE(orvtest::IsLoaded(ORV_FAKE_CUPS_FULL));
}

TEST(CupsLibrary, UnloadIgnoresNullAndUnboundTables)
{
    UnloadCupsLibrary(nullptr);
    tagCUPSFUNC unbound{};
    // A slot is set but the handle is null, so unloading must leave the table exactly as it was
    // rather than zeroing it.
    unbound.cupsGetDests = reinterpret_cast<decltype(unbound.cupsGetDests)>(&my_cupsArrayCount);
    UnloadCupsLibrary(&unbound);  // no handle: left exactly as it is
    EXPECT_NE(unbound.cupsGetDests, nullptr);
}

// Which sets are replaced when the opened library lacks one entry.
struct MissingEntryCase {
    const char* library;
    const char* missing;
    bool fileSetFallback;
    bool arraySetFallback;
};

class CupsLibraryMissingEntry : public ::testing::TestWithParam<MissingEntryCase> {};

TEST_P(CupsLibraryMissingEntry, ReplacesOnlyTheSetOfTheMissingEntryAsAWhole)
{
    const MissingEntryCase& c = GetParam();
    ScopedCups cups;
    ASSERT_EQ(LoadCupsLibraryFrom(&cups, &c.library, 1), 0) << c.missing;
    // In every case no slot stays null, because a missing entry is filled from its set's
    // fallbacks.
    EXPECT_EQ(CountEmptySlots(cups), 0u);
    EXPECT_EQ(FileSetIsFallback(cups), c.fileSetFallback);
    EXPECT_EQ(FileSetFromLibrary(cups), !c.fileSetFallback);
    EXPECT_EQ(ArraySetIsFallback(cups), c.arraySetFallback);
    EXPECT_EQ(ArraySetFromLibrary(cups), !c.arraySetFallback);
    // Entries outside the replaced sets still come from the library.
    EXPECT_EQ(reinterpret_cast<void*>(cups.cupsGetDests), Symbol(cups.handle, "cupsGetDests"));
    EXPECT_EQ(reinterpret_cast<void*>(cups.ppdLocalize), Symbol(cups.handle, "ppdLocalize"));
}

// Three fakes: a complete one, one without cupsFileStdin (file set replaced) and one without
// cupsArrayIndex (array set replaced).
INSTANTIATE_TEST_SUITE_P(Fakes, CupsLibraryMissingEntry,
                         ::testing::Values(MissingEntryCase{ORV_FAKE_CUPS_FULL, "", false, false},
                                           MissingEntryCase{ORV_FAKE_CUPS_NO_FILE_STDIN, "cupsFileStdin", true, false},
                                           MissingEntryCase{ORV_FAKE_CUPS_NO_ARRAY_INDEX, "cupsArrayIndex", false,
                                                            true}),
                         [](const ::testing::TestParamInfo<MissingEntryCase>& info) {
                             // Names each instance "Complete" or "Without_" plus the missing
                             // entry, for example Without_cupsFileStdin.
                             return info.param.missing[0] == '\0' ? std::string("Complete")
                                                                  : std::string("Without_") + info.param.missing;
                         });

TEST(CupsLibrary, LibraryWithoutLocalizeAndLanguageBindsWithTheStandIns)
{
    ScopedCups cups;
    ASSERT_EQ(LoadCupsLibraryFrom(&cups, std::data({ORV_FAKE_CUPS_NO_LOCALIZE_LANG}), 1), 0);
    // The fallback for ppdLocalize answers 0 and the one for cupsLangDefault answers null.
    EXPECT_EQ(cups.ppdLocalize(nullptr), 0);
    EXPECT_EQ(cups.cupsLangDefault(), nullptr);
    EXPECT_EQ(CountEmptySlots(cups), 0u);

    // The same entries of a library that has them are the library's own (it answers 42).
    ScopedCups full;
    ASSERT_EQ(LoadCupsLibraryFrom(&full, std::data({ORV_FAKE_CUPS_FULL}), 1), 0);
    // The complete fake's ppdLocalize answers 42, so these slots hold the library's own entries.
    EXPECT_EQ(full.ppdLocalize(nullptr), 42);
    EXPECT_NE(full.cupsLangDefault(), nullptr);
}

TEST(CupsLibrary, LibraryWithoutARequiredEntryFailsWithTheTableZero)
{
    // Both fakes lack a required entry. The bind must fail with 1, leave the table zero and close
    // the fake again.
    for (const char* library : {ORV_FAKE_CUPS_NO_FIND_NEXT_ATTR, ORV_FAKE_CUPS_NO_GET_DESTS}) {
        ScopedCups cups;
        EXPECT_EQ(LoadCupsLibraryFrom(&cups, &library, 1), 1) << library;
        EXPECT_TRUE(IsAllZero(static_cast<tagCUPSFUNC&>(cups))) << library;
        EXPECT_FALSE(orvtest::IsLoaded(library)) << library;
    }
}

TEST(CupsLibrary, FirstLibraryThatOpensIsUsedEvenWhenItFails)
{
    // The first path does not exist and is skipped. The second opens but lacks ppdFindNextAttr,
    // and the search stops there with a failure, so the complete third library is never loaded.
    const char* candidates[] = {"/nonexistent/libcups.so", ORV_FAKE_CUPS_NO_FIND_NEXT_ATTR, ORV_FAKE_CUPS_FULL};
    ScopedCups cups;
    EXPECT_EQ(LoadCupsLibraryFrom(&cups, candidates, 3), 1);
    EXPECT_TRUE(IsAllZero(static_cast<tagCUPSFUNC&>(cups)));
    EXPECT_FALSE(orvtest::IsLoaded(ORV_FAKE_CUPS_FULL));
}

TEST(CupsLibrary, MissingCandidatesAreSkipped)
{
    // Both a nonexistent path and a null entry are skipped, and the third candidate binds.
    const char* candidates[] = {"/nonexistent/libcups.so", nullptr, ORV_FAKE_CUPS_FULL};
    ScopedCups cups;
    ASSERT_EQ(LoadCupsLibraryFrom(&cups, candidates, 3), 0);
    EXPECT_EQ(reinterpret_cast<void*>(cups.cupsGetDests), Symbol(cups.handle, "cupsGetDests"));
    EXPECT_TRUE(orvtest::IsLoaded(ORV_FAKE_CUPS_FULL));
}

TEST(CupsLibrary, NoCandidateOpensGivesOneAndAZeroTable)
{
    const char* candidates[] = {"/nonexistent/libcups.so", "/nonexistent/libcups.so.2"};
    ScopedCups cups;
    // A slot is filled before the failed bind, to show that failure zeroes the whole table and not
    // only what the bind itself wrote.
    cups.cupsGetDests = reinterpret_cast<decltype(cups.cupsGetDests)>(&my_cupsArrayCount);
    EXPECT_EQ(LoadCupsLibraryFrom(&cups, candidates, 2), 1);
    EXPECT_TRUE(IsAllZero(static_cast<tagCUPSFUNC&>(cups)));
    // An empty candidate list and a null table also answer 1.
    EXPECT_EQ(LoadCupsLibraryFrom(&cups, nullptr, 0), 1);
    EXPECT_EQ(LoadCupsLibraryFrom(nullptr, candidates, 2), 1);
}

TEST(CupsLibrary, BindingABoundTableReleasesTheLibraryItHeld)
{
    ScopedCups cups;
    ASSERT_EQ(LoadCupsLibraryFrom(&cups, std::data({ORV_FAKE_CUPS_NO_FILE_STDIN}), 1), 0);
    ASSERT_TRUE(orvtest::IsLoaded(ORV_FAKE_CUPS_NO_FILE_STDIN));
    ASSERT_EQ(LoadCupsLibraryFrom(&cups, std::data({ORV_FAKE_CUPS_FULL}), 1), 0);
    // Rebinding closes the library the table held before. The file set, a fallback under the first
    // fake, now comes from the complete one.
    EXPECT_FALSE(orvtest::IsLoaded(ORV_FAKE_CUPS_NO_FILE_STDIN));
    EXPECT_FALSE(FileSetIsFallback(cups));
}

}  // namespace
