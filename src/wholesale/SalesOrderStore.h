#pragma once

// Writing and deleting sales orders (tr_pojual_m, tr_pojual_d) on the
// branch connection of the data module, each operation in one transaction
// of that connection: an error anywhere rolls back everything it wrote,
// its audit rows included. The statements go one by one; the order's value
// is computed by the server from the stored lines.

#include "app/DocumentStore.h"
#include "platform/db/Table.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <optional>
#include <vector>

namespace wholesale {

struct SalesOrderHeader {
    QString NoPo;
    QString DivisiJual;
    QString KetLimitPlafon;
    QDate TglPo;
    QString KodeCust;
    QString KodeSales;
    QString Divisi;
    QString Valas;
    double ExRate = 1;
    QString Keterangan;
    double DiscRp = 0;
    double Tambahan = 0;
    QString KetTambahan;
    double PPN = 0;
    double PpnRps = 0;
    // The order total on the screen.
    double Total = 0;
    int SyaratByr = 0;
    QString KetSyaratByr;
};

struct SalesOrderLine {
    QString KodeBrg;
    double Berat = 0;      // weight of one unit
    double BeratTotal = 0; // weight of the line
    QString Keterangan;
    double Harga = 0;
    double Disc = 0;
    double Jml = 0;
    QString Satuan;
    double Konv = 1;
    QDate TglFinish; // null: the zero date
};

// The order's tables (tr_pojual_m, tr_pojual_d): the statements of the save,
// and the text columns that limit the form's entries. The header's number
// and the line's number are given at the save; an empty date is stored as
// 1899-12-30, an empty division as "Galvalum"; the VAT rate and a line's
// discount percent are written as held (Column::Exact), the amounts with
// four decimals.
const db::RecordTable<SalesOrderHeader> &SalesOrderHeaderTable();
const db::RecordTable<SalesOrderLine> &SalesOrderLineTable();

class SalesOrderStore {
public:
    // The transaction code that prefixes new numbers, the first nilaichar of
    // the settings group "Trans SO" (empty when there is none).
    static QString transactionCode();

    // Whether the order is stored.
    static bool exists(const QString &number);
    static int storedLineCount(const QString &number);

    // Saves the order: a new one (`number` empty) under the next number of
    // `transCode`, otherwise under `number`, inserted or updated. The lines
    // are stored numbered 1, 2, 3 ... in the order given, and exactly they:
    // a stored line above their count goes. Delivered quantities stay the
    // database's. One audit row per line. Returns the number. A new order's
    // number is drawn once and kept in `drawn`, when given, for its saves
    // until it is stored.
    static QString save(const SalesOrderHeader &header, const std::vector<SalesOrderLine> &lines,
                        const QString &transCode, app::DrawnNumber *drawn = nullptr);

    // The order form's removals: one stored line (Updater + 1), the header
    // of an order without lines, the whole order.
    static void removeLine(const QString &number, int itemPo);
    static void removeHeader(const QString &number);
    static void removeOrder(const QString &number);

    // The order form's save: the entries' checks (the number in mode Edit,
    // the customer, a line at least), the question (`confirm`), then save().
    // A database error is thrown, as save() throws it. A new order's number
    // is kept in `drawn` (the form's, for the order on its screen) until it
    // is stored: a save again of an order whose first save's outcome was not
    // known finds it stored and says so (app::savedBefore), or stores it
    // with that number.
    static app::DocumentSaveResult saveAsked(const SalesOrderHeader &header, const std::vector<SalesOrderLine> &lines,
                                             const QString &transCode, bool editMode, const app::Confirm &confirm,
                                             app::DrawnNumber *drawn = nullptr);
    // The order form's "Hapus" in mode Edit: the stored line `itemPo` (none:
    // the grid is empty) or, when no line is stored, the header; asked first.
    static app::DocumentDeleteResult removeAsked(const QString &number, std::optional<int> itemPo,
                                                 const app::Confirm &confirm);
    // "Hapus Semua": the whole order, asked first.
    static app::DocumentDeleteResult removeOrderAsked(const QString &number, const app::Confirm &confirm);

    // The order report's removals: one line, after which the order's Nilai
    // is the value of its remaining lines with VAT, as the save computes it;
    // a whole order.
    static void removeLineFromReport(const QString &number, int itemPo);
    static void removeOrderFromReport(const QString &number);
};

} // namespace wholesale
