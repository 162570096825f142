// A backup of a large branch restored through the program's restore: the
// branch "velmora_bench_restore" is filled with bulk rows (INSERT ... SELECT
// from a number sequence into tb_transuid) until its dump is about --mb
// megabytes, backed up, and restored into itself. Reports the file's size, the times, and the peak
// memory of this program (VmHWM) and of the client programs it ran.
//
//   velmora_bench_restore --socket S --user U [--mb 1024] [--folder DIR]
//   (VELMORA_DEFINER_PASSWORD: the definer account's password, scripts/db setup's)

#include "admin/BackupRestore.h"
#include "BenchFill.h"
#include "BenchOptions.h"
#include "platform/db/Connection.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

QString statusLine(const char *key)
{
    QFile f(u"/proc/self/status"_s);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return QString::fromLatin1(line.mid(qstrlen(key))).trimmed();
    return {};
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const bench::Options options(app.arguments(), {.database = u"velmora_bench_restore"_s, .runs = 1,
                                                   .user = bench::loginUser()});
    const db::ConnectionParams &p = options.params;
    const qint64 mb = options.longInteger(u"--mb"_s, 1024);
    const QString folder = options.text(u"--folder"_s, QDir::tempPath());

    bench::loadBranchUnless(p, u"SELECT COUNT(*) FROM information_schema.ROUTINES WHERE ROUTINE_SCHEMA = :db"
                            " AND ROUTINE_NAME = 'BuatNo'"_s);
    {
        // About 115 bytes of dump per row.
        db::Connection c(p);
        const qint64 rows = mb * 1024 * 1024 / 115;
        // From the server's number sequences, a million rows a statement.
        for (qint64 have; (have = bench::count(c, u"SELECT COUNT(*) FROM tb_transuid"_s)) < rows;) {
            const qint64 n = std::min<qint64>(1000000, rows - have);
            c.exec(u"INSERT INTO tb_transuid (Teks) SELECT CONCAT('b', LPAD(%1 + seq, 12, '0'), REPEAT('v', 87)) "
                   "FROM seq_1_to_%2"_s.arg(have).arg(n));
        }
        std::printf("bench: %lld rows in tb_transuid\n", bench::count(c, u"SELECT COUNT(*) FROM tb_transuid"_s));
    }

    const QString file = folder + u"/velmora_bench_restore.sql"_s;
    QElapsedTimer t;
    t.start();
    admin::backupDatabase(p, file, QString());
    const double backupS = t.elapsed() / 1000.0;
    std::printf("bench: backup %.1f MB in %.1f s\n", QFileInfo(file).size() / 1048576.0, backupS);

    db::ConnectionParams definer = p;
    definer.user = u"velmora_definer"_s;
    definer.password = qEnvironmentVariable("VELMORA_DEFINER_PASSWORD");
    t.restart();
    int shown = -10;
    admin::restoreDatabase({p, definer}, file, QString(), [&shown, &t](int percent) {
        if (percent >= shown + 10) {
            shown = percent;
            std::printf("bench: restore %3d%% after %.1f s\n", percent, t.elapsed() / 1000.0);
            std::fflush(stdout);
        }
        return true;
    });
    const double restoreS = t.elapsed() / 1000.0;
    rusage children{};
    getrusage(RUSAGE_CHILDREN, &children);
    std::printf("bench: restore of %.1f MB in %.1f s (%.1f MB/s)\n", QFileInfo(file).size() / 1048576.0, restoreS,
                QFileInfo(file).size() / 1048576.0 / restoreS);
    std::printf("bench: peak memory: this program %s, largest client program %ld kB\n",
                qPrintable(statusLine("VmHWM:")), children.ru_maxrss);
    QFile::remove(file);
    return 0;
}
