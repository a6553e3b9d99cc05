#pragma once

#include <QString>
#include <QStringView>

// The texts of the database connection's own failures, as they reach the operator; the server's
// and the driver's messages are passed on in their own words.
namespace DbTexts {

inline QString NoRow(QStringView query) {
    return QStringLiteral("« %1 » n'a rendu aucune ligne.").arg(query);
}
inline const QString NulInBatch = QStringLiteral(
    "Le lot contient un caractère nul (code 0) : le pilote ODBC n'en enverrait que le début.");
inline const QString CancelledBeforeSent = QStringLiteral("Lot annulé avant son envoi.");
inline const QString NotOpen = QStringLiteral("La connexion n'est pas ouverte.");
// A call refused without any diagnostic record, told by its return code's name.
inline QString CallFailed(const QString& returnCode) {
    return QStringLiteral("Le pilote ODBC a répondu %1 sans message de diagnostic.")
        .arg(returnCode);
}

}  // namespace DbTexts
