/*
 * Turns the VAT invoices of a filter into the lines of a tax import file and gives tax numbers to
 * those that lack one. writeEFaktur drives it: inside one transaction it reads and locks the
 * invoices, draws the numbers through a temporary table, reads the invoice lines and walks both
 * reads side by side, sharing each invoice's amounts over its lines. The three statements use the
 * same joins and conditions, and both reads are sorted alike; the walk depends on that.
 */
#include "wholesale/EFaktur.h"

#include "output/ReportForm.h"
#include "platform/Error.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/db/Transaction.h"
#include "platform/print/Windows1252.h"

#include <QFile>
#include <QHash>
#include <QSaveFile>

#include <optional>

using namespace Qt::StringLiterals;

namespace wholesale {

QString efakturNumber(db::Currency value)
{
    return value.toSql();
}

QString efakturText(const QString &value)
{
    QString text = value;
    text.replace(u';', u',');
    // CR LF goes first, so that the pair becomes one blank and not two.
    text.replace(u"\r\n"_s, u" "_s);
    text.replace(u'\r', u' ');
    text.replace(u'\n', u' ');
    return text;
}

QStringList efakturHeadings()
{
    return {
        u"FK;JENIS_TRANSAKSI;FG_PENGGANTI;NOMOR_FAKTUR;MASA_PAJAK;TAHUN_PAJAK;TANGGAL_FAKTUR;NPWP;NAMA;"
        "ALAMAT_LENGKAP;JUMLAH_DPP;JUMLAH_PPN;JUMLAH_PPNBM;ID_KETERANGAN_TAMBAHAN;FG_UANG_MUKA;UANG_MUKA_DPP;"
        "UANG_MUKA_PPN;UANG_MUKA_PPNBM;REFERENSI;KODE_DOKUMEN_PENDUKUNG"_s,
        u";;;;;;;;;;;;;;;;;;;"_s,
        u"LT;NPWP;NAMA;JALAN;BLOK;NOMOR;RT;RW;KECAMATAN;KELURAHAN;KABUPATEN;PROPINSI;KODE_POS;NOMOR_TELEPON;;;;;;"_s,
        u"OF;KODE_OBJEK;NAMA;HARGA_SATUAN;JUMLAH_BARANG;HARGA_TOTAL;DISKON;DPP;PPN;TARIF_PPNBM;PPNBM;;;;;;;;;"_s,
    };
}

QString efakturFkRecord(const EFakturInvoice &invoice, const QString &taxNumber)
{
    // A blank NPWP switches all three buyer fields to the owner's data: NIK 123 and owner TOKO
    // give the name 123#NIK#NAMA#TOKO.
    const bool withNpwp = !invoice.npwp.trimmed().isEmpty();
    QStringList f;
    f << u"FK"_s << u"01"_s << u"0"_s << efakturText(taxNumber) << QString::number(invoice.tglJual.month())
      << QString::number(invoice.tglJual.year()) << invoice.tglJual.toString(u"dd/MM/yyyy"_s);
    if (withNpwp)
        f << efakturText(invoice.npwp) << efakturText(invoice.npwpNama) << efakturText(invoice.npwpAlamat);
    else
        f << u"000000000000000"_s
          << efakturText(invoice.nik + u"#NIK#NAMA#"_s + invoice.namaPemilik.trimmed())
          << efakturText(invoice.alamatPemilik.trimmed());
    f << efakturNumber(invoice.dpp) << efakturNumber(invoice.ppn);
    // Seven leading fields, three for the buyer and two amounts make 12; fields 13 to 20 are
    // filled up with 0.
    for (int i = 13; i <= 20; ++i)
        f << u"0"_s;
    return f.join(u';');
}

QString efakturOfRecord(const EFakturLine &line)
{
    QStringList f;
    f << u"OF"_s << efakturText(line.kodeBrg) << efakturText(line.namaBrg) << efakturNumber(line.harga)
      << efakturNumber(line.jml) << efakturNumber(line.total) << efakturNumber(line.diskon)
      << efakturNumber(line.dpp) << efakturNumber(line.ppn);
    for (int i = 10; i <= 20; ++i)
        f << u"0"_s;
    return f.join(u';');
}

// Rounds running totals instead of single shares, so rounding errors do not pile up. An amount of
// 100 over the weights 1, 1, 1 has the rounded totals 33 and 67, which gives the shares 33, 34 and
// 33.
std::vector<db::Currency> efakturShares(db::Currency amount, const std::vector<db::Currency> &weights)
{
    std::vector<db::Currency> shares(weights.size());
    if (weights.empty())
        return shares;
    __int128 whole = 0;
    for (const db::Currency &w : weights)
        whole += w.raw();
    // Weights that cancel out, such as 5 and -5, count as no weights too; each line then weighs 1,
    // which also avoids a division by zero.
    const bool even = whole == 0;
    if (even)
        whole = __int128(weights.size());
    constexpr std::int64_t unit = db::Currency::Scale;
    // The share up to a line is the rounded part of the amount that the
    // weights up to it stand for; the differences are the shares.
    const auto rounded = [&](__int128 upTo) {
        __int128 num = __int128(amount.raw()) * upTo;
        __int128 den = whole * unit;
        // A negative sum of weights flips both signs, because the half test below needs a positive
        // denominator.
        if (den < 0) {
            num = -num;
            den = -den;
        }
        __int128 q = num / den;
        const __int128 r = num % den;
        if (2 * (r < 0 ? -r : r) >= den) // half away from zero, as SQL's ROUND
            q += num < 0 ? -1 : 1;
        return std::int64_t(q) * unit;
    };
    __int128 upTo = 0;
    std::int64_t before = 0;
    for (size_t i = 0; i + 1 < weights.size(); ++i) {
        upTo += even ? 1 : weights[i].raw();
        const std::int64_t now = rounded(upTo);
        shares[i] = db::Currency::fromRaw(now - before);
        before = now;
    }
    // With a single line the loop does not run and that line gets the whole amount.
    shares.back() = db::Currency::fromRaw(amount.raw() - before);
    return shares;
}

// The order matters: DPP is shared by netto first, because VAT is shared by the resulting DPP.
// With DPP 100, VAT 11 and lines of netto 60 and 40, DPP becomes 60 and 40, and VAT 7 and 4.
void efakturShareOut(const EFakturInvoice &invoice, std::vector<EFakturLine> &lines)
{
    std::vector<db::Currency> weights;
    weights.reserve(lines.size());
    for (const EFakturLine &l : lines)
        weights.push_back(l.netto);
    const std::vector<db::Currency> dpp = efakturShares(invoice.dpp, weights);
    const std::vector<db::Currency> ppn = efakturShares(invoice.ppn, dpp);
    for (size_t i = 0; i < lines.size(); ++i) {
        lines[i].dpp = dpp[i];
        lines[i].ppn = ppn[i];
        lines[i].diskon = lines[i].total - dpp[i];
    }
}

QString efakturFileName(const QDate &from, const QDate &to)
{
    static const char *const months[] = {"Januari", "Februari", "Maret",     "April",   "Mei",      "Juni",
                                         "Juli",    "Agustus",  "September", "Oktober", "November", "Desember"};
    const auto text = [](const QDate &d) {
        // An invalid date has month 0, which would index before the table; its text stays empty
        // instead.
        if (!d.isValid())
            return QString();
        return u"%1 %2 %3"_s.arg(d.day(), 2, 10, QChar(u'0'))
            .arg(QString::fromLatin1(months[d.month() - 1]))
            .arg(d.year());
    };
    return u"Faktur "_s + text(from) + u" - "_s + text(to);
}

namespace {

// The invoices a run exports, oldest first; Dpp/Ppn by the invoice's own rate.
const QString kInvoices = u" FROM tr_jual_m m JOIN tm_customer c ON c.KodeCust = m.KodeCust"_s;
// Opens the WHERE clause, so the filter's conditions, which continue it, have to be appended after
// it. A TglBatal before 1900 counts as not cancelled, and an invoice with a NULL IsTransPPN stays
// in.
const QString kExported = u" WHERE (m.TglBatal IS NULL OR m.TglBatal < '1900-01-01')"
                          " AND IFNULL(m.PPN, 0) <> 0 AND IFNULL(m.IsTransPPN, '') <> 'Tidak'"_s;

output::ReportConditions conditions(const EFakturFilter &f)
{
    output::ReportConditions c = output::periodConditions(output::PeriodRule::Open, u"m.TglJual"_s, f.tgl1, f.tgl2);
    c.likeOrBetween(u"m.NoJual"_s, u"Nomor"_s, f.nomer1, f.nomer2);
    c.likeOrBetween(u"m.KodeCust"_s, u"Cust"_s, f.customer1, f.customer2);
    return c;
}

output::ReportConditions invoiceStatement(const EFakturFilter &f)
{
    output::ReportConditions c = conditions(f);
    // Nilai includes VAT. DPP is rounded to whole rupiah and VAT is the rest, so both add up to
    // Nilai again: 100,000 at 11 percent gives 90,090 and 9,910. The customer's Email, Fax and
    // webpage columns supply the NIK, owner name and owner address. FOR UPDATE keeps the rows
    // locked until the transaction ends, so their numbers cannot change between this read and the
    // draw.
    c.sql = u"SELECT m.TransJual, m.NoJual, m.TglJual, m.NoFPajak, c.NPWP, c.NPWPNama,"
            " c.NPWPAlamat, c.Email NIK, TRIM(c.Fax) NamaPemilik, TRIM(c.webpage) AlamatPemilik,"
            " ROUND(IFNULL(m.Nilai, 0) / (1 + m.PPN / 100)) JumlahDpp,"
            " IFNULL(m.Nilai, 0) - ROUND(IFNULL(m.Nilai, 0) / (1 + m.PPN / 100)) JumlahPpn"_s
        + kInvoices + kExported + c.sql + u" ORDER BY m.TglJual, m.NoJual, m.TransJual FOR UPDATE"_s;
    return c;
}

// The lines of those invoices in the same order, read at once. The line
// prices are before VAT; the discount is an amount per unit.
output::ReportConditions lineStatement(const EFakturFilter &f)
{
    output::ReportConditions c = conditions(f);
    // Price 1,000, quantity 3 and discount 100 give Total 3,000 and Netto 2,700. The first three
    // sort keys repeat those of invoiceStatement and may only change together with them.
    c.sql = u"SELECT d.TransJual, d.NoJual, d.KodeBrg, d.NamaBrg, IFNULL(d.Harga, 0) Harga, IFNULL(d.Jml, 0) Jml,"
            " ROUND(IFNULL(d.Harga, 0) * IFNULL(d.Jml, 0), 4) Total,"
            " ROUND(IFNULL(d.Jml, 0) * (IFNULL(d.Harga, 0) - IFNULL(d.Disc, 0)), 4) Netto"_s
        + kInvoices + u" JOIN tr_jual_d d ON d.TransJual = m.TransJual AND d.NoJual = m.NoJual"_s + kExported + c.sql
        + u" ORDER BY m.TglJual, m.NoJual, m.TransJual, d.ItemJual"_s;
    return c;
}

// The invoices of the run that have no tax number yet, in the run's order
// (Giliran), for GenNoFakturBanyak.
output::ReportConditions unnumberedStatement(const EFakturFilter &f)
{
    output::ReportConditions c = conditions(f);
    c.sql = u"INSERT INTO tmp_efaktur (Giliran, TransJual, NoJual, TglJual)"
            " SELECT ROW_NUMBER() OVER (ORDER BY m.TglJual, m.NoJual, m.TransJual), m.TransJual, m.NoJual, m.TglJual"_s
        + kInvoices + kExported + c.sql + u" AND TRIM(IFNULL(m.NoFPajak, '')) = ''"_s;
    return c;
}

// Draws the numbers of every invoice of the run without one at once and
// stores them; the numbers by invoice (TransJual + "/" + NoJual), or none
// when the ranges ran out.
std::optional<QHash<QString, QString>> drawNumbers(db::Connection &connection, const EFakturFilter &filter)
{
    // OR REPLACE clears a table that a failed earlier run left on this connection. Because the
    // table is temporary, creating or dropping it does not commit the open transaction.
    connection.exec(u"CREATE OR REPLACE TEMPORARY TABLE tmp_efaktur (Giliran BIGINT NOT NULL PRIMARY KEY,"
                    " TransJual VARCHAR(2) NOT NULL, NoJual VARCHAR(11) NOT NULL, TglJual DATETIME NULL,"
                    " NoFPajak VARCHAR(20) NULL, KEY (TransJual, NoJual)) ENGINE = MEMORY"_s);
    const output::ReportConditions u = unnumberedStatement(filter);
    db::Query fill(connection, u.sql);
    u.bindTo(fill);
    fill.exec();
    db::Query draw(connection, u"CALL GenNoFakturBanyak()"_s);
    draw.open();
    const bool enough = !draw.isEmpty() && draw.field(u"Cukup"_s).asInteger() == 1;
    draw.close();
    std::optional<QHash<QString, QString>> numbers;
    if (enough) {
        // Set even if the table is empty, so the caller can tell no numbers needed from no numbers
        // left.
        numbers.emplace();
        db::Query drawn(connection, u"SELECT TransJual, NoJual, NoFPajak FROM tmp_efaktur"_s);
        drawn.open();
        // The key has to be built the same way as writeEFaktur builds it for its lookup.
        for (drawn.first(); !drawn.eof(); drawn.next())
            numbers->insert(drawn.field(0).asString() + u'/' + drawn.field(1).asString(),
                            drawn.field(2).asString().trimmed());
    }
    connection.exec(u"DROP TEMPORARY TABLE IF EXISTS tmp_efaktur"_s);
    return numbers;
}

} // namespace

namespace {

// An invoice and its lines as the export's two reads give them.
const db::Mapping<EFakturInvoice> &invoiceRead()
{
    // The names are the column aliases of invoiceStatement. TransJual and NoFPajak are not mapped;
    // writeEFaktur reads them from the query itself.
    static const db::Mapping<EFakturInvoice> m({
        {u"NoJual"_s, &EFakturInvoice::noJual},
        {u"TglJual"_s, &EFakturInvoice::tglJual},
        {u"NPWP"_s, &EFakturInvoice::npwp},
        {u"NPWPNama"_s, &EFakturInvoice::npwpNama},
        {u"NPWPAlamat"_s, &EFakturInvoice::npwpAlamat},
        {u"NIK"_s, &EFakturInvoice::nik},
        {u"NamaPemilik"_s, &EFakturInvoice::namaPemilik},
        {u"AlamatPemilik"_s, &EFakturInvoice::alamatPemilik},
        {u"JumlahDpp"_s, &EFakturInvoice::dpp},
        {u"JumlahPpn"_s, &EFakturInvoice::ppn},
    });
    return m;
}

const db::Mapping<EFakturLine> &lineRead()
{
    // diskon, dpp and ppn have no column; efakturShareOut fills them in after the read.
    static const db::Mapping<EFakturLine> m({
        {u"KodeBrg"_s, &EFakturLine::kodeBrg},
        {u"NamaBrg"_s, &EFakturLine::namaBrg},
        {u"Harga"_s, &EFakturLine::harga},
        {u"Jml"_s, &EFakturLine::jml},
        {u"Total"_s, &EFakturLine::total},
        {u"Netto"_s, &EFakturLine::netto},
    });
    return m;
}

} // namespace

EFakturResult writeEFaktur(db::Connection &connection, const EFakturFilter &filter, const QString &path,
                           const ui::ProgressStep &progress)
{
    EFakturResult result;
    db::Transaction transaction(connection);
    const output::ReportConditions s = invoiceStatement(filter);
    db::Query invoices(connection, s.sql);
    s.bindTo(invoices);
    invoices.open();
    // The stages: the numbers, the lines, a step per 500 records, the file.
    constexpr int kPerStep = 500;
    // For 1,200 invoices the total is 6: steps 0 to 2 for the reads and the numbers, 3 and 4 after
    // 500 and 1,000 invoices, 5 before the file and 6 at the end.
    const qint64 total = 4 + invoices.recordCount() / kPerStep;
    // A stop, like numbers used up, returns before the commit: the
    // transaction gives every number back and no file is written.
    const auto goOn = [&](qint64 done) {
        result.cancelled = progress && !progress(done, total);
        return !result.cancelled;
    };
    if (!goOn(0))
        return result;
    const std::optional<QHash<QString, QString>> drawn = drawNumbers(connection, filter);
    // If the numbers ran out, `cancelled` is still false; with `written` also false, that is how
    // the caller knows this case.
    if (!drawn || !goOn(1))
        return result;
    const output::ReportConditions ls = lineStatement(filter);
    db::Query lines(connection, ls.sql);
    ls.bindTo(lines);
    lines.open();
    lines.first();
    if (!goOn(2))
        return result;

    QStringList text = efakturHeadings();
    for (invoices.first(); !invoices.eof(); invoices.next()) {
        const EFakturInvoice inv = invoiceRead().read(invoices);
        const QString transJual = invoices.field(u"TransJual"_s).asString();
        // A freshly drawn number wins; an invoice not in the map keeps the number read with it.
        const QString number =
            drawn->value(transJual + u'/' + inv.noJual, invoices.field(u"NoFPajak"_s).asString().trimmed());
        text << efakturFkRecord(inv, number);

        std::vector<EFakturLine> items;
        // Takes lines while they belong to this invoice and leaves the cursor on the next one's
        // first line. A line whose invoice is not in the other read would hold the cursor for the
        // rest of the run.
        for (; !lines.eof() && lines.field(u"NoJual"_s).asString() == inv.noJual
               && lines.field(u"TransJual"_s).asString() == transJual;
             lines.next()) {
            items.push_back(lineRead().read(lines));
        }
        efakturShareOut(inv, items);
        for (const EFakturLine &line : items)
            text << efakturOfRecord(line);
        if (++result.invoices % kPerStep == 0 && !goOn(2 + result.invoices / kPerStep))
            return result;
    }
    if (!goOn(total - 1))
        return result;

    QByteArray bytes;
    for (const QString &line : std::as_const(text))
        bytes += print::toWindows1252(line) + "\r\n";
    // QSaveFile puts the file in place only at its own commit, so a failed write leaves a file
    // already at `path` as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw platform::Error(u"Faktur CSV tidak dapat ditulis ke "_s + path + u" ..!"_s);
    // The numbers in the file are stored only by this commit; if it fails they are rolled back and
    // the file must not remain.
    try {
        transaction.commit();
    } catch (...) {
        QFile::remove(path);
        throw;
    }
    result.written = true;
    if (progress)
        progress(total, total);
    return result;
}

} // namespace wholesale
