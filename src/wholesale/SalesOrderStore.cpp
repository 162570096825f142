#include "wholesale/SalesOrderStore.h"

#include "app/Dmodul.h"
#include "app/DocumentQuestions.h"
#include "app/SetupTable.h"
#include "app/Umum.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/db/TableRegistry.h"
#include "platform/db/Transaction.h"
#include "wholesale/SalesOrderLines.h"

using namespace Qt::StringLiterals;

namespace wholesale {

const db::Table &SalesOrderHeaderTable()
{
    using db::FieldType;
    static const db::Table t(u"tr_pojual_m"_s, {
        {u"NoPO"_s, FieldType::String, 11, db::Column::Key},
        {u"KodeCust"_s, FieldType::String, 10},
        {u"KodeSales"_s, FieldType::String, 10},
        {u"DivisiJual"_s, FieldType::String, 50},
        {u"Divisi"_s, FieldType::String, 12},
        {u"KetLimitPlafon"_s, FieldType::String, 100},
        {u"Valas"_s, FieldType::String, 10},
        {u"Keterangan"_s, FieldType::String, 100},
        {u"KetTambahan"_s, FieldType::String, 50},
        {u"KetSyaratByr"_s, FieldType::String, 50},
    });
    return t;
}

const db::Table &SalesOrderLineTable()
{
    using db::FieldType;
    static const db::Table t(u"tr_pojual_d"_s, {
        {u"NoPO"_s, FieldType::String, 11, db::Column::Key},
        {u"ItemPO"_s, FieldType::Integer, 0, db::Column::Key},
        {u"KodeBrg"_s, FieldType::String, 20},
        {u"Keterangan"_s, FieldType::String, 100},
        {u"Satuan"_s, FieldType::String, 10},
    });
    return t;
}

namespace {

db::Connection &branch()
{
    return app::Dmodul->dbMydac;
}

QString q(const QString &text)
{
    return branch().quote(text);
}

QString date(const QDate &d)
{
    return u"'"_s + (d.isValid() ? d : QDate(1899, 12, 30)).toString(u"yyyy-MM-dd"_s) + u"'"_s;
}

QString amount(double v)
{
    return app::CurrToStrDot(v);
}

QString percent(double v)
{
    return app::FloatToStrDot(v);
}

QString divisi(const QString &value)
{
    return q(value.isEmpty() ? u"Galvalum"_s : value);
}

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

void raiseUpdater(const QString &number)
{
    exec(u"UPDATE tr_pojual_m SET Updater=IFNULL(Updater,0) + 1 WHERE NoPo="_s + q(number));
}

QString insertHeader(const SalesOrderHeader &h, const QString &number)
{
    return u"insert into tr_PoJual_m(nopo,divisijual,KetLimitPlafon,tglpo,tglbatal,kodecust,KodeSales,Divisi,valas,"
           "exrate,keterangan,discrp,tambahan,kettambahan,ppn,ppnrps,nilai,syaratbyr,ketsyaratbyr) values("_s
        + QStringList{q(number), q(h.DivisiJual), q(h.KetLimitPlafon), date(h.TglPo), date({}), q(h.KodeCust),
                      q(h.KodeSales), divisi(h.Divisi), q(h.Valas), amount(h.ExRate), q(h.Keterangan),
                      amount(h.DiscRp), amount(h.Tambahan), q(h.KetTambahan), percent(h.PPN), amount(h.PpnRps),
                      amount(h.Total), QString::number(h.SyaratByr), q(h.KetSyaratByr)}
              .join(u',')
        + u")"_s;
}

QString updateHeader(const SalesOrderHeader &h, const QString &number)
{
    return u"update tr_pojual_m set Tglpo="_s + date(h.TglPo) + u",Tglbatal="_s + date({}) + u",kodecust="_s
        + q(h.KodeCust) + u",kodeSales="_s + q(h.KodeSales) + u",DivisiJual="_s + q(h.DivisiJual) + u",Divisi="_s
        + divisi(h.Divisi) + u", KetLimitPlafon = "_s + q(h.KetLimitPlafon) + u",valas="_s + q(h.Valas)
        + u",exrate="_s + amount(h.ExRate) + u",keterangan="_s + q(h.Keterangan) + u",DiscRp="_s + amount(h.DiscRp)
        + u",Tambahan="_s + amount(h.Tambahan) + u",KetTambahan="_s + q(h.KetTambahan) + u",PPN="_s + percent(h.PPN)
        + u",PPNRps="_s + amount(h.PpnRps) + u",Nilai="_s + amount(h.Total) + u",SyaratByr="_s
        + QString::number(h.SyaratByr) + u",KetSyaratByr="_s + q(h.KetSyaratByr) + u" where NoPo="_s + q(number);
}

// SdhTerima is not written: the database keeps it from the invoice lines.
QString insertLine(const QString &number, int n, const SalesOrderLine &l)
{
    return u"insert into tr_pojual_d(NoPo,ItemPo,kodebrg,beratSatuan,beratPO,keterangan,harga,disc,jml,satuan,konv,"
           "tglfinish) values("_s
        + QStringList{q(number), QString::number(n), q(l.KodeBrg), amount(l.Berat), amount(l.BeratTotal),
                      q(l.Keterangan), amount(l.Harga), percent(l.Disc), amount(l.Jml), q(l.Satuan), amount(l.Konv),
                      date(l.TglFinish)}
              .join(u',')
        + u")"_s;
}

QString updateLine(const QString &number, int n, const SalesOrderLine &l)
{
    return u"update tr_pojual_d set kodebrg="_s + q(l.KodeBrg) + u",keterangan="_s + q(l.Keterangan) + u",harga="_s
        + amount(l.Harga) + u",disc="_s + percent(l.Disc) + u",beratPO="_s + amount(l.BeratTotal)
        + u",beratSatuan="_s + amount(l.Berat) + u",jml="_s + amount(l.Jml) + u",satuan="_s + q(l.Satuan)
        + u",konv="_s + amount(l.Konv) + u",TglFinish="_s + date(l.TglFinish) + u" where NoPo="_s + q(number)
        + u" and ItemPo="_s + QString::number(n);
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
    db::Transaction tx(branch());
    QString number = header.NoPo;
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
        exec(updateHeader(header, number));
    } else {
        exec(insertHeader(header, number));
    }
    int n = 0;
    for (const SalesOrderLine &line : lines) {
        ++n;
        const bool stored = scalar(u"Select count(*) from tr_pojual_d where NoPo="_s + q(number) + u" and ItemPo="_s
                                   + QString::number(n))
                                .toInt()
            > 0;
        if (stored) {
            app::WriteUserLog(u"Transaksi Update Sales Order (NoSO="_s + number + u")"_s);
            exec(updateLine(number, n, line));
        } else {
            app::WriteUserLog(u"Transaksi Sales Order Baru (NoSO="_s + number + u")"_s);
            exec(insertLine(number, n, line));
        }
    }
    // The stored lines are exactly the ones given.
    exec(u"delete from tr_pojual_d where NoPo="_s + q(number) + u" and ItemPo>"_s + QString::number(n));
    for (const QString &sql : salesorder::storedValueStatements(q(number)))
        exec(sql);
    raiseUpdater(number);
    tx.commit();
    if (drawn)
        drawn->forget();
    return number;
}

app::DocumentSaveResult SalesOrderStore::saveAsked(const SalesOrderHeader &header,
                                                   const std::vector<SalesOrderLine> &lines, const QString &transCode,
                                                   bool editMode, const app::Confirm &confirm,
                                                   app::DrawnNumber *drawn)
{
    using R = app::DocumentSaveResult;
    R result;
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
        if (auto before = app::savedBefore(*drawn, exists, [](const QString &n) { return u"No SO : "_s + n; }))
            return *before;
    }
    if (!confirm(app::saveQuestion(editMode, editMode && exists(header.NoPo), header.NoPo))) {
        result.outcome = R::Declined;
        return result;
    }
    result.isNew = !editMode;
    result.number = save(header, lines, transCode, editMode ? nullptr : drawn);
    result.outcome = R::Saved;
    return result;
}

app::DocumentDeleteResult SalesOrderStore::removeAsked(const QString &number, std::optional<int> itemPo,
                                                       const app::Confirm &confirm)
{
    using R = app::DocumentDeleteResult;
    R result;
    if (storedLineCount(number) > 0) {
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

void SalesOrderStore::removeLine(const QString &number, int itemPo)
{
    db::Transaction tx(branch());
    app::WriteUserLog(u"Transaksi Hapus Detail Sales Order (NoSO="_s + number + u", ItemPO="_s
                      + QString::number(itemPo) + u")"_s);
    exec(u"delete from tr_pojual_d where NoPo="_s + q(number) + u" and ItemPO="_s + QString::number(itemPo));
    raiseUpdater(number);
    tx.commit();
}

void SalesOrderStore::removeHeader(const QString &number)
{
    db::Transaction tx(branch());
    app::WriteUserLog(u"Transaksi Hapus Sales Order (NoSO="_s + number + u")"_s);
    exec(u"delete from tr_pojual_m where NoPo="_s + q(number));
    tx.commit();
}

void SalesOrderStore::removeOrder(const QString &number)
{
    db::Transaction tx(branch());
    app::WriteUserLog(u"Transaksi Hapus Semua Sales Order (NoSO="_s + number + u")"_s);
    exec(u"delete from tr_pojual_d where NoPo="_s + q(number));
    exec(u"delete from tr_pojual_m where NoPo="_s + q(number));
    tx.commit();
}

void SalesOrderStore::removeLineFromReport(const QString &number, int itemPo)
{
    db::Transaction tx(branch());
    app::WriteUserLog(u"Transaksi Hapus Sales Order (NoSO="_s + number + u")"_s);
    exec(u"Delete from tr_pojual_d where NoPo="_s + q(number) + u" AND ItemPO="_s + QString::number(itemPo));
    for (const QString &sql : salesorder::storedValueStatements(q(number)))
        exec(sql);
    raiseUpdater(number);
    tx.commit();
}

void SalesOrderStore::removeOrderFromReport(const QString &number)
{
    db::Transaction tx(branch());
    app::WriteUserLog(u"Transaksi Hapus Sales Order (NoSO="_s + number + u")"_s);
    exec(u"Delete from tr_pojual_d where NoPo="_s + q(number));
    exec(u"Delete from tr_pojual_m where NoPo="_s + q(number));
    tx.commit();
}

const db::Table &salesOrderHeaderTable()
{
    static const db::Table t(u"tr_pojual_m"_s, {
        {u"NoPO"_s, db::FieldType::String, 11, db::Column::Key},
        {u"TglPO"_s, db::FieldType::Date},
        {u"TglBatal"_s, db::FieldType::Date},
        {u"KodeCust"_s, db::FieldType::String, 10},
        {u"KodeSales"_s, db::FieldType::String, 10},
        {u"DivisiJual"_s, db::FieldType::String, 50},
        {u"Divisi"_s, db::FieldType::String, 12},
        {u"KetLimitPlafon"_s, db::FieldType::String, 100},
        {u"Valas"_s, db::FieldType::String, 10},
        {u"ExRate"_s, db::FieldType::Float},
        {u"Keterangan"_s, db::FieldType::String, 100},
        {u"DiscRp"_s, db::FieldType::Float},
        {u"Tambahan"_s, db::FieldType::Float},
        {u"KetTambahan"_s, db::FieldType::String, 50},
        {u"PPN"_s, db::FieldType::Float},
        {u"PPNRps"_s, db::FieldType::Float},
        {u"Nilai"_s, db::FieldType::Float},
        {u"SyaratByr"_s, db::FieldType::Integer},
        {u"KetSyaratByr"_s, db::FieldType::String, 50},
        {u"Updater"_s, db::FieldType::Integer},
    });
    return t;
}
VELMORA_TABLE(salesOrderHeaderTable);

const db::Table &salesOrderLineTable()
{
    static const db::Table t(u"tr_pojual_d"_s, {
        {u"NoPO"_s, db::FieldType::String, 11, db::Column::Key},
        {u"ItemPO"_s, db::FieldType::Integer, 0, db::Column::Key},
        {u"KodeBrg"_s, db::FieldType::String, 20},
        {u"Keterangan"_s, db::FieldType::String, 100},
        {u"Harga"_s, db::FieldType::Float},
        {u"Disc"_s, db::FieldType::Float},
        {u"Jml"_s, db::FieldType::Float},
        {u"Satuan"_s, db::FieldType::String, 10},
        {u"Konv"_s, db::FieldType::Float},
        {u"BeratSatuan"_s, db::FieldType::Float},
        {u"BeratPO"_s, db::FieldType::Float},
        {u"SdhTerima"_s, db::FieldType::Float},
        {u"TglFinish"_s, db::FieldType::Date},
    });
    return t;
}
VELMORA_TABLE(salesOrderLineTable);

} // namespace wholesale
