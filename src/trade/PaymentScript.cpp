/*
 * Turns a payment (its header, the documents it settles and the means it was paid with) into one
 * SQL script that stores or deletes it, with table names, column names and messages taken from a
 * PaymentSide. The column functions map the records to a side's tables, and the customer side's
 * three tables are declared here and reached through customerPayment(). checkPaymentSave() judges
 * the totals and lines without the database; writePayment() does not repeat those tests, but reads
 * the documents' partners, has buildPaymentSave() fill the script and runs it.
 * deletePaymentAsked() refuses or asks first, then runs what buildPaymentDelete() adds. Both
 * builders open the transaction, lock, check the posting date and take back the stored payment's
 * effects before deleting its rows.
 */
#include "trade/PaymentScript.h"

#include "app/DocumentScript.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/RecordTableDescription.h"
#include "platform/db/Table.h"
#include "platform/db/TableRegistry.h"

#include <QHash>
#include <QSet>

#include <cmath>

using namespace Qt::StringLiterals;

namespace trade {

namespace {

// The documents a payment's allocations name, in their order.
QStringList documentNumbers(const PaymentDocument &document)
{
    // Repeated numbers stay in the list, because duplicateDocumentMessage() recognises a duplicate
    // by its second appearance.
    QStringList numbers;
    for (const PaymentAllocation &row : document.allocations)
        numbers << row.NoJual;
    return numbers;
}

} // namespace

// The record's members are the same for each side; the number, date and partner columns take their
// names from the side. A column that one side alone has comes in through `own`, as
// PlafonLimitTransaksi does for the customer.
std::vector<db::MappedColumn<PaymentHeader>> paymentHeaderColumns(const PaymentSide &s, PaymentColumns with,
                                                                  const std::vector<db::MappedColumn<PaymentHeader>> &own)
{
    using db::Column;
    using H = PaymentHeader;
    std::vector<db::MappedColumn<H>> columns;
    if (with.uid)
        columns.push_back({u"UID"_s, &H::UID, 36});
    columns.insert(columns.end(), {
        {s.numberField, &H::NoBayarJ, 11, Column::Key},
        {s.dateField, &H::TglBayarJ},
        {s.partnerField, &H::KodeCust, 10},
        {u"Keterangan"_s, &H::Keterangan, 200},
        {u"TglBatal"_s, &H::TglBatal},
        {u"NOiDJurnal"_s, &H::NOiDJurnal, 10},
        {u"NoIDJurnalB"_s, &H::NoIDJurnalB, 10},
    });
    columns.insert(columns.end(), own.begin(), own.end());
    return columns;
}

// The number column, and the mark column when there is one, have no member in PaymentAllocation.
// Their values come from the map that buildPaymentSave() hands to valuesOf(), under the same
// column names, so a column added here without a member needs an entry there too.
std::vector<db::MappedColumn<PaymentAllocation>> paymentAllocationColumns(const PaymentSide &s, PaymentColumns with)
{
    using db::Column;
    using db::FieldType;
    using A = PaymentAllocation;
    std::vector<db::MappedColumn<A>> columns;
    if (with.uid)
        columns.push_back({u"UID"_s, &A::UID, 36});
    columns.insert(columns.end(), {
        // The payment's number, given beside the row.
        {s.numberField, FieldType::String, 11, Column::Key},
        {s.allocationItem, &A::ItemSBayarJ, 0, Column::Key},
        {s.documentCode, &A::TransJual, 2},
        {s.documentNumber, &A::NoJual, 11},
        {u"Nilai"_s, &A::Nilai},
        {u"Valas"_s, &A::Valas, 10},
        {u"ExRate"_s, &A::ExRate},
    });
    // Whether the row names a document of the payment's own partner, where
    // the side keeps it: written by the save, beside the row.
    if (!s.settlement.keptNamed.isEmpty())
        columns.push_back({s.settlement.keptNamed, FieldType::Integer});
    return columns;
}

// Keyed like the allocations, by payment number and line number, with the number again supplied by
// the caller's map. KodeRek is mapped only when `with.account` is set; the header and allocation
// functions do not read that flag.
std::vector<db::MappedColumn<PaymentMeans>> paymentMeansColumns(const PaymentSide &s, PaymentColumns with)
{
    using db::Column;
    using db::FieldType;
    using M = PaymentMeans;
    std::vector<db::MappedColumn<M>> columns;
    if (with.uid)
        columns.push_back({u"UID"_s, &M::UID, 36});
    columns.insert(columns.end(), {
        // The payment's number, given beside the row.
        {s.numberField, FieldType::String, 11, Column::Key},
        {s.meansItem, &M::ItemDBayarJ, 0, Column::Key},
        {u"KodeByr"_s, &M::KodeByr, 10},
    });
    if (with.account)
        columns.push_back({u"KodeRek"_s, &M::KodeRek, 20});
    columns.insert(columns.end(), {
        {u"NoBG"_s, &M::NoBG, 20},
        {u"Bank"_s, &M::Bank, 20},
        {u"Trans"_s, &M::Trans, 2},
        {u"NoBukti"_s, &M::NoBukti, 11},
        {u"TglJT"_s, &M::TglJT},
        {u"Nilai"_s, &M::Nilai},
        {u"Valas"_s, &M::Valas, 10},
        {u"ExRate"_s, &M::ExRate},
        {u"TglLunas"_s, &M::TglLunas},
    });
    return columns;
}

namespace {

constexpr PaymentColumns kCustomerColumns{.uid = true, .account = true};

} // namespace

VELMORA_RECORD_TABLE(BayarJualM, PaymentHeader, u"tr_bayarjual_m"_s,
                     paymentHeaderColumns(customerPayment(), kCustomerColumns, {
    {u"PlafonLimitTransaksi"_s, &PaymentHeader::PlafonLimitTransaksi},
}));

VELMORA_RECORD_TABLE(ScrBayarJual, PaymentAllocation, u"tr_scrbayarjual"_s,
                     paymentAllocationColumns(customerPayment(), kCustomerColumns));

VELMORA_RECORD_TABLE(BayarJualD, PaymentMeans, u"tr_bayarjual_d"_s,
                     paymentMeansColumns(customerPayment(), kCustomerColumns));

const PaymentSide &customerPayment()
{
    // The side stores the addresses of the three table functions, not their results. Those
    // functions ask customerPayment() for their column names, so calling them here would re-enter
    // this static while it is still being initialised. Being local, it is built at the first call,
    // whichever table or form asks first.
    static const PaymentSide side{
        .headerTable = u"tr_bayarjual_m"_s,
        .allocationTable = u"tr_scrbayarjual"_s,
        .meansTable = u"tr_bayarjual_d"_s,
        .numberField = u"NoBayarJ"_s,
        .dateField = u"TglBayarJ"_s,
        .partnerField = u"KodeCust"_s,
        .allocationItem = u"ItemSBayarJ"_s,
        .meansItem = u"ItemDBayarJ"_s,
        .documentCode = u"TransJual"_s,
        .documentNumber = u"NoJual"_s,
        .settlement = invoiceSettlement(),
        .partnerTable = u"tm_customer"_s,
        .partnerName = u"NamaCust"_s,
        .kind = u"Pembayaran"_s,
        .balance = u"Piutang"_s,
        .journalWord = u"BayarJual"_s,
        .numberSeries = u"Tr_BayarJual"_s,
        .firstNumber = u"07000001"_s,
        .codeGroup = u"Trans Bayar Jual"_s,
        .meansGroup = u"Kode Bayar Jual"_s,
        .documentPrefix = u"JT-"_s,
        .auditPrefix = u"YJ-"_s,
        .saveDebugFile = u"simpan_bayarjual.sql"_s,
        .deleteDebugFile = u"hapus_bayarjual.sql"_s,
        .auditSaveWord = u"Pembayaran"_s,
        .auditDeleteWord = u"Pembayaran Penjualan"_s,
        .documentLabel = u"Pembayaran Penjualan"_s,
        .overAllocation = u"Nilai pembayaran tidak boleh lebih dari sisa penjualan ("_s,
        .overPayment = u"Pembayaran tidak boleh lebih besar dari nilai nota"_s,
        .unequal = u"Jumlah Bayar dan Jumlah Detail tidak sama!"_s,
        .duplicateLabel = u"Nomor Jual : "_s,
        .invalidDocument = u"Error! Proses simpan gagal! Nota penjualan tidak valid ..!"_s,
        .otherPartner =
            u"ERROR! Proses simpan gagal!. Customer yg diatas tidak sama dgn Customer yg ada di nota penjualan* ..!"_s,
        .header = &BayarJualM,
        .allocations = &ScrBayarJual,
        .means = &BayarJualD,
    };
    return side;
}

// Compares the increase over the line's stored amount with `sisa`, which for a stored line must
// therefore already be net of that amount. With 300 stored and 100 left, 400 is accepted (400 -
// 300 = 100, not more than 100) and 401 is not. A new line has no stored amount and is compared
// whole.
bool overAllocated(db::Currency nilai, std::optional<db::Currency> savedNilai, db::Currency sisa)
{
    return nilai - savedNilai.value_or(db::Currency()) > sisa;
}

QString overAllocationMessage(const PaymentSide &side, db::Currency sisa)
{
    // The side's text ends with an open parenthesis, which is closed here after the amount.
    return side.overAllocation + sisa.toDisplay(2) + u")"_s;
}

// Gives the amount still missing from the means, or nothing when the option is off or the totals
// agree. The difference is tested unrounded, so one that balancedOnScreen() would round away, such
// as 0.004, still gives an amount; a negative difference is returned with its sign.
std::optional<db::Currency> automaticMeans(bool on, const PaymentTotals &totals)
{
    if (!on || totals.selisih().isZero())
        return std::nullopt;
    return totals.selisih();
}

// Differences that round to 0.00 count as balanced: 0.004 does, while 0.005 and -0.005 round away
// from zero to a cent and do not.
bool balancedOnScreen(db::Currency selisih)
{
    return selisih.rounded(2, db::RoundMode::HalfAwayFromZero).isZero();
}

// Compares whole units, dropping the fraction of each total by itself: 100.99 and 100.00 are
// equal, but 100.99 and 101.00 are not, although they lie a cent apart. The save script makes the
// same comparison on the stored rows when the side has `scriptChecks`.
bool equalFloors(db::Currency totalScr, db::Currency totalDetail)
{
    return std::floor(totalScr.toDouble()) == std::floor(totalDetail.toDouble());
}

// Names the first number to come up a second time: for A, B, B, A that is B. An empty result means
// there is no duplicate, which is what the caller tests for.
QString duplicateDocumentMessage(const PaymentSide &side, const QStringList &documentNumbers)
{
    QSet<QString> seen;
    for (const QString &n : documentNumbers) {
        if (seen.contains(n))
            return side.duplicateLabel + side.documentPrefix + n + u" sudah ada!\nProses simpan gagal!. \n"
                   u"Tidak boleh input nota dobel dalam 1 pembayaran"_s;
        seen.insert(n);
    }
    return {};
}

QString documentPartnerMessage(db::Connection &connection, const PaymentSide &side, const QStringList &documentNumbers,
                               const QString &partner)
{
    // Without this return the statement would hold an empty IN (), which standard SQL does not
    // allow.
    if (documentNumbers.isEmpty())
        return {};
    // One read of every document the payment names, instead of one round
    // trip each: a number's partner is that of its first document by code.
    // Numbers are matched as the server matches them, ignoring case and
    // trailing spaces.
    const auto key = [](QString number) {
        // "JL1 " and "jl1" get the same key. If the typed number were looked up as it stands, a
        // row the server did find under another spelling would be missed here and the document
        // reported as invalid.
        while (number.endsWith(u' '))
            number.chop(1);
        return number.toCaseFolded();
    };
    QString sql = u"SELECT %1, %2 FROM %3 WHERE %1 IN ("_s.arg(side.documentNumber, side.partnerField,
                                                               side.settlement.documentTable);
    for (qsizetype i = 0; i < documentNumbers.size(); ++i) {
        if (i > 0)
            sql += u", "_s;
        connection.appendQuoted(sql, documentNumbers[i]);
    }
    // This tail gets its column names through its own arg() before it is appended, so a percent
    // sign inside a quoted number is not mistaken for a placeholder. The order matters to the loop
    // below, which keeps the first row of a number: one stored under codes A and B takes the
    // partner of A.
    sql += u") ORDER BY %1, %2"_s.arg(side.documentNumber, side.documentCode);
    db::Query q(connection, sql);
    q.open();
    QHash<QString, QString> partnerOf;
    for (q.first(); !q.eof(); q.next()) {
        const QString number = key(q.field(0).asString());
        if (!partnerOf.contains(number))
            partnerOf.insert(number, q.field(1).asString());
    }
    // Goes through the numbers in the payment's order, so the first document that fails decides
    // the message: one not found is invalid, one found with a different partner belongs to someone
    // else.
    for (const QString &n : documentNumbers) {
        const auto found = partnerOf.constFind(key(n));
        if (found == partnerOf.cend())
            return side.invalidDocument;
        if (found.value() != partner)
            return side.otherPartner;
    }
    return {};
}

// The server function BuatNo makes the number from the side's series, the code, the date and the
// first number to use. The code stands twice in the call but is bound once, by name, and the date
// travels as ISO text.
QString drawPaymentNumber(db::Connection &connection, const PaymentSide &side, const QString &code, const QDate &date)
{
    db::Query q(connection, u"Select BuatNo(:Seri, :Kode, :Tgl, :Kode, :Awal) as noBayarJ"_s);
    q.bind(u"Seri"_s, side.numberSeries);
    q.bind(u"Kode"_s, code);
    q.bind(u"Tgl"_s, date.toString(u"yyyy-MM-dd"_s));
    q.bind(u"Awal"_s, side.firstNumber);
    q.open();
    return q.field(u"noBayarJ"_s).asString();
}

std::optional<app::DocumentSaveResult> paymentSavedBefore(db::Connection &connection, const PaymentSide &side,
                                                          app::DrawnNumber &drawn)
{
    return app::savedBefore(drawn, app::storedIn(connection, side.headerTable, side.numberField),
                            [](const QString &n) { return u"Pembayaran No : "_s + n; });
}

// No journal row counts as not posted, so the emptiness test has to come before the field is read.
// When several rows match, the first one's Pst decides.
bool journalPosted(db::Connection &connection, const QString &code, const QString &number)
{
    db::Query q(connection, u"select * from tjurnal where Sandi_Trans_Id=:Kode and Nobukti_Rtl=:No"_s);
    q.bind(u"Kode"_s, code);
    q.bind(u"No"_s, number);
    q.open();
    return !q.isEmpty() && q.field(u"Pst"_s).asString().trimmed() == u"1";
}

QString journalPostedMessage(const PaymentSide &side, const QString &code, const QString &number)
{
    return u"No %1 : %2-%3, di Jurnal Sudah Diposting, Data Tidak Dapat Di Delete ..!"_s.arg(side.documentLabel, code,
                                                                                            number);
}

namespace {

// The partner the payment shares with the partner's other documents, with
// the stored payment's.
app::SharedRows sharedRows(const PaymentSide &s, const QString &partner, const QString &number)
{
    // Either part may be blank: a new payment passes no number, and a delete passes no partner and
    // relies on the stored header. An edit that moves a payment from partner A to partner B gives
    // both, B in `partners` and A through the stored header.
    app::SharedRows rows;
    rows.partnerTable = s.partnerTable;
    rows.partnerKey = s.partnerField;
    rows.partners = {partner};
    rows.stored = {s.headerTable, {}, s.numberField, number};
    return rows;
}

// Whether a document the payment settles is left over-paid by more than 2,
// read from the payment's own allocations by its key.
QString overPaid(const PaymentSide &s, const QString &number)
{
    // A Sisa of -2 still passes and -2.01 does not; a NULL Sisa counts as 0. `number` goes into
    // the SQL as it stands, so it must be the text returned by script.text(), not the plain
    // number.
    return u"EXISTS (SELECT 1 FROM %1 x JOIN %2 a ON a.%3=x.%3 WHERE x.%4=%5 AND IFNULL(a.Sisa,0) < -2)"_s.arg(
        s.allocationTable, s.settlement.documentTable, s.documentNumber, s.numberField, number);
}

} // namespace

// Adds the statements and leaves running them to the caller. The document is taken by value
// because its lines are renumbered here. `n` and `kind` are the SQL texts of their values, for use
// inside statements, while `number` stays plain for the records, the journal and the audit line.
void buildPaymentSave(app::DocumentScript &script, const PaymentSide &s, PaymentDocument doc, const QString &number,
                      const QDate &date, bool editMode, db::Currency totalScr)
{
    db::Connection &c = script.connection();
    const QString n = script.text(number);
    const QString kind = script.text(s.kind);
    doc.header.NoBayarJ = number;
    int item = 0;
    // Line numbers are given afresh from 1 in list order, so when the second of three lines was
    // removed the others become 1 and 2. Currency and rate are set to IDR at 1 whatever the rows
    // carried; the means below are treated alike.
    for (PaymentAllocation &row : doc.allocations) {
        row.ItemSBayarJ = ++item;
        row.Valas = u"IDR"_s;
        row.ExRate = db::Currency::fromInteger(1);
    }
    item = 0;
    for (PaymentMeans &row : doc.means) {
        row.ItemDBayarJ = ++item;
        row.Valas = u"IDR"_s;
        row.ExRate = db::Currency::fromInteger(1);
    }
    // One map serves both line tables: it fills the columns that have no member in the row's
    // record.
    QVariantMap ofThisPayment{{s.numberField, number}};
    // The allocations are written marked as naming the partner's own
    // documents, which the form checked they do; the marks statement below
    // sets each mark by the stored documents, and so writes only a mark
    // that turns out otherwise.
    if (!s.settlement.keptNamed.isEmpty())
        ofThisPayment.insert(s.settlement.keptNamed, 1);

    // The transaction opens before the locks because row locks last no longer than the transaction
    // that takes them. The balance and settlement steps then run under those locks.
    script.startTransaction();
    // A new payment has no stored partner to read.
    script.lockShared(sharedRows(s, doc.header.KodeCust, editMode ? number : QString()));
    script.cekTglPosting(date);
    // An edited payment may not leave a closed period either.
    if (editMode)
        script.cekTglPostingStored(s.headerTable, number);
    // A new payment has no balance to take back: its partner's balance is
    // raised by the payment alone once it is written (the header's insert
    // refuses a number stored already).
    if (editMode)
        script.call(s.balance + u"Before"_s, {kind, n});
    // Only a stored payment has rows to clear: a delete of a number not
    // stored yet locks the gap after the latest payment, where every other
    // desk's new payment goes, and two new payments saved at once would
    // deadlock on it.
    if (editMode) {
        // The documents the stored payment settled, without it: one the edit
        // leaves out is settled again by the others alone.
        script.add(paymentSettlementStatement(s.settlement, n, n));
        // The balance call and the settlement statement above know the payment only by its number,
        // so they must run while its rows are still stored. Moving this delete ahead of them would
        // leave them nothing to read.
        for (const QString &table : {s.allocationTable, s.meansTable, s.headerTable})
            script.add(u"DELETE FROM %1 WHERE %2=%3;"_s.arg(table, s.numberField, n));
    }
    // An edit replaces the header row instead of updating it, so values that must survive, such as
    // NOiDJurnal or TglBatal, have to be in `doc.header` already.
    script.add(s.header().insertSql(c, s.header().valuesOf(doc.header)) + u";"_s);
    // Each side's lines in one statement: a payment of many invoices would
    // otherwise spend most of its save parsing one INSERT per line.
    const auto insertRows = [&](const auto &table, const auto &rows) {
        std::vector<db::Table::ValueOf> values;
        for (const auto &row : rows)
            values.push_back(table.valuesOf(row, ofThisPayment));
        // An empty list adds no statement, since an INSERT needs at least one row of values.
        // checkPaymentSave() refuses a payment without means but has no such test for the
        // allocations.
        if (!values.empty())
            script.add(table.insertSql(c, values) + u";"_s);
    };
    insertRows(s.allocations(), doc.allocations);
    insertRows(s.means(), doc.means);
    // Sums the rows as written, so it has to follow both inserts. Totals of 100.75 and 100.20
    // pass, as both floor to 100; 100.75 against 101.00 raises the side's message.
    if (s.scriptChecks)
        script.showError(s.unequal, u"(SELECT FLOOR(SUM(IFNULL(Nilai,0))) FROM %1 WHERE %3=%4) <> (SELECT FLOOR(SUM(IFNULL(Nilai,0)))"
                                u" FROM %2 WHERE %3=%4)"_s.arg(s.allocationTable, s.meansTable, s.numberField, n));
    // Comes after the inserts because it too is given just the kind and the number. For the
    // customer side the name is PiutangAfter for an edit, the counterpart of PiutangBefore above,
    // and PiutangAfterNew for a new payment.
    script.call(s.balance + (editMode ? u"After"_s : u"AfterNew"_s), {kind, n});
    // With no payment to leave out this time, the documents are settled again with the new rows
    // counted.
    script.add(paymentSettlementStatement(s.settlement, n));
    if (const QString marks = paymentMarksStatement(s.settlement, n, script.text(doc.header.KodeCust)); !marks.isEmpty())
        script.add(marks);
    // overPaid() reads the Sisa of the settled documents, so it stands after the settlement
    // statement and not beside the totals check above.
    if (s.scriptChecks)
        script.showError(s.overPayment, overPaid(s, n));
    script.journal(s.journalWord, number);
    // The audit line shows the number behind the side's prefix: the customer payment 07000001
    // appears as YJ-07000001.
    script.audit(u": Transaksi %1 %2, NoBayar: %3%4, Nilai: %5, %6: %7"_s.arg(
        editMode ? u"Edit"_s : u"Buat"_s, s.auditSaveWord, s.auditPrefix, number, totalScr.toDisplay(2), s.partnerLabel,
        doc.header.KodeCust));
}

// Follows the clearing half of an edit, in the same order and for the same reason: balance and
// settlement first, while the rows can still be found by number, then the rows. Nothing is written
// back, so no After call follows. The partner is left blank for the lock, which gets the stored
// header instead.
void buildPaymentDelete(app::DocumentScript &script, const PaymentSide &s, const QString &number, const QDate &date)
{
    const QString n = script.text(number);
    script.startTransaction();
    script.lockShared(sharedRows(s, {}, number));
    script.cekTglPosting(date);
    script.cekTglPostingStored(s.headerTable, number);
    script.call(s.balance + u"Before"_s, {script.text(s.kind), n});
    script.add(paymentSettlementStatement(s.settlement, n, n));
    for (const QString &table : {s.allocationTable, s.meansTable, s.headerTable})
        script.add(u"DELETE FROM %1 WHERE %2=%3;"_s.arg(table, s.numberField, n));
    // The procedure's name is built from the side's journal word; for the customer side it is
    // DeleteJurnal_BayarJual.
    script.call(u"DeleteJurnal_"_s + s.journalWord, {n});
    script.audit(u": Hapus %1, No Bayar: %2"_s.arg(s.auditDeleteWord, number));
}

// --- the payment form's save and delete -------------------------------------------

app::DocumentSaveResult checkPaymentSave(const PaymentSide &side, const PaymentDocument &document,
                                         const PaymentTotals &totals, bool floorCheck)
{
    using Result = app::DocumentSaveResult;
    // Neither test is simply the stricter one. Totals of 100.40 and 100.10 pass by their floors
    // but differ by 0.30 on screen; 100.999 and 101.000 round to no difference but have floors 100
    // and 101.
    if (floorCheck ? !equalFloors(totals.TotalScr, totals.TotalDetail) : !balancedOnScreen(totals.selisih()))
        return Result::invalid(floorCheck ? side.unequal : u"Total Nota Penjualan yang dibayar dan Total Pembayaran harus sama ..!"_s,
                               Result::Focus::Grid);
    // Mostly reached when both totals are nil, because allocations with an amount and no means
    // already fail the totals test. `field` carries the name of the means table, not of a column,
    // to say where the focus belongs.
    if (document.means.empty()) {
        Result r = Result::invalid(u"Rincian Pembayaran Belum Diisi, Proses Simpan Tidak Dapat Dilanjutkan ..!"_s,
                                   Result::Focus::Field);
        r.field = side.meansTable;
        return r;
    }
    if (const QString dup = duplicateDocumentMessage(side, documentNumbers(document)); !dup.isEmpty()) {
        Result r = Result::invalid(dup, Result::Focus::None);
        r.asError = true;
        return r;
    }
    // Here "saved" means that the checks passed: nothing has been written yet, so there is no
    // number to give.
    return Result::saved({}, false);
}

app::DocumentSaveResult writePayment(db::Connection &connection, const app::ScriptEnvironment &environment,
                                     const PaymentSide &side, const PaymentDocument &document, const QString &number,
                                     const QDate &date, bool editMode, db::Currency totalScr)
{
    // The partner check is a separate read made before the script exists, so a refusal leaves the
    // stored payment untouched. buildPaymentSave() relies on it when it writes each allocation
    // already marked as the partner's own.
    if (const QString refusal = documentPartnerMessage(connection, side, documentNumbers(document),
                                                       document.header.KodeCust);
        !refusal.isEmpty()) {
        app::DocumentSaveResult r = app::DocumentSaveResult::refused(refusal);
        r.asError = true;
        return r;
    }
    app::DocumentScript script(connection, side.saveDebugFile, environment);
    buildPaymentSave(script, side, document, number, date, editMode, totalScr);
    script.run(app::DocumentScript::Opening::LoneCommit);
    // The flag is true for a new payment and false for an edited one.
    return app::DocumentSaveResult::saved(number, !editMode);
}

// Ends in one of three ways: refused with a message when the journal is posted, deleted, or the
// untouched default result when the payment is not stored or the user declines. The question comes
// after both reads, so the user is not asked about a payment that cannot be deleted for those
// reasons.
app::DocumentDeleteResult deletePaymentAsked(db::Connection &connection, const app::ScriptEnvironment &environment,
                                             const PaymentSide &side, const QString &code, const QString &number,
                                             const QString &documentWord, const app::Confirm &confirm)
{
    app::DocumentDeleteResult result;
    if (journalPosted(connection, code, number)) {
        result.outcome = app::DocumentDeleteResult::Refused;
        result.message = journalPostedMessage(side, code, number);
        return result;
    }
    db::Query stored(connection, u"SELECT %1 FROM %2 WHERE %3=:No"_s.arg(side.dateField, side.headerTable, side.numberField));
    stored.bind(u"No"_s, number);
    stored.open();
    if (stored.isEmpty())
        return result;
    if (!confirm(u"Yakin Hapus Semua Pembayaran "_s + documentWord + u", No Pembayaran : '"_s + number + u"'..?"_s))
        return result;
    app::DocumentScript script(connection, side.deleteDebugFile, environment);
    // The date checked against the posting period is the one read from the stored header, so the
    // caller has none to pass.
    buildPaymentDelete(script, side, number, stored.field(side.dateField).asDate());
    script.run(app::DocumentScript::Opening::LoneCommit);
    result.outcome = app::DocumentDeleteResult::Deleted;
    result.headerDeleted = true;
    return result;
}

} // namespace trade
