// SPDX-License-Identifier: MIT
#include "QueryArguments.h"

#include "QueryFailure.h"
#include "QueryHelpFiles.h"

#include "platform/WinPath.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>

namespace cli {

namespace {

// Each of parseArguments and helpText builds its own Options, and describe registers them, so
// parsing and help see the same names and texts.
struct Options {
    QCommandLineOption type{{"t", "type"},
                            "Compiler type: its caption (\"mC - PIC\") or short form (mc-pic), any letter "
                            "case; \"all\" for every type whose Defs folder exists. Repeatable. Default: "
                            "the type the settings file selects, as the window starts.",
                            "TYPE"};
    QCommandLineOption defs{{"d", "defs"},
                            "Read the definition files of FOLDER (a Linux path or a Windows path such as "
                            "C:\\Defs) instead of a compiler type's Defs folder.",
                            "FOLDER"};
    QCommandLineOption settings{{"s", "settings"},
                                "The settings file to read the Defs folders and the selected type from "
                                "(see FILES). It is never written.",
                                "FILE"};
    QCommandLineOption prefix{
            {"p", "prefix"},
            "mcus, match, libraries --counts: only MCUs whose names begin with PREFIX (letters A-Z in any "
            "case, blanks around it ignored), as \"Add names beginning with:\". Repeatable: "
            "an MCU that begins with any of them.",
            "PREFIX"};
    QCommandLineOption lib{{"l", "lib"},
                           "match, libraries --counts: a required library, letter case ignored, blanks counting. "
                           "\"A|B\" is met by either. Repeatable: every one is required.",
                           "LIBRARY"};
    QCommandLineOption set{"set",
                           "match, libraries --counts: the required libraries of the set NAME that the "
                           "window saved in the settings file (section [Saved Sets]), before any --lib.",
                           "NAME"};
    QCommandLineOption counts{"counts", "libraries: print before each library the number of MCUs that match would "
                                        "answer with that library required too (with --lib, --set and --prefix)."};
    QCommandLineOption nearMisses{{"n", "near"},
                                  "match: after the exact matches, also list the MCUs that miss at most N "
                                  "of the required libraries, fewest missing first, each with what it misses.",
                                  "N"};
    // The default "text" means a value is always present, so formatNamed receives a name even
    // without --format.
    QCommandLineOption format{{"f", "format"}, "Output: text (default), csv or json.", "FORMAT", "text"};
    QCommandLineOption help{{"h", "help"}, "Show this help and exit."};
    QCommandLineOption version{{"v", "version"}, "Show the version and exit."};
};

// Sets the description, registers every option and names the positional command for the generated
// help; parsing and help both rely on this same setup.
void describe(QCommandLineParser &parser, const Options &options)
{
    parser.setApplicationDescription(
            "Answers from the command line which MCUs of the installed mikroPascal, mikroBasic and\n"
            "mikroC PRO compilers (on Windows, or under Wine) offer every one of a set of libraries,\n"
            "reading the compilers' definition files as the Chipsift window does. It only reads: it\n"
            "writes no settings, catalogue or definition file.");
    parser.addOptions({options.type, options.defs, options.settings, options.prefix, options.lib, options.set,
                       options.counts, options.nearMisses, options.format, options.help, options.version});
    parser.addPositionalArgument("command", "types, libraries, mcus, show MCU, match or compare MCU... (see Commands).",
                                 "COMMAND [MCU...]");
}

// A raw string appended after the generated help by helpText; it documents commands and output but
// drives no parsing.
const char *const CommandsHelp = R"(
Commands:
  types       Every compiler type: caption, whether it is present (its default
              Defs folder exists, as the window judges it), its Defs folder as a
              Windows and a Linux path, and its number of definition files.
  libraries   Every library name as the window's library list holds it after
              "Renew Lists" (same names, same order), each with the number of
              MCUs that have it (letter case ignored).
  mcus        The MCU names in list order.
  show MCU    One MCU's libraries, sorted as the library viewer sorts them
              (duplicates kept). The MCU name's letter case does not matter.
              Without --type, an MCU that the selected type lacks is looked
              up in every type, answered as with --type all.
  match       The MCUs that have every --lib library, in list order.
  libraries --counts
              The same libraries, each after the number of MCUs that match
              would answer with it required too: with no --lib, how many MCUs
              have it. Names equal to each other share one count.
  compare MCU MCU...
              The MCUs side by side: a header "LIBRARY", then the MCU names;
              one row per library that any of them has (names equal to each
              other are one row, in the window's list order), with "x" under
              each MCU that has it. One type only.

Output:
  text, one answer per line for pipes: "MCU"; with --type all (or several
  --type) "TYPE<TAB>MCU"; a near miss adds "<TAB>missing: A, B". libraries adds
  "<TAB>COUNT" (with --counts: "COUNT<TAB>LIBRARY"), types prints its five fields separated by tabs.
  csv (RFC 4180, header row) and json (one array of objects) carry the same
  facts under the field names type, mcu, library, mcus, matches, missing,
  present, defs_dir, host_dir and definition_files; compare's fields are
  library and the MCU names, each "x" or empty. All is UTF-8; half of a surrogate
  pair (a name cut inside one) is written as U+FFFD.

Examples:
  Which MCUs of mikroC PRO for PIC have ADC, I2C and a UART of either kind:
    $ chipsift-query match --type mc-pic --lib ADC --lib I2C --lib "UART|UART_Remappable"

  The same across every installed compiler, with MCUs that lack one library:
    $ chipsift-query match --type all --lib ADC --lib CAN --near 1

  The libraries of one MCU, and the PIC18 MCUs of a folder of definition files as JSON:
    $ chipsift-query show P18F4550 --type mc-pic
    $ chipsift-query mcus --defs ~/defs --prefix P18 --format json

  How many PIC MCUs with ADC would remain with each further library:
    $ chipsift-query libraries --counts --type mc-pic --lib ADC

  Three candidates side by side, and the libraries of a set saved in the window:
    $ chipsift-query compare P18F4550 P18F45K22 P18F46K22 --type mc-pic
    $ chipsift-query match --set "Motor control" --lib CAN

)";

// Help text only, appended last by helpText.
const char *const ExitHelp = R"(Exit status:
  0  the command answered (match: at least one exact match)
  1  match found no exact match
  2  usage error, unknown type or MCU, missing Defs folder or settings file, a
     folder that cannot be listed, output that cannot be written, or a
     definition file that could not be read (reported on standard error with
     its path and the reader's message; the other files are still answered)
)";

// Throws QueryFailure with its second member true, which sets usage errors apart from the
// QueryFailure of windowsPathOfArgument, which leaves it at its default.
[[noreturn]] void usageFailure(const QString &message)
{
    throw QueryFailure{message, true};
}

bool isWindowsPath(const QString &text)
{
    // A drive is an ASCII letter and then a colon, such as "C:" or "z:"; a non-ASCII letter before
    // a colon is not taken for a drive. Any backslash also marks a Windows path, so "..\defs"
    // counts while "./defs" does not.
    const bool hasDrive = text.size() >= 2 && text.at(1) == QLatin1Char(':') && text.at(0).isLetter()
                          && text.at(0).unicode() < 128;
    return hasDrive || text.contains(QLatin1Char('\\'));
}

// A Windows path as written ("C:\Defs", "Z:/x", "..\defs"), else a Linux path turned into one.
QString windowsPathOfArgument(const QString &text)
{
    if (isWindowsPath(text))
        return text;
    // Other text is taken as a Linux path and converted; an empty result means no drive of the
    // Wine prefix holds it, and the query stops.
    QString windows = platform::windowsPath(text);
    if (windows.isEmpty())
        throw QueryFailure{QStringLiteral("%1 lies on no drive of the Wine prefix").arg(text)};
    return windows;
}

Command commandNamed(const QString &name)
{
    // Names match exactly, letter case counting: "Match" is an unknown command.
    static const QList<std::pair<QString, Command>> commands = {
            {"types", Command::Types}, {"libraries", Command::Libraries}, {"mcus", Command::Mcus},
            {"show", Command::Show},   {"match", Command::Match},         {"compare", Command::Compare}};
    for (const auto &[text, command] : commands) {
        if (text == name)
            return command;
    }
    // usageFailure never returns, so no value is needed after the loop.
    usageFailure(QStringLiteral("unknown command \"%1\"").arg(name));
}

catalogue::Format formatNamed(const QString &name)
{
    // Case-sensitive like commandNamed: "JSON" is refused.
    if (name == QLatin1String("text"))
        return catalogue::Format::Text;
    if (name == QLatin1String("csv"))
        return catalogue::Format::Csv;
    if (name == QLatin1String("json"))
        return catalogue::Format::Json;
    usageFailure(QStringLiteral("unknown format \"%1\" (text, csv or json)").arg(name));
}

// An option given to a command it means nothing to is a mistake worth telling.
void refuseUnless(const QCommandLineParser &parser, const QCommandLineOption &option, bool applies,
                  const QString &command)
{
    // For every option with two names here the last is the long one, so the message reads "--near"
    // rather than "-n".
    if (!applies && parser.isSet(option))
        usageFailure(QStringLiteral("--%1 does not apply to %2").arg(option.names().constLast(), command));
}

} // namespace

std::variant<QueryRequest, HelpRequested, VersionRequested> parseArguments(const QStringList &arguments)
{
    QCommandLineParser parser;
    const Options options;
    describe(parser, options);
    // Parse errors, such as an unknown option or a missing value, become usage failures with the
    // parser's own text.
    if (!parser.parse(arguments))
        usageFailure(parser.errorText());
    // Help wins over version, and both are answered before any command is checked, so "--help"
    // alone needs no command.
    if (parser.isSet(options.help))
        return HelpRequested{};
    if (parser.isSet(options.version))
        return VersionRequested{};

    const QStringList positional = parser.positionalArguments();
    if (positional.isEmpty())
        usageFailure(QStringLiteral("no command given"));
    QueryRequest request;
    const QString commandName = positional.first();
    request.command = commandNamed(commandName);
    const bool isShow = request.command == Command::Show;
    const bool isCompare = request.command == Command::Compare;
    // Show takes exactly one MCU, compare one or more, and every other command none: "mcus P18"
    // fails naming "P18".
    if (isShow && positional.size() != 2)
        usageFailure(QStringLiteral("show takes one MCU name"));
    if (isCompare && positional.size() < 2)
        usageFailure(QStringLiteral("compare takes one or more MCU names"));
    if (!isShow && !isCompare && positional.size() > 1)
        usageFailure(QStringLiteral("%1 takes no argument (\"%2\")").arg(commandName, positional.at(1)));
    if (isShow)
        request.mcu = positional.at(1);
    if (isCompare)
        request.mcus = positional.mid(1);

    const bool isMatch = request.command == Command::Match;
    // --counts is checked first because request.counts decides whether --prefix, --lib and --set
    // apply to libraries.
    refuseUnless(parser, options.counts, request.command == Command::Libraries, commandName);
    request.counts = parser.isSet(options.counts);
    const bool takesLibraries = isMatch || request.counts;
    // This is the name used in refusals: "libraries --lib ADC" without --counts is refused as
    // "--lib does not apply to libraries".
    const QString libraryCommand = request.counts ? QStringLiteral("libraries --counts") : commandName;
    // --prefix also applies to mcus, which needs no libraries.
    refuseUnless(parser, options.prefix, takesLibraries || request.command == Command::Mcus, libraryCommand);
    refuseUnless(parser, options.lib, takesLibraries, libraryCommand);
    refuseUnless(parser, options.set, takesLibraries, libraryCommand);
    refuseUnless(parser, options.nearMisses, isMatch, commandName);
    // types is refused --defs; with any other command --defs excludes --type, which is checked
    // next.
    refuseUnless(parser, options.defs, request.command != Command::Types, commandName);
    if (parser.isSet(options.defs) && parser.isSet(options.type))
        usageFailure(QStringLiteral("--defs names a folder; it does not go with --type"));

    request.typeNames = parser.values(options.type);
    if (parser.isSet(options.defs)) {
        const QString defs = parser.value(options.defs);
        // defsDir always holds a Windows path, either as written or converted from a Linux path.
        request.defsDir = windowsPathOfArgument(defs);
        // A Linux path names that folder: Windows' trimming of final blanks and periods is not its own.
        if (!isWindowsPath(defs))
            request.defsHostDir = QDir::cleanPath(QFileInfo(defs).absoluteFilePath());
    }
    // The settings file is also kept as a Windows path; a Linux path lying on no drive stops the
    // query.
    if (parser.isSet(options.settings))
        request.settingsFile = windowsPathOfArgument(parser.value(options.settings));
    request.prefixes = parser.values(options.prefix);
    request.requirements = parser.values(options.lib);
    // value() of an unset option gives an empty string, so savedSet is empty when --set is absent.
    request.savedSet = parser.value(options.set);
    // A name of blanks only is refused, since a saved set needs a name with some other character.
    if (parser.isSet(options.set) && request.savedSet.trimmed().isEmpty())
        usageFailure(QStringLiteral("--set takes the name of a saved set"));
    // Each --lib must keep at least one part after splitting on "|" with empty parts dropped: "|"
    // and "||" name no library, while "A|" passes.
    for (const QString &requirement : request.requirements) {
        if (requirement.split(QLatin1Char('|'), Qt::SkipEmptyParts).isEmpty())
            usageFailure(QStringLiteral("--lib \"%1\" names no library").arg(requirement));
    }
    if (parser.isSet(options.nearMisses)) {
        bool isNumber = false;
        // toInt sets isNumber false for text that is no integer, such as "1.5" or "one"; a
        // negative number is refused separately.
        request.nearMisses = parser.value(options.nearMisses).toInt(&isNumber);
        if (!isNumber || request.nearMisses < 0)
            usageFailure(QStringLiteral("--near takes a whole number of 0 or more"));
    }
    // Checked last, so a wrong format is reported only after every other argument has passed.
    request.format = formatNamed(parser.value(options.format));
    return request;
}

QString helpText()
{
    // A parser of its own, set up by describe exactly as in parseArguments, so the help lists the
    // same options.
    QCommandLineParser parser;
    const Options options;
    describe(parser, options);
    // The generated help, then the commands, the files and the exit status, in that order.
    return parser.helpText() + QLatin1String(CommandsHelp) + QLatin1String(FilesHelp) + QLatin1String(ExitHelp);
}

} // namespace cli
