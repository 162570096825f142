/*
 * Rewrites the stored journals of a date range from their source documents and carries the window
 * this is run from. A display loads the source rows of one kind of document beside the journals
 * already stored for it; saving turns the loaded rows into a list for rebuildJournals. There the
 * order matters: transaction, lock, rows sent to the server's temporary list, search for posted
 * journals in that list, write, commit. A row's index in the vector is its number in the temporary
 * list, which is how the server's answers are turned back into names. FormShow has to read the
 * settings before a display uses them.
 */
#include "ledger/JournalRebuild.h"

#include "app/Context.h"
#include "app/Dmodul.h"
#include "app/SetupTable.h"
#include "platform/db/Connection.h"
#include "platform/db/Dataset.h"
#include "platform/db/Error.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Clock.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/GridFilter.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edits.h"
#include "platform/ui/FieldRows.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyBindings.h"
#include "platform/ui/Layout.h"

#include <QComboBox>
#include <QLabel>
#include <QTableView>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QStringList>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace ledger {

namespace {

// Starts with a comma because it follows the last of the joined journal names: one posted purchase
// gives "No Pembelian : BT-123, di Jurnal Sudah Diposting" and so on.
const QString kPostedEnding = u", di Jurnal Sudah Diposting, Data Tidak Dapat Di Update atau Delete ..!"_s;

// Takes the branch database's rebuild lock for the transaction just begun
// (jrn_KunciBangunUlang): a second run waits for the first to end rather
// than writing the same journals, and refuses after `waitSeconds`.
void takeRebuildLock(db::Connection &connection, int waitSeconds)
{
    try {
        connection.exec(u"CALL jrn_KunciBangunUlang(%1)"_s.arg(waitSeconds));
    } catch (const db::Error &e) {
        // Only MySQL's lock wait timeout, error 1205, becomes the message about another computer;
        // a different database error goes up unchanged, so that it is not mistaken for a busy
        // lock.
        if (e.code() != 1205)
            throw;
        throw db::Error::usage(u"Update Auto Jurnal Sedang Dijalankan di Komputer Lain, Coba Lagi Nanti ..!"_s);
    }
}

// Puts the rows into the server's list of the run (tmp_jrn_bangun, see
// db/routines/branch/55_journals_rebuild.sql), numbered in their order, a
// thousand rows a statement.
void sendRows(db::Connection &connection, RebuildKind kind, const std::vector<RebuildRow> &rows)
{
    // The call and the INSERTs are gathered into one text and sent by the single exec at the end.
    // 2500 rows give three INSERTs, numbered 0 to 999, 1000 to 1999 and 2000 to 2499; no rows
    // leave just the call.
    QString sql = u"CALL jrn_BangunUlangMulai()"_s;
    constexpr size_t kChunk = 1000;
    const bool retail = kind == RebuildKind::Retail;
    for (size_t from = 0; from < rows.size(); from += kChunk) {
        sql += u"; INSERT INTO tmp_jrn_bangun (Urut, Tanggal, Kunci, Ket, Beli, Jual, Diskon) VALUES "_s;
        for (size_t i = from; i < std::min(rows.size(), from + kChunk); ++i) {
            const RebuildRow &r = rows[i];
            sql += i == from ? u"("_s : u", ("_s;
            // Urut is the index over the whole vector, not within the chunk, since postedAmong
            // uses it to find the row again.
            sql += QString::number(i) + u", "_s;
            connection.appendLiteral(sql, r.date.isValid() ? QVariant(r.date) : QVariant());
            sql += u", "_s;
            // Kunci is what the journals are matched on: the cashier for retail, where it
            // identifies a journal only together with Tanggal, and the document number for the
            // other kinds.
            connection.appendQuoted(sql, retail ? r.partner : r.number);
            sql += u", "_s;
            // The same text names a retail row when postedAmong reports it, so the journal and the
            // refusal describe the day alike.
            connection.appendQuoted(sql, retail ? retailDayDescription(r.date, r.partner) : QString());
            sql += u", "_s;
            r.beli.appendSql(sql);
            sql += u", "_s;
            r.jual.appendSql(sql);
            sql += u", "_s;
            r.diskon.appendSql(sql);
            sql += u')';
        }
    }
    connection.exec(sql);
}

// The posted journals among the rows sent, as the refusal names them, in
// the rows' order: every retail row; a purchase or payment once.
QStringList postedAmong(db::Connection &connection, RebuildKind kind, const std::vector<RebuildRow> &rows,
                        const RebuildSettings &settings)
{
    // A purchase's journal carries the purchase's own code.
    const QString posted =
        kind == RebuildKind::Retail
            ? u"SELECT 1 FROM tjurnal_m j WHERE j.Jns_jurnal = 'JK' AND j.Sandi_Trans_Id = %1"
              u" AND j.Nobukti_Rtl = k.Kunci AND j.Tgl_validasi = k.Tanggal AND j.Pst = 1"_s.arg(
                  connection.quote(settings.retailCode))
        : kind == RebuildKind::Purchase
            ? u"SELECT 1 FROM tr_beli_m b JOIN tjurnal_m j ON j.Jns_jurnal = 'JK' AND j.Sandi_Trans_Id = b.TransBeli"
              u" AND j.Nobukti_Rtl = b.NoBeli AND j.Pst = 1 WHERE b.NoBeli = k.Kunci"_s
            : u"SELECT 1 FROM tjurnal_m j WHERE j.Jns_jurnal = 'JK' AND j.Sandi_Trans_Id = %1"
              u" AND j.Nobukti_Rtl = k.Kunci AND j.Pst = 1"_s.arg(connection.quote(settings.paymentCode));
    // Each condition refers to the outer row k, and EXISTS returns that row once however many
    // journals match. Retail also compares the date, because a cashier has one journal per day;
    // purchases and payments are matched without it.
    db::Query q(connection, u"SELECT k.Urut FROM tmp_jrn_bangun k WHERE EXISTS (%1) ORDER BY k.Urut"_s.arg(posted));
    q.open();
    QSet<qint64> found;
    for (int row = 0; row < q.recordCount(); ++row)
        found.insert(q.cell(row, 0).toLongLong());
    QStringList named;
    QSet<QString> seen;
    // With nothing found the loop does not start and the empty list tells rebuildJournals to go
    // on.
    for (size_t i = 0; i < rows.size() && !found.isEmpty(); ++i) {
        const RebuildRow &r = rows[i];
        if (kind != RebuildKind::Retail) {
            if (seen.contains(r.number))
                continue;
            // Rows of one number share their Kunci and so get the same answer, which makes the
            // first of them enough. A payment that settles three purchases may be rows 4, 5 and 6,
            // all in `found`, and is named once, from row 4.
            seen.insert(r.number);
        }
        if (!found.contains(qint64(i)))
            continue;
        named << (kind == RebuildKind::Retail     ? retailDayDescription(r.date, r.partner)
                  : kind == RebuildKind::Purchase ? u"No Pembelian : "_s + settings.purchaseCode + u'-' + r.number
                                                  : u"No Pembayaran Pembelian : "_s + settings.paymentCode + u'-'
                                                        + r.number);
    }
    return named;
}

// Writes the journals of the rows sent: the server rewrites every journal
// of the kind in one set of statements (jrn_BangunUlang), giving the
// journals the single-document writers give. The earliest date of the rows
// is checked against the posting period first: a run into a closed period
// writes nothing.
void writeRows(db::Connection &connection, RebuildKind kind, const std::vector<RebuildRow> &rows,
               const RebuildSettings &settings)
{
    // Rows without a valid date do not count towards the earliest. If no row has one, the check
    // below receives an empty text in place of a date.
    QDate earliest;
    for (const RebuildRow &r : rows)
        if (!earliest.isValid() || (r.date.isValid() && r.date < earliest))
            earliest = r.date;
    // The period check stands ahead of the rewrite in one text. MySQL stops such a text at the
    // first statement that fails, so an error raised by the check keeps the second call from
    // running.
    QString sql = u"CALL CekTglPosting("_s;
    connection.appendLiteral(sql, earliest.isValid() ? QVariant(earliest) : QVariant(QString()));
    const RetailDayAccounts &a = settings.accounts;
    sql += u"); CALL jrn_BangunUlang("_s;
    QStringList arguments;
    // The arguments are positional: the kind's word, the retail code, the five accounts, then the
    // current time added below. The retail values are passed for every kind, so the call has one
    // shape; a change of order here has to be matched in the routine.
    for (const QString &text :
         {kind == RebuildKind::Retail ? u"retail"_s : kind == RebuildKind::Purchase ? u"beli"_s : u"bayarbeli"_s,
          settings.retailCode, a.hpp, a.kas, a.pendapatanDiskon, a.persediaanBarang, a.pendapatanPenjualan})
        arguments << connection.quote(text);
    sql += arguments.join(u", "_s) + u", "_s + connection.literal(ui::Clock::now()) + u')';
    connection.exec(sql);
}

} // namespace

QString RebuildSettings::code(RebuildKind kind) const
{
    switch (kind) {
    case RebuildKind::Retail:
        return retailCode;
    case RebuildKind::Purchase:
        return purchaseCode;
    case RebuildKind::Payment:
        return paymentCode;
    }
    // Reached only by a value outside the three enumerators.
    return {};
}

RebuildSettings readRebuildSettings(db::Connection &connection)
{
    const app::SetupTable setup(connection);
    // Accounts have no fallback, unlike the codes below: an entry that is blank after trimming
    // stays an empty account.
    const auto account = [&](const QString &subgroup) { return setup.text(u"AutoJurnal"_s, subgroup).trimmed(); };
    RebuildSettings s;
    // The named row of each group, else its first row as the database's
    // journal routines read it, else their default.
    const auto code = [&](const QString &group, const QString &subgroup, const QString &fallback) {
        QString c = setup.text(group, subgroup).trimmed();
        // A blank named row counts as missing. If TrJualR1 is blank and the first row of its group
        // is "J2", the retail code is "J2"; if that is blank too, or the group has no rows, it is
        // "JR".
        if (c.isEmpty())
            c = setup.list(group).value(0).trimmed();
        return c.isEmpty() ? fallback : c;
    };
    s.retailCode = code(u"Trans Jual Retail"_s, u"TrJualR1"_s, u"JR"_s);
    s.purchaseCode = code(u"Trans Beli"_s, u"TrBeli1"_s, u"BT"_s);
    s.paymentCode = code(u"Trans Bayar Beli"_s, u"TrBayarBeli1"_s, u"YB"_s);
    // The values fill RetailDayAccounts by position, so this order has to follow the order of its
    // members.
    s.accounts = {account(u"Hpp"_s), account(u"Kas"_s), account(u"PendapatanDiskon"_s), account(u"PersediaanBarang"_s),
                  account(u"PendapatanPenjualan"_s)};
    return s;
}

QString checkRebuildRange(const RebuildFilter &filter)
{
    // Validity comes first because comparing dates means nothing when one is unset. Equal dates
    // pass and give a range of one day.
    if (!filter.from.isValid() || !filter.to.isValid())
        return u"Tanggal Belum Diisi ..!"_s;
    if (filter.from > filter.to)
        return u"Tanggal Awal Lebih Besar dari s/d Tanggal ..!"_s;
    return {};
}

QString rebuildSourceSql(RebuildKind kind)
{
    // Every kind yields the same seven column names, so the grid and rebuildRows need no knowledge
    // of the kind. KASIR therefore holds the supplier code for purchases and payments, whose
    // amount stands in BELI with zero in JUAL and DISCKON.
    switch (kind) {
    case RebuildKind::Retail:
        // The text from retailDaySalesSql supplies the tables behind m and d and has to end inside
        // a WHERE clause, as the next piece continues with "and". An empty :Kasir switches the
        // cashier condition off. Grouping gives one row per day and cashier: two lines of 3 at 100
        // and 1 at 50 add up to a JUAL of 350.
        return u"select m.TglJual as TANGGAL, m.kasir as KASIR, '' as NOTRANS, '' as NONOTA,"
               u" sum(d.Jml*d.HargaAvg) as BELI, sum(d.Jml*d.Harga) as JUAL, sum(d.Jml*d.Disc) as DISCKON"_s
               + retailDaySalesSql()
               + u" and m.TglJual between :Awal and :Akhir and (:Kasir = '' or m.kasir = :Kasir)"
                 u" group by m.TglJual, m.kasir order by m.TglJual, m.kasir"_s;
    case RebuildKind::Purchase:
        // The upper bound is the start of the day after :Akhir, so a purchase entered at 15:00 on
        // the last day is included, which a plain comparison with the date would miss.
        return u"select DATE(TglBeli) as TANGGAL, KodeSupp as KASIR, NoBeli as NOTRANS, NoSJ as NONOTA,"
               u" IFNULL(Nilai, 0) as BELI, 0 as JUAL, 0 as DISCKON from tr_beli_m"
               u" where TglBeli >= :Awal and TglBeli < DATE_ADD(:Akhir, INTERVAL 1 DAY)"
               u" order by TglBeli, NoBeli"_s;
    case RebuildKind::Payment:
        // One row per settled line, so a payment number can repeat. The left join keeps a line
        // whose purchase is not found, with NONOTA null; an inner join would drop its amount from
        // the list.
        return u"select DATE(m.TglBayarB) as TANGGAL, m.KodeSupp as KASIR, m.NoBayarB as NOTRANS, b.NoSJ as NONOTA,"
               u" IFNULL(s.Nilai, 0) as BELI, 0 as JUAL, 0 as DISCKON"
               u" from tr_bayarbeli_m m join tr_scrbayarbeli s on s.NoBayarB = m.NoBayarB"
               u" left join tr_beli_m b on b.NoBeli = s.NoBeli"
               u" where m.TglBayarB >= :Awal and m.TglBayarB < DATE_ADD(:Akhir, INTERVAL 1 DAY)"
               u" order by m.TglBayarB, m.NoBayarB, s.ItemSBayarB"_s;
    }
    return {};
}

void bindRebuildSource(db::Query &query, RebuildKind kind, const RebuildFilter &filter)
{
    query.bind(u"Awal"_s, filter.from);
    query.bind(u"Akhir"_s, filter.to);
    // Only the retail statement contains :Kasir. Trimming lets a cashier box holding nothing but
    // blanks mean every cashier.
    if (kind == RebuildKind::Retail)
        query.bind(u"Kasir"_s, filter.cashier.trimmed());
}

std::vector<RebuildRow> rebuildRows(const db::Dataset &list)
{
    std::vector<RebuildRow> rows;
    // The columns are looked up by name once, ahead of the loop, and the values below must keep
    // the member order of RebuildRow.
    const int date = list.fieldIndex(u"TANGGAL"_s), partner = list.fieldIndex(u"KASIR"_s),
              number = list.fieldIndex(u"NOTRANS"_s), nota = list.fieldIndex(u"NONOTA"_s),
              beli = list.fieldIndex(u"BELI"_s), jual = list.fieldIndex(u"JUAL"_s),
              diskon = list.fieldIndex(u"DISCKON"_s);
    for (int r = 0; r < list.recordCount(); ++r)
        rows.push_back({db::values::toDate(list.cell(r, date)), db::values::toString(list.cell(r, partner)),
                        db::values::toString(list.cell(r, number)), db::values::toString(list.cell(r, nota)),
                        db::values::toCurrency(list.cell(r, beli)), db::values::toCurrency(list.cell(r, jual)),
                        db::values::toCurrency(list.cell(r, diskon))});
    return rows;
}

QString rebuildJournalsSql()
{
    return u"select Tgl_validasi, No_bukti, Sandi_Trans_Id, Nobukti_Rtl, Keterangan from tjurnal_m"
           u" where Jns_jurnal = 'JK' and Sandi_Trans_Id = :Kode and Tgl_validasi between :Awal and :Akhir"
           u" order by Tgl_validasi, No_bukti"_s;
}

QString rebuildLinesSql()
{
    // A journal is identified by number and date together. The left join keeps a line whose
    // account is absent from that year's chart, with an empty name, so the debit and credit totals
    // still cover it.
    return u"select d.Tanggal, d.Kode_perk, p.Nama_perk, d.Debet, d.Kredit from tjurnal_d d"
           u" left join mperkiraan p on p.Tahun = YEAR(d.Tanggal) and p.Kode_perk = d.Kode_perk"
           u" where d.Jns_jurnal = 'JK' and d.No_bukti = :No and d.Tanggal = :Tgl order by d.Row_id"_s;
}

app::DocumentSaveResult rebuildJournals(db::Connection &connection, RebuildKind kind,
                                        const std::vector<RebuildRow> &rows, const RebuildSettings &settings,
                                        const app::Confirm &confirm, int lockWaitSeconds)
{
    app::DocumentSaveResult result;
    // The empty list and the user's answer are settled before the transaction begins, so no lock
    // is held while the question stands on the screen.
    if (rows.empty()) {
        result.message = u"Tidak Ada Data Yang Di Update, Tekan Display Dahulu ..!"_s;
        return result;
    }
    if (!confirm(u"Yakin Insert atau Update Jurnal ..?"_s)) {
        result.outcome = app::DocumentSaveResult::Declined;
        return result;
    }
    // The lock belongs to this transaction, so it has to be taken after the begin. It also comes
    // before the posted check: otherwise another run could change the journals between the check
    // and the write.
    db::Transaction tx(connection);
    takeRebuildLock(connection, lockWaitSeconds);
    sendRows(connection, kind, rows);
    const QStringList posted = postedAmong(connection, kind, rows, settings);
    // A single posted journal refuses the whole run, not just its own row. This return leaves
    // without reaching the commit.
    if (!posted.isEmpty()) {
        result.outcome = app::DocumentSaveResult::Refused;
        result.message = posted.join(u",\n"_s) + kPostedEnding;
        return result;
    }
    writeRows(connection, kind, rows, settings);
    tx.commit();
    result.outcome = app::DocumentSaveResult::Saved;
    return result;
}

// QJual gets no statement here because its text depends on the kind chosen at display; the other
// two queries keep theirs and only change their bound values.
TFUpdateAutoJurnal::TFUpdateAutoJurnal(QWidget *parent)
    : ui::MdiForm(parent), QJual(app::Dmodul->dbMydac), QJurnal(app::Dmodul->dbMydac, rebuildJournalsSql()),
      QDetil(app::Dmodul->dbMydac, rebuildLinesSql())
{
    setOpenMaximized(true);
    setObjectName(u"FUpdateAutoJurnal"_s);
    setWindowTitle(u"Update Auto Jurnal"_s);

    ui::FieldGrid fields;
    ui::FieldRows rows(this);
    rows.into(fields);
    dbTanggal1 = ui::make<ui::DateEdit>(this, u"dbTanggal1"_s);
    // Enter in either date field runs the display, the second field being wired by onEnter below.
    dbTanggal = rows.add<ui::DateEdit>(u"Tanggal"_s, u"dbTanggal"_s,
                                       {.enter = [this] { btnDisplayClick(); },
                                        .beside = {new QLabel(u"s/d Tanggal"_s, this), dbTanggal1}});
    rows.follow(dbTanggal1);
    keys().onEnter(dbTanggal1, [this] { btnDisplayClick(); });
    dbKasir = rows.add<QComboBox>(u"Kasir"_s, u"dbKasir"_s, {.width = 12});
    dbKasir->setEditable(true);

    auto *kinds = new QGroupBox(u"Jenis Transaksi"_s, this);
    auto *kindRow = new QHBoxLayout(kinds);
    rbJual = new QRadioButton(u"Penjualan Retail"_s, kinds);
    rbJual->setObjectName(u"rbJual"_s);
    rbBeli = new QRadioButton(u"Pembelian"_s, kinds);
    rbBeli->setObjectName(u"rbBeli"_s);
    rbBayarBeli = new QRadioButton(u"Pembayaran Pembelian"_s, kinds);
    rbBayarBeli->setObjectName(u"rbBayarBeli"_s);
    // Matches the initial value of m_shownKind and the last case of chosenKind.
    rbJual->setChecked(true);
    for (QRadioButton *b : {rbJual, rbBeli, rbBayarBeli})
        kindRow->addWidget(b);
    rows.follow({rbJual, rbBeli, rbBayarBeli});

    btnDisplay = ui::button(this, u"Display"_s, u"btnDisplay"_s, [this] { btnDisplayClick(); });
    btnFilter = ui::button(this, u"Filter"_s, u"btnFilter"_s, [this] { ui::GridFilterDialog::run(GJual, this); });
    btnSimpan = ui::button(this, u"F9 - &Simpan"_s, u"btnSimpan"_s, [this] { btnSimpanClick(); });
    btnKeluar = ui::button(this, u"F10 - &Keluar"_s, u"btnKeluar"_s, [this] { closeForm(); });

    GJual = ui::make<ui::DbGrid>(this, u"GJual"_s);
    GJual->setDataset(&QJual);
    // The field names are the aliases that rebuildSourceSql gives for every kind, so the columns
    // are set once and survive a change of statement.
    GJual->setColumns({{u"TANGGAL"_s, u"TANGGAL"_s, 11, u"dd/mm/yyyy"_s},
                       {u"KASIR"_s, u"KASIR/SUPP"_s, 10},
                       {u"NOTRANS"_s, u"NO. TRANS"_s, 12},
                       {u"NONOTA"_s, u"NO. NOTA"_s, 14},
                       ui::Column(u"BELI"_s, u"BELI"_s, 14, u"#,##0"_s).grouped(u"NILAI"_s),
                       ui::Column(u"JUAL"_s, u"JUAL"_s, 14, u"#,##0"_s).grouped(u"NILAI"_s),
                       ui::Column(u"DISCKON"_s, u"DISCKON"_s, 14, u"#,##0"_s).grouped(u"NILAI"_s)});
    GJurnal = ui::make<ui::DbGrid>(this, u"GJurnal"_s);
    GJurnal->setDataset(&QJurnal);
    GJurnal->setColumns({{u"Tgl_validasi"_s, u"TGL VALIDASI"_s, 11, u"dd/mm/yyyy"_s},
                         {u"No_bukti"_s, u"NO. BUKTI"_s, 14},
                         {u"Sandi_Trans_Id"_s, u"KODE TRANS"_s, 6},
                         {u"Nobukti_Rtl"_s, u"NO. TRANS"_s, 12},
                         {u"Keterangan"_s, u"KETERANGAN"_s, 50}});
    GDetil = ui::make<ui::DbGrid>(this, u"GDetil"_s);
    GDetil->setDataset(&QDetil);
    GDetil->setColumns({{u"Tanggal"_s, u"TGL VALIDASI"_s, 11, u"dd/mm/yyyy"_s},
                        {u"Kode_perk"_s, u"KODE PERK."_s, 10},
                        {u"Nama_perk"_s, u"NAMA PERK."_s, 30},
                        {u"Debet"_s, u"DEBET"_s, 14, u"#,##0"_s},
                        {u"Kredit"_s, u"KREDIT"_s, 14, u"#,##0"_s}});
    GDetil->setFooterSum(u"Debet"_s);
    GDetil->setFooterSum(u"Kredit"_s);
    rows.follow({GJual, GJurnal, GDetil});

    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    top->addLayout(fields.layout());
    top->addWidget(kinds);
    top->addWidget(btnDisplay);
    top->addWidget(btnFilter);
    top->addStretch(1);
    layout->addLayout(top);
    layout->addWidget(GJual, 2);
    auto *journals = new QHBoxLayout;
    journals->addWidget(GJurnal, 1);
    journals->addWidget(GDetil, 1);
    layout->addLayout(journals, 2);
    layout->addLayout(ui::buttonBar({btnSimpan, btnKeluar}));
    keys().bindButtons();
    keys().keepEnter(GJual);
    // A click on a journal reloads its lines, as RefreshDtlGrid reads the current row of GJurnal.
    connect(GJurnal->view(), &QAbstractItemView::clicked, this, ui::guarded([this] { RefreshDtlGrid(); }));
    connect(GJual, &ui::DbGrid::chosen, this, ui::guarded([this] { RefreshDtlGrid(); }));
}

TFUpdateAutoJurnal::~TFUpdateAutoJurnal()
{
    // The queries are members and are destroyed before the base class deletes the child grids.
    // Detaching them first keeps the grids from pointing at datasets that no longer exist.
    GJual->setDataset(nullptr);
    GJurnal->setDataset(nullptr);
    GDetil->setDataset(nullptr);
}

void TFUpdateAutoJurnal::FormShow()
{
    dbTanggal->setValue(app::workDate());
    dbTanggal1->setValue(app::workDate());
    // The settings are kept from here on; a change in the setup table is seen when the form is
    // shown again.
    m_settings = readRebuildSettings(app::Dmodul->dbMydac);
    db::Query users(app::Dmodul->dbMydac, u"select Userid from tuser order by Userid"_s);
    users.open();
    // The blank first entry stands for every cashier and is the one selected at the start, as the
    // first item added to an empty combo box becomes current.
    dbKasir->addItem(QString());
    for (int r = 0; r < users.recordCount(); ++r)
        dbKasir->addItem(users.cell(r, 0).toString());
    dbTanggal1->setFocus();
}

RebuildKind TFUpdateAutoJurnal::chosenKind() const
{
    if (rbBeli->isChecked())
        return RebuildKind::Purchase;
    if (rbBayarBeli->isChecked())
        return RebuildKind::Payment;
    return RebuildKind::Retail;
}

void TFUpdateAutoJurnal::btnDisplayClick()
{
    const RebuildFilter filter{dbTanggal->value(), dbTanggal1->value(), dbKasir->currentText()};
    // A refused range returns before any query is touched, so the earlier list and its kind stay
    // in place and can still be saved.
    const QString refusal = checkRebuildRange(filter);
    if (!refusal.isEmpty()) {
        ui::Dialogs::warning(refusal);
        dbTanggal->setFocus();
        return;
    }
    // Fixed together with the list: if the user switches the radio button afterwards, saving still
    // treats the loaded rows as the kind they were read for.
    m_shownKind = chosenKind();
    QJual.close();
    QJual.setSql(rebuildSourceSql(m_shownKind));
    bindRebuildSource(QJual, m_shownKind, filter);
    QJual.open();
    QJurnal.close();
    QJurnal.bind(u"Kode"_s, m_settings.code(m_shownKind));
    QJurnal.bind(u"Awal"_s, filter.from);
    QJurnal.bind(u"Akhir"_s, filter.to);
    QJurnal.open();
    // Until this is set, btnSimpanClick passes an empty list and rebuildJournals answers that the
    // display has to come first.
    m_displayed = true;
    RefreshDtlGrid();
    GJurnal->setFocus();
}

void TFUpdateAutoJurnal::RefreshDtlGrid()
{
    QDetil.close();
    // Without an open journal list or a current row the index is -1, and the lines are queried
    // with an empty number and an invalid date instead of reading a cell that does not exist.
    const int row = QJurnal.isActive() ? GJurnal->currentRow() : -1;
    QDetil.bind(u"No"_s, row >= 0 ? QJurnal.cell(row, QJurnal.fieldIndex(u"No_bukti"_s)) : QVariant(QString()));
    QDetil.bind(u"Tgl"_s, row >= 0 ? QJurnal.cell(row, QJurnal.fieldIndex(u"Tgl_validasi"_s)) : QVariant(QDate()));
    QDetil.open();
}

void TFUpdateAutoJurnal::btnSimpanClick()
{
    // The rows come from the loaded dataset, not from the date fields, so editing the range after
    // a display does not alter what is written.
    const std::vector<RebuildRow> rows = m_displayed ? rebuildRows(QJual) : std::vector<RebuildRow>{};
    const app::DocumentSaveResult result =
        rebuildJournals(app::Dmodul->dbMydac, m_shownKind, rows, m_settings,
                        [](const QString &q) { return ui::Dialogs::confirm(q); });
    // The user has just said no, so no message follows; the other outcomes short of Saved carry a
    // text to show.
    if (result.outcome == app::DocumentSaveResult::Declined)
        return;
    if (result.outcome != app::DocumentSaveResult::Saved) {
        ui::Dialogs::warning(result.message);
        return;
    }
    // Loads the journals just written. It reads the controls anew, so it shows the range and kind
    // selected now, even if they differ from those saved.
    btnDisplayClick();
}

} // namespace ledger
