/*
 * Reads the number that follows the choice-number mark in a PPD choice's code, and finds a choice
 * by that number. FindChoiceById tests each choice through GetPpdChoiceId, which hands the text
 * after the mark to ParseDecimal.
 */
#include "core/codec/PpdChoiceId.h"

#include "core/codec/PpdChoiceMark.h"

#include <cstdlib>
#include <cstring>

WORD ParseDecimal(const char* pszText, long* plNumber)
{
    if (pszText == nullptr || plNumber == nullptr) {
        return FLAG_FALSE;
    }
    char* end = nullptr;
    // strtol skips the leading white space itself and saturates on overflow; the callers check the
    // range their field can hold.
    *plNumber = std::strtol(pszText, &end, 10);
    // "12abc" gives 12 and FLAG_TRUE, while text with no digits gives FLAG_FALSE and leaves 0 in
    // *plNumber.
    return end != pszText ? FLAG_TRUE : FLAG_FALSE;
}

WORD GetPpdChoiceId(const char* pszCode, long* plNumber)
{
    if (pszCode == nullptr || plNumber == nullptr) {
        return FLAG_FALSE;
    }
    // Only the first mark in the code is read.
    const char* marker = std::strstr(pszCode, kPpdChoiceIdMark.data());
    if (marker == nullptr) {
        return FLAG_FALSE;
    }
    return ParseDecimal(marker + kPpdChoiceIdMark.size(), plNumber);
}

ppd_choice_t* FindChoiceById(ppd_option_t* pOption, long lNumber)
{
    if (pOption == nullptr || pOption->choices == nullptr) {
        return nullptr;
    }
    for (int i = 0; i < pOption->num_choices; ++i) {
        long id = 0;
        // Choices without a readable number are skipped, and of two choices with the same number
        // the first wins.
        if (GetPpdChoiceId(pOption->choices[i].code, &id) && id == lNumber) {
            return &pOption->choices[i];
        }
    }
    return nullptr;
}
