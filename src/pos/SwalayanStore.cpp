#include "pos/SwalayanStore.h"

#include "ledger/JournalWriter.h"
#include "app/SharedRows.h"
#include "app/Umum.h"
#include "platform/db/CodeKey.h"
#include "platform/db/Connection.h"
#include "platform/db/PostedReads.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/db/Transaction.h"
#include "platform/report/Format.h"
#include "platform/ui/Clock.h"
#include "pos/DayJournal.h"
#include "trade/LineStock.h"
#include "trade/RetailSwalayanTmp.h"
#include "pos/SaleReturns.h"

#include <algorithm>
#include <set>

#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace pos::Swalayan {

namespace {

Result refused(const QString &message, const QString &number = {})
{
    Result r;
    r.outcome = Result::Refused;
    r.message = message;
    r.noJualR = number;
    return r;
}

Result saved(const SaleHeader &h)
{
    Result r;
    r.outcome = Result::Saved;
    r.noJualR = r.number = h.NoJualR;
    return r;
}

// The cashier whose day journal a stored sale belongs to.
QString cashierOf(const SaleHeader &header, const Settings &settings)
{
    return header.Kasir.trimmed().isEmpty() ? settings.userId : header.Kasir;
}

DayJournal dayJournal(db::Connection &c, const SaleHeader &h, const Settings &s)
{
    return DayJournal(c, h.TransRetail, s.accounts, s.userName);
}

bool journalPosted(db::Connection &c, const SaleHeader &h, const Settings &s)
{
    return s.autojurnal && dayJournal(c, h, s).isPosted(h.TglJual, cashierOf(h, s));
}

// False when the day journal is posted.
bool writeDayJournal(db::Connection &c, const SaleHeader &h, const Settings &s)
{
    if (!s.dayJournal)
        return true;
    return dayJournal(c, h, s).write(h.TglJual, cashierOf(h, s)) != ledger::JournalWriter::Posted;
}

QString postedMessage(const QDate &date, const QString &kasir)
{
    return DayJournal::postedMessage(date, kasir);
}

// tr_jualr_m as the checkout writes it: a new sale's header, and the figures
// of a stored one, whose date and cashier stay as stored. The checkout takes
// cash only; the moment of the save is given beside the header.
const db::RecordTable<SaleHeader> &CheckoutHeader()
{
    using db::Column;
    using db::FieldType;
    using H = SaleHeader;
    static const db::RecordTable<SaleHeader> t(u"tr_jualr_m"_s, {
        {u"TransRetail"_s, &H::TransRetail, 0, Column::Key},
        {u"NoJualR"_s, &H::NoJualR, 0, Column::Key},
        db::MappedColumn<H>(u"TglJual"_s, &H::TglJual, 0, Column::InsertOnly).nullWhenEmpty(),
        {u"TglEntry"_s, FieldType::DateTime},
        {u"kasir"_s, &H::Kasir, 0, Column::InsertOnly},
        {u"NamaCust"_s, &H::NamaCust},
        {u"BayarTunai"_s, &H::BayarTunai},
        {u"BayarCard"_s, FieldType::Currency},
        {u"BayarVoucher"_s, FieldType::Currency},
        {u"Nilai"_s, &H::Nilai},
    });
    return t;
}

db::Table::ValueOf checkoutValues(const SaleHeader &h)
{
    return CheckoutHeader().valuesOf(
        h, {{u"TglEntry"_s, ui::Clock::now()}, {u"BayarCard"_s, 0}, {u"BayarVoucher"_s, 0}});
}

void insertHeader(db::Connection &c, const SaleHeader &h)
{
    c.post(CheckoutHeader().insertSql(c, checkoutValues(h)));
}

// The stored header takes the figures of the screen; its date and cashier
// stay. False when the sale is not stored.
bool updateHeader(db::Connection &c, const SaleHeader &h)
{
    CheckoutHeader().update(c, checkoutValues(h));
    return CheckoutHeader().exists(c, {h.TransRetail, h.NoJualR});
}

// The refusal for the stored lines from number `from` on, which a removal
// deletes or renumbers, when a return points to one of them; empty when none.
QString returnRefusal(db::Connection &c, const SaleHeader &h, int from)
{
    db::Query q(c, u"SELECT ItemJual FROM tr_jualr_d WHERE TransRetail=:code AND NoJualR=:no AND ItemJual>=:from"
                   u" ORDER BY ItemJual"_s);
    q.bind(u"code"_s, h.TransRetail);
    q.bind(u"no"_s, h.NoJualR);
    q.bind(u"from"_s, from);
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        const QString refusal = saleLineReturnRefusal(c, h.TransRetail, h.NoJualR, int(q.field(0).asInteger()));
        if (!refusal.isEmpty())
            return refusal;
    }
    return {};
}

// Whether no two lines take the same item from the same warehouse (codes as
// the server's keys compare them); sorted, so that each line is compared
// with its neighbours only.
bool distinctItemWarehouses(const std::vector<SaleLine> &lines)
{
    const auto order = [](const SaleLine &a, const SaleLine &b) {
        const int item = db::compareCodeKeys(a.KodeBrg, b.KodeBrg);
        return item != 0 ? item : db::compareCodeKeys(a.KodeGd, b.KodeGd);
    };
    std::vector<const SaleLine *> sorted;
    sorted.reserve(lines.size());
    for (const SaleLine &l : lines)
        sorted.push_back(&l);
    std::sort(sorted.begin(), sorted.end(), [&](const SaleLine *a, const SaleLine *b) { return order(*a, *b) < 0; });
    return std::adjacent_find(sorted.begin(), sorted.end(),
                              [&](const SaleLine *a, const SaleLine *b) { return order(*a, *b) == 0; })
           == sorted.end();
}

// Writes the lines as numbers 1..n and deletes the stored lines beyond n.
// With `stockTest`, the stock of each written line is read back after the
// database booked it; the refusal of the first negative one is returned.
QString syncLines(db::Connection &c, const SaleHeader &h, const std::vector<SaleLine> &lines, bool isNew,
                  bool stockTest)
{
    std::set<qint64> stored;
    if (!isNew) {
        JualRD().removeLinesAfter(c, {h.TransRetail, h.NoJualR}, qint64(lines.size()));
        stored = JualRD().lineNumbers(c, {h.TransRetail, h.NoJualR});
    }
    // The lines, each with its stock read behind it, are posted and go to
    // the server as one batch; the reads are judged in line order once it
    // answered (the first shortage rolls the whole sale back).
    // A new sale whose lines each take another item or warehouse has the
    // stock of all of them read in one statement after the last: no line
    // moves another's stock, so each reads as it stood right after its own.
    const bool oneRead = stockTest && isNew && distinctItemWarehouses(lines);
    int n = 0;
    db::PostedReads stockReads;
    for (const SaleLine &line : lines) {
        ++n;
        c.post(JualRD().writeSql(c, saleLineValues(h, line, n), stored.contains(n), {h.TransRetail, h.NoJualR, n}));
        if (stockTest && !oneRead)
            stockReads.add(trade::postLineStock(c, line.KodeBrg, line.KodeGd));
    }
    if (oneRead) {
        std::vector<std::pair<QString, QString>> itemWarehouse;
        itemWarehouse.reserve(lines.size());
        for (const SaleLine &line : lines)
            itemWarehouse.emplace_back(line.KodeBrg, line.KodeGd);
        trade::LinesStock stock(c, std::move(itemWarehouse));
        for (size_t i = 0; i < lines.size(); ++i) {
            if (const trade::LineStock s = stock[i]; s.shortage())
                return shortageMessage(lines[i].KodeBrg, lines[i].KodeGd, s.stock);
        }
        return {};
    }
    if (const int i = stockReads.first(c, [](db::Query &read) { return trade::lineStock(read).shortage(); }); i >= 0)
        return shortageMessage(lines[size_t(i)].KodeBrg, lines[size_t(i)].KodeGd,
                               trade::lineStock(stockReads[size_t(i)]).stock);
    return {};
}

// A sale with a journal of its own (one made at the cash desk) is left out of
// the day journal; its own journal follows the rewrite instead. False when
// that journal is posted.
bool followOwnJournal(db::Connection &c, const SaleHeader &h, const Settings &s)
{
    if (!s.autojurnal)
        return true;
    const ledger::JournalWriter writer(c);
    if (!writer.find(h.TransRetail, h.NoJualR))
        return true;
    db::Query stored(c, u"SELECT m.*, (SELECT COALESCE(SUM(d.HargaAvg*d.Jml),0) FROM tr_jualr_d d"
                        u" WHERE d.TransRetail=m.TransRetail AND d.NoJualR=m.NoJualR) AS GtAvg,"
                        u" (SELECT COALESCE(SUM(d.Disc*d.Jml),0) FROM tr_jualr_d d"
                        u" WHERE d.TransRetail=m.TransRetail AND d.NoJualR=m.NoJualR) AS GtDiskon,"
                        u" (SELECT COALESCE(SUM(d.total),0) FROM tr_jualr_d d JOIN tm_barang b ON b.KodeBrg=d.KodeBrg"
                        u" WHERE d.TransRetail=m.TransRetail AND d.NoJualR=m.NoJualR AND b.JenisBrg='Service') AS Service"
                        u" FROM tr_jualr_m m WHERE m.TransRetail=:code AND m.NoJualR=:no"_s);
    stored.bind(u"code"_s, h.TransRetail);
    stored.bind(u"no"_s, h.NoJualR);
    stored.open();
    if (stored.isEmpty())
        return true;
    // The stored figures its journal is made of, with the sums of its lines.
    static const db::Mapping<SaleHeader> figures({
        {u"NamaCust"_s, &SaleHeader::NamaCust},
        {u"Nilai"_s, &SaleHeader::Nilai},
        {u"BayarCard"_s, &SaleHeader::BayarCard},
        {u"BankPerkiraan"_s, &SaleHeader::BankPerkiraan},
        {u"GtAvg"_s, &SaleHeader::GtAvg},
        {u"GtDiskon"_s, &SaleHeader::GtDiskon},
        {u"Service"_s, &SaleHeader::Service},
    });
    SaleHeader own = h;
    figures.read(stored, own);
    return writer.write(ledger::JournalWriter::Action::Update, journalDocument(own, s.userName),
                        saleJournal(own, s.accounts))
           != ledger::JournalWriter::Posted;
}

QString ownPostedMessage(const SaleHeader &h)
{
    return ledger::JournalWriter::postedMessage(journalDocument(h, {}));
}

db::Currency sumOf(const std::vector<SaleLine> &lines)
{
    db::Currency sum;
    for (const SaleLine &l : lines)
        sum += l.Total;
    return sum;
}

} // namespace

QString shortageMessage(const QString &kodeBrg, const QString &kodeGd, double stock)
{
    return u"Stock Kode Barang : "_s + kodeBrg + u", Di Gudang : "_s + kodeGd + u", Tidak Mencukupi ..!"_s
           + u", Maksimal: "_s + report::formatValue(stock, u"#,##0"_s);
}

std::optional<double> closingStock(db::Connection &connection, const QString &kodeBrg, const QString &kodeGd)
{
    db::Query q(connection, u"SELECT stockakhir FROM tm_stockbrg WHERE kodegd=:gd AND kodebrg=:brg"_s);
    q.bind(u"gd"_s, kodeGd);
    q.bind(u"brg"_s, kodeBrg);
    q.open();
    if (q.isEmpty())
        return std::nullopt;
    return q.field(0).asFloat();
}

namespace {

// One run of ApplyData; `drawn` keeps the new sale's number from the first.
Result applyDataOnce(db::Connection &connection, SaleHeader &header, const std::vector<SaleLine> &lines,
                     const Settings &settings, app::DrawnNumber &drawn)
{
    header.Nilai = sumOf(lines);
    db::Transaction tx(connection);
    const bool isNew = !settings.editMode;
    // The items first, in key order, as every document's save takes them.
    app::SharedRows shared;
    for (const SaleLine &line : lines)
        shared.items << line.KodeBrg;
    if (!isNew)
        shared.stored = {u"tr_jualr_m"_s, u"tr_jualr_d"_s, u"NoJualR"_s, header.NoJualR};
    app::lockShared(connection, shared);
    app::cekTglPosting(connection, header.TglJual);
    if (isNew) {
        header.NoJualR = drawn.take([&] {
            db::Query no(connection, u"SELECT BuatNo('Tr_JualR', :code, :tgl, :code, '07000001') AS NoJualR"_s);
            no.bind(u"code"_s, header.TransRetail);
            no.bind(u"tgl"_s, header.TglJual.toString(u"yyyy-MM-dd"_s));
            no.open();
            return no.field(u"NoJualR"_s).asString();
        });
        header.Kasir = settings.userId;
        app::PostUserLog(u"Transaksi Penjualan Retail baru (NoJual="_s + header.NoJualR + u")"_s);
        insertHeader(connection, header);
    } else {
        if (journalPosted(connection, header, settings))
            return refused(postedMessage(header.TglJual, cashierOf(header, settings)), header.NoJualR);
        if (const QString refusal = returnRefusal(connection, header, int(lines.size()) + 1); !refusal.isEmpty())
            return refused(refusal, header.NoJualR);
        if (!updateHeader(connection, header)) {
            // Gone meanwhile: stored again under its number.
            if (header.Kasir.trimmed().isEmpty())
                header.Kasir = settings.userId;
            insertHeader(connection, header);
        }
    }
    const QString shortage = syncLines(connection, header, lines, isNew, !settings.stockMinus);
    if (!shortage.isEmpty())
        return refused(shortage, header.NoJualR);
    if (!isNew && !followOwnJournal(connection, header, settings))
        return refused(ownPostedMessage(header), header.NoJualR);
    trade::HeldSales::remove(connection, settings.heldSale);
    if (!writeDayJournal(connection, header, settings))
        return refused(postedMessage(header.TglJual, cashierOf(header, settings)), header.NoJualR);
    tx.commit();
    return saved(header);
}

} // namespace

Result ApplyData(db::Connection &connection, SaleHeader &header, const std::vector<SaleLine> &lines,
                 const Settings &settings, app::DrawnNumber *kept)
{
    if (lines.empty()) {
        Result nothing;
        nothing.outcome = Result::Nothing;
        return nothing;
    }
    app::DrawnNumber local;
    app::DrawnNumber &drawn = kept ? *kept : local;
    if (const auto before = app::savedBefore(
            !settings.editMode, drawn,
            app::storedIn(connection, u"tr_jualr_m"_s, u"NoJualR"_s, u"TransRetail = :code"_s,
                          {{u"code"_s, header.TransRetail}}),
            [&](const QString &n) { return u"Penjualan No : "_s + header.TransRetail + u"-"_s + n; },
            &header.NoJualR)) {
        Result r;
        static_cast<app::DocumentSaveResult &>(r) = *before;
        r.noJualR = before->number;
        return r;
    }
    // A deadlock runs the save again, with the number drawn the first time;
    // so does the user after an outcome that was not known (app::DrawnNumber).
    return app::saveKeepingNumber(drawn, [&] { return applyDataOnce(connection, header, lines, settings, drawn); });
}

void ApplyDel(db::Connection &connection, const SaleHeader &header, const std::vector<SaleLine> &lines)
{
    SaleHeader h = header;
    h.Nilai = sumOf(lines);
    app::WriteUserLog(u"Transaksi Edit Penjualan Retail (NoJual="_s + h.NoJualR + u")"_s);
    if (!updateHeader(connection, h))
        return;
    syncLines(connection, h, lines, false, false);
}

Result removeLine(db::Connection &connection, const SaleHeader &header, int itemJual, const QString &kodeBrg,
                  const std::vector<SaleLine> &linesLeft, const Settings &settings)
{
    db::Transaction tx(connection);
    app::cekTglPosting(connection, header.TglJual);
    if (journalPosted(connection, header, settings))
        return refused(postedMessage(header.TglJual, cashierOf(header, settings)), header.NoJualR);
    if (const QString refusal = returnRefusal(connection, header, itemJual); !refusal.isEmpty())
        return refused(refusal, header.NoJualR);
    app::WriteUserLog(u"Transaksi Hapus detail penjualan retail (NoJual="_s + header.NoJualR + u", KodeBrg="_s
                      + kodeBrg + u")"_s);
    db::Query del(connection,
                  u"DELETE FROM tr_jualr_d WHERE TransRetail=:code AND NoJualR=:no AND ItemJual=:item"_s);
    del.bind(u"code"_s, header.TransRetail);
    del.bind(u"no"_s, header.NoJualR);
    del.bind(u"item"_s, itemJual);
    del.exec();
    ApplyDel(connection, header, linesLeft);
    if (!followOwnJournal(connection, header, settings))
        return refused(ownPostedMessage(header), header.NoJualR);
    if (!writeDayJournal(connection, header, settings))
        return refused(postedMessage(header.TglJual, cashierOf(header, settings)), header.NoJualR);
    tx.commit();
    return saved(header);
}

Result removeSale(db::Connection &connection, const SaleHeader &header, const Settings &settings)
{
    db::Transaction tx(connection);
    app::cekTglPosting(connection, header.TglJual);
    if (journalPosted(connection, header, settings))
        return refused(postedMessage(header.TglJual, cashierOf(header, settings)), header.NoJualR);
    if (const QString refusal = returnRefusal(connection, header, 1); !refusal.isEmpty())
        return refused(refusal, header.NoJualR);
    const ledger::JournalWriter writer(connection);
    if (writer.isPosted(header.TransRetail, header.NoJualR))
        return refused(ownPostedMessage(header), header.NoJualR);
    app::WriteUserLog(u"Transaksi Hapus penjualan retail (NoJual="_s + header.NoJualR + u")"_s);
    // A journal of the sale's own goes with it.
    writer.write(ledger::JournalWriter::Action::DeleteMaster, journalDocument(header, settings.userName), {});
    // The lines go with their header (the header's delete trigger).
    db::Query del(connection, u"DELETE FROM tr_jualr_m WHERE TransRetail=:code AND NoJualR=:no"_s);
    del.bind(u"code"_s, header.TransRetail);
    del.bind(u"no"_s, header.NoJualR);
    del.exec();
    if (!writeDayJournal(connection, header, settings))
        return refused(postedMessage(header.TglJual, cashierOf(header, settings)), header.NoJualR);
    tx.commit();
    return saved(header);
}

} // namespace pos::Swalayan
