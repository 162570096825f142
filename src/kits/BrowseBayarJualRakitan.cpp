/*
 * Builds the statements and the form of the kit payment report, on top of the shared payment
 * report form. kitPaymentReport copies the customer side and swaps in the kit tables, and the base
 * form works from that. The print by sale is added here: fillReportData reads the filter and the
 * two boxes, runs byInvoiceStatement for the sales and byInvoiceLinesStatement for the rows under
 * them, and hands both to the report engine. The two statements build the same `Nota` text from
 * code and number, so a change to it in one must be made in the other.
 */
#include "kits/BrowseBayarJualRakitan.h"

#include "kits/ListBayarJRakitan.h"
#include "kits/ListJualRakitan.h"

#include "app/Dmodul.h"
#include "app/SetupTable.h"
#include "masterdata/FilterPicks.h"
#include "platform/report/Engine.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Layout.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QTableView>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kits {

namespace {

// An amount in rupiah: a rate of 0 (or none) counts as 1.
QString atRate(const QString &amount, const QString &rate)
{
    // Yields SQL text, not a number. An amount of 10.5 at rate 15000 gives 157500, at rate 0 or
    // NULL it stays 10.5, and a NULL amount gives 0, so the sums built on it never meet a NULL.
    return u"CASE WHEN IFNULL(%2, 0) = 0 THEN IFNULL(%1, 0) ELSE ROUND(IFNULL(%1, 0) * %2, 4) END"_s.arg(amount, rate);
}

// A NULL date, or one before 1900, stands for "not cancelled". The result can be empty, when the
// box sets no condition, so callers test it before adding it.
QString batalClause(Qt::CheckState state, const QString &alias)
{
    return output::triStateClause(state, u"%1.TglBatal IS NOT NULL AND %1.TglBatal > '1900-01-01'"_s.arg(alias),
                                  u"(%1.TglBatal IS NULL OR %1.TglBatal < '1900-01-01')"_s.arg(alias));
}

// The sale filters of a part: code and number patterns, "Batal" on `batalOn`.
void saleConditions(output::ReportConditions &c, const trade::PaymentReportFilter &f, const QString &alias,
                    const QString &batalOn, const QString &suffix)
{
    // The suffix keeps the bind names apart when two condition sets end up in one statement: the
    // payment part binds Trans and NoJual, the sale part TransJ and NoJualJ.
    c.likeIfGiven(alias + u".TransJual"_s, u"Trans"_s + suffix, f.trans.trimmed());
    c.likeIfGiven(alias + u".NoJual"_s, u"NoJual"_s + suffix, f.document.trimmed());
    if (const QString b = batalClause(f.batal, batalOn); !b.isEmpty())
        c.add(b);
}

} // namespace

// The wholesale payment report on the kit sales' tables: their settled
// documents have no lines to take a warehouse from, and a means row counts at
// its rate.
const trade::PaymentReportSide &kitPaymentReport()
{
    // Built once, on the first call, and alive until the program ends, so the reference can be
    // kept. The lambda changes a copy; the customer side itself stays as it is.
    static const trade::PaymentReportSide s = [] {
        trade::PaymentReportSide k = trade::customerPaymentReport();
        k.objectName = u"FBrowseBayarJualRakitan"_s;
        k.caption = u"Laporan Pembayaran Penjualan Rakitan"_s;
        k.header = u"tr_bayarjualrakitan_m"_s;
        k.partnerMutasi = {};
        k.settled = u"tr_scrbayarjualrakitan"_s;
        k.settledItem = u"ItemsBayarJ"_s;
        k.docTable = u"tr_jualrakitan_m"_s;
        k.docLines = {};
        k.docLineItem = {};
        k.means = u"tr_bayarjualrakitan_d"_s;
        k.trans = u"JK"_s;
        k.layout = u"LapBayarJualRakitanPembayaran"_s;
        k.invoiceFacts = false;
        k.meansAtRate = true;
        k.mutasiFilter = false;
        k.pajakLock = false;
        return k;
    }();
    return s;
}

// Adds up two kinds of rows per sale: one for each settlement by a payment, and one for the sale
// itself with its deposit and value. A sale of 1000 with a deposit of 200 and a payment of 800
// gives NilaiRp 200 + 800 and NilaiJual 1000 + 0, so it counts as settled.
output::ReportConditions byInvoiceStatement(const trade::PaymentReportFilter &f, Qt::CheckState sudahAda,
                                            Qt::CheckState lunas)
{
    output::ReportConditions paid = output::periodConditions(output::PeriodRule::Open, u"h.TglBayarJ"_s, f.tgl1, f.tgl2);
    paid.likeOrBetween(u"h.NoBayarJ"_s, u"Nomor"_s, f.nomer1, f.nomer2);
    paid.likeOrBetween(u"h.KodeCust"_s, u"Cust"_s, f.partner1, f.partner2);
    // The patterns test the sale on the settlement row (s), while "Batal" tests the payment's
    // header (h). In the sale part below, both test the sale (m).
    saleConditions(paid, f, u"s"_s, u"h"_s, QString());
    output::ReportConditions sales;
    // Period and payment number are left out here: a sale is listed even if no payment falls in
    // the period, and then shows its deposit alone. Without that, sales with no payment could not
    // be found.
    sales.likeOrBetween(u"m.KodeCust"_s, u"CustJ"_s, f.partner1, f.partner2);
    saleConditions(sales, f, u"m"_s, u"m"_s, u"J"_s);

    // These conditions compare sums, which exist only after grouping, so they go into HAVING and
    // not into the WHERE of either part.
    QStringList having;
    if (const QString c = output::triStateClause(sudahAda, u"SUM(u.NilaiRp) > 0"_s, u"SUM(u.NilaiRp) = 0"_s);
        !c.isEmpty())
        having << c;
    if (const QString c = output::triStateClause(lunas, u"SUM(u.NilaiJual) = SUM(u.NilaiRp)"_s,
                                                 u"SUM(u.NilaiJual) > SUM(u.NilaiRp)"_s);
        !c.isEmpty())
        having << c;

    // The copy and the append gather the bound values of both parts. The SQL text is then replaced
    // as a whole, with paid.sql and sales.sql each placed in its own half of the union.
    output::ReportConditions c = paid;
    c.append(sales);
    // UNION ALL matters: a plain UNION would merge two equal payments of one sale into one. The
    // payment half selects 0 as NilaiJual so that the sale's value is counted once, however many
    // payments it has.
    c.sql = u"SELECT u.TransJual, u.NoJual, CONCAT(u.TransJual, '-', u.NoJual) Nota, SUM(u.Nilai) Nilai,"
            u" SUM(u.NilaiRp) NilaiRp, SUM(u.NilaiJual) NilaiJual, j.KodeCust, c.NamaCust, j.TglJual,"
            u" j.Nilai NilaiNota, j.Sisa"
            u" FROM (SELECT s.TransJual, s.NoJual, s.Nilai, "_s
        + atRate(u"s.Nilai"_s, u"s.ExRate"_s)
        + u" NilaiRp, 0 NilaiJual FROM tr_scrbayarjualrakitan s JOIN tr_bayarjualrakitan_m h ON h.NoBayarJ = s.NoBayarJ"
          u" WHERE TRUE"_s
        + paid.sql + u" UNION ALL SELECT m.TransJual, m.NoJual, IFNULL(m.NilaiTitip, 0), "_s
        + atRate(u"m.NilaiTitip"_s, u"m.ExRate"_s) + u", "_s + atRate(u"m.Nilai"_s, u"m.ExRate"_s)
        + u" FROM tr_jualrakitan_m m WHERE TRUE"_s + sales.sql
        + u") u LEFT JOIN tr_jualrakitan_m j ON j.TransJual = u.TransJual AND j.NoJual = u.NoJual"
          u" LEFT JOIN tm_customer c ON c.KodeCust = j.KodeCust GROUP BY u.TransJual, u.NoJual"_s
        + (having.isEmpty() ? QString() : u" HAVING "_s + having.join(u" AND "_s))
        + u" ORDER BY u.TransJual, u.NoJual"_s;
    return c;
}

output::ReportConditions byInvoiceLinesStatement(const trade::PaymentReportFilter &f)
{
    // Period, payment number and customer are not applied, so the rows of a sale include payments
    // made outside the chosen period.
    output::ReportConditions paid;
    saleConditions(paid, f, u"s"_s, u"h"_s, QString());
    output::ReportConditions deposit;
    saleConditions(deposit, f, u"m"_s, u"m"_s, u"J"_s);
    output::ReportConditions c = paid;
    c.append(deposit);
    // DISTINCT keeps a payment that settles one sale in several rows from repeating its means
    // rows. The amounts are those of the whole payment: one of 1000 that settles two sales shows
    // 1000 under both. The column names come from the first SELECT, so the deposit half must keep
    // the same order of columns; it puts NoTitip in the place of NoBayarJ and 0 in that of the
    // item number.
    c.sql = u"SELECT * FROM (SELECT CONCAT(s.TransJual, '-', s.NoJual) Nota, h.NoBayarJ, d.ItemDBayarJ, d.KodeByr,"
            u" d.KodeRek, d.NoBg, d.Bank, d.TglJt, "_s
        + atRate(u"d.Nilai"_s, u"d.ExRate"_s)
        + u" NilaiRp, h.TglBayarJ, d.Trans, d.NoBukti"
          u" FROM (SELECT DISTINCT NoBayarJ, TransJual, NoJual FROM tr_scrbayarjualrakitan) s"
          u" JOIN tr_bayarjualrakitan_m h ON h.NoBayarJ = s.NoBayarJ"
          u" JOIN tr_bayarjualrakitan_d d ON d.NoBayarJ = h.NoBayarJ WHERE TRUE"_s
        + paid.sql
        + u" UNION ALL SELECT CONCAT(m.TransJual, '-', m.NoJual), m.NoTitip, 0, 'Titipan', NULL, NULL, NULL, NULL, "_s
        + atRate(u"m.NilaiTitip"_s, u"m.ExRate"_s)
        + u", m.TglJual, NULL, m.NoTitip FROM tr_jualrakitan_m m WHERE IFNULL(m.NoTitip, '') <> ''"_s + deposit.sql
        + u") x ORDER BY Nota, NoBayarJ, ItemDBayarJ"_s;
    return c;
}

TFBrowseBayarJualRakitan::TFBrowseBayarJualRakitan(QWidget *parent)
    : trade::PaymentReportForm(kitPaymentReport(), parent), QNota(app::Dmodul->dbMydac),
      QNotaLines(app::Dmodul->dbMydac)
{
    setOpenMaximized(true);
    setPicks(masterdata::customerPick(), output::pickFrom(&TFlistBayarJRakitan::NoBayarJ),
             output::pickFrom(&TFlistJualRakitan::NoJual));
    // With no code configured, value(0) gives an empty string and the box keeps what the base form
    // put there.
    const QString code = app::SetupTable(app::Dmodul->dbMydac).list(u"Trans Jual Rakitan"_s).value(0);
    if (!code.isEmpty())
        dbTrans2->setText(code);
    setCustomerColumns(u"ItemsBayarJ"_s);

    // Both boxes are read only for the print by sale; the base form's reports do not see them.
    cbSudahBayar = output::triStateBox(this, u"Sudah Ada Pembayaran"_s, u"cbSudahBayar"_s, Qt::Checked);
    cbLunas = output::triStateBox(this, u"Sudah Lunas"_s, u"cbLunas"_s, Qt::Unchecked);
    auto *nota = new QVBoxLayout;
    nota->addWidget(cbSudahBayar);
    nota->addWidget(cbLunas);
    m_filterBox->addWidget(ui::group(this, u" Khusus sesuai Nota "_s, nota));

    // The number returned here ties the button to the report and is what fillReportData compares
    // with, so it must be set before the button is made.
    m_nota = addReport({0, QString(), u"LapBayarJualRakitanNota"_s, nullptr, true});
    btnNota = addPrintButton(u"F7 - Sesuai Nota"_s, u"btnNota"_s, m_nota);

    // The payments grid's "Transfer To Excel": the payments with their settled sales.
    auto *toExcel = new QAction(u"Transfer To Excel"_s, dbgMaster->view());
    toExcel->setObjectName(u"actTransferExcel"_s);
    connect(toExcel, &QAction::triggered, this, ui::guarded([this] { exportPaymentsWith(true); }));
    dbgMaster->view()->addAction(toExcel);
    // With this policy Qt shows the view's own actions as its right-click menu; adding the action
    // alone would not bring up a menu.
    dbgMaster->view()->setContextMenuPolicy(Qt::ActionsContextMenu);
}

TFBrowseBayarJualRakitan::~TFBrowseBayarJualRakitan() = default;

void TFBrowseBayarJualRakitan::fillReportData(int report, report::Data &data) const
{
    // Reports added by the base form have other numbers and must go back to it, or they would
    // print without their data.
    if (report != m_nota) {
        PaymentReportForm::fillReportData(report, data);
        return;
    }
    // The filter is read once, so both statements work from the same values. The queries are
    // mutable members because this const method reopens them.
    const trade::PaymentReportFilter f = filter();
    byInvoiceStatement(f, cbSudahBayar->checkState(), cbLunas->checkState()).reopen(QNota);
    byInvoiceLinesStatement(f).reopen(QNotaLines);
    data.setPipeline(u"main"_s, QNota);
    data.setPipeline(u"bayar"_s, QNotaLines);
}

} // namespace kits
