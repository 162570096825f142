/*
 * Sets up a generic document list with the SQL, columns and keys for journals of kind 'JU', then
 * narrows it by voucher kind and division. conditions() adds the WHERE fragments and
 * bindConditions() fills their parameters under the same tests, so the two must change together.
 */
#include "ledger/ListJurnal.h"

#include "platform/db/Values.h"

using namespace Qt::StringLiterals;

namespace ledger {

namespace {

masterdata::DocumentListDescription journalList()
{
    using C = ui::Column;
    // Tgl_validasi has no column in the grid but must stay in the statement: the detail query
    // matches d.Tanggal against it, and documentChosen() reads it.
    return {
        .objectName = u"FlistJurnal"_s,
        .caption = u"List Jurnal"_s,
        .filterTitle = u"PERIODE"_s,
        .statement = u"SELECT a.Tanggal, a.No_bukti, IF(a.Pst = 1, 'Post', '') AS Pst, a.Keterangan,"
                     u" a.Tgl_validasi FROM tjurnal_m a"_s,
        .condition = u"a.Jns_jurnal = 'JU'"_s,
        .dateColumn = u"a.Tanggal"_s,
        .keyField = u"No_bukti"_s,
        .columns = {C(u"Tanggal"_s, u"Tanggal"_s, 11, u"dd/mm/yyyy"_s), C(u"No_bukti"_s, u"No Bukti"_s, 14),
                    C(u"Pst"_s, u"Pst"_s, 4), C(u"Keterangan"_s, u"Keterangan"_s, 50)},
        .detailStatement = u"SELECT d.Row_id, d.Kode_perk, d.Debet, d.Kredit, d.Divisi FROM tjurnal_d d"
                           u" WHERE d.Jns_jurnal = 'JU' AND d.No_bukti = :No_bukti AND d.Tanggal = :Tgl_validasi"
                           u" ORDER BY d.Row_id"_s,
        .detailKeys = {u"No_bukti"_s, u"Tgl_validasi"_s},
        .detailColumns = {C(u"Row_id"_s, u"No"_s, 4), C(u"Kode_perk"_s, u"Perkiraan"_s, 10),
                          C(u"Debet"_s, u"Debet"_s, 14, u"#,##0.00"_s), C(u"Kredit"_s, u"Kredit"_s, 14, u"#,##0.00"_s),
                          C(u"Divisi"_s, u"Divisi"_s, 20)},
        .results = {u"No_bukti"_s},
        .defaultPeriod = masterdata::DocumentPeriod::Bulan,
        .lineChoice = false,
        .orderSetting = u"ListJurnal"_s,
        .monthOnly = true,
    };
}

} // namespace

TFlistJurnal::TFlistJurnal(QWidget *parent) : masterdata::DocumentList(parent, journalList())
{
    bindResults({&NoBukti});
}

QStringList TFlistJurnal::conditions() const
{
    QStringList c{JenisBukti.trimmed().isEmpty() ? u"a.JenisBukti IS NULL"_s : u"a.JenisBukti = :JenisBukti"_s};
    // A division "01" is bound as "JU01" and compared with the first four characters of the
    // number, which is why the code needs exactly two characters.
    if (!KodeDivisi.trimmed().isEmpty())
        c << u"LEFT(a.No_bukti, 4) = :Awalan"_s;
    return c;
}

void TFlistJurnal::bindConditions(db::Query &query) const
{
    if (!JenisBukti.trimmed().isEmpty())
        query.bind(u"JenisBukti"_s, JenisBukti.trimmed());
    if (!KodeDivisi.trimmed().isEmpty())
        query.bind(u"Awalan"_s, u"JU"_s + KodeDivisi.trimmed());
}

void TFlistJurnal::documentChosen()
{
    // The result is the validation date, not the Tanggal shown in the list.
    TglBukti = db::values::toDate(rowValue(u"Tgl_validasi"_s));
}

} // namespace ledger
