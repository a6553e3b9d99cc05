#include <QFileInfo>

#include "CCollection.h"
#include "LoadTexts.h"
#include "TCVelmar.h"
#include "TextFile.h"

TCVelmar::Pass TCVelmar::LoadListFile(const QString& sPath) {
    // Each distinct line once, at its first occurrence; lines differing only in case are one.
    // Walked first to last, it gives file order: a reversed copy walked backwards, as the
    // design words it, would give the same order at the cost of a second collection.
    CCollection<QString> entries;
    for (const QString& line : SplitLines(DecodeText(m_disk.ReadFile(sPath))))
        entries.AddIfAbsent(line, line);
    QStringList scripts;
    for (qint32 i = 1; i <= entries.Count(); ++i) scripts << entries.Item(i);

    const auto missing = [this](const QString& entry) {
        const QString message = LoadTexts::NotFound(entry);
        const qint32 answer =
            ReportMessage(message, MsgBoxStyle::ExclamationAbortRetryIgnore, LoadTexts::ErrorTitle);
        if (answer == MsgBoxAnswer::Retry) return Missing::Restart;
        Record({QFileInfo(entry).fileName(), entry, false, message, 0, std::nullopt});
        return answer == MsgBoxAnswer::Ignore ? Missing::PassedOver : Missing::Rejected;
    };
    return PlayScripts({.entries = scripts, .lastStopCounted = true, .missing = missing});
}
