/*
 * Supplies the SQL, grid layouts and result bindings of the inventory and asset pick lists. The
 * statement functions build SELECT texts from a kind or a database name; AssetList keeps one such
 * function and calls it on every read, wrapping its text in a search condition when something is
 * typed. The classes at the end pair a statement with a description and bind the chosen row's
 * fields to their public members. The document list of receipts and issues works from a
 * description alone, with its mode bound as a parameter.
 */
#include "assets/AssetLists.h"

#include "assets/InventarisStore.h"

#include "platform/db/Query.h"
#include "platform/db/SqlText.h"
#include "platform/ui/DbGrid.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace assets {

namespace {

// Gives 'A', 'B' for use inside IN (...). An empty list gives empty text, which is why
// pieceListStatement leaves the condition out when there are no groups.
QString quotedList(const QStringList &texts)
{
    QStringList quoted;
    for (const QString &t : texts)
        quoted << u'\'' + t + u'\'';   // fixed group names, never typed text
    return quoted.join(u", "_s);
}

// Returns a reference to one static string, created on first use, so the getter and setter below
// share the same value.
QString &payrollName()
{
    static QString name = u"dbpayroll"_s;
    return name;
}

} // namespace

// Kinds match without regard to case or outer blanks: "dokumen" on i.Kelompok gives i.Kelompok IN
// ('SURAT JAMINAN', 'DOKUMEN'). The column text goes in as given, so it must be a valid SQL
// expression.
QString itemGroupCondition(const QString &kind, const QString &column)
{
    struct Narrowing {
        const char *kind;
        QStringList groups;
        bool orNone;
    };
    static const std::vector<Narrowing> table{
        {"INVENTARIS", {u"INVENTARIS KANTOR"_s}, true},
        {"DOKUMEN", {u"SURAT JAMINAN"_s, u"DOKUMEN"_s}, false},
        {"KENDARAAN", {u"KENDARAAN"_s}, false},
        {"SPAREPART", {u"PERALATAN"_s, u"SPAREPART"_s}, true},
    };
    for (const Narrowing &n : table) {
        if (kind.trimmed().compare(QString::fromLatin1(n.kind), Qt::CaseInsensitive) != 0)
            continue;
        QString c = column + u" IN ("_s + quotedList(n.groups) + u')';
        // IFNULL makes a null group count like an empty one. The outer parentheses keep the OR
        // together when a caller joins the condition to others with AND.
        if (n.orNone)
            c = u'(' + c + u" OR IFNULL("_s + column + u", '') = '')"_s;
        return c;
    }
    return {};
}

// Unlike itemGroupCondition, no kind here admits rows without a group: "Inventaris" yields just
// INVENTARIS KANTOR, so ungrouped pieces show only when no kind narrows the list.
QStringList pieceGroups(const QString &kind)
{
    const QString k = kind.trimmed().toLower();
    if (k == u"inventaris")
        return {u"INVENTARIS KANTOR"_s};
    if (k == u"dokumen")
        return {u"DOKUMEN"_s, u"SURAT JAMINAN"_s};
    if (k == u"kendaraan")
        return {u"KENDARAAN"_s};
    if (k == u"sparepart")
        return {u"PERALATAN"_s, u"SPAREPART"_s};
    return {};
}

QString itemListStatement(const QString &kind)
{
    const QString narrowing = itemGroupCondition(kind, u"i.Kelompok"_s);
    // Stock is the sum of all PerubahanStock per item, totalled in a subquery so that items are
    // not multiplied by their movements. The LEFT JOIN keeps items that have no movement, with a
    // null Stock. An empty narrowing must drop the WHERE as well.
    return u"SELECT i.KodeBrg, i.NamaBrg, i.Kelompok, i.Satuan, i.StandarUmur, s.Stock FROM tm_inventaris i"
           " LEFT JOIN (SELECT KodeBrg, SUM(PerubahanStock) AS Stock FROM tr_inventaris_d GROUP BY KodeBrg) s"
           " ON s.KodeBrg = i.KodeBrg"_s
           + (narrowing.isEmpty() ? QString() : u" WHERE "_s + narrowing) + u" ORDER BY i.KodeBrg"_s;
}

QString vehicleListStatement()
{
    return u"SELECT KodeKendaraan, NamaKendaraan, JenisKendaraan, Merk, Tahun, NoRangka, NoPol"
           " FROM tm_aset_kendaraan ORDER BY KodeKendaraan"_s;
}

// Builds one SELECT for each of the three identifier columns and stacks them. A received line with
// both a vehicle code and an inventory code therefore appears twice, told apart by TipeID, which
// holds the name of the column the identifier came from.
QString pieceListStatement(const QString &kind)
{
    const QStringList groups = pieceGroups(kind);
    const QString narrowing = groups.isEmpty() ? QString() : u" AND d.Kelompok IN ("_s + quotedList(groups) + u')';
    QStringList parts;
    for (const QString &column : {u"KodeKendaraan"_s, u"KodeInventaris"_s, u"NomorSurat"_s}) {
        // Only the vehicle branch joins tm_kendaraan; the others put '' in the plate and name
        // columns, because UNION ALL needs the same number of columns in every branch.
        const bool vehicle = column == u"KodeKendaraan";
        // The arguments are replaced in one call, %1 at every place: for NomorSurat it gives
        // 'NomorSurat' AS TipeID, d.NomorSurat AS IDInventaris, and a GROUP BY on d.NomorSurat.
        // Rows with a null or empty identifier are left out, and grouping leaves one row per item
        // and identifier.
        parts << u"SELECT '%1' AS TipeID, d.%1 AS IDInventaris, d.KodeBrg, d.NamaBrg, %2 AS NoPol, %3 AS NamaKendaraan,"
                 " d.PenanggungJawab AS Pemberi, d.PemegangInventaris AS Penerima, d.Posisi, d.Lokasi"
                 " FROM tr_inventaris_d d%4"
                 " WHERE d.TipeTransaksi = 'Masuk' AND IFNULL(d.%1, '') <> ''%5"
                 " GROUP BY d.KodeBrg, d.%1"_s
                     .arg(column, vehicle ? u"k.NoPol"_s : u"''"_s, vehicle ? u"k.NamaKendaraan"_s : u"''"_s,
                          vehicle ? u" LEFT JOIN tm_kendaraan k ON k.KodeKendaraan = d.KodeKendaraan"_s : QString(),
                          narrowing);
    }
    // The outer SELECT sorts the combined rows by the shared column names, across all three
    // branches.
    return u"SELECT * FROM ("_s + parts.join(u" UNION ALL "_s) + u") p ORDER BY KodeBrg, IDInventaris, TipeID"_s;
}

// The first SELECT names the columns of the union and the second is matched by position, so a
// vehicle's NoPol appears under Nomor and its JenisAset is the constant 'Kendaraan'.
QString assetListStatement()
{
    return u"SELECT JenisAset, KodeAset AS Kode, NamaAset, NoDokumen AS Nomor FROM tm_aset_umum"
           " UNION ALL SELECT 'Kendaraan', KodeKendaraan, NamaKendaraan, NoPol FROM tm_aset_kendaraan"_s;
}

// The payroll tables lie in another database, so its quoted name goes before every table. The LEFT
// JOINs keep employees whose department, company or unit has no match; units are matched through
// the employee's KodeDivisi.
QString employeeListStatement(const QString &payroll)
{
    const QString db = db::quoteIdentifier(payroll);
    return u"SELECT k.NIK, k.NamaKaryawan, k.NomorWhatsApp, p.NamaPerusahaan, d.NamaDepartemen, u.NamaUnit"
           " FROM %1.tm_karyawan k"
           " LEFT JOIN %1.tm_departemen d ON d.KodePerusahaan = k.KodePerusahaan AND d.KodeDepartemen = k.KodeDepartemen"
           " LEFT JOIN %1.tm_perusahaan p ON p.KodePerusahaan = k.KodePerusahaan"
           " LEFT JOIN %1.tm_unit u ON u.KodePerusahaan = k.KodePerusahaan AND u.KodeUnit = k.KodeDivisi"
           " ORDER BY k.NamaKaryawan"_s.arg(db);
}

QString payrollDatabase()
{
    return payrollName();
}

// Takes effect at the next read, even in an employee list already built, since that list asks for
// the name each time it builds its statement.
void setPayrollDatabase(const QString &name)
{
    payrollName() = name;
}

// Stores the statement as a function rather than text, so inputs set on the dialog after
// construction still count. It also ties title clicks and typing pauses to runList.
AssetList::AssetList(QWidget *parent, masterdata::PickListDescription description, std::function<QString()> statement)
    : ListTemplate(parent, std::move(description)), m_statement(std::move(statement))
{
    btnFilter->hide();
    // A title click chooses the column searched; the rows keep their order.
    Gridlist->setSortHandler([this](const QString &field) {
        // A click on a title that maps to no column leaves the search and its label as they were.
        const QString column = orderColumnOf(field);
        if (column.isEmpty())
            return;
        m_searchColumn = column;
        // The qualifier is needed: plain `description` would name the constructor's parameter,
        // which has been moved from and is not captured.
        for (const ui::Column &c : this->description().columns)
            if (c.field == column)
                lblCari->setText(c.title);
        runList();
    });
    searchAfterPause([this] { runList(); });
}

// Each showing starts again from the description's search column, dropping one clicked earlier,
// while text still in the search box is applied. The column must be set before runList, which
// reads it.
void AssetList::FormShow()
{
    m_searchColumn = description().searchColumn;
    for (const ui::Column &c : description().columns)
        if (c.field == m_searchColumn)
            lblCari->setText(c.title);
    runList();
    dbcari->setFocus();
}

// Rebuilds the statement from the current inputs on each call, so showing, clicking a title and
// typing all go through the same path.
void AssetList::runList()
{
    QString sql = m_statement();
    const QString search = dbcari->text();
    // Wrapping the statement lets the search name its result columns, including aliases and
    // computed ones: Nomor in the asset list, for example, is no real column of its tables.
    if (!search.isEmpty() && !m_searchColumn.isEmpty())
        sql = u"SELECT * FROM ("_s + sql + u") x WHERE x."_s + db::quoteIdentifier(m_searchColumn) + u" LIKE :Cari"_s;
    QList->setSql(sql);
    if (description().values)
        description().values(*QList);
    // The test must match the one above, because :Cari is in the text only when the wrapper was
    // added. Binding follows setSql, as the parameters belong to the text just set.
    if (!search.isEmpty() && !m_searchColumn.isEmpty())
        QList->bind(u"Cari"_s, likeContains(search));
    openList();
}

namespace {

using C = ui::Column;

// Field names must equal the columns of itemListStatement, and `results` stands in the same order
// as the members bound in TfListBarangInventaris.
masterdata::PickListDescription itemList()
{
    return {.objectName = u"FListBarangInventaris"_s,
            .caption = u"List Barang Inventaris"_s,
            .columns = {C(u"KodeBrg"_s, u"KodeBrg"_s, 12), C(u"NamaBrg"_s, u"NamaBrg"_s, 30),
                        C(u"Kelompok"_s, u"Kelompok"_s, 16), C(u"Satuan"_s, u"Satuan"_s, 7),
                        C(u"StandarUmur"_s, u"StandarUmur"_s, 8), C(u"Stock"_s, u"Stock"_s, 8, u"#,##0.##"_s)},
            .searchColumn = u"NamaBrg"_s,
            .results = {u"KodeBrg"_s, u"NamaBrg"_s}};
}

// The search starts on the plate number, though the first column and the statement's order are the
// vehicle code.
masterdata::PickListDescription vehicleList()
{
    return {.objectName = u"FListKendaraan"_s,
            .caption = u"List Kendaraan"_s,
            .columns = {C(u"KodeKendaraan"_s, u"Kode Kendaraan"_s, 10), C(u"NamaKendaraan"_s, u"NamaKendaraan"_s, 25),
                        C(u"JenisKendaraan"_s, u"JenisKendaraan"_s, 10), C(u"Merk"_s, u"Merk"_s, 12),
                        C(u"Tahun"_s, u"Tahun"_s, 5), C(u"NoRangka"_s, u"NoRangka"_s, 15), C(u"NoPol"_s, u"NoPol"_s, 10)},
            .searchColumn = u"NoPol"_s,
            .results = {u"KodeKendaraan"_s, u"NamaKendaraan"_s, u"NoPol"_s}};
}

// TipeID is returned with the identifier so that the caller can tell which of the three code
// columns it belongs to.
masterdata::PickListDescription pieceList()
{
    return {.objectName = u"FListIDInventaris"_s,
            .caption = u"List Inventaris"_s,
            .columns = {C(u"IDInventaris"_s, u"IDInventaris"_s, 14), C(u"TipeID"_s, u"TipeID"_s, 12),
                        C(u"KodeBrg"_s, u"KodeBrg"_s, 10), C(u"NamaBrg"_s, u"NamaBrg"_s, 25),
                        C(u"NoPol"_s, u"NoPol"_s, 10), C(u"NamaKendaraan"_s, u"NamaKendaraan"_s, 18),
                        C(u"Pemberi"_s, u"Pemberi"_s, 12), C(u"Penerima"_s, u"Penerima"_s, 12),
                        C(u"Posisi"_s, u"Lokasi"_s, 12), C(u"Lokasi"_s, u"Lokasi"_s, 12)},
            .searchColumn = u"IDInventaris"_s,
            .results = {u"IDInventaris"_s, u"TipeID"_s, u"KodeBrg"_s, u"NamaBrg"_s}};
}

// Kode and Nomor are aliases from the union, so one layout serves both general assets and
// vehicles.
masterdata::PickListDescription assetList()
{
    return {.objectName = u"FListAset"_s,
            .caption = u"Daftar Aset"_s,
            .columns = {C(u"JenisAset"_s, u"JenisAset"_s, 12), C(u"Kode"_s, u"Kode"_s, 12),
                        C(u"NamaAset"_s, u"NamaAset"_s, 30), C(u"Nomor"_s, u"Nomor"_s, 16)},
            .searchColumn = u"Nomor"_s,
            .results = {u"Kode"_s, u"NamaAset"_s}};
}

// Titles here differ from the fields, as NamaPerusahaan is shown as "Kantor". The search label
// shows the title, while the SQL uses the field name.
masterdata::PickListDescription employeeList()
{
    return {.objectName = u"FListKaryawan"_s,
            .caption = u"List Data Karyawan"_s,
            .columns = {C(u"NIK"_s, u"NIK"_s, 12), C(u"NamaKaryawan"_s, u"Nama Karyawan"_s, 25),
                        C(u"NomorWhatsApp"_s, u"No HP"_s, 14), C(u"NamaPerusahaan"_s, u"Kantor"_s, 16),
                        C(u"NamaDepartemen"_s, u"Nama Divisi"_s, 16), C(u"NamaUnit"_s, u"Unit"_s, 14)},
            .searchColumn = u"NamaKaryawan"_s,
            .results = {u"NIK"_s, u"NamaKaryawan"_s}};
}

// The EXISTS condition keeps only documents with at least one line of their own type. Tipe is
// selected without being a grid column because the detail statement needs it: its parameters are
// named after detailKeys, so both must be present in the master row.
masterdata::DocumentListDescription documentList()
{
    return {.objectName = u"FListInventaris"_s,
            .caption = u"List Transaksi Inventaris"_s,
            .filterTitle = u"FILTER TGL. TRANSAKSI"_s,
            .statement = u"SELECT a.Divisi, a.TipeBarang, a.TglTransaksi, a.NoTransaksi, a.Tipe FROM tr_inventaris_m a"_s,
            .conditions = {u"a.Tipe = :Mode AND EXISTS (SELECT 1 FROM tr_inventaris_d d WHERE d.NoTransaksi = a.NoTransaksi"
                           " AND d.TipeTransaksi = a.Tipe)"_s},
            .dateColumn = u"a.TglTransaksi"_s,
            .keyField = u"NoTransaksi"_s,
            .columns = {C(u"Divisi"_s, u"Divisi"_s, 14), C(u"TipeBarang"_s, u"Tipe Inventaris"_s, 12),
                        C(u"TglTransaksi"_s, u"TglTransaksi"_s, 11, u"dd/mm/yyyy"_s),
                        C(u"NoTransaksi"_s, u"NoTransaksi"_s, 12)},
            .detailStatement = u"SELECT * FROM tr_inventaris_d WHERE NoTransaksi = :NoTransaksi"
                               " AND TipeTransaksi = :Tipe ORDER BY NoItem"_s,
            .detailKeys = {u"NoTransaksi"_s, u"Tipe"_s},
            .detailColumns = {C(u"NoItem"_s, u"NoItem"_s, 4), C(u"KodeBrg"_s, u"KodeBrg"_s, 10),
                              C(u"Kelompok"_s, u"Kelompok"_s, 12), C(u"TipeBarang"_s, u"TipeBarang"_s, 14),
                              C(u"NamaBrg"_s, u"NamaBrg"_s, 20), C(u"KodeKendaraan"_s, u"KodeKendaraan"_s, 10),
                              C(u"KodeInventaris"_s, u"KodeInventaris"_s, 10), C(u"Lokasi"_s, u"Lokasi"_s, 10),
                              C(u"Satuan"_s, u"Satuan"_s, 6), C(u"Jml"_s, u"Jml"_s, 6, u"#,##0.##"_s),
                              C(u"Harga"_s, u"Harga"_s, 10, u"#,##0"_s), C(u"Total"_s, u"Total"_s, 12, u"#,##0"_s),
                              C(u"Keterangan"_s, u"Keterangan"_s, 15),
                              C(u"PerubahanStock"_s, u"PerubahanStock"_s, 6, u"#,##0.##"_s),
                              C(u"Debet"_s, u"Debet"_s, 6, u"#,##0.##"_s), C(u"Kredit"_s, u"Kredit"_s, 6, u"#,##0.##"_s),
                              C(u"SisaFifo"_s, u"SisaFifo"_s, 6, u"#,##0.##"_s)},
            .search = masterdata::DocumentSearch::Contains,
            .lineChoice = false,
            .filterButton = false};
}

} // namespace

// The lambda is made before Jenis is constructed, which works because the base constructor stores
// it without calling it. Set Jenis before showing the dialog, as each read uses its current value.
TfListBarangInventaris::TfListBarangInventaris(QWidget *parent)
    : AssetList(parent, itemList(), [this] { return itemListStatement(Jenis); })
{
    bindResults({&KodeBrg, &NamaBrg});
    bindChosen(Pilih);
}

// The statement has no inputs, so the lambda captures nothing. The bound members follow the order
// of `results` in vehicleList.
TfListKendaraan::TfListKendaraan(QWidget *parent) : AssetList(parent, vehicleList(), [] { return vehicleListStatement(); })
{
    bindResults({&KodeKendaraan, &NamaKendaraan, &NoPol});
    bindChosen(Pilih);
}

// Jenis is read at each run, as in the item list, but goes through pieceGroups and so through its
// different rule for ungrouped rows.
TfListIDInventaris::TfListIDInventaris(QWidget *parent)
    : AssetList(parent, pieceList(), [this] { return pieceListStatement(Jenis); })
{
    bindResults({&IDInventaris, &TipeID, &KodeBrg, &NamaBrg});
    bindChosen(Pilih);
}

TfListAset::TfListAset(QWidget *parent) : AssetList(parent, assetList(), [] { return assetListStatement(); })
{
    bindResults({&Kode, &NamaAset});
    bindChosen(Pilih);
}

// Calling payrollDatabase() inside the lambda, not beforehand, is what lets a later change of the
// name reach this list.
TfListKaryawan::TfListKaryawan(QWidget *parent)
    : AssetList(parent, employeeList(), [] { return employeeListStatement(payrollDatabase()); })
{
    bindResults({&NIK, &NamaKaryawan});
    bindChosen(Pilih);
}

// Supplies the :Mode parameter of the description's condition through a function, so Mode can be
// set after construction.
TfListInventaris::TfListInventaris(QWidget *parent) : DocumentList(parent, documentList())
{
    bindResults({&NoTransaksi});
    bindValue(u"Mode"_s, [this] { return Mode; });
}

// The title is composed here rather than in the constructor because Mode is still empty there;
// "Masuk" gives "List Transaksi Inventaris Masuk".
void TfListInventaris::FormShow()
{
    setWindowTitle(u"List Transaksi Inventaris "_s + Mode);
    DocumentList::FormShow();
}

} // namespace assets
