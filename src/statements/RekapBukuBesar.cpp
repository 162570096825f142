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

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>

using namespace Qt::StringLiterals;

namespace statements {

namespace {

const output::ReportFilter<TFPrintRekapBukuBesar, GeneralLedgerFilter> &filters()
{
    using W = TFPrintRekapBukuBesar;
    using F = GeneralLedgerFilter;
    static const output::ReportFilter<W, F> d =
        output::ReportFilter<W, F>()
            .choice(u"Kode Perkiraan"_s, u"dbPerk1"_s, &W::dbPerk1, &F::perk1).byData().wide(36)
            .choice(u"s/d"_s, u"dbPerk2"_s, &W::dbPerk2, &F::perk2).byData().wide(36).sameRow()
            .choice(u"Login"_s, u"dbUser"_s, &W::dbUser, &F::user).byData().wide(30);
    return d;
}

} // namespace

output::ReportConditions generalLedgerStatement(const GeneralLedgerFilter &f)
{
    // A line counts when its header is validated on the line's date, as in
    // `tjurnal`; the lines are read by account and date from their own index,
    // which holds the amounts, so a day's sums need no sort.
    output::ReportConditions lines;
    lines.add(u"j.Tanggal BETWEEN :TglAwal AND :TglAkhir"_s, {{u"TglAwal"_s, f.from}, {u"TglAkhir"_s, f.to}});
    lines.add(u"j.Kode_perk BETWEEN :Perk1 AND :Perk2"_s, {{u"Perk1"_s, f.perk1}, {u"Perk2"_s, f.perk2}});
    lines.equalIfGiven(u"m.`User`"_s, u"Login"_s, f.user.trimmed());
    output::ReportConditions c;
    c.values = lines.values;
    // The day's number and description are those of its first line in
    // journal-number order, so that a print repeats itself: the smallest key
    // of number (padded), line number (padded) and kind among the day's
    // lines names it.
    c.sql = u"SELECT b.kode_perk, b.nama_perk, b.dk, IFNULL(b.saldo_kemarin, 0) AS saldo_kemarin, d.tanggal,"
            u" d.debet, d.kredit, d.row_id, d.no_bukti, d.keterangan"
            u" FROM bukubesarawal b LEFT JOIN ("
            u"SELECT g.Kode_perk, g.tanggal, g.debet, g.kredit, CAST(SUBSTRING(g.pertama, 15, 10) AS INT) AS row_id,"
            u" h.No_bukti AS no_bukti, h.Keterangan AS keterangan FROM ("
            u"SELECT STRAIGHT_JOIN j.Kode_perk, j.Tanggal AS tanggal, SUM(j.Debet) AS debet, SUM(j.Kredit) AS kredit,"
            u" MIN(CONCAT(RPAD(j.No_bukti, 14, ' '), LPAD(j.Row_id, 10, '0'), j.Jns_jurnal)) AS pertama"
            u" FROM tjurnal_d j JOIN tjurnal_m m ON m.Tanggal = j.Tanggal AND m.Jns_jurnal = j.Jns_jurnal"
            u" AND m.No_bukti = j.No_bukti AND m.Tgl_validasi = j.Tanggal WHERE TRUE"_s
            + lines.sql
            + u" GROUP BY j.Kode_perk, j.Tanggal) g"
              u" JOIN tjurnal_m h ON h.Jns_jurnal = SUBSTRING(g.pertama, 25) AND h.No_bukti = RTRIM(LEFT(g.pertama, 14))"
              u" AND h.Tgl_validasi = g.tanggal) d ON d.Kode_perk = b.kode_perk"
              u" WHERE b.neraca = 2 AND b.kode_perk BETWEEN :Perk1 AND :Perk2"
              u" ORDER BY b.kode_perk, d.tanggal"_s;
    return c;
}

TFPrintRekapBukuBesar::TFPrintRekapBukuBesar(QWidget *parent)
    : StatementForm(parent, u"FPrintRekapBukuBesar"_s, u"Cetak Buku Besar"_s, u"LapRekapBukuBesar"_s, true,
                    Export::Printed)
{
    setPajakLock(kPajakRefusal);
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
    fillAccounts(dbPerk1, c, workDate().year());
    fillAccounts(dbPerk2, c, workDate().year());
    dbPerk1->setCurrentIndex(0);
    dbPerk2->setCurrentIndex(0);
    fillUsers(dbUser, c);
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
    app::HitungSaldoBukuBesar(f.from.toString(u"yyyy-MM-dd"_s));
    db::Query q(c);
    generalLedgerStatement(f).reopen(q);
    print.loadFrom(q);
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
