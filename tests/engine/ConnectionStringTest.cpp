#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "ConnectionString.h"
#include "QStringPrinter.h"
#include "VelmarError.h"

using namespace Qt::StringLiterals;

TEST(ConnectionString, NamesTheLoginServerAndDatabaseBracingOrRefusingWhatWouldBreakIt) {
    const char* const cases[][4] = {
        // server, user, password, the login part; no login part: refused
        {"dbserver", "sa", "secret", "uid=sa;pwd=secret;"},
        {"dbserver", "", "", ""},
        {"s", "sa", "p;w", "uid=sa;pwd={p;w};"},
        {"s", "sa", "{ab", "uid=sa;pwd={{ab};"},
        {"s", " sa", "p ", "uid={ sa};pwd={p };"},
        {"s", "d'a v", "p=w\"x", "uid=d'a v;pwd=p=w\"x;"},
        // The driver reads braces only around a value that begins with one.
        {"s", "s}a{", "ab}c{d", "uid=s}a{;pwd=ab}c{d;"},
        // FreeTDS does not read "}}": what follows the brace would be taken for keywords.
        {"s", "sa", "x};pwd=secret", nullptr},
        {"s", "{s}a", "p", nullptr},
        {"s", "sa", "p} ", nullptr},
    };
    for (const auto& [server, user, password, login] : cases) {
        if (!login) {
            EXPECT_THROW(ConnectionString(server, "B", user, password), VelmarError);
            continue;
        }
        EXPECT_EQ(ConnectionString(server, "B", user, password),
                  login + u"driver={SQL Server};server="_s + server +
                      u";database=B;TDS_Version=7.4;port=1433"_s);
    }
}

TEST(ConnectionString, NamesAServerByItsFreeTdsSectionIfItHasOneByItsAddressOtherwise) {
    QTemporaryDir folder;
    QFile conf(folder.filePath(u"freetds.conf"_s));
    ASSERT_TRUE(conf.open(QIODevice::WriteOnly));
    conf.write(
        "[global]\n\ttds version = 7.4\n# [old]\n[Prod] ; the live one\n\thost = db1\n"
        "  [Recette   Paris]\n\tport = 1500\n");
    conf.close();
    const QByteArray before = qgetenv("FREETDSCONF");
    qputenv("FREETDSCONF", QFile::encodeName(conf.fileName()));
    const char* const cases[][2] = {
        // server, how the string names it
        {"Prod", "servername=Prod;database=B;TDS_Version=7.4"},
        {"pROD", "servername=pROD;database=B;TDS_Version=7.4"},
        {"recette paris", "servername=recette paris;database=B;TDS_Version=7.4"},
        {"db1", "server=db1;database=B;TDS_Version=7.4;port=1433"},
        {"old", "server=old;database=B;TDS_Version=7.4;port=1433"},
        {"global", "server=global;database=B;TDS_Version=7.4;port=1433"},
        // A port or an instance given with the server is the only one.
        {"db,1500", "server=db,1500;database=B;TDS_Version=7.4"},
        {"db\\INST", "server=db\\INST;database=B;TDS_Version=7.4"},
    };
    for (const auto& [server, named] : cases)
        EXPECT_EQ(ConnectionString(server, "B", "u", "p"),
                  u"uid=u;pwd=p;driver={SQL Server};"_s + named);
    before.isNull() ? qunsetenv("FREETDSCONF") : qputenv("FREETDSCONF", before);
}
