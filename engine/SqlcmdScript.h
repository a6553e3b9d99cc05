#pragma once

#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QStringView>
#include <functional>
#include <vector>

// The run's -v variables by name, compared without regard to letter case.
class ScriptVariables {
public:
    // A -v value, <name>=<value>; the first value given for a name stays. False when no
    // variable name comes before the '='.
    bool Add(QStringView definition);
    // Keyed by the names' case folding.
    const QHash<QString, QString>& Values() const { return m_values; }

private:
    QHash<QString, QString> m_values;
};

// Letters, digits, '_' and '-', at least one.
bool IsVariableName(QStringView name);

// Whether a line may start, after spaces and tabs, with ':' and a letter or with "!!": a quick
// look at the raw text, before any reading of comments and quotes, so that scripts without a
// command cost one fast pass. False means no line of the text is a command.
bool MayHoldCommand(QByteArrayView text);
bool MayHoldCommand(QStringView text);

// A line of a script or of a file it includes.
struct SourceLine {
    QString path;
    qint32 line = 0;
};

// A script as the command-line client's SQLCMD mode reads it: its command lines (:setvar, :r,
// :on error) carried out and left out of the text, its $(name) references outside comments
// replaced by their values, in one pass. Lines end at LF.
class SqlcmdScript {
public:
    // Answers the decoded text of a file, raising as DiskInterface::ReadFile does.
    using ReadText = std::function<QString(const QString& path)>;

    // Reads `text`, the script at `path`. A script is in SQLCMD mode when `variables` holds any
    // or when one of its lines is a command; otherwise its references are left alone. Raises a
    // VelmarError naming the line (and the file when it is an included one) for an undefined
    // variable, a malformed reference, an unknown, refused or malformed command, and an include
    // that is missing, unreadable or circular.
    SqlcmdScript(const QString& path, const QString& text, const ScriptVariables& variables,
                 const ReadText& read);

    bool InSqlcmdMode() const { return m_sqlcmd; }
    // The text once commands and references are resolved.
    const QString& Text() const { return m_text; }
    // Whether the batch ending at `end` of Text() was read under ":on error ignore".
    bool GoesOnAfterFailure(qsizetype end) const;
    // The file and line that line `line` (1-based) of Text() comes from; an included file is
    // named by its path as the file system reaches it.
    SourceLine Origin(qint32 line) const;

private:
    friend class SqlcmdReader;

    // From line `line` of Text() on, the lines come from line `sourceLine` of file `file` on.
    struct LineRun {
        qint32 line;
        qint32 file;
        qint32 sourceLine;
    };
    // From `at` of Text() on, failures are ignored or not.
    struct ErrorMode {
        qsizetype at;
        bool ignore;
    };

    bool m_sqlcmd = false;
    QString m_text;
    QStringList m_files;
    std::vector<LineRun> m_lines;
    std::vector<ErrorMode> m_errorModes;
};
