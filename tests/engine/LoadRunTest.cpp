#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

#include "EngineHarness.h"
#include "VirtualDisk.h"

// The logged side of these runs is checked end to end.
TEST_F(EngineTest, RefusedLoginIsOnlyTheConnectionFailure) {
    db.refuseLogin = true;
    RunWindowed(Path("x.sql"));
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_TRUE(boxes.shown[0].text.startsWith(u"La connection suivante a échouée ("));
    EXPECT_TRUE(receiver.calls.isEmpty());
}

TEST_F(EngineTest, MissingPathIsAskedAboutAndRetryLooksAgain) {
    boxes.answer = [this](const ScriptedMessageBox::Shown& shown) {
        if (shown.style != MsgBoxStyle::CriticalRetryCancel) return MsgBoxAnswer::Ok;
        Write("late.sql", "select 1");  // the operator puts the script in place
        return MsgBoxAnswer::Retry;
    };
    EXPECT_EQ(RunWindowed(Path("late.sql")).loaded, 1);
    EXPECT_EQ(receiver.calls, (QStringList{"item late.sql\tRéussi", "refresh"}));
}

// Left open, or committed across batches, is seen end to end.
TEST_F(EngineTest, TransactionIsCheckedAfterARejectedScriptAndAFailedCheckRejects) {
    db.failures["bad"] = "boom";
    RunLogged(Write("t.sql", "begin tran\r\nGO\r\ninsert bad\r\n"));
    EXPECT_EQ(db.transactions, 0);
    db.failures = {{"@@trancount", "lost"}};
    RunLogged(Write("u.sql", "select 1"));
    EXPECT_EQ(ResultLines(), (QStringList{"t.sql\tboom", "u.sql\tlost"}));
}

// Where the failing batch starts in the file, plus the line the server gives within it, or the
// batch's first line of text when it gives none; a rejection from no batch has no line.
TEST_F(EngineTest, RejectionPointsAtTheLineOfTheScriptFile) {
    const struct {
        QByteArray script;
        std::optional<qint32> serverLine;
        std::optional<qint32> line;
    } cases[] = {
        {"a\nb\nGO -- x\n\nbad", 3, 5},
        {QByteArray("\xFF\xFE", 2) +
             QByteArray(reinterpret_cast<const char*>(u"a\nb\nc\nGO\nbad"), qsizetype{2} * 12),
         2, 5},
        {"a\nGO\n\n  bad\n", std::nullopt, 4},
        {"begin tran", 1, std::nullopt},
    };
    db.failures["bad"] = "bad!";
    for (const auto& c : cases) {
        db.failureLine = c.serverLine;
        const LoadOutcome outcome = RunLogged(Write("s.sql", c.script));
        ASSERT_EQ(outcome.scripts.size(), 1);
        EXPECT_FALSE(outcome.scripts[0].loaded);
        const auto& location = outcome.scripts[0].location;
        EXPECT_EQ(location ? std::optional(location->line) : std::nullopt, c.line)
            << c.script.toStdString();
        if (location) {
            EXPECT_EQ(location->path, Path("s.sql"));
        }
    }
}

// Asked during the connection: nothing is played, and the run is not carried out.
TEST_F(EngineTest, StopDuringTheConnectionPlaysNothing) {
    db.stopAtLogin = true;
    const LoadOutcome outcome = RunLogged(Write("a.sql", "select 1"));
    EXPECT_EQ(outcome.failedStep, LoadOutcome::Step::Load);
    EXPECT_TRUE(db.batches.isEmpty());
    EXPECT_TRUE(ReadLog().endsWith(outcome.failure + "\r\n" + QString(62, u'-') + "\r\n"));
    EXPECT_FALSE(ReadLog().contains(u"Nbr de procédures"));
}

// ":on error ignore" plays every batch and keeps the first failure and its place; a failure in
// an included file points into that file.
TEST_F(EngineTest, SqlcmdScriptsTakeTheRunsVariables) {
    variables.Add(u"db=Archive");
    db.failures = {{"bad", "bad!"}, {"worse", "worse!"}, {"worst", "worst!"}};
    Write("f/b.sql", ":on error ignore\r\nbad [$(DB)]\r\nGO\r\nworse\r\nGO\r\nc");
    Write("f/c.sql", "select 3\r\nGO\r\n:r i.inc\r\n");
    Write("f/i.inc", "\r\nworst");
    const LoadOutcome outcome = RunLogged(Path("f"));
    EXPECT_EQ(db.batches, (QStringList{"bad [Archive]\r\n", "\r\nworse\r\n", "\r\nc",
                                       "select 3\r\n", "\r\n\r\nworst"}));
    EXPECT_EQ(ResultLines(), (QStringList{"b.sql\tbad!", "c.sql\tworst!"}));
    const auto at = [&](qsizetype script) {
        const auto& location = outcome.scripts[script].location;
        return location ? location->path + u':' + QString::number(location->line) : QString();
    };
    EXPECT_EQ(at(0), Path("f/b.sql") + ":2");
    EXPECT_EQ(at(1), Path("f/i.inc") + ":2");
}

namespace {

// Every call interrupted by a signal before it runs, and none reading or writing more than 3 bytes.
SystemCalls InterruptedAndShort() {
    const auto interrupted = [flip = std::make_shared<bool>(false)] {
        *flip = !*flip;
        if (*flip) errno = EINTR;
        return *flip;
    };
    return {
        [=](const char* path, int flags) { return interrupted() ? -1 : ::open(path, flags, 0666); },
        [=](int fd, void* buffer, size_t size) {
            return interrupted() ? -1 : ::read(fd, buffer, std::min<size_t>(size, 3));
        },
        [=](int fd, const void* buffer, size_t size) {
            return interrupted() ? -1 : ::write(fd, buffer, std::min<size_t>(size, 3));
        },
    };
}

// A fault the disk or the server meets in a logged run of the folder src (a.sql, b.sql) or of
// list.txt naming them, in continue mode, through the in-memory disk unless said otherwise.
enum class Fault { Nothing, AtOpening, OnTheOpenFile, InterruptedAndShortCalls, Server53AtTheEnd };
struct RunFaultCase {
    const char* name;
    const char* source;
    const char* log;
    Fault fault;
    const char* path;     // where the fault is met, under the test's folder
    int error;            // the system's error it raises
    const char* results;  // the log's result lines, name=outcome, separated by '|'
    const char* batches;  // separated by '|'
    LoadOutcome::Step step;
    const char* failure;  // what the outcome's failure text ends with; empty: there is none
    friend void PrintTo(const RunFaultCase& c, std::ostream* out) { *out << c.name; }
};

#define BOTH "a.sql=Réussi|b.sql=Réussi", "select 1|select 2"
using enum Fault;
using enum LoadOutcome::Step;
const RunFaultCase kRunFaults[] = {
    // A server error is told by its kind, whatever its number.
    {"ServerErrorNumbered53IsNoMissingSource", "src", "load.log", Server53AtTheEnd, "", 0, BOTH,
     Load, "gone"},
    {"InterruptedAndShortCallsLoseNothing", "src", "load.log", InterruptedAndShortCalls, "", 0,
     BOTH, None, ""},
    {"FullDiskEndsTheRun", "src", "load.log", OnTheOpenFile, "load.log", ENOSPC, "", "", Load,
     "ne peut pas être écrit : No space left on device"},
    {"ScriptGoneSinceListingIsRejected", "src", "load.log", AtOpening, "src/b.sql", ENOENT,
     "a.sql=Réussi|b.sql=No such file or directory", "select 1", None, ""},
    {"ScriptReadFailingHalfWayIsRejected", "src", "load.log", OnTheOpenFile, "src/a.sql", EIO,
     "a.sql=Input/output error|b.sql=Réussi", "select 2", None, ""},
    {"UnreadableScriptIsRejected", "src", "load.log", AtOpening, "src/a.sql", EACCES,
     "a.sql=Permission denied|b.sql=Réussi", "select 2", None, ""},
    {"ListReadFailingHalfWayEndsTheRun", "list.txt", "load.log", OnTheOpenFile, "list.txt", EIO, "",
     "", Load, "Input/output error"},
    {"MissingListIsNotAccessible", "none.txt", "load.log", Nothing, "", 0, "", "", Source,
     "none.txt' n'est pas accessible."},
    {"LogFolderIsMadeOneLevelDeep", "list.txt", "new/load.log", Nothing, "", 0, BOTH, None, ""},
    {"LogFolderWithoutParentEndsTheRun", "src", "no/such/load.log", Nothing, "", 0, "", "", Load,
     "ne peut pas être créé : son parent n'existe pas"},
};
#undef BOTH

QStringList Split(const char* text) { return QString(text).split(u'|', Qt::SkipEmptyParts); }

class RunFault : public EngineTest, public testing::WithParamInterface<RunFaultCase> {};

}  // namespace

TEST_P(RunFault, IsToldAsItsKindSays) {
    const RunFaultCase& c = GetParam();
    VirtualDisk vfs;
    const QString list = Path("src/a.sql") + u'\n' + Path("src/b.sql") + u'\n';
    for (const auto& [name, bytes] : {std::pair{"src/a.sql", QByteArray("select 1")},
                                      {"src/b.sql", QByteArray("select 2")},
                                      {"list.txt", list.toUtf8()}})
        vfs.Write(Write(name, bytes), bytes);
    RealDisk interrupting(InterruptedAndShort());
    disk = c.fault == Fault::InterruptedAndShortCalls ? static_cast<DiskInterface*>(&interrupting)
                                                      : &vfs;
    if (c.fault == Fault::AtOpening) vfs.openFaults[Path(c.path)] = c.error;
    if (c.fault == Fault::OnTheOpenFile) vfs.ioFaults[Path(c.path)] = c.error;
    if (c.fault == Fault::Server53AtTheEnd) db.failures = {{"disconnect", "gone"}};
    db.failureNumber = 53;
    if (QString(c.source).endsWith(u".txt")) g_sSourceMode = kListFileMode;
    logFile = Path(c.log);

    const LoadOutcome outcome = RunLogged(Path(c.source));
    const QString log = disk == &vfs ? QString::fromUtf8(vfs.files.value(logFile)) : ReadLog();
    EXPECT_EQ(ResultLinesOf(log), Split(c.results).replaceInStrings(u"="_qs, u"\t"_qs));
    EXPECT_EQ(db.batches, Split(c.batches));
    EXPECT_EQ(outcome.failedStep, c.step);
    EXPECT_TRUE(*c.failure ? outcome.failure.endsWith(QString(c.failure))
                           : outcome.failure.isEmpty())
        << outcome.failure.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Faults, RunFault, testing::ValuesIn(kRunFaults),
                         [](const auto& info) { return std::string(info.param.name); });
