/*
 * Lets one thread stop a load that runs on another. Request sets the flag once and cancels
 * whichever connection RunBatch has marked busy. RunBatch checks the flag before sending, marks
 * its connection busy while the batch runs, and clears that mark whether the batch succeeds or
 * throws. Every field is read and written under m_mutex.
 */
#include "StopRequest.h"

#include "LoadTexts.h"
#include "VelmarError.h"

void StopRequest::Request(const QString& cause) {
    const std::lock_guard lock(m_mutex);
    if (m_bRequested) return;
    m_bRequested = true;
    m_sCause = cause;
    // The cancel runs under the lock, so RunBatch cannot clear m_oBusy while it is in progress.
    if (m_oBusy) m_oBusy->CancelQuery();
}

bool StopRequest::Requested() const {
    const std::lock_guard lock(m_mutex);
    return m_bRequested;
}

QString StopRequest::Cause() const {
    const std::lock_guard lock(m_mutex);
    return m_sCause;
}

void StopRequest::RunBatch(IConnection& connection, QStringView batch) {
    {
        const std::lock_guard lock(m_mutex);
        // A stop asked before this batch raises here, so the batch never reaches the server.
        if (m_bRequested) RaiseInterrupted();
        m_oBusy = &connection;
    }
    try {
        connection.ExecuteQuery(batch);
    } catch (const VelmarError&) {
        const std::lock_guard lock(m_mutex);
        m_oBusy = nullptr;
        // The server's words for a cancelled batch say nothing of why.
        if (m_bRequested) RaiseInterrupted();
        throw;
    }
    const std::lock_guard lock(m_mutex);
    m_oBusy = nullptr;
}

void StopRequest::RaiseInterrupted() const {
    throw VelmarError(ErrorKind::Interrupted, VelmarError::Interrupted,
                      LoadTexts::Interrupted(m_sCause));
}
