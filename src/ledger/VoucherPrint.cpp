/*
 * Gathers the data of one stored voucher and hands it with a layout to the preview or the layout
 * designer. Both routes start with fill, which runs two queries: one for the counter-side lines,
 * one for the voucher's first line, whose account heads the page. Party, total, date and number
 * come from the caller's values, the rest from the database.
 */
#include "ledger/VoucherPrint.h"

#include "app/Umum.h"
#include "platform/report/Format.h"
#include "platform/report/LayoutEditor.h"
#include "platform/report/LayoutFile.h"
#include "platform/report/Output.h"
#include "platform/ui/Clock.h"
#include "platform/ui/Dialogs.h"

using namespace Qt::StringLiterals;

namespace ledger {

namespace {

// The journal's line with the lowest Row_id: the cash or bank line the form
// restricts, whatever else stands on its side.
const QString kFirstLine = u"(SELECT MIN(x.Row_id) FROM tjurnal_d x WHERE x.Jns_jurnal = m.Jns_jurnal"
                           u" AND x.No_bukti = m.No_bukti AND x.Tanggal = m.Tgl_validasi)"_s;

} // namespace

// Extra blanks in the words are trimmed and collapsed, so " Seratus  Ribu " would become "Seratus
// Ribu Rupiah".
QString voucherWords(db::Currency total)
{
    return app::Terbilang(total.toDouble()).simplified() + u" Rupiah"_s;
}

// The member is kept by reference, so the VoucherMember passed in must outlive this object.
VoucherPrint::VoucherPrint(db::Connection &connection, const VoucherMember &member)
    : lines(connection), m_member(member)
{
}

void VoucherPrint::fill(const VoucherPrintValues &values, report::Data &data)
{
    // A receipt prints its credit lines and a payment its debit lines; the first line is left out
    // even if it stands on that side.
    const QString side = m_member.receipt ? u"d.Kredit > 0"_s : u"d.Debet > 0"_s;
    // Nilai is the credit when positive, else the debit: a line with Kredit 0 and Debet 500 prints
    // 500. The left join keeps a line whose account is absent from that year's chart, with a null
    // name. kFirstLine refers to the header by the alias m, which both queries must keep.
    lines.setSql(u"SELECT d.Row_id AS row_id, m.Jns_jurnal, d.Kode_perk AS Kode_Perk, d.Debet AS debet, d.Kredit,"
                 u" IF(d.Kredit > 0, d.Kredit, d.Debet) AS Nilai, p.Nama_perk, m.Keterangan, m.Penerima, m.Pst AS pst"
                 u" FROM tjurnal_m m JOIN tjurnal_d d ON d.No_bukti = m.No_bukti AND d.Jns_jurnal = m.Jns_jurnal"
                 u" AND d.Tanggal = m.Tgl_validasi"
                 u" LEFT JOIN mperkiraan p ON p.Tahun = :tahun AND p.Kode_perk = d.Kode_perk"
                 u" WHERE m.Jns_jurnal = 'JU' AND m.Tgl_validasi = :tgl AND m.No_bukti = :no AND "_s
                 + side + u" AND d.Row_id <> "_s + kFirstLine + u" ORDER BY d.Row_id"_s);
    lines.bind(u"tahun"_s, values.date.year());
    lines.bind(u"tgl"_s, values.date.toString(u"yyyy-MM-dd"_s));
    lines.bind(u"no"_s, values.number);
    lines.open();

    db::Query cash(lines.connection(),
                   u"SELECT d.Kode_perk, p.Nama_perk, m.Keterangan FROM tjurnal_m m JOIN tjurnal_d d"
                   u" ON d.No_bukti = m.No_bukti AND d.Jns_jurnal = m.Jns_jurnal AND d.Tanggal = m.Tgl_validasi"
                   u" LEFT JOIN mperkiraan p ON p.Tahun = :tahun AND p.Kode_perk = d.Kode_perk"
                   u" WHERE m.Jns_jurnal = 'JU' AND m.Tgl_validasi = :tgl AND m.No_bukti = :no AND d.Row_id = "_s
                       + kFirstLine);
    cash.bind(u"tahun"_s, values.date.year());
    cash.bind(u"tgl"_s, values.date.toString(u"yyyy-MM-dd"_s));
    cash.bind(u"no"_s, values.number);
    cash.open();
    // If no first line is found, the account and description are set to empty strings, while the
    // caller's values are still printed.
    const bool found = !cash.isEmpty();
    data.setPipeline(u"main"_s, lines);
    data.setParameter(u"KodeAcc"_s, found ? cash.field(u"Kode_perk"_s).asString() : QString());
    data.setParameter(u"NamaAcc"_s, found ? cash.field(u"Nama_perk"_s).asString() : QString());
    data.setParameter(u"Keterangan"_s, found ? cash.field(u"Keterangan"_s).asString() : QString());
    data.setParameter(u"Penerima"_s, values.party);
    // The words spell the total passed in; it is not summed again from the lines read.
    data.setParameter(u"Terbilang"_s, voucherWords(values.total));
    data.setParameter(u"Tanggal"_s, report::formatValue(values.date, u"dd-mmm-yyyy"_s));
    data.setParameter(u"NoBukti"_s, values.number);
    data.setPrintTime(ui::Clock::now());
}

report::Layout VoucherPrint::layout(const QString &reportFolder) const
{
    return report::loadLayout(reportFolder, m_member.layout);
}

void VoucherPrint::preview(const VoucherPrintValues &values, const QString &reportFolder)
{
    report::Data data;
    fill(values, data);
    report::Output::preview(layout(reportFolder), data, m_member.caption);
}

void VoucherPrint::design(const VoucherPrintValues &values, const QString &reportFolder, QWidget *parent)
{
    report::Data data;
    fill(values, data);
    // The editor receives the built-in layout and the file's path separately, whereas preview gets
    // its layout from loadLayout. The data is declared before the editor and so is destroyed after
    // it.
    report::LayoutEditor editor(report::builtinLayout(m_member.layout), data,
                                report::layoutFilePath(reportFolder, m_member.layout), parent);
    editor.setWindowTitle(u"Design Report - "_s + m_member.layout);
    ui::Dialogs::exec(editor);
}

} // namespace ledger
