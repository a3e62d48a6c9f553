// The settings-record service's validation half (mode 2 of SpcDevmodeService, DevModeDefaults.h):
// a settings record from outside merged into a record the model accepts, with the per-field model
// checks it uses.
//
// SpcValidateDevmode refuses a record whose dmSize is not 96 or whose dmDriverExtra is not 1136,
// as every service does.
#pragma once

#include "core/WinTypes.h"
#include "core/model/SpcData.h"
#include "core/settings/DevMode.h"

// Merges pIn into pOut field by field, keeping each input value the model accepts and the
// model default for each one it does not. pOut must already hold a complete record (it is not
// reset); pIn and pOut may be the same record. 87 for a missing or badly sized record, 14 when
// the scratch record cannot be allocated, the defaults' code when they cannot be built; on every
// error pOut is untouched.
DWORD SpcValidateDevmode(const tagSPCDATA* pSpc, const DRVDEVMODE* pIn, DRVDEVMODE* pOut, int mode);

// 0: the id is not the model's or the size is outside its limits; 1: a standard paper of the
// model; 2: a custom size inside the custom-size or long-paper limits (0.3 mm tolerance).
// Sizes in 0.1 mm; the record is not used.
int CheckPaperSize(const tagSPCDATA* pSpc, const DRVDEVMODE* pdm, SHORT paperId, SHORT width, SHORT length);

// FLAG_TRUE when the model lists the paper source (directly or in a source group).
WORD IsSourceSupported(const tagSPCDATA* pSpc, const DRVDEVMODE* pdm, SHORT sourceId);

// FLAG_TRUE when the model lists the media type.
WORD IsMediaSupported(const tagSPCDATA* pSpc, const DRVDEVMODE* pdm, DWORD mediaId);
