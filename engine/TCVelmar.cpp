/*
 * Carries out one load. LoadStoredProcs starts the clock and turns any raised error into a failure
 * recorded in the LoadOutcome it returns. Run connects, writes the header when logging, honours a
 * stop asked during the connection, replays the source step while the operator asks to retry, then
 * disconnects and reports the summary. The counters, the failure step, the stop state and the kept
 * results are fields that the steps fill and the outcome reads. Every report goes to the log file
 * when one is set, and to a message box otherwise.
 */
#include "TCVelmar.h"

#include <optional>

#include "ConnectionString.h"
#include "LoadLog.h"
#include "LoadTexts.h"
#include "SourceMode.h"
#include "VelmarError.h"

TCVelmar::TCVelmar(std::unique_ptr<IConnection> connection, IMessageBox& messageBox,
                   const IClock& clock, DiskInterface& disk)
    : m_oConnection(std::move(connection)),
      m_messageBox(messageBox),
      m_clock(clock),
      m_disk(disk) {}

LoadOutcome TCVelmar::LoadStoredProcs(const QString& sPath, const QString& sServer,
                                      const QString& sDatabase, const QString& sUser,
                                      const QString& sPassword, const QString& /*sLoginNT*/) {
    const QDateTime start = m_clock.Now();
    // The tick is taken before connecting, so the elapsed time includes the login.
    m_startTick = m_clock.TickMs();
    try {
        Run(sPath, sServer, sDatabase, sUser, sPassword);
    } catch (const VelmarError& error) {
        // A source that cannot be opened is told to the operator; anything else (the log
        // cannot be written, say) ends the run without a message.
        if (error.Kind() == ErrorKind::Source) {
            Fail(LoadOutcome::Step::Source, LoadTexts::NotAccessible(sPath));
            try {
                // Writing the message can itself raise when logging; that error then replaces the
                // source failure, recorded under Step::Load.
                ReportMessage(m_sFailure, MsgBoxStyle::CriticalOkCancel, LoadTexts::ErrorTitle);
            } catch (const VelmarError& logError) {
                Fail(LoadOutcome::Step::Load, logError.Description());
            }
        } else {
            Fail(LoadOutcome::Step::Load, error.Description());
        }
    }
    // ElapsedMs is fixed here if no summary fixed it earlier; remaining stays unset unless Stop
    // was called.
    return {
        .procs = m_lNbProcs,
        .loaded = m_lNbLoaded,
        .rejected = m_lNbRejected,
        .remaining = Remaining(),
        .interrupted = m_bInterrupted,
        .failedStep = m_failedStep,
        .failure = m_sFailure,
        .scripts = m_results,
        .unplayed = m_unplayed,
        .start = start,
        .elapsedMs = ElapsedMs(),
    };
}

void TCVelmar::Run(const QString& sPath, const QString& sServer, const QString& sDatabase,
                   const QString& sUser, const QString& sPassword) {
    bool connected = false;
    QString reason;
    try {
        // A plain refusal returns false and leaves its text to OpenFailure, while a thrown
        // VelmarError carries its own description.
        connected =
            m_oConnection->OpenConnection(ConnectionString(sServer, sDatabase, sUser, sPassword));
        if (!connected) reason = m_oConnection->OpenFailure();
    } catch (const VelmarError& refused) {  // a login no connection string can carry
        reason = refused.Description();
    }
    if (!connected) {
        Fail(LoadOutcome::Step::Connection,
             LoadTexts::ConnectionFailed(sServer, sDatabase, reason));
        // The connection failure is reported with OkOnly and the run returns without calling
        // CloseConnection, since nothing was opened.
        ReportMessage(
            LoadTexts::ConnectionFailure(m_clock.Now(), sServer, sDatabase, sUser, sPassword),
            MsgBoxStyle::OkOnly, QString());
        return;
    }
    if (!m_sLogFile.isEmpty())
        ReportMessage(LoadTexts::Header(m_clock.Now(), sServer, sDatabase, sUser, sPassword,
                                        m_bTransactionPerScript, m_oConnection->QueryTimeout()),
                      MsgBoxStyle::OkOnly, QString());
    // Asked during the connection: nothing was played, the run was not carried out.
    if (StopRequested()) {
        // The failure is recorded first, so the message shown after the connection closes is the
        // same m_sFailure the outcome returns.
        Fail(LoadOutcome::Step::Load, LoadTexts::InterruptedBeforeStart(m_oStop->Cause()));
        m_oConnection->CloseConnection();
        ReportMessage(m_sFailure, MsgBoxStyle::CriticalOk, LoadTexts::ErrorTitle);
        return;
    }
    // Each Restart reruns the whole source step from the path; the loop ends only when a step
    // answers Done.
    while (RunSourceStep(sPath) == Pass::Restart) {
    }
    m_oConnection->CloseConnection();
    // Calling ElapsedMs here fixes the value, so LoadOutcome::elapsedMs matches what the summary
    // reports.
    const qint64 seconds = LoadTexts::ElapsedSeconds(ElapsedMs());
    ReportMessage(LoadTexts::Summary(m_lNbProcs, m_lNbLoaded, m_lNbRejected, Remaining(), seconds),
                  MsgBoxStyle::OkOnly, QString());
}

TCVelmar::Pass TCVelmar::RunSourceStep(const QString& sPath) {
    m_results.clear();  // a retried pass starts over
    // In list-file mode the path is read as a list without asking the disk what kind of entry it
    // is.
    if (g_sSourceMode == kListFileMode) return LoadListFile(sPath);
    const DiskInterface::Kind source = m_disk.KindOf(sPath);
    if (source == DiskInterface::Kind::File) return LoadSingleScript(sPath);
    if (source == DiskInterface::Kind::Folder) return LoadFolder(sPath);
    const QString message = LoadTexts::NotFound(sPath);
    // In log mode ReportMessage always answers Ok, never Retry, so a missing source is recorded as
    // a Source failure at once.
    if (ReportMessage(message, MsgBoxStyle::CriticalRetryCancel, LoadTexts::ErrorTitle) ==
        MsgBoxAnswer::Retry)
        return Pass::Restart;
    Fail(LoadOutcome::Step::Source, message);
    return Pass::Done;
}

// With no StopRequest attached the run never stops on request.
bool TCVelmar::StopRequested() const { return m_oStop && m_oStop->Requested(); }

void TCVelmar::Stop(const QStringList& unplayed) {
    m_bStopped = true;
    m_unplayed = unplayed;
}

std::optional<qint32> TCVelmar::Remaining() const {
    // Unset unless Stop was called; Stop with an empty list gives 0, meaning nothing remained.
    return m_bStopped ? std::optional(static_cast<qint32>(m_unplayed.size())) : std::nullopt;
}

void TCVelmar::Record(ScriptResult result) {
    // The callback sees the result before it is moved into m_results.
    if (m_onScriptPlayed) m_onScriptPlayed(result);
    if (m_bKeepScripts) m_results.append(std::move(result));
}

void TCVelmar::Fail(LoadOutcome::Step step, const QString& failure) {
    m_failedStep = step;
    // A later call overwrites both the step and the text, so the last failure recorded is the one
    // reported.
    m_sFailure = failure;
}

// Taken once, for the summary or, when there is none, at the end of the run.
qint64 TCVelmar::ElapsedMs() {
    // Only the first call measures; every later call returns that same value.
    if (!m_elapsedMs) m_elapsedMs = m_clock.TickMs() - m_startTick;
    return *m_elapsedMs;
}

void TCVelmar::WriteResultLine(const QString& text) {
    // A log file takes precedence over the form, and with no form the line goes to the log even
    // when m_sLogFile is empty.
    if (!m_oCurForm || !m_sLogFile.isEmpty()) {
        LoadLog::Append(m_disk, m_sLogFile, LoadLog::ResultLine(m_clock.Now(), text));
        return;
    }
    m_oCurForm->AddItem(text);
    m_oCurForm->Refresh();
}

qint32 TCVelmar::ReportMessage(const QString& text, qint32 style, const QString& title) {
    // With a log file no box is shown and the answer is always Ok, so a question offering Retry
    // ends as if declined.
    if (m_sLogFile.isEmpty()) return m_messageBox.Show(text, style, title);
    LoadLog::Append(m_disk, m_sLogFile, LoadLog::FramedBlock(text));
    return MsgBoxAnswer::Ok;
}
