// SPDX-License-Identifier: MIT
// chipsift-query: the catalogue from the command line. Reads, never writes.

#include "QueryArguments.h"
#include "QueryCommands.h"
#include "QueryFailure.h"

#include "platform/Errors.h"
#include "platform/StandardStreams.h"

#include <QCoreApplication>

namespace cli {

namespace {

// Everything reaches standard output, or the run fails: a full disk or a closed output must not pass
// for a complete answer.
void writeOut(const QByteArray &bytes)
{
    const QString failure = platform::writeStandardOutput(bytes);
    if (!failure.isEmpty())
        throw QueryFailure{QStringLiteral("cannot write to standard output: %1").arg(failure)};
}

int fail(const QueryFailure &failure)
{
    QString text = QStringLiteral("chipsift-query: ") + failure.message + QLatin1Char('\n');
    if (failure.usage)
        text += QStringLiteral("Try 'chipsift-query --help' for more information.\n");
    platform::writeStandardError(text.toUtf8());
    return 2;
}

int run(const QStringList &arguments)
{
    const auto parsed = parseArguments(arguments);
    if (std::holds_alternative<HelpRequested>(parsed)) {
        writeOut(helpText().toUtf8());
        return 0;
    }
    if (std::holds_alternative<VersionRequested>(parsed)) {
        writeOut(QStringLiteral("chipsift-query %1\n").arg(QCoreApplication::applicationVersion()).toUtf8());
        return 0;
    }
    const QueryRequest &request = std::get<QueryRequest>(parsed);
    const QueryResult result = runQuery(request);
    writeOut(catalogue::formatReport(result.report, request.format));
    if (result.unreadableFiles)
        return 2;
    return result.noExactMatch ? 1 : 0;
}

} // namespace

} // namespace cli

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("chipsift-query"));
    QCoreApplication::setApplicationVersion(QStringLiteral(CHIPSIFT_VERSION));
    try {
        return cli::run(platform::programArguments(argc, argv));
    } catch (const cli::QueryFailure &failure) {
        return cli::fail(failure);
    } catch (...) {
        // Any other failure (a thread that cannot start, memory that runs out) ends the run as an
        // error too, with its message, instead of aborting.
        return cli::fail({platform::messageOf(std::current_exception())});
    }
}
