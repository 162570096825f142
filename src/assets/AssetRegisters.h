#pragma once

// The asset registers (general assets, vehicles, documents) and their
// reports, free of any form: the register's rows with the vehicle's shown
// BPKB state, the search by a column of the register's own, the row's
// write with its key check and lock, the delete, and the report rows with
// each asset's latest change.

#include "app/DocumentStore.h"
#include "output/ReportForm.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace db {
class Connection;
}

namespace assets {

enum class RegisterKind { Umum, Kendaraan, Dokumen };

struct RegisterShape {
    QString table, key, nameColumn;
    QString changeKind;     // JenisAset of its rows in tr_perubahan_aset
    QString keyRefusal;     // "KodeAset wajib diisi!"
    QString deleteNoun;     // "Hapus <noun> <code> : <name>?"
    QString searchDefault;  // searched before a column title is clicked
    QStringList columns;    // the register's own columns, in grid order
};
const RegisterShape &registerShape(RegisterKind kind);

// The column searched: the clicked one when it is the register's own, else
// the default one.
QString registerSearchColumn(RegisterKind kind, const QString &clicked);

// The register's rows; the vehicle's StatusBPKB is the state of the
// document row naming the vehicle, else that of its latest change, else its
// own. A search text keeps the rows whose search column contains it.
output::ReportConditions registerStatement(RegisterKind kind, const QString &searchColumn = {},
                                           const QString &search = {});

inline const QString kLocked = QStringLiteral("Ya");

// Why a row cannot be written (empty when it can): a blank key, or the lock
// cleared on a row stored locked.
QString registerRowRefusal(RegisterKind kind, const QVariantMap &row, const QString &storedPosted);

// Writes the row (its key as stored before, empty for a new row) with every
// register column it holds; refuses as registerRowRefusal does.
struct RegisterWrite {
    QString refusal;
    bool written = false;
};
RegisterWrite writeRegisterRow(db::Connection &connection, RegisterKind kind, const QString &storedKey,
                               const QVariantMap &row);

// The lock flag stored for a key ("" when the row is not stored).
QString storedPosted(db::Connection &connection, RegisterKind kind, const QString &key);

// Deletes an unlocked row after the question; a locked one is refused.
struct RegisterDelete {
    QString refusal;
    bool deleted = false;
};
RegisterDelete deleteRegisterRow(db::Connection &connection, RegisterKind kind, const QString &key,
                                 const app::Confirm &confirm);

// --- the change list -----------------------------------------------------------

// The changes of an asset, newest first (a blank kind or key restricts nothing).
output::ReportConditions changeListStatement(const QString &kind, const QString &key);
// The print menu's entries shown for a change of `kind`.
QStringList changePrintEntries(const QString &kind);
// The layout of a print entry; empty for the entries that print nothing.
QString changePrintLayout(const QString &entry);

// --- the asset reports -------------------------------------------------------

struct AsetFilter {
    QString Jenis, Kode, Pemberi, Penerima, Lokasi, Status, StatusPembelian, NoDokumen;
    QDate TglLunas;   // "Tgl Lunas <": paid off on or before
};
// The register's rows with their latest change's values as "<column>_1".
output::ReportConditions asetReportStatement(RegisterKind kind, const AsetFilter &f);

} // namespace assets
