/*
 * Checks the texts the log is built from: the connection-failure block, the header's login line
 * left without a password, and how a run's elapsed milliseconds round to whole seconds and print
 * as hours, minutes and seconds.
 */
#include <gtest/gtest.h>

#include "IConnection.h"
#include "LoadTexts.h"
#include "QStringPrinter.h"

TEST(LoadTexts, WindowsLoginBlockEndsWithALineEndAndAnEmptyPasswordStaysEmpty) {
    const QDateTime time(QDate(2026, 1, 2), QTime(13, 4, 5));
    EXPECT_EQ(LoadTexts::ConnectionFailure(time, "srv", "Sales", "", ""),
              u"La connection suivante a échouée (02/01/2026 13:04:05) : \r\n    Serveur : srv\r\n"
              u"    Base : Sales\r\n");
    EXPECT_TRUE(LoadTexts::Header(time, "s", "b", "sa", "", false, kDefaultQueryTimeout)
                    .endsWith(u"    Password : "));
}

// The log's own texts are checked end to end, times aside.
TEST(LoadTexts, ElapsedTimeIsInWholeSecondsHalvesGoingToTheEvenOne) {
    // 3725500 ms is 3725.5 s, which goes to the even 3726: 1 h, 2 min, 6 s.
    const std::pair<qint64, QString> cases[] = {
        {2500, "0h0m2s"}, {3500, "0h0m4s"}, {2501, "0h0m3s"}, {499, "0h0m0s"}, {3725500, "1h2m6s"}};
    for (const auto& [milliseconds, duration] : cases)
        EXPECT_EQ(LoadTexts::Duration(LoadTexts::ElapsedSeconds(milliseconds)), duration);
}
