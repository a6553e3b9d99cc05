/*
 * Maps an errno to the disk's failure number and raises that failure with the system's message for
 * it.
 */
#include "DiskInterface.h"

#include <cerrno>

#include "VelmarError.h"

qint32 OpenFailureNumber(int error) {
    if (error == ENOENT) return VelmarError::FileNotFound;
    // Every errno other than ENOENT and ENOTDIR becomes PermissionDenied.
    return error == ENOTDIR ? VelmarError::PathNotFound : VelmarError::PermissionDenied;
}

void RaiseDiskError(qint32 number, int error) {
    throw VelmarError(
        number == VelmarError::PathFileAccess ? ErrorKind::FileAccess : ErrorKind::Source, number,
        qt_error_string(error));
}
