/*
 * Fills the print data of one stored kit sale. The joined header and line rows are opened first,
 * and the parameters for the company, the amount in words, the payments, the address and the
 * footers are then worked out from them and from the settings. layout() applies the page rule to
 * rows(), so open() has to run before it.
 */
#include "kits/KitInvoice.h"

#include "app/Dmodul.h"
#include "app/MainFields.h"
#include "app/SetupTable.h"
#include "app/Umum.h"
#include "output/PageRule.h"
#include "platform/db/Connection.h"

using namespace Qt::StringLiterals;

namespace kits {

const QString KitInvoice::kLayout = u"LapInvoiceRakitan"_s;

KitInvoice::KitInvoice(db::Connection &connection) : output::StoredDocumentPrint(connection, kLayout) {}

void KitInvoice::open(const QString &code, const QString &number)
{
    // Header and lines joined on code and number: a number used under two
    // codes never mixes the other sale's lines in.
    openSaleLines(u"tr_jualrakitan_m"_s, u"tr_jualrakitan_d"_s, u"TransJual"_s, u"NoJual"_s, code, number);

    const app::MainFields &f = app::mainFields();
    m_data.setParameter(u"GroupPt"_s, app::PadRight(f.NamaPerusahaan, 50));
    m_data.setParameter(u"NamaPt"_s, app::PadRight(f.AlamatPerusahaan, 50));
    m_data.setParameter(u"TelpPt"_s, f.TeleponPerusahaan.left(35));

    const db::Currency nilai = amount(u"Nilai"_s);
    const db::Currency paid = amount(u"BayarTunai"_s) + amount(u"BayarCard"_s) + amount(u"BayarVoucher"_s);
    m_data.setParameter(u"Terbilang"_s, app::Terbilang(nilai.toDouble()) + u"Rupiah"_s);
    m_data.setParameter(u"NBayar"_s, app::FormatAmount(1, paid));
    // The value less the three payments: 1000 with 300 in cash and 200 by card leaves 500. The
    // figure turns negative when more was paid than the value.
    m_data.setParameter(u"NKembali"_s, app::FormatAmount(1, nilai - paid));
    // With no rows there is no record to read the address from, so the text stays empty.
    const QString address = m_rows.isEmpty() ? QString()
                                             : m_rows.field(u"Alamat"_s).asString().trimmed() + u"  "_s
                                                   + m_rows.field(u"Kota"_s).asString().trimmed();
    m_data.setParameter(u"NamaAlamat"_s, address);

    const app::SetupTable setup(m_connection);
    m_data.setParameter(u"Footer1"_s, app::PadRight(setup.text(u"Set Cetak Invoice"_s, u"KeteranganFooter1"_s), 121));
    m_data.setParameter(u"Footer2"_s, app::PadRight(setup.text(u"Set Cetak Invoice"_s, u"KeteranganFooter2"_s), 121));
}

report::Layout KitInvoice::layout(const QString &programFolder, int rowsPerPage) const
{
    // The page rule changes this copy of the layout only, so each call starts from the template
    // again.
    report::Layout layout = StoredDocumentPrint::layout(programFolder);
    output::applyPageRule(layout, rows(), rowsPerPage);
    return layout;
}

} // namespace kits
