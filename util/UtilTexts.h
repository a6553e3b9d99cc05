#pragma once

#include <QString>

// The texts of the keyed collection's failures, as they reach the operator.
namespace UtilTexts {

inline const QString DuplicateKey =
    QStringLiteral("Cette clé est déjà associée à un élément de cette collection");
inline const QString InvalidArgument = QStringLiteral("Argument ou appel de procédure incorrect");

}  // namespace UtilTexts
