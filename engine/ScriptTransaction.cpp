/*
 * Decides from a script's first line whether it runs outside a transaction. ScriptTransaction
 * sends a script's batches: it opens one transaction before the first batch, checks after each
 * batch that it is still open, and commits it in Finish.
 */
#include "ScriptTransaction.h"

#include "LoadTexts.h"
#include "VelmarError.h"

namespace {

bool IsBlank(QChar c) { return c == u' ' || c == u'\t'; }

// Moves past `word` (any letter case) when `text` starts with it.
bool Take(QStringView& text, QStringView word) {
    if (!text.startsWith(word, Qt::CaseInsensitive)) return false;
    text = text.sliced(word.size());
    return true;
}

void SkipBlanks(QStringView& text) {
    while (!text.isEmpty() && IsBlank(text.front())) text = text.sliced(1);
}

}  // namespace

bool OptsOutOfTransaction(QStringView firstLine) {
    QStringView text = firstLine;
    SkipBlanks(text);
    if (!Take(text, u"--")) return false;
    SkipBlanks(text);
    if (!Take(text, u"velmar:")) return false;
    SkipBlanks(text);
    // At least one blank must follow "sans", so "sanstransaction" does not match. Any character
    // other than a space or tab left after "transaction", a CR included, makes the answer false.
    if (!Take(text, u"sans") || text.isEmpty() || !IsBlank(text.front())) return false;
    SkipBlanks(text);
    if (!Take(text, u"transaction")) return false;
    SkipBlanks(text);
    return text.isEmpty();
}

void RollBackOpenTransaction(IConnection& connection) {
    if (connection.TransactionCount() > 0) connection.ExecuteQuery(u"rollback transaction");
}

ScriptTransaction::ScriptTransaction(IConnection& connection, StopRequest* oStop, bool bWanted)
    : m_oConnection(connection), m_oStop(oStop), m_bWanted(bWanted) {}

void ScriptTransaction::Send(QStringView sSQL) {
    if (m_oStop)
        m_oStop->RunBatch(m_oConnection, sSQL);
    else
        m_oConnection.ExecuteQuery(sSQL);
}

void ScriptTransaction::RunBatch(QStringView sSQL) {
    if (!m_bWanted) {
        Send(sSQL);
        return;
    }
    // The post-increment opens the transaction once, before the first batch, and leaves m_lBatches
    // as the 1-based number of the batch that the error names.
    if (m_lBatches++ == 0) Send(u"begin transaction");
    Send(sSQL);
    m_lOpen = m_oConnection.TransactionCount();
    if (m_lOpen == 0)
        throw VelmarError(ErrorKind::Script, VelmarError::TransactionEndedByScript,
                          LoadTexts::TransactionEndedByScript(m_lBatches));
}

void ScriptTransaction::Finish() {
    // m_lOpen is still 0 when no batch ran or no transaction was wanted, so nothing is committed
    // then.
    if (m_lOpen == 1) Send(u"commit transaction");
}
