// The model-only predicates of CMdUtil: each reads one capability of the model data.
#include "core/mdutil/MdUtil.h"

#include "core/mdutil/MdUtilAmounts.h"
#include "core/model/SpcFinishAnswers.h"
#include "core/model/SpcFixedAnswers.h"
#include "core/model/SpcIds.h"
#include "core/model/SpcListAnswers.h"
#include "core/printerinfo/PrinterInfo.h"
#include "core/settings/DevMode.h"

namespace {

// Gives the TRUE/FALSE answer used by most predicates here; OneOrZero gives the 1/0 answer that a
// few predicates document instead.
WORD Flag(bool b)
{
    return b ? FLAG_TRUE : FLAG_FALSE;
}
WORD OneOrZero(bool b)
{
    return b ? 1 : 0;
}

// Whether some record of the answer satisfies the test.
template <typename T, typename Test>
bool AnyRecord(const tagMODELHANDLE* pHandle, SHORT sCapId, SHORT sItem, LONG lView, Test test)
{
    // A fresh CPrinterInfo is built on each call, so the answer follows the model data at the time
    // of the call; the records are read only while info is in scope.
    CPrinterInfo info(pHandle, sCapId, sItem, lView);
    DWORD count = 0;
    const T* records = info.template Records<T>(&count);
    // Stops at the first record that passes the test; a capability with no records gives false.
    for (DWORD i = 0; i < count; i++) {
        if (test(records[i]))
            return true;
    }
    return false;
}

// The flags word of a capability's first record, or false without it.
template <typename T>
bool FirstRecord(const tagMODELHANDLE* pHandle, SHORT sCapId, LONG lView, T* pOut)
{
    // The first record is copied out, so the caller keeps it after info goes out of scope.
    CPrinterInfo info(pHandle, sCapId, 0, lView);
    const T* record = info.template First<T>();
    // Without a record pOut is left untouched, which is why every caller reads it only behind the
    // && of a true answer.
    if (record == nullptr)
        return false;
    *pOut = *record;
    return true;
}

bool DuplexFlags(const tagMODELHANDLE* pHandle, DWORD* pdwFlags)
{
    tagDUPLEXINFO duplex;
    // Reads view 1 of the duplex capability; GetDuplexValue reads view 4 of the same capability
    // through another record layout.
    if (!FirstRecord(pHandle, SPCID_DUPLEX, 1, &duplex))
        return false;
    *pdwFlags = duplex.dwFlags;
    return true;
}

constexpr WORD kPresenceNone = 0;
constexpr WORD kPunchPresenceTwo = 2;

}  // namespace

CMdUtil::CMdUtil(const tagMODELHANDLE* pHandle, CInstallOption* pInstallOption)
    : m_pHandle(pHandle), m_pInstallOption(pInstallOption)
{
}

CMdUtil::~CMdUtil() = default;

WORD CMdUtil::HasSource4() const
{
    // TRUE when any view-1 paper-source record carries the manual-feed id; no records gives FALSE.
    return Flag(AnyRecord<tagSPCIDVALUE>(m_pHandle, SPCID_PAPERSOURCE, 0, 1,
                                         [](const tagSPCIDVALUE& r) { return r.sId == DMSOURCE_MANUAL_FEED; }));
}

WORD CMdUtil::IsOptionItemFlagged(SHORT sItem) const
{
    // Reads view 2 of the option list for sItem. Either of the two low flag bits is enough here,
    // whereas IsOptionBit0Set needs bit 0.
    return Flag(AnyRecord<tagOPTIONITEM>(m_pHandle, SPCID_OPTIONLIST, sItem, 2,
                                         [](const tagOPTIONITEM& r) { return (r.dwFlags & 0x3) != 0; }));
}

WORD CMdUtil::IsOptionBit0Set(SHORT sItem) const
{
    return Flag(AnyRecord<tagOPTIONITEM>(m_pHandle, SPCID_OPTIONLIST, sItem, 2,
                                         [](const tagOPTIONITEM& r) { return (r.dwFlags & 0x1) != 0; }));
}

WORD CMdUtil::TestCapability57Word16(DWORD dwMask) const
{
    tagCOVERINFO record;
    // Gives 1 only when the record exists and shares a bit with dwMask, so a mask of 0 always
    // gives 0.
    return OneOrZero(FirstRecord(m_pHandle, SPCID_JOBOPTIONS, 2, &record) && (record.dwBackFlags & dwMask) != 0);
}

WORD CMdUtil::TestCapability57Word8(DWORD dwMask) const
{
    tagCOVERINFO record;
    return OneOrZero(FirstRecord(m_pHandle, SPCID_JOBOPTIONS, 2, &record) && (record.dwFrontFlags & dwMask) != 0);
}

WORD CMdUtil::HasCapability57() const
{
    tagCOVERINFO record;
    return Flag(FirstRecord(m_pHandle, SPCID_JOBOPTIONS, 2, &record));
}

WORD CMdUtil::HasCapability79Bit3() const
{
    tagOPTIONFLAGS record;
    return Flag(FirstRecord(m_pHandle, SPCID_OPTIONFLAGS, 1, &record) && (record.dwFlags & 0x8) != 0);
}

WORD CMdUtil::HasCapability79Bits0to2() const
{
    tagOPTIONFLAGS record;
    return Flag(FirstRecord(m_pHandle, SPCID_OPTIONFLAGS, 1, &record) && (record.dwFlags & 0x7) != 0);
}

WORD CMdUtil::HasDuplexBit8() const
{
    DWORD flags = 0;
    return Flag(DuplexFlags(m_pHandle, &flags) && (flags & 0x100) != 0);
}

WORD CMdUtil::HasDuplexBit4() const
{
    DWORD flags = 0;
    return Flag(DuplexFlags(m_pHandle, &flags) && (flags & 0x10) != 0);
}

SHORT CMdUtil::GetDuplexValue(bool bFlag) const
{
    tagDUPLEXMARGINS record;
    // View 4 is read as 16-bit words: index 1 when bFlag is set, index 3 otherwise (byte offsets 2
    // and 6).
    if (!FirstRecord(m_pHandle, SPCID_DUPLEX, 4, &record))
        return bFlag ? 200 : 500;
    return static_cast<SHORT>(bFlag ? record.sWords[1] : record.sWords[3]);
}

WORD CMdUtil::HasCapability21() const
{
    tagCUSTOMLIMITS record;
    return Flag(FirstRecord(m_pHandle, SPCID_CUSTOMSIZE, 1, &record) && record.dwFlags != 0);
}

WORD CMdUtil::IsCapability22Kind9Bit0Clear() const
{
    tagFLAGWORD record;
    // The negation covers the whole conjunction, so a missing record and a record with bit 0 clear
    // both give TRUE; only a record with bit 0 set gives FALSE.
    return Flag(!(FirstRecord(m_pHandle, SPCID_MEDIATYPE, 9, &record) && (record.dwFlags & 0x1) != 0));
}

WORD CMdUtil::HasCapability39() const
{
    tagSPCSCREENINFO record;
    return Flag(FirstRecord(m_pHandle, SPCID_SCREENLIST, 1, &record));
}

WORD CMdUtil::HasFinisherWithoutStapler() const
{
    // Checks the view-3 finisher records for a staple presence word of 0; a model with no finisher
    // records gives FALSE.
    return Flag(AnyRecord<tagFINISHERINFO>(
        m_pHandle, SPCID_FINISHER, 0, 3, [](const tagFINISHERINFO& r) { return r.wStaplePresence == kPresenceNone; }));
}

WORD CMdUtil::HasFinisherPunchWord0or2() const
{
    return Flag(AnyRecord<tagFINISHERINFO>(m_pHandle, SPCID_FINISHER, 0, 3, [](const tagFINISHERINFO& r) {
        // Only punch presence 0 or 2 counts; any other value, 1 included, does not.
        return r.wPunchPresence == kPresenceNone || r.wPunchPresence == kPunchPresenceTwo;
    }));
}

WORD CMdUtil::HasCapability34Feature() const
{
    return Flag(AnyRecord<tagFINISHMODEINFO>(m_pHandle, SPCID_FINISHERMODES, 0, 3, [](const tagFINISHMODEINFO& r) {
        // Both tests apply to the same record: flag bit 0, and bit 1 or bit 2 of its third
        // parameter word (mask 0x6).
        return (r.dwFlags & 0x1) != 0 && (r.dwP[2] & 0x6) != 0;
    }));
}

WORD CMdUtil::HasLargeCapacityGroup() const
{
    return Flag(AnyRecord<tagSOURCEGROUP>(m_pHandle, SPCID_SOURCEGROUP, 0, 2, [](const tagSOURCEGROUP& r) {
        return r.sKind == kSourceGroupLargeCapacity;
    }));
}

WORD CMdUtil::IsCapability28Set() const
{
    tagNUPINFO record;
    // Answers 1/0 rather than TRUE/FALSE, and IsCapability29Available compares this answer with
    // exactly 1.
    return OneOrZero(FirstRecord(m_pHandle, SPCID_NUP, 1, &record) && (record.dwFlags & 0x1) != 0);
}

WORD CMdUtil::HasCapability38Bit1() const
{
    tagFEATURERECORD record;
    return Flag(FirstRecord(m_pHandle, SPCID_PRINTFEATURES, 1, &record) && (record.dwFlags & 0x2) != 0);
}

WORD CMdUtil::IsDuplexMode1Capable() const
{
    DWORD flags = 0;
    return Flag(DuplexFlags(m_pHandle, &flags) && (flags & 0x3) != 0);
}

WORD CMdUtil::IsDuplexMode2Capable() const
{
    DWORD flags = 0;
    return Flag(DuplexFlags(m_pHandle, &flags) && (flags & 0xC) != 0);
}

WORD CMdUtil::IsDuplexCapable() const
{
    // Answers 1 when either mode's flag pair is set, even though each mode predicate answers
    // TRUE/FALSE.
    return OneOrZero(IsDuplexMode1Capable() != 0 || IsDuplexMode2Capable() != 0);
}

DWORD CMdUtil::GetCapability36Word() const
{
    tagSPCBASE36 record;
    // Returns the base record's fourth word (index 3), or 0 without the record.
    return FirstRecord(m_pHandle, SPCID_INSTALLBASE2, 1, &record) ? record.dwValues[3] : 0;
}

DWORD CMdUtil::GetCapability36StandardTotal() const
{
    tagSPCBASE36 base;
    // Starts from the base record's first word and adds only records whose low two flags are
    // exactly 0x2, so records flagged 0x3 or 0x1 are skipped. Example: base 100 with records (0x2,
    // 50), (0x3, 20) and (0x1, 30) gives 150.
    DWORD total = FirstRecord(m_pHandle, SPCID_INSTALLBASE2, 1, &base) ? base.dwValues[0] : 0;
    CPrinterInfo info(m_pHandle, SPCID_INSTALLBASE2, 0, 2);
    DWORD count = 0;
    const tagSPCAMOUNT* records = info.Records<tagSPCAMOUNT>(&count);
    for (DWORD i = 0; i < count; i++) {
        if ((records[i].dwFlags & 0x3) == 0x2)
            total = SaturatingAdd(total, records[i].dwAmount);
    }
    return total;
}
