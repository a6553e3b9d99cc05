/*
 * Checks per-script transactions through the engine harness: each case plays one script, s.sql,
 * against the fake server with transactionPerScript set. It then compares the batches the fake
 * received, the script's result line, and that no transaction is left open. The engine's own
 * begin, trancount check, commit and rollback are written as letters in the table and spelled out
 * before comparing. A second test checks that the opt-out comment is recognised only on the first
 * line, only in its exact form, and in the script's own encoding.
 */
#include <QStringEncoder>

#include "EngineHarness.h"
#include "LoadTexts.h"
#include "ScriptTransaction.h"
#include "TextFile.h"

using namespace Qt::StringLiterals;

namespace {

// One run of s.sql: name labels the test instance, and result is the text expected after the tab
// on the script's result line.
struct TransactionCase {
    const char* name;
    const char* script;
    const char* failing;  // the batch holding it fails, with it and "!" as the server's message
    // Batches as the fake saw them, separated by '|'; B, C, K and R stand for the engine's
    // begin, check, commit and rollback.
    const char* batches;
    QString result;
    friend void PrintTo(const TransactionCase& c, std::ostream* out) { *out << c.name; }
};

// In the first row the engine sends B, then each batch followed by C, then K; no batch holds
// "bad", so nothing fails and the script is loaded.
const TransactionCase kCases[] = {
    {"CommittedAfterTheLastBatch", "a\nGO\nb", "bad", "B|a\n|C|\nb|C|K", LoadTexts::Loaded},
    {"FailingBatchIsRolledBack", "a\nGO\nbad\nGO\nc", "bad", "B|a\n|C|\nbad\n|R", "bad!"},
    {"ScriptsOwnCommitEndsIt", "a\nGO\ncommit\nGO\nc", "bad", "B|a\n|C|\ncommit\n|C",
     LoadTexts::TransactionEndedByScript(2)},
    {"ScriptsOwnRollbackEndsIt", "rollback", "bad", "B|rollback|C",
     LoadTexts::TransactionEndedByScript(1)},
    {"OneLeftOpenByTheScriptRollsAllBack", "begin tran\nGO\nb", "bad", "B|begin tran\n|C|\nb|C|R",
     LoadTexts::TransactionLeftOpen},
    {"FailingCommitRejects", "a", "commit transaction", "B|a|C|K|R", "commit transaction!"},
    {"EmptyScriptOpensNone", "", "bad", "", LoadTexts::Loaded},
    // The connection closes right after, but the cancelled batch's transaction goes first.
    {"InterruptedIsRolledBack", "a\nGO\nhalt\nGO\nc", "bad", "B|a\n|C|\nhalt\n|C|R",
     LoadTexts::Interrupted(u"signal SIGTERM"_s)},
};

class TransactionPerScript : public EngineTest,
                             public testing::WithParamInterface<TransactionCase> {};

}  // namespace

TEST_P(TransactionPerScript, OutcomeAndBatches) {
    const TransactionCase& c = GetParam();
    db.failures = {{c.failing, c.failing + u"!"_s}};
    transactionPerScript = true;
    RunLogged(Write("s.sql", c.script));
    QString batches = c.batches;
    // The letters are replaced one after another; this holds only because no replacement text has
    // a capital B, C, K or R that a later replace would rewrite.
    batches.replace(u'B', u"begin transaction"_s)
        .replace(u'C', u"select @@trancount"_s)
        .replace(u'K', u"commit transaction"_s)
        .replace(u'R', u"rollback transaction"_s);
    // Splitting an empty text gives one empty string, so an empty pattern is mapped to no batches
    // at all.
    EXPECT_EQ(db.batches, batches.isEmpty() ? QStringList() : batches.split(u'|'));
    EXPECT_EQ(ResultLines(), QStringList("s.sql\t" + c.result));
    EXPECT_EQ(db.transactions, 0);
}

INSTANTIATE_TEST_SUITE_P(Scripts, TransactionPerScript, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The comment is looked for on the first line only, in the script's own encoding.
TEST(ScriptTransaction, OptOutCommentOnTheFirstLine) {
    const auto utf16 = [](const QString& text, bool littleEndian) {
        QStringEncoder encoder(littleEndian ? QStringEncoder::Utf16LE : QStringEncoder::Utf16BE);
        // The byte-order mark is put in front here, so each case carries the byte order it was
        // encoded in.
        return (littleEndian ? "\xFF\xFE"_ba : "\xFE\xFF"_ba) + QByteArray(encoder(text));
    };
    const std::pair<QByteArray, bool> cases[] = {
        {"-- velmar: sans transaction\nselect 1", true},
        {" \t--VELMAR:Sans \t TRANSACTION \t\r\nselect 1", true},
        {"--velmar:sans transaction", true},
        {"\xEF\xBB\xBF-- velmar: sans transaction\r\n", true},
        {utf16(u"-- velmar: sans transaction\r\nx"_s, true), true},
        {utf16(u"-- velmar: sans transaction \u010A"_s, true), false},  // 0A 01: no line end
        {utf16(u"-- velmar: sans transaction\nx"_s, false), true},
        {utf16(u"-- velmar: sans transaction \u0A00"_s, false), false},
        {"select 1\n-- velmar: sans transaction", false},
        {"-- velmar : sans transaction", false},
        {"-- velmar: sanstransaction", false},
        {"-- velmar: sans transactions", false},
        {"-- velmar: sans transaction.", false},
        {"/* velmar: sans transaction */", false},
    };
    // Each case goes through encoding detection, then the first line, then the opt-out match, and
    // the failing bytes are printed in hex.
    for (const auto& [bytes, optsOut] : cases)
        EXPECT_EQ(OptsOutOfTransaction(FirstLine(DetectEncoding(bytes))), optsOut)
            << bytes.toHex().toStdString();
}
