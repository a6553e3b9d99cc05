/*
 * Checks how OdbcError picks its principal record. The first record whose state is not a warning
 * supplies the number, state, text and line. When every record is a warning the first record
 * supplies them, and with no records there is a fixed text, no state and no line. Records() must
 * keep every record, whichever one is principal.
 */
#include <gtest/gtest.h>
#include <sql.h>

#include "OdbcError.h"
#include "QStringPrinter.h"

using namespace Qt::StringLiterals;

TEST(OdbcError, PrincipalRecordIsTheFirstThatIsNotAWarning) {
    const DiagRecord print{u"01000"_s, 0, u"starting"_s, 1};
    const DiagRecord truncated{u"01004"_s, 0, u"truncated"_s, std::nullopt};
    const DiagRecord raised{u"42000"_s, 50000, u"boom"_s, 3};
    const QString noRecord = u"Le pilote ODBC a répondu SQL_ERROR sans message de diagnostic."_s;
    // A class 42 state whose subclass happens to read "01": an error, not a warning.
    const DiagRecord exists{u"42S01"_s, 2714, u"There is already an object"_s, 7};
    // Each case gives the diagnostic records in the order the driver returned them, followed by
    // the fields expected from the principal one.
    const struct {
        std::vector<DiagRecord> records;
        qint32 number;
        QString sqlState;
        QString description;
        std::optional<qint32> line;
    } cases[] = {
        {{print, raised}, 50000, u"42000"_s, raised.text, 3},
        {{print, exists, raised}, 2714, u"42S01"_s, exists.text, 7},
        {{truncated, print}, 0, u"01004"_s, truncated.text, std::nullopt},
        {{DiagRecord{u"01000"_s, 5701, u"context"_s, 2}, print}, 5701, u"01000"_s, u"context"_s, 2},
        // As for a ? the driver takes for a parameter marker.
        {{}, 0, QString(), noRecord, std::nullopt},
    };
    for (const auto& c : cases) {
        // Every case is built with SQL_ERROR, so only the records decide which fields come out.
        const OdbcError error(SQL_ERROR, c.records);
        EXPECT_EQ(error.Number(), c.number);
        EXPECT_EQ(error.SqlState(), c.sqlState);
        EXPECT_EQ(error.Description(), c.description);
        EXPECT_EQ(error.BatchLine(), c.line);
        EXPECT_EQ(error.Records().size(), c.records.size());
    }
}
