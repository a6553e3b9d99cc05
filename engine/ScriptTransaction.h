#pragma once

#include <QStringView>

#include "IConnection.h"
#include "StopRequest.h"

// Whether a script's first line is the comment that keeps it out of a transaction of its own:
// "-- velmar: sans transaction", in any letter case, spaces and tabs free around its words.
bool OptsOutOfTransaction(QStringView firstLine);

// After an interruption: a cancelled batch leaves the transaction open on the server.
void RollBackOpenTransaction(IConnection& connection);

// One script's batches, sent inside a transaction of the script's own when the run asks for
// one: begun before the first batch, checked after each, committed after the last. A rejected
// script leaves it as it is: the check that follows every script (RestoreStartingState) rolls
// back whatever is still open, whatever the rejection's cause.
class ScriptTransaction {
public:
    // Without `bWanted` the batches are sent as they come, each committing on its own. With
    // `oStop`, every batch the script's transaction sends can be cancelled by it.
    ScriptTransaction(IConnection& connection, StopRequest* oStop, bool bWanted);

    // Raises the server's error, or when the script's own COMMIT or ROLLBACK ended the
    // transaction.
    void RunBatch(QStringView sSQL);
    // After the last batch: commits when the script's transaction alone is open. With more
    // open, the script left one of its own: nothing is committed and the check that follows
    // rolls everything back and rejects the script. Raises when the commit fails.
    void Finish();

private:
    void Send(QStringView sSQL);

    IConnection& m_oConnection;
    StopRequest* m_oStop;
    bool m_bWanted;
    qint32 m_lBatches = 0;
    qint64 m_lOpen = 0;  // open transactions after the last batch
};
