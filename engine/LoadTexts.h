#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

// The messages of a load run, as they reach the log or a message box.
namespace LoadTexts {

inline const QString ErrorTitle = QStringLiteral("Velmar - Erreur");

// Script outcomes other than the server's own messages.
inline const QString Loaded = QStringLiteral("Réussi");
inline const QString TransactionLeftOpen =
    QStringLiteral("Transaction laissée ouverte par le script : annulée.");

// `batch` counts the script's batches from 1.
QString TransactionEndedByScript(qint32 batch);

QString ConnectionFailure(const QDateTime& time, const QString& sServer, const QString& sDatabase,
                          const QString& sUser, const QString& sPassword);

// A line under the password for a transaction per script, then one naming the batch time limit
// when it is not the default one.
QString Header(const QDateTime& time, const QString& sServer, const QString& sDatabase,
               const QString& sUser, const QString& sPassword, bool transactionPerScript,
               int queryTimeout);

// A load stopped on request; `cause` names what asked ("signal SIGTERM"), empty for the
// operator.
QString Interrupted(const QString& cause);
QString InterruptedBeforeStart(const QString& cause);

// `remaining` is given only when the run was stopped.
QString Summary(qint32 procs, qint32 loaded, qint32 rejected, std::optional<qint32> remaining,
                qint64 elapsedSeconds);

// A rejected script as editors and pipelines' panels make a link of it: "path:line: description",
// or "path: description" when no line is known.
QString Rejection(const QString& path, std::optional<qint32> line, const QString& description);

QString NotFound(const QString& path);
QString NotAccessible(const QString& path);

// Why a load could not be carried out, for the caller.
QString ConnectionFailed(const QString& sServer, const QString& sDatabase, const QString& reason);
inline const QString BraceInLogin = QStringLiteral(
    "le pilote ODBC ne sait pas recevoir un compte ou un mot de passe contenant '}'.");
QString LogNotWritten(const QString& sLogFile);
QString LogFolderNotCreated(const QString& folder);
inline const QString AccessDenied = QStringLiteral("accès refusé");
inline const QString ParentMissing = QStringLiteral("son parent n'existe pas");

// A script read in SQLCMD mode that cannot be sent. `where` is ScriptPlace's text; a variable's
// value is never part of a text, since it may be a secret.
QString ScriptPlace(qint32 line, const QString& includedFile);
QString UndefinedVariable(const QString& name, const QString& where);
QString MalformedReference(const QString& where);
QString UnknownCommand(const QString& command, const QString& where);
QString RefusedCommand(const QString& command, const QString& where);
QString MalformedCommand(const QString& command, const QString& where);
QString IncludeMissing(const QString& file, const QString& where);
QString IncludeUnreadable(const QString& file, const QString& where, const QString& reason);
QString IncludeCircular(const QString& file, const QString& where);

// Whole seconds as the summary writes them, 0h2m5s.
QString Duration(qint64 seconds);

// Milliseconds to whole seconds, halves going to the even neighbour.
qint64 ElapsedSeconds(qint64 milliseconds);

}  // namespace LoadTexts
