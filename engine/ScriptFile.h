#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <functional>
#include <optional>

#include "SqlcmdScript.h"
#include "TextFile.h"

// A script file read whole and cut into its batches. UTF-8 and Windows-1252 scripts are cut
// on their bytes and each batch is decoded as it is sent, so that a large script is never
// held whole as UTF-16 text; UTF-16 scripts are decoded first. A script in SQLCMD mode (a
// command line, or any -v variable) is read whole first, its includes too, and its resolved
// text is cut.
class ScriptFile {
public:
    // Raises as Disk::ReadFile does, and as SqlcmdScript does for a script in SQLCMD mode.
    ScriptFile(const QString& sPath, const ScriptVariables& variables);

    // Hands each batch to `execute`, in order; an exception from it ends the walk.
    void ForEachBatch(const std::function<void(QStringView)>& execute) const;

    // Whether a failure of `batch`, one that ForEachBatch handed over, lets the script go on
    // (":on error ignore").
    bool GoesOnAfterFailure(QStringView batch) const;

private:
    QByteArray m_bytes;
    EncodedText m_text;
    QString m_decoded;  // the text of a UTF-16 script
    std::optional<SqlcmdScript> m_sqlcmd;
};
