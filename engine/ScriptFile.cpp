#include "ScriptFile.h"

#include "Disk.h"
#include "ScriptSplitter.h"

ScriptFile::ScriptFile(const QString& sPath, const ScriptVariables& variables)
    : m_bytes(Disk::ReadFile(sPath)), m_text(DetectEncoding(m_bytes)) {
    const bool oneByte = OneByteAscii(m_text.encoding);
    if (!oneByte) m_decoded = Decode(m_text.encoding, m_text.body);
    // Most scripts have no command line: one quick look spares them the reading below.
    if (variables.Values().isEmpty() &&
        !(oneByte ? MayHoldCommand(m_text.body) : MayHoldCommand(m_decoded)))
        return;
    SqlcmdScript script(sPath, oneByte ? Decode(m_text.encoding, m_text.body) : m_decoded,
                        variables, ReadTextFile);
    if (script.InSqlcmdMode()) m_sqlcmd.emplace(std::move(script));
}

void ScriptFile::ForEachBatch(const std::function<void(QStringView)>& execute) const {
    if (m_sqlcmd) {
        for (const QStringView batch : SplitScript(m_sqlcmd->Text())) execute(batch);
        return;
    }
    if (OneByteAscii(m_text.encoding)) {
        for (const QByteArrayView batch : SplitScript(m_text.body))
            execute(Decode(m_text.encoding, batch));
        return;
    }
    for (const QStringView batch : SplitScript(m_decoded)) execute(batch);
}

bool ScriptFile::GoesOnAfterFailure(QStringView batch) const {
    return m_sqlcmd &&
           m_sqlcmd->GoesOnAfterFailure(batch.data() + batch.size() - m_sqlcmd->Text().data());
}
