/*
 * Prints the journal lines of a date range, optionally of one kind of journal and of the journals
 * that touch one account. The form's boxes are read into a JournalReportFilter,
 * journalReportStatement turns that into SQL with its bound values, and openResults loads the
 * result for print and export. It then totals debit and credit over all loaded lines and sets the
 * heading, balance and signature values. The kind codes tie the parts together: the drop-down, the
 * conditions and the printed caption all work from them.
 */
#include "statements/PrintJurnal.h"

#include "app/Dmodul.h"
#include "app/MainFields.h"
#include "output/ReportFilter.h"
#include "platform/db/Query.h"
#include "platform/report/Format.h"
#include "platform/ui/Clock.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Layout.h"
#include "statements/LedgerCommon.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>

using namespace Qt::StringLiterals;

namespace statements {

namespace {

// Built once and shared: it names the boxes by member pointer, so the same description serves to
// create, place and read those of whichever form is passed.
const output::ReportFilter<TFPrintJurnal, JournalReportFilter> &filters()
{
    using W = TFPrintJurnal;
    using F = JournalReportFilter;
    static const output::ReportFilter<W, F> d =
        output::ReportFilter<W, F>()
            .choice(u"Kategori"_s, u"dbJenis"_s, &W::dbJenis, &F::kind).byData().wide(28)
            .choice(u"Kode Perk"_s, u"dbKodePerk"_s, &W::dbKodePerk, &F::account).byData().wide(36);
    return d;
}

// These four kinds are stored as JU journals and told apart by JenisBukti, so they need another
// condition than the remaining codes.
bool isVoucher(const QString &kind)
{
    return kind == u"BKM" || kind == u"BKK" || kind == u"BBM" || kind == u"BBK";
}

} // namespace

// The order is that of the drop-down. The first entry has an empty code, which adds no condition
// and so means all journals.
const std::vector<JournalKind> &journalKinds()
{
    static const std::vector<JournalKind> kinds{
        {{}, {}},
        {u"JU"_s, u"Jurnal Umum"_s},
        {u"BKM"_s, u"Bukti Kas Masuk"_s},
        {u"BKK"_s, u"Bukti Kas Keluar"_s},
        {u"BBM"_s, u"Bukti Bank Masuk"_s},
        {u"BBK"_s, u"Bukti Bank Keluar"_s},
        {u"JT"_s, u"Penjualan Grosir"_s},
        {u"BT"_s, u"Pembelian"_s},
        {u"RB"_s, u"Retur Pembelian"_s},
        {u"RJ"_s, u"Retur Penjualan Grosir"_s},
        {u"YJ"_s, u"Pembayaran Penjualan Grosir"_s},
        {u"YB"_s, u"Pembayaran Pembelian"_s},
        {u"HP"_s, u"Produksi"_s},
        {u"MG"_s, u"Mutasi Gudang"_s},
    };
    return kinds;
}

// Only JU and the vouchers are printed by name; any other kind prints its bare code, so JT gives
// "JT" and not the name shown in the drop-down.
QString journalKindCaption(const QString &kind)
{
    if (kind.isEmpty())
        return u"Semua Jurnal"_s;
    // The bank payment voucher's caption is the one this report always printed.
    if (kind == u"BBK")
        return u"Bukti Bank Kelar"_s;
    if (kind == u"JU" || isVoucher(kind))
        for (const JournalKind &k : journalKinds())
            if (k.code == kind)
                return k.name;
    return kind;
}

// Collects the conditions first and wraps them in the full statement at the end, so a new
// condition must be added before c.sql is assigned or it would land after ORDER BY. Blank filters
// add nothing; the dates always apply.
output::ReportConditions journalReportStatement(const JournalReportFilter &f)
{
    output::ReportConditions c;
    c.add(u"d.Tanggal BETWEEN :TglAwal AND :TglAkhir"_s, {{u"TglAwal"_s, f.from}, {u"TglAkhir"_s, f.to}});
    // Vouchers also carry JU as Jns_jurnal, so general journals are those whose JenisBukti is
    // empty or NULL. Choosing BKK instead asks for JU with JenisBukti BKK, while JT is looked up
    // in Sandi_Trans_Id.
    if (f.kind == u"JU")
        c.add(u"d.Jns_jurnal = 'JU' AND IFNULL(m.JenisBukti, '') = ''"_s);
    else if (isVoucher(f.kind))
        c.add(u"d.Jns_jurnal = 'JU' AND m.JenisBukti = :Jenis"_s, {{u"Jenis"_s, f.kind}});
    else if (!f.kind.isEmpty())
        c.add(u"m.Sandi_Trans_Id = :Jenis"_s, {{u"Jenis"_s, f.kind}});
    // A journal that touches the account, with all its lines.
    if (!f.account.trimmed().isEmpty())
        c.add(u"EXISTS (SELECT 1 FROM tjurnal_d a WHERE a.Jns_jurnal = d.Jns_jurnal AND a.No_bukti = d.No_bukti"
              u" AND a.Tanggal = d.Tanggal AND a.Kode_perk = :Perk)"_s,
              {{u"Perk"_s, f.account.trimmed()}});
    // The inner join drops a line without a matching header in tjurnal_m. The left join keeps a
    // line whose account is not in its year's chart, with an empty name. WHERE TRUE lets each
    // collected condition follow as a further AND, and Row_id keeps a journal's lines in a fixed
    // order.
    c.sql = u"SELECT d.Tanggal AS tanggal, d.No_bukti AS no_bukti, m.Keterangan AS keterangan,"
            u" d.Kode_perk AS kode_perk, p.Nama_perk AS nama_perk, d.Debet AS debet, d.Kredit AS kredit,"
            u" m.Pst AS pst FROM tjurnal_d d JOIN tjurnal_m m ON m.Jns_jurnal = d.Jns_jurnal"
            u" AND m.No_bukti = d.No_bukti AND m.Tgl_validasi = d.Tanggal"
            u" LEFT JOIN mperkiraan p ON p.Tahun = d.Tahun AND p.Kode_perk = d.Kode_perk WHERE TRUE"_s
            + c.sql + u" ORDER BY d.Tanggal, d.No_bukti, d.Row_id"_s;
    return c;
}

// Judges the totals of the whole listing: two journals that are off by opposite amounts still
// print as balanced.
QString balanceLabel(db::Currency debit, db::Currency credit)
{
    return debit == credit ? u"[ Balance ]"_s : u"[ Tidak Balance ]"_s;
}

TFPrintJurnal::TFPrintJurnal(QWidget *parent)
    : StatementForm(parent, u"FPrintJurnal"_s, u"Cetak Jurnal"_s, u"LapJurnal"_s, true)
{
    setPajakLock(kPajakRefusal);
    // The order matters: create makes the boxes, so dbJenis exists before the kinds are added, and
    // place puts them in the grid that finish lays out.
    filters().create(*this);
    for (const JournalKind &k : journalKinds())
        dbJenis->addItem(k.name, k.code);
    ui::FieldGrid rows;
    filters().place(*this, rows);
    const QString amount = u"#,##0;(#,##0)"_s;
    finish({{u"tanggal"_s, u"TANGGAL"_s, 10, u"dd/mm/yyyy"_s},
            {u"no_bukti"_s, u"NO BUKTI"_s, 14},
            {u"keterangan"_s, u"KETERANGAN"_s, 28},
            {u"kode_perk"_s, u"KODE PERK"_s, 10},
            {u"nama_perk"_s, u"NAMA PERKIRAAN"_s, 24},
            {u"debet"_s, u"DEBET"_s, 14, amount},
            {u"kredit"_s, u"KREDIT"_s, 14, amount},
            {u"pst"_s, u"PST"_s, 4}},
           rows.layout());
}

void TFPrintJurnal::FormShow()
{
    StatementForm::FormShow();
    // The accounts of the current calendar year; each line prints the name
    // its own year's chart gives it.
    fillAccounts(dbKodePerk, app::Dmodul->dbMydac, ui::Clock::today().year(), 6, true);
    // fillAccounts restores an earlier choice, so each showing goes back to the empty first item,
    // which means no account filter.
    dbKodePerk->setCurrentIndex(0);
}

void TFPrintJurnal::openResults()
{
    closeResults(); // a refused build shows nothing of the last one
    // The filter description covers only kind and account; the dates come from the form's own date
    // boxes and must be set before the statement is built.
    JournalReportFilter f = filters().read(*this);
    f.from = dtAwal->value();
    f.to = dtAkhir->value();
    db::Query q(app::Dmodul->dbMydac);
    journalReportStatement(f).reopen(q);
    print.loadFrom(q);
    exported.loadFrom(q);
    // Leaves before the totals and values, so an empty result sets no heading, balance or
    // signature.
    if (print.recordCount() == 0)
        return refuse(u"Tidak ada data ..!"_s);
    db::Currency debit, credit;
    const int d = print.fieldIndex(u"debet"_s), k = print.fieldIndex(u"kredit"_s);
    for (int r = 0; r < print.recordCount(); ++r) {
        // Added up from the loaded rows, so the label speaks of exactly the lines that are
        // printed. With an account chosen these are still whole journals, both sides included.
        debit = debit + db::values::toCurrency(print.cell(r, d));
        credit = credit + db::values::toCurrency(print.cell(r, k));
    }
    const Signatory s = readSignatory(app::Dmodul->dbMydac, SignatoryKind::Jurnal);
    setValue(u"Judul"_s, u"LAPORAN JURNAL"_s);
    setValue(u"Kategori"_s, journalKindCaption(f.kind));
    setValue(u"Balance"_s, balanceLabel(debit, credit));
    setValue(u"AlamatPerusahaan"_s, app::mainFields().AlamatPerusahaan);
    setValue(u"TeleponPerusahaan"_s, app::mainFields().TeleponPerusahaan);
    // Dated with the work date, not with the end of the reported range.
    setValue(u"KotaTdtgn"_s, s.kota + u", "_s + report::formatValue(workDate(), u"dd-mmmm-yyyy"_s));
    setValue(u"JabatanTdtgn"_s, s.jabatan);
    setValue(u"NamaTdtgn"_s, s.nama);
}

QString TFPrintJurnal::periodText(const QDate &from, const QDate &to) const
{
    return ledgerPeriodText(from, to);
}

} // namespace statements
