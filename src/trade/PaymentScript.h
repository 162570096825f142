#pragma once

// A payment of documents on credit, without widgets: the rules that keep
// its two sides in step (the allocations to documents and the means it was
// paid with), its checks before a save, and its save and delete as scripts
// for app::DocumentScript.
//
// One design serves the customer payment (money received for wholesale
// invoices) and the supplier payment (money paid for purchases): the tables,
// columns, routine words and texts of a side are data (PaymentSide).
// customerPayment() is the customer side.
//
// The script rewrites the payment whole, recomputes the open amount of every
// document it settles and their paid dates (trade/Settlement.h), and
// refuses a payment whose two sides differ or that over-pays a document by
// more than 2.

#include "app/DocumentStore.h"
#include "platform/db/Currency.h"
#include "platform/db/Table.h"
#include "trade/Settlement.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <optional>
#include <vector>

namespace app {
class DocumentScript;
struct ScriptEnvironment;
} // namespace app
namespace trade {

// A payment's rows, their members named as the customer side's columns. A
// member that may hold nothing (a column the form never set, or one it
// carries as read) is written NULL when it holds nothing. Every member has
// its default, so that a row names only what it sets ({.NoJual = n}).
struct PaymentHeader {
    std::optional<QString> UID{};
    QString NoBayarJ{};
    QDateTime TglBayarJ{};
    QString KodeCust{};
    std::optional<QString> Keterangan{};
    std::optional<QDateTime> TglBatal{};
    std::optional<QString> NOiDJurnal{}, NoIDJurnalB{};
    std::optional<db::Currency> PlafonLimitTransaksi{};
};

// A document the payment settles, and how much of it.
struct PaymentAllocation {
    std::optional<QString> UID{};
    int ItemSBayarJ = 0;
    std::optional<QString> TransJual{};
    QString NoJual{};
    std::optional<db::Currency> Nilai{};
    QString Valas{};
    db::Currency ExRate{};
};

// A means the payment was made with (cash, a transfer, a giro).
struct PaymentMeans {
    std::optional<QString> UID{};
    int ItemDBayarJ = 0;
    std::optional<QString> KodeByr{}, KodeRek{}, NoBG{}, Bank{}, Trans{}, NoBukti{};
    std::optional<QDateTime> TglJT{};
    std::optional<db::Currency> Nilai{};
    QString Valas{};
    db::Currency ExRate{};
    std::optional<QDateTime> TglLunas{};
};

struct PaymentSide {
    QString headerTable;      // "tr_bayarjual_m"
    QString allocationTable;  // "tr_scrbayarjual"
    QString meansTable;       // "tr_bayarjual_d"
    QString numberField;      // "NoBayarJ"
    QString dateField;        // "TglBayarJ"
    QString partnerField;     // "KodeCust"
    QString allocationItem;   // "ItemSBayarJ"
    QString meansItem;        // "ItemDBayarJ"
    QString documentCode;     // "TransJual"
    QString documentNumber;   // "NoJual"
    Settlement settlement;
    QString partnerTable;     // "tm_customer"
    QString partnerName;      // "NamaCust"
    QString kind;             // "Pembayaran"
    QString balance;          // "Piutang"
    QString journalWord;      // "BayarJual"
    QString numberSeries;     // "Tr_BayarJual"
    QString firstNumber;      // "07000001"
    QString codeGroup;        // "Trans Bayar Jual"
    QString meansGroup;       // "Kode Bayar Jual"
    QString documentPrefix;   // "JT-"
    QString auditPrefix;      // "YJ-"
    QString saveDebugFile;    // "simpan_bayarjual.sql"
    QString deleteDebugFile;  // "hapus_bayarjual.sql"
    QString auditSaveWord;    // "Pembayaran": ": Transaksi Edit Pembayaran, NoBayar: YJ-"
    QString auditDeleteWord;  // "Pembayaran Penjualan": ": Hapus Pembayaran Penjualan, No Bayar: "
    QString documentLabel;    // "Pembayaran Penjualan": the posted-journal refusal
    QString overAllocation;   // "Nilai pembayaran tidak boleh lebih dari sisa penjualan ("
    QString overPayment;      // "Pembayaran tidak boleh lebih besar dari nilai nota"
    QString unequal;          // "Jumlah Bayar dan Jumlah Detail tidak sama!"
    QString duplicateLabel;   // "Nomor Jual : "
    QString invalidDocument;  // "Error! Proses simpan gagal! Nota penjualan tidak valid ..!"
    QString otherPartner;     // "ERROR! Proses simpan gagal!. Customer yg diatas ..."
    // The descriptions of the payment's rows, under the side's names
    // (paymentHeaderColumns and its kin). The allocations and means take the
    // payment's number beside the row.
    const db::RecordTable<PaymentHeader> &(*header)();
    const db::RecordTable<PaymentAllocation> &(*allocations)();
    const db::RecordTable<PaymentMeans> &(*means)();
    // Whether the script itself refuses unequal sides and over-payment (else
    // the form's floor check is the only guard).
    bool scriptChecks = true;
    // The audit row's partner label: ", Cust: ".
    QString partnerLabel = QStringLiteral("Cust");
};

// A side's payment columns under its names. `uid`: the side's tables begin
// with a UID column; `account`: its means name the account (KodeRek); `own`:
// the header's columns of that side alone, after the shared ones.
struct PaymentColumns {
    bool uid = false;
    bool account = false;
};
std::vector<db::MappedColumn<PaymentHeader>> paymentHeaderColumns(const PaymentSide &side, PaymentColumns with,
                                                                  const std::vector<db::MappedColumn<PaymentHeader>> &own);
std::vector<db::MappedColumn<PaymentAllocation>> paymentAllocationColumns(const PaymentSide &side, PaymentColumns with);
std::vector<db::MappedColumn<PaymentMeans>> paymentMeansColumns(const PaymentSide &side, PaymentColumns with);

const PaymentSide &customerPayment();
const db::RecordTable<PaymentHeader> &BayarJualM();
const db::RecordTable<PaymentAllocation> &ScrBayarJual();
const db::RecordTable<PaymentMeans> &BayarJualD();

// A payment as the script writes it.
struct PaymentDocument {
    PaymentHeader header;
    std::vector<PaymentAllocation> allocations;
    std::vector<PaymentMeans> means;
};

// The two working totals and their difference.
struct PaymentTotals {
    db::Currency TotalScr;    // allocations
    db::Currency TotalDetail; // means
    db::Currency selisih() const { return TotalScr - TotalDetail; }
};

// The allocation rule: the amount, less what this payment had stored for the
// document (none: 0), may not exceed the document's open amount.
bool overAllocated(db::Currency nilai, std::optional<db::Currency> savedNilai, db::Currency sisa);
QString overAllocationMessage(const PaymentSide &side, db::Currency sisa);

// The automatic means line after an allocation was posted: the current
// difference, when the option is on and there is one.
std::optional<db::Currency> automaticMeans(bool on, const PaymentTotals &totals);

// The form's balance check: the difference shown with two decimals is zero.
bool balancedOnScreen(db::Currency selisih);
// The supplier form's balance check: the whole parts (floors) of both sides agree.
bool equalFloors(db::Currency totalScr, db::Currency totalDetail);

// The first document number that occurs twice, as its refusal; empty when none.
QString duplicateDocumentMessage(const PaymentSide &side, const QStringList &documentNumbers);
// The first document that is not stored or belongs to another partner, as
// its refusal; empty when all are the partner's.
QString documentPartnerMessage(db::Connection &connection, const PaymentSide &side, const QStringList &documentNumbers,
                               const QString &partner);

// "Select BuatNo('Tr_BayarJual', code, date, code, '07000001') as noBayarJ".
QString drawPaymentNumber(db::Connection &connection, const PaymentSide &side, const QString &code, const QDate &date);

// A new payment's first step when the form keeps the number `drawn` from a
// save whose outcome was not known: that payment found stored, the answer
// that says so (app::savedBefore); none when it is not stored.
std::optional<app::DocumentSaveResult> paymentSavedBefore(db::Connection &connection, const PaymentSide &side,
                                                          app::DrawnNumber &drawn);

// The payment's journal is posted: the first journal row of the payment's
// code and number has Pst "1". A payment without a journal row passes.
bool journalPosted(db::Connection &connection, const QString &code, const QString &number);
QString journalPostedMessage(const PaymentSide &side, const QString &code, const QString &number);

// The scripts. `number` is the payment's; the rows are numbered as they come
// and written in "IDR" at rate 1. `date` is the date box's (save) or the
// stored payment's (delete). `totalScr` is the audit row's amount.
void buildPaymentSave(app::DocumentScript &script, const PaymentSide &side, PaymentDocument document,
                      const QString &number, const QDate &date, bool editMode, db::Currency totalScr);
void buildPaymentDelete(app::DocumentScript &script, const PaymentSide &side, const QString &number, const QDate &date);

// --- the payment form's save and delete, without widgets ---------------------

// The checks of a payment's lines before its question: both sides in step
// (`floorCheck`: their whole amounts, else the difference shown), a means
// line at least, no document twice. The refusals name the allocations as
// Focus::Grid, the means as Focus::Field with the means table's name. Saved
// when nothing is refused.
app::DocumentSaveResult checkPaymentSave(const PaymentSide &side, const PaymentDocument &document,
                                         const PaymentTotals &totals, bool floorCheck);

// The save once asked and the number is known (mode Edit the stored one; a
// new payment's drawn by the form, which keeps it for another attempt): the
// documents' partner checked (refused as an error), then the script. A
// database error is thrown.
app::DocumentSaveResult writePayment(db::Connection &connection, const app::ScriptEnvironment &environment,
                                     const PaymentSide &side, const PaymentDocument &document, const QString &number,
                                     const QDate &date, bool editMode, db::Currency totalScr);

// Mode Edit: the stored payment `number` deleted whole after the question
// (OK/Cancel through `confirm`), `documentWord` naming its documents in it. A
// posted journal refuses; a number not stored deletes nothing and asks nothing.
app::DocumentDeleteResult deletePaymentAsked(db::Connection &connection, const app::ScriptEnvironment &environment,
                                             const PaymentSide &side, const QString &code, const QString &number,
                                             const QString &documentWord, const app::Confirm &confirm);

} // namespace trade
