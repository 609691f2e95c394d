// SPDX-License-Identifier: MIT
#include "FileUtils.h"

#include "platform/Errors.h"
#include "platform/WinPath.h"

namespace fileutils {

// Delivers the names a TFileList search finds as text, through wrappers that narrow the arguments:
// FindFiles passes an empty base, FindFilesInDir turns that into the mask's directory part and
// wraps its single mask with no exclusions, and FindFilesByMasks clears FoundNames before
// CollectNames appends to it. CollectNames fills a list on the stack, checks the count against
// MaxDeliveredNames before appending anything, then reads records 1 to Count() in order; with
// StripExtension it chops from each name as many end characters as platform::extensionPart returns
// for it.
void CollectNames(const QString &BaseDir, QStringList &Masks, const QStringList *ExcludeMasks, qint32 Attributes,
                  quint8 AttrMode, bool StripExtension, QStringList &FoundNames, bool Recursive, quint8 NameMode,
                  qint32 MaxFiles)
{
    TFileList list;
    list.SearchFiles(BaseDir, Masks, ExcludeMasks, Attributes, AttrMode, Recursive, NameMode, MaxFiles);
    if (list.Count() > MaxDeliveredNames)
        throw platform::RangeError();
    FileSearchRecord record;
    for (qint32 index = 1; index <= list.Count(); ++index) {
        list.GetRecord(index, record);
        QString name = record.Name;
        if (StripExtension)
            name.chop(platform::extensionPart(name).size());
        FoundNames.append(name);
    }
}

void FindFilesByMasks(const QString &BaseDir, QStringList &Masks, const QStringList *ExcludeMasks, qint32 Attributes,
                      quint8 AttrMode, bool StripExtension, QStringList &FoundNames, bool Recursive, quint8 NameMode,
                      qint32 MaxFiles)
{
    FoundNames.clear();
    CollectNames(BaseDir, Masks, ExcludeMasks, Attributes, AttrMode, StripExtension, FoundNames, Recursive, NameMode,
                 MaxFiles);
}

void FindFilesInDir(const QString &BaseDir, const QString &PathMask, qint32 Attributes, quint8 AttrMode,
                    bool StripExtension, QStringList &FoundNames, bool Recursive, quint8 NameMode, qint32 MaxFiles)
{
    const QString baseDir = BaseDir.isEmpty() ? platform::directoryPart(PathMask) : BaseDir;
    QStringList masks{PathMask};
    FindFilesByMasks(baseDir, masks, nullptr, Attributes, AttrMode, StripExtension, FoundNames, Recursive, NameMode,
                     MaxFiles);
}

void FindFiles(const QString &PathMask, qint32 Attributes, quint8 AttrMode, bool StripExtension,
               QStringList &FoundNames, bool Recursive, quint8 NameMode, qint32 MaxFiles)
{
    FindFilesInDir(QString(), PathMask, Attributes, AttrMode, StripExtension, FoundNames, Recursive, NameMode,
                   MaxFiles);
}

} // namespace fileutils
