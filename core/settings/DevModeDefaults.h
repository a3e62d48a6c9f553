// The settings-record service and its defaults half: a record filled with one model's defaults
// (mode 1); mode 2, a record checked and repaired against the model, is in DevModeValidate.h.
//
// Every service refuses a record whose dmSize is not 96 or whose dmDriverExtra is not 1136
// (ERROR_INVALID_PARAMETER, output untouched): the private part is found at dmSize, so any other
// size would move it outside the 1232 bytes the caller holds.
#pragma once

#include "core/WinTypes.h"
#include "core/model/SpcData.h"
#include "core/settings/DevMode.h"

inline constexpr int DEVMODE_SERVICE_DEFAULTS = 1;
inline constexpr int DEVMODE_SERVICE_VALIDATE = 2;

// Mode 1: SpcDefaultDevmode (the input is ignored); mode 2: SpcValidateDevmode; any other mode
// ERROR_NOT_SUPPORTED.
DWORD SpcDevmodeService(const tagSPCDATA* pSpc, const DRVDEVMODE* pIn, DRVDEVMODE* pOut, int mode);

// Fills pOut with the model's defaults for the user's locale. The caller sets dmSize 96 and
// dmDriverExtra 1136; every other byte is rewritten. 13 without model data, 87 for a bad output,
// else the code of a missing paper-size or paper-source default (the record then carries no
// signature), else 0. pIn and mode are not used.
DWORD SpcDefaultDevmode(const tagSPCDATA* pSpc, const DRVDEVMODE* pIn, DRVDEVMODE* pOut, int mode);
DWORD SpcDefaultPublicDevmode(const tagSPCDATA* pSpc, DRVDEVMODE* pOut);
DWORD SpcDefaultPrivateDevmode(const tagSPCDATA* pSpc, DRVDEVMODE* pOut);

// Width and length (0.1 mm) of standard paper id 1..455 (not 256) from the model: FLAG_TRUE with
// both written; 0 for other ids (outputs untouched), a failed query (outputs 0) or NULL arguments.
WORD GetStandardPaperDims(const tagSPCDATA* pSpc, SHORT paperId, SHORT* pWidth, SHORT* pLength);
