#pragma once

#include <QString>
#include <QtGlobal>
#include <exception>
#include <optional>
#include <string>

// What failed, for the one who decides what to tell the operator: the system's own failures
// apart from the server's, whose numbers share no space with the system's.
enum class ErrorKind {
    Source,           // a file or folder that cannot be opened or listed: missing, refused
    FileAccess,       // an open file that cannot be read or written whole
    Log,              // the load log cannot be written
    Argument,         // a value or call the operation cannot take
    ConnectionState,  // the connection is not open, or told nothing of its state
    Server,           // the server's or the driver's error: its native number and SQLSTATE
    Script,           // a script that breaks a rule of the run, before or between its batches
    Interrupted,      // a stop was asked for during the load
};

// A numbered error of a kind, with its description, the form every failure of the system takes.
// Inside engine/ and db/ a failure is raised as a VelmarError; only IConnection's
// OpenConnection answers false instead, as its contract says, with OpenFailure telling why.
// app/ and ui/ catch at their edge and carry plain values on (LoadOutcome's failure text, an
// exit status, a message box). Every error number lives here; every text the operator may see
// lives in its layer's texts: engine/LoadTexts, db/DbTexts, util/UtilTexts.
class VelmarError : public std::exception {
public:
    // The system's own numbers; the server's and the driver's (ErrorKind::Server) are passed on
    // as they come.
    static constexpr qint32 InvalidArgument = 5;
    static constexpr qint32 Interrupted = 18;  // a stop was asked for during the load
    static constexpr qint32 FileNotFound = 53;
    static constexpr qint32 PermissionDenied = 70;
    static constexpr qint32 PathFileAccess = 75;
    static constexpr qint32 PathNotFound = 76;
    static constexpr qint32 DuplicateKey = 457;
    static constexpr qint32 NoCurrentRow = 3021;
    static constexpr qint32 ConnectionNotOpen = 3704;
    static constexpr qint32 TransactionEndedByScript = 3246;

    VelmarError(ErrorKind kind, qint32 number, QString description, QString sqlState = {},
                std::optional<qint32> batchLine = std::nullopt)
        : m_kind(kind),
          m_lNumber(number),
          m_sDescription(std::move(description)),
          m_sSqlState(std::move(sqlState)),
          m_lBatchLine(batchLine),
          m_what(m_sDescription.toStdString()) {}

    ErrorKind Kind() const noexcept { return m_kind; }
    qint32 Number() const noexcept { return m_lNumber; }
    const QString& Description() const noexcept { return m_sDescription; }
    // The SQLSTATE of a server error; empty for the system's own.
    const QString& SqlState() const noexcept { return m_sSqlState; }
    // The line of the batch the server put the failure on, counted from 1 at the batch's first
    // character, when it gave one.
    std::optional<qint32> BatchLine() const noexcept { return m_lBatchLine; }
    const char* what() const noexcept override { return m_what.c_str(); }

private:
    ErrorKind m_kind;
    qint32 m_lNumber;
    QString m_sDescription;
    QString m_sSqlState;
    std::optional<qint32> m_lBatchLine;
    std::string m_what;
};
