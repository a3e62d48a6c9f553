#include "gui/widgets/UiTextLookup.h"

#include "gui/widgets/BuiltinTables.h"
#include "gui/widgets/PrintfConversions.h"
#include "gui/widgets/RctFile.h"

#include <cstdio>
#include <set>
#include <string>
#include <tuple>

namespace {

// Whether the refusal of this text for this key was not reported yet. Texts are looked up again
// at every refresh of a page; the diagnostic says once what was refused. A different text for the
// same key (another model's file) is reported once as well. Main thread only.
bool FirstRefusal(WORD wSection, WORD wID, const char* pszText)
{
    static std::set<std::tuple<WORD, WORD, std::string>> s_reported;
    return s_reported.emplace(wSection, wID, pszText).second;
}

}  // namespace

const char* LookupUiText(const CRctFile* pModelFile, const CRctFile* pCommonFile, WORD wSection, WORD wID)
{
    const char* pszBuiltin = GetBuiltinString(wSection, wID);
    for (const CRctFile* pFile : {pModelFile, pCommonFile}) {
        if (pFile == nullptr) {
            continue;
        }
        const char* pszText = pFile->GetString(wSection, wID);
        if (pszText == nullptr) {
            continue;
        }
        if (orv::SamePrintfConversions(pszText, pszBuiltin)) {
            return pszText;
        }
        if (FirstRefusal(wSection, wID, pszText)) {
            std::printf(
                "LoadString (%u, %u): resource text \"%s\" has other printf conversions than the "
                "program's; not used\n",
                static_cast<unsigned>(wSection), static_cast<unsigned>(wID), pszText);
        }
    }
    return pszBuiltin;
}
