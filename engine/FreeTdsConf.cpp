#include "FreeTdsConf.h"

#include <pwd.h>
#include <unistd.h>

#include <QByteArray>
#include <QStringList>
#include <algorithm>
#include <vector>

#include "RealDisk.h"
#include "VelmarError.h"

namespace {

// The driver looks in the account's home folder as the password database has it, not $HOME.
QString HomeFolder() {
    const long suggested = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(suggested > 0 ? size_t(suggested) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found ||
        !found->pw_dir)
        return {};
    return QString::fromLocal8Bit(found->pw_dir);
}

QStringList ConfFiles() {
    QStringList files;
    if (const QString conf = qEnvironmentVariable("FREETDSCONF"); !conf.isEmpty()) files << conf;
    if (const QString root = qEnvironmentVariable("FREETDS"); !root.isEmpty())
        files << root + QStringLiteral("/etc/freetds.conf");
    if (const QString home = HomeFolder(); !home.isEmpty())
        files << home + QStringLiteral("/.freetds.conf");
    files << QStringLiteral("/etc/freetds/freetds.conf");
    return files;
}

// A line read the driver's way: the text before any "=", blanks at its ends dropped and runs
// of them made one space, in lower case; a section's name is what follows "[" up to "]".
bool HeadsSection(QByteArrayView line, const QByteArray& lowerName) {
    const qsizetype equals = line.indexOf('=');
    const QByteArray key =
        (equals < 0 ? line : line.first(equals)).toByteArray().simplified().toLower();
    if (!key.startsWith('[')) return false;
    const qsizetype end = key.indexOf(']');
    const QByteArray section = key.mid(1, end < 0 ? -1 : end - 1);
    return section == lowerName && section != "global";
}

// The driver reads the system's files whatever the load's file layer is.
bool HoldsSection(const QString& file, const QByteArray& lowerName) {
    const RealDisk disk;
    if (disk.KindOf(file) != DiskInterface::Kind::File) return false;
    QByteArray text;
    try {
        text = disk.ReadFile(file);
    } catch (const VelmarError&) {  // the driver passes over a file it cannot read
        return false;
    }
    const QList<QByteArray> lines = text.split('\n');
    return std::any_of(lines.begin(), lines.end(),
                       [&](const QByteArray& line) { return HeadsSection(line, lowerName); });
}

}  // namespace

bool IsFreeTdsServer(const QString& sName) {
    const QByteArray lowerName = sName.toUtf8().toLower();
    if (lowerName.isEmpty()) return false;
    const QStringList files = ConfFiles();
    return std::any_of(files.begin(), files.end(),
                       [&](const QString& file) { return HoldsSection(file, lowerName); });
}
