#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <functional>
#include <optional>

#include "TextFile.h"

// A script file read whole and cut into its batches. UTF-8 and Windows-1252 scripts are cut
// on their bytes and each batch is decoded as it is sent, so that a large script is never
// held whole as UTF-16 text; UTF-16 scripts are decoded first.
class ScriptFile {
public:
    // One batch, and where it starts in the script's text: the offset of its first byte, or of
    // its first UTF-16 unit for a UTF-16 script.
    struct Batch {
        QStringView text;
        qsizetype at = 0;
    };

    // Raises as Disk::ReadFile does.
    explicit ScriptFile(const QString& sPath);

    // The script's first line, after any byte-order mark.
    QString FirstLine() const { return ::FirstLine(m_text); }

    // Hands each batch to `execute`, in order; an exception from it ends the walk.
    void ForEachBatch(const std::function<void(const Batch&)>& execute) const;

    // The line of the file (from 1) that line `lBatchLine` of `batch` stands on, lines counted
    // at each LF as the server counts them within a batch; without one, the first line of the
    // batch that holds more than white space.
    qint32 FileLine(const Batch& batch, std::optional<qint32> lBatchLine) const;

private:
    QByteArray m_bytes;
    EncodedText m_text;
};
