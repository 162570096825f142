/*
 * Collects a division's purchase, sales, return and payment documents into one list, lets the user
 * tick those for tax, stores the ticks as a numbered batch and then processes it. The window keeps
 * two copies of the list: the vector of rows, which saving and processing read, and the grid's
 * table, which points back to it by the Idx field. A batch must be saved and reloaded before it
 * can be processed, because processing finds its lines by the UID the database gave them. Filters
 * decide what shows and also which stored lines a run takes.
 */
#include "ledger/TaxBatch.h"

#include "app/Dmodul.h"
#include "output/ReportFilter.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/report/Format.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FieldRows.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Layout.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPushButton>
#include <QSpinBox>
#include <QStringList>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcTaxBatch, "velmora.taxbatch")

namespace ledger {

namespace {

const QString kYa = u"Ya"_s;
const QString kTidak = u"Tidak"_s;

QString identifier(const QString &name)
{
    // An identifier cannot be bound as a parameter, so it goes into the SQL text in backticks,
    // with a backtick inside the name doubled.
    QString n = name;
    return u'`' + n.replace(u'`', u"``"_s) + u'`';
}

// The six kinds as one list over the division's database `d` (quoted).
QString documentsSql(const QString &d, const QString &lines)
{
    // Urut numbers the kinds 0 to 5 and is the index into taxKindCodes(). ELT counts from 1, hence
    // Urut + 1, and its codes must stay in the order of that array. The left join on the batch
    // lines keeps documents that are not in the batch, with an empty UID and 'Tidak' for both
    // flags. Payments have their amount summed from their detail rows, and 0 if there are none.
    // Both names are filled in by one arg() call, so a percent sign in the first is not taken for
    // a placeholder.
    return uR"(SELECT u.*, IFNULL(p.UID, '') AS UID, IFNULL(p.Aktif, 'Tidak') AS Aktif,
 IFNULL(p.Proses, 'Tidak') AS Proses FROM (
 SELECT 0 AS Urut, DATE(b.TglBeli) AS TglTransaksi, b.NoBeli AS NoAsal,
  CONCAT(IFNULL(b.KodeSupp, ''), ':', IFNULL(b.NamaSupp, '')) AS Nama, IFNULL(b.Nilai, 0) AS Nilai,
  '' AS TransRefAsal, '' AS NoRefAsal FROM %1.tr_beli_m b WHERE YEAR(b.TglBeli) >= :Tahun
 UNION ALL SELECT 1, DATE(r.TglRetB), r.NoRetB, CONCAT(IFNULL(b.KodeSupp, ''), ':', IFNULL(b.NamaSupp, '')),
  IFNULL(r.Nilai, 0), 'BT', IFNULL(r.NoBeli, '') FROM %1.tr_retbeli_m r LEFT JOIN %1.tr_beli_m b ON b.NoBeli = r.NoBeli
  WHERE YEAR(r.TglRetB) >= :Tahun
 UNION ALL SELECT 2, DATE(y.TglBayarB), y.NoBayarB, CONCAT(IFNULL(y.KodeSupp, ''), ':', IFNULL(s.NamaSupp, '')),
  IFNULL((SELECT SUM(x.Nilai) FROM %1.tr_scrbayarbeli x WHERE x.NoBayarB = y.NoBayarB), 0), '', ''
  FROM %1.tr_bayarbeli_m y LEFT JOIN %1.tm_supplier s ON s.KodeSupp = y.KodeSupp WHERE YEAR(y.TglBayarB) >= :Tahun
 UNION ALL SELECT 3, DATE(j.TglJual), j.NoJual, CONCAT(IFNULL(j.KodeCust, ''), ':', IFNULL(j.NamaCust, '')),
  IFNULL(j.Nilai, 0), '', '' FROM %1.tr_jual_m j WHERE YEAR(j.TglJual) >= :Tahun
 UNION ALL SELECT 4, DATE(r.TglRetJ), r.NoRetJ, CONCAT(IFNULL(j.KodeCust, ''), ':', IFNULL(j.NamaCust, '')),
  IFNULL(r.Nilai, 0), 'JT', IFNULL(r.NoJual, '') FROM %1.tr_retjual_m r LEFT JOIN %1.tr_jual_m j ON j.NoJual = r.NoJual
  WHERE YEAR(r.TglRetJ) >= :Tahun
 UNION ALL SELECT 5, DATE(y.TglBayarJ), y.NoBayarJ, CONCAT(IFNULL(y.KodeCust, ''), ':', IFNULL(c.NamaCust, '')),
  IFNULL((SELECT SUM(x.Nilai) FROM %1.tr_scrbayarjual x WHERE x.NoBayarJ = y.NoBayarJ), 0), '', ''
  FROM %1.tr_bayarjual_m y LEFT JOIN %1.tm_customer c ON c.KodeCust = y.KodeCust WHERE YEAR(y.TglBayarJ) >= :Tahun
) u LEFT JOIN %2 p ON p.NoProses = :NoProses AND p.Trans = ELT(u.Urut + 1, 'BT', 'RB', 'YB', 'JT', 'RJ', 'YJ')
 AND p.NoAsal = u.NoAsal
 ORDER BY u.Urut, u.TglTransaksi, u.NoAsal)"_s.arg(d, lines);
}

// Gives the text the search is compared with, written in the grid's format. A document of 5 March
// 2021 yields 05/03/2021, so searching for 03/2021 finds the whole month. A column not named here
// falls through to the document number.
QString searchText(const TaxRow &r, const QString &column)
{
    if (column == u"JenisTransaksi")
        return taxKindLabels()[size_t(r.kind)];
    if (column == u"TglTransaksi")
        return r.date.toString(u"dd/MM/yyyy"_s);
    if (column == u"Nama Supp/Cust")
        return r.partner;
    if (column == u"Nilai")
        return report::formatValue(QVariant::fromValue(r.value), u"#,##0"_s);
    if (column == u"Aktif")
        return r.active;
    return r.noTransaksi();
}

} // namespace

const std::array<QString, kTaxKinds> &taxKindCodes()
{
    // The position is the kind, so this order is shared with the labels, the filter boxes and the
    // Urut values in documentsSql(). The codes are also stored in the batch lines and used to join
    // them back.
    static const std::array<QString, kTaxKinds> codes{u"BT"_s, u"RB"_s, u"YB"_s, u"JT"_s, u"RJ"_s, u"YJ"_s};
    return codes;
}

const std::array<QString, kTaxKinds> &taxKindLabels()
{
    static const std::array<QString, kTaxKinds> labels{u"Pembelian"_s,  u"Retur Beli"_s, u"Bayar Beli"_s,
                                                       u"Penjualan"_s,  u"Retur Jual"_s, u"Bayar Jual"_s};
    return labels;
}

QString TaxRow::noTransaksi() const
{
    // For example, kind 1 with number 0007 reads RB-0007. The prefix is for display and search;
    // the batch stores code and number in separate columns.
    return taxKindCodes()[size_t(kind)] + u'-' + number;
}

// Returns the name quoted for use in SQL, after looking it up among the server's databases. An
// empty, blank or unknown name throws, so a division without a database is refused here and not by
// a failing statement later.
QString checkedDivisionDatabase(db::Connection &connection, const QString &databaseName)
{
    db::Query q(connection, u"SELECT COUNT(*) FROM information_schema.SCHEMATA WHERE SCHEMA_NAME = :n"_s);
    q.bind(u"n"_s, databaseName);
    q.open();
    if (databaseName.trimmed().isEmpty() || q.cell(0, 0).toInt() == 0)
        throw db::Error::usage(u"Database Divisi '%1' Tidak Dikenal ..!"_s.arg(databaseName));
    return identifier(databaseName);
}

std::vector<TaxRow> loadTaxDocuments(db::Connection &connection, const QString &databaseName, const QString &number,
                                     int year)
{
    const QString lines = app::Dmodul->sharedTable(u"tr_prosespajak_d"_s);
    // The division check runs while this statement is being built, so an unknown database throws
    // before any document is read.
    db::Query q(connection, documentsSql(checkedDivisionDatabase(connection, databaseName), lines));
    q.bind(u"Tahun"_s, year);
    q.bind(u"NoProses"_s, number);
    q.open();
    std::vector<TaxRow> rows;
    for (int r = 0; r < q.recordCount(); ++r) {
        const auto cell = [&](const char *f) { return q.cell(r, q.fieldIndex(QString::fromLatin1(f))); };
        // The values are given by position, so their order must follow the fields of TaxRow. A
        // field inserted there has to be inserted here at the same place.
        rows.push_back({cell("Urut").toInt(), db::values::toDate(cell("TglTransaksi")),
                        db::values::toString(cell("NoAsal")), db::values::toString(cell("Nama")),
                        db::values::toCurrency(cell("Nilai")), db::values::toString(cell("TransRefAsal")),
                        db::values::toString(cell("NoRefAsal")), db::values::toString(cell("UID")),
                        db::values::toString(cell("Aktif")), db::values::toString(cell("Proses"))});
    }
    return rows;
}

bool taxBatchExists(db::Connection &connection, const QString &number)
{
    // An empty number stands for a batch not yet saved, so the answer is no without asking the
    // server.
    if (number.isEmpty())
        return false;
    db::Query q(connection, u"SELECT COUNT(*) FROM %1 WHERE NoProses = :n"_s.arg(
                                app::Dmodul->sharedTable(u"tr_prosespajak_m"_s)));
    q.bind(u"n"_s, number);
    q.open();
    return q.cell(0, 0).toInt() > 0;
}

// The conditions add up: a row has to pass every one that is switched on. This decides what the
// grid shows, what the tick-all title changes and which lines processTaxBatch() takes, so a new
// condition here affects all three. An empty search text lets each row pass.
bool taxRowShown(const TaxRow &r, const TaxFilter &f)
{
    if (f.storedOnly && r.uid.isEmpty())
        return false;
    if (f.tickedOnly && r.ticked != kYa)
        return false;
    if (!f.kinds[size_t(r.kind)])
        return false;
    return f.search.isEmpty() || searchText(r, f.column).contains(f.search, Qt::CaseInsensitive);
}

QString taxInfoText(const std::vector<TaxRow> &rows, const TaxFilter &f)
{
    std::array<db::Currency, kTaxKinds> totals{};
    // The totals follow the kind boxes alone, not the search text or the ticks, and a kind
    // switched off stays at zero. The record count below is that of the whole loaded list.
    for (const TaxRow &r : rows)
        if (f.kinds[size_t(r.kind)])
            totals[size_t(r.kind)] = totals[size_t(r.kind)] + r.value;
    QString text = u"Jumlah Record : "_s + QString::number(rows.size());
    for (int k = 0; k < kTaxKinds; ++k)
        text += u'\t' + taxKindLabels()[size_t(k)] + u" : "_s
                + report::formatValue(QVariant::fromValue(totals[size_t(k)]), u"#,##0.00"_s);
    return text;
}

void commitLeftOpenTransaction(db::Connection &connection, const QString &run)
{
    if (!connection.inTransaction())
        return;
    // Logged before the commit, while the connection can still tell which statement opened the
    // transaction.
    qCWarning(lcTaxBatch).noquote() << run << "commits a transaction left open; it began with:"
                                    << connection.transactionOpener();
    connection.commit();
}

// Writes the header and the lines in one transaction and returns the batch number, which is a new
// one if the given number was empty. The commit is the last database step, so a failure on the way
// leaves through an exception before it. The caller then still has its old number.
QString saveTaxBatch(db::Connection &c, const QString &number, const QString &division, const std::vector<TaxRow> &rows)
{
    const QString header = app::Dmodul->sharedTable(u"tr_prosespajak_m"_s);
    const QString lines = app::Dmodul->sharedTable(u"tr_prosespajak_d"_s);
    commitLeftOpenTransaction(c, u"Proses pajak (simpan)"_s);
    db::Transaction tx(c);
    QString batch = number;
    if (batch.isEmpty()) {
        // GenerateNo is called in the database the shared table lives in. The part of the table
        // name before the first dot supplies that database.
        db::Query q(c, u"SELECT %1.GenerateNo(NOW()) AS NomorProses"_s.arg(header.section(u'.', 0, 0)));
        q.open();
        batch = q.field(u"NomorProses"_s).asString();
    }
    // Saving an existing batch again puts its status back to 'BelumProses', so it counts as
    // unprocessed until the next run. Its division, date and year remain those of the first save.
    db::Query h(c, u"INSERT INTO %1 (NoProses, TglProses, Divisi, StatusProses, Tahun)"
                   u" VALUES (:n, CURDATE(), :d, 'BelumProses', YEAR(CURDATE()))"
                   u" ON DUPLICATE KEY UPDATE StatusProses = 'BelumProses'"_s.arg(header));
    h.bind(u"n"_s, batch);
    h.bind(u"d"_s, division);
    h.exec();
    for (const TaxRow &r : rows) {
        // A document that is not ticked and has no stored line is left out. One that was stored
        // before and is now unticked has a UID, so it is written with 'Tidak'; skipping it would
        // leave the old 'Ya' in the batch.
        if (r.ticked != kYa && r.uid.isEmpty())
            continue;
        // For a line already stored just Proses changes. Aktif is not touched, so the effect of
        // the last run stands until processTaxBatch() copies the new tick. Empty reference fields
        // are stored as NULL.
        db::Query l(c, u"INSERT INTO %1 (NoProses, Trans, TransRefAsal, NoRefAsal, WaktuProses, NoAsal, TglAsal, Proses)"
                       u" VALUES (:n, :t, NULLIF(:rt, ''), NULLIF(:rn, ''), NOW(), :no, :tgl, :p)"
                       u" ON DUPLICATE KEY UPDATE Proses = VALUES(Proses)"_s.arg(lines));
        l.bind(u"n"_s, batch);
        l.bind(u"t"_s, taxKindCodes()[size_t(r.kind)]);
        l.bind(u"rt"_s, r.refKind);
        l.bind(u"rn"_s, r.refNumber);
        l.bind(u"no"_s, r.number);
        l.bind(u"tgl"_s, r.date);
        l.bind(u"p"_s, r.ticked == kYa ? kYa : kTidak);
        l.exec();
    }
    tx.commit();
    return batch;
}

void processTaxBatch(db::Connection &c, const QString &number, const std::vector<TaxRow> &rows, TaxFilter filter)
{
    const QString header = app::Dmodul->sharedTable(u"tr_prosespajak_m"_s);
    const QString lines = app::Dmodul->sharedTable(u"tr_prosespajak_d"_s);
    commitLeftOpenTransaction(c, u"Proses pajak (proses)"_s);
    // The filter is a copy, so these settings do not reach the window. Lines without a UID have
    // nothing to update. Unticked ones must be included, or a line whose tick was removed would
    // keep its old Aktif value.
    filter.storedOnly = true;
    filter.tickedOnly = false;
    db::Transaction tx(c);
    db::Query status(c, u"UPDATE %1 SET StatusProses = :s WHERE NoProses = :n"_s.arg(header));
    status.bind(u"s"_s, u"SedangProses"_s);
    status.bind(u"n"_s, number);
    status.exec();
    for (const TaxRow &r : rows) {
        if (!taxRowShown(r, filter))
            continue;
        // Proses is taken from the stored line, not from the row in memory. A line ticked 'Ya'
        // becomes active, one with 'Tidak' inactive. A ProcessCount of NULL counts as 0, so the
        // first run makes it 1.
        db::Query l(c, u"UPDATE %1 SET Aktif = Proses, ProcessCount = IFNULL(ProcessCount, 0) + 1"
                       u" WHERE UID = :u AND NoProses = :n"_s.arg(lines));
        l.bind(u"u"_s, r.uid);
        l.bind(u"n"_s, number);
        l.exec();
    }
    db::Query done(c, u"UPDATE %1 SET StatusProses = 'SudahProses', Aktif = 'Ya' WHERE NoProses = :n"_s.arg(header));
    done.bind(u"n"_s, number);
    done.exec();
    tx.commit();
}

namespace {

// The list's filters: the kinds shown, "Proses" (ticked rows only) and the
// text looked for in the search column.
const output::ReportFilter<TfProsesPajak, TaxFilter> &taxFilters()
{
    using W = TfProsesPajak;
    using F = TaxFilter;
    // Ties each filter box to the member of TaxFilter it sets. The kinds are matched by position,
    // so the box names keep the order of taxKindLabels(). create() makes the widgets and read()
    // collects them from the same table.
    static const output::ReportFilter<W, F> d =
        output::ReportFilter<W, F>()
            .checks(taxKindLabels(),
                    std::array<QString, kTaxKinds>{u"cbPembelian"_s, u"cbReturBeli"_s, u"cbBayarBeli"_s,
                                                   u"cbPenjualan"_s, u"cbReturJual"_s, u"cbBayarJual"_s},
                    &W::cbKind, &F::kinds, TaxFilter().kinds)
            .check(u"Proses"_s, u"cbProses"_s, &W::cbProses, &F::tickedOnly)
            .text(QString(), u"edCari"_s, 0, &W::edCari, &F::search);
    return d;
}

} // namespace

TfProsesPajak::TfProsesPajak(QWidget *parent) : ui::MdiForm(parent)
{
    setOpenMaximized(true);
    setObjectName(u"fProsesPajak"_s);
    setWindowTitle(u"Proses Pajak"_s);

    QDetail.addField(u"Idx"_s, db::FieldType::Integer);
    QDetail.addField(u"JenisTransaksi"_s, db::FieldType::String);
    QDetail.addField(u"TglTransaksi"_s, db::FieldType::Date);
    QDetail.addField(u"NoTransaksi"_s, db::FieldType::String);
    QDetail.addField(u"Nama Supp/Cust"_s, db::FieldType::String);
    QDetail.addField(u"Nilai"_s, db::FieldType::Currency);
    QDetail.addField(u"Aktif"_s, db::FieldType::String);
    // Ticked or not: the grid's tick box; "Ya"/"Tidak" in the batch.
    QDetail.addField(u"Proses"_s, db::FieldType::Boolean);
    // Carries a tick from the grid into the vector that saving reads. Idx finds the row there,
    // whatever the filter hides. The handler also marks the list as modified, so code that fills
    // the table has to reset that mark afterwards.
    QDetail.onFieldChange = [this](db::MemTable &t, int field) {
        if (field != t.fieldIndex(u"Proses"_s))
            return;
        rows[size_t(t.field(u"Idx"_s).asInteger())].ticked = t.field(u"Proses"_s).asBoolean() ? kYa : kTidak;
        modified = true;
    };

    ui::FieldGrid fields;
    ui::FieldRows entries(this);
    entries.into(fields);
    vtNomorNoProses = entries.add<QLineEdit>(u"No Proses"_s, u"vtNomorNoProses"_s, {.width = 20});
    // A number typed and left (or Enter) opens its batch; an empty one a new batch.
    ui::onChanged(vtNomorNoProses, &QLineEdit::editingFinished, [this] {
        // editingFinished also comes when the field is left without a change. Comparing with the
        // open batch avoids a needless question and reload.
        if (vtNomorNoProses->text().trimmed() == m_number)
            return;
        if (!leaveUnsaved()) {
            vtNomorNoProses->setText(m_number);
            return;
        }
        // A number that is no batch starts a new one, numbered at its first save.
        m_number = taxBatchExists(app::Dmodul->dbMydac, vtNomorNoProses->text().trimmed())
                       ? vtNomorNoProses->text().trimmed()
                       : QString();
        vtNomorNoProses->setText(m_number);
        reload();
    });
    QMasterDivisi = entries.add<QComboBox>(u"Divisi"_s, u"QMasterDivisi"_s, {.width = 20, .changed = [this] {
                                               // m_division is the index last accepted. It is what
                                               // a refused change returns to, which the combo box
                                               // alone could not tell.
                                               if (QMasterDivisi->currentIndex() == m_division)
                                                   return;
                                               if (m_division >= 0 && !leaveUnsaved()) {
                                                   const QSignalBlocker block(QMasterDivisi);
                                                   QMasterDivisi->setCurrentIndex(m_division);
                                                   return;
                                               }
                                               const int previous = m_division;
                                               m_division = QMasterDivisi->currentIndex();
                                               // Before the first load the choice is just
                                               // remembered; the Filter button then reads the list.
                                               if (!m_loaded)
                                                   return;
                                               try {
                                                   reload();
                                               } catch (...) {
                                                   // A refused division leaves the list of the one before.
                                                   const QSignalBlocker block(QMasterDivisi);
                                                   // m_division still holds the refused index at this
                                                   // point. With signals on, the handler would take the
                                                   // way back for another choice and reload once more.
                                                   QMasterDivisi->setCurrentIndex(previous);
                                                   m_division = previous;
                                                   throw;
                                               }
                                           }});
    vtNomorTahun = entries.add<QSpinBox>(u"Data Sejak"_s, u"vtNomorTahun"_s, {.width = 6, .changed = [this] {
                                             if (vtNomorTahun->value() == m_year)
                                                 return;
                                             // Works like the division: if the user wants to keep
                                             // unsaved ticks, the old year returns to the field
                                             // with its signals blocked.
                                             if (!leaveUnsaved()) {
                                                 const QSignalBlocker block(vtNomorTahun);
                                                 vtNomorTahun->setValue(m_year);
                                                 return;
                                             }
                                             m_year = vtNomorTahun->value();
                                             if (m_loaded)
                                                 reload();
                                         }});
    vtNomorTahun->setRange(2013, 2100);

    // The filters in one row of their group: the kinds' boxes, "Proses",
    // the search column's title and the search text.
    taxFilters().create(*this);
    auto *filterBox = new QGroupBox(u"Filter Data"_s, this);
    auto *filterRow = new QHBoxLayout(filterBox);
    lblCari = new QLabel(m_searchColumn, filterBox);
    lblCari->setObjectName(u"lblCari"_s);
    btnDisplay = ui::button(this, u"Filter"_s, u"btnDisplay"_s, [this] { btnDisplayClick(); });
    for (QWidget *w : std::initializer_list<QWidget *>{cbKind[0], cbKind[1], cbKind[2], cbKind[3], cbKind[4], cbKind[5],
                                                      cbProses, lblCari, edCari, btnDisplay})
        filterRow->addWidget(w);

    lblInfo = ui::make<QLabel>(this, u"lblInfo"_s);
    gridPajak = ui::make<ui::DbGrid>(this, u"gridPajak"_s);
    gridPajak->setDataset(&QDetail);
    gridPajak->setColumns({{u"JenisTransaksi"_s, u"JenisTransaksi"_s, 12},
                           {u"TglTransaksi"_s, u"TglTransaksi"_s, 11, u"dd/mm/yyyy"_s},
                           {u"NoTransaksi"_s, u"NoTransaksi"_s, 16},
                           {u"Nama Supp/Cust"_s, u"Nama Supp/Cust"_s, 30},
                           {u"Nilai"_s, u"Nilai"_s, 14, u"#,##0"_s},
                           {u"Aktif"_s, u"Aktif"_s, 6},
                           ui::Column(u"Proses"_s, u"Proses"_s, 6).editable().checkBox()});
    gridPajak->setSortHandler([this](const QString &field) {
        // The grid reports a field name but the handler takes a position, so this list and the one
        // in gridPajakTitleButtonClick() must have the same order.
        static const QStringList columns{u"JenisTransaksi"_s, u"TglTransaksi"_s, u"NoTransaksi"_s,
                                         u"Nama Supp/Cust"_s, u"Nilai"_s, u"Aktif"_s, u"Proses"_s};
        gridPajakTitleButtonClick(int(columns.indexOf(field)));
    });

    btnSimpan = ui::button(this, u"F9 - &Simpan"_s, u"btnSimpan"_s, [this] { btnSimpanClick(); });
    btnKeluar = ui::button(this, u"F10 - &Keluar"_s, u"btnKeluar"_s, [this] { closeForm(); });
    btnProses = ui::button(this, u"F9 - &Proses"_s, u"btnProses"_s, [this] { btnProsesClick(); });

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields.layout());
    layout->addWidget(filterBox);
    layout->addWidget(lblInfo);
    layout->addWidget(gridPajak, 1);
    layout->addLayout(ui::buttonBar({btnProses, btnSimpan, btnKeluar}));
}

TfProsesPajak::~TfProsesPajak()
{
    // The grid is a child widget deleted by the base class after the members are gone, so it is
    // parted from QDetail first.
    gridPajak->setDataset(nullptr);
}

void TfProsesPajak::FormShow()
{
    {
        // Signals are blocked so that setting the first year does not run the change handler;
        // m_year is set by hand to match.
        const QSignalBlocker block(vtNomorTahun);
        vtNomorTahun->setValue(2021);
    }
    m_year = 2021;
    db::Query q(app::Dmodul->dbMydac,
                u"SELECT Cabang, IFNULL(DatabaseName, '') AS DatabaseName FROM %1 ORDER BY Urut, Cabang"_s.arg(
                    app::Dmodul->sharedTable(u"tm_cabang"_s)));
    q.open();
    const QSignalBlocker block(QMasterDivisi);
    // Preselects the first division whose database is the one the connection uses. If there is
    // none the index stays -1, nothing is selected, and saving asks for a division.
    int own = -1;
    for (int r = 0; r < q.recordCount(); ++r) {
        QMasterDivisi->addItem(q.cell(r, 0).toString(), q.cell(r, 1).toString());
        if (own < 0 && q.cell(r, 1).toString() == app::Dmodul->dbMydac.params().database)
            own = r;
    }
    QMasterDivisi->setCurrentIndex(own);
    m_division = own;
    vtNomorNoProses->setFocus();
}

QString TfProsesPajak::divisionDatabase() const
{
    // The database name was stored as the item's data in FormShow(). With nothing selected this is
    // an empty string, which checkedDivisionDatabase() refuses.
    return QMasterDivisi->currentData().toString();
}

bool TfProsesPajak::leaveUnsaved()
{
    // True means go on: either nothing is unsaved, or the user accepts losing the changes. Callers
    // must restore their field when it is false.
    return !modified
           || ui::Dialogs::confirm(u"Ada data yang belum disimpan!, Anda mau melanjutkan?"_s, {}, ui::Buttons::OkCancel);
}

TaxFilter TfProsesPajak::filter() const
{
    // The widgets give the kinds, the tick filter and the search text. The other two settings have
    // no widget in the filter table and come from the window's own state.
    TaxFilter f = taxFilters().read(*this);
    f.storedOnly = m_storedOnly;
    f.column = m_searchColumn;
    return f;
}

void TfProsesPajak::reload()
{
    // The list is read before anything changes on screen: an unknown
    // division database is refused with the list as it was.
    std::vector<TaxRow> loaded = loadTaxDocuments(app::Dmodul->dbMydac, divisionDatabase(), m_number, m_year);
    rows = std::move(loaded);
    modified = false;
    m_loaded = true;
    // The old filter looks up rows by Idx, and the vector has just been replaced, possibly by a
    // shorter one. It has to go before the table is cleared and filled.
    QDetail.setFilter({});
    QDetail.clear();
    for (size_t i = 0; i < rows.size(); ++i) {
        const TaxRow &r = rows[i];
        QDetail.append();
        // Idx is set first because a change of Proses makes onFieldChange look up the row by it.
        QDetail.field(u"Idx"_s).setValue(int(i));
        QDetail.field(u"JenisTransaksi"_s).setValue(taxKindLabels()[size_t(r.kind)]);
        QDetail.field(u"TglTransaksi"_s).setValue(r.date);
        QDetail.field(u"NoTransaksi"_s).setValue(r.noTransaksi());
        QDetail.field(u"Nama Supp/Cust"_s).setValue(r.partner);
        QDetail.field(u"Nilai"_s).setValue(QVariant::fromValue(r.value));
        QDetail.field(u"Aktif"_s).setValue(r.active);
        QDetail.field(u"Proses"_s).setValue(r.ticked == kYa);
        QDetail.post();
    }
    // Filling the Proses field can set the mark through onFieldChange, although the user changed
    // nothing, so it is cleared again after the loop.
    modified = false;
    applyFilter();
}

void TfProsesPajak::applyFilter()
{
    const TaxFilter f = filter();
    // The filter settings are captured as a copy, so typing in the search field changes nothing
    // until this runs again. The rows are reached through the window and therefore show their
    // current ticks.
    QDetail.setFilter([this, f](const db::Record &r) {
        return taxRowShown(rows[size_t(r.value(u"Idx"_s).toInt())], f);
    });
    lblInfo->setText(taxInfoText(rows, f));
}

void TfProsesPajak::btnDisplayClick()
{
    // The first press reads the documents from the database. Later ones only filter the list in
    // memory and so keep unsaved ticks.
    if (!m_loaded) {
        reload();
        return;
    }
    applyFilter();
}

void TfProsesPajak::gridPajakTitleButtonClick(int column)
{
    static const QStringList columns{u"JenisTransaksi"_s, u"TglTransaksi"_s, u"NoTransaksi"_s, u"Nama Supp/Cust"_s,
                                     u"Nilai"_s, u"Aktif"_s, u"Proses"_s};
    const QString name = columns.value(column);
    // A title other than Proses just picks the column to search. The list stays as it is until the
    // filter is applied.
    if (name != u"Proses") {
        m_searchColumn = name;
        lblCari->setText(name);
        return;
    }
    if (!ui::Dialogs::confirm(u"Check/Uncheck semua?"_s, {}, ui::Buttons::OkCancel))
        return;
    const TaxFilter f = filter();
    // Only rows that pass the current filter are changed, so hidden documents keep their ticks.
    // The direction turns round after each use: if this click sets 'Ya', the next sets 'Tidak'.
    for (TaxRow &r : rows)
        if (taxRowShown(r, f))
            r.ticked = m_checkAll ? kYa : kTidak;
    m_checkAll = !m_checkAll;
    modified = true;
    // The grid shows the new ticks.
    QDetail.setFilter({});
    // Runs with the filter off, so a row does not drop out of view while its tick is being
    // changed. Rows that already agree with the vector are not edited.
    for (int i = 0; i < QDetail.recordCount(); ++i) {
        QDetail.moveTo(i);
        const TaxRow &r = rows[size_t(QDetail.field(u"Idx"_s).asInteger())];
        if (QDetail.field(u"Proses"_s).asBoolean() != (r.ticked == kYa)) {
            QDetail.edit();
            QDetail.field(u"Proses"_s).setValue(r.ticked == kYa);
            QDetail.post();
        }
    }
    applyFilter();
}

void TfProsesPajak::btnSimpanClick()
{
    if (QDetail.state() != db::Dataset::State::Browse && QDetail.isActive())
        QDetail.post();
    if (QMasterDivisi->currentIndex() < 0) {
        ui::Dialogs::warning(u"Divisi Belum Dipilih ..!"_s);
        return;
    }
    try {
        // If saving throws, the assignment does not happen and m_number stays the batch that was
        // open. The ticks remain on screen and still count as modified.
        m_number = saveTaxBatch(app::Dmodul->dbMydac, m_number, QMasterDivisi->currentText(), rows);
    } catch (const db::Error &e) {
        ui::Dialogs::error(u"Error\n"_s + e.message());
        return;
    }
    vtNomorNoProses->setText(m_number);
    modified = false;
    ui::Dialogs::message(u"Proses simpan berhasil!"_s);
    // Needed before processing: lines just inserted get their UID into the rows here, and
    // processTaxBatch() passes over rows without one.
    reload();
}

void TfProsesPajak::btnProsesClick()
{
    if (QDetail.state() != db::Dataset::State::Browse && QDetail.isActive())
        QDetail.post();
    // Processing copies the ticks stored in the database, so changes on screen that were not saved
    // would be ignored. A batch without a number has no stored lines at all.
    if (modified || m_number.isEmpty()) {
        ui::Dialogs::message(u"Ada data yang belum disimpan!, Mohon lakukan proses simpan terlebih dahulu."_s);
        return;
    }
    try {
        // The current filter goes along, so stored lines hidden by a kind box or the search text
        // are not updated, while the header is marked as processed for the batch as a whole.
        processTaxBatch(app::Dmodul->dbMydac, m_number, rows, filter());
    } catch (const db::Error &e) {
        ui::Dialogs::message(u"Proses pajak error!\n"_s + e.message());
        // Reads the stored state back, so that the Aktif column shows what the database holds
        // after the failure.
        reload();
        return;
    }
    ui::Dialogs::message(u"Proses pajak selesai!"_s);
    // Set before the reload, whose last step applies the filter: the list then comes back with
    // just the ticked documents.
    cbProses->setChecked(true);
    reload();
}

} // namespace ledger
