/*
 * Saves and deletes sales orders with their lines. The asking methods check the entries and put
 * the question, then hand over to the writing methods, which open a transaction and send their
 * statements through exec. A save settles the number and header first, because the lines are keyed
 * with that number, then writes the lines, lets the server compute the value from them and raises
 * Updater last. The two record tables supply the columns of the insert and update statements; q
 * and date supply literals for the handwritten ones.
 */
#include "wholesale/SalesOrderStore.h"

#include "app/Dmodul.h"
#include "app/DocumentQuestions.h"
#include "app/SetupTable.h"
#include "app/Umum.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/RecordTableDescription.h"
#include "platform/db/Table.h"
#include "platform/db/TableRegistry.h"
#include "platform/db/Transaction.h"
#include "wholesale/SalesOrderLines.h"

using namespace Qt::StringLiterals;

namespace wholesale {

namespace {

// The zero date of the order's dates, which an empty date is stored as.
const QDate kNoDate(1899, 12, 30);

// Builds the column from the member, then replaces its getter, so an invalid QDate is written as
// kNoDate instead of a null. The lambda captures the member pointer by value because it outlives
// this call inside the returned column.
template <class T>
db::MappedColumn<T> orderDate(QString name, QDate T::*member)
{
    db::MappedColumn<T> c(std::move(name), member);
    c.get = [member](const T &row) {
        const QDate &d = row.*member;
        return QVariant(d.isValid() ? d : kNoDate);
    };
    return c;
}

} // namespace

const db::RecordTable<SalesOrderHeader> &SalesOrderHeaderTable()
{
    using H = SalesOrderHeader;
    using db::Column;
    using db::FieldType;
    db::MappedColumn<H> divisi(u"Divisi"_s, &H::Divisi, 12);
    // The getter has to be replaced before the column is moved into the table below. Only the
    // written value becomes Galvalum; the caller's header keeps its empty text.
    divisi.get = [](const H &h) { return QVariant(h.Divisi.isEmpty() ? u"Galvalum"_s : h.Divisi); };
    // Built on the first call and shared from then on. TglBatal has no member behind it, so
    // headerRow has to supply its value, and Updater is left to raiseUpdater.
    static const db::RecordTable<H> t(u"tr_pojual_m"_s, {
        {u"NoPO"_s, &H::NoPo, 11, Column::Key},
        orderDate(u"TglPO"_s, &H::TglPo),
        {u"TglBatal"_s, FieldType::Date},   // none: given as the zero date
        {u"KodeCust"_s, &H::KodeCust, 10},
        {u"KodeSales"_s, &H::KodeSales, 10},
        {u"DivisiJual"_s, &H::DivisiJual, 50},
        std::move(divisi),
        {u"KetLimitPlafon"_s, &H::KetLimitPlafon, 100},
        {u"Valas"_s, &H::Valas, 10},
        {u"ExRate"_s, &H::ExRate},
        {u"Keterangan"_s, &H::Keterangan, 100},
        {u"DiscRp"_s, &H::DiscRp},
        {u"Tambahan"_s, &H::Tambahan},
        {u"KetTambahan"_s, &H::KetTambahan, 50},
        db::MappedColumn<H>(u"PPN"_s, &H::PPN).exact(),
        {u"PPNRps"_s, &H::PpnRps},
        {u"Nilai"_s, &H::Total},
        {u"SyaratByr"_s, &H::SyaratByr},
        {u"KetSyaratByr"_s, &H::KetSyaratByr, 50},
        {u"Updater"_s, FieldType::Integer, 0, Column::ReadOnly},   // raised by every change of the order
    });
    return t;
}
VELMORA_TABLE(SalesOrderHeaderTable);

// SdhTerima is not written: the database keeps it from the invoice lines.
VELMORA_RECORD_TABLE(SalesOrderLineTable, SalesOrderLine, u"tr_pojual_d"_s, {
    {u"NoPO"_s, FieldType::String, 11, Column::Key},   // the order's, given at the save
    {u"ItemPO"_s, FieldType::Integer, 0, Column::Key}, // the line's place, likewise
    {u"KodeBrg"_s, &Row::KodeBrg, 20},
    {u"Keterangan"_s, &Row::Keterangan, 100},
    {u"Harga"_s, &Row::Harga},
    db::MappedColumn<Row>(u"Disc"_s, &Row::Disc).exact(),
    {u"Jml"_s, &Row::Jml},
    {u"Satuan"_s, &Row::Satuan, 10},
    {u"Konv"_s, &Row::Konv},
    {u"BeratSatuan"_s, &Row::Berat},
    {u"BeratPO"_s, &Row::BeratTotal},
    {u"SdhTerima"_s, FieldType::Float, 0, Column::ReadOnly},
    orderDate(u"TglFinish"_s, &Row::TglFinish),
});

namespace {

// Looked up through the data module on each call, so Dmodul must exist before the store is used.
db::Connection &branch()
{
    return app::Dmodul->dbMydac;
}

// The result carries its own quotes; callers join it into a statement without adding any.
QString q(const QString &text)
{
    return branch().quote(text);
}

QString date(const QDate &d)
{
    return u"'"_s + (d.isValid() ? d : kNoDate).toString(u"yyyy-MM-dd"_s) + u"'"_s;
}

// No row gives an invalid QVariant, which toInt reads as 0 and toString as an empty text.
QVariant scalar(const QString &sql)
{
    db::Query query(branch(), sql);
    query.open();
    return query.isEmpty() ? QVariant() : query.field(0).value();
}

void exec(const QString &sql)
{
    app::ExecSQL(sql);
}

// IFNULL lets the count start at 1 on an order whose Updater is null; without it null + 1 would
// stay null.
void raiseUpdater(const QString &number)
{
    exec(u"UPDATE tr_pojual_m SET Updater=IFNULL(Updater,0) + 1 WHERE NoPo="_s + q(number));
}

// The header's row under `number`, and a line's under the order's number and its place.
db::Table::ValueOf headerRow(const SalesOrderHeader &h, const QString &number)
{
    // The number is passed apart from h because h.NoPo is still empty when a new order is saved.
    // The zero date for TglBatal is handed over for inserts and updates alike.
    return SalesOrderHeaderTable().valuesOf(h, {{u"NoPO"_s, number}, {u"TglBatal"_s, kNoDate}});
}

// SalesOrderLine holds neither the order number nor its place, so both key columns are supplied
// here.
db::Table::ValueOf lineRow(const QString &number, int n, const SalesOrderLine &l)
{
    return SalesOrderLineTable().valuesOf(l, {{u"NoPO"_s, number}, {u"ItemPO"_s, n}});
}

QString insertHeader(const SalesOrderHeader &h, const QString &number)
{
    return SalesOrderHeaderTable().insertSql(branch(), headerRow(h, number));
}

} // namespace

QString SalesOrderStore::transactionCode()
{
    return app::SetupTable(branch()).list(u"Trans SO"_s).value(0);
}

bool SalesOrderStore::exists(const QString &number)
{
    return scalar(u"Select count(*) from tr_pojual_m where NoPo="_s + q(number)).toInt() > 0;
}

int SalesOrderStore::storedLineCount(const QString &number)
{
    return scalar(u"select count(*) from tr_pojual_d where NoPo="_s + q(number)).toInt();
}

QString SalesOrderStore::save(const SalesOrderHeader &header, const std::vector<SalesOrderLine> &lines,
                              const QString &transCode, app::DrawnNumber *drawn)
{
    // Opened before the number is drawn: header, lines and value go out as separate statements,
    // and a failure between them would otherwise leave half an order.
    db::Transaction tx(branch());
    QString number = header.NoPo;
    // A callable rather than a value, so that drawn can keep the number of a first attempt and
    // reuse it. An order without a date draws its number for the zero date.
    const auto draw = [&] {
        return scalar(u"Select BuatNo('Tr_PoJual',"_s + q(transCode) + u","_s + date(header.TglPo) + u","_s
                      + q(transCode) + u",'07000001') as NoPo"_s)
            .toString();
    };
    if (number.isEmpty() && drawn) {
        // Drawn once for the order on the screen; the save before, whose
        // outcome was not known, did not store it (saveAsked asked).
        number = drawn->take(draw);
        exec(insertHeader(header, number));
    } else if (number.isEmpty()) {
        number = draw();
        exec(insertHeader(header, number));
    } else if (exists(number)) {
        exec(SalesOrderHeaderTable().updateSql(branch(), headerRow(header, number)));
    } else {
        exec(insertHeader(header, number));
    }
    int n = 0;
    for (const SalesOrderLine &line : lines) {
        // Raised before use, so places start at 1, and after the loop n equals the number of
        // lines, on which the delete below relies. With an empty list n stays 0 and every stored
        // line goes; saveAsked refuses that case, save itself does not.
        ++n;
        // Each place is looked up to choose between update and insert. With 3 lines stored, saving
        // 5 updates 1 to 3 and inserts 4 and 5; saving 2 updates both and the delete removes the
        // third. Updating in place also leaves the row's SdhTerima alone, which is read-only here.
        const bool stored = scalar(u"Select count(*) from tr_pojual_d where NoPo="_s + q(number) + u" and ItemPo="_s
                                   + QString::number(n))
                                .toInt()
            > 0;
        if (stored) {
            app::WriteUserLog(u"Transaksi Update Sales Order (NoSO="_s + number + u")"_s);
            exec(SalesOrderLineTable().updateSql(branch(), lineRow(number, n, line)));
        } else {
            app::WriteUserLog(u"Transaksi Sales Order Baru (NoSO="_s + number + u")"_s);
            exec(SalesOrderLineTable().insertSql(branch(), lineRow(number, n, line)));
        }
    }
    // The stored lines are exactly the ones given.
    exec(u"delete from tr_pojual_d where NoPo="_s + q(number) + u" and ItemPo>"_s + QString::number(n));
    // Must follow the delete, so that the sum covers just the final lines. It replaces the Nilai
    // and PPNRps that the header row brought from the screen.
    for (const QString &sql : salesorder::storedValueStatements(q(number)))
        exec(sql);
    raiseUpdater(number);
    tx.commit();
    // Only after the commit: an exception before this point leaves the number in drawn, where the
    // next attempt finds it.
    if (drawn)
        drawn->forget();
    return number;
}

// The checks come before the question and the question before save, so no transaction is open
// while the user decides. A failed check returns at once with a message and the box to go to.
app::DocumentSaveResult SalesOrderStore::saveAsked(const SalesOrderHeader &header,
                                                   const std::vector<SalesOrderLine> &lines, const QString &transCode,
                                                   bool editMode, const app::Confirm &confirm,
                                                   app::DrawnNumber *drawn)
{
    using R = app::DocumentSaveResult;
    R result;
    // Outside edit mode an empty number is normal, since save draws one.
    if (editMode && header.NoPo.isEmpty()) {
        result.message = u"Pengisian Data Tidak Lengkap* ..!"_s;
        result.focus = R::Focus::Number;
        return result;
    }
    if (header.KodeCust.trimmed().isEmpty()) {
        result.message = u"Pengisian Data Tidak Lengkap* ..!"_s;
        result.focus = R::Focus::Partner;
        return result;
    }
    if (lines.empty()) {
        result.message = u"Rincian Barang Belum Diisi, Proses Simpan Tidak Dapat Dilanjutkan ..!"_s;
        result.focus = R::Focus::Grid;
        return result;
    }
    if (!editMode && drawn) {
        // A result here means the kept number is already stored; returning it before the question
        // keeps the same order from being saved a second time under a new number.
        if (auto before = app::savedBefore(*drawn, exists, [](const QString &n) { return u"No SO : "_s + n; }))
            return *before;
    }
    // The lookup runs only in edit mode, where the header carries a number to look for.
    if (!confirm(app::saveQuestion(editMode, editMode && exists(header.NoPo), header.NoPo))) {
        result.outcome = R::Declined;
        return result;
    }
    result.isNew = !editMode;
    // Edit mode withholds drawn, because save would forget the kept number at its end although the
    // edited order did not use it. The outcome is set afterwards, so an exception never leaves
    // Saved behind.
    result.number = save(header, lines, transCode, editMode ? nullptr : drawn);
    result.outcome = R::Saved;
    return result;
}

// The stored lines decide, not the form's grid. An order with 2 stored lines loses one per call,
// and its header can go only on a later call that finds none, so headerDeleted stays false when
// the last line goes.
app::DocumentDeleteResult SalesOrderStore::removeAsked(const QString &number, std::optional<int> itemPo,
                                                       const app::Confirm &confirm)
{
    using R = app::DocumentDeleteResult;
    R result;
    if (storedLineCount(number) > 0) {
        // The test for a missing itemPo comes first, as the question dereferences it; without a
        // line chosen nothing is asked or deleted.
        if (!itemPo
            || !confirm(u"Yakin Hapus Detil salesorder, No Sales Order : "_s + q(number) + u", No Item : "_s
                        + QString::number(*itemPo) + u"..?"_s))
            return result;
        removeLine(number, *itemPo);
    } else {
        if (!confirm(u"Yakin Hapus Transaksi salesorder, No salesorder : "_s + q(number) + u"..?"_s))
            return result;
        removeHeader(number);
        result.headerDeleted = true;
    }
    result.outcome = R::Deleted;
    return result;
}

app::DocumentDeleteResult SalesOrderStore::removeOrderAsked(const QString &number, const app::Confirm &confirm)
{
    app::DocumentDeleteResult result;
    if (!confirm(u"Yakin Hapus Semua Transaksi salesorder, No salesorder : "_s + q(number) + u"..?"_s))
        return result;
    removeOrder(number);
    result.outcome = app::DocumentDeleteResult::Deleted;
    result.headerDeleted = true;
    return result;
}

namespace {

// One stored line goes (Updater + 1); after the report's removal the order's
// Nilai follows its remaining lines.
void removeOrderLine(const QString &number, int itemPo, const QString &log, bool recountValue)
{
    // The other lines keep their places: removing 2 from 1, 2, 3 leaves 1 and 3. The next save of
    // those two updates 1, inserts 2 and deletes 3.
    db::Transaction tx(branch());
    app::WriteUserLog(log);
    exec(u"delete from tr_pojual_d where NoPo="_s + q(number) + u" and ItemPO="_s + QString::number(itemPo));
    // Runs after the delete, so the removed line no longer counts. When no line is left the sum is
    // null, which IFNULL turns into 0.
    if (recountValue)
        for (const QString &sql : salesorder::storedValueStatements(q(number)))
            exec(sql);
    raiseUpdater(number);
    tx.commit();
}

// Lines go before the header, so that no statement leaves lines without their order. Updater is
// not raised, since its row goes too.
void removeWholeOrder(const QString &number, const QString &log)
{
    db::Transaction tx(branch());
    app::WriteUserLog(log);
    exec(u"delete from tr_pojual_d where NoPo="_s + q(number));
    exec(u"delete from tr_pojual_m where NoPo="_s + q(number));
    tx.commit();
}

} // namespace

// Passing false leaves Nilai at its stored value until the next save computes it again.
void SalesOrderStore::removeLine(const QString &number, int itemPo)
{
    removeOrderLine(number, itemPo,
                    u"Transaksi Hapus Detail Sales Order (NoSO="_s + number + u", ItemPO="_s + QString::number(itemPo)
                        + u")"_s,
                    false);
}

// Touches tr_pojual_m alone. removeAsked calls it after finding no stored lines; another caller
// must make sure of that first, or the lines stay behind.
void SalesOrderStore::removeHeader(const QString &number)
{
    db::Transaction tx(branch());
    app::WriteUserLog(u"Transaksi Hapus Sales Order (NoSO="_s + number + u")"_s);
    exec(u"delete from tr_pojual_m where NoPo="_s + q(number));
    tx.commit();
}

void SalesOrderStore::removeOrder(const QString &number)
{
    removeWholeOrder(number, u"Transaksi Hapus Semua Sales Order (NoSO="_s + number + u")"_s);
}

void SalesOrderStore::removeLineFromReport(const QString &number, int itemPo)
{
    removeOrderLine(number, itemPo, u"Transaksi Hapus Sales Order (NoSO="_s + number + u")"_s, true);
}

// Deletes the same rows as removeOrder; only the audit text differs.
void SalesOrderStore::removeOrderFromReport(const QString &number)
{
    removeWholeOrder(number, u"Transaksi Hapus Sales Order (NoSO="_s + number + u")"_s);
}

} // namespace wholesale
