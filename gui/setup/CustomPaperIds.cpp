/*
 * Reads the custom papers of a PPD and keeps only each paper's nID, narrowed to WORD and in file
 * order. The array comes from ReadCustomPapersFromPpd and is released with free.
 */
#include "gui/setup/CustomPaperIds.h"

#include "gui/custompaper/CustomPaperPpd.h"

#include <cstdlib>

std::vector<WORD> ReadCustomPaperIds(const char* path)
{
    std::vector<WORD> ids;
    int count = 0;
    tagCUSTOMPAPER* papers = path != nullptr ? ReadCustomPapersFromPpd(path, &count) : nullptr;
    for (int i = 0; i < count && papers != nullptr; ++i) {
        ids.push_back(static_cast<WORD>(papers[i].nID));
    }
    std::free(papers);
    return ids;
}
