// chipsift-query: the catalogue from the command line. Reads, never writes.

#include "QueryArguments.h"
#include "QueryCommands.h"
#include "QueryFailure.h"

#include "platform/Errors.h"
#include "platform/HostName.h"

#include <QCoreApplication>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// Everything reaches standard output, or the run fails: a full disk or a closed output must not pass
// for a complete answer.
void writeOut(const QByteArray &bytes)
{
    errno = 0;
    const bool written = std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout) == size_t(bytes.size())
                         && std::fflush(stdout) == 0;
    if (!written) {
        const int error = errno != 0 ? errno : EIO;
        throw QueryFailure{QStringLiteral("cannot write to standard output: %1")
                                   .arg(QString::fromLocal8Bit(std::strerror(error)))};
    }
}

int fail(const QueryFailure &failure)
{
    QString text = QStringLiteral("chipsift-query: ") + failure.message + QLatin1Char('\n');
    if (failure.usage)
        text += QStringLiteral("Try 'chipsift-query --help' for more information.\n");
    std::fputs(text.toUtf8().constData(), stderr);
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
    writeOut(formatReport(result.report, request.format));
    if (result.unreadableFiles)
        return 2;
    return result.noExactMatch ? 1 : 0;
}

// Arguments as the host names files: a name that is not UTF-8 (an MCU, a folder) keeps its bytes.
QStringList argumentsOf(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(platform::fromHostName(argv[i]));
    return arguments;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("chipsift-query"));
    QCoreApplication::setApplicationVersion(QStringLiteral(CHIPSIFT_VERSION));
    try {
        return run(argumentsOf(argc, argv));
    } catch (const QueryFailure &failure) {
        return fail(failure);
    } catch (const platform::Error &error) {
        return fail({error.message()});
    }
}
