#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "VelmarError.h"

// One diagnostic record of an ODBC handle.
struct DiagRecord {
    QString sqlState;
    qint32 native = 0;
    QString text;                // as the driver words it, bracketed prefixes included
    std::optional<qint32> line;  // of the batch, when the server gave one
};

// A failed ODBC call, told by its diagnostic records, every one kept. Number, SQLSTATE,
// description and line come from the first record that is not a warning (class 01), so a PRINT
// ahead of the error does not hide it; from the first record when all are warnings. A call
// refused without any record is told by its return code.
class OdbcError : public VelmarError {
public:
    OdbcError(short returnCode, std::vector<DiagRecord> records);

    const std::vector<DiagRecord>& Records() const noexcept { return m_records; }

private:
    std::vector<DiagRecord> m_records;
};
