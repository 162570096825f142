// The processing unit "DSV" from the command line, for the demo and by hand:
// it connects to the shared database and does what runMaklonUnit reads.
//
//   velmora_maklon_unit [--socket S | --host H --port P] [--user U]
//       [--shared dbmutasicabang] list | receive NO | send-back NO RAW=DONE,QTY,PRICE...
//
// The password comes from VELMORA_DB_PASSWORD (none for the socket's own
// user). scripts/maklon-unit runs it against this checkout's server.

#include "interbranch/MaklonUnit.h"

#include "app/Dmodul.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QStringList args = QCoreApplication::arguments().mid(1);
    db::ConnectionParams params;
    params.password = qEnvironmentVariable("VELMORA_DB_PASSWORD");
    QString shared = u"dbmutasicabang"_s;
    for (const QString &key : {u"--socket"_s, u"--host"_s, u"--port"_s, u"--user"_s, u"--shared"_s}) {
        const qsizetype at = args.indexOf(key);
        if (at < 0 || at + 1 >= args.size())
            continue;
        const QString value = args.at(at + 1);
        args.remove(at, 2);
        if (key == u"--socket")
            params.socket = value;
        else if (key == u"--host")
            params.host = value;
        else if (key == u"--port")
            params.port = value.toInt();
        else if (key == u"--user")
            params.user = value;
        else
            shared = value;
    }
    params.database = shared;
    app::TDmodul::setDefaultSharedDatabase(shared);
    QTextStream out(stdout);
    try {
        db::Connection connection(params);
        connection.connect();
        return interbranch::runMaklonUnit(connection, args, out);
    } catch (const db::Error &e) {
        out << "velmora_maklon_unit: " << e.message() << '\n';
        return 1;
    }
}
