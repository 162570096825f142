#include "pos/SaleStore.h"

#include "app/AskedFigures.h"
#include "app/DocumentQuestions.h"
#include "app/SharedRows.h"
#include "app/Umum.h"
#include "platform/db/RecordTableDescription.h"
#include "pos/DayJournal.h"
#include "trade/RetailSwalayanTmp.h"
#include "pos/SaleReturns.h"
#include "platform/db/AutocommitBracket.h"
#include "platform/db/Connection.h"
#include "platform/db/PostedReads.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/db/TableRegistry.h"
#include "trade/LineStock.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Clock.h"

#include <memory>
#include <optional>
#include <set>

using namespace Qt::StringLiterals;

namespace pos {

namespace {

std::vector<db::MappedColumn<SaleHeader>> headerColumns(bool withEntryTime)
{
    using db::Column;
    using db::FieldType;
    using H = SaleHeader;
    const int entry = withEntryTime ? 0 : Column::ReadOnly;
    return {
        {u"TransRetail"_s, &H::TransRetail, 2, Column::Key},
        {u"NoJualR"_s, &H::NoJualR, 11, Column::Key},
        {u"TglJual"_s, &H::TglJual},
        // A new sale's moment of its first save, given beside the header.
        {u"TglEntry"_s, FieldType::DateTime, 0, entry},
        {u"TglBatal"_s, FieldType::DateTime, 0, Column::ReadOnly},
        {u"NamaCust"_s, &H::NamaCust, 50},
        {u"Alamat"_s, &H::Alamat, 50},
        {u"Kota"_s, &H::Kota, 30},
        {u"DiscRp"_s, &H::DiscRp},
        {u"PPN"_s, &H::PPN},
        {u"PPNRps"_s, &H::PPNRps},
        {u"Tambahan"_s, &H::Tambahan},
        {u"KetTambahan"_s, &H::KetTambahan, 200},
        {u"BayarVoucher"_s, &H::BayarVoucher},
        {u"BayarTunai"_s, &H::BayarTunai},
        {u"BayarCard"_s, &H::BayarCard},
        {u"TipeCard"_s, &H::TipeCard, 20},
        {u"NoCard"_s, &H::NoCard, 20},
        {u"BankCard"_s, &H::BankCard, 20},
        {u"NamaCard"_s, &H::NamaCard, 30},
        {u"Nilai"_s, &H::Nilai},
        {u"NoClose"_s, &H::NoClose, 11},
        {u"kasir"_s, &H::Kasir, 10},
        {u"KodeSales"_s, &H::KodeSales, 10},
        // Kept by others: the salesman's and technician's names, the
        // adjusted value.
        {u"Sales"_s, FieldType::String, 50, Column::ReadOnly},
        {u"Teknisi"_s, FieldType::String, 50, Column::ReadOnly},
        {u"NilaiPeny"_s, FieldType::Currency, 0, Column::ReadOnly},
        {u"BankPerkiraan"_s, &H::BankPerkiraan, 10},
        // The sums of the lines the form keeps for the journal.
        {u"GtAvg"_s, &H::GtAvg, 0, Column::Display},
        {u"GtDiskon"_s, &H::GtDiskon, 0, Column::Display},
        {u"Service"_s, &H::Service, 0, Column::Display},
    };
}

// A new sale of mode "Buat" stores the moment of its first save.
VELMORA_RECORD_TABLE(JualRMBaru, SaleHeader, u"tr_jualr_m"_s, headerColumns(true));

SaveResult refused(const QString &message)
{
    SaveResult r;
    r.outcome = SaveResult::Refused;
    r.message = message;
    return r;
}

// Empty when the card account is an account of the chart of the year; else
// the refusal naming what to choose and where.
QString cardAccountRefusal(db::Connection &c, const QString &account, int year)
{
    const QString where = u", Pilih Perkiraan di F7 - Bayar, F2 - C.Card ..!"_s;
    if (account.trimmed().isEmpty())
        return u"Perkiraan Card Belum Dipilih"_s + where;
    db::Query q(c, u"select 1 from mperkiraan where Tahun=:tahun and Kode_perk=:perk"_s);
    q.bind(u"tahun"_s, year);
    q.bind(u"perk"_s, account);
    q.open();
    if (!q.isEmpty())
        return {};
    return u"Perkiraan Card "_s + account + u" Tidak Ada di Perkiraan Tahun "_s + QString::number(year) + where;
}

// True when the stored sale has no journal of its own: it is booked in the
// day journal of its date and cashier, as a checkout sale is.
bool inDayJournal(db::Connection &c, const QString &code, const QString &number)
{
    return !ledger::JournalWriter(c).find(code, number);
}

// Recomputes the day journal of a date and cashier after one of its sales
// changed or went, when the day journals are kept or that day's journal
// exists. Empty, or the refusal (a posted day journal, an unknown account).
QString followDayJournal(db::Connection &c, const QString &code, const SaleSettings &s, const QDate &date,
                         const QString &cashier)
{
    if (!s.dayJournal && !ledger::JournalWriter(c).find(code, cashier, date))
        return {};
    try {
        if (DayJournal(c, code, s.accounts, s.userName).write(date, cashier) == ledger::JournalWriter::Posted)
            return DayJournal::postedMessage(date, cashier);
    } catch (const ledger::JournalWriter::Refusal &e) {
        return e.message() + u" ..!"_s;
    }
    return {};
}

// The day journals a changed sale touches: its stored date and cashier, and
// its new ones when they differ.
QString followDayJournals(db::Connection &c, const QString &code, const SaleSettings &s, const QDate &storedDate,
                          const QString &storedCashier, const QDate &date, const QString &cashier)
{
    QString refusal = followDayJournal(c, code, s, storedDate, storedCashier);
    if (refusal.isEmpty() && (storedDate != date || storedCashier != cashier))
        refusal = followDayJournal(c, code, s, date, cashier);
    return refusal;
}

} // namespace

db::Table::ValueOf saleLineValues(const SaleHeader &h, const SaleLine &l, int n)
{
    return JualRD().valuesOf(l, {{u"TransRetail"_s, h.TransRetail}, {u"NoJualR"_s, h.NoJualR}, {u"ItemJual"_s, n}});
}

VELMORA_RECORD_TABLE(JualRM, SaleHeader, u"tr_jualr_m"_s, headerColumns(false));

VELMORA_RECORD_TABLE(JualRD, SaleLine, u"tr_jualr_d"_s, {
    // The sale's key, given beside the line.
    {u"TransRetail"_s, FieldType::String, 2, Column::Key},
    {u"NoJualR"_s, FieldType::String, 11, Column::Key},
    {u"ItemJual"_s, &Row::ItemJual, 0, Column::Key},
    {u"KodeBrg"_s, &Row::KodeBrg, 20},
    {u"KodeGd"_s, &Row::KodeGd, 5},
    {u"NamaBrg"_s, &Row::NamaBrg, 50},
    {u"Harga"_s, &Row::Harga},
    {u"Disc"_s, &Row::Disc},
    {u"DiscPersen"_s, &Row::DiscPersen},
    {u"Jml"_s, &Row::Jml},
    {u"Satuan"_s, &Row::Satuan, 10},
    {u"Konv"_s, &Row::Konv},
    {u"HargaRetail"_s, &Row::HargaRetail},
    {u"HargaAvg"_s, &Row::HargaAvg},
    // Kept by the returns, the cost routines and the adjustment columns.
    {u"Diretur"_s, FieldType::Float, 0, Column::ReadOnly},
    {u"HPP"_s, FieldType::Currency, 0, Column::ReadOnly},
    {u"total"_s, &Row::Total},
    {u"HargaPeny"_s, FieldType::Currency, 0, Column::ReadOnly},
    {u"JmlPeny"_s, FieldType::Float, 0, Column::ReadOnly},
    {u"Sales"_s, FieldType::String, 50, Column::ReadOnly},
    {u"Teknisi"_s, FieldType::String, 50, Column::ReadOnly},
});

SaveResult checkSale(const SaleHeader &header, const std::vector<SaleLine> &lines, bool editMode)
{
    SaveResult r;
    r.outcome = SaveResult::Invalid;
    r.plain = true;
    if (!header.TglJual.isValid()) {
        r.message = u"Tanggal tidak boleh kosong!"_s;
        r.focus = SaveResult::Focus::Date;
        return r;
    }
    for (const SaleLine &l : lines)
        if (l.Satuan.trimmed().isEmpty()) {
            r.message = u"Satuan untuk kode barang: "_s + l.KodeBrg + u" belum diisi\rPenyimpanan dibatalkan"_s;
            return r;
        }
    for (const SaleLine &l : lines)
        if (l.Konv == 0) {
            r.message = u"Konversi satuan "_s + l.Satuan + u" kode barang "_s + l.KodeBrg
                        + u" di Master Barang belum diisi\rPenyimpanan dibatalkan"_s;
            return r;
        }
    if (editMode && (header.NoJualR.trimmed().isEmpty() || header.TransRetail.trimmed().isEmpty())) {
        r.message = u"Pengisian Data Tidak Lengkap* ..!"_s;
        r.plain = false;
        r.focus = SaveResult::Focus::Number;
        return r;
    }
    if (lines.empty()) {
        r.message = u"Rincian Barang Belum Diisi, Proses Simpan Tidak Dapat Dilanjutkan ..!"_s;
        r.plain = false;
        r.focus = SaveResult::Focus::Grid;
        return r;
    }
    r.outcome = SaveResult::Saved; // may be saved
    r.plain = false;
    return r;
}

namespace {

bool checkStock(const trade::LineStock &s, const QString &kodeBrg, const QString &kodeGd, bool peringatanStock,
                QStringList &warnings, QString &shortage)
{
    const double stock = s.stock;
    const double minimum = s.minimum;
    const QString item = u"Stock Kode Barang : "_s + kodeBrg + u", Di Gudang : "_s + kodeGd;
    if (stock >= 0 && stock < minimum && peringatanStock)
        warnings << item + u", sudah atau kurang dari minimal!"_s;
    if (stock < 0) {
        shortage = item + u", Tidak mencukupi!, Masukkan Jumlah Yang Lebih Kecil"_s;
        return false;
    }
    return true;
}

} // namespace

bool CekStock(db::Connection &connection, const QString &kodeBrg, const QString &kodeGd, bool peringatanStock,
              QStringList &warnings, QString &shortage)
{
    return checkStock(trade::lineStock(connection, kodeBrg, kodeGd), kodeBrg, kodeGd, peringatanStock, warnings,
                      shortage);
}

std::vector<ledger::JournalWriter::Line> saleJournal(const SaleHeader &h, const JournalAccounts &accounts)
{
    JournalFigures f;
    f.gtAvg = h.GtAvg;
    f.nilai = h.Nilai;
    f.gtDiskon = h.GtDiskon;
    f.bayarCard = h.BayarCard;
    f.service = h.Service;
    f.bankPerkiraan = h.BankPerkiraan;
    return journalLines(f, accounts);
}

ledger::JournalWriter::Document journalDocument(const SaleHeader &h, const QString &userName)
{
    return {h.TransRetail, h.NoJualR, h.TglJual,
            u"Penjualan Retail No: "_s + h.TransRetail + u"-"_s + h.NoJualR + u" a.n "_s + h.NamaCust, userName, false,
            u"No Penjualan Retail : "_s + h.TransRetail + u"-"_s + h.NoJualR};
}

namespace {

// Whether sale `number` is stored.
bool saleStored(db::Connection &connection, const QString &code, const QString &number)
{
    db::Query stored(connection, u"Select 1 from tr_jualr_m where TransRetail=:code and NoJualR=:no"_s);
    stored.bind(u"code"_s, code);
    stored.bind(u"no"_s, number);
    stored.open();
    return !stored.isEmpty();
}

// One run of the save (see saveSale), asked already: `asked` is whether a
// sale of mode Edit was stored when the question was put. `drawn` keeps the
// new sale's number from the first run.
SaveResult saveSaleOnce(db::Connection &connection, SaleHeader &header, const std::vector<SaleLine> &lines,
                        const SaleSettings &settings, const app::AskedFigures<bool> &asked, app::DrawnNumber &drawn)
{
    SaveResult result;
    db::AutocommitBracket bracket(connection);
    const QString code = header.TransRetail;
    // The items first, in key order, as every document's save takes them.
    app::SharedRows shared;
    for (const SaleLine &line : lines)
        shared.items << line.KodeBrg;
    if (settings.editMode)
        shared.stored = {u"tr_jualr_m"_s, u"tr_jualr_d"_s, u"NoJualR"_s, header.NoJualR};
    // The bracket's opening, the locks and the date's check go to the server
    // with the save's first read.
    app::postLockShared(connection, shared);
    if (asked.changed()) {
        bracket.rollback();
        return refused(app::changedMeanwhile(u"No Penjualan : "_s + code + u"-"_s + header.NoJualR, u"Simpan"_s));
    }
    QDate storedDate;
    QString storedCashier;
    const bool isNew = !asked.asked();
    bool dayJournalSale = false;
    if (!isNew) {
        db::Query stored(connection, u"Select TglJual, kasir from tr_jualr_m where TransRetail=:code and NoJualR=:no"_s);
        stored.bind(u"code"_s, code);
        stored.bind(u"no"_s, header.NoJualR);
        stored.open();
        storedDate = stored.field(u"TglJual"_s).asDate();
        storedCashier = stored.field(u"kasir"_s).asString();
        dayJournalSale = inDayJournal(connection, code, header.NoJualR);
    }

    // A closed period refuses the sale's date, and a stored sale's old date.
    app::postCekTglPosting(connection, header.TglJual);
    if (storedDate.isValid() && storedDate != header.TglJual)
        app::postCekTglPosting(connection, storedDate);

    // The card part of the sale's own journal goes to the account chosen in
    // the card dialog; without one the cashier is told where to choose it.
    if (settings.autojurnal && !dayJournalSale && !header.BayarCard.isZero()) {
        const QString refusal = cardAccountRefusal(connection, header.BankPerkiraan, header.TglJual.year());
        if (!refusal.isEmpty()) {
            bracket.rollback();
            return refused(refusal);
        }
    }

    const QDateTime now = ui::Clock::now();
    // The lines stored under the sale's number (a new sale's: none), read
    // once, with the number drawn for a new sale.
    db::Query storedLines(connection, u"select ItemJual from tr_jualr_d where TransRetail=:code and NoJualR=:no"_s);
    storedLines.bind(u"code"_s, code);
    if (!settings.editMode) {
        if (drawn.isEmpty()) {
            db::Query no(connection,
                         u"Select @velmora_nojualr := BuatNo('Tr_JualR', :code, :tgl, :code, '07000001') as NoJualR"_s);
            no.bind(u"code"_s, code);
            no.bind(u"tgl"_s, header.TglJual.toString(u"yyyy-MM-dd"_s));
            no.postOpen();
            storedLines.setSql(u"select ItemJual from tr_jualr_d where TransRetail=:code and NoJualR=@velmora_nojualr"_s);
            storedLines.bind(u"code"_s, code);
            storedLines.open();
            drawn.keep(no.field(u"NoJualR"_s).asString());
        }
        header.NoJualR = drawn.number();
    }
    if (!storedLines.isActive()) {
        storedLines.bind(u"no"_s, header.NoJualR);
        storedLines.open();
    }
    std::set<int> stored;
    for (int r = 0; r < storedLines.recordCount(); ++r)
        stored.insert(int(db::values::toInteger(storedLines.cell(r, 0))));
    if (isNew)
        header.Kasir = settings.userId;
    // The header, the lines and their audit rows are posted: each runs on the
    // server while the next statement is written.
    if (!isNew)
        connection.post(JualRM().updateSql(connection, JualRM().valuesOf(header)));
    else if (settings.editMode)
        connection.post(JualRM().insertSql(connection, JualRM().valuesOf(header)));
    else
        connection.post(JualRMBaru().insertSql(connection, JualRMBaru().valuesOf(header, {{u"TglEntry"_s, now}})));

    QStringList warnings;
    // Each line's stock is read after its statement; the reads are posted
    // with the lines and checked in line order once they came back.
    db::PostedReads stockReads;
    stockReads.reserve(lines.size());
    // The first shortage among the lines read so far, in line order (empty:
    // none); their warnings are gathered on the way.
    const auto shortageSoFar = [&]() -> QString {
        stockReads.finish(connection);
        for (size_t i = 0; i < stockReads.size(); ++i) {
            QString shortage;
            if (!checkStock(trade::lineStock(stockReads[i]), lines[i].KodeBrg, lines[i].KodeGd,
                            settings.peringatanStock, warnings, shortage)
                && !settings.stockMinus)
                return shortage;
        }
        return {};
    };
    int n = 0;
    for (const SaleLine &line : lines) {
        ++n;
        // A new sale has no stored lines: its lines are numbered 1..n in screen
        // order, whatever number a line brought along. A stored sale finds each
        // stored line by the number it was loaded with.
        const int item = settings.editMode && line.ItemJual > 0 ? line.ItemJual : n;
        const db::Table::ValueOf lv = saleLineValues(header, line, n);
        if (stored.count(item)) {
            // A returned line keeps its number: the return points to it.
            if (item != n) {
                const QString returned = saleLineReturnRefusal(connection, code, header.NoJualR, item);
                if (!returned.isEmpty()) {
                    const QString shortage = shortageSoFar();
                    bracket.rollback();
                    return refused(shortage.isEmpty() ? returned : shortage);
                }
            }
            app::PostUserLog(u"Transaksi Update Penjualan Retail (NoJual="_s + header.NoJualR + u")"_s);
            connection.post(JualRD().updateSql(connection, lv, {code, header.NoJualR, item}));
        } else {
            app::PostUserLog(u"Transaksi Penjualan Retail Baru (NoJual="_s + header.NoJualR + u")"_s);
            connection.post(JualRD().insertSql(connection, lv));
            stored.insert(item);
        }
        stockReads.add(trade::postLineStock(connection, line.KodeBrg, line.KodeGd));
    }

    // The held sale this sale took over goes with it.
    trade::HeldSales::remove(connection, settings.heldSale);

    // The journal's reads go with the lines; a shortage of a line is told
    // before any refusal of the journal, as the lines come first.
    QString refusal;
    if (dayJournalSale) {
        refusal = followDayJournals(connection, code, settings, storedDate, storedCashier, header.TglJual,
                                    header.Kasir);
    } else if (settings.autojurnal) {
        const ledger::JournalWriter writer(connection);
        try {
            if (writer.write(isNew ? ledger::JournalWriter::Action::Insert : ledger::JournalWriter::Action::Update,
                             journalDocument(header, settings.userName), saleJournal(header, settings.accounts))
                == ledger::JournalWriter::Posted)
                refusal = ledger::JournalWriter::postedMessage(journalDocument(header, settings.userName));
        } catch (const ledger::JournalWriter::Refusal &e) {
            refusal = e.message() + u" ..!"_s;
        }
    }
    if (const QString shortage = shortageSoFar(); !shortage.isEmpty()) {
        bracket.rollback();
        return refused(shortage);
    }
    if (!refusal.isEmpty()) {
        bracket.rollback();
        return refused(refusal);
    }
    bracket.commit();
    result.outcome = SaveResult::Saved;
    result.isNew = isNew;
    result.noJualR = header.NoJualR;
    result.number = header.NoJualR;
    result.warnings = warnings;
    return result;
}

} // namespace

SaveResult saveSale(db::Connection &connection, SaleHeader &header, const std::vector<SaleLine> &lines,
                    const SaleSettings &settings, const Confirm &confirm, app::DrawnNumber *kept)
{
    const SaveResult checked = checkSale(header, lines, settings.editMode);
    if (checked.outcome == SaveResult::Invalid)
        return checked;
    const QString code = header.TransRetail;
    app::DrawnNumber local;
    app::DrawnNumber &drawn = kept ? *kept : local;
    if (const auto before = app::savedBefore(
            !settings.editMode, drawn, [&](const QString &n) { return saleStored(connection, code, n); },
            [&](const QString &n) { return u"Penjualan No : "_s + code + u"-"_s + n; }, &header.NoJualR)) {
        SaveResult r;
        static_cast<app::DocumentSaveResult &>(r) = *before;
        r.noJualR = before->number;
        return r;
    }
    // The question comes before the save locks the items.
    const QString number = header.NoJualR;
    const app::AskedFigures<bool> stored([&] { return settings.editMode && saleStored(connection, code, number); });
    if (!confirm(app::saveQuestion(settings.editMode, stored.asked(), code + u" "_s + number))) {
        SaveResult declined;
        declined.outcome = SaveResult::Declined;
        return declined;
    }
    // A deadlock runs the save again with the number drawn once; so does
    // the user after an outcome that was not known (see app::DrawnNumber).
    return app::saveKeepingNumber(drawn,
                                  [&] { return saveSaleOnce(connection, header, lines, settings, stored, drawn); });
}

DeleteResult deleteStored(db::Connection &connection, const QString &code, const QString &number, int itemJual,
                          const QString &kodeBrg, const SaleSettings &settings, const Confirm &confirm)
{
    DeleteResult result;
    const ledger::JournalWriter writer(connection);
    if (writer.isPosted(code, number))
        return DeleteResult::refused(ledger::JournalWriter::postedDeleteMessage(u"No Penjualan : "_s, code, number));
    // The question comes before the transaction; whether stored lines are
    // left, which it names, is read again inside it.
    const app::AskedFigures<bool> stored([&] {
        db::Query q(connection, u"select NoJualR as jml from tr_jualr_d where TransRetail=:code and NoJualR=:no"_s);
        q.bind(u"code"_s, code);
        q.bind(u"no"_s, number);
        q.open();
        return !q.isEmpty();
    });
    const bool linesLeft = stored.asked();
    const auto returnedRefusal = [&] {
        const QString returned = linesLeft ? saleLineReturnRefusal(connection, code, number, itemJual) : QString();
        if (!returned.isEmpty()) {
            result.outcome = DeleteResult::Refused;
            result.message = returned;
        }
        return !returned.isEmpty();
    };
    if (returnedRefusal())
        return result;
    const QString question =
        linesLeft ? u"Yakin Hapus Detil Penjualan, No Penjualan : '"_s + number + u"', No Item Jual : '"_s
                        + QString::number(itemJual) + u"'..?"_s
                  : u"Yakin Hapus Penjualan, No Penjualan : '"_s + number + u"'..?"_s;
    if (!confirm(question))
        return result;
    db::AutocommitBracket bracket(connection);
    if (stored.changed())
        return app::deleteChangedMeanwhile(bracket, u"No Penjualan : "_s + code + u"-"_s + number);
    if (returnedRefusal()) {
        bracket.rollback();
        return result;
    }
    SaleHeader h;
    if (!JualRM().load(connection, {code, number}, h)) {
        bracket.rollback();
        return result;
    }
    const bool dayJournalSale = inDayJournal(connection, code, number);
    const QString cashier = h.Kasir;
    app::cekTglPosting(connection, h.TglJual);

    ledger::JournalWriter::Result written = ledger::JournalWriter::Written;
    if (linesLeft) {
        app::WriteUserLog(u"Transaksi Hapus Detail Penjualan Retail (NoJual="_s + number + u", KodeBrg="_s + kodeBrg
                          + u")"_s);
        db::Query del(connection, u"delete from tr_jualr_d where TransRetail=:code and NoJualR=:no and ItemJual=:item"_s);
        del.bind(u"code"_s, code);
        del.bind(u"no"_s, number);
        del.bind(u"item"_s, itemJual);
        del.exec();
        // The stored totals follow the lines that are left.
        db::Query sums(connection, u"select coalesce(sum(a.total),0) as SubTotal,"
                                   u" coalesce(sum(a.Disc*a.Jml),0) as GtDiskon,"
                                   u" coalesce(sum(a.HargaAvg*a.Jml),0) as GtAvg,"
                                   u" coalesce(sum(if(b.JenisBrg='Service', a.total, 0)),0) as Service"
                                   u" from tr_jualr_d a left join tm_barang b on b.KodeBrg=a.KodeBrg"
                                   u" where a.TransRetail=:code and a.NoJualR=:no"_s);
        sums.bind(u"code"_s, code);
        sums.bind(u"no"_s, number);
        sums.open();
        const HeaderAmounts amounts =
            headerAmounts(sums.field(u"SubTotal"_s).asCurrency(), h.DiscRp, h.PPN, h.Tambahan);
        h.Nilai = amounts.nilai;
        // The sums of the lines left, for the journal (display fields of the header).
        JualRM().read(sums, h);
        db::Query upd(connection, u"update tr_jualr_m set PPNRps=:ppn, Nilai=:nilai where TransRetail=:code and NoJualR=:no"_s);
        upd.bind(u"ppn"_s, amounts.ppnRps);
        upd.bind(u"nilai"_s, amounts.nilai);
        upd.bind(u"code"_s, code);
        upd.bind(u"no"_s, number);
        upd.exec();
        if (settings.autojurnal && !dayJournalSale) {
            try {
                written = writer.write(ledger::JournalWriter::Action::DeleteDetail, journalDocument(h, settings.userName),
                                       saleJournal(h, settings.accounts));
            } catch (const ledger::JournalWriter::Refusal &e) {
                return app::finishDelete(bracket, e.message() + u" ..!"_s, false);
            }
        }
    } else {
        app::WriteUserLog(u"Transaksi Hapus Penjualan Retail (NoJual="_s + number + u")"_s);
        db::Query del(connection, u"delete from tr_jualr_m where TransRetail=:code and NoJualR=:no"_s);
        del.bind(u"code"_s, code);
        del.bind(u"no"_s, number);
        del.exec();
        // The journal goes with its sale, whatever the PC's journal switch.
        written = writer.write(ledger::JournalWriter::Action::DeleteMaster, journalDocument(h, settings.userName), {});
    }
    QString refusal;
    if (written == ledger::JournalWriter::Posted)
        refusal = ledger::JournalWriter::postedDeleteMessage(u"No Penjualan : "_s, code, number);
    else if (dayJournalSale)
        refusal = followDayJournal(connection, code, settings, h.TglJual, cashier);
    return app::finishDelete(bracket, refusal, !linesLeft);
}

} // namespace pos
