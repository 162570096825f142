/*
 * Fills the data of three receipts (handover, loan and asset change) from SQL and previews the
 * first two. Each fill function puts a new query into its own file-level slot, opens it and gives
 * it to the report data as the pipeline "main"; the print functions then pass that data to the
 * preview with a layout. The slots are shared by all callers, so data filled earlier for the same
 * kind of receipt loses its query at the next fill.
 */
#include "assets/AssetPrints.h"

#include "assets/InventarisStore.h"

#include "app/Context.h"
#include "app/Dmodul.h"
#include "app/MainFields.h"
#include "platform/db/Query.h"
#include "platform/report/Engine.h"
#include "platform/report/LayoutFile.h"
#include "platform/report/Output.h"
#include "platform/ui/Clock.h"

#include <QLocale>

#include <memory>

using namespace Qt::StringLiterals;

namespace assets {

namespace {

QString reportFolder()
{
    return app::programFolder() + u"/Report"_s;
}

// The datasets a print reads stay alive while its preview shows.
template <class T>
T &kept(std::unique_ptr<T> &slot, T *fresh)
{
    // The slot takes ownership of the new query and destroys the one it held, so data filled from
    // the old one must no longer be read.
    slot.reset(fresh);
    return *slot;
}

// One slot for each kind of receipt: a loan receipt leaves the query of a handover alone, while a
// second loan receipt replaces the first.
std::unique_ptr<db::Query> g_handover, g_loan, g_change;

} // namespace

QString townDateLine(const QString &namaCabang, const QDate &today)
{
    // The branch is compared trimmed but with its case: " QDZ " gives Wistenoro, "qdz" gives
    // Larvoseta.
    const QString town = namaCabang.trimmed() == u"QDZ" ? u"Wistenoro, "_s : u"Larvoseta, "_s;
    return town + QLocale(QLocale::Indonesian, QLocale::Indonesia).toString(today, u"dd MMMM yyyy"_s);
}

namespace {

// A receipt's rows with the date line under them; false when there are none.
bool openedWithDateLine(db::Query &q, report::Data &data)
{
    // The emptiness test needs the open query. Without rows the report data is left untouched.
    q.open();
    if (q.isEmpty())
        return false;
    data.setPipeline(u"main"_s, q);
    data.setParameter(u"TanggalKota"_s, townDateLine(app::mainFields().NamaCabang, ui::Clock::today()));
    return true;
}

} // namespace

void fillHandover(db::Connection &connection, const QString &number, const QString &mode, report::Data &data)
{
    auto &q = kept(g_handover, new db::Query(connection));
    q.setSql(u"SELECT d.*, m.TglTransaksi, m.Divisi, m.TipeBarang AS JenisDokumen FROM tr_inventaris_d d"
             " JOIN tr_inventaris_m m ON m.NoTransaksi = d.NoTransaksi AND m.Tipe = d.TipeTransaksi"
             " WHERE d.NoTransaksi = :no AND d.TipeTransaksi = :t ORDER BY d.NoItem"_s);
    q.bind(u"no"_s, number);
    q.bind(u"t"_s, mode);
    q.open();
    data.setPipeline(u"main"_s, q);
    data.setParameter(u"NoTransaksi"_s, number);
    data.setParameter(u"TanggalKota"_s, townDateLine(app::mainFields().NamaCabang, ui::Clock::today()));
    // Both names come from the row the query stands on after opening, the one with the lowest
    // NoItem. A document without lines still gets its parameters, with empty names.
    data.setParameter(u"Pemberi"_s, q.isEmpty() ? QString() : q.field(u"PenanggungJawab"_s).asString());
    data.setParameter(u"Penerima"_s, q.isEmpty() ? QString() : q.field(u"PemegangInventaris"_s).asString());
}

void printHandover(db::Connection &connection, const QString &number, const QString &mode)
{
    report::Data data;
    fillHandover(connection, number, mode, data);
    report::Output::preview(report::loadLayout(reportFolder(), u"PenerimaanBarang"_s), data,
                            u"Bukti Penyerahan Barang"_s);
}

QString loanLayoutName(const QString &tipeId)
{
    return pieceColumn(tipeId) == u"KodeKendaraan" ? u"PeminjamanInventarisKendaraan"_s : u"PeminjamanInventaris"_s;
}

bool fillLoan(db::Connection &connection, const QString &tipeId, const QString &kodeBrg, const QString &idValue,
              report::Data &data)
{
    const QString column = pieceColumn(tipeId);
    // A type without an identifying column is refused before the slot is touched, so the query of
    // an earlier loan receipt stays.
    if (column.isEmpty())
        return false;
    auto &q = kept(g_loan, new db::Query(connection));
    // The left join keeps the line of a piece that is no vehicle, its vehicle fields null.
    q.setSql(u"SELECT d.*, k.NamaKendaraan, k.JenisKendaraan, k.Merk, k.Tahun, k.NoRangka, k.NoPol"
             " FROM tr_inventaris_d d LEFT JOIN tm_kendaraan k ON k.KodeKendaraan = d.KodeKendaraan"_s
             + firstReceiptLine(column));
    q.bind(u"id"_s, idValue);
    q.bind(u"brg"_s, kodeBrg);
    return openedWithDateLine(q, data);
}

void printLoan(db::Connection &connection, const QString &tipeId, const QString &kodeBrg, const QString &idValue)
{
    report::Data data;
    if (!fillLoan(connection, tipeId, kodeBrg, idValue, data))
        return;
    report::Output::preview(report::loadLayout(reportFolder(), loanLayoutName(tipeId)), data,
                            u"Bukti Peminjaman Inventaris"_s);
}

bool fillChange(db::Connection &connection, const QString &noPerubahan, report::Data &data)
{
    auto &q = kept(g_change, new db::Query(connection));
    q.setSql(u"SELECT p.*, k.NoRangka, k.NoPol, k.NoMesin, k.NoBPKB, k.Keterangan, k.Tahun, k.Merk, k.JenisKendaraan,"
             " p.KodeAset AS KodeKendaraan, p.NamaAset AS NamaKendaraan, p.NamaPemberi AS PenanggungJawab,"
             " p.NamaPenerima AS PemegangInventaris, p.NamaPenanggungJawab AS Mengetahui"
             " FROM tr_perubahan_aset p LEFT JOIN tm_aset_kendaraan k ON k.KodeKendaraan = p.KodeAset"
             " WHERE p.NoPerubahan = :no"_s);
    q.bind(u"no"_s, noPerubahan);
    return openedWithDateLine(q, data);
}

} // namespace assets
