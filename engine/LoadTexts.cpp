/*
 * Builds the French texts of a load run from its data: connection and header blocks, interruption
 * notices, the summary, rejection and SQLCMD messages, and the log's error reasons.
 * ConnectionBlock is shared by the header and the connection-failure text. WithHeaderLine then
 * adds optional lines to the header. Durations and second counts are computed here, so that the
 * summary and the log agree.
 */
#include "LoadTexts.h"

#include "IConnection.h"
#include "LoadLog.h"

namespace LoadTexts {
namespace {

// The password never reaches the log in clear.
const QString kMaskedPassword = QStringLiteral("********");

// The opening comes right before the timestamp, giving text such as "Déploiement (<timestamp>) :
// ", followed by the server and base lines.
QString ConnectionBlock(const QString& opening, const QDateTime& time, const QString& sServer,
                        const QString& sDatabase, const QString& sUser, const QString& sPassword) {
    QString text = opening + LoadLog::Timestamp(time) + QStringLiteral(") : ") + LoadLog::CrLf +
                   QStringLiteral("    Serveur : ") + sServer + LoadLog::CrLf +
                   QStringLiteral("    Base : ") + sDatabase + LoadLog::CrLf;
    // The user and password lines appear only when a user is given. The password line shows eight
    // asterisks, or nothing after its label when the password is empty. It has no CR LF, so the
    // block ends with a line end only when there is no user.
    if (!sUser.isEmpty())
        text += QStringLiteral("    User : ") + sUser + LoadLog::CrLf +
                QStringLiteral("    Password : ") +
                (sPassword.isEmpty() ? QString() : kMaskedPassword);
    return text;
}

}  // namespace

QString ConnectionFailure(const QDateTime& time, const QString& sServer, const QString& sDatabase,
                          const QString& sUser, const QString& sPassword) {
    return ConnectionBlock(QStringLiteral("La connection suivante a échouée ("), time, sServer,
                           sDatabase, sUser, sPassword);
}

namespace {

// The header with one more line at its end, the header keeping its last line end or the lack
// of one.
QString WithHeaderLine(const QString& header, const QString& line) {
    // A header without a user ends in CR LF and gets the new line followed by CR LF. A header
    // ending on its password line gets CR LF and then the new line, so it still ends without a
    // line end.
    if (header.endsWith(LoadLog::CrLf)) return header + line + LoadLog::CrLf;
    return header + LoadLog::CrLf + line;
}

}  // namespace

QString Header(const QDateTime& time, const QString& sServer, const QString& sDatabase,
               const QString& sUser, const QString& sPassword, bool transactionPerScript,
               int queryTimeout) {
    QString text = ConnectionBlock(QStringLiteral("Déploiement ("), time, sServer, sDatabase, sUser,
                                   sPassword);
    if (transactionPerScript)
        text = WithHeaderLine(text, QStringLiteral("    Transaction : une par script"));
    // The default limit writes no line, 0 writes "aucun" and 30 writes "30 s".
    if (queryTimeout != kDefaultQueryTimeout)
        text = WithHeaderLine(text,
                              QStringLiteral("    Délai par lot : ") +
                                  (queryTimeout == 0 ? QStringLiteral("aucun")
                                                     : QStringLiteral("%1 s").arg(queryTimeout)));
    return text;
}

namespace {

// An empty cause gives "Chargement interrompu". "signal SIGTERM" gives "Chargement interrompu
// (signal SIGTERM)".
QString InterruptedBy(const QString& cause) {
    return cause.isEmpty() ? QStringLiteral("Chargement interrompu")
                           : QStringLiteral("Chargement interrompu (%1)").arg(cause);
}

}  // namespace

QString Interrupted(const QString& cause) {
    return InterruptedBy(cause) + QStringLiteral(" : le lot en cours a été annulé.");
}

QString InterruptedBeforeStart(const QString& cause) {
    return InterruptedBy(cause) + QStringLiteral(" avant le premier script : aucun n'a été joué.");
}

QString TransactionEndedByScript(qint32 batch) {
    return QStringLiteral(
               "La transaction du script a été terminée par le script lui-même (lot "
               "%1) : la suite du script n'a pas été jouée.")
        .arg(batch);
}

QString Summary(qint32 procs, qint32 loaded, qint32 rejected, std::optional<qint32> remaining,
                qint64 elapsedSeconds) {
    QString text = QStringLiteral("Nbr de procédures : %1").arg(procs) + LoadLog::CrLf +
                   QStringLiteral("Nbr de procédures chargées : %1").arg(loaded) + LoadLog::CrLf +
                   QStringLiteral("Nbr de procédures rejettées : %1").arg(rejected) + LoadLog::CrLf;
    // The remaining-count line is written only when a count is given. Without it, the summary goes
    // straight to the time line.
    if (remaining)
        text += QStringLiteral("Nbr de procédures restantes à charger : %1").arg(*remaining) +
                LoadLog::CrLf;
    return text + QStringLiteral("Temps de chargement : ") + Duration(elapsedSeconds);
}

// Hours are not capped or padded: 3725 gives "1h2m5s" and 90000 gives "25h0m0s".
QString Duration(qint64 seconds) {
    return QStringLiteral("%1h%2m%3s")
        .arg(seconds / 3600)
        .arg(seconds % 3600 / 60)
        .arg(seconds % 60);
}

QString Rejection(const QString& path, std::optional<qint32> line, const QString& description) {
    return line ? QStringLiteral("%1:%2: %3").arg(path).arg(*line).arg(description)
                : path + QStringLiteral(": ") + description;
}

QString NotFound(const QString& path) {
    return QStringLiteral("Le fichier ou répertoire '") + path + QStringLiteral("' n'existe pas.");
}

QString NotAccessible(const QString& path) {
    return QStringLiteral("Le fichier ou répertoire '") + path +
           QStringLiteral("' n'est pas accessible.");
}

QString ConnectionFailed(const QString& sServer, const QString& sDatabase, const QString& reason) {
    return QStringLiteral("La connexion à %1 (base %2) a échoué : %3")
        .arg(sServer, sDatabase, reason);
}

QString LogNotWritten(const QString& sLogFile) {
    return QStringLiteral("Le fichier de log '%1' ne peut pas être écrit").arg(sLogFile);
}

QString LogFolderNotCreated(const QString& folder) {
    return QStringLiteral("Le répertoire du fichier de log '%1' ne peut pas être créé").arg(folder);
}

QString ScriptPlace(qint32 line, const QString& includedFile) {
    const QString place = QStringLiteral("ligne %1").arg(line);
    // This gives "ligne 12" on its own, or "ligne 12 de 'inc.sql'" when the line belongs to an
    // included file.
    return includedFile.isEmpty() ? place : place + QStringLiteral(" de '%1'").arg(includedFile);
}

QString UndefinedVariable(const QString& name, const QString& where) {
    return QStringLiteral("La variable de script '%1' n'est pas définie (%2).").arg(name, where);
}

QString MalformedReference(const QString& where) {
    return QStringLiteral("Référence de variable de script mal formée (%1).").arg(where);
}

QString UnknownCommand(const QString& command, const QString& where) {
    return QStringLiteral("La commande '%1' est inconnue (%2).").arg(command, where);
}

QString RefusedCommand(const QString& command, const QString& where) {
    return QStringLiteral("La commande '%1' n'est pas prise en charge (%2).").arg(command, where);
}

QString MalformedCommand(const QString& command, const QString& where) {
    return QStringLiteral("La commande '%1' est mal formée (%2).").arg(command, where);
}

QString IncludeMissing(const QString& file, const QString& where) {
    return QStringLiteral("Le fichier inclus '%1' n'existe pas (%2).").arg(file, where);
}

QString IncludeUnreadable(const QString& file, const QString& where, const QString& reason) {
    return QStringLiteral("Le fichier inclus '%1' ne peut pas être lu (%2) : %3")
        .arg(file, where, reason);
}

QString IncludeCircular(const QString& file, const QString& where) {
    return QStringLiteral("Le fichier '%1' s'inclut lui-même (%2).").arg(file, where);
}

qint64 ElapsedSeconds(qint64 milliseconds) {
    const qint64 whole = milliseconds / 1000;
    const qint64 rest = milliseconds % 1000;
    // Halves round to the even neighbour: 2500 gives 2 and 3500 gives 4, while 2501 gives 3 and
    // 1499 gives 1.
    return rest > 500 || (rest == 500 && whole % 2 == 1) ? whole + 1 : whole;
}

}  // namespace LoadTexts
