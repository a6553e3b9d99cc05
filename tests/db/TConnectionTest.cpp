#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTcpServer>

#include "ConnectionString.h"
#include "TConnection.h"

using namespace Qt::StringLiterals;

// The query timeout is checked end to end (-T).
TEST(TConnection, ServerThatNeverAnswersEndsTheLoginAtItsTimeout) {
    // With no event loop, connections complete in the listening socket's backlog, unanswered.
    QTcpServer listener;
    ASSERT_TRUE(listener.listen(QHostAddress::LocalHost));
    qunsetenv("TDSPORT");
    TConnection connection(kDefaultQueryTimeout, 1);
    QElapsedTimer timer;
    timer.start();
    EXPECT_FALSE(connection.OpenConnection(
        ConnectionString(u"127.0.0.1,%1"_s.arg(listener.serverPort()), "B", "sa", "x")));
    EXPECT_LT(timer.elapsed(), 6000);
}
