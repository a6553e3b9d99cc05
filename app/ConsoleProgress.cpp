/*
 * Shows an unattended load's progress on a terminal stream. ProgressBar_SetMaxStep resets the
 * count and draws the line, and each ProgressBar_AddStep advances and redraws it. ScriptPlayed
 * writes a rejected script over the line and draws the line again below it, and Finish ends the
 * line and prints the summary. Draw records the width it wrote, so a rejection shorter than the
 * line can blank what would otherwise remain visible.
 */
#include "ConsoleProgress.h"

#include "LoadTexts.h"

namespace {

// The bar's length in characters, between its brackets.
constexpr qint32 kBarWidth = 30;

}  // namespace

ConsoleProgress::ConsoleProgress(std::FILE* terminal, const IClock& clock)
    : m_terminal(terminal), m_clock(clock), m_startTick(clock.TickMs()) {}

void ConsoleProgress::ProgressBar_SetMaxStep(qint32 lMax) {
    m_lMax = lMax;
    m_lDone = 0;
    Draw();
}

void ConsoleProgress::ProgressBar_AddStep() {
    ++m_lDone;
    Draw();
}

void ConsoleProgress::ScriptPlayed(const ScriptResult& script) {
    // Loaded scripts print nothing; only rejections interrupt the progress line.
    if (script.loaded) return;
    const QString text =
        script.location
            ? LoadTexts::Rejection(script.location->path, script.location->line, script.description)
            : LoadTexts::Rejection(script.path, std::nullopt, script.description);
    // Over the progress line, blanked to its end; the line is drawn again below.
    std::fprintf(m_terminal, "\r%s%s\n", text.toLocal8Bit().constData(),
                 QByteArray(qMax<qsizetype>(0, m_drawnWidth - text.size()), ' ').constData());
    // Redrawn only if a progress line was already on screen, so a rejection before the first step
    // draws nothing extra.
    if (m_bDrawn) Draw();
    std::fflush(m_terminal);
}

void ConsoleProgress::Finish(const LoadOutcome& outcome) {
    // Moves off the progress line so the summary starts on its own line.
    if (m_bDrawn) std::fputc('\n', m_terminal);
    // On a failure the summary is left out; the caller prints the failure itself.
    if (outcome.failure.isEmpty()) {
        const QString summary =
            LoadTexts::Summary(outcome.procs, outcome.loaded, outcome.rejected, outcome.remaining,
                               LoadTexts::ElapsedSeconds(outcome.elapsedMs));
        std::fprintf(m_terminal, "%s\n",
                     QString(summary)
                         .replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                         .toLocal8Bit()
                         .constData());
    }
    std::fflush(m_terminal);
}

void ConsoleProgress::Draw() {
    // For 7 done of 20: 7 * 30 / 20 = 10 '#' and 20 '.'. A zero total gives an empty bar instead
    // of a division by zero, and the 64-bit product keeps done * 30 from overflowing.
    const qint64 filled = m_lMax > 0 ? qint64(m_lDone) * kBarWidth / m_lMax : 0;
    const QString line = QStringLiteral("%1/%2 [%3%4] %5")
                             .arg(m_lDone)
                             .arg(m_lMax)
                             .arg(QString(filled, u'#'), QString(kBarWidth - filled, u'.'),
                                  LoadTexts::Duration(ElapsedSeconds()));
    // Never shorter than the line it replaces: the count and the time only grow.
    std::fprintf(m_terminal, "\r%s", line.toLocal8Bit().constData());
    std::fflush(m_terminal);
    m_bDrawn = true;
    m_drawnWidth = line.size();
}

qint64 ConsoleProgress::ElapsedSeconds() const {
    return LoadTexts::ElapsedSeconds(m_clock.TickMs() - m_startTick);
}
