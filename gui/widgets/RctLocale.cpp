// Which locale directories a resource file is looked for in.
#include "gui/widgets/RctFile.h"

#include <cctype>
#include <cstring>

namespace {

// Pairs a two-letter language with the locale looked up for it when upper-casing the language does
// not give the right country.
struct LanguageExpansion {
    const char* pszLanguage;
    const char* pszLocale;
};

// Two-letter languages whose usual country is not the language's own letters upper-cased.
constexpr LanguageExpansion kExpansions[] = {
    {"cs", "cs_CZ"}, {"en", "en_US"}, {"ja", "ja_JP"}, {"sv", "sv_SE"}, {"zh", "zh_CN"},
};

// Letters and digits by the C locale's isalnum, or "_"; the cast to unsigned char keeps isalnum
// defined for bytes above 127.
bool IsLocaleCharacter(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

}  // namespace

void CRctFile::GetLocaleNames(std::string& strLocale, std::string& strLanguage) const
{
    const cups_lang_t* pLang = nullptr;
    // libcups is asked only when the table, its library handle and its function pointer are all
    // set; otherwise pLang stays NULL and the result is en_US.
    if (m_pCups != nullptr && m_pCups->handle != nullptr && m_pCups->cupsLangDefault != nullptr) {
        pLang = m_pCups->cupsLangDefault();
    }
    std::string name;
    if (pLang != nullptr) {
        // strnlen bounds the read by the field's size, so an unterminated language field is not
        // read past its end.
        name.assign(pLang->language, strnlen(pLang->language, sizeof pLang->language));
        // Only the first 5 characters are kept and checked, so "de_DE.UTF-8" becomes "de_DE"; a
        // "." or "/" within them fails the check below.
        name.resize(std::min<size_t>(name.size(), 5));
        for (char c : name) {
            if (!IsLocaleCharacter(c)) {
                std::printf("CRctFile: default language \"%s\" is no locale name; using en_US\n", name.c_str());
                name.clear();
                break;
            }
        }
    }
    if (name.empty()) {
        strLocale = "en_US";
        strLanguage = "en";
        return;
    }
    strLocale = name;
    // The language is the first two characters ("ja_JP" gives "ja") and is set before any
    // expansion of a two-letter locale.
    strLanguage = name.substr(0, 2);
    // Only a two-character name is expanded: "sv" comes from the table as "sv_SE"; "de" is not
    // listed and becomes "de_" plus "DE", giving "de_DE".
    if (strLocale.size() == 2) {
        for (const LanguageExpansion& e : kExpansions) {
            if (strLocale == e.pszLanguage) {
                strLocale = e.pszLocale;
                return;
            }
        }
        std::string country = strLocale;
        for (char& c : country) {
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
        strLocale += "_" + country;
    }
}

std::vector<std::string> CRctFile::CandidatePaths(const char* pszDirectory, const char* pszFileName,
                                                  const std::string& strLocale, const std::string& strLanguage)
{
    const std::string dir = pszDirectory;
    const std::string file = pszFileName;
    // With the locale en_US and language en, the first two paths equal the next two, which only
    // costs repeated fopen attempts.
    return {dir + strLocale + "/" + file, dir + strLanguage + "/" + file, dir + "en_US/" + file, dir + "en/" + file,
            dir + file};
}

FILE* CRctFile::OpenLocalized(const char* pszDirectory, const char* pszFileName) const
{
    std::string locale;
    std::string language;
    GetLocaleNames(locale, language);
    for (const std::string& path : CandidatePaths(pszDirectory, pszFileName, locale, language)) {
        // The first candidate that opens is returned; the FILE is the caller's to close.
        if (FILE* pFile = std::fopen(path.c_str(), "r")) {
            return pFile;
        }
    }
    return nullptr;
}
