/*
 * Builds an OdbcError from a failed call's return code and its diagnostic records. The number,
 * SQLSTATE, description and line handed to VelmarError all come from the same principal record.
 * With no records, the number is 0, the SQLSTATE and line are empty, and the description names the
 * return code.
 */
#include "OdbcError.h"

#include <sql.h>

#include <algorithm>

#include "DbTexts.h"

namespace {

// Null only when there are no records. Otherwise it is the first record whose SQLSTATE does not
// start with 01, or the first record when all are warnings: states 01000 then 42S02 give the 42S02
// record.
const DiagRecord* Principal(const std::vector<DiagRecord>& records) {
    if (records.empty()) return nullptr;
    const auto error = std::find_if(records.begin(), records.end(), [](const DiagRecord& r) {
        return !r.sqlState.startsWith(u"01");
    });
    return error != records.end() ? &*error : &records.front();
}

qint32 NumberOf(const std::vector<DiagRecord>& records) {
    const DiagRecord* principal = Principal(records);
    return principal ? principal->native : 0;
}

// The return codes a failed call may answer, by name.
QString ReturnCodeName(short returnCode) {
    switch (returnCode) {
        case SQL_ERROR:
            return QStringLiteral("SQL_ERROR");
        case SQL_INVALID_HANDLE:
            return QStringLiteral("SQL_INVALID_HANDLE");
        case SQL_NEED_DATA:
            return QStringLiteral("SQL_NEED_DATA");
        case SQL_STILL_EXECUTING:
            return QStringLiteral("SQL_STILL_EXECUTING");
        // Any other return code is given as its decimal number.
        default:
            return QString::number(returnCode);
    }
}

QString SqlStateOf(const std::vector<DiagRecord>& records) {
    const DiagRecord* principal = Principal(records);
    return principal ? principal->sqlState : QString();
}

QString DescriptionOf(short returnCode, const std::vector<DiagRecord>& records) {
    const DiagRecord* principal = Principal(records);
    return principal ? principal->text : DbTexts::CallFailed(ReturnCodeName(returnCode));
}

std::optional<qint32> LineOf(const std::vector<DiagRecord>& records) {
    const DiagRecord* principal = Principal(records);
    return principal ? principal->line : std::nullopt;
}

}  // namespace

// The base class is built first and reads `records`; only then does m_records move them out, since
// bases initialise before members.
OdbcError::OdbcError(short returnCode, std::vector<DiagRecord> records)
    : VelmarError(ErrorKind::Server, NumberOf(records), DescriptionOf(returnCode, records),
                  SqlStateOf(records), LineOf(records)),
      m_records(std::move(records)) {}
