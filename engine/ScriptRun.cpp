/*
 * Plays a list of scripts in order through ExecuteScriptFile, keeping counts of scripts to play,
 * loaded and rejected. It ends the pass early when RunStops says so. A missing file goes to the
 * list's own callback, which may ask for the whole pass to restart.
 */
#include "TCVelmar.h"

namespace {

// The scripts after position `i` of the list; a blank entry is no script.
QStringList ScriptsAfter(const QStringList& entries, qint32 i) {
    QStringList scripts;
    for (qint32 j = i + 1; j < entries.size(); ++j)
        if (!entries[j].isEmpty()) scripts << entries[j];
    return scripts;
}

}  // namespace

TCVelmar::Pass TCVelmar::PlayScripts(const ScriptList& list) {
    const auto count = static_cast<qint32>(list.entries.size());
    // Blank entries hold places in the list but are not scripts: with entries "a", "", "b", count
    // is 3 and m_lNbProcs is 2.
    m_lNbProcs = count - static_cast<qint32>(list.entries.count(QString()));
    m_lNbLoaded = 0;
    m_lNbRejected = 0;
    // An empty folder makes no progress call; a list always has an entry, blank or not.
    if (list.progress && count > 0 && m_oCurForm) m_oCurForm->ProgressBar_SetMaxStep(count);
    for (qint32 i = 0; i < count; ++i) {
        const QString& entry = list.entries[i];
        if (entry.isEmpty()) continue;
        bool rejected = true;
        if (list.missing && m_disk.KindOf(entry) != DiskInterface::Kind::File) {
            const Missing answer = list.missing(entry);
            if (answer == Missing::Restart) return Pass::Restart;
            ++m_lNbRejected;
            // A missing file is always counted as rejected, but only a Rejected answer can stop
            // the run; any answer other than Restart or Rejected lets it go on.
            rejected = answer == Missing::Rejected;
        } else if (ExecuteScriptFile(entry)) {
            ++m_lNbLoaded;
            rejected = false;
        } else {
            ++m_lNbRejected;
        }
        if (RunStops(rejected)) {
            const QStringList unplayed = ScriptsAfter(list.entries, i);
            m_bInterrupted = StopRequested();
            if (!unplayed.isEmpty() || list.lastStopCounted || m_bInterrupted) Stop(unplayed);
            return Pass::Done;
        }
        if (list.progress && m_oCurForm) m_oCurForm->ProgressBar_AddStep();
    }
    return Pass::Done;
}

bool TCVelmar::RunStops(bool rejected) const {
    return (rejected && m_lError == 0) || m_bStartingStateLost || StopRequested();
}
