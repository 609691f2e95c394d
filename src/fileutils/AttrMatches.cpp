// SPDX-License-Identifier: MIT
#include "FileUtils.h"

namespace fileutils {

namespace {

constexpr qint32 KindBits = 0x58; // volume label, directory, device
constexpr qint32 FlagBits = 0xA7; // read-only, hidden, system, archive, normal
constexpr qint32 NoKind = 0x40;   // the kind code of an entry without a kind bit
constexpr qint32 NoFlag = 0x80;   // the flag code of an entry without a flag bit
constexpr qint32 Archive = 0x20;

qint32 kindOf(qint32 attributes)
{
    const qint32 kind = attributes & KindBits;
    return kind == 0 ? NoKind : kind;
}

} // namespace

bool AttrMatches(qint32 Wanted, qint32 EntryAttr, quint8 AttrMode, qint32 &Normalised)
{
    const qint32 entry = EntryAttr & 0x7F;
    const qint32 wantedKind = kindOf(Wanted);
    const qint32 entryKind = kindOf(entry);
    qint32 wantedFlags = Wanted & FlagBits;
    qint32 entryFlags = entry & FlagBits;
    const bool inclusive = AttrMode == InclusiveAttrMode;

    Normalised = 0;
    if (inclusive) {
        // The archive bit is kept in the result but plays no part in the inclusive rule.
        Normalised = entryFlags & Archive;
        wantedFlags &= ~Archive;
        entryFlags &= ~Archive;
    }
    if (wantedFlags == 0)
        wantedFlags = NoFlag;
    if (entryFlags == 0)
        entryFlags = NoFlag;
    Normalised |= entryKind | entryFlags;

    if (Wanted == EveryAttribute)
        return true;
    if (inclusive)
        return (entryKind & ~wantedKind) == 0 && (entryFlags & ~wantedFlags) == 0;
    return entryKind == wantedKind && entryFlags == wantedFlags;
}

} // namespace fileutils
