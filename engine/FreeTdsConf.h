#pragma once

#include <QString>

// Whether `sName` heads a server section of a freetds.conf that the FreeTDS driver reads for
// it: $FREETDSCONF, $FREETDS/etc/freetds.conf, ~/.freetds.conf, then /etc/freetds/freetds.conf,
// the driver taking the first that holds the section. Names compare as the driver compares
// them: without regard to letter case, blanks within collapsed to one. [global] holds every
// server's defaults and names no server.
bool IsFreeTdsServer(const QString& sName);
