/*
 * Decides what a run does from its arguments. With no arguments, Main opens window mode from a
 * separately loaded window library. With a complete, valid command line, it runs an unattended
 * load under a SignalWatcher and writes a JUnit report when -R is given. Anything else prints the
 * usage on stderr and may also show it in a window. The password's bytes in argv are starred right
 * after parsing, and VELMAR_PASSWORD supplies the password when -P is absent. Each path returns
 * one of the status codes UsageShown, NotCarriedOut, NotAllLoaded or AllLoaded.
 */
#include "Startup.h"

#include <unistd.h>

#include <QFileInfo>
#include <cstdio>
#include <optional>

#include "CommandLine.h"
#include "ConsoleMessageBox.h"
#include "ConsoleProgress.h"
#include "JUnitReport.h"
#include "RealDisk.h"
#include "SignalWatcher.h"
#include "TCVelmar.h"
#include "TConnection.h"
#include "WindowLibrary.h"

namespace {

// Only the environment is looked at; no connection to a display is tried.
bool DisplayAvailable() {
    return !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

void PrintLine(const QString& program, const QString& text) {
    std::fprintf(stderr, "%s: %s\n", program.toLocal8Bit().constData(),
                 text.toLocal8Bit().constData());
}

void PrintNoDisplay(const QString& program) {
    PrintLine(program, QStringLiteral(
                           "le mode fenêtre a besoin d'un affichage (DISPLAY ou WAYLAND_DISPLAY)"));
}

void PrintUsage(const QString& program) {
    ConsoleMessageBox(stderr).Show(UsageText(program), MsgBoxStyle::InformationOk,
                                   UsageTitle(program));
}

// The executable's file name without its extension, cut from the text alone: QFileInfo would
// bring in file-system code that an unattended run otherwise never touches.
QString ProgramName(const char* argv0) {
    const QString path = QString::fromLocal8Bit(argv0);
    // For "/opt/bin/velmar.exe" this gives "velmar", while ".profile" keeps its whole name because
    // its dot is at 0.
    const QString name = path.sliced(path.lastIndexOf(u'/') + 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot > 0 ? name.left(dot) : name;
}

int ShowUsage(const QString& program, int argc, char* argv[]) {
    PrintUsage(program);
    // Without a display, the usage on stderr is all that is shown.
    if (!DisplayAvailable()) return UsageShown;
    const WindowEntry showWindow = LoadWindowEntry(program);
    // When the window library cannot be loaded, the usage already printed stands alone.
    if (!showWindow) return UsageShown;
    // The window gets the usage text and title, and a callback that prints the no-display message.
    return showWindow(argc, argv,
                      {UsageText(program), UsageTitle(program), [&] { PrintNoDisplay(program); }});
}

int RunWindowMode(const QString& program, int argc, char* argv[]) {
    const auto refuse = [&] {
        PrintNoDisplay(program);
        PrintUsage(program);
    };
    // Said first: a display would not help.
    const WindowEntry showWindow = LoadWindowEntry(program);
    if (!showWindow) {
        PrintLine(program,
                  QStringLiteral("le mode fenêtre n'est pas installé (paquet velmar-gui)"));
        PrintUsage(program);
        return UsageShown;
    }
    if (!DisplayAvailable()) {
        refuse();
        return UsageShown;
    }
    // Empty text and title, with the callback that prints the no-display message and the usage.
    return showWindow(argc, argv, {QString(), QString(), refuse});
}

// The report is written by renaming a new file over its path: on the log, it would replace the
// history that the log keeps by appending.
bool ReportIsTheLog(const OptionSet& options) {
    if (!options.IncludesKey(OptionKey::Report)) return false;
    const QFileInfo report(options.Item(OptionKey::Report)), log(options.Item(OptionKey::Log));
    // Absolute paths catch "./load.log" against "load.log"; canonical paths, taken only when the
    // report exists, also catch links between the two names.
    return report.absoluteFilePath() == log.absoluteFilePath() ||
           (report.exists() && report.canonicalFilePath() == log.canonicalFilePath());
}

// What the command line asks of a load, once read.
struct LoadRequest {
    qint32 errorMode = 0;
    // Used when -T is absent; ReadLoadRequest supplies the same default.
    qint32 timeLimit = kDefaultQueryTimeout;
    bool transactionPerScript = false;
    ScriptVariables variables;
};

int Deploy(const QString& program, const OptionSet& options, const LoadRequest& request,
           StopRequest& stop) {
    const qint32 errorMode = request.errorMode;
    SystemClock clock;
    ConsoleMessageBox console(stderr);
    RealDisk disk;
    TCVelmar engine(std::make_unique<TConnection>(request.timeLimit), console, clock, disk);
    engine.m_oStop = &stop;
    engine.m_lError = errorMode;
    engine.m_sLogFile = options.Item(OptionKey::Log);
    // The report lists every script, so their results are kept only when one is asked for.
    engine.m_bKeepScripts = options.IncludesKey(OptionKey::Report);
    engine.m_bTransactionPerScript = request.transactionPerScript;
    engine.m_scriptVariables = request.variables;
    // A pipeline gets today's output and nothing more.
    std::optional<ConsoleProgress> progress;
    if (isatty(STDERR_FILENO)) {
        // The engine keeps a pointer into the optional, which lives until this function returns,
        // after the load ends.
        engine.m_oCurForm = &progress.emplace(stderr, clock);
        engine.m_onScriptPlayed = [&progress](const ScriptResult& script) {
            progress->ScriptPlayed(script);
        };
    }
    const LoadOutcome outcome =
        engine.LoadStoredProcs(options.Item(OptionKey::Path), options.Item(OptionKey::Server),
                               options.Item(OptionKey::Database), options.Item(OptionKey::User),
                               options.Item(OptionKey::Password), QString());
    if (progress) progress->Finish(outcome);
    if (!outcome.failure.isEmpty()) PrintLine(program, outcome.failure);
    // The report is written even after a failure, so it records the failed step; a report that
    // cannot be written turns the status into NotCarriedOut.
    if (options.IncludesKey(OptionKey::Report)) {
        const QString failure = WriteJUnitReport(
            options.Item(OptionKey::Report),
            {options.Item(OptionKey::Path), options.Item(OptionKey::Server),
             options.Item(OptionKey::Database), options.Item(OptionKey::User), errorMode},
            outcome);
        if (!failure.isEmpty()) {
            PrintLine(program, failure);
            return NotCarriedOut;
        }
    }
    if (!outcome.failure.isEmpty()) return NotCarriedOut;
    // With 10 procedures, 9 loaded and none rejected, the result is still NotAllLoaded.
    return outcome.rejected > 0 || outcome.loaded < outcome.procs ? NotAllLoaded : AllLoaded;
}

int RunUnattended(const QString& program, const OptionSet& options, const LoadRequest& request) {
    // Checked before any signal handling or connection is set up.
    if (ReportIsTheLog(options)) {
        PrintLine(program,
                  QStringLiteral("le rapport (-R) ne peut pas être le fichier de log (-L)"));
        return UsageShown;
    }
    StopRequest stop;
    // Built before Deploy so its signal block comes before any thread the engine starts.
    SignalWatcher watcher(stop);
    const int status = Deploy(program, options, request, stop);
    // Comes after Deploy, so a load stopped by a signal has written its log and report before the
    // process ends by that signal.
    watcher.EndIfSignalled();
    return status;
}

// The load a complete command line asks for; nothing for any other.
std::optional<LoadRequest> ReadLoadRequest(const std::optional<OptionSet>& options,
                                           ScriptVariables variables) {
    if (!options) return std::nullopt;
    qint32 optionalKeys = 0;  // beyond the required seven, each once
    for (const QString& key : {OptionKey::Report, OptionKey::TimeLimit, OptionKey::Transaction})
        optionalKeys += options->IncludesKey(key) ? 1 : 0;
    // Keys are stored once, so the count alone tells whether the required keys are all present:
    // with -R and -T given, nine are expected, and a missing -U leaves eight.
    if (options->Count() != kOptionKeyCount + optionalKeys) return std::nullopt;
    const auto optional = [&](const QString& key, auto parse, auto absent) {
        // An absent optional key takes its default, wrapped so that it passes the check below.
        return options->IncludesKey(key) ? parse(options->Item(key)) : std::optional(absent);
    };
    const std::optional<qint32> errorMode = ParseErrorMode(options->Item(OptionKey::Error));
    const std::optional<qint32> timeLimit =
        optional(OptionKey::TimeLimit, ParseTimeLimit, kDefaultQueryTimeout);
    const std::optional<bool> transactionPerScript =
        optional(OptionKey::Transaction, ParseTransactionMode, false);
    if (!errorMode || !timeLimit || !transactionPerScript) return std::nullopt;
    return LoadRequest{*errorMode, *timeLimit, *transactionPerScript, std::move(variables)};
}

}  // namespace

int Main(int argc, char* argv[]) {
    const QString program = ProgramName(argv[0]);
    QStringList arguments;
    for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);

    const QString argumentText = ArgumentText(arguments);
    // No arguments, or a single empty one, give an empty text and start window mode.
    if (argumentText.isEmpty()) return RunWindowMode(program, argc, argv);
    TextSpan password;
    ScriptVariables variables;
    std::optional<OptionSet> options = ParseCommandLine(argumentText, password, variables);
    // Any account can read the process list; the environment is the owner's alone.
    BlankArguments(argc, argv, password);
    const QString passwordVariable = qEnvironmentVariable("VELMAR_PASSWORD");
    // Only a parsed command line takes it, and AddIfAbsent lets a -P value win over the
    // environment.
    if (options && !passwordVariable.isEmpty())
        options->AddIfAbsent(passwordVariable, OptionKey::Password);
    const std::optional<LoadRequest> request = ReadLoadRequest(options, std::move(variables));
    if (!request) return ShowUsage(program, argc, argv);
    return RunUnattended(program, *options, *request);
}
