// SPDX-License-Identifier: MIT
#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

#include <vector>

namespace fileutils {

// General-purpose text, path and file-search helpers. Paths are Windows paths; text positions are
// 1-based with 0 meaning "not found".

// ---- Text and path helpers ----

// Options of CleanLines, one bit each. Blankness is judged on a trimmed copy (codes <= 32 go).
constexpr quint8 lcTrim = 1; // trim both ends; makes lcTrimLeft and lcTrimRight moot
constexpr quint8 lcTrimLeft = 2;
constexpr quint8 lcTrimRight = 4;
constexpr quint8 lcDropLeadingBlanks = 8;
constexpr quint8 lcDropTrailingBlanks = 16;
constexpr quint8 lcDropBlankLines = 32;

// Refills Pieces with the text between separators: n separators always give n + 1 pieces, except
// that an empty text gives none.
void SplitAtChar(const QString &Text, QStringList &Pieces, QChar Separator);

// Drops leading, trailing or all blank entries, then trims the entries that stay.
void CleanLines(QStringList &Lines, quint8 Options);

// Position of the first occurrence of Pattern in Text that starts at or after StartPos (>= 1);
// 0 if none. Longer patterns use Boyer-Moore-Horspool.
qint32 PosFrom(const QString &Pattern, const QString &Text, qint32 StartPos);

// The existing directory that Path names, its components possibly holding "*" and "?" (a wildcard
// component takes the first matching directory as stored on disk). Ends with "\" exactly when
// WithDelimiter is true. The empty string when it cannot be resolved.
QString ResolvePath(const QString &Path, bool WithDelimiter);

// ---- File search ----

// Named values of the search functions' arguments.
constexpr qint32 EveryAttribute = 511;  // Attributes: the inclusive rule accepts every entry
constexpr quint8 InclusiveAttrMode = 1; // AttrMode: the inclusive rule (see AttrMatches)
constexpr quint8 BareNames = 0;         // NameMode: names without a directory part
constexpr qint32 AnyCount = 2147483647; // MaxFiles: no limit

struct FileSearchRecord {
    qint32 Time = 0; // last write, local time, MS-DOS date (high 16 bits) and time (low 16 bits)
    qint64 Size = 0;
    qint32 Attr = 0; // in a stored record: the value normalised by AttrMatches
    QString Name;    // in a stored record: prefixed according to the search's NameMode
};

// The attribute rule. AttrMode InclusiveAttrMode is the inclusive rule (the entry's kind and flags
// must lie within Wanted, archive not compared); any other value the exact rule. Wanted
// EveryAttribute accepts every entry.
// Normalised receives the entry's kind and flag bits as the rule saw them.
bool AttrMatches(qint32 Wanted, qint32 EntryAttr, quint8 AttrMode, qint32 &Normalised);

// Whether Name (one trailing "\" ignored) matches any of ExcludeMasks; false for no list (nullptr).
// A malformed mask raises platform::MaskError.
bool IsExcluded(const QString &Name, const QStringList *ExcludeMasks);

// An owning list of search records.
class TFileList {
public:
    TFileList();

    void ClearRecords();
    qint32 Count() const { return static_cast<qint32>(m_records.size()); }
    // Index 1 to Count(): a copy of that record; otherwise a record of zeros with an empty name.
    void GetRecord(qint32 Index, FileSearchRecord &Record) const;
    void AddRecord(const FileSearchRecord &Record);

    // Empties the list and fills it with the entries matching Masks in BaseDir (empty: the current
    // directory; wildcards resolved) and, when Recursive, below it, depth first. Each entry of Masks
    // is cut down to its file-name part. NameMode 0: bare names; 2: full paths; else relative to
    // BaseDir. Stops quietly at MaxFiles records. A directory reached again (through a link) is not
    // searched a second time.
    void SearchFiles(const QString &BaseDir, QStringList &Masks, const QStringList *ExcludeMasks, qint32 Attributes,
                     quint8 AttrMode, bool Recursive, quint8 NameMode, qint32 MaxFiles);

private:
    std::vector<FileSearchRecord> m_records;
};

// The most names one search delivers.
constexpr qint32 MaxDeliveredNames = 65535;

// Runs the search and appends its names to FoundNames, without extension if StripExtension. More
// than MaxDeliveredNames records raise platform::RangeError before any name is delivered.
void CollectNames(const QString &BaseDir, QStringList &Masks, const QStringList *ExcludeMasks, qint32 Attributes,
                  quint8 AttrMode, bool StripExtension, QStringList &FoundNames, bool Recursive, quint8 NameMode,
                  qint32 MaxFiles);

// FoundNames is cleared first, then receives the names CollectNames finds.
void FindFilesByMasks(const QString &BaseDir, QStringList &Masks, const QStringList *ExcludeMasks, qint32 Attributes,
                      quint8 AttrMode, bool StripExtension, QStringList &FoundNames, bool Recursive, quint8 NameMode,
                      qint32 MaxFiles);

// One mask; an empty BaseDir becomes the mask's directory part. The mask's directory part is
// otherwise ignored.
void FindFilesInDir(const QString &BaseDir, const QString &PathMask, qint32 Attributes, quint8 AttrMode,
                    bool StripExtension, QStringList &FoundNames, bool Recursive, quint8 NameMode, qint32 MaxFiles);

// FindFilesInDir with an empty BaseDir: the search runs where PathMask's directory part says, or
// in the current directory.
void FindFiles(const QString &PathMask, qint32 Attributes, quint8 AttrMode, bool StripExtension,
               QStringList &FoundNames, bool Recursive, quint8 NameMode, qint32 MaxFiles);

} // namespace fileutils
