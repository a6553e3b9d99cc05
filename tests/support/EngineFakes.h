#pragma once

#include <QMap>
#include <QSemaphore>
#include <QStringList>
#include <atomic>
#include <functional>
#include <utility>

#include "Clock.h"
#include "IConnection.h"
#include "IMessageBox.h"
#include "IProgressReceiver.h"
#include "StopRequest.h"
#include "VelmarError.h"

// What a FakeConnection saw, kept by the test since the engine owns the connection.
struct FakeDatabase {
    bool refuseLogin = false;
    // A batch containing a key fails with the value as its description; the key "@@trancount"
    // makes the check after a script fail, the key "restore" putting back what "use" moved, the key
    // "disconnect" the closing of the connection.
    QMap<QString, QString> failures;
    std::optional<qint32> failureLine;  // of the batch, as the server would give it
    qint32 failureNumber = 50000;       // the server's native number for them
    QStringList batches;
    int transactions = 0;  // "begin tran" opens one, "commit" closes one, "rollback" all
    bool moved = false;    // set by "use", cleared by the check after the script
    // Asked to stop as a signal would: at login with stopAtLogin, while a batch holding "halt"
    // runs (it is cancelled), once a batch holding "done" has run.
    StopRequest* stop = nullptr;
    bool stopAtLogin = false;
    // A batch holding "wait" runs until cancelled from another thread, calling this first.
    std::function<void()> whileWaiting;
};

class FakeConnection final : public IConnection {
public:
    explicit FakeConnection(FakeDatabase& database) : m_db(database) {}
    bool OpenConnection(const QString&) override {
        if (m_db.stopAtLogin) StopAsASignal();
        return !m_db.refuseLogin;
    }
    QString OpenFailure() const override { return QStringLiteral("Login failed"); }
    void CloseConnection() override { Fail(u"disconnect"); }
    void ExecuteQuery(QStringView sSQL) override {
        m_db.batches << sSQL.toString();
        if (sSQL.contains(u"halt")) StopAsASignal();
        if (sSQL.contains(u"wait")) {
            m_db.whileWaiting();
            m_cancel.tryAcquire(1, 10000);  // bounded, should the stop never come
        }
        if (m_bCancelled.exchange(false))
            throw VelmarError(ErrorKind::Server, 0, QStringLiteral("cancelled"));
        Fail(sSQL);
        if (sSQL.contains(u"done")) StopAsASignal();
        m_bCancelled = false;  // too late for this batch
        if (sSQL.contains(u"begin tran", Qt::CaseInsensitive)) ++m_db.transactions;
        if (sSQL.contains(u"commit", Qt::CaseInsensitive)) --m_db.transactions;
        if (sSQL.contains(u"rollback", Qt::CaseInsensitive)) m_db.transactions = 0;
        if (sSQL.contains(u"use", Qt::CaseInsensitive)) m_db.moved = true;
    }
    qint64 TransactionCount() override {
        ExecuteQuery(u"select @@trancount");
        return m_db.transactions;
    }
    void CancelQuery() override {
        m_bCancelled = true;
        m_cancel.release();
    }
    int QueryTimeout() const override { return kDefaultQueryTimeout; }
    // A rollback shows among the batches.
    ScriptEndState RestoreStartingState() override {
        Fail(u"@@trancount");
        ScriptEndState end{m_db.transactions != 0, std::nullopt};
        if (end.rolledBack) ExecuteQuery(u"rollback transaction");
        try {
            if (std::exchange(m_db.moved, false)) Fail(u"restore");
        } catch (const VelmarError& error) {
            end.restoreFailure = error.Description();
        }
        return end;
    }

private:
    void StopAsASignal() const {
        if (m_db.stop) m_db.stop->Request(QStringLiteral("signal SIGTERM"));
    }
    void Fail(QStringView sSQL) const {
        for (auto it = m_db.failures.cbegin(); it != m_db.failures.cend(); ++it)
            if (sSQL.contains(it.key()))
                throw VelmarError(ErrorKind::Server, m_db.failureNumber, it.value(),
                                  QStringLiteral("42000"), m_db.failureLine);
    }
    FakeDatabase& m_db;
    std::atomic<bool> m_bCancelled = false;
    QSemaphore m_cancel;
};

class ScriptedMessageBox final : public IMessageBox {
public:
    struct Shown {
        QString text;
        qint32 style;
        QString title;
    };
    std::function<qint32(const Shown&)> answer = [](const Shown&) { return MsgBoxAnswer::Ok; };
    QList<Shown> shown;

    qint32 Show(const QString& text, qint32 style, const QString& title) override {
        shown.push_back({text, style, title});
        return answer(shown.back());
    }
};

class FixedClock final : public IClock {
public:
    QDateTime Now() const override { return QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)); }
    qint64 TickMs() const override { return 1000; }
};
