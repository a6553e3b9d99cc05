#include "FuzzChecks.h"

#include <QList>
#include <QPair>
#include <QRegularExpression>
#include <algorithm>
#include <optional>

#include "CommandLine.h"
#include "ReferenceSplit.h"
#include "ScriptSplitter.h"
#include "SourceMode.h"
#include "SqlcmdScript.h"
#include "TextFile.h"
#include "VelmarError.h"

using namespace Qt::StringLiterals;

namespace {

using Entries = QList<QPair<QString, QString>>;

QString Trim(const QString& text, bool right) {
    qsizetype first = 0, last = text.size();
    while (first < last && text[first] == u' ') ++first;
    while (right && last > first && text[last - 1] == u' ') --last;
    return text.mid(first, last - first);
}

// Adds a value under its key when the key is new; a -v value name=value goes to variables
// instead, under its name's case folding. False for a -v value without a name.
bool ReferenceAdd(const QString& key, const QString& value, Entries& result, Entries& variables) {
    static const QRegularExpression variable(u"\\A([\\p{L}\\p{Nd}_-]+)=(.*)\\z"_s,
                                             QRegularExpression::UseUnicodePropertiesOption |
                                                 QRegularExpression::DotMatchesEverythingOption);
    const auto addIfAbsent = [](Entries& entries, const QString& name, const QString& text) {
        if (std::ranges::none_of(entries, [&](const auto& e) { return e.first == name; }))
            entries.append({name, text});
    };
    if (key != u"var") {
        addIfAbsent(result, key, value);
        return true;
    }
    const QRegularExpressionMatch named = variable.match(value);
    if (!named.hasMatch()) return false;
    addIfAbsent(variables, named.captured(1).toCaseFolded(), named.captured(2));
    return true;
}

// The parser's steps as designed, with their 1-based positions; "-?" is in no table row. -R,
// -A, -T and -v come on top of the designed options; a second -R refuses the line when it is
// read.
// password: where the first "-P" value lies in args. Each -v name=value goes to variables.
std::optional<Entries> ReferenceParse(const QString& args, QString& mode, TextSpan& password,
                                      Entries& variables) {
    static const QStringList options = u"-E -U -P -B -S -D -F -L -R -A -T -V"_s.split(u' ');
    static const QStringList keys =
        u"error user pass base serv path path log report transaction delai var"_s.split(u' ');
    Entries result;
    QString remainder = Trim(args, false);
    for (qsizetype position = 1; position > 0;) {
        position = remainder.indexOf(u' ') + 1;
        if (position == 0) return std::nullopt;
        const QString token = remainder.left(position - 1).toUpper();
        const qsizetype option = options.indexOf(token);
        if (option < 0) return std::nullopt;
        if (token == u"-R" &&
            std::ranges::any_of(result, [](const auto& e) { return e.first == u"report"; }))
            return std::nullopt;
        if (token == u"-D") mode = u"SelectRep"_s;
        if (token == u"-F") mode = u"FichierSQL"_s;
        remainder = Trim(remainder.mid(position), true);
        position = remainder.indexOf(u' ') + 1;
        if (position == 0 && remainder.isEmpty()) return std::nullopt;
        const QString value = position > 0 ? remainder.left(position - 1) : remainder;
        // Once trimmed, the remainder ends where args' last non-space character does.
        if (token == u"-P" && password.at < 0)
            password = {args.lastIndexOf(QRegularExpression(u"[^ ]"_s)) + 1 - remainder.size(),
                        value.size()};
        if (!ReferenceAdd(keys[option], value, result, variables)) return std::nullopt;
        if (position > 0) remainder = Trim(remainder.mid(position), true);
    }
    return result;
}

// Each input byte picks a piece, so that scripts are dense in what the cutting rule reads:
// as text (surrogates, lone ones too), and as bytes (UTF-8, or Windows-1252 once one is not).
const QStringList kTextPieces =
    u"go|GO|Go|gO|G|o| |\t|\r|\n|x|\u00A0|😀|\xD83D|\xDE00|\0|'|\"|[|]|/*|*/|--|/|*|-|GO -- x|GO /* x */"_s
        .split(u'|');
const QList<QByteArray> kBytePieces =
    "go|GO|Go|gO|G|o| |\t|\r|\n|x|\xA0|\xC3\xA9|\xF0\x9F\x98\x80|\x80|\0|'|\"|[|]|/*|*/|--|/|*|-|GO -- x|GO /* x */"_ba
        .split('|');
// Dense in what makes a command line, and in what hides one.
const QList<QByteArray> kCommandPieces =
    ":|!|r x|\n|\r| |\t|x|'|\"|[|]|--|/*|*/|$(|)|\xC3\xA9|\xE9|\xA0"_ba.split('|');

}  // namespace

QString CheckCommandLine(QByteArrayView bytes) {
    const QString args = QString::fromUtf8(bytes);
    QString mode = g_sSourceMode = u"unset"_s;
    TextSpan expectedPassword, password;
    Entries expectedVariables;
    ScriptVariables variables;
    const std::optional<Entries> expected =
        ReferenceParse(args, mode, expectedPassword, expectedVariables);
    const std::optional<OptionSet> options = ParseCommandLine(args, password, variables);
    if (g_sSourceMode != mode) return u"source mode "_s + g_sSourceMode;
    if (password.at != expectedPassword.at || password.length != expectedPassword.length)
        return u"password span"_s;
    if (options.has_value() != expected.has_value()) return u"accepted or refused wrongly"_s;
    if (options && options->Count() != expected->size()) return u"entries lost or invented"_s;
    for (qsizetype i = 0; options && i < expected->size(); ++i)
        if (options->Item(i + 1) != (*expected)[i].second ||
            options->Item((*expected)[i].first) != (*expected)[i].second)
            return u"entry "_s + (*expected)[i].first;
    if (options && variables.Values().size() != expectedVariables.size())
        return u"variables lost"_s;
    for (const auto& [name, value] : expectedVariables)
        if (options && variables.Values().value(name) != value) return u"variable "_s + name;
    return {};
}

QString CheckScriptSplitter(QByteArrayView bytes) {
    QString text;
    QByteArray script;
    for (const char byte : bytes) {
        text += kTextPieces[static_cast<uchar>(byte) % kTextPieces.size()];
        script += kBytePieces[static_cast<uchar>(byte) % kBytePieces.size()];
    }
    std::vector<QString> batches;
    for (const QStringView batch : SplitScript(text)) batches.push_back(batch.toString());
    if (batches != ReferenceSplit(text)) return u"text cut otherwise"_s;
    // The engine cuts the bytes of such scripts and decodes each batch on its own.
    const EncodedText encoded = DetectEncoding(script);
    batches.clear();
    for (const QByteArrayView batch : SplitScript(encoded.body))
        batches.push_back(Decode(encoded.encoding, batch));
    if (batches != ReferenceSplit(Decode(encoded.encoding, encoded.body)))
        return u"bytes cut otherwise"_s;
    return {};
}

QString CheckDecodeText(QByteArrayView bytes) {
    const QString text = DecodeText(bytes);
    qsizetype lineFeeds = bytes.count('\n');
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        const int low = bytes[0] == '\xFF' ? 0 : 1;
        lineFeeds = 0;
        for (qsizetype i = 2; i + 1 < bytes.size(); i += 2)
            lineFeeds += bytes[i + low] == '\n' && bytes[i + 1 - low] == 0;
    } else if (!bytes.startsWith("\xEF\xBB\xBF") && text.toUtf8() != bytes &&
               text.size() != bytes.size()) {
        return u"not UTF-8, yet not one character a byte"_s;
    }
    return text.count(u'\n') == lineFeeds ? QString() : u"line feeds lost or invented"_s;
}

// Joined again, the lines give the text back, less the CR before each LF and a last LF; no
// line holds a LF.
QString CheckSplitLines(QByteArrayView bytes) {
    QString text = DecodeText(bytes);
    const QStringList lines = SplitLines(text);
    text.replace(u"\r\n"_s, u"\n"_s);
    if (text.endsWith(u'\n')) text.chop(1);
    if (lines.join(u'\n') != text || !lines.filter(u"\n"_s).isEmpty())
        return u"lines lost or invented"_s;
    return {};
}

// A script the quick look passes over, read in full, holds no command: it is read as today.
QString CheckCommandDetection(QByteArrayView bytes) {
    QByteArray script;
    for (const char byte : bytes)
        script += kCommandPieces[static_cast<uchar>(byte) % kCommandPieces.size()];
    const EncodedText encoded = DetectEncoding(script);
    const QString text = Decode(encoded.encoding, encoded.body);
    if (MayHoldCommand(encoded.body) != MayHoldCommand(text)) return u"bytes looked at otherwise"_s;
    if (MayHoldCommand(text)) return {};
    try {
        const auto noFile = [](const QString&) -> QString {
            throw VelmarError(ErrorKind::Source, 0, {});
        };
        if (!SqlcmdScript(u"s.sql"_s, text, {}, noFile).InSqlcmdMode()) return {};
    } catch (const VelmarError&) {
    }
    return u"command line missed"_s;
}
