/*
 * Turns load events into log text and appends it to the log file through the disk layer. Timestamp
 * fills a fixed 19-character string digit by digit, and FramedBlock and ResultLine put CR LF line
 * ends around their text. Append writes the text as UTF-8. When the write fails because the file's
 * folder is missing, Append creates that folder, one level only, and writes again. Every other
 * failure becomes a Log-kind PathFileAccess error that carries the reason.
 */
#include "LoadLog.h"

#include <QFileInfo>

#include "LoadTexts.h"
#include "VelmarError.h"

namespace LoadLog {
namespace {

QString Frame() { return QString(62, u'-'); }

[[noreturn]] void Fail(const QString& what, const QString& reason) {
    throw VelmarError(ErrorKind::Log, VelmarError::PathFileAccess,
                      what + QStringLiteral(" : ") + reason);
}

// Creates the log's folder, one level only, when it is missing; answers whether it did.
bool CreateMissingFolder(DiskInterface& disk, const QString& sLogFile) {
    // For "/var/log/velmar/load.log" the slash is at 15, so the folder checked is
    // "/var/log/velmar". A path with no slash (-1) or only a leading one (0) has no folder to
    // create.
    const qsizetype slash = sLogFile.lastIndexOf(u'/');
    if (slash <= 0 || disk.KindOf(sLogFile.left(slash)) != DiskInterface::Kind::Missing)
        return false;
    const QString folder = sLogFile.left(slash + 1);
    try {
        disk.CreateFolder(folder);
    } catch (const VelmarError&) {
        // The parent decides the reason: for the example it is "/var/log".
        const bool parentExists =
            disk.KindOf(QFileInfo(sLogFile.left(slash)).path()) == DiskInterface::Kind::Folder;
        Fail(LoadTexts::LogFolderNotCreated(folder),
             parentExists ? LoadTexts::AccessDenied : LoadTexts::ParentMissing);
    }
    return true;
}

}  // namespace

QString Timestamp(const QDateTime& time) {
    const QDate date = time.date();
    const QTime clock = time.time();
    // 19 is 2+1+2+1+4+1+2+1+2+1+2, the sizes of "dd/mm/yyyy hh:mm:ss".
    QString text(19, Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    // Digits written directly: this runs for every result line.
    const auto put = [&](int value, int digits, char16_t after) {
        // Each value is written right to left and zero-padded, so month 3 becomes "03".
        for (int i = digits - 1; i >= 0; --i, value /= 10) out[i] = u'0' + value % 10;
        out += digits;
        if (after) *out++ = after;
    };
    put(date.day(), 2, u'/');
    put(date.month(), 2, u'/');
    put(date.year(), 4, u' ');
    put(clock.hour(), 2, u':');
    put(clock.minute(), 2, u':');
    // The zero separator adds nothing, so the writing ends exactly at the 19th character.
    put(clock.second(), 2, 0);
    return text;
}

QString FramedBlock(const QString& message) {
    return Frame() + CrLf + message + CrLf + Frame() + CrLf;
}

QString ResultLine(const QDateTime& time, const QString& resultLine) {
    return Timestamp(time) + QStringLiteral(" - ") + resultLine + CrLf;
}

void Append(DiskInterface& disk, const QString& sLogFile, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    try {
        disk.AppendToFile(sLogFile, bytes);
    } catch (const VelmarError& error) {
        // The folder is created only for FileNotFound. If CreateMissingFolder answers false, the
        // folder already existed, so the original error stands.
        if (error.Number() != VelmarError::FileNotFound || !CreateMissingFolder(disk, sLogFile))
            Fail(LoadTexts::LogNotWritten(sLogFile), error.Description());
        // This second attempt cannot recurse again through folder creation, because the folder now
        // exists and CreateMissingFolder would answer false.
        Append(disk, sLogFile, text);
    }
}

}  // namespace LoadLog
