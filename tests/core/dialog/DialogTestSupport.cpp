/*
 * Helpers for dialog tests built around one sample printer model. SampleQueue loads the model data
 * and opens the model's PPD under ORV_SAMPLE_PPD_DIR with a set of option marks. The free
 * functions fill or revise a DRVDEVMODE against that queue.
 */
#include "core/dialog/DialogTestSupport.h"

#include "core/codec/OptionTransfer.h"
#include "core/dialog/ReviseDevmode.h"

#include <cstring>
#include <vector>

namespace dialogtest {

SampleQueue::SampleQueue(const std::string& model, const Marks& marks)
    : m_marks(marks),
      m_name(model),
      m_data(LoadSampleModel(model)),
      m_ppd(std::string(ORV_SAMPLE_PPD_DIR) + model + ".ppd", marks, m_data.get())
{
}

void SampleQueue::WriteChoices(DRVDEVMODE* pdm, tagSPCDATA* pModel)
{
    // Copies the handle so that substituting pModel leaves the queue's own handle unchanged.
    tagMODELHANDLE handle = *m_ppd.Handle();
    if (pModel != nullptr)
        handle.pSpcData = pModel;
    std::vector<cups_option_t> options;
    // The options point into the mark strings, so m_marks must outlive the Options2Devmode call.
    // With no marks, a null array is passed.
    for (auto& mark : m_marks)
        options.push_back({&mark.first[0], &mark.second[0]});
    Options2Devmode(&handle, pdm, static_cast<int>(options.size()), options.empty() ? nullptr : options.data());
}

// Zeroes the whole record and sets only its public and private sizes.
DRVDEVMODE SizedRecord()
{
    DRVDEVMODE record;
    std::memset(&record, 0, sizeof record);
    record.dm.dmSize = kDevmodePublicSize;
    record.dm.dmDriverExtra = kDevmodePrivateSize;
    return record;
}

DWORD ModelDefaults(SampleQueue& queue, DRVDEVMODE* pdm, tagSPCDATA* pModel)
{
    // Defaults are built into a zeroed record with a null source.
    std::memset(pdm, 0, sizeof *pdm);
    return uiReviseDevmodeEx(queue.Name(), queue.Cups(), queue.Ppd(), pModel != nullptr ? pModel : queue.Data(),
                             nullptr, pdm, REVISE_MODE_DEFAULTS);
}

DWORD ReviseInPlace(SampleQueue& queue, DRVDEVMODE* pdm, tagSPCDATA* pModel)
{
    // Source and destination are the same record, so it is revised in place.
    return uiReviseDevmodeEx(queue.Name(), queue.Cups(), queue.Ppd(), pModel != nullptr ? pModel : queue.Data(), pdm,
                             pdm, REVISE_MODE_REVISE);
}

}  // namespace dialogtest
