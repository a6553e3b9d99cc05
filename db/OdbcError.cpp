#include "OdbcError.h"

#include <algorithm>

#include "DbTexts.h"

namespace {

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

QString SqlStateOf(const std::vector<DiagRecord>& records) {
    const DiagRecord* principal = Principal(records);
    return principal ? principal->sqlState : QString();
}

QString DescriptionOf(short returnCode, const std::vector<DiagRecord>& records) {
    const DiagRecord* principal = Principal(records);
    return principal ? principal->text : DbTexts::CallFailed(returnCode);
}

}  // namespace

OdbcError::OdbcError(short returnCode, std::vector<DiagRecord> records)
    : VelmarError(ErrorKind::Server, NumberOf(records), DescriptionOf(returnCode, records),
                  SqlStateOf(records)),
      m_records(std::move(records)) {}
