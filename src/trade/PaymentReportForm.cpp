/*
 * Builds the SQL of a payment report and runs the form that shows, prints and exports it. A
 * `PaymentReportSide` supplies table and column names, a `PaymentReportFilter` the user's choices,
 * and the statement functions turn both into SQL text with bound values. The form copies its boxes
 * into `m_shown` when results are opened; sorting, the line grids, printing and the master-detail
 * export then work from that copy. Moving through the payments reopens the two line grids for the
 * current one. Inside the statements the aliases are shared: h is the header, c the partner, s a
 * settled line, j its document.
 */
#include "trade/PaymentReportForm.h"

#include "app/Dmodul.h"
#include "app/MainFields.h"
#include "app/SetupTable.h"
#include "output/ZoralExcel.h"
#include "output/ZoralExport.h"
#include "platform/db/Connection.h"
#include "platform/report/Engine.h"
#include "platform/report/Format.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Layout.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <utility>

using namespace Qt::StringLiterals;

namespace trade {

const PaymentReportSide &customerPaymentReport()
{
    // Built on the first call and shared by later ones, so the returned reference stays valid
    // while the program runs. Members not named here, such as `mutasiFilter` and `pajakLock`, keep
    // the defaults of `PaymentReportSide`.
    static const PaymentReportSide s{
        .objectName = u"FBrowseBayarJual"_s,
        .caption = u"Laporan Pembayaran Penjualan Grosir"_s,
        .header = u"tr_bayarjual_m"_s,
        .number = u"NoBayarJ"_s,
        .date = u"TglBayarJ"_s,
        .partner = u"KodeCust"_s,
        .partnerTable = u"tm_customer"_s,
        .partnerName = u"NamaCust"_s,
        .partnerMutasi = u"CustomerMutasi"_s,
        .settled = u"tr_scrbayarjual"_s,
        .settledItem = u"ItemSBayarJ"_s,
        .docCode = u"TransJual"_s,
        .docNumber = u"NoJual"_s,
        .docTable = u"tr_jual_m"_s,
        .docDate = u"TglJual"_s,
        .docLines = u"tr_jual_d"_s,
        .docLineItem = u"ItemJual"_s,
        .means = u"tr_bayarjual_d"_s,
        .meansItem = u"ItemDBayarJ"_s,
        .trans = u"JT"_s,
        .partnerField = u"dbCustomer"_s,
        .partnerCaption = u"Customer"_s,
        .documentField = u"dbNojual"_s,
        .documentCaption = u"Nomor Jual"_s,
        .templateId = 0,
        .templateSubgroup = {},
        .layout = u"LapBayarJualPembayaran"_s,
        .kindGroup = u"Kode Bayar Jual"_s,
        .invoiceFacts = true,
        .proofNumber = false,
        .settledFollowsMeans = false,
        .meansAtRate = false,
    };
    return s;
}

namespace {

// An amount in rupiah: a rate of 0 (or none) counts as 1.
QString atRate(const QString &alias)
{
    // With Nilai 100 and ExRate 15000 the result is 1500000; with ExRate 0 or NULL it stays 100.
    // Without the CASE, lines stored without a rate would count as nothing or as NULL.
    return u"CASE WHEN IFNULL(%1.ExRate, 0) = 0 THEN %1.Nilai ELSE ROUND(%1.Nilai * %1.ExRate, 4) END"_s.arg(alias);
}

QString meansValue(const PaymentReportSide &s, const QString &alias)
{
    // The side decides whether the NilaiRp of a means row is converted at its rate or is the
    // stored amount unchanged.
    return s.meansAtRate ? atRate(alias) : alias + u".Nilai"_s;
}

// The settled lines that count: transaction code and document number (LIKE).
output::ReportConditions settledConditions(const PaymentReportSide &s, const PaymentReportFilter &f,
                                           const QString &alias, const QString &suffix)
{
    // `suffix` ends the names of the bound values, not the columns. It lets one statement hold
    // these conditions twice under different aliases without one value replacing the other.
    output::ReportConditions c;
    c.likeIfGiven(alias + u'.' + s.docCode, u"Trans"_s + suffix, f.trans.trimmed());
    c.likeIfGiven(alias + u'.' + s.docNumber, u"NoDok"_s + suffix, f.document.trimmed());
    return c;
}

// A means row of the kind and, on the supplier side, of the proof number:
// its NoBukti, or its giro number NoBG when the kind is "BG".
output::ReportConditions meansConditions(const PaymentReportSide &s, const PaymentReportFilter &f,
                                         const QString &alias, const QString &suffix)
{
    output::ReportConditions c;
    const QString kind = f.jenis.trimmed();
    c.likeIfGiven(alias + u".KodeByr"_s, u"Jenis"_s + suffix, kind);
    // The comparison with "BG" is exact and case-sensitive, so any other kind, an empty one
    // included, searches NoBukti.
    if (s.proofNumber)
        c.likeIfGiven(alias + (kind == u"BG" ? u".NoBG"_s : u".NoBukti"_s), u"NoBukti"_s + suffix,
                      f.noBukti.trimmed());
    return c;
}

output::ReportConditions paymentConditions(const PaymentReportSide &s, const PaymentReportFilter &f)
{
    // The fragments are written for the aliases of `paymentStatement` and are appended behind an
    // existing WHERE, so each brings its own leading AND. They cannot be used in a statement that
    // lacks those aliases.
    output::ReportConditions c;
    const output::ReportConditions means = meansConditions(s, f, u"k"_s, QString());
    // Kind and proof number go into one EXISTS, so a single means row must satisfy both: a giro
    // row numbered 5 and a cash row numbered 7 do not match kind "BG" with number 7. With neither
    // filter given no EXISTS is added, and payments without any means row stay in the list.
    if (!means.sql.isEmpty())
        c.add(u"EXISTS (SELECT 1 FROM %1 k WHERE k.%2 = h.%2%3)"_s.arg(s.means, s.number, means.sql), means.values);
    // A payment counts as cancelled only with a date after 1900-01-01; NULL or an earlier date
    // counts as not cancelled. An empty clause means that the box sets no restriction.
    const QString batal = output::triStateClause(f.batal, u"h.TglBatal IS NOT NULL AND h.TglBatal > '1900-01-01'"_s,
                                                 u"(h.TglBatal IS NULL OR h.TglBatal < '1900-01-01')"_s);
    if (!batal.isEmpty())
        c.add(batal);
    c.likeOrBetween(u"h."_s + s.number, u"Nomor"_s, f.nomer1, f.nomer2);
    c.likeOrBetween(u"h."_s + s.partner, u"Partner"_s, f.partner1, f.partner2);
    if (f.mutasi != u"Semua")
        c.equalIfGiven(u"c."_s + s.partnerMutasi, u"Mutasi"_s, f.mutasi.trimmed());
    c.append(output::periodConditions(output::PeriodRule::Open, u"h."_s + s.date, f.tgl1, f.tgl2));
    // The warehouse of a payment is that of the first line, by item number, of the document on its
    // settled line s. "Dawelu" is looked up as GD and any other non-empty choice as GDT. The
    // condition reads s, so it needs a side for which `paymentStatement` joins that line.
    if (!f.gudang.trimmed().isEmpty())
        c.add(u"(SELECT g.KodeGd FROM %1 g WHERE g.%2 = s.%2 ORDER BY g.%3 LIMIT 0,1) = :Gudang"_s.arg(
                  s.docLines, s.docNumber, s.docLineItem),
              {{u"Gudang"_s, f.gudang.trimmed() == u"Dawelu" ? u"GD"_s : u"GDT"_s}});
    // Alias j is joined only for sides with invoice facts, so the division may be tested only
    // there.
    if (s.invoiceFacts)
        c.equalIfGiven(u"j.DivisiJual"_s, u"Divisi"_s, f.divisi.trimmed());
    return c;
}

// The settled lines shown: with "Filter (Detail)" those of the transaction
// and document; on a side whose settled list follows the means list, only
// while the payment has a means row that the list shows.
output::ReportConditions settledLineConditions(const PaymentReportSide &s, const PaymentReportFilter &f,
                                               const QString &suffix)
{
    output::ReportConditions c;
    if (f.filterDetail)
        c = settledConditions(s, f, u"s"_s, suffix);
    if (s.settledFollowsMeans) {
        // The M before the suffix keeps these names apart from those of the other conditions.
        // Without "Filter (Detail)" the EXISTS has no further test, so any means row of the
        // payment is enough to show its settled lines.
        const output::ReportConditions means =
            f.filterDetail ? meansConditions(s, f, u"m"_s, u"M"_s + suffix) : output::ReportConditions{};
        c.add(u"EXISTS (SELECT 1 FROM %1 m WHERE m.%2 = s.%2%3)"_s.arg(s.means, s.number, means.sql), means.values);
    }
    return c;
}

output::ReportConditions meansLineConditions(const PaymentReportSide &s, const PaymentReportFilter &f,
                                             const QString &suffix)
{
    // Without "Filter (Detail)" all means rows of a payment are shown, even when the payment was
    // found through just one of them.
    return f.filterDetail ? meansConditions(s, f, u"d"_s, suffix) : output::ReportConditions{};
}

QString settledSelect(const PaymentReportSide &s)
{
    // The document is matched by transaction code and number together, as the number alone need
    // not tell the kinds apart. The LEFT JOIN keeps a settled line whose document is not found,
    // with an empty date.
    return u"SELECT s.*, j.%1, %2 NilaiRp FROM %3 s LEFT JOIN %4 j ON j.%5 = s.%5 AND j.%6 = s.%6"_s.arg(
        s.docDate, atRate(u"s"_s), s.settled, s.docTable, s.docCode, s.docNumber);
}

QString meansSelect(const PaymentReportSide &s)
{
    return u"SELECT d.*, %1 NilaiRp FROM %2 d"_s.arg(meansValue(s, u"d"_s), s.means);
}

void mergeValues(output::ReportConditions &into, const output::ReportConditions &from)
{
    // Only the values are taken over; the caller places the SQL of `from` itself. A name present
    // on both sides would end with the value from `from`, which is why the conditions of lines
    // carry a suffix.
    for (auto it = from.values.cbegin(); it != from.values.cend(); ++it)
        into.values.insert(it.key(), it.value());
}

} // namespace

output::ReportConditions paymentStatement(const PaymentReportSide &s, const PaymentReportFilter &f,
                                          const QString &orderBy)
{
    // These conditions are placed inside the sub-select on x, not behind the outer WHERE. They
    // therefore decide which settled line represents the payment as well as whether the payment is
    // listed.
    const output::ReportConditions first = settledConditions(s, f, u"x"_s, QString());
    output::ReportConditions c = paymentConditions(s, f);
    mergeValues(c, first);
    // NULL stands in for the warehouse on a side without document lines, so the result has a
    // KodeGD column for either kind of side.
    const QString kodeGd = s.docLines.isEmpty()
                               ? u"NULL KodeGD"_s
                               : u"(SELECT g.KodeGd FROM %1 g WHERE g.%2 = s.%2 ORDER BY g.%3 LIMIT 0,1) KodeGD"_s.arg(
                                     s.docLines, s.docNumber, s.docLineItem);
    const QString facts = s.invoiceFacts ? u" j.DivisiJual, j.TglJual, s.NoJual,"_s : QString();
    // The age in days from invoice to payment: an invoice of 1 March paid on 31 March gives 30. It
    // is NULL when the invoice is not found.
    const QString age = s.invoiceFacts ? u", DATEDIFF(h.TglBayarJ, j.TglJual) UmurBayar"_s : QString();
    const QString invoice = s.invoiceFacts ? u" LEFT JOIN tr_jual_m j ON j.NoJual = s.NoJual"_s : QString();
    // A side that shows nothing of the first settled line (no invoice facts,
    // no warehouse of its lines) only asks whether the payment has one: a
    // semi-join, not a look-up of the first line for every payment.
    const bool readsFirstLine = s.invoiceFacts || !s.docLines.isEmpty();
    // The smallest item number among the matching lines is joined, giving one line per payment.
    // With items 1, 2 and 3 of which the filter matches 2 and 3, s is item 2; with no match the
    // payment drops out. Both branches end in an open WHERE, as `c.sql` follows with its leading
    // AND.
    const QString settled =
        readsFirstLine
            ? u" JOIN %1 s ON s.%2 = h.%2 AND s.%3 = (SELECT MIN(x.%3) FROM %1 x WHERE x.%2 = h.%2"_s.arg(
                  s.settled, s.number, s.settledItem)
                  + first.sql + u")"_s + invoice + u" WHERE TRUE"_s
            : u" WHERE EXISTS (SELECT 1 FROM %1 x WHERE x.%2 = h.%2"_s.arg(s.settled, s.number) + first.sql
                  + u")"_s;
    // The right side still reads `c.sql` as the bare conditions before the full statement replaces
    // them. The outer select lets `orderBy` name a result column such as NamaCust without an
    // alias; it is inserted as text, so it must be a valid ORDER BY list.
    c.sql = u"SELECT * FROM (SELECT h.*,"_s + facts + u' ' + kodeGd + u", c."_s + s.partnerName + age
        + u" FROM %1 h JOIN %2 c ON c.%3 = h.%3"_s.arg(s.header, s.partnerTable, s.partner) + settled + c.sql
        + u") x ORDER BY "_s + orderBy;
    return c;
}

namespace {

// One of the two grids under a payment: its statement's head, the lines the
// filter keeps, and the alias and line number its rows are ordered by.
struct PaymentLines {
    // Function pointers and a member pointer keep the side out of this record, so one constant for
    // each grid serves all sides.
    QString (*select)(const PaymentReportSide &s);
    output::ReportConditions (*conditions)(const PaymentReportSide &s, const PaymentReportFilter &f,
                                           const QString &suffix);
    QString alias;
    QString PaymentReportSide::*item;
};

const PaymentLines kSettledLines{&settledSelect, &settledLineConditions, u"s"_s, &PaymentReportSide::settledItem};
const PaymentLines kMeansLines{&meansSelect, &meansLineConditions, u"d"_s, &PaymentReportSide::meansItem};

// The lines of the payment bound as :<number>.
output::ReportConditions linesOfPayment(const PaymentReportSide &s, const PaymentReportFilter &f, const PaymentLines &l)
{
    output::ReportConditions c = l.conditions(s, f, QString());
    // The payment number is left as an open placeholder, `:NoBayarJ` on the customer side, and is
    // not among the returned values. Whoever runs the statement must bind it, as `openLines` does
    // for each payment.
    c.sql = l.select(s) + u" WHERE %1.%2 = :%2"_s.arg(l.alias, s.number) + c.sql + u" ORDER BY %1.%2"_s.arg(l.alias, s.*l.item);
    return c;
}

// The lines of every payment the filter finds.
output::ReportConditions linesOfPayments(const PaymentReportSide &s, const PaymentReportFilter &f, const PaymentLines &l)
{
    // The payment statement becomes a sub-select, so the lines belong to exactly the payments that
    // the same filter lists. Both parts can test the same columns, hence the suffix D: the
    // payments bind Jenis and the means lines JenisD.
    output::ReportConditions c = paymentStatement(s, f, s.number);
    const output::ReportConditions lines = l.conditions(s, f, u"D"_s);
    // Ordering by payment number and then item keeps the lines of a payment together.
    c.sql = l.select(s) + u" WHERE %1.%2 IN (SELECT %2 FROM ("_s.arg(l.alias, s.number) + c.sql + u") p)"_s + lines.sql
        + u" ORDER BY %1.%2, %1.%3"_s.arg(l.alias, s.number, s.*l.item);
    mergeValues(c, lines);
    return c;
}

} // namespace

output::ReportConditions settledStatement(const PaymentReportSide &s, const PaymentReportFilter &f)
{
    return linesOfPayment(s, f, kSettledLines);
}

output::ReportConditions meansStatement(const PaymentReportSide &s, const PaymentReportFilter &f)
{
    return linesOfPayment(s, f, kMeansLines);
}

output::ReportConditions allSettledStatement(const PaymentReportSide &s, const PaymentReportFilter &f)
{
    return linesOfPayments(s, f, kSettledLines);
}

output::ReportConditions allMeansStatement(const PaymentReportSide &s, const PaymentReportFilter &f)
{
    return linesOfPayments(s, f, kMeansLines);
}

output::ReportConditions customerPaymentStatement(const PaymentReportFilter &f, const QString &orderBy)
{
    return paymentStatement(customerPaymentReport(), f, orderBy);
}

output::ReportConditions settledInvoiceStatement(const PaymentReportFilter &f)
{
    return settledStatement(customerPaymentReport(), f);
}

output::ReportConditions paymentMeansStatement(const PaymentReportFilter &f)
{
    return meansStatement(customerPaymentReport(), f);
}

output::ReportConditions paymentExportStatement(const PaymentReportFilter &f)
{
    // This statement has its own, smaller set of filters: cancel state, warehouse, transaction
    // code, proof number and "Filter (Detail)" are not read, so its rows can differ from the
    // payments on screen. The document number must match exactly here, while the form's list uses
    // LIKE.
    output::ReportConditions c = output::periodConditions(output::PeriodRule::Open, u"h.TglBayarJ"_s, f.tgl1, f.tgl2);
    c.likeOrBetween(u"h.NoBayarJ"_s, u"Nomor"_s, f.nomer1, f.nomer2);
    c.likeOrBetween(u"h.KodeCust"_s, u"Cust"_s, f.partner1, f.partner2);
    c.equalIfGiven(u"s.NoJual"_s, u"NoJual"_s, f.document.trimmed());
    c.likeIfGiven(u"d.KodeByr"_s, u"Jenis"_s, f.jenis.trimmed());
    if (f.mutasi != u"Semua")
        c.equalIfGiven(u"c.CustomerMutasi"_s, u"Mutasi"_s, f.mutasi.trimmed());
    c.equalIfGiven(u"j.DivisiJual"_s, u"Divisi"_s, f.divisi.trimmed());
    // One row per settled line, with the means row of the same item number beside it: settled item
    // 2 stands next to means item 2. If a payment has three settled lines and two means, the third
    // row has an empty KodeByr and Bank, and a filter on the kind then removes it.
    c.sql = u"SELECT h.NoBayarJ, h.KodeCust, c.NamaCust, s.ItemSBayarJ NoUrut, s.NoJual, s.Nilai, d.KodeByr, d.Bank,"
            " DATE(h.TglBayarJ) TglBayarJ, j.TglJual, DATEDIFF(h.TglBayarJ, j.TglJual) UmurBayar, j.DivisiJual,"
            " c.CustomerMutasi"
            " FROM tr_scrbayarjual s JOIN tr_bayarjual_m h ON h.NoBayarJ = s.NoBayarJ"
            " LEFT JOIN tr_bayarjual_d d ON d.NoBayarJ = s.NoBayarJ AND d.ItemDBayarJ = s.ItemSBayarJ"
            " LEFT JOIN tr_jual_m j ON j.NoJual = s.NoJual LEFT JOIN tm_customer c ON c.KodeCust = h.KodeCust"
            " WHERE TRUE"_s
        + c.sql + u" ORDER BY h.NoBayarJ, s.ItemSBayarJ"_s;
    return c;
}

// --- the form -------------------------------------------------------------------

namespace {

// The filters of one side: its captions and names, the kind typed where the
// side offers no list, the proof number and the division where the side has
// them, the warehouse where the branch shows it.
output::ReportFilter<PaymentReportForm, PaymentReportFilter> paymentFilters(const PaymentReportSide &s)
{
    using W = PaymentReportForm;
    using F = PaymentReportFilter;
    output::ReportFilter<W, F> d;
    // Calls such as `pickBy`, `sameRow` and `onlyIf` qualify the filter added just before them, so
    // moving one changes which box it applies to.
    d.period(&F::tgl1, &F::tgl2)
        .range(u"Nomor"_s, u"dbNomer"_s, 12, &W::dbNomer1, &W::dbNomer2, &F::nomer1, &F::nomer2)
        .pickBy(&W::choosePayment)
        .range(s.partnerCaption, s.partnerField, 11, &W::dbPartner1, &W::dbPartner2, &F::partner1, &F::partner2)
        .pickBy(&W::choosePartner)
        .text(s.documentCaption, u"dbTrans2"_s, 3, &W::dbTrans2, &F::trans)
        .text(QString(), s.documentField, 12, &W::dbDocument, &F::document)
        .sameRow()
        .pickBy(&W::chooseDocument)
        .choice(u"Nomor Bukti"_s, u"dbJenis"_s, &W::dbJenis, &F::jenis);
    // This still qualifies the kind box, the last one added, and so must come before the next
    // `text`. A side with a list reads the code stored with the entry, not its label; a side
    // without one lets the user type.
    if (s.kindGroup.isEmpty())
        d.editable();
    else
        d.byData();
    d.text(QString(), u"dbNoBukti"_s, 12, &W::dbNoBukti, &F::noBukti)
        .sameRow()
        .onlyIf(s.proofNumber)
        .triState(u"Batal"_s, u"DBBatal"_s, &W::DBBatal, &F::batal, Qt::Unchecked)
        .sameRow()
        .check(u"Filter (Detail)"_s, u"dbFilter"_s, &W::dbFilter, &F::filterDetail)
        .sameRow()
        .choice(u"Mutasi Cabang"_s, u"dbMutasi"_s, &W::dbMutasi, &F::mutasi, {u"Semua"_s, u"Ya"_s, u"Tidak"_s})
        .onlyIf(s.mutasiFilter)
        .choice(u"Divisi"_s, u"dbDivisi"_s, &W::dbDivisi, &F::divisi)
        .sameRow()
        .onlyIf(s.invoiceFacts)
        .choice(u"Gudang"_s, u"dbKodeGD"_s, &W::dbKodeGD, &F::gudang, {QString(), u"Dawelu"_s, u"Fostra"_s})
        .sameRow()
        .whenShown()
        .captionFollows()
        .onlyIf(s.mutasiFilter)
        .entry(u"Search"_s, u"edSearch"_s, 0, &W::edSearch);
    return d;
}

} // namespace

PaymentReportForm::PaymentReportForm(const PaymentReportSide &side, QWidget *parent)
    : output::ReportForm(parent, side.objectName, side.caption, output::PeriodRule::Open),
      QMaster(app::Dmodul->dbMydac), QScrBayar(app::Dmodul->dbMydac), QDetail(app::Dmodul->dbMydac),
      QAllScr(app::Dmodul->dbMydac), QAllMeans(app::Dmodul->dbMydac), m_side(side), m_filters(paymentFilters(side)),
      m_sort{side.number}
{
    // The period boxes start empty, so the report opens without a date limit.
    namePeriodBoxes(u"dbTgl1"_s, u"dbTgl2"_s);
    dtAwal->clear();
    dtAkhir->clear();
    if (side.pajakLock)
        setPajakLock(u"ERROR data tahun kemarin belum diposting dan belum mendapat approval dari manajemen."_s, true);

    // Creates the filter boxes, so it must run before the code below fills them. Boxes that a side
    // does not have remain null, hence the tests of `dbKodeGD` and `dbDivisi`.
    m_filters.create(*this);
    // The transaction code is fixed by the side and shown only for information, but it still takes
    // part in the filter.
    dbTrans2->setText(side.trans);
    dbTrans2->setEnabled(false);
    if (!side.kindGroup.isEmpty()) {
        // The empty first entry means no restriction on the kind. Each further entry shows code
        // and remark but carries the code alone as its data, which is what the filter reads.
        dbJenis->addItem(QString());
        for (const app::SetupTable::Row &kind : app::SetupTable(app::Dmodul->dbMydac).groupRows(side.kindGroup))
            if (kind.visible == u"Y")
                dbJenis->addItem(kind.text + u"  "_s + kind.remark, kind.text);
    }
    if (dbKodeGD)
        dbKodeGD->setVisible(app::mainFields().NamaCabangPendek == u"QDZ");
    if (dbDivisi) {
        dbDivisi->addItem(QString());
        // Offers the branches that split their divisions and belong to the current database, in
        // their division order.
        db::Query q(app::Dmodul->dbMydac,
                    u"SELECT Cabang FROM %1 WHERE PecahDivisi = 'Ya' AND DatabaseName = DATABASE() ORDER BY UrutDivisi"_s
                        .arg(app::Dmodul->sharedTable(u"tm_cabang"_s)));
        q.open();
        for (q.first(); !q.eof(); q.next())
            dbDivisi->addItem(q.field(u"Cabang"_s).asString());
    }

    m_report = addReport({side.templateId, side.templateSubgroup, side.layout, nullptr, true});
    btnBayar = addPrintButton(u"F8 - Sesuai Pembayaran"_s, u"btnBayar"_s, m_report);
    addDesignButton(u"2"_s, u"btnDesign2"_s, m_report);

    dbgMaster = ui::make<ui::DbGrid>(this, u"dbgMaster"_s);
    dbgMaster->setDataset(&QMaster);
    makeSortable(dbgMaster, edSearch, side.number);
    dbgMaster->setSortHandler([this](const QString &field) { titleClicked(field); });
    // Each change of the current payment reloads both line grids, including the change caused by
    // reopening the payments.
    connect(dbgMaster->model(), &ui::DatasetModel::currentRecordChanged, this, ui::guarded([this] { openLines(); }));
    dbgScrBayar = ui::make<ui::DbGrid>(this, u"dbgScrBayar"_s);
    dbgScrBayar->setDataset(&QScrBayar);
    dbgDetail = ui::make<ui::DbGrid>(this, u"dbgDetail"_s);
    dbgDetail->setDataset(&QDetail);

    ui::FieldGrid filters;
    m_filters.place(*this, filters);
    auto *filterBox = new QHBoxLayout;
    filterBox->addLayout(filters.layout());
    m_filterBox = filterBox;
    auto *lines = new QWidget(this);
    auto *linesBox = new QHBoxLayout(lines);
    linesBox->setContentsMargins(0, 0, 0, 0);
    linesBox->addWidget(dbgScrBayar);
    linesBox->addWidget(dbgDetail);
    finishLayout(filterBox, {dbgMaster, lines});
}

PaymentReportForm::~PaymentReportForm()
{
    // The datasets are members and are destroyed before the base class deletes the child grids.
    // Unhooking them first keeps a grid from reaching a dataset that is already gone.
    dbgMaster->setDataset(nullptr);
    dbgScrBayar->setDataset(nullptr);
    dbgDetail->setDataset(nullptr);
}

void PaymentReportForm::setPicks(output::PickList partner, output::PickList payment, output::PickList document)
{
    m_partnerPick = std::move(partner);
    m_paymentPick = std::move(payment);
    m_documentPick = std::move(document);
}

QString PaymentReportForm::choosePartner()
{
    // Without a pick list set through `setPicks` the result is empty; the same holds for the
    // payment and document lists.
    return m_partnerPick ? m_partnerPick(this) : QString();
}

QString PaymentReportForm::choosePayment()
{
    return m_paymentPick ? m_paymentPick(this) : QString();
}

QString PaymentReportForm::chooseDocument()
{
    return m_documentPick ? m_documentPick(this) : QString();
}

PaymentReportFilter PaymentReportForm::filter() const
{
    return m_filters.read(*this);
}

// A title click: on the current column the direction turns; another column
// keeps the direction of the last turn.
void PaymentReportForm::titleClicked(const QString &field)
{
    // The new order is stored even when nothing is displayed yet; the next opening then uses it.
    m_sort.click(field);
    m_sort.show(*dbgMaster);
    if (isDisplayed())
        openMaster();
}

void PaymentReportForm::openResults()
{
    // Edits in the boxes after this point have no effect on sorting, lines, printing or the
    // master-detail export until the results are opened again.
    m_shown = filter();
    openMaster();
}

void PaymentReportForm::openMaster()
{
    const output::ReportConditions s = paymentStatement(
        m_side, m_shown, m_sort.orderBy());
    // The grid follows the reopened payments to their first row, which
    // reads that payment's lines (openLines) once.
    s.reopen(QMaster);
}

void PaymentReportForm::closeResults()
{
    QMaster.close();
    QScrBayar.close();
    QDetail.close();
}

void PaymentReportForm::openLines()
{
    // The record signal can also arrive when the payments are closed; the lines are then closed
    // too instead of showing those of an earlier payment.
    if (!QMaster.isActive()) {
        QScrBayar.close();
        QDetail.close();
        return;
    }
    // `recNo` is below 0 when there is no current payment, so no field is read and the lines are
    // requested with an empty number.
    const QString number = QMaster.recNo() >= 0 ? QMaster.field(m_side.number).asString() : QString();
    // The current payment's lines of each kind, under the filters shown.
    for (const auto &[lines, statement] : {std::pair{&QScrBayar, settledStatement(m_side, m_shown)},
                                           std::pair{&QDetail, meansStatement(m_side, m_shown)}}) {
        lines->close();
        // The SQL must be set before its values are bound, and the payment number is bound
        // separately because the statement leaves it open.
        lines->setSql(statement.sql);
        statement.bindTo(*lines);
        lines->bind(m_side.number, number);
        lines->open();
    }
}

void PaymentReportForm::fillReportData(int, report::Data &data) const
{
    // The payments come from the dataset on screen, in its current order, while the lines of all
    // listed payments are read anew, as the grids hold only those of the current one. The names
    // main, nota and bayar are those by which the report layout finds its data.
    data.setPipeline(u"main"_s, QMaster);
    const output::ReportConditions s = allSettledStatement(m_side, m_shown);
    s.reopen(QAllScr);
    data.setPipeline(u"nota"_s, QAllScr);
    const output::ReportConditions m = allMeansStatement(m_side, m_shown);
    m.reopen(QAllMeans);
    data.setPipeline(u"bayar"_s, QAllMeans);
}

QString PaymentReportForm::periodText(const QDate &from, const QDate &to) const
{
    return output::periodRangeCaption(from, to);
}

void PaymentReportForm::setCustomerColumns(const QString &settledItem, const std::vector<ui::Column> &morePayments)
{
    // The column names are those of the customer tables, so this suits only forms whose side uses
    // them. The item column of the settled lines is passed in because its name can differ, and
    // `morePayments` is placed after the fixed payment columns.
    std::vector<ui::Column> payments{
        {u"NoBayarJ"_s, u"No Bayar"_s, 11},
        {u"TglBayarJ"_s, u"Tanggal"_s, 10, u"dd/mm/yyyy"_s},
        ui::Column(u"KodeCust"_s, u"Kode"_s, 10).grouped(u"Customer"_s),
        ui::Column(u"NamaCust"_s, u"Nama"_s, 30).grouped(u"Customer"_s),
        {u"Keterangan"_s, u"Keterangan"_s, 30},
    };
    payments.insert(payments.end(), morePayments.begin(), morePayments.end());
    dbgMaster->setColumns(payments);
    dbgScrBayar->setColumns({
        {settledItem, u"Item"_s, 4},
        ui::Column(u"TransJual"_s, u"Trans"_s, 4).grouped(u"Penjualan"_s),
        ui::Column(u"NoJual"_s, u"No"_s, 11).grouped(u"Penjualan"_s),
        {u"Nilai"_s, u"Nilai"_s, 14, u"#,##0.00"_s},
        ui::Column(u"Valas"_s, u"Mata Uang"_s, 6).grouped(u"Valas"_s),
        ui::Column(u"ExRate"_s, u"Ex Rate"_s, 8, u"#,##0.00"_s).grouped(u"Valas"_s),
    });
    dbgDetail->setColumns({
        {u"ItemDBayarJ"_s, u"Item"_s, 4},
        {u"KodeByr"_s, u"Kode Bayar"_s, 8},
        {u"Nilai"_s, u"Nilai"_s, 14, u"#,##0.00"_s},
        ui::Column(u"NoBG"_s, u"No BG"_s, 12).grouped(u"BG"_s),
        ui::Column(u"Bank"_s, u"Bank"_s, 12).grouped(u"BG"_s),
        ui::Column(u"TglJT"_s, u"Tgl JT"_s, 10, u"dd/mm/yyyy"_s).grouped(u"BG"_s),
        ui::Column(u"Valas"_s, u"Mata Uang"_s, 6).grouped(u"Valas"_s),
        ui::Column(u"ExRate"_s, u"Rate"_s, 8, u"#,##0.00"_s).grouped(u"Valas"_s),
        {u"TglLunas"_s, u"Tgl Lunas"_s, 10, u"dd/mm/yyyy"_s},
    });
}

void PaymentReportForm::exportPaymentsWith(bool settledDocuments)
{
    // Nothing is exported before results are shown, since the export walks through the open
    // payments.
    if (!isDisplayed() || !QMaster.isActive())
        return;
    const output::ReportConditions lines =
        settledDocuments ? settledStatement(m_side, m_shown) : meansStatement(m_side, m_shown);
    db::Query q(app::Dmodul->dbMydac);
    q.setSql(lines.sql);
    lines.bindTo(q);
    // The query is handed over with its payment number still unbound; `followMaster` names the key
    // that ties it to each payment. The query is declared before the exporter and so outlives it.
    auto exporter = output::TZoralExport::CreateMasterDetail(QMaster, q, output::TZoralExport::followMaster({m_side.number}));
    exporter->AutoFitColumns = true;
    exporter->FreezeHeader = true;
    exporter->Execute();
}

} // namespace trade
