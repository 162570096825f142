#include "wholesale/EFaktur.h"

#include "output/ReportForm.h"
#include "platform/Error.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/print/Windows1252.h"

#include <QFile>
#include <QSaveFile>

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
    for (int i = 13; i <= 20; ++i)
        f << u"0"_s;
    return f.join(u';');
}

QString efakturOfRecord(const EFakturLine &line)
{
    QStringList f;
    f << u"OF"_s << efakturText(line.kodeBrg) << efakturText(line.namaBrg) << efakturNumber(line.harga)
      << efakturNumber(line.jml) << efakturNumber(line.total) << u"0"_s << efakturNumber(line.dpp)
      << efakturNumber(line.ppn);
    for (int i = 10; i <= 20; ++i)
        f << u"0"_s;
    return f.join(u';');
}

QString efakturFileName(const QDate &from, const QDate &to)
{
    static const char *const months[] = {"Januari", "Februari", "Maret",     "April",   "Mei",      "Juni",
                                         "Juli",    "Agustus",  "September", "Oktober", "November", "Desember"};
    const auto text = [](const QDate &d) {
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
output::ReportConditions invoiceStatement(const EFakturFilter &f)
{
    output::ReportConditions c = output::periodConditions(output::PeriodRule::Open, u"m.TglJual"_s, f.tgl1, f.tgl2);
    c.likeOrBetween(u"m.NoJual"_s, u"Nomor"_s, f.nomer1, f.nomer2);
    c.likeOrBetween(u"m.KodeCust"_s, u"Cust"_s, f.customer1, f.customer2);
    c.sql = u"SELECT m.TransJual, m.NoJual, m.TglJual, m.NoFPajak, IFNULL(m.PPN, 0) Tarif, c.NPWP, c.NPWPNama,"
            " c.NPWPAlamat, c.Email NIK, TRIM(c.Fax) NamaPemilik, TRIM(c.webpage) AlamatPemilik,"
            " ROUND(IFNULL(m.Nilai, 0) / (1 + m.PPN / 100)) JumlahDpp,"
            " IFNULL(m.Nilai, 0) - ROUND(IFNULL(m.Nilai, 0) / (1 + m.PPN / 100)) JumlahPpn"
            " FROM tr_jual_m m JOIN tm_customer c ON c.KodeCust = m.KodeCust"
            " WHERE (m.TglBatal IS NULL OR m.TglBatal < '1900-01-01')"
            " AND IFNULL(m.PPN, 0) <> 0 AND IFNULL(m.IsTransPPN, '') <> 'Tidak'"_s
        + c.sql + u" ORDER BY m.TglJual, m.NoJual FOR UPDATE"_s;
    return c;
}

const QString kLines =
    u"SELECT KodeBrg, NamaBrg, Harga, Jml, ROUND(Harga * Jml, 4) Total,"
    " ROUND(Harga * Jml / (1 + CAST(:Tarif AS DECIMAL(19,4)) / 100)) Dpp, ROUND(Harga * Jml, 4) - ROUND(Harga * Jml / (1 + CAST(:Tarif AS DECIMAL(19,4)) / 100)) Ppn"
    " FROM tr_jual_d WHERE TransJual = :TransJual AND NoJual = :NoJual ORDER BY ItemJual"_s;

} // namespace

EFakturResult writeEFaktur(db::Connection &connection, const EFakturFilter &filter, const QString &path)
{
    EFakturResult result;
    db::Transaction transaction(connection);
    const output::ReportConditions s = invoiceStatement(filter);
    db::Query invoices(connection, s.sql);
    s.bindTo(invoices);
    invoices.open();
    db::Query lines(connection, kLines);
    db::Query draw(connection, u"SELECT GenNoFaktur() NoFaktur"_s);
    db::Query store(connection, u"UPDATE tr_jual_m SET NoFPajak = :No, TglFPajak = :Tgl"
                                " WHERE TransJual = :TransJual AND NoJual = :NoJual"_s);

    QStringList text = efakturHeadings();
    for (invoices.first(); !invoices.eof(); invoices.next()) {
        EFakturInvoice inv;
        inv.noJual = invoices.field(u"NoJual"_s).asString();
        inv.tglJual = invoices.field(u"TglJual"_s).asDate();
        inv.npwp = invoices.field(u"NPWP"_s).asString();
        inv.npwpNama = invoices.field(u"NPWPNama"_s).asString();
        inv.npwpAlamat = invoices.field(u"NPWPAlamat"_s).asString();
        inv.nik = invoices.field(u"NIK"_s).asString();
        inv.namaPemilik = invoices.field(u"NamaPemilik"_s).asString();
        inv.alamatPemilik = invoices.field(u"AlamatPemilik"_s).asString();
        inv.dpp = invoices.field(u"JumlahDpp"_s).asCurrency();
        inv.ppn = invoices.field(u"JumlahPpn"_s).asCurrency();
        const QString transJual = invoices.field(u"TransJual"_s).asString();

        QString number = invoices.field(u"NoFPajak"_s).asString().trimmed();
        if (number.isEmpty()) {
            draw.close();
            draw.open();
            number = draw.isEmpty() ? QString() : draw.field(u"NoFaktur"_s).asString().trimmed();
            if (number.isEmpty())
                return result; // used up: the transaction gives every number back
            store.bind(u"No"_s, number);
            store.bind(u"Tgl"_s, inv.tglJual);
            store.bind(u"TransJual"_s, transJual);
            store.bind(u"NoJual"_s, inv.noJual);
            store.exec();
        }
        text << efakturFkRecord(inv, number);

        lines.close();
        lines.bind(u"Tarif"_s, invoices.field(u"Tarif"_s).value());
        lines.bind(u"TransJual"_s, transJual);
        lines.bind(u"NoJual"_s, inv.noJual);
        lines.open();
        for (lines.first(); !lines.eof(); lines.next()) {
            EFakturLine line;
            line.kodeBrg = lines.field(u"KodeBrg"_s).asString();
            line.namaBrg = lines.field(u"NamaBrg"_s).asString();
            line.harga = lines.field(u"Harga"_s).asCurrency();
            line.jml = lines.field(u"Jml"_s).asCurrency();
            line.total = lines.field(u"Total"_s).asCurrency();
            line.dpp = lines.field(u"Dpp"_s).asCurrency();
            line.ppn = lines.field(u"Ppn"_s).asCurrency();
            text << efakturOfRecord(line);
        }
        ++result.invoices;
    }

    QByteArray bytes;
    for (const QString &line : std::as_const(text))
        bytes += print::toWindows1252(line) + "\r\n";
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw platform::Error(u"Faktur CSV tidak dapat ditulis ke "_s + path + u" ..!"_s);
    try {
        transaction.commit();
    } catch (...) {
        QFile::remove(path);
        throw;
    }
    result.written = true;
    return result;
}

} // namespace wholesale
