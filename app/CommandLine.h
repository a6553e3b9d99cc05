#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "CCollection.h"
#include "SqlcmdScript.h"

// Keys of the option set.
namespace OptionKey {
inline const QString Error = QStringLiteral("error");
inline const QString User = QStringLiteral("user");
inline const QString Password = QStringLiteral("pass");
inline const QString Database = QStringLiteral("base");
inline const QString Server = QStringLiteral("serv");
inline const QString Path = QStringLiteral("path");
inline const QString Log = QStringLiteral("log");
inline const QString Report = QStringLiteral("report");
inline const QString Transaction = QStringLiteral("transaction");
inline const QString TimeLimit = QStringLiteral("delai");
// -v: not kept in the option set, each one goes to the script variables.
inline const QString Variable = QStringLiteral("var");
}  // namespace OptionKey

using OptionSet = CCollection<QString>;
// The keys a load needs, seven since -D and -F share one; -R, -A and -T come on top of them.
inline constexpr qint32 kOptionKeyCount = 7;

// A stretch of the argument text, in UTF-16 units; `at` is -1 for none.
struct TextSpan {
    qsizetype at = -1;
    qsizetype length = 0;
};

// The argument text: the arguments after the program's name joined with single spaces.
QString ArgumentText(const QStringList& arguments);

// Pairs of option and value, separated by spaces only; option letters in any case. Answers
// nothing for an unknown option, -?, an option without a value, or a second -R. The first
// value given for any other key stays. Writes g_sSourceMode for -D and -F. Sets password to
// where the value kept under "pass" lies in sArgs, even when the command line is then refused.
// Each -v <name>=<value> adds a variable, the first value of a name staying; a -v value without
// a variable name before its '=' refuses the command line.
std::optional<OptionSet> ParseCommandLine(const QString& sArgs, TextSpan& password,
                                          ScriptVariables& variables);

// Overwrites with '*' the bytes of argv[1..argc-1] that make up the span of their
// ArgumentText, so that the process list no longer shows them.
void BlankArguments(int argc, char* argv[], TextSpan span);

// The error mode: an optional sign and decimal digits within the 32-bit range.
std::optional<qint32> ParseErrorMode(const QString& value);

// -A: "1" gives each script a transaction of its own, "0" does not; anything else is refused.
std::optional<bool> ParseTransactionMode(const QString& value);
// The batch time limit of -T: decimal digits, a number of seconds within the 32-bit range.
std::optional<qint32> ParseTimeLimit(const QString& value);

QString UsageTitle(const QString& program);
// Fourteen lines joined by a carriage return alone.
QString UsageText(const QString& program);
