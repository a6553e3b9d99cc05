#pragma once

#include <sys/types.h>

#include <functional>

#include "DiskInterface.h"

// The system calls of RealDisk that a signal may interrupt or that may do part of their work;
// a test passes its own to interrupt them or cut them short.
struct SystemCalls {
    std::function<int(const char* path, int flags)> open;
    std::function<ssize_t(int fd, void* buffer, size_t size)> read;
    std::function<ssize_t(int fd, const void* buffer, size_t size)> write;
};

// The system's file system through plain system calls, each retried when a signal interrupts it.
class RealDisk final : public DiskInterface {
public:
    // The system's own calls.
    RealDisk();
    explicit RealDisk(SystemCalls calls) : m_calls(std::move(calls)) {}

    Kind KindOf(const QString& path) const override;
    // Its length taken first and that many bytes read at once. It is not mapped: a script cut
    // short while it loads would then end the process.
    QByteArray ReadFile(const QString& path) const override;
    void AppendToFile(const QString& path, QByteArrayView bytes) override;
    void CreateFolder(const QString& path) override;
    QStringList FilesIn(const QString& folder, QStringView suffix) const override;

private:
    SystemCalls m_calls;
};
