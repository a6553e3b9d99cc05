/*
 * Resolves a SQLCMD script into one text, line by line. Command lines (:setvar, :r, :on error) are
 * acted on and left out of the text, $(name) references are replaced by their values, and each :r
 * file is read in place, recursively. A Lexer carries comment and quote state across lines, so a
 * command inside a comment or open quote is text, and a reference inside a comment is not
 * replaced. Beside the text, line runs map each resolved line to its file and source line, and
 * error modes are kept by text offset. Origin and GoesOnAfterFailure answer from these.
 */
#include "SqlcmdScript.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <array>
#include <optional>

#include "FoldCase.h"
#include "LoadTexts.h"
#include "VelmarError.h"

namespace {

// The characters of a variable name, both in a definition and in a $( ) reference.
bool IsNameCharacter(QChar c) { return c.isLetter() || c.isDigit() || c == u'_' || c == u'-'; }
bool IsBlank(QChar c) { return c == u' ' || c == u'\t'; }

// The client's commands that a deployment must not run.
constexpr std::array<QStringView, 13> kRefused{
    u":connect", u":out", u":error",     u":exit", u":quit",       u":reset", u":list",
    u":listvar", u":xml", u":perftrace", u":help", u":serverlist", u":ed"};

// Whether the ':' or '!' at `mark` may begin a command line.
template <typename Unit>
bool MayHoldCommand(const Unit* units, qsizetype size, qsizetype mark) {
    // Walks back from the mark over spaces and tabs; the mark may begin a command only when this
    // reaches the text's start or an LF. For example, "  :r x" qualifies, while "a :r x" or a line
    // that follows a lone CR does not.
    qsizetype start = mark;
    while (start > 0 && (units[start - 1] == ' ' || units[start - 1] == '\t')) --start;
    if (start > 0 && units[start - 1] != '\n') return false;
    if (mark + 1 >= size) return false;
    const auto next = units[mark + 1];
    // A loose first filter. The reader itself wants "!!" or ':' then a letter, and it also checks
    // the lexer state.
    if (units[mark] == '!') return next == '!';
    // Any non-ASCII unit may belong to a letter.
    return ((next | 0x20) >= 'a' && (next | 0x20) <= 'z') || next >= 0x80;
}

// Where the reading stands, as the cut reads comments and quoted text.
class Lexer {
public:
    bool InComment() const { return m_in == In::LineComment || m_in == In::BlockComment; }
    bool InCode() const { return m_in == In::Code; }

    // Reads the character at `at`; answers how many characters it took.
    qsizetype Step(QStringView text, qsizetype at) {
        const QChar c = text[at];
        const QChar next = at + 1 < text.size() ? text[at + 1] : QChar();
        switch (m_in) {
            case In::Code:
                return StepInCode(c, next);
            case In::LineComment:
                // The CR or LF is taken inside the comment, so with CRLF the LF is then read as
                // code.
                if (c == u'\r' || c == u'\n') m_in = In::Code;
                return 1;
            case In::BlockComment:
                return StepInBlockComment(c, next);
            default:
                break;
        }
        const QChar closer = m_in == In::Quote ? u'\'' : m_in == In::DoubleQuote ? u'"' : u']';
        if (c != closer) return 1;
        // Both characters are taken, so the second one does not reopen the quote.
        if (next == closer) return 2;  // a closing character doubled stands for itself
        m_in = In::Code;
        return 1;
    }

private:
    enum class In { Code, LineComment, BlockComment, Quote, DoubleQuote, Bracket };

    qsizetype StepInCode(QChar c, QChar next) {
        if (c == u'-' && next == u'-') {
            m_in = In::LineComment;
            return 2;
        }
        if (c == u'/' && next == u'*') {
            m_in = In::BlockComment;
            m_depth = 1;
            return 2;
        }
        if (c == u'\'') m_in = In::Quote;
        if (c == u'"') m_in = In::DoubleQuote;
        if (c == u'[') m_in = In::Bracket;
        return 1;
    }

    qsizetype StepInBlockComment(QChar c, QChar next) {
        if (c == u'/' && next == u'*') {
            ++m_depth;
            return 2;
        }
        if (c == u'*' && next == u'/') {
            if (--m_depth == 0) m_in = In::Code;
            return 2;
        }
        return 1;
    }

    In m_in = In::Code;
    qsizetype m_depth = 0;
};

// A value in double quotes, "" standing for one; nothing but blanks may follow.
std::optional<QString> Unquote(QStringView quoted) {
    // Starts at 1 to skip the opening quote, which the caller has checked. For example, "a""b"
    // followed by blanks gives a"b. There is no value when the closing quote is missing or when
    // other text follows it; trimmed() accepts any white space there, not only spaces and tabs.
    QString value;
    for (qsizetype at = 1; at < quoted.size(); ++at) {
        if (quoted[at] != u'"') {
            value += quoted[at];
        } else if (at + 1 < quoted.size() && quoted[at + 1] == u'"') {
            value += u'"';
            ++at;
        } else {
            if (!quoted.sliced(at + 1).trimmed().isEmpty()) return std::nullopt;
            return value;
        }
    }
    return std::nullopt;
}

// The file's identity, so that a file reached under two spellings is one.
QString Identity(const QString& path) {
    // canonicalFilePath is empty for a file that does not exist, so the cleaned absolute path
    // stands in for it. The cycle check in Include compares these identities.
    const QFileInfo file(path);
    const QString canonical = file.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(file.absoluteFilePath()) : canonical;
}

}  // namespace

// The cut is at the first '=', so "a=1=2" gives a the value "1=2", and "=x" is refused for its
// empty name. Names are folded, and the first definition of a name wins: a later duplicate still
// answers true but changes nothing.
bool ScriptVariables::Add(QStringView definition) {
    const qsizetype equals = definition.indexOf(u'=');
    if (equals < 0 || !IsVariableName(definition.left(equals))) return false;
    const QString name = FoldCase(definition.left(equals).toString());
    if (!m_values.contains(name)) m_values.insert(name, definition.sliced(equals + 1).toString());
    return true;
}

bool IsVariableName(QStringView name) {
    return !name.isEmpty() && std::all_of(name.begin(), name.end(), IsNameCharacter);
}

// The bytes are read as uchar so that a byte of 0x80 or above compares as such and is not
// negative. Every ':' and then every '!' is tried, and the first that qualifies answers true.
bool MayHoldCommand(QByteArrayView text) {
    const auto* units = reinterpret_cast<const uchar*>(text.data());
    for (const char mark : {':', '!'})
        for (qsizetype at = text.indexOf(mark); at >= 0; at = text.indexOf(mark, at + 1))
            if (MayHoldCommand(units, text.size(), at)) return true;
    return false;
}

bool MayHoldCommand(QStringView text) {
    for (const QChar mark : {u':', u'!'})
        for (qsizetype at = text.indexOf(mark); at >= 0; at = text.indexOf(mark, at + 1))
            if (MayHoldCommand(text.utf16(), text.size(), at)) return true;
    return false;
}

// Reads a script and the files it includes into a SqlcmdScript.
class SqlcmdReader {
public:
    // m_values starts as a copy of the command line's values, which :setvar then extends. Any
    // command-line variable puts the script in SQLCMD mode before a command is read.
    SqlcmdReader(SqlcmdScript& script, const ScriptVariables& variables,
                 const SqlcmdScript::ReadText& read)
        : m_script(script),
          m_commandLine(variables.Values()),
          m_values(variables.Values()),
          m_read(read) {
        m_script.m_sqlcmd = !m_commandLine.isEmpty();
    }

    void ReadFile(const QString& path, const QString& name, QStringView text) {
        const File outer = m_file;
        // The file's index is the count of files read so far, so index 0 is the script itself. The
        // outer File is saved so that, after an include, the caller goes on at its own line.
        m_file = {static_cast<qint32>(m_script.m_files.size()), path, name, 1};
        m_script.m_files << path;
        m_including << Identity(path);
        // Each slice keeps its LF, which the lexer and the line count rely on; the last slice may
        // have none.
        for (qsizetype at = 0; at < text.size(); ++m_file.line) {
            const qsizetype lineFeed = text.indexOf(u'\n', at);
            const qsizetype end = lineFeed < 0 ? text.size() : lineFeed + 1;
            ReadLine(text.sliced(at, end - at));
            at = end;
        }
        // m_including holds only the chain of files being read, so a file included twice one after
        // the other is allowed.
        m_including.removeLast();
        m_file = outer;
    }

private:
    struct File {
        qint32 index = 0;
        QString path;
        QString name;  // as messages show it: the script's own name is not repeated
        qint32 line = 0;
    };

    void ReadLine(QStringView line) {
        // A command is seen only when the line starts in code. The command line adds nothing to
        // the text and does not advance m_textLine, so StartLine opens a new run for the line
        // after it.
        if (m_lexer.InCode()) {
            qsizetype start = 0;
            while (start < line.size() && IsBlank(line[start])) ++start;
            const QStringView command = line.sliced(start);
            if (command.size() > 1 && ((command[0] == u'!' && command[1] == u'!') ||
                                       (command[0] == u':' && command[1].isLetter())))
                return RunCommand(command.trimmed());
        }
        StartLine();
        qsizetype copied = 0;
        for (qsizetype at = 0; at < line.size();) {
            // References are replaced inside quoted text too; only comments keep "$(" as text.
            // `copied` marks how much of the line is already in the text.
            if (line[at] == u'$' && at + 1 < line.size() && line[at + 1] == u'(' &&
                !m_lexer.InComment()) {
                m_script.m_text += line.sliced(copied, at - copied);
                at = copied = at + Reference(line.sliced(at), m_script.m_text);
                continue;
            }
            at += m_lexer.Step(line, at);
        }
        m_script.m_text += line.sliced(copied);
        if (line.endsWith(u'\n')) ++m_textLine;
    }

    // A new run of lines when this one does not follow the last run's.
    void StartLine() {
        const std::vector<SqlcmdScript::LineRun>& runs = m_script.m_lines;
        if (runs.empty() || runs.back().file != m_file.index ||
            runs.back().sourceLine + (m_textLine - runs.back().line) != m_file.line)
            m_script.m_lines.push_back({m_textLine, m_file.index, m_file.line});
    }

    // Appends the value of the reference that starts `text`; answers the reference's length.
    qsizetype Reference(QStringView text, QString& out) {
        // The name starts after "$(" and must be non-empty, with ')' right after it: "$(db)" gives
        // end 4 and a length of 5, while "$(a b)" is malformed. On failure, 2 is answered so that
        // the scan goes on after "$(".
        qsizetype end = 2;
        while (end < text.size() && IsNameCharacter(text[end])) ++end;
        if (end == 2 || end == text.size() || text[end] != u')') {
            ReferenceFailure(LoadTexts::MalformedReference(Where()));
            return 2;
        }
        const QString name = text.sliced(2, end - 2).toString();
        const auto value = m_values.constFind(FoldCase(name));
        if (value != m_values.cend()) {
            Append(*value, out);
        } else {
            ReferenceFailure(LoadTexts::UndefinedVariable(name, Where()));
        }
        return end + 1;
    }

    // Each line of the value comes from the line that holds the reference.
    void Append(const QString& value, QString& out) {
        out += value;
        // Only the main text counts lines; a path resolved in Include is built in a separate
        // string. Each LF in the value adds a run that points at the line holding the reference.
        if (&out != &m_script.m_text) return;
        for (qsizetype i = value.indexOf(u'\n'); i >= 0; i = value.indexOf(u'\n', i + 1))
            m_script.m_lines.push_back({++m_textLine, m_file.index, m_file.line});
    }

    void RunCommand(QStringView command) {
        // A command proves SQLCMD mode, so a reference failure held back until now is raised.
        m_script.m_sqlcmd = true;
        if (m_pending) Fail(*m_pending);
        if (command.startsWith(u"!!"))
            Fail(LoadTexts::RefusedCommand(QStringLiteral("!!"), Where()));
        qsizetype end = 1;
        while (end < command.size() && command[end].isLetter()) ++end;
        // The name is ':' and its letters, in lower case. For example, ":rfoo" is then an unknown
        // command, and ":r"x"" is malformed, because its arguments do not start with a blank.
        const QString name = command.left(end).toString().toLower();
        if (name != u":setvar" && name != u":r" && name != u":on")
            Fail(std::find(kRefused.begin(), kRefused.end(), name) != kRefused.end()
                     ? LoadTexts::RefusedCommand(name, Where())
                     : LoadTexts::UnknownCommand(name, Where()));
        const QStringView arguments = command.sliced(end);
        if (!arguments.isEmpty() && !IsBlank(arguments[0]))
            Fail(LoadTexts::MalformedCommand(name, Where()));
        if (name == u":setvar") return SetVariable(arguments.trimmed(), name);
        if (name == u":r") return Include(arguments.trimmed(), name);
        SetErrorMode(arguments, name);
    }

    void SetVariable(QStringView arguments, const QString& command) {
        qsizetype end = 0;
        while (end < arguments.size() && IsNameCharacter(arguments[end])) ++end;
        const QString name = FoldCase(arguments.left(end).toString());
        const QStringView rest = arguments.sliced(end);
        if (name.isEmpty() || (!rest.isEmpty() && !IsBlank(rest[0])))
            Fail(LoadTexts::MalformedCommand(command, Where()));
        const QStringView written = rest.trimmed();
        // An empty value removes the variable, a quoted one goes through Unquote, and an unquoted
        // one may not hold blanks: ":setvar db "my db"" sets "my db", while ":setvar db my db"
        // fails.
        const std::optional<QString> value = written.isEmpty()    ? std::optional(QString())
                                             : written[0] == u'"' ? Unquote(written)
                                             : std::any_of(written.begin(), written.end(), IsBlank)
                                                 ? std::nullopt
                                                 : std::optional(written.toString());
        if (!value) Fail(LoadTexts::MalformedCommand(command, Where()));
        // The command line's values win: the script's are defaults.
        if (m_commandLine.contains(name)) return;
        if (written.isEmpty()) {
            m_values.remove(name);
        } else {
            m_values.insert(name, *value);
        }
    }

    void Include(QStringView arguments, const QString& command) {
        const std::optional<QString> written =
            arguments.startsWith(u'"') ? Unquote(arguments) : std::optional(arguments.toString());
        if (!written || written->isEmpty()) Fail(LoadTexts::MalformedCommand(command, Where()));
        QString resolved;
        // References in the path are resolved into `resolved`, which is kept out of the script's
        // text and line runs.
        for (qsizetype at = 0; at < written->size();) {
            const qsizetype reference = written->indexOf(u"$(", at);
            resolved += QStringView(*written).sliced(
                at, (reference < 0 ? written->size() : reference) - at);
            if (reference < 0) break;
            at = reference + Reference(QStringView(*written).sliced(reference), resolved);
        }
        // The path is relative to the including file's folder.
        const QString path = QDir::cleanPath(QFileInfo(m_file.path).dir().filePath(resolved));
        // Named as written, so that no value shows; relative to the script's folder.
        const QString name = QDir::isAbsolutePath(*written)
                                 ? *written
                                 : QDir::cleanPath(QFileInfo(m_file.name).path() + u'/' + *written);
        if (m_including.contains(Identity(path))) Fail(LoadTexts::IncludeCircular(name, Where()));
        QString text;
        // Only a VelmarError is turned into an include message; a not-found file or path is
        // reported as missing, and any other VelmarError as unreadable, with its description.
        try {
            text = m_read(path);
        } catch (const VelmarError& error) {
            const bool missing = error.Number() == VelmarError::FileNotFound ||
                                 error.Number() == VelmarError::PathNotFound;
            Fail(missing ? LoadTexts::IncludeMissing(name, Where())
                         : LoadTexts::IncludeUnreadable(name, Where(), error.Description()));
        }
        ReadFile(path, name, text);
    }

    void SetErrorMode(QStringView arguments, const QString& command) {
        // simplified() joins runs of white space, so ":on  Error   IGNORE" is accepted as "error
        // ignore".
        const QString mode = arguments.toString().simplified().toLower();
        if (mode != u"error exit" && mode != u"error ignore")
            Fail(LoadTexts::MalformedCommand(command, Where()));
        // The mode is recorded at the current length of the resolved text and holds for failures
        // of batches that end at or after that offset.
        m_script.m_errorModes.push_back({m_script.m_text.size(), mode == u"error ignore"});
    }

    // Before the first command, a script may still be one read as today, where "$(" is text.
    void ReferenceFailure(const QString& text) {
        // Before any command is seen, only the first failure is kept; a later command raises it in
        // RunCommand.
        if (m_script.m_sqlcmd) Fail(text);
        if (!m_pending) m_pending = text;
    }

    QString Where() const {
        // An empty name stands for the script itself, which is index 0.
        return LoadTexts::ScriptPlace(m_file.line, m_file.index == 0 ? QString() : m_file.name);
    }

    [[noreturn]] static void Fail(const QString& text) {
        throw VelmarError(ErrorKind::Script, VelmarError::InvalidArgument, text);
    }

    SqlcmdScript& m_script;
    const QHash<QString, QString>& m_commandLine;  // by folded name
    QHash<QString, QString> m_values;              // the command line's, then the script's
    const SqlcmdScript::ReadText& m_read;
    Lexer m_lexer;
    File m_file;
    QStringList m_including;  // identities of the files being read, the script first
    qint32 m_textLine = 1;
    std::optional<QString> m_pending;  // the first reference failure before any command
};

SqlcmdScript::SqlcmdScript(const QString& path, const QString& text,
                           const ScriptVariables& variables, const ReadText& read) {
    // The reservation is only the size of the top file; includes and values can make the text
    // longer or shorter.
    m_text.reserve(text.size());
    SqlcmdReader(*this, variables, read).ReadFile(path, QFileInfo(path).fileName(), text);
}

bool SqlcmdScript::GoesOnAfterFailure(qsizetype end) const {
    // The last mode at or before `end` wins, and the default is to stop. For example, with ignore
    // at 0 and exit at 500, an end of 300 goes on and an end of 600 stops.
    bool ignore = false;
    for (const ErrorMode& mode : m_errorModes)
        if (mode.at <= end) ignore = mode.ignore;
    return ignore;
}

SourceLine SqlcmdScript::Origin(qint32 line) const {
    const auto after = std::upper_bound(m_lines.begin(), m_lines.end(), line,
                                        [](qint32 l, const LineRun& run) { return l < run.line; });
    // A line before the first run, or any line when there are no runs, is taken as a line of the
    // main script as it stands; value(0) gives an empty path when no file was read.
    if (after == m_lines.begin()) return {m_files.value(0), line};
    const LineRun& run = *std::prev(after);
    return {m_files[run.file], run.sourceLine + (line - run.line)};
}
