#include "ScriptFile.h"

#include <algorithm>

#include "Disk.h"
#include "ScriptSplitter.h"

ScriptFile::ScriptFile(const QString& sPath)
    : m_bytes(Disk::ReadFile(sPath)), m_text(DetectEncoding(m_bytes)) {}

void ScriptFile::ForEachBatch(const std::function<void(const Batch&)>& execute) const {
    if (OneByteAscii(m_text.encoding)) {
        for (const QByteArrayView batch : SplitScript(m_text.body))
            execute({Decode(m_text.encoding, batch), batch.data() - m_text.body.data()});
        return;
    }
    const QString text = Decode(m_text.encoding, m_text.body);
    for (const QStringView batch : SplitScript(text)) execute({batch, batch.data() - text.data()});
}

qint32 ScriptFile::FileLine(const Batch& batch, std::optional<qint32> lBatchLine) const {
    // Counted only for a failure: the lines before the batch, then within it.
    const qsizetype before =
        OneByteAscii(m_text.encoding)
            ? m_text.body.first(batch.at).count('\n')
            : Decode(m_text.encoding, m_text.body.first(2 * batch.at)).count(u'\n');
    qsizetype within = 0;
    if (lBatchLine) {
        within = *lBatchLine - 1;
    } else {
        const auto text = std::find_if(batch.text.begin(), batch.text.end(),
                                       [](QChar c) { return c.unicode() > 32; });
        within = QStringView(batch.text.begin(), text).count(u'\n');
    }
    return static_cast<qint32>(1 + before + within);
}
