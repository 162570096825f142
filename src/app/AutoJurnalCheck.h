#pragma once

// The "AutoJurnal" settings compared with the chart of the working year, as
// the login does: every automatic journal (the program's and the database's)
// books on these accounts, and a missing or unknown one stops the save of
// the document that needs it. Warning at login tells it before a sale does.

#include <QString>
#include <QStringList>

namespace db {
class Connection;
}

namespace app {

// One line per problem, "Akun AutoJurnal '<sub>' belum diisi / tidak ada di
// perkiraan tahun <year>": a required account ("Hpp", "Kas",
// "PendapatanDiskon", "PersediaanBarang", "PendapatanPenjualan",
// "PendapatanLain", "BebanBarangRusak", "MasterSupplier", "MasterCustomer")
// without a row or a value, and any filled row whose code is not in that
// year's chart. Empty when the branch keeps no "AutoJurnal" settings at all
// or has them switched off ("Aktif" 'N').
QStringList autoJurnalProblems(db::Connection &connection, int year);

// The login's warning for those problems; empty when there are none.
QString autoJurnalWarning(db::Connection &connection, int year);

} // namespace app
