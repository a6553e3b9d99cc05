/*
 * Checks how sqlcmd-style scripts are resolved: variables from the command line or from :setvar
 * are substituted, :r includes are read relative to the including file, and unsupported or
 * malformed commands are refused with a message naming the line. Read builds a SqlcmdScript over
 * an in-memory map of files under a fake root, and its reader throws for entries marked missing or
 * unreadable, so no disk is touched. Further tests check that each line of the resolved text maps
 * back to its source file and line, and that the quick scan flags every text that might hold a
 * command.
 */
#include <gtest/gtest.h>

#include <QMap>

#include "QStringPrinter.h"
#include "SqlcmdScript.h"
#include "VelmarError.h"

using namespace Qt::StringLiterals;

namespace {

// The script is s.sql in kRoot; the other files are what it may include.
const QString kRoot = u"/velmar-sqlcmd-test/"_s;
using Files = QMap<QString, QString>;

// included maps paths relative to kRoot to their text; the text <unreadable> makes the reader
// throw a permission error.
struct Case {
    const char* name;
    QString script;
    const char* variables;  // name=value, separated by spaces
    // The resolved text, or the error's description; none when the script is read as today.
    std::optional<QString> expected;
    Files included = {};
    friend void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }
};

// In the first row, ":SetVar x 1" defines x, so $(X) in any letter case becomes 1; the quoted
// value keeps $(y) unexpanded, turns the doubled quote into one and keeps the backslashes.
const Case kCases[] = {
    {"SetvarFromItsLineOnQuotedValueTakenAsWritten",
     u"\t:SetVar x 1\nselect $(X)\n:setvar x \"$(y) \"\"C:\\D\\\"\nselect $(x)\n"_s, "",
     u"select 1\nselect $(y) \"C:\\D\\\n"_s},
    {"ReferencesInCodeStringsAndBracketsNotInComments",
     u"select '$(v)', [$(v)], \"$(v)\" -- $(v)\n/* $(v)\n:r x\n*/ $(v)\n"_s, "v=1",
     u"select '1', [1], \"1\" -- $(v)\n/* $(v)\n:r x\n*/ 1\n"_s},
    {"CommandsInStringsAreText", u"select 'it''s\n:r x\n' + [a\n!!ls\n]\n"_s, "v=1",
     u"select 'it''s\n:r x\n' + [a\n!!ls\n]\n"_s},
    {"WithoutCommandOrVariableTheScriptIsReadAsToday",
     u"select '$(nope)', $(\n/*\n:r x\n*/ ::fn_x()\n"_s, "", std::nullopt},
    {"IncludesAreRelativeToTheIncludingFile",
     u"a\n:r \"sub/i.sql\"\nb"_s,
     "leaf=leaf.sql",
     u"a\nleaf\ni\nb"_s,
     {{"sub/i.sql", u":r $(Leaf)\ni\n"_s}, {"sub/leaf.sql", u"leaf\n"_s}}},
    // A value from the command line, then one from a later :setvar, is not yet defined.
    {"UndefinedVariableNamesItsLine", u"select $(b)\nGO\nselect $(a)\n:setvar a 1\n"_s, "b=2",
     u"La variable de script 'a' n'est pas définie (ligne 3)."_s},
    {"ReferenceWithoutName", u"x\nselect $()"_s, "v=1",
     u"Référence de variable de script mal formée (ligne 2)."_s},
    {"ReferenceNotClosed", u"select '$(v'"_s, "v=1",
     u"Référence de variable de script mal formée (ligne 1)."_s},
    {"ClientCommandRefused", u"x\n  :EXIT(select 1)\n"_s, "",
     u"La commande ':exit' n'est pas prise en charge (ligne 2)."_s},
    {"ShellCommandRefused", u"!!ls"_s, "",
     u"La commande '!!' n'est pas prise en charge (ligne 1)."_s},
    {"UnknownCommand", u":foo bar"_s, "", u"La commande ':foo' est inconnue (ligne 1)."_s},
    {"UnclosedSetvarValueIsNotShown", u":setvar pw \"s3cret\n"_s, "",
     u"La commande ':setvar' est mal formée (ligne 1)."_s},
    {"OnErrorTakesExitOrIgnore", u":on error continue"_s, "",
     u"La commande ':on' est mal formée (ligne 1)."_s},
    {"MissingInclude", u"\n:r sub/$(v).sql\n"_s, "v=none",
     u"Le fichier inclus 'sub/$(v).sql' n'existe pas (ligne 2)."_s},
    {"UnreadableInclude",
     u":r i.sql"_s,
     "",
     u"Le fichier inclus 'i.sql' ne peut pas être lu (ligne 1) : Permission denied"_s,
     {{"i.sql", u"<unreadable>"_s}}},
    {"ErrorInAnIncludedFileNamesIt",
     u":r sub/i.sql\n"_s,
     "",
     u"La variable de script 'nope' n'est pas définie (ligne 2 de 'sub/i.sql')."_s,
     {{"sub/i.sql", u"\n$(nope)\n"_s}}},
    {"CircularInclude",
     u":r sub/i.sql\n"_s,
     "",
     u"Le fichier 's.sql' s'inclut lui-même (ligne 1 de 'sub/i.sql')."_s,
     {{"sub/i.sql", u":r ../s.sql\n"_s}}},
};

// Each space-separated word goes to Add as it stands, so a value given here cannot hold a space.
ScriptVariables Variables(const char* text) {
    ScriptVariables variables;
    for (const QString& pair : QString(text).split(u' ', Qt::SkipEmptyParts)) variables.Add(pair);
    return variables;
}

// files is taken by value, so adding s.sql leaves the caller's map untouched; s.sql is added so
// that an include of ../s.sql can find it.
SqlcmdScript Read(const QString& script, Files files, const ScriptVariables& variables) {
    files[u"s.sql"_s] = script;
    const auto read = [&](const QString& path) {
        // The reader drops kRoot's length from the path it is given, so every path it receives is
        // expected to lie under kRoot; an absent entry comes back as the marker <missing>.
        QString text = files.value(path.sliced(kRoot.size()), u"<missing>"_s);
        if (text == u"<missing>")
            throw VelmarError(ErrorKind::Source, VelmarError::FileNotFound, u"absent"_s);
        if (text == u"<unreadable>")
            throw VelmarError(ErrorKind::Source, VelmarError::PermissionDenied,
                              u"Permission denied"_s);
        return text;
    };
    return {kRoot + u"s.sql"_s, script, variables, read};
}

class SqlcmdScriptCases : public testing::TestWithParam<Case> {};

}  // namespace

TEST_P(SqlcmdScriptCases, ReadsOrRefusesTheScript) {
    const Case& c = GetParam();
    std::optional<QString> text;
    try {
        const SqlcmdScript script = Read(c.script, c.included, Variables(c.variables));
        // A script with no command or variable is not in sqlcmd mode, so text stays empty to match
        // a nullopt expectation.
        if (script.InSqlcmdMode()) text = script.Text();
    } catch (const VelmarError& error) {
        text = error.Description();
    }
    EXPECT_EQ(text, c.expected);
}

INSTANTIATE_TEST_SUITE_P(SqlcmdScript, SqlcmdScriptCases, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A value over two lines, then an included file: each line of the text names where it comes
// from.
TEST(SqlcmdScript, OriginFollowsValuesAndIncludes) {
    const SqlcmdScript script = Read(u"a\n:setvar v x\nb $(v)\n:r i.sql\nc\n"_s,
                                     {{"i.sql", u"i1\ni2\n"_s}}, Variables("v=x\ny"));
    ASSERT_EQ(script.Text(), u"a\nb x\ny\ni1\ni2\nc\n"_s);
    QStringList origins;
    for (qint32 line = 1; line <= 7; ++line) {
        const SourceLine origin = script.Origin(line);
        origins << origin.path.sliced(kRoot.size()) + u':' + QString::number(origin.line);
    }
    EXPECT_EQ(origins.join(u' '), u"s.sql:1 s.sql:3 s.sql:3 i.sql:1 i.sql:2 s.sql:5 s.sql:6"_s);
}

TEST(SqlcmdScript, QuickLookFindsEveryPossibleCommandLine) {
    // Going by the rows, a colon at a line's start after blanks counts unless a second colon
    // follows it, "!!" counts but a single "!" does not, and a colon later in a line never counts.
    const std::pair<QByteArray, bool> cases[] = {
        {"select 1 -- a:b\r\nGO\r\n", false},
        {"done:\n::fn_x()\n x :r", false},
        {"a\n \t:r x", true},
        {":\xC3\xA9", true},
        {"a\n!!ls", true},
        {"a\n!x ! !", false},
    };
    // The bytes and their decoded text must give the same answer, so both overloads are checked
    // with each case.
    for (const auto& [text, command] : cases) {
        EXPECT_EQ(MayHoldCommand(QByteArrayView(text)), command) << text.toStdString();
        EXPECT_EQ(MayHoldCommand(QString::fromUtf8(text)), command) << text.toStdString();
    }
}
