/*
 * Builds the SQL of the three asset registers and of their change list, and keeps the rules for
 * writing and deleting a row. A fixed shape for each register gives its table, key, texts and
 * columns, so the same functions serve all three; names in the SQL come from these shapes and from
 * constants, while values are bound as parameters. A write reads the stored lock, checks the row
 * against it and then updates or inserts. The vehicle list and the report join the latest change
 * of each asset under the alias c, which their column expressions rely on.
 */
#include "assets/AssetRegisters.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/SqlText.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace assets {

namespace {

// These columns are written in all three registers and also read from tr_perubahan_aset by the
// report, so a name added here must exist in all four tables.
const QStringList kRoles{u"StatusPemberi"_s,         u"NIPPemberi"_s,         u"NamaPemberi"_s,
                         u"StatusPenanggungJawab"_s, u"NIPPenanggungJawab"_s, u"NamaPenanggungJawab"_s,
                         u"StatusPenerima"_s,        u"NIPPenerima"_s,        u"NamaPenerima"_s};

QStringList withRoles(QStringList columns, const QStringList &tail)
{
    return columns + kRoles + tail;
}

// The latest change of the asset `key` of a register: the change row of its
// kind whose number is the highest among all changes of that asset (longer
// numbers are higher: "NoPerubahan" rises, whatever its width).
QString latestChangeJoin(const RegisterShape &s, const QString &alias)
{
    // The inner select looks at the asset's changes of every kind, and the kind is compared
    // outside it. If the highest number belongs to another kind, nothing is joined and all fields
    // of c are null. Sorting by length first puts "10" above "9", which a plain text order would
    // reverse.
    return u" LEFT JOIN tr_perubahan_aset c ON c.KodeAset = "_s + alias + u'.' + s.key + u" AND c.JenisAset = '"_s
           + s.changeKind
           + u"' AND c.NoPerubahan = (SELECT x.NoPerubahan FROM tr_perubahan_aset x WHERE x.KodeAset = "_s + alias
           + u'.' + s.key + u" ORDER BY LENGTH(x.NoPerubahan) DESC, x.NoPerubahan DESC LIMIT 1)"_s;
}

// The BPKB state shown for a vehicle: from its document row if there is one (the lowest
// KodeDokumen of several), else from its latest change, else from the vehicle itself. EXISTS
// decides instead of a null test, so a document with a null state still wins. It works only in a
// statement that has the aliases r and c.
const QString kBpkbState =
    u"IF(EXISTS (SELECT 1 FROM tm_aset_dokumen dk WHERE dk.KodeAset = r.KodeKendaraan),"
    " (SELECT dk.StatusAset FROM tm_aset_dokumen dk WHERE dk.KodeAset = r.KodeKendaraan ORDER BY dk.KodeDokumen LIMIT 1),"
    " IF(c.NoPerubahan IS NOT NULL, c.StatusBPKB, r.StatusBPKB))"_s;

} // namespace

// The shapes are built at the first call and live until the program ends, so callers may keep the
// reference.
const RegisterShape &registerShape(RegisterKind kind)
{
    // The values are matched to the members by position, so their order must follow the
    // declaration of RegisterShape. The column order here is also that of the written statements.
    static const RegisterShape umum{
        u"tm_aset_umum"_s, u"KodeAset"_s, u"NamaAset"_s, u"Umum"_s, u"KodeAset wajib diisi!"_s, u"Aset"_s, u"NoDokumen"_s,
        withRoles({u"Posted"_s, u"KodeAset"_s, u"JenisAset"_s, u"NamaAset"_s, u"AtasNama"_s, u"StatusAset"_s,
                   u"KeteranganAset"_s, u"NoDokumen"_s, u"StatusSertifikat"_s, u"Lokasi"_s},
                  {u"Harga"_s, u"StatusPembelian"_s, u"TglBeli"_s, u"TglLunas"_s})};
    static const RegisterShape kendaraan{
        u"tm_aset_kendaraan"_s, u"KodeKendaraan"_s, u"NamaKendaraan"_s, u"Kendaraan"_s,
        u"KodeKendaraan wajib diisi!"_s, u"Kendaraan"_s, u"NoPol"_s,
        withRoles({u"Posted"_s, u"KodeKendaraan"_s, u"NamaKendaraan"_s, u"JenisKendaraan"_s, u"StatusBPKB"_s,
                   u"Tahun"_s, u"Merk"_s, u"AtasNama"_s, u"StatusAset"_s, u"Lokasi"_s},
                  {u"Harga"_s, u"NoBPKB"_s, u"NoMesin"_s, u"NoPol"_s, u"NoRangka"_s, u"StatusPembelian"_s,
                   u"TglBeli"_s, u"TglCicilan"_s, u"TglKIR"_s, u"TglLunas"_s, u"TglSTNK"_s, u"TglSuratPajak"_s,
                   u"Keterangan"_s})};
    static const RegisterShape dokumen{
        u"tm_aset_dokumen"_s, u"KodeDokumen"_s, u"NamaDokumen"_s, u"Dokumen"_s, u"KodeDokumen wajib diisi!"_s,
        u"dokumen"_s, u"KodeDokumen"_s,
        withRoles({u"Posted"_s, u"KodeDokumen"_s, u"KelompokDokumen"_s, u"TipeDokumen"_s, u"NoDokumen"_s, u"Asli"_s,
                   u"NamaDokumen"_s, u"AtasNama"_s, u"PemilikDokumen"_s, u"Perihal"_s, u"KodeAset"_s,
                   u"NamaAset"_s, u"StatusAset"_s, u"Lokasi"_s},
                  {u"Keterangan"_s})};
    switch (kind) {
    case RegisterKind::Umum: return umum;
    case RegisterKind::Kendaraan: return kendaraan;
    case RegisterKind::Dokumen: break;
    }
    return dokumen;
}

QString registerSearchColumn(RegisterKind kind, const QString &clicked)
{
    const RegisterShape &s = registerShape(kind);
    // Gives back the shape's own spelling and never the caller's text, so the result can be put
    // into SQL as a column name.
    for (const QString &c : s.columns)
        if (c.compare(clicked.trimmed(), Qt::CaseInsensitive) == 0)
            return c;
    return s.searchDefault;
}

output::ReportConditions registerStatement(RegisterKind kind, const QString &searchColumn, const QString &search)
{
    const RegisterShape &s = registerShape(kind);
    output::ReportConditions c;
    const QString column = registerSearchColumn(kind, searchColumn);
    // An empty search adds no condition and lists the whole register.
    if (!search.isEmpty())
        c.add(u"r."_s + column + u" LIKE :Cari"_s, {{u"Cari"_s, db::likeContaining(search)}});
    // Vehicles need a written-out column list because StatusBPKB is computed. With r.* beside it
    // the name would occur twice, which MySQL refuses in an inner table, and openRegister uses
    // this statement as one.
    if (kind == RegisterKind::Kendaraan) {
        QStringList shown;
        for (const QString &col : s.columns)
            shown << (col == u"StatusBPKB" ? kBpkbState + u" AS StatusBPKB"_s : u"r."_s + col);
        // On the right side c.sql still holds the conditions collected so far. WHERE TRUE lets
        // them follow, or be absent, without a special case.
        c.sql = u"SELECT "_s + shown.join(u", "_s) + u" FROM tm_aset_kendaraan r"_s + latestChangeJoin(s, u"r"_s)
                + u" WHERE TRUE"_s + c.sql + u" ORDER BY r.KodeKendaraan"_s;
    } else {
        c.sql = u"SELECT r.* FROM "_s + s.table + u" r WHERE TRUE"_s + c.sql + u" ORDER BY r."_s + s.key;
    }
    return c;
}

QString registerRowRefusal(RegisterKind kind, const QVariantMap &row, const QString &stored)
{
    const RegisterShape &s = registerShape(kind);
    if (row.value(s.key).toString().trimmed().isEmpty())
        return s.keyRefusal;
    // Only the change from locked to unlocked is refused. A locked row with its tick kept may
    // change its other columns, and a new row, whose stored lock is empty, may be locked at once.
    if (stored == kLocked && row.value(u"Posted"_s).toString() != kLocked)
        return u"Data sudah terkunci dan tidak bisa diubah"_s;
    return {};
}

QString storedPosted(db::Connection &connection, RegisterKind kind, const QString &key)
{
    const RegisterShape &s = registerShape(kind);
    // A null lock and a missing row both come back as empty text, which counts as not locked.
    db::Query q(connection, u"SELECT IFNULL(Posted, '') AS Posted FROM "_s + s.table + u" WHERE "_s + s.key + u" = :k"_s);
    q.bind(u"k"_s, key);
    q.open();
    return q.isEmpty() ? QString() : q.field(u"Posted"_s).asString();
}

RegisterWrite writeRegisterRow(db::Connection &connection, RegisterKind kind, const QString &storedKey,
                               const QVariantMap &row)
{
    const RegisterShape &s = registerShape(kind);
    RegisterWrite w;
    // The lock is read from the table at the time of writing, so one set elsewhere since the grid
    // was loaded still holds.
    const QString stored = storedKey.isEmpty() ? QString() : storedPosted(connection, kind, storedKey);
    w.refusal = registerRowRefusal(kind, row, stored);
    if (!w.refusal.isEmpty())
        return w;
    QStringList columns, sets;
    // Only columns present in the row are written; an update leaves the others as they are, an
    // insert gives them the table's defaults.
    for (const QString &c : s.columns) {
        if (!row.contains(c))
            continue;
        columns << c;
        sets << c + u" = :"_s + c;
    }
    bool update = false;
    // A stored key alone does not prove that the row still exists. If it was deleted meanwhile,
    // the row is inserted again instead of an update that would match nothing.
    if (!storedKey.isEmpty()) {
        db::Query e(connection, u"SELECT 1 FROM "_s + s.table + u" WHERE "_s + s.key + u" = :old"_s);
        e.bind(u"old"_s, storedKey);
        e.open();
        update = !e.isEmpty();
    }
    // The old key has its own placeholder because the key column may be among those set: a rename
    // from A1 to A2 binds A2 to the column and A1 to :old. For the columns Posted and KodeAset the
    // insert ends in "VALUES (:Posted, :KodeAset)".
    db::Query q(connection, update ? u"UPDATE "_s + s.table + u" SET "_s + sets.join(u", "_s) + u" WHERE "_s + s.key
                                         + u" = :old"_s
                                   : u"INSERT INTO "_s + s.table + u" ("_s + columns.join(u", "_s) + u") VALUES (:"_s
                                         + columns.join(u", :"_s) + u')');
    for (const QString &c : columns) {
        const QVariant v = row.value(c);
        // The key is stored trimmed, matching the trimmed key that the form remembers for its next
        // write.
        q.bind(c, c == s.key ? QVariant(v.toString().trimmed()) : v);
    }
    if (update)
        q.bind(u"old"_s, storedKey);
    q.exec();
    w.written = true;
    return w;
}

RegisterDelete deleteRegisterRow(db::Connection &connection, RegisterKind kind, const QString &key,
                                 const app::Confirm &confirm)
{
    const RegisterShape &s = registerShape(kind);
    RegisterDelete d;
    db::Query q(connection, u"SELECT IFNULL(Posted, '') AS Posted, IFNULL("_s + s.nameColumn + u", '') AS Nama FROM "_s
                                + s.table + u" WHERE "_s + s.key + u" = :k"_s);
    q.bind(u"k"_s, key);
    q.open();
    // A row that is gone gives neither a refusal nor a deletion, and the user is not asked.
    if (q.isEmpty())
        return d;
    if (q.field(u"Posted"_s).asString() == kLocked) {
        d.refusal = u"Data sudah terkunci!, proses hapus dibatalkan"_s;
        return d;
    }
    if (!confirm(u"Hapus "_s + s.deleteNoun + u' ' + key + u" : "_s + q.field(u"Nama"_s).asString() + u'?'))
        return d;
    // The lock is tested again in the statement itself, as the row may have been locked while the
    // question was open.
    db::Query del(connection, u"DELETE FROM "_s + s.table + u" WHERE "_s + s.key + u" = :k AND IFNULL(Posted, '') <> 'Ya'"_s);
    del.bind(u"k"_s, key);
    del.exec();
    d.deleted = true;
    return d;
}

output::ReportConditions changeListStatement(const QString &kind, const QString &key)
{
    output::ReportConditions c;
    c.equalIfGiven(u"p.JenisAset"_s, u"JenisAset"_s, kind.trimmed())
        .equalIfGiven(u"p.KodeAset"_s, u"KodeAset"_s, key.trimmed());
    // A change belongs to a vehicle, a general asset or a document, so both joins are left joins
    // and the fields of a table without a match are null. Length before text gives the newest
    // first: 100, 99, 10, 9.
    c.sql = u"SELECT p.NoPerubahan, p.PerubahanKe, p.Tanggal, p.KodeAset, p.NamaAset, p.JenisAset, p.NamaPemberi,"
            " p.NamaPenerima, p.NamaPenanggungJawab, p.Lokasi, p.StatusPembelian, p.StatusAset, p.StatusSertifikat,"
            " p.StatusBPKB, k.NoBPKB, u.NoDokumen, k.NoRangka, k.NoPol, k.NoMesin, k.Keterangan, k.Tahun, k.Merk"
            " FROM tr_perubahan_aset p LEFT JOIN tm_aset_kendaraan k ON k.KodeKendaraan = p.KodeAset"
            " LEFT JOIN tm_aset_umum u ON u.KodeAset = p.KodeAset WHERE TRUE"_s
            + c.sql + u" ORDER BY LENGTH(p.NoPerubahan) DESC, p.NoPerubahan DESC"_s;
    return c;
}

QStringList changePrintEntries(const QString &kind)
{
    const QString k = kind.trimmed();
    if (k == u"Kendaraan")
        return {u"Kendaraan"_s, u"BPKB"_s};
    if (k == u"Umum")
        return {u"Aset Umum"_s, u"Sertifikat"_s, u"Dokumen"_s};
    if (k == u"Dokumen")
        return {u"BPKB"_s, u"Sertifikat"_s, u"Dokumen"_s};
    // A blank or unknown kind is offered every entry.
    return {u"Aset Umum"_s, u"Kendaraan"_s, u"BPKB"_s, u"Sertifikat"_s, u"Dokumen"_s};
}

QString changePrintLayout(const QString &entry)
{
    static const QHash<QString, QString> layouts{{u"Kendaraan"_s, u"PeminjamanInventarisKendaraan"_s},
                                                 {u"Aset Umum"_s, u"PeminjamanInventaris"_s},
                                                 {u"BPKB"_s, u"SerahTerimaBPKB"_s}};
    // An entry without a layout gives an empty name, which the caller takes as nothing to print.
    return layouts.value(entry);
}

output::ReportConditions asetReportStatement(RegisterKind kind, const AsetFilter &f)
{
    const RegisterShape &s = registerShape(kind);
    output::ReportConditions c;
    // The same filter fields are tested on different columns: Jenis and Status mean the asset type
    // and certificate state for general assets, the group and document state for documents.
    const QString kindColumn = kind == RegisterKind::Umum        ? u"r.JenisAset"_s
                               : kind == RegisterKind::Kendaraan ? u"r.JenisKendaraan"_s
                                                                 : u"r.KelompokDokumen"_s;
    const QString statusColumn = kind == RegisterKind::Umum        ? u"r.StatusSertifikat"_s
                                 : kind == RegisterKind::Kendaraan ? u"r.StatusBPKB"_s
                                                                   : u"r.StatusAset"_s;
    c.equalIfGiven(kindColumn, u"Jenis"_s, f.Jenis.trimmed())
        .equalIfGiven(u"r."_s + s.key, u"Kode"_s, f.Kode.trimmed())
        .equalIfGiven(u"r.NamaPemberi"_s, u"Pemberi"_s, f.Pemberi.trimmed())
        .equalIfGiven(u"r.NamaPenerima"_s, u"Penerima"_s, f.Penerima.trimmed())
        .equalIfGiven(u"r.Lokasi"_s, u"Lokasi"_s, f.Lokasi.trimmed())
        .equalIfGiven(statusColumn, u"Status"_s, f.Status.trimmed());
    if (kind == RegisterKind::Dokumen) {
        c.equalIfGiven(u"r.NoDokumen"_s, u"NoDokumen"_s, f.NoDokumen.trimmed());
    } else {
        c.equalIfGiven(u"r.StatusPembelian"_s, u"StatusPembelian"_s, f.StatusPembelian.trimmed());
        // The day itself is included. Once a date is given, rows without TglLunas drop out,
        // because a comparison with null is not true.
        if (f.TglLunas.isValid())
            c.add(u"r.TglLunas <= :TglLunas"_s, {{u"TglLunas"_s, f.TglLunas}});
    }
    QStringList latest{u"c.WaktuEntry"_s, u"c.NoPerubahan AS NoPerubahan_1"_s};
    // The suffix keeps these apart from the columns of r.*, as in "IFNULL(c.Lokasi, r.Lokasi) AS
    // Lokasi_1". Without a latest change, or with a null in it, the register's own value is shown.
    for (const QString &col : kRoles + QStringList{u"StatusAset"_s, u"Lokasi"_s})
        latest << u"IFNULL(c."_s + col + u", r."_s + col + u") AS "_s + col + u"_1"_s;
    // The conditions test the register's own columns: a filter on Lokasi compares r.Lokasi, not
    // the Lokasi_1 taken from the latest change.
    c.sql = u"SELECT r.*, "_s + latest.join(u", "_s) + u" FROM "_s + s.table + u" r"_s + latestChangeJoin(s, u"r"_s)
            + u" WHERE TRUE"_s + c.sql + u" ORDER BY r."_s + s.key;
    return c;
}

} // namespace assets
