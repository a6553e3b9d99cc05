#pragma once

#include <QMap>
#include <QSet>
#include <cerrno>

#include "DiskInterface.h"
#include "SortedEntries.h"
#include "VelmarError.h"

// An in-memory file system with the faults a real one meets, each set on a path as the
// system's error: at opening (ENOENT for a file gone since its folder was listed, EACCES), or
// on the open file (EIO for a read failing half way, ENOSPC for a full disk).
class VirtualDisk final : public DiskInterface {
public:
    QMap<QString, QByteArray> files;
    QSet<QString> folders;
    QMap<QString, int> openFaults;
    QMap<QString, int> ioFaults;

    void Write(const QString& path, const QByteArray& bytes) {
        files[path] = bytes;
        for (QString folder = Parent(path); !folder.isEmpty(); folder = Parent(folder))
            folders.insert(folder);
    }

    Kind KindOf(const QString& path) const override {
        if (files.contains(path)) return Kind::File;
        return folders.contains(Folder(path)) ? Kind::Folder : Kind::Missing;
    }
    QByteArray ReadFile(const QString& path) const override {
        Open(path);
        return files[path];
    }
    void AppendToFile(const QString& path, QByteArrayView bytes) override {
        if (!files.contains(path) && folders.contains(Parent(path))) files[path];
        Open(path);
        files[path] += bytes;
    }
    void CreateFolder(const QString& path) override {
        if (!folders.contains(Parent(Folder(path))))
            RaiseDiskError(VelmarError::PermissionDenied, ENOENT);
        folders.insert(Folder(path));
    }
    QStringList FilesIn(const QString& folder, QStringView suffix) const override {
        QStringList names;
        for (const QString& path : files.keys())
            if (Parent(path) == Folder(folder) && path.endsWith(suffix, Qt::CaseInsensitive))
                names << path.section(u'/', -1);
        SortByName(names);
        return names;
    }

private:
    static QString Folder(const QString& path) {
        return path.endsWith(u'/') ? path.chopped(1) : path;
    }
    static QString Parent(const QString& path) { return path.section(u'/', 0, -2); }

    // Opens the file, then meets its I/O fault.
    void Open(const QString& path) const {
        if (openFaults.contains(path))
            RaiseDiskError(OpenFailureNumber(openFaults[path]), openFaults[path]);
        if (!files.contains(path)) RaiseDiskError(VelmarError::FileNotFound, ENOENT);
        if (ioFaults.contains(path)) RaiseDiskError(VelmarError::PathFileAccess, ioFaults[path]);
    }
};
