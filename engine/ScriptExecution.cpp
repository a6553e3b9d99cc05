#include <QFileInfo>

#include "LoadTexts.h"
#include "ScriptFile.h"
#include "ScriptTransaction.h"
#include "TCVelmar.h"
#include "VelmarError.h"

TCVelmar::Pass TCVelmar::LoadSingleScript(const QString& sPath) {
    ScriptList list;
    list.entries = QStringList{sPath};
    list.progress = false;
    return PlayScripts(list);
}

bool TCVelmar::ExecuteScriptFile(const QString& sPath) {
    const qint64 startTick = m_clock.TickMs();
    bool loaded = true;
    QString outcome = LoadTexts::Loaded;
    // A rejected script keeps its first failure.
    const auto reject = [&](const QString& why) {
        if (loaded) outcome = why;
        loaded = false;
    };
    std::optional<SourceLine> location;  // where the first failing batch went wrong
    bool interrupted = false;
    bool inTransaction = false;
    try {
        const ScriptFile script(sPath, m_scriptVariables, m_disk);
        inTransaction = m_bTransactionPerScript && !OptsOutOfTransaction(script.FirstLine());
        ScriptTransaction transaction(*m_oConnection, m_oStop, inTransaction);
        script.ForEachBatch([&](const ScriptFile::Batch& batch) {
            try {
                transaction.RunBatch(batch.text);
            } catch (const VelmarError& error) {
                if (!location) location = script.Origin(batch, error.BatchLine());
                // ":on error ignore": the script goes on, still rejected with its first failure.
                // Not in a transaction of its own, which the rejection undoes whole, nor once a
                // stop was asked.
                if (inTransaction || error.Kind() == ErrorKind::Interrupted ||
                    !script.GoesOnAfterFailure(batch))
                    throw;
                reject(error.Description());
            }
        });
        transaction.Finish();
    } catch (const VelmarError& error) {
        reject(error.Description());
        interrupted = error.Kind() == ErrorKind::Interrupted;
    }
    // A transaction left open would carry into the next scripts and be undone at
    // disconnection, taking with it work already reported loaded. A database or setting the
    // script changed is put back without blame; one that cannot be put back ends the run, since
    // every later script would run in the wrong place.
    try {
        // An interrupted run closes its connection at once: nothing is put back, but the
        // script's own transaction, which a cancelled batch leaves open, is undone first.
        if (interrupted && inTransaction) RollBackOpenTransaction(*m_oConnection);
        const ScriptEndState end =
            interrupted ? ScriptEndState{} : m_oConnection->RestoreStartingState();
        if (end.rolledBack) reject(LoadTexts::TransactionLeftOpen);
        if (end.restoreFailure) {
            reject(*end.restoreFailure);
            m_bStartingStateLost = true;
        }
    } catch (const VelmarError& error) {
        reject(error.Description());
    }
    const QString name = QFileInfo(sPath).fileName();
    Record({name, sPath, loaded, outcome, m_clock.TickMs() - startTick, location});
    // Outside the trap: a log that cannot be written ends the run.
    WriteResultLine(name + u'\t' + outcome);
    return loaded;
}
