// SPDX-License-Identifier: MIT
#include "QueryCommands.h"

#include "QueryFailure.h"
#include "QuerySources.h"

#include "catalogue/DefinitionReads.h"
#include "catalogue/LibraryCollector.h"
#include "catalogue/LibraryComparison.h"
#include "catalogue/LibraryCounts.h"
#include "catalogue/LibraryRequirements.h"
#include "catalogue/McuSelection.h"
#include "catalogue/NearMisses.h"
#include "catalogue/OrdinalSort.h"
#include "catalogue/Renewal.h"
#include "platform/DirectoryListing.h"
#include "platform/Errors.h"
#include "platform/StandardStreams.h"
#include "platform/WinPath.h"

#include <QSet>

#include <algorithm>
#include <functional>
#include <optional>

namespace cli {

namespace {

QString hostDirOf(const Source &source)
{
    return source.exactHostDir.isEmpty() ? platform::hostPath(source.defsDir) : source.exactHostDir;
}

// The source's folder made current and its "*.mlk" names in listing order. A folder that cannot be
// listed, or holds more names than a search delivers, fails naming the host folder and the reason.
QStringList enterAndList(const Source &source)
{
    const QString host = hostDirOf(source);
    const QString failure = platform::listingFailure(host);
    if (!failure.isEmpty())
        throw QueryFailure{QStringLiteral("cannot list the folder %1: %2").arg(host, failure)};
    if (source.exactHostDir.isEmpty())
        platform::setCurrentDirectory(source.defsDir);
    else
        platform::setCurrentHostDirectory(source.exactHostDir);
    try {
        return catalogue::findDefinitionFiles();
    } catch (const platform::RangeError &) {
        throw QueryFailure{catalogue::tooManyDefinitionFiles(host)};
    }
}

// One source's definition files: its folder made current, its "*.mlk" names in listing order.
struct Folder {
    const Source &source;
    QString prefix; // "TYPE<TAB>" on text lines when answers name their type
    QStringList files;

    Folder(const Source &of, bool severalTypes)
        : source(of)
        , files(enterAndList(of))
    {
        if (severalTypes)
            prefix = settings::TypeCaptions[source.type] + QLatin1Char('\t');
    }

    QJsonValue type() const { return source.type < 0 ? QJsonValue() : QJsonValue(settings::TypeCaptions[source.type]); }
    QString hostPathOf(const QString &fileName) const
    {
        const QString windows = platform::withTrailingDelimiter(source.defsDir) + fileName;
        const QString host = platform::hostPath(windows);
        return host.isEmpty() ? windows : host;
    }
};

// The listed names as full paths in the current folder, so that each is read as the very file listed.
QStringList fullPathsOf(const QStringList &fileNames)
{
    QStringList fullPaths;
    fullPaths.reserve(fileNames.size());
    for (const QString &name : fileNames)
        fullPaths.append(platform::expandFileName(name));
    return fullPaths;
}

void reportUnreadable(const Folder &folder, const QString &fileName, const std::exception_ptr &error,
                      QueryResult &result)
{
    result.unreadableFiles = true;
    const QString line =
            QStringLiteral("chipsift-query: %1: %2\n").arg(folder.hostPathOf(fileName), platform::messageOf(error));
    // As every message: UTF-8 bytes as they are, never the C library's text mode (CR LF on Windows).
    platform::writeStandardError(line.toUtf8());
}

// Reads the named files of the folder, each the very file that was listed (two names that differ in
// letter case only are two files); each good read goes to take, each failure to standard error.
void readFiles(const Folder &folder, const QStringList &fileNames, QueryResult &result,
               const std::function<void(qsizetype index, const QStringList &libraries)> &take)
{
    catalogue::readDefinitionFiles(fullPathsOf(fileNames), [&](qsizetype index, const catalogue::DefinitionRead &read) {
        if (read.error) {
            reportUnreadable(folder, fileNames.at(index), read.error, result);
        } else {
            take(index, read.libraries);
        }
        return true;
    });
}

QueryResult types(const QueryRequest &request)
{
    QueryResult result;
    result.report.fields = {"type", "present", "defs_dir", "host_dir", "definition_files"};
    const CompilerSetup setup = readCompilerSetup(request);
    for (int type : namedTypes(request, setup)) {
        const QString &caption = settings::TypeCaptions[type];
        const QString &dir = setup.defsDirs[type];
        const QString host = dir.isEmpty() ? QString() : platform::hostPath(dir);
        QJsonValue count;
        if (!dir.isEmpty() && platform::directoryExists(dir))
            count = qint64(enterAndList({type, dir, {}}).size());
        const bool present = isPresent(type);
        const QString countText = count.isNull() ? QStringLiteral("-") : QString::number(count.toInteger());
        const QString presence = present ? QStringLiteral("present") : QStringLiteral("absent");
        const QString line = QStringList{caption, presence, dir, host, countText}.join(QLatin1Char('\t'));
        result.report.rows.append({{caption, present, dir, host, count}, line});
    }
    return result;
}

// The definition files whose MCU names begin with one of the prefixes; all of them without any.
QStringList candidates(const QStringList &files, const QStringList &typedPrefixes)
{
    if (typedPrefixes.isEmpty())
        return files;
    QStringList prefixes;
    for (const QString &typed : typedPrefixes)
        prefixes.append(catalogue::selectionPrefix(typed));
    QStringList chosen;
    for (const QString &file : files) {
        const QString mcu = catalogue::mcuNameOf(file);
        if (std::any_of(prefixes.cbegin(), prefixes.cend(),
                        [&mcu](const QString &prefix) { return catalogue::nameStartsWithPrefix(mcu, prefix); }))
            chosen.append(file);
    }
    return chosen;
}

QueryResult libraries(const QueryRequest &request)
{
    QueryResult result;
    result.report.fields = {"type", "library", "mcus"};
    const SourceSelection selection = selectSources(request);
    for (const Source &source : selection.sources) {
        const Folder folder(source, selection.severalTypes);
        catalogue::LibraryCollector collector;
        readFiles(folder, folder.files, result,
                  [&collector](qsizetype, const QStringList &libraries) { collector.add(libraries); });
        const catalogue::LibraryCollector::Counted counted = collector.distinctCounted();
        for (qsizetype i = 0; i < counted.libraries.size(); ++i) {
            const QString &library = counted.libraries.at(i);
            const qsizetype mcus = counted.mcuCounts.at(i);
            result.report.rows.append({{folder.type(), library, qint64(mcus)},
                                       folder.prefix + library + QLatin1Char('\t') + QString::number(mcus)});
        }
    }
    return result;
}

// The library list of libraries, each after the number of candidates that meet the requirements
// with it added: what match would answer.
QueryResult librariesCounted(const QueryRequest &request)
{
    QueryResult result;
    result.report.fields = {"type", "library", "matches"};
    const SourceSelection selection = selectSources(request);
    const catalogue::LibraryRequirements required(request.requirements);
    for (const Source &source : selection.sources) {
        const Folder folder(source, selection.severalTypes);
        const QStringList chosen = candidates(folder.files, request.prefixes);
        const QSet<QString> candidateFiles(chosen.cbegin(), chosen.cend());
        catalogue::LibraryCollector collector;
        QList<QStringList> matching;
        readFiles(folder, folder.files, result, [&](qsizetype index, const QStringList &libraries) {
            collector.add(libraries);
            if (candidateFiles.contains(folder.files.at(index)) && required.missing(libraries, 0).isEmpty())
                matching.append(libraries);
        });
        const QStringList listed = collector.distinct();
        catalogue::LibraryCounts counts(listed);
        for (const QStringList &libraries : matching)
            counts.addMatchingMcu(libraries);
        const QList<qsizetype> counted = counts.counts();
        for (qsizetype i = 0; i < listed.size(); ++i) {
            const QString &library = listed.at(i);
            const QString count = QString::number(counted.at(i));
            result.report.rows.append({{folder.type(), library, qint64(counted.at(i))},
                                       folder.prefix + count + QLatin1Char('\t') + library});
        }
    }
    return result;
}

QueryResult mcus(const QueryRequest &request)
{
    QueryResult result;
    result.report.fields = {"type", "mcu"};
    const SourceSelection selection = selectSources(request);
    for (const Source &source : selection.sources) {
        const Folder folder(source, selection.severalTypes);
        for (const QString &file : candidates(folder.files, request.prefixes)) {
            const QString mcu = catalogue::mcuNameOf(file);
            result.report.rows.append({{folder.type(), mcu}, folder.prefix + mcu});
        }
    }
    return result;
}

// Windows finds a file whatever the letter case of its name; of two that differ in case only, the one
// named exactly.
QStringList::const_iterator definitionFileOf(const Folder &folder, const QString &mcu)
{
    auto file = std::find_if(folder.files.cbegin(), folder.files.cend(),
                             [&mcu](const QString &name) { return catalogue::mcuNameOf(name) == mcu; });
    if (file == folder.files.cend())
        file = std::find_if(folder.files.cbegin(), folder.files.cend(), [&mcu](const QString &name) {
            return catalogue::mcuNameOf(name).compare(mcu, Qt::CaseInsensitive) == 0;
        });
    return file;
}

QString describedSources(const SourceSelection &selection)
{
    QStringList names;
    for (const Source &source : selection.sources)
        names.append(source.type < 0 ? source.defsDir : settings::TypeCaptions[source.type]);
    return names.join(QStringLiteral(", "));
}

// The MCU's libraries from every source that has it; none when no source has it, searched then
// naming the sources looked in.
std::optional<QueryResult> showFrom(const QueryRequest &request, QString &searched)
{
    QueryResult result;
    result.report.fields = {"type", "mcu", "library"};
    const SourceSelection selection = selectSources(request);
    bool found = false;
    for (const Source &source : selection.sources) {
        const Folder folder(source, selection.severalTypes);
        const auto file = definitionFileOf(folder, request.mcu);
        if (file == folder.files.cend())
            continue;
        found = true;
        const QString mcu = catalogue::mcuNameOf(*file);
        readFiles(folder, {*file}, result, [&](qsizetype, const QStringList &read) {
            QStringList libraries = read;
            catalogue::exchangeSortOrdinal(libraries);
            for (const QString &library : libraries)
                result.report.rows.append({{folder.type(), mcu, library}, folder.prefix + library});
        });
    }
    searched = describedSources(selection);
    return found ? std::optional<QueryResult>(result) : std::nullopt;
}

// Without --type, an MCU that the selected type lacks is looked up in every type, answered as with
// --type all.
QueryResult show(const QueryRequest &request)
{
    QString searched;
    std::optional<QueryResult> result = showFrom(request, searched);
    if (!result && request.typeNames.isEmpty() && request.defsDir.isEmpty()) {
        QueryRequest everyType = request;
        everyType.typeNames = QStringList{QStringLiteral("all")};
        result = showFrom(everyType, searched);
    }
    if (!result)
        throw QueryFailure{QStringLiteral("unknown MCU \"%1\" in %2").arg(request.mcu, searched)};
    return *result;
}

QueryResult match(const QueryRequest &request)
{
    QueryResult result;
    const SourceSelection selection = selectSources(request);
    const catalogue::LibraryRequirements required(request.requirements);
    catalogue::NearMissList answers;
    for (const Source &source : selection.sources) {
        const Folder folder(source, selection.severalTypes);
        const QStringList files = candidates(folder.files, request.prefixes);
        const QString type = source.type < 0 ? QString() : settings::TypeCaptions[source.type];
        catalogue::checkRequirements(fullPathsOf(files), required, request.nearMisses,
                                     [&](qsizetype index, const catalogue::RequirementCheck &check) {
                                         if (check.error)
                                             reportUnreadable(folder, files.at(index), check.error, result);
                                         else if (check.withinLimit)
                                             answers.add({type, catalogue::mcuNameOf(files.at(index)), check.missing});
                                         return true;
                                     });
    }
    result.report = answers.report(required, selection.severalTypes);
    result.noExactMatch = !answers.hasExactMatch();
    return result;
}

// The MCUs side by side, read from one type's folder: a header of "LIBRARY" and their names as
// listed, then one row per library with "x" under each MCU that has it.
QueryResult compare(const QueryRequest &request)
{
    const SourceSelection selection = selectSources(request);
    if (selection.sources.size() != 1)
        throw QueryFailure{QStringLiteral("compare reads the MCUs of one type; name one with --type"), true};
    const Folder folder(selection.sources.constFirst(), false);
    QStringList files;
    for (const QString &mcu : request.mcus) {
        const auto file = definitionFileOf(folder, mcu);
        if (file == folder.files.cend())
            throw QueryFailure{QStringLiteral("unknown MCU \"%1\" in %2").arg(mcu, describedSources(selection))};
        if (files.contains(*file))
            throw QueryFailure{QStringLiteral("compare names the MCU \"%1\" twice").arg(mcu), true};
        files.append(*file);
    }
    QueryResult result;
    QList<QStringList> libraries(files.size());
    readFiles(folder, files, result,
              [&libraries](qsizetype index, const QStringList &read) { libraries[index] = read; });
    QStringList mcus;
    for (const QString &file : files)
        mcus.append(catalogue::mcuNameOf(file));
    result.report = catalogue::comparisonReport(catalogue::compareLibraries(libraries, {}).rows, mcus);
    return result;
}

} // namespace

QueryResult runQuery(const QueryRequest &asked)
{
    requireNamedSettingsFile(asked);
    QueryRequest request = asked;
    request.requirements = requiredLibraries(asked);
    switch (request.command) {
    case Command::Types:
        return types(request);
    case Command::Libraries:
        return request.counts ? librariesCounted(request) : libraries(request);
    case Command::Compare:
        return compare(request);
    case Command::Mcus:
        return mcus(request);
    case Command::Show:
        return show(request);
    case Command::Match:
        break;
    }
    return match(request);
}

} // namespace cli
