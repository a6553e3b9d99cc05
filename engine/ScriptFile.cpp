/*
 * Reads a script and holds it in one of three forms: SQLCMD-expanded text, a one-byte body kept as
 * bytes, or text decoded whole. ForEachBatch splits whichever form applies into batches and pairs
 * each with its offset in that same form. Origin counts line ends up to that offset to name the
 * failing line. GoesOnAfterFailure passes the batch's end offset to the SQLCMD reading.
 */
#include "ScriptFile.h"

#include <algorithm>

#include "ScriptSplitter.h"

ScriptFile::ScriptFile(const QString& sPath, const ScriptVariables& variables,
                       const DiskInterface& disk)
    : m_sPath(sPath), m_bytes(disk.ReadFile(sPath)), m_text(DetectEncoding(m_bytes)) {
    // A one-byte body stays as bytes, and only each batch is decoded as it is sent. Other
    // encodings are decoded whole once.
    const bool oneByte = OneByteAscii(m_text.encoding);
    if (!oneByte) m_decoded = Decode(m_text.encoding, m_text.body);
    // Most scripts have no command line: one quick look spares them the reading below.
    if (variables.Values().isEmpty() &&
        !(oneByte ? MayHoldCommand(m_text.body) : MayHoldCommand(m_decoded)))
        return;
    SqlcmdScript script(sPath, oneByte ? Decode(m_text.encoding, m_text.body) : m_decoded,
                        variables,
                        [&disk](const QString& path) { return DecodeText(disk.ReadFile(path)); });
    // A script that reads as not in SQLCMD mode is dropped, and the plain byte or decoded form is
    // used.
    if (script.InSqlcmdMode()) m_sqlcmd.emplace(std::move(script));
}

void ScriptFile::ForEachBatch(const std::function<void(const Batch&)>& execute) const {
    if (m_sqlcmd) {
        const QString& text = m_sqlcmd->Text();
        for (const QStringView batch : SplitScript(text))
            execute({batch, batch.data() - text.data()});
        return;
    }
    if (OneByteAscii(m_text.encoding)) {
        // Here the offset counts bytes. In a one-byte encoding that equals the character count, so
        // Origin counts over the same body.
        for (const QByteArrayView batch : SplitScript(m_text.body))
            execute({Decode(m_text.encoding, batch), batch.data() - m_text.body.data()});
        return;
    }
    for (const QStringView batch : SplitScript(m_decoded))
        execute({batch, batch.data() - m_decoded.data()});
}

SourceLine ScriptFile::Origin(const Batch& batch, std::optional<qint32> lBatchLine) const {
    // Counted only for a failure: the lines before the batch, then within it.
    const qsizetype before = m_sqlcmd ? QStringView(m_sqlcmd->Text()).first(batch.at).count(u'\n')
                             : OneByteAscii(m_text.encoding)
                                 ? m_text.body.first(batch.at).count('\n')
                                 : QStringView(m_decoded).first(batch.at).count(u'\n');
    qsizetype within = 0;
    if (lBatchLine) {
        within = *lBatchLine - 1;
    } else {
        const auto text = std::find_if(batch.text.begin(), batch.text.end(),
                                       [](QChar c) { return c.unicode() > 32; });
        within = QStringView(batch.text.begin(), text).count(u'\n');
    }
    const auto line = static_cast<qint32>(1 + before + within);
    // SQLCMD text maps the line back through its includes to the file it came from.
    return m_sqlcmd ? m_sqlcmd->Origin(line) : SourceLine{m_sPath, line};
}

bool ScriptFile::GoesOnAfterFailure(const Batch& batch) const {
    return m_sqlcmd && m_sqlcmd->GoesOnAfterFailure(batch.at + batch.text.size());
}
