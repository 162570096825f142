#include "statements/RekapBukuBesar.h"

#include "app/Dmodul.h"
#include "app/MainFields.h"
#include "app/Umum.h"
#include "output/ReportFilter.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/report/Format.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Layout.h"
#include "statements/LedgerCommon.h"
#include "statements/LedgerFilters.h"
#include "statements/LedgerRows.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace statements {

namespace {

// The general ledger filters by the accounts and the login alone.
const output::ReportFilter<TFPrintRekapBukuBesar, GeneralLedgerFilter> &filters()
{
    static const auto d = ledgerFilters<TFPrintRekapBukuBesar, GeneralLedgerFilter>();
    return d;
}

} // namespace

void readGeneralLedger(db::Connection &connection, const GeneralLedgerFilter &f, LedgerRows &into)
{
    // A line counts when its header is validated on the line's date, as in
    // `tjurnal`. The lines are read from their account index, (account,
    // date), which holds the amounts, so the days come summed in the
    // print's order with no sort and no work table; each header is read by
    // its key. The day's number and description are those of its first line
    // in journal-number order, so that a print repeats itself: the smallest
    // key of number (padded), line number (padded) and kind among the day's
    // lines, followed by "+" and the description ("-" when it has none).
    output::ReportConditions days;
    days.add(u"j.Tanggal BETWEEN :TglAwal AND :TglAkhir"_s, {{u"TglAwal"_s, f.from}, {u"TglAkhir"_s, f.to}});
    days.add(u"j.Kode_perk BETWEEN :Perk1 AND :Perk2"_s, {{u"Perk1"_s, f.perk1}, {u"Perk2"_s, f.perk2}});
    days.equalIfGiven(u"m.`User`"_s, u"Login"_s, f.user.trimmed());
    days.sql = u"SELECT STRAIGHT_JOIN j.Kode_perk, j.Tanggal AS tanggal, SUM(j.Debet) AS debet, SUM(j.Kredit) AS kredit,"
               u" MIN(CONCAT(RPAD(m.No_bukti, 14, ' '), LPAD(j.Row_id, 10, '0'), RPAD(m.Jns_jurnal, 10, ' '),"
               u" IF(m.Keterangan IS NULL, '-', '+'), IFNULL(m.Keterangan, ''))) AS pertama"
               u" FROM tjurnal_d j FORCE INDEX (ix_tjurnal_d_perk_tanggal) JOIN tjurnal_m m ON m.Tanggal = j.Tanggal"
               u" AND m.Jns_jurnal = j.Jns_jurnal AND m.No_bukti = j.No_bukti AND m.Tgl_validasi = j.Tanggal WHERE TRUE"_s
               + days.sql + u" GROUP BY j.Kode_perk, j.Tanggal ORDER BY j.Kode_perk, j.Tanggal"_s;

    auto accountRows = readLedgerAccounts(connection, f.perk1, f.perk2);
    auto dayRows = std::make_unique<db::Query>(connection);
    days.reopen(*dayRows);

    using C = LedgerRows::Column;
    // A part of the day's first-line key: `from` and `length` count
    // characters; read from the bytes where the padded start is plain ASCII
    // (a number and kind in other letters go through a string). Null for
    // an account without days.
    const auto first = [&into](int row, qsizetype from, qsizetype length) -> QString {
        const int day = into.rowOf(row);
        if (day < 0)
            return {};
        const QByteArrayView key = into.rows().raw(day, 4);
        constexpr qsizetype kPadded = 35;
        if (key.size() >= kPadded && std::all_of(key.begin(), key.begin() + kPadded, [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
            return QString::fromUtf8(length < 0 ? key.sliced(from) : key.sliced(from, length));
        return into.rows().cell(day, 4).toString().mid(from, length);
    };
    into.load(std::move(accountRows), std::move(dayRows), true,
              {{u"kode_perk"_s, C::From::Account, 0},
               {u"nama_perk"_s, C::From::Account, 1},
               {u"dk"_s, C::From::Account, 2},
               {u"saldo_kemarin"_s, C::From::Account, 3},
               {u"tanggal"_s, C::From::Row, 1},
               {u"debet"_s, C::From::Row, 2},
               {u"kredit"_s, C::From::Row, 3},
               {u"row_id"_s, C::From::Own, 0, db::FieldType::Integer,
                [first](int row) {
                    const QString n = first(row, 14, 10);
                    return n.isNull() ? QVariant() : QVariant(n.toLongLong());
                }},
               {u"no_bukti"_s, C::From::Own, 0, db::FieldType::String,
                [first](int row) {
                    const QString n = first(row, 0, 14);
                    qsizetype end = n.size();
                    while (end > 0 && n.at(end - 1) == u' ')
                        --end;
                    return n.isNull() ? QVariant() : QVariant(n.left(end));
                }},
               {u"keterangan"_s, C::From::Own, 0, db::FieldType::String, [first](int row) {
                    const QString text = first(row, 34, -1);
                    return text.startsWith(u'+') ? QVariant(text.mid(1)) : QVariant();
                }}});
}

TFPrintRekapBukuBesar::TFPrintRekapBukuBesar(QWidget *parent)
    : StatementForm(parent, u"FPrintRekapBukuBesar"_s, u"Cetak Buku Besar"_s, u"LapRekapBukuBesar"_s, true,
                    Export::Printed)
{
    setPajakLock(kPajakRefusal);
    btnCetak->setText(u"F8  - &Cetak"_s); // two blanks, as this window always had
    filters().create(*this);
    ui::FieldGrid rows;
    filters().place(*this, rows);
    finish({{u"kode_perk"_s, u"KODE PERK."_s, 10},
            {u"nama_perk"_s, u"NAMA PERKIRAAN"_s, 28},
            {u"tanggal"_s, u"TANGGAL"_s, 10, u"dd/mm/yyyy"_s},
            {u"no_bukti"_s, u"NO BUKTI"_s, 14},
            {u"keterangan"_s, u"KETERANGAN"_s, 30},
            {u"debet"_s, u"DEBET"_s, 16, u"#,##0.00;(#,##0.00)"_s},
            {u"kredit"_s, u"KREDIT"_s, 16, u"#,##0.00;(#,##0.00)"_s}},
           rows.layout());
}

void TFPrintRekapBukuBesar::FormShow()
{
    StatementForm::FormShow();
    db::Connection &c = app::Dmodul->dbMydac;
    fillLedgerBoxes(dbPerk1, dbPerk2, dbUser, c, workDate().year());
}

void TFPrintRekapBukuBesar::openResults()
{
    closeResults(); // a refused build shows nothing of the last one
    GeneralLedgerFilter f = filters().read(*this);
    f.from = dtAwal->value();
    f.to = dtAkhir->value();
    const QString refusal = ledgerRangeRefusal(f.perk1, f.perk2, f.from, f.to);
    if (!refusal.isEmpty())
        return refuse(refusal);

    // The opening balances are filled and read in one transaction: another
    // user's refill of the shared work table waits for this one.
    db::Connection &c = app::Dmodul->dbMydac;
    db::Transaction tx(c);
    app::HitungSaldoBukuBesar(f.from.toString(u"yyyy-MM-dd"_s), f.perk1, f.perk2);
    LedgerRows rows;
    readGeneralLedger(c, f, rows);
    print.loadFrom(rows);
    tx.commit();
    if (print.recordCount() == 0)
        return refuse(u"Tidak ada data ..!"_s);

    const Signatory s = readSignatory(c, SignatoryKind::BukuBesar);
    setValue(u"Judul"_s, u"BUKU BESAR"_s);
    setValue(u"AlamatPerusahaan"_s, app::mainFields().AlamatPerusahaan);
    setValue(u"TeleponPerusahaan"_s, app::mainFields().TeleponPerusahaan);
    setValue(u"KotaTdtgn"_s, s.kota + u", "_s + report::formatValue(f.to, u"dd-mmmm-yyyy"_s));
    setValue(u"JabatanTdtgn"_s, s.jabatan);
    setValue(u"NamaTdtgn"_s, s.nama);
}

QString TFPrintRekapBukuBesar::periodText(const QDate &from, const QDate &to) const
{
    return ledgerPeriodText(from, to);
}

} // namespace statements
