#pragma once

// The wholesale invoice's writes as document scripts (app::DocumentScript),
// built without widgets: the save of a new or edited invoice, the delete of
// one saved line and the delete of the whole invoice. The stock, the
// customer's receivable, the sales order's delivered quantities and the
// journal are moved by the database routines the scripts call.
//
//   wholesale::InvoiceSave save{{header, lines}, edit, division, oldDate};
//   app::DocumentScript script = wholesale::saveScript(connection, environment, save);
//   script.run();

#include "app/Document.h"
#include "app/DocumentScript.h"
#include "app/DocumentStore.h"
#include "platform/db/Table.h"
#include "wholesale/Invoice.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <optional>
#include <vector>

namespace db {
class Connection;
} // namespace db

namespace wholesale {

// The header of an invoice: the columns the save writes, and what the form
// shows beside them (the customer's address, the salesman's name, the
// totals, the remaining credit).
struct InvoiceHeader {
    QString TransJual = QStringLiteral("JT");
    QString NoJual;
    QDate TglJual;
    QDate TglJT;
    QString KodeCust;
    QString NamaCust;
    QString Kota;
    QString KodeSales;
    QString Keterangan;
    QString Kendaraan;
    QString NoPol;
    QString IsTransPPN;                  // "Ya"/"Tidak"
    QString JenisTransaksi;              // "Tempo"/"Tunai"
    QString DivisiJual;
    QString Kasir;
    db::Currency PPN;
    db::Currency DiscRp;
    db::Currency Tambahan;
    db::Currency Nilai;                  // the screen value (audit row)
    double TotalBerat = 0;
    QString Valas = QStringLiteral("IDR");
    db::Currency ExRate = db::Currency::fromInteger(1);
    db::Currency BayarCard, BayarVoucher, BayarTunai;
    QString Divisi = QStringLiteral("Galvalum");
    // Shown only.
    QString Alamat;
    QString NamaSales;
    db::Currency SubTotal;
    db::Currency PPNRps;
    db::Currency NilaiLama;
    db::Currency Sisa;
    QVariant CreditLimit;                // none: no remaining credit shown
    int UrutDivisi = 0;                  // the chosen division's order (-1: not found)
    QString NoSO;                        // the sales order drawn into a new invoice
};

// The invoice tables as the invoice writes them; the form's header record
// and lines grid are defined from them.
const db::RecordTable<InvoiceHeader> &JualHeader();
const db::RecordTable<InvoiceLine> &JualLine();

struct InvoiceSave : app::Document<InvoiceHeader, InvoiceLine> {
    bool edit = false;
    // The selling division chosen on a branch split into divisions.
    QString division;
    // The stored date of an edited invoice: a moved date checks both periods.
    QDate storedDate;
};

// The new invoice's number: BuatNo('Tr_jual', prefix, date, code, '07000001').
QString drawNumber(db::Connection &connection, const QString &prefix, const QDate &date, const QString &code);

// The lines renumbered 1..n in grid order, with the header's key.
void numberLines(InvoiceSave &save);

// The refusal for saved lines that returns point to and that a save would
// renumber, or that a delete would remove (empty `items`: every line):
// names the first such return; empty when there is none.
QString returnRefusal(db::Connection &connection, const QString &noJual, const std::vector<std::pair<int, int>> &renumbered);
QString returnRefusalForDelete(db::Connection &connection, const QString &noJual, std::optional<int> itemJual);

// Payments on the invoice ("Proses hapus gagal karena sudah ada pembayaran!!!!!").
bool hasPayments(db::Connection &connection, const QString &noJual);

// The save (after numberLines): the routines' Before calls, header and line
// rows, the totals, open amount and paid date, the After calls, the order's
// delivered quantities, the journal and the audit row.
app::DocumentScript saveScript(db::Connection &connection, const app::ScriptEnvironment &environment, const InvoiceSave &save);

// One saved line deleted from an edited invoice.
struct LineDelete {
    QString noJual;
    QDate tglJual;
    int itemJual = 0;
    QString kodeBrg;
    QString noPO;                        // the sales order the line came from
    int itemPO = 0;
    QString division;
};
app::DocumentScript lineDeleteScript(db::Connection &connection, const app::ScriptEnvironment &environment,
                                     const LineDelete &line);

// The whole invoice deleted.
struct InvoiceDelete {
    QString noJual;
    QDate tglJual;
    bool hasLines = true;
    QString noPO;                        // the current line's sales order
    QString kodeCust;
    db::Currency nilai;
    QString namaCabang;                  // the branch as the shared transfer rows name it
    QString transferTable;               // the shared table of waiting transfers (`dbmutasicabang`.tr_mutasi_m)
};
app::DocumentScript deleteScript(db::Connection &connection, const app::ScriptEnvironment &environment,
                                 const InvoiceDelete &invoice);

// --- the invoice form's save and deletes, without widgets ---------------------

// The entries checked before any approval is asked: a line at least, the
// division on a branch split into divisions (`divisionMissing`), the date and
// the due date. Saved when nothing is missing.
app::DocumentSaveResult checkInvoiceEntries(const std::vector<InvoiceLine> &lines, bool divisionMissing,
                                            const QDate &tglJual, const QDate &tglJT);

// The save once the approvals passed and the user said yes (the number of a
// new invoice drawn into save.header): the lines numbered, a renumbering that
// returns point to refused, then the script. A database error is thrown.
app::DocumentSaveResult writeInvoice(db::Connection &connection, const app::ScriptEnvironment &environment,
                                     InvoiceSave &save);

// One saved line of an edited invoice deleted, after the question (`confirm`)
// and unless a return points to it.
app::DocumentDeleteResult deleteInvoiceLine(db::Connection &connection, const app::ScriptEnvironment &environment,
                                            const LineDelete &line, const app::Confirm &confirm);

// The whole stored invoice deleted, after the question and unless a return
// points to one of its lines.
app::DocumentDeleteResult deleteInvoice(db::Connection &connection, const app::ScriptEnvironment &environment,
                                        const InvoiceDelete &invoice, const app::Confirm &confirm);

} // namespace wholesale
