/*
 * Reads the command line of an unattended run and checks its values. ParseCommandLine walks the
 * text that ArgumentText joins, one option token and one value per step, and stores each value
 * under its OptionKey in an OptionSet. It also notes where the password value lies, in UTF-16
 * units of that text. BlankArguments then maps that span back onto the bytes of argv and stars
 * them. The Parse*Mode helpers check the values of -E, -A and -T, and UsageTitle and UsageText
 * build the usage box.
 */
#include "CommandLine.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

#include "SourceMode.h"

namespace {

// One entry per accepted option. The token is matched after upper-casing. The value goes under
// key, and sourceMode, when not null, is copied into g_sSourceMode.
struct Option {
    const char16_t* token;
    const QString& key;
    const QString* sourceMode;
    bool once = false;  // a repeat refuses the command line rather than being dropped
};

// "-?" is deliberately absent: like any unknown option it leads to the usage box.
const std::array<Option, 12> kOptions{{
    {u"-E", OptionKey::Error, nullptr},
    {u"-U", OptionKey::User, nullptr},
    {u"-P", OptionKey::Password, nullptr},
    {u"-B", OptionKey::Database, nullptr},
    {u"-S", OptionKey::Server, nullptr},
    {u"-D", OptionKey::Path, &kFolderMode},
    {u"-F", OptionKey::Path, &kListFileMode},
    {u"-L", OptionKey::Log, nullptr},
    {u"-R", OptionKey::Report, nullptr, true},
    {u"-A", OptionKey::Transaction, nullptr},
    {u"-T", OptionKey::TimeLimit, nullptr},
    {u"-V", OptionKey::Variable, nullptr},
}};

// A linear search of the twelve entries. The caller upper-cases the token first, so "-d" and "-D"
// both find the -D entry.
const Option* FindOption(const QString& token) {
    for (const Option& option : kOptions)
        if (token == QStringView(option.token)) return &option;
    return nullptr;
}

// Only the space character separates tokens; tabs belong to them.
QStringView TrimSpaces(QStringView text) {
    // For example, "  a b  " gives "a b", and a text of spaces alone gives an empty view.
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first] == u' ') ++first;
    while (last > first && text[last - 1] == u' ') --last;
    return text.sliced(first, last - first);
}

// The bytes at the start of argument that decode to its first `characters` UTF-16 units.
qsizetype ByteCount(const char* argument, qsizetype characters) {
    // Grows the byte prefix while its decoding stays within `characters` units, so a multi-byte
    // character is taken whole: for "é1" in UTF-8 and characters 1, two bytes decode to one unit
    // and three to two, giving 2.
    const auto size = static_cast<qsizetype>(qstrlen(argument));
    qsizetype bytes = 0;
    while (bytes < size && QString::fromLocal8Bit(argument, bytes + 1).size() <= characters)
        ++bytes;
    return bytes;
}

}  // namespace

// No arguments give an empty text, which Main takes as a request for window mode.
QString ArgumentText(const QStringList& arguments) { return arguments.join(u' '); }

std::optional<OptionSet> ParseCommandLine(const QString& sArgs, TextSpan& password,
                                          ScriptVariables& variables) {
    // Reset so that a command line without -P leaves no span to blank.
    password = {};
    qsizetype start = 0;
    while (start < sArgs.size() && sArgs[start] == u' ') ++start;
    // remainder is a view into sArgs, so the position of any value can be taken by pointer
    // difference later.
    QStringView remainder = QStringView(sArgs).sliced(start);
    OptionSet options;
    // Returns false only when the script variables refuse a -v value; -v values never reach the
    // option set.
    const auto add = [&](QStringView value, const Option& option) {
        if (option.key == OptionKey::Variable) return variables.Add(value);
        if (option.key == OptionKey::Password && password.at < 0)
            password = {value.data() - sArgs.data(), value.size()};
        options.AddIfAbsent(value.toString(), option.key);
        return true;
    };
    for (;;) {
        qsizetype space = remainder.indexOf(u' ');
        // An option token with no space after it has no value, for example a trailing "-E", and
        // refuses the line.
        if (space < 0) return std::nullopt;
        const Option* option = FindOption(remainder.left(space).toString().toUpper());
        // Only -R is marked once, so only a repeated -R is refused here; other repeats fall to
        // AddIfAbsent.
        if (!option || (option->once && options.IncludesKey(option->key))) return std::nullopt;
        // Written as soon as -D or -F is met, before its value is checked.
        if (option->sourceMode) g_sSourceMode = *option->sourceMode;
        // Trimming makes any run of spaces count as one separator.
        remainder = TrimSpaces(remainder.sliced(space + 1));
        space = remainder.indexOf(u' ');
        // No further space: what is left is the last value, and an empty one means the option had
        // none.
        if (space < 0) {
            if (remainder.isEmpty() || !add(remainder, *option)) return std::nullopt;
            return options;
        }
        if (!add(remainder.left(space), *option)) return std::nullopt;
        remainder = TrimSpaces(remainder.sliced(space + 1));
    }
}

// Walks the arguments, taking each one's length plus its joining space off span.at until the span
// fits. For argv "-P" "secret" and span at 3, length 6: 3 + 6 > 2, so at becomes 0; then 0 + 6 <=
// 6, and six bytes of "secret" are starred.
void BlankArguments(int argc, char* argv[], TextSpan span) {
    // The span holds no space, so it lies within one argument.
    for (int i = 1; i < argc && span.at >= 0; ++i) {
        const qsizetype size = QString::fromLocal8Bit(argv[i]).size();
        if (span.at + span.length <= size) {
            const qsizetype first = ByteCount(argv[i], span.at);
            // UTF-16 offsets become byte offsets in the local 8-bit text, so every byte of a
            // non-ASCII character is starred.
            std::memset(argv[i] + first, '*', ByteCount(argv[i], span.at + span.length) - first);
            return;
        }
        span.at -= size + 1;
    }
}

std::optional<qint32> ParseErrorMode(const QString& value) {
    // Checked by hand: a regular expression would load and compile its engine on every run.
    const QStringView digits =
        value.startsWith(u'+') || value.startsWith(u'-') ? QStringView(value).sliced(1) : value;
    // Only an optional sign and one or more digits pass: "+" alone, " 5" and "0x10" are refused.
    if (digits.isEmpty() ||
        !std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return std::nullopt;
    bool ok = false;
    const qlonglong number = value.toLongLong(&ok);
    // An overflow of qlonglong fails toLongLong, and "2147483648" passes it but fails the 32-bit
    // range check.
    if (!ok || number < std::numeric_limits<qint32>::min() ||
        number > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return static_cast<qint32>(number);
}

std::optional<bool> ParseTransactionMode(const QString& value) {
    if (value == u"0") return false;
    if (value == u"1") return true;
    return std::nullopt;
}

// "+5" is refused here though the error mode takes it, while "0", meaning no limit, is accepted.
std::optional<qint32> ParseTimeLimit(const QString& value) {
    // The error mode's rule, without its sign.
    if (value.startsWith(u'+') || value.startsWith(u'-')) return std::nullopt;
    return ParseErrorMode(value);
}

QString UsageTitle(const QString& program) { return program + QStringLiteral(" - Usage"); }

QString UsageText(const QString& program) {
    // Aligns the option lines under the text that follows the program name in the first line.
    const QString indent(15, u' ');
    return QStringList{
        program + QStringLiteral(" [-E <error> -U <user>  -P <password>  -S <server>  -B <base>  "
                                 "-D ou -F <path>]"),
        indent + QStringLiteral("-E : 0 = stop l'exécution à la moindre erreur / 1 = poursuit "
                                "l'exécution"),
        indent + QStringLiteral("-U : compte SQL"),
        indent + QStringLiteral("-P : mot de passe pour le compte SQL"),
        indent + QStringLiteral("-S : serveur SQL"),
        indent + QStringLiteral("-B : base de données SQL"),
        indent + QStringLiteral("-D : chemin du répertoire contenant les procédures à charger"),
        indent + QStringLiteral("-F : fichier des procédures à charger"),
        indent + QStringLiteral("-L : fichier de log"),
        indent + QStringLiteral("-R : rapport JUnit XML du chargement (facultatif)"),
        indent + QStringLiteral("sans -P : mot de passe lu dans la variable d'environnement "
                                "VELMAR_PASSWORD"),
        indent + QStringLiteral("-A : 1 = chaque script dans une transaction, annulée s'il est "
                                "rejeté / 0 = non (facultatif)"),
        indent + QStringLiteral("-T : délai par lot en secondes, 0 = aucun (facultatif, 120 par "
                                "défaut)"),
        indent + QStringLiteral("-v : variable de script <nom>=<valeur> (mode SQLCMD, "
                                "facultatif, répétable)"),
    }
        .join(u'\r');
}
