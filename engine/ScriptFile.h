#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <functional>
#include <optional>

#include "DiskInterface.h"
#include "SqlcmdScript.h"
#include "TextFile.h"

// A script file read whole and cut into its batches. UTF-8 and Windows-1252 scripts are cut
// on their bytes and each batch is decoded as it is sent, so that a large script is never
// held whole as UTF-16 text; UTF-16 scripts are decoded first. A script in SQLCMD mode (a
// command line, or any -v variable) is read whole first, its includes too, and its resolved
// text is cut.
class ScriptFile {
public:
    // One batch, and where it starts in the text that was cut: the offset of its first byte,
    // of its first UTF-16 unit for a UTF-16 script, or in the resolved text in SQLCMD mode.
    struct Batch {
        QStringView text;
        qsizetype at = 0;
    };

    // Reads the script, and its includes in SQLCMD mode, through `disk`. Raises as the disk
    // does, and as SqlcmdScript does for a script in SQLCMD mode.
    ScriptFile(const QString& sPath, const ScriptVariables& variables, const DiskInterface& disk);

    // The script's first line, after any byte-order mark.
    QString FirstLine() const { return ::FirstLine(m_text); }

    // Hands each batch to `execute`, in order; an exception from it ends the walk.
    void ForEachBatch(const std::function<void(const Batch&)>& execute) const;

    // The file and line (from 1) that line `lBatchLine` of `batch` stands on, lines counted at
    // each LF as the server counts them within a batch; without one, the first line of the batch
    // that holds more than white space. An included file's line names that file.
    SourceLine Origin(const Batch& batch, std::optional<qint32> lBatchLine) const;

    // Whether a failure of `batch`, one that ForEachBatch handed over, lets the script go on
    // (":on error ignore").
    bool GoesOnAfterFailure(const Batch& batch) const;

private:
    QString m_sPath;
    QByteArray m_bytes;
    EncodedText m_text;
    QString m_decoded;  // the text of a UTF-16 script
    std::optional<SqlcmdScript> m_sqlcmd;
};
