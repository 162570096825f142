/*
 * Prepares the printed invoice of a production result and the settings it depends on.
 * registerResultPrint() puts the settings rows in place, open() reads the joined header and lines
 * and fills the labels, and layout() picks the layout and applies the page rule to those rows, so
 * open() has to come first. The print mode read from the settings decides the caption of the print
 * button.
 */
#include "production/ResultPrint.h"

#include "app/MainFields.h"
#include "app/SetupTable.h"
#include "app/Umum.h"
#include "output/PageRule.h"
#include "platform/db/Connection.h"
#include "platform/report/LayoutFile.h"
#include "production/Result.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace production {

namespace {

const QString kKitSale = u"Penjualan Rakitan"_s;
const QString kRowsPerPage = u"JmlBrsCetakGrafik"_s;

} // namespace

void registerResultPrint(db::Connection &connection)
{
    const app::SetupTable setup(connection);
    setup.registerTemplate(890, u"LapInvoiceHasilProd"_s, kResultLayout + u".rtm"_s);
    // An existing row is left alone, so a rows-per-page value changed by the user survives the
    // next call.
    if (!setup.exists(253))
        setup.IsiSetup(253, kKitSale, kRowsPerPage, db::Currency::fromInteger(17), QString(),
                       u"Digunakan Untuk Set Jumlah Baris Cetak Invoce Mode Grafik; Diisi 17 untuk panjang kertas "
                       u"5,5 Inch (Setengah Kertas Letter)"_s,
                       u"Y"_s);
}

QString printMode(db::Connection &connection)
{
    const QString mode = app::SetupTable(connection).text(kKitSale, u"ModeCetak"_s).trimmed();
    // Evens out the case, so " LIHAT " becomes "Lihat" and meets the exact comparisons in
    // printButtonCaption().
    return mode.left(1).toUpper() + mode.mid(1).toLower();
}

QString printButtonCaption(const QString &mode)
{
    if (mode == u"Cetak")
        return u"F8 - &Cetak"_s;
    if (mode == u"Lihat")
        return u"F8 - &Lihat"_s;
    return {};
}

void ResultPrint::open(const QString &number)
{
    // The line's unit under a name of its own: the header has a "satuan" too.
    openRows(u"Select a.*, b.kodebrg, b.disc, b.jml, b.harga, b.itembrg, b.namabrg, b.satuan as SatuanBrg,"
             u" b.Jml*(b.Harga-b.Disc) as Total"
             u" from tr_hasilproduksi_m a join tr_hasilproduksi_d b"
             u" on b.TransProd=a.TransProd and b.NoProduksi=a.NoProduksi"
             u" where a.TransProd=:code and a.NoProduksi=:no order by b.ItemBrg"_s,
             {{u"code"_s, kResultCode}, {u"no"_s, number}});

    addCompanyLabels();
    m_data.setParameter(u"TeleponPerusahaan"_s, app::mainFields().TeleponPerusahaan.left(35));
    // Nilai is a header column repeated on every joined row, so the first row is enough; a result
    // without lines joins to no rows and counts as zero.
    const db::Currency nilai = m_rows.isEmpty() ? db::Currency() : m_rows.field(u"Nilai"_s).asCurrency();
    m_data.setParameter(u"Terbilang"_s, app::Terbilang(nilai.toDouble()) + u"Rupiah"_s);
    const app::SetupTable setup(m_connection);
    // Pads short footers to 121 characters; longer text is not cut.
    m_data.setParameter(u"Footer1"_s, setup.text(u"Set Cetak Invoice"_s, u"KeteranganFooter1"_s).leftJustified(121));
    m_data.setParameter(u"Footer2"_s, setup.text(u"Set Cetak Invoice"_s, u"KeteranganFooter2"_s).leftJustified(121));
}

report::Layout ResultPrint::layout(const QString &programFolder) const
{
    report::Layout layout =
        app::SetupTable(m_connection).templateLayout(programFolder, u"LapInvoiceHasilProd"_s, kResultLayout);
    const int perPage = int(app::SetupTable(m_connection).number(kKitSale, kRowsPerPage).toDouble());
    output::applyPageRule(layout, rows(), perPage);
    return layout;
}

} // namespace production
