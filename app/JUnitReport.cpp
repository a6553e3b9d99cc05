/*
 * Writes a load's outcome as a JUnit XML report. WriteJUnitReport writes through a QSaveFile, so
 * the file at the path changes only when the whole report was written and committed. ReportWriter
 * builds one testsuite. When a step of the load failed, it holds a single error case named after
 * that step. Otherwise it holds one case per played script, with a failure for each rejected one,
 * followed by a skipped case for each unplayed path. Every attribute and text goes through
 * XmlText.
 */
#include "JUnitReport.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QXmlStreamWriter>

#include "LoadTexts.h"

namespace {

// The message of the skipped cases; the one below is chosen instead when the outcome says the load
// was interrupted.
const QString kNotPlayed =
    QStringLiteral("Non joué : le chargement s'est arrêté à la première erreur.");
const QString kNotPlayedInterrupted = QStringLiteral("Non joué : le chargement a été interrompu.");

// Server messages may hold anything; XML 1.0 has no way to write control characters other
// than tab and line ends, unpaired surrogates, U+FFFE or U+FFFF, and Qt's writer refuses them.
QString XmlText(const QString& text) {
    QString clean;
    clean.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A valid surrogate pair is copied whole; a lone surrogate falls to the check below and is
        // replaced.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            clean += c;
            clean += text[++i];
            continue;
        }
        const char16_t u = c.unicode();
        // u < 0xFFFE shuts out U+FFFE and U+FFFF; for example "a\x01b" becomes "a", U+FFFD, "b".
        const bool allowed =
            u == u'\t' || u == u'\n' || u == u'\r' || (u >= 0x20 && !c.isSurrogate() && u < 0xFFFE);
        clean += allowed ? c : QChar(QChar::ReplacementCharacter);
    }
    return clean;
}

QString Seconds(qint64 milliseconds) {
    // Three decimals: 1234 ms gives "1.234".
    return QString::number(static_cast<double>(milliseconds) / 1000.0, 'f', 3);
}

class ReportWriter {
public:
    ReportWriter(QIODevice* device, const ReportRun& run) : m_xml(device), m_run(run) {
        m_xml.setAutoFormatting(true);
    }

    bool Write(const LoadOutcome& outcome) {
        const bool failed = outcome.failedStep != LoadOutcome::Step::None;
        // A failed step is reported as one error case, whatever scripts the outcome holds.
        const qsizetype tests = failed ? 1 : outcome.scripts.size() + outcome.unplayed.size();
        m_xml.writeStartDocument();
        m_xml.writeStartElement(QStringLiteral("testsuites"));
        m_xml.writeStartElement(QStringLiteral("testsuite"));
        Attribute(QStringLiteral("name"), m_run.source);
        Attribute(QStringLiteral("hostname"), m_run.server);
        Attribute(
            QStringLiteral("timestamp"),
            outcome.start.toOffsetFromUtc(outcome.start.offsetFromUtc()).toString(Qt::ISODate));
        Attribute(QStringLiteral("tests"), QString::number(tests));
        // Failures and skips are counted only for a load that ran; a failed step shows as one
        // error instead.
        Attribute(QStringLiteral("failures"), QString::number(failed ? 0 : outcome.rejected));
        Attribute(QStringLiteral("skipped"), QString::number(failed ? 0 : outcome.unplayed.size()));
        Attribute(QStringLiteral("errors"), QString::number(failed ? 1 : 0));
        Attribute(QStringLiteral("time"), Seconds(outcome.elapsedMs));
        WriteProperties();
        if (failed) {
            // The error case has no file and a time of zero.
            Case(FailedStepName(outcome.failedStep), QString(), 0, QStringLiteral("error"),
                 outcome.failure);
        } else {
            // A loaded script gets an empty outcome and so a case without a child element; a
            // rejected one carries its location in the text when it has one.
            for (const ScriptResult& script : outcome.scripts)
                Case(script.name, script.path, script.durationMs,
                     script.loaded ? QString() : QStringLiteral("failure"), script.description,
                     script.location
                         ? LoadTexts::Rejection(script.location->path, script.location->line,
                                                script.description)
                         : script.description);
            for (const QString& path : outcome.unplayed)
                Case(QFileInfo(path).fileName(), path, 0, QStringLiteral("skipped"),
                     outcome.interrupted ? kNotPlayedInterrupted : kNotPlayed);
        }
        m_xml.writeEndDocument();
        // hasError also reflects write errors of the device, so a full disk fails the report.
        return !m_xml.hasError();
    }

private:
    void Attribute(const QString& name, const QString& value) {
        m_xml.writeAttribute(name, XmlText(value));
    }

    void WriteProperties() {
        m_xml.writeStartElement(QStringLiteral("properties"));
        const QString properties[][2] = {
            {QStringLiteral("Serveur"), m_run.server},
            {QStringLiteral("Base"), m_run.database},
            {QStringLiteral("User"), m_run.user},
            {QStringLiteral("Mode d'erreur"), QString::number(m_run.errorMode)},
        };
        for (const auto& [name, value] : properties) {
            m_xml.writeEmptyElement(QStringLiteral("property"));
            Attribute(QStringLiteral("name"), name);
            Attribute(QStringLiteral("value"), value);
        }
        m_xml.writeEndElement();
    }

    // For a failed source step the case is named after the source path itself.
    QString FailedStepName(LoadOutcome::Step step) const {
        switch (step) {
            case LoadOutcome::Step::Connection:
                return QStringLiteral("Connexion à ") + m_run.server;
            case LoadOutcome::Step::Source:
                return m_run.source;
            default:
                return QStringLiteral("Chargement");
        }
    }

    // A test case holding, unless `outcome` is empty, one element of that name and message, with
    // `text` inside.
    void Case(const QString& name, const QString& path, qint64 milliseconds, const QString& outcome,
              const QString& message, const QString& text = QString()) {
        m_xml.writeStartElement(QStringLiteral("testcase"));
        Attribute(QStringLiteral("name"), name);
        Attribute(QStringLiteral("classname"), m_run.database);
        // Left out for the error case, whose path is empty.
        if (!path.isEmpty()) Attribute(QStringLiteral("file"), path);
        Attribute(QStringLiteral("time"), Seconds(milliseconds));
        if (!outcome.isEmpty()) {
            m_xml.writeStartElement(outcome);
            Attribute(QStringLiteral("message"), message);
            if (!text.isEmpty()) m_xml.writeCharacters(XmlText(text));
            m_xml.writeEndElement();
        }
        m_xml.writeEndElement();
    }

    QXmlStreamWriter m_xml;
    const ReportRun& m_run;
};

}  // namespace

QString WriteJUnitReport(const QString& file, const ReportRun& run, const LoadOutcome& outcome) {
    QSaveFile report(file);
    // If open or Write fails, commit is not reached and the QSaveFile discards its temporary file,
    // leaving any earlier report in place.
    if (report.open(QIODevice::WriteOnly) && ReportWriter(&report, run).Write(outcome) &&
        report.commit())
        return {};
    // An empty string means the report was written; otherwise this message carries the file's
    // error text.
    return QStringLiteral("le rapport '%1' n'a pas pu être écrit : %2")
        .arg(file, report.errorString());
}
