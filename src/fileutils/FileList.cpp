// SPDX-License-Identifier: MIT
#include "FileUtils.h"

#include "DotNames.h"

#include "platform/DirectoryListing.h"
#include "platform/FileIdentity.h"
#include "platform/MessagePump.h"
#include "platform/WildcardMask.h"
#include "platform/WinPath.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace fileutils {

namespace {

// Collects the directory entries that match a set of file masks into a TFileList, searching a base
// directory and, when asked, every sub-directory below it depth first. SearchFiles resolves the
// base, cuts each mask to its file-name part and hands one DirectorySearch all the parameters.
// That object lists each directory once per mask, filters entries through AttrMatches and the
// exclude masks, prefixes names by NameMode, appends records to the list and then recurses. The
// list's own count bounds the search at MaxFiles, and a stack of directory identities stops loops
// through links.
constexpr qsizetype InitialRoom = 1000;

// One run of TFileList::SearchFiles: the parameters every visited directory shares.
class DirectorySearch {
public:
    DirectorySearch(TFileList &list, const QString &baseDir, const QStringList &masks, const QStringList *excludeMasks,
                    qint32 attributes, quint8 attrMode, bool recursive, quint8 nameMode, qint32 maxFiles)
        : m_list(list)
        , m_baseDir(baseDir)
        , m_masks(masks)
        , m_excludeMasks(excludeMasks)
        , m_attributes(attributes)
        , m_attrMode(attrMode)
        , m_recursive(recursive)
        , m_nameMode(nameMode)
        , m_maxFiles(maxFiles)
    {
    }

    // Stops only where the directory is already on the path from the base down to it (a link to an
    // ancestor): a directory reached by another path elsewhere is searched again under that path.
    void searchDir(const QString &directory)
    {
        const QString dir = platform::withTrailingDelimiter(directory);
        const std::optional<DirectoryIdentity> identity = identityOf(dir);
        // A directory whose identity cannot be read is still searched but is not recorded on the
        // path.
        if (identity && std::find(m_path.begin(), m_path.end(), *identity) != m_path.end())
            return;
        if (identity)
            m_path.push_back(*identity);
        searchWithin(dir);
        if (identity)
            m_path.pop_back();
    }

private:
    using DirectoryIdentity = platform::FileIdentity;

    void searchWithin(const QString &dir)
    {
        platform::processPendingMessages();
        const QString prefix = namePrefix(dir);
        for (const QString &mask : m_masks)
            addMatches(dir + mask, prefix);

        // Matches are taken before sub-directories, so a directory's files come ahead of its
        // children's; an excluded directory still gives its own matches, and only its
        // sub-directories are skipped.
        if (!m_recursive || full() || IsExcluded(dir, m_excludeMasks))
            return;
        // Sub-directories come from a separate listing of every entry, because the masks need not
        // match directory names.
        for (const platform::DirectoryEntry &entry : platform::listDirectory(dir + QStringLiteral("*.*"))) {
            if (full())
                break;
            if ((entry.attributes & platform::FileAttribute::Directory) && !isDotName(entry.name))
                searchDir(dir + entry.name);
        }
    }

    // Count rises only through AddRecord, so the limit is checked before each new entry; a
    // MaxFiles of 0 or less leaves the list empty.
    bool full() const { return m_list.Count() >= m_maxFiles; }

    void addMatches(const QString &pattern, const QString &prefix)
    {
        for (const platform::DirectoryEntry &entry : platform::listDirectory(pattern)) {
            if (full())
                break;
            qint32 normalised = 0;
            // normalised is filled even for a rejected entry, but it is stored only in kept
            // records.
            if (!AttrMatches(m_attributes, entry.attributes, m_attrMode, normalised) || isDotName(entry.name))
                continue;
            FileSearchRecord record{entry.dosTime, entry.size, entry.attributes, prefix + entry.name};
            // Exclusion is judged on the prefixed name: with NameMode 0 an exclude mask sees the
            // bare name, with NameMode 2 the full path.
            if (IsExcluded(record.Name, m_excludeMasks))
                continue;
            // The stored record keeps the normalised attributes, not the raw ones it was built
            // with.
            record.Attr = normalised;
            m_list.AddRecord(record);
        }
    }

    // dir always begins with the base directory, so this is the path below it (with "\"), if any.
    QString namePrefix(const QString &dir) const
    {
        switch (m_nameMode) {
        case 0:
            return QString();
        case 2:
            return dir;
        default: {
            QString relative = dir;
            const qsizetype at = relative.indexOf(m_baseDir, 0, Qt::CaseInsensitive);
            if (at >= 0)
                relative.remove(at, m_baseDir.size());
            return relative;
        }
        }
    }

    static std::optional<DirectoryIdentity> identityOf(const QString &dir) { return platform::fileIdentity(dir); }

    TFileList &m_list;
    const QString &m_baseDir;
    const QStringList &m_masks;
    const QStringList *m_excludeMasks;
    qint32 m_attributes;
    quint8 m_attrMode;
    bool m_recursive;
    quint8 m_nameMode;
    qint32 m_maxFiles;
    // The directories from the base down to the one being searched; an error ends the whole search.
    std::vector<DirectoryIdentity> m_path;
};

} // namespace

bool IsExcluded(const QString &Name, const QStringList *ExcludeMasks)
{
    if (!ExcludeMasks)
        return false;
    QString name = Name;
    if (name.endsWith(QLatin1Char('\\')))
        name.chop(1);
    for (const QString &mask : *ExcludeMasks) {
        if (platform::matchesMask(name, mask))
            return true;
    }
    return false;
}

TFileList::TFileList()
{
    m_records.reserve(InitialRoom);
}

void TFileList::ClearRecords()
{
    m_records.clear();
    m_records.shrink_to_fit();
}

void TFileList::GetRecord(qint32 Index, FileSearchRecord &Record) const
{
    // Positions are 1-based: Index 1 reads m_records[0].
    if (Index < 1 || Index > Count()) {
        Record = FileSearchRecord();
        return;
    }
    Record = m_records[static_cast<std::size_t>(Index - 1)];
}

void TFileList::AddRecord(const FileSearchRecord &Record)
{
    m_records.push_back(Record);
}

void TFileList::SearchFiles(const QString &BaseDir, QStringList &Masks, const QStringList *ExcludeMasks,
                            qint32 Attributes, quint8 AttrMode, bool Recursive, quint8 NameMode, qint32 MaxFiles)
{
    ClearRecords();
    if (Masks.isEmpty())
        return;
    // An empty base becomes the current directory; ResolvePath then expands any wildcards, and an
    // unresolvable base leaves the list empty.
    const QString start = BaseDir.isEmpty() ? platform::withTrailingDelimiter(platform::currentDirectory()) : BaseDir;
    const QString resolved = ResolvePath(start, true);
    if (resolved.isEmpty())
        return;
    // This changes the caller's list: C:\Src\*.cpp becomes *.cpp, because the search supplies the
    // directory itself.
    for (QString &mask : Masks)
        mask = platform::fileNamePart(mask);
    DirectorySearch(*this, resolved, Masks, ExcludeMasks, Attributes, AttrMode, Recursive, NameMode, MaxFiles)
            .searchDir(resolved);
}

} // namespace fileutils
