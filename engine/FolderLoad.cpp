#include "TCVelmar.h"

TCVelmar::Pass TCVelmar::LoadFolder(const QString& sPath) {
    // Ordered so that scripts depending on each other load in a predictable order.
    ScriptList list;
    list.entries = m_disk.FilesIn(sPath, u".sql");
    for (QString& file : list.entries) file = sPath + u'/' + file;
    return PlayScripts(list);
}
