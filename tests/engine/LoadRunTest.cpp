#include "EngineHarness.h"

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
        {"a\r\nGO\r\nb\r\nbad\r\nGO\r\nc", 3, 4},
        {"a\nb\nGO -- x\n\nbad", 3, 5},
        {QByteArray("\xFF\xFE", 2) +
             QByteArray(reinterpret_cast<const char*>(u"a\nb\nc\nGO\nbad"), 2 * 12),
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
        if (location) EXPECT_EQ(location->path, Path("s.sql"));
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

// A script whose reading fails sends nothing; ":on error ignore" plays every batch and keeps
// the first failure and its place; a failure in an included file points into that file.
TEST_F(EngineTest, SqlcmdScriptsTakeTheRunsVariables) {
    variables.Add(u"db=Archive");
    db.failures = {{"bad", "bad!"}, {"worse", "worse!"}, {"worst", "worst!"}};
    Write("f/a.sql", "select 1\r\nGO\r\nselect $(nope)\r\n");
    Write("f/b.sql", ":on error ignore\r\nbad [$(DB)]\r\nGO\r\nworse\r\nGO\r\nc");
    Write("f/c.sql", "select 3\r\nGO\r\n:r i.inc\r\n");
    Write("f/i.inc", "\r\nworst");
    const LoadOutcome outcome = RunLogged(Path("f"));
    EXPECT_EQ(db.batches, (QStringList{"bad [Archive]\r\n", "\r\nworse\r\n", "\r\nc",
                                       "select 3\r\n", "\r\n\r\nworst"}));
    EXPECT_EQ(ResultLines(),
              (QStringList{"a.sql\tLa variable de script 'nope' n'est pas définie (ligne 3).",
                           "b.sql\tbad!", "c.sql\tworst!"}));
    const auto at = [&](qsizetype script) {
        const auto& location = outcome.scripts[script].location;
        return location ? location->path + u':' + QString::number(location->line) : QString();
    };
    EXPECT_EQ(at(1), Path("f/b.sql") + ":2");
    EXPECT_EQ(at(2), Path("f/i.inc") + ":2");
}
