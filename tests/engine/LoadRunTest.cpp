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
    EXPECT_FALSE(db.transactionOpen);
    db.failures = {{"@@trancount", "lost"}};
    RunLogged(Write("u.sql", "select 1"));
    EXPECT_EQ(ResultLines(), (QStringList{"t.sql\tboom", "u.sql\tlost"}));
}

namespace {

// A fault that reaches the run itself, set up on the fakes; what the logged run of a.sql comes to.
struct RunFaultCase {
    const char* name;
    void (*arrange)(FakeDatabase& db);
    LoadOutcome::Step step;
    const char* failure;  // the outcome's failure text
    friend void PrintTo(const RunFaultCase& c, std::ostream* out) { *out << c.name; }
};

const RunFaultCase kRunFaults[] = {
    // A server error is told by its kind, whatever its number.
    {"ServerErrorNumbered53IsNoMissingSource",
     [](FakeDatabase& db) {
         db.failures = {{"disconnect", "gone"}};
         db.failureNumber = 53;
     },
     LoadOutcome::Step::Load, "gone"},
};

class RunFault : public EngineTest, public testing::WithParamInterface<RunFaultCase> {};

}  // namespace

TEST_P(RunFault, EndsTheRunAsItsKindSays) {
    const RunFaultCase& c = GetParam();
    c.arrange(db);
    const LoadOutcome outcome = RunLogged(Write("a.sql", "select 1"));
    EXPECT_EQ(outcome.failedStep, c.step);
    EXPECT_EQ(outcome.failure, c.failure);
}

INSTANTIATE_TEST_SUITE_P(Faults, RunFault, testing::ValuesIn(kRunFaults),
                         [](const auto& info) { return std::string(info.param.name); });
