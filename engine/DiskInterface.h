#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>

// Every file and folder the engine touches goes through one of these: RealDisk is the system's
// file system, the tests hold one in memory. Failures are raised as VelmarError in the system's
// wording: a path that cannot be opened, created or listed as ErrorKind::Source (FileNotFound
// when it is missing, PathNotFound when one of its folders is not a folder, PermissionDenied
// otherwise), a read or a write failing on an open file as ErrorKind::FileAccess.
class DiskInterface {
public:
    enum class Kind { Missing, File, Folder, Other };

    virtual ~DiskInterface() = default;

    // What the path names, links followed.
    virtual Kind KindOf(const QString& path) const = 0;

    // The whole file. A folder is PermissionDenied.
    virtual QByteArray ReadFile(const QString& path) const = 0;

    // Appends the bytes to the file, created when missing; the whole write, closing included.
    virtual void AppendToFile(const QString& path, QByteArrayView bytes) = 0;

    // Raises PermissionDenied when the folder cannot be created.
    virtual void CreateFolder(const QString& path) = 0;

    // The names of the folder's files ending in `suffix` in any letter case, as the load takes
    // them: regular files and links to them, and links whose target is gone (kept, to be rejected
    // rather than silently skipped); hidden ones left out; ordered by name without regard to
    // case. Raises PermissionDenied when the folder cannot be listed.
    virtual QStringList FilesIn(const QString& folder, QStringView suffix) const = 0;
};

// The number of a failure to open a path, from the system's error: FileNotFound, PathNotFound or
// PermissionDenied.
qint32 OpenFailureNumber(int error);

// Raises the disk's VelmarError `number` in the words of the system's error: PathFileAccess is
// ErrorKind::FileAccess, any other number ErrorKind::Source.
[[noreturn]] void RaiseDiskError(qint32 number, int error);
