// chipsift-query: the catalogue from the command line. Reads, never writes.

#include "QueryArguments.h"
#include "QueryCommands.h"
#include "QueryFailure.h"

#include "platform/Errors.h"
#include "platform/StandardStreams.h"

#include <QCoreApplication>

namespace {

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
        platform::writeStandardOutput(helpText().toUtf8());
        return 0;
    }
    if (std::holds_alternative<VersionRequested>(parsed)) {
        const QString version = QCoreApplication::applicationVersion();
        platform::writeStandardOutput(QStringLiteral("chipsift-query %1\n").arg(version).toUtf8());
        return 0;
    }
    const QueryRequest &request = std::get<QueryRequest>(parsed);
    const QueryResult result = runQuery(request);
    platform::writeStandardOutput(formatReport(result.report, request.format));
    if (result.unreadableFiles)
        return 2;
    return result.noExactMatch ? 1 : 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("chipsift-query"));
    QCoreApplication::setApplicationVersion(QStringLiteral(CHIPSIFT_VERSION));
    try {
        return run(QCoreApplication::arguments());
    } catch (const QueryFailure &failure) {
        return fail(failure);
    } catch (const platform::Error &error) {
        return fail({error.message()});
    }
}
