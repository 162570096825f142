/*
 * Checks, saves, loads and deletes a payment for kit sales: a header, the invoice rows it pays and
 * the means rows it is paid with, and, when `autojurnal` is on, a journal entry of the means'
 * total. Saves and deletes check first, ask while no row is locked, then open a bracket, lock
 * customer and payment, and check again on the rows now held. What a question said about the
 * stored payment is kept in app::AskedFigures and compared under the lock. The journal step is the
 * last before the commit, and its refusal undoes the rows written before it.
 */
#include "kits/KitPaymentStore.h"

#include "kits/KitSaleStore.h"

#include "app/AskedFigures.h"
#include "app/SharedRows.h"
#include "app/Umum.h"
#include "platform/db/AutocommitBracket.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/RecordTableDescription.h"
#include "platform/db/TableRegistry.h"
#include "platform/db/Transaction.h"

#include <set>

#include <functional>

using namespace Qt::StringLiterals;

namespace kits {

// The three display columns belong to the customer. They are not stored with the payment but
// filled by the join in loadKitPayment.
VELMORA_RECORD_TABLE(BayarJualRakitanM, KitPayment, u"tr_bayarjualrakitan_m"_s, {
    {u"NoBayarJ"_s, &Row::NoBayarJ, 11, Column::Key},
    {u"TglBayarJ"_s, &Row::TglBayarJ},
    {u"KodeCust"_s, &Row::KodeCust, 10},
    {u"Keterangan"_s, &Row::Keterangan, 200},
    {u"NamaCust"_s, &Row::NamaCust, 0, Column::Display},
    {u"Alamat"_s, &Row::Alamat, 0, Column::Display},
    {u"Kota"_s, &Row::Kota, 0, Column::Display},
});

// The row has no member for the payment's number, so the save passes NoBayarJ by name with each
// row.
VELMORA_RECORD_TABLE(ScrBayarJualRakitan, KitPaymentInvoice, u"tr_scrbayarjualrakitan"_s, {
    {u"NoBayarJ"_s, FieldType::String, 11, Column::Key},
    {u"ItemsBayarJ"_s, &Row::ItemsBayarJ, 0, Column::Key},
    {u"TransJual"_s, &Row::TransJual, 2},
    {u"NoJual"_s, &Row::NoJual, 11},
    {u"Nilai"_s, &Row::Nilai},
    {u"Valas"_s, &Row::Valas, 10},
    {u"ExRate"_s, &Row::ExRate},
    {u"Sisa"_s, &Row::Sisa, 0, Column::Display}, // the sale's open amount
});

// NoBayarJ is passed by name here as well. An empty TglJt is stored as NULL.
VELMORA_RECORD_TABLE(BayarJualRakitanD, KitPaymentMeans, u"tr_bayarjualrakitan_d"_s, {
    {u"NoBayarJ"_s, FieldType::String, 11, Column::Key},
    {u"ItemDBayarJ"_s, &Row::ItemDBayarJ, 0, Column::Key},
    {u"KodeByr"_s, &Row::KodeByr, 10},
    {u"NoBg"_s, &Row::NoBg, 20},
    {u"Bank"_s, &Row::Bank, 20},
    {u"Trans"_s, &Row::Trans, 2},
    {u"NoBukti"_s, &Row::NoBukti, 11},
    db::MappedColumn<Row>(u"TglJt"_s, &Row::TglJt).nullWhenEmpty(),
    {u"Nilai"_s, &Row::Nilai},
    {u"Valas"_s, &Row::Valas, 10},
    {u"ExRate"_s, &Row::ExRate},
});

namespace {

using SaveResult = app::DocumentSaveResult;
using DeleteResult = app::DocumentDeleteResult;
using Writer = ledger::JournalWriter;

// The fixed pattern gives the server the same text for a date whatever the locale of the program.
QString sqlDate(const QDate &d)
{
    return d.toString(u"yyyy-MM-dd"_s);
}

// Kept in one place because the journal's label, the refusal of a posted journal and the message
// about a payment changed meanwhile all begin with it.
QString postedLabel()
{
    return u"No Pembayaran Penjualan : "_s;
}

// The line numbers stored under a payment in one of its row tables.
db::Currency storedMeansTotal(db::Connection &c, const QString &number)
{
    // Each row is brought to its rate and rounded to four decimals before the sum is formed.
    // Without the coalesce a payment with no means row would give NULL instead of 0.
    db::Query q(c, u"select coalesce(sum(round(Nilai*mtr_Kurs(ExRate),4)),0) as total"
                   u" from tr_bayarjualrakitan_d where NoBayarJ=:no"_s);
    q.bind(u"no"_s, number);
    q.open();
    return q.field(u"total"_s).asCurrency();
}

// The payment as it is stored, which can differ from the one on the screen: the old date is needed
// for the posting period, and the stored customer is the one a delete locks.
struct StoredHeader {
    QDate date;
    QString kodeCust, namaCust, keterangan;
};

// An empty result means that the payment is not stored, and the save uses it as that test. The
// left join keeps a payment whose customer has no record from looking like a missing one.
std::optional<StoredHeader> storedHeader(db::Connection &c, const QString &number)
{
    db::Query q(c, u"select m.TglBayarJ, m.KodeCust, m.Keterangan, c.NamaCust from tr_bayarjualrakitan_m m"
                   u" left join tm_customer c on c.KodeCust=m.KodeCust where m.NoBayarJ=:no"_s);
    q.bind(u"no"_s, number);
    q.open();
    if (q.isEmpty())
        return std::nullopt;
    return StoredHeader{q.field(u"TglBayarJ"_s).asDate(), q.field(u"KodeCust"_s).asString(),
                        q.field(u"NamaCust"_s).asString(), q.field(u"Keterangan"_s).asString()};
}

// The two lines carry the same total on opposite sides, so the entry balances: 500 stands in the
// first amount of the cash account and in the second amount of the customer's account.
std::vector<Writer::Line> journalLines(db::Connection &c, const KitPaymentSettings &s, const QString &kodeCust,
                                       const QString &namaCust, const QDate &date, db::Currency total)
{
    // A total of zero gives no lines, and the customer's account is then not looked up either.
    if (total.isZero())
        return {};
    const Writer writer(c);
    // The account is asked for with the year of the payment's date, not with the current year.
    const QString customer = writer.partnerAccount(Writer::Partner::Customer, kodeCust, namaCust, date.year());
    return {{s.kasAccount, total, {}, u"Kas"_s}, {customer, {}, total, u"MasterCustomer"_s}};
}

// Used for writing the journal and by kitPaymentJournalDocument, so both name the payment alike.
// Code 05 with number 123 gives the label "No Pembayaran Penjualan : 05-123".
Writer::Document journalDocument(const QString &number, const QDate &date, const QString &namaCust,
                                 const KitPaymentSettings &s)
{
    Writer::Document d;
    d.code = s.transCode;
    d.number = number;
    d.date = date;
    d.description = u"Pembayaran Penjualan No: "_s + s.transCode + u"-"_s + number + u" a.n "_s + namaCust;
    d.user = s.userName;
    d.label = postedLabel() + s.transCode + u"-"_s + number;
    return d;
}

// The journal step; empty, or the refusal to show after the rollback.
QString writeJournal(db::Connection &c, Writer::Action action, const QString &number, const QDate &date,
                     const QString &kodeCust, const QString &namaCust, db::Currency total,
                     const KitPaymentSettings &s)
{
    // With the automatic journal off the step counts as done: callers take the empty text for "not
    // refused".
    if (!s.autojurnal)
        return {};
    const Writer writer(c);
    const Writer::Document doc = journalDocument(number, date, namaCust, s);
    // Only a Writer::Refusal is turned into text for the user. A database error leaves this method
    // as an exception, which a deadlock's repeat depends on.
    try {
        // Deleting the whole payment needs no lines and no account, which is why deleteWhole can
        // pass an empty customer and no total.
        const std::vector<Writer::Line> lines = action == Writer::Action::DeleteMaster
                                                    ? std::vector<Writer::Line>{}
                                                    : journalLines(c, s, kodeCust, namaCust, date, total);
        if (writer.write(action, doc, lines) == Writer::Posted)
            return Writer::postedMessage(doc);
    } catch (const Writer::Refusal &e) {
        return e.message() + u" ..!"_s;
    }
    return {};
}

// An empty argument leaves its part out: a new payment has no number yet and locks the customer
// alone, and a delete that finds no stored header has no customer to lock.
void lockPayment(db::Connection &c, const QString &kodeCust, const QString &number)
{
    app::SharedRows shared;
    if (!kodeCust.isEmpty())
        shared = {u"tm_customer"_s, u"KodeCust"_s, {kodeCust}, {}, {}};
    // Set after the customer, because the assignment above replaces the whole structure and would
    // wipe this part.
    if (!number.isEmpty())
        shared.stored = {u"tr_bayarjualrakitan_m"_s, QString(), u"NoBayarJ"_s, number};
    app::lockShared(c, shared);
}

// The kit sales of the invoice rows that are not the customer's (or not
// there): the first, or empty.
QString foreignInvoice(db::Connection &c, const KitPayment &p)
{
    // An invoice row counts as foreign when its sale does not exist or carries another customer's
    // code; upper and lower case make no difference. The search ends at the first such row, since
    // the message names just one.
    for (const KitPaymentInvoice &inv : p.invoices) {
        db::Query q(c, u"select KodeCust from tr_jualrakitan_m where TransJual=:code and NoJual=:no"_s);
        q.bind(u"code"_s, inv.TransJual);
        q.bind(u"no"_s, inv.NoJual);
        q.open();
        if (q.isEmpty() || q.field(u"KodeCust"_s).asString().compare(p.KodeCust, Qt::CaseInsensitive) != 0)
            return inv.TransJual + u"-"_s + inv.NoJual;
    }
    return {};
}

// The refusal when an invoice row is no kit sale of the payment's customer;
// outcome Saved when all are.
SaveResult checkInvoices(db::Connection &c, const KitPayment &p)
{
    if (const QString foreign = foreignInvoice(c, p); !foreign.isEmpty())
        return SaveResult::refused(u"No Jual Rakitan : "_s + foreign + u" Bukan Penjualan Customer "_s + p.KodeCust
                                       + u" ..!"_s,
                                   SaveResult::Focus::Grid);
    return SaveResult::saved({}, false);
}

// One run of the save, asked already: `asked` is whether a payment of mode
// Edit was stored when the question was put.
SaveResult saveOnce(db::Connection &c, KitPayment &p, const KitPaymentSettings &s,
                    const app::AskedFigures<bool> &asked, app::DrawnNumber &drawn)
{
    db::AutocommitBracket bracket(c);
    lockPayment(c, p.KodeCust, s.editMode ? p.NoBayarJ : QString());

    // Checked before the question, and again now that the rows are held.
    if (SaveResult own = checkInvoices(c, p); own.outcome != SaveResult::Saved) {
        // Given up before returning, so that the customer's lock is not held while the refusal is
        // shown.
        bracket.rollback();
        return own;
    }
    // The question told the user whether he was editing a stored payment or storing a new one.
    // When the payment was stored or deleted by someone else since then, his answer no longer fits
    // and nothing is written. For a new payment the figure is false both times.
    if (asked.changed()) {
        bracket.rollback();
        return SaveResult::refused(
            app::changedMeanwhile(postedLabel() + s.transCode + u"-"_s + p.NoBayarJ, u"Simpan"_s));
    }
    std::optional<StoredHeader> stored;
    // Read under the lock. Whether this holds a value decides below between insert and update, for
    // the header as for the journal.
    if (asked.asked())
        stored = storedHeader(c, p.NoBayarJ);

    // A closed period refuses the payment's date, and a stored payment's old date.
    app::cekTglPosting(c, p.TglBayarJ);
    // An unchanged date was checked just above. Moving a payment from 31 January to 2 February
    // checks both days, since the change touches both periods.
    if (stored && stored->date.isValid() && stored->date != p.TglBayarJ)
        app::cekTglPosting(c, stored->date);

    if (!s.editMode) {
        // After a deadlock the number already drawn is used again, so a repeated run does not use
        // up a second one.
        p.NoBayarJ = drawn.take([&] {
            db::Query no(c, u"Select BuatNo('Tr_BayarJualRakitan', :code, :tgl, :code, '07000001') as noBayarJ"_s);
            no.bind(u"code"_s, s.transCode);
            no.bind(u"tgl"_s, sqlDate(p.TglBayarJ));
            no.open();
            return no.field(u"noBayarJ"_s).asString();
        });
    }
    const QString number = p.NoBayarJ;

    // The last argument selects an update for a stored payment and an insert for a new one.
    BayarJualRakitanM().store(c, BayarJualRakitanM().valuesOf(p), stored.has_value());

    // The invoice rows, 1..n in screen order; rows stored above n go.
    const std::set<qint64> invoiceItems = ScrBayarJualRakitan().lineNumbers(c, {number});
    for (size_t i = 0; i < p.invoices.size(); ++i) {
        KitPaymentInvoice &inv = p.invoices[i];
        // The position on the screen becomes the line number. With rows 1 to 4 stored and three on
        // the screen, rows 1 to 3 are updated and the call after the loop removes row 4.
        inv.ItemsBayarJ = int(i + 1);
        // Changed in the caller's payment too, so that after the save it holds the rate that was
        // stored.
        inv.ExRate = kurs(inv.ExRate);
        ScrBayarJualRakitan().store(c, ScrBayarJualRakitan().valuesOf(inv, {{u"NoBayarJ"_s, number}}),
                                    invoiceItems.contains(inv.ItemsBayarJ));
    }
    ScrBayarJualRakitan().removeLinesAfter(c, {number}, qint64(p.invoices.size()));

    // The means rows the same way, each with its audit row.
    const std::set<qint64> meansItems = BayarJualRakitanD().lineNumbers(c, {number});
    for (size_t i = 0; i < p.means.size(); ++i) {
        KitPaymentMeans &m = p.means[i];
        m.ItemDBayarJ = int(i + 1);
        m.ExRate = kurs(m.ExRate);
        // A row is an update when its number is stored, whatever it held before. Once the first of
        // three means is taken off, the former second one overwrites row 1.
        const bool update = meansItems.contains(m.ItemDBayarJ);
        app::WriteUserLog((update ? u"Transaksi Update Pembayaran Rakitan (NoBayar="_s
                                  : u"Transaksi Pembayaran Rakitan Baru (NoBayar="_s)
                          + number + u")"_s);
        BayarJualRakitanD().store(c, BayarJualRakitanD().valuesOf(m, {{u"NoBayarJ"_s, number}}), update);
    }
    BayarJualRakitanD().removeLinesAfter(c, {number}, qint64(p.means.size()));

    const Writer::Action action = stored ? Writer::Action::Update : Writer::Action::Insert;
    // The rows are written by now but not yet committed, so a refused journal takes the payment
    // back as a whole. Payment and journal cannot be stored one without the other.
    if (const QString refusal = writeJournal(c, action, number, p.TglBayarJ, p.KodeCust, p.NamaCust,
                                             p.totalMeans(), s);
        !refusal.isEmpty()) {
        bracket.rollback();
        return SaveResult::refused(refusal);
    }
    bracket.commit();

    // The second argument tells the caller whether a payment was added or an existing one changed.
    SaveResult r = SaveResult::saved(number, !stored);
    if (!s.editMode)
        r.message = u"Simpan Data Baru No : "_s + number + u", Berhasil .."_s;
    return r;
}

// Without an item column all rows of the payment in `table` go, with one only the row numbered
// `item`. Table and column names cannot be bound as parameters and are joined into the text, so
// callers have to pass fixed names, as those below do.
void deleteRows(db::Connection &c, const QString &table, const QString &number, const QString &itemColumn = {},
                int item = 0)
{
    db::Query q(c, u"delete from "_s + table + u" where NoBayarJ=:no"_s
                       + (itemColumn.isEmpty() ? QString() : u" and "_s + itemColumn + u"=:item"_s));
    q.bind(u"no"_s, number);
    if (!itemColumn.isEmpty())
        q.bind(u"item"_s, item);
    q.exec();
}

// The whole payment: its rows of both kinds, the header and the journal.
QString deleteWhole(db::Connection &c, const QString &number, const KitPaymentSettings &s,
                    const std::optional<StoredHeader> &h)
{
    // The rows of both kinds go before the header they belong to.
    deleteRows(c, u"tr_bayarjualrakitan_d"_s, number);
    deleteRows(c, u"tr_scrbayarjualrakitan"_s, number);
    deleteRows(c, u"tr_bayarjualrakitan_m"_s, number);
    // When no header was stored there is no date to give, and an invalid one is passed.
    return writeJournal(c, Writer::Action::DeleteMaster, number, h ? h->date : QDate(), QString(), QString(), {}, s);
}

// What the body of a delete did: nothing (the question declined), or its
// rows deleted with the journal step's refusal (empty when none).
struct DeleteStep {
    // Left false, it makes runDelete roll back and return a result that reports nothing deleted.
    bool done = false;
    // A text here makes the delete end in a rollback, although rows were already removed within
    // the bracket.
    QString refusal{};
    // Tells the caller that the payment itself is gone and not only some of its rows.
    bool headerDeleted = false;
};

// What a delete of mode Edit checks before its questions, and again once it
// holds the customer's row: a posted journal refuses, the payment date's
// posting period is checked (a closed one throws). The refusal, or none.
std::optional<DeleteResult> refuseDelete(db::Connection &c, const QString &number, const KitPaymentSettings &s,
                                         const std::optional<StoredHeader> &h)
{
    // Asked even when `autojurnal` is off, because a journal may have been written while it was
    // on.
    if (Writer(c).isPosted(s.transCode, number))
        return DeleteResult::refused(Writer::postedDeleteMessage(postedLabel(), s.transCode, number));
    // Without a stored header there is no date whose period could be closed.
    if (h)
        app::cekTglPosting(c, h->date);
    return std::nullopt;
}

// A delete of mode Edit, its questions answered: the bracket, the
// customer's row locked, refuseDelete again, what the questions rested on
// read again (`changed`, empty when they rested on nothing: a change stops
// the delete); then `body` deletes what the answers chose; "Commit", or
// "Rollback" on a refusal or when nothing was chosen.
DeleteResult runDelete(db::Connection &c, const QString &number, const KitPaymentSettings &s,
                       const std::function<bool()> &changed,
                       const std::function<DeleteStep(const std::optional<StoredHeader> &)> &body)
{
    // All that the delete rests on is read inside this body, so a repeat after a deadlock works
    // with fresh rows.
    return db::retryDeadlocks([&]() -> DeleteResult {
        db::AutocommitBracket bracket(c);
        // Read before the lock, because the header tells which customer has to be locked.
        const std::optional<StoredHeader> h = storedHeader(c, number);
        lockPayment(c, h ? h->kodeCust : QString(), number);
        DeleteResult r;
        if (std::optional<DeleteResult> refusal = refuseDelete(c, number, s, h)) {
            bracket.rollback();
            return *refusal;
        }
        // An empty `changed` tests as false, so callers whose question rested on no stored figure
        // skip this check.
        if (changed && changed())
            return app::deleteChangedMeanwhile(bracket, postedLabel() + s.transCode + u"-"_s + number);
        const DeleteStep step = body(h);
        if (!step.done) {
            bracket.rollback();
            return r;
        }
        // The end of the bracket is left to finishDelete, which needs the refusal to choose
        // between commit and rollback.
        return app::finishDelete(bracket, step.refusal, step.headerDeleted);
    });
}

// The journal after rows of a stored payment went: the means left.
QString journalOfMeansLeft(db::Connection &c, const QString &number, const KitPaymentSettings &s,
                           const std::optional<StoredHeader> &h)
{
    // Has to be called after the rows were deleted: the total is summed from the table and so
    // covers what is left. No header means no journal to adjust.
    return h ? writeJournal(c, Writer::Action::DeleteDetail, number, h->date, h->kodeCust, h->namaCust,
                            storedMeansTotal(c, number), s)
             : QString();
}

QString quoted(const QString &text)
{
    return u"'"_s + text + u"'"_s;
}

} // namespace

// A rate of zero stands for no rate given. Taken as 1 it leaves an amount as it is, where
// multiplying by zero would lose it: 250 at rate 0 counts as 250.
db::Currency kurs(db::Currency rate)
{
    return rate.isZero() ? db::Currency::fromInteger(1) : rate;
}

// Adds up each row's total() and not its bare Nilai, as rows can have different currencies. No
// rows give zero.
db::Currency KitPayment::totalInvoices() const
{
    db::Currency t;
    for (const KitPaymentInvoice &i : invoices)
        t += i.total();
    return t;
}

// Summed like totalInvoices(), because the check before a save compares the two. It is also the
// amount the save hands to the journal.
db::Currency KitPayment::totalMeans() const
{
    db::Currency t;
    for (const KitPaymentMeans &m : means)
        t += m.total();
    return t;
}

// An empty text means the amount is allowed, and the limit itself still is: with a limit of 500,
// paying 500 passes and 501 gives the warning.
QString overPaymentWarning(const KitPaymentInvoice &invoice)
{
    if (invoice.Nilai <= invoice.limit())
        return {};
    return u"Nilai tidak boleh lebih dari : "_s + invoice.limit().toDisplay(0) + u" ..!"_s;
}

// The means row takes over value, currency and rate of the invoice, so that the two sides of the
// payment can agree without further entry.
KitPaymentMeans automaticMeans(const KitPaymentInvoice &invoice, const QString &kodeByr)
{
    KitPaymentMeans m;
    m.KodeByr = kodeByr;
    m.Nilai = invoice.Nilai;
    m.Valas = invoice.Valas;
    m.ExRate = kurs(invoice.ExRate);
    return m;
}

// These checks need no connection and look only at the payment itself. The first failure returns
// its message with the place for the focus.
SaveResult checkKitPayment(const KitPayment &p, bool editMode)
{
    using F = SaveResult::Focus;
    if (editMode && p.NoBayarJ.trimmed().isEmpty())
        return SaveResult::invalid(u"Pengisian Data Tidak Lengkap* ..!"_s, F::Number);
    if (p.KodeCust.trimmed().isEmpty())
        return SaveResult::invalid(u"Kode Customer Diisi Dulu ..!"_s, F::Partner);
    if (p.invoices.empty())
        return SaveResult::invalid(
            u"Nota Penjualan Rakitan Yang Dibayar Belum Diisi, Proses Simpan Tidak Dapat Dilanjutkan ..!"_s, F::Grid);
    // Zero is refused as well as a negative value. The position passed on counts from 0, as the
    // grid's rows do.
    for (size_t i = 0; i < p.invoices.size(); ++i)
        if (p.invoices[i].Nilai <= db::Currency())
            return SaveResult::invalid(u"Nilai Bayar No Jual Rakitan : "_s + p.invoices[i].NoJual
                                           + u" Harus Lebih Dari 0 ..!"_s,
                                       F::Grid, int(i));
    // Compared before the test for missing means, so a payment with invoices but no means normally
    // meets this message and not the one below.
    if (p.totalInvoices() != p.totalMeans())
        return SaveResult::invalid(u"Jumlah Nota Penjualan Dengan Pembayaran Harus Sama ..!"_s, F::Grid);
    if (p.means.empty())
        return SaveResult::invalid(u"Rincian Pembayaran Belum Diisi, Proses Simpan Tidak Dapat Dilanjutkan ..!"_s,
                                   F::Field);
    for (const KitPaymentMeans &m : p.means)
        if (m.Nilai <= db::Currency())
            return SaveResult::invalid(u"Nilai Pembayaran Kode Bayar : "_s + m.KodeByr + u" Harus Lebih Dari 0 ..!"_s,
                                       F::Field);
    return SaveResult::saved({}, false);
}

SaveResult saveKitPayment(db::Connection &connection, KitPayment &payment, const KitPaymentSettings &settings,
                          const app::Confirm &confirm, app::DrawnNumber *kept)
{
    if (SaveResult check = checkKitPayment(payment, settings.editMode); check.outcome != SaveResult::Saved)
        return check;
    app::DrawnNumber local;
    // With the caller's number a second save after an unknown outcome can find the first one; the
    // local number is forgotten when this call ends.
    app::DrawnNumber &drawn = kept ? *kept : local;
    // A payment that did reach the database in an earlier try is reported from here, before a
    // second one could be stored.
    if (auto before = app::savedBefore(
            !settings.editMode, drawn, [&](const QString &n) { return storedHeader(connection, n).has_value(); },
            [](const QString &n) { return u"Pembayaran No : "_s + n; }, &payment.NoBayarJ))
        return *before;
    // The question comes before the save locks the customer; its own sales
    // refuse first, as they always did.
    if (SaveResult own = checkInvoices(connection, payment); own.outcome != SaveResult::Saved)
        return own;
    // The lambda below is run again inside saveOnce, where the payment is written to, so it rests
    // on a copy that no run changes.
    const QString number = payment.NoBayarJ;
    const app::AskedFigures<bool> stored(
        [&] { return settings.editMode && storedHeader(connection, number).has_value(); });
    // In edit mode a number that is not stored leads to a new payment under that same number, and
    // the question says so.
    const QString question = !settings.editMode ? u"Simpan Data Baru ..?"_s
                             : stored.asked()   ? u"Simpan Edit Data No : "_s + number + u" ..?"_s
                                                : u"Simpan Data Baru No : "_s + number + u" ..?"_s;
    if (!confirm(question))
        return SaveResult::declined();
    // A deadlock runs the save again with the number drawn once; so does
    // the user after an outcome that was not known (see app::DrawnNumber).
    return app::saveKeepingNumber(drawn, [&] { return saveOnce(connection, payment, settings, stored, drawn); });
}

std::optional<KitPayment> loadKitPayment(db::Connection &c, const QString &number)
{
    db::Query h(c, u"select m.*, c.NamaCust, c.Alamat, c.Kota from tr_bayarjualrakitan_m m"
                   u" left join tm_customer c on c.KodeCust=m.KodeCust where m.NoBayarJ=:no"_s);
    h.bind(u"no"_s, number);
    h.open();
    if (h.isEmpty())
        return std::nullopt;
    KitPayment p = BayarJualRakitanM().read(h);
    // Sisa comes from the sale as it stands now. The left join keeps an invoice row visible when
    // its sale no longer exists.
    db::Query s(c, u"select s.*, j.Sisa from tr_scrbayarjualrakitan s left join tr_jualrakitan_m j"
                   u" on j.TransJual=s.TransJual and j.NoJual=s.NoJual where s.NoBayarJ=:no order by s.ItemsBayarJ"_s);
    s.bind(u"no"_s, number);
    s.open();
    p.invoices = ScrBayarJualRakitan().readAll(s);
    for (KitPaymentInvoice &inv : p.invoices) {
        // Keeps what this payment has stored for the invoice, apart from Nilai, which can be
        // changed afterwards.
        inv.stored = inv.Nilai;
        inv.ExRate = kurs(inv.ExRate);
    }
    // The means need nothing from other tables, so they are read straight from their own by the
    // payment's number.
    p.means = BayarJualRakitanD().loadAll(c, {number});
    for (KitPaymentMeans &m : p.means)
        m.ExRate = kurs(m.ExRate);
    return p;
}

DeleteResult deleteKitPaymentMeans(db::Connection &c, const QString &number, int item,
                                   const KitPaymentSettings &s, const app::Confirm &confirm)
{
    // Refused before the question where possible; runDelete repeats the check once the rows are
    // held.
    if (std::optional<DeleteResult> refusal = refuseDelete(c, number, s, storedHeader(c, number)))
        return *refusal;
    // With means rows stored one goes, else the whole payment.
    const app::AskedFigures<bool> means(
[&] { return !BayarJualRakitanD().lineNumbers(c, {number}).empty(); });
    const QString question = means.asked() ? u"Yakin Hapus Detil Pembayaran Penjualan, No Pembayaran : "_s
                                                 + quoted(number) + u", No Item : "_s + quoted(QString::number(item))
                                                 + u"..?"_s
                                           : u"Yakin Hapus Transaksi Pembayaran Penjualan, No Pembayaran : "_s
                                                 + quoted(number) + u"..?"_s;
    if (!confirm(question))
        return {};
    // Had the last means row gone, or a first one come, since the question, the user would have
    // agreed to something else, so that stops the delete.
    return runDelete(c, number, s, [&] { return means.changed(); },
                     [&](const std::optional<StoredHeader> &h) -> DeleteStep {
                         // This is the figure the question was built from, and runDelete has just
                         // confirmed it under the lock.
                         if (means.asked()) {
                             deleteRows(c, u"tr_bayarjualrakitan_d"_s, number, u"ItemDBayarJ"_s, item);
                             return {true, journalOfMeansLeft(c, number, s, h)};
                         }
                         // No means row is stored, so `item` plays no part here: the invoice rows,
                         // the header and the journal go.
                         return {true, deleteWhole(c, number, s, h), true};
                     });
}

DeleteResult deleteKitPaymentInvoice(db::Connection &c, const QString &number, int item,
                                     const KitPaymentSettings &s, const app::Confirm &confirm)
{
    if (std::optional<DeleteResult> refusal = refuseDelete(c, number, s, storedHeader(c, number)))
        return *refusal;
    if (!confirm(u"Yakin Hapus Nota Pembayaran JualRakitan, No Pembayaran : "_s + quoted(number) + u", No Item : "_s
                 + quoted(QString::number(item)) + u"..?"_s))
        return {};
    // The question names one row and says nothing that depends on other stored rows, so there is
    // no figure to compare again.
    return runDelete(c, number, s, {}, [&](const std::optional<StoredHeader> &h) -> DeleteStep {
        // The means are untouched by this, so the journal is written again with the same total as
        // before.
        deleteRows(c, u"tr_scrbayarjualrakitan"_s, number, u"ItemsBayarJ"_s, item);
        return {true, journalOfMeansLeft(c, number, s, h)};
    });
}

DeleteResult deleteKitPaymentAll(db::Connection &c, const QString &number, const KitPaymentSettings &s,
                                 const app::Confirm &confirm)
{
    if (std::optional<DeleteResult> refusal = refuseDelete(c, number, s, storedHeader(c, number)))
        return *refusal;
    // The three questions first; each Yes deletes its part, in this order.
    const bool means =
        confirm(u"Yakin Hapus Detil Pembayaran Penjualan, No Pembayaran : "_s + quoted(number) + u"..?"_s);
    const bool invoices =
        confirm(u"Yakin Hapus Nota Pembayaran JualRakitan, No Pembayaran : "_s + quoted(number) + u"..?"_s);
    const bool whole =
        confirm(u"Yakin Hapus Transaksi Pembayaran Penjualan, No Pembayaran : "_s + quoted(number) + u"..?"_s);
    // Three times No ends the delete before any lock is taken.
    if (!means && !invoices && !whole)
        return {};
    return runDelete(c, number, s, {}, [&](const std::optional<StoredHeader> &h) -> DeleteStep {
        DeleteStep step;
        if (means) {
            step.done = true;
            deleteRows(c, u"tr_bayarjualrakitan_d"_s, number);
            // With all means gone the total is zero and the journal gets no lines. If the whole
            // payment was chosen too, its entry is deleted further down.
            step.refusal = journalOfMeansLeft(c, number, s, h);
        }
        // A refusal from the journal skips the remaining parts, since the rollback will undo the
        // first one anyway.
        if (step.refusal.isEmpty() && invoices) {
            step.done = true;
            deleteRows(c, u"tr_scrbayarjualrakitan"_s, number);
        }
        // This takes the rows of both kinds along, even if the user said No to deleting them on
        // their own.
        if (step.refusal.isEmpty() && whole) {
            step.done = step.headerDeleted = true;
            step.refusal = deleteWhole(c, number, s, h);
        }
        return step;
    });
}

// Gives callers the same document the save writes, built from the payment in memory, so its number
// must be set by then.
ledger::JournalWriter::Document kitPaymentJournalDocument(const KitPayment &payment, const KitPaymentSettings &s)
{
    return journalDocument(payment.NoBayarJ, payment.TglBayarJ, payment.NamaCust, s);
}

} // namespace kits
