#pragma once

#include <QString>
#include <QStringView>
#include <mutex>

#include "IConnection.h"

// A request to stop a load, made from any thread (a signal's watcher, the window's button)
// while the load runs on another: the batch in flight is cancelled on the server, and no
// further batch is sent.
class StopRequest {
public:
    // `cause` names what asked ("signal SIGTERM"), empty for the operator; a second request
    // changes nothing.
    void Request(const QString& cause);
    bool Requested() const;
    QString Cause() const;

    // Runs one batch where a request can cancel it. Raises an Interrupted error instead of
    // sending it once a stop was asked, and for a batch that failed while one was.
    void RunBatch(IConnection& connection, QStringView batch);

private:
    [[noreturn]] void RaiseInterrupted() const;

    mutable std::mutex m_mutex;
    bool m_bRequested = false;
    QString m_sCause;
    // The connection running a batch, to cancel.
    IConnection* m_oBusy = nullptr;
};
