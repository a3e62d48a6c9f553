/*
 * Two closing steps of the fill protocols. SpcAnswerFixed copies one prebuilt answer once the
 * shared size check passes. SpcExpandResult turns an SpcExpander's total and written count into
 * the status, size and count a reader returns.
 */
#include "core/model/SpcListProtocol.h"

DWORD SpcAnswerFixed(const void* pvAnswer, DWORD cbAnswer, DWORD cbWritten, void* pvBuffer, DWORD* pcbSize,
                     DWORD* pdwCount)
{
    bool bDone = false;
    // When bDone is set, SpcCheckRoom has already settled the size call or the short buffer, and
    // its result stands.
    DWORD dwResult = SpcCheckRoom(cbAnswer, pvBuffer, pcbSize, pdwCount, &bDone);
    if (bDone) {
        return dwResult;
    }
    // At most cbAnswer bytes are copied, even when cbWritten is larger.
    memcpy(pvBuffer, pvAnswer, cbWritten < cbAnswer ? cbWritten : cbAnswer);
    SpcSetCount(pdwCount, 1);
    return ERROR_SUCCESS;
}

DWORD SpcExpandResult(const SpcExpander& out, SpcExpandEnd end, SHORT sItem, bool bDamaged, DWORD* pcbSize,
                      DWORD* pdwCount)
{
    if (bDamaged) {
        SpcSetCount(pdwCount, 0);
        return ERROR_INVALID_DATA;
    }
    // With NotFoundWhenItemEmpty, item 0 and a total of 0 still succeed.
    bool bNothing = (end == SpcExpandEnd::NotFoundWhenEmpty && out.Total() == 0) ||
                    (end == SpcExpandEnd::NotFoundWhenItemEmpty && sItem != 0 && out.Total() == 0);
    if (!out.HasBuffer()) {
        SpcSetCount(pdwCount, 0);
        if (bNothing) {
            *pcbSize = 0;
            return ERROR_NOT_FOUND;
        }
        // Need is 64-bit, and a size beyond DWORD cannot be reported, so the call answers 13.
        if (out.Need() > UINT32_MAX) {
            return ERROR_INVALID_DATA;
        }
        *pcbSize = static_cast<DWORD>(out.Need());
        return ERROR_SUCCESS;
    }
    if (!out.Fits()) {
        if (out.Need() > UINT32_MAX) {
            SpcSetCount(pdwCount, 0);
            return ERROR_INVALID_DATA;
        }
        *pcbSize = static_cast<DWORD>(out.Need());
        // Only PartialCount keeps the entries that fitted. For example, 3 of 5 written answers 122
        // with a count of 3.
        SpcSetCount(pdwCount, end == SpcExpandEnd::PartialCount ? out.Written() : 0);
        return ERROR_INSUFFICIENT_BUFFER;
    }
    SpcSetCount(pdwCount, out.Written());
    bool bNoneWritten =
        (end == SpcExpandEnd::NotFoundWhenNoneWritten || end == SpcExpandEnd::PartialCount) && out.Written() == 0;
    return bNothing || bNoneWritten ? ERROR_NOT_FOUND : ERROR_SUCCESS;
}
