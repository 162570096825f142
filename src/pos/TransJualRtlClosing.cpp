/*
 * Closes a cashier's sales: sums the takings not yet under a closing number, stamps those sales
 * with a new number, carries the closing balance over as the next opening balance and prints a
 * report. The functions in `Closing` do the database and text work, and the dialog below drives
 * them. `FormShow` fills in the open takings, the password unlocks the balance entry and two
 * buttons, and `btnClosingClick` calls `close`. Both sides share the `mKonfigurasi` row with
 * `idKonfigurasi` 1: `close` writes it and `lastClosing` reads it back, so a printout shows the
 * last stored closing, not what stands in the entries.
 */
#include "pos/TransJualRtlClosing.h"

#include "app/Dmodul.h"
#include "app/SetupTable.h"
#include "output/RawPrinter.h"
#include "output/ViewFile.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/db/Transaction.h"
#include "platform/print/Windows1252.h"
#include "platform/report/Format.h"
#include "platform/ui/FieldRows.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyBindings.h"
#include "platform/ui/Layout.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace pos {

namespace Closing {

namespace {

// Cash kept: what was handed over, but never more than remained due after
// card and voucher (the change is not takings).
const QString kSums = u"SELECT"
                      " SUM(IFNULL(IF(BayarTunai > (Nilai - BayarCard - BayarVoucher),"
                      " (Nilai - BayarCard - BayarVoucher), BayarTunai), 0)) AS sumTunai,"
                      " SUM(IFNULL(BayarCard, 0)) AS sumCard, SUM(IFNULL(BayarVoucher, 0)) AS sumVoucher,"
                      " SUM(-IFNULL(DiscRp, 0)) AS sumdiscRp, SUM(IFNULL(Tambahan, 0)) AS sumTambahan,"
                      " SUM(IFNULL(IF(BayarTunai > (Nilai - BayarCard - BayarVoucher),"
                      " (Nilai - BayarCard - BayarVoucher), BayarTunai), 0)"
                      " + IFNULL(BayarCard, 0) + IFNULL(BayarVoucher, 0)) AS sumTotal"
                      " FROM tr_jualr_m"_s;

// The sales of the user: a NULL cashier counts as the default cashier when
// the setting names one, and as nobody's otherwise.
QString kasirCondition(const QString &defaultId)
{
    // A sale with an empty cashier is nobody's, even for an empty user id.
    return (defaultId.isEmpty() ? u"kasir = :UserId"_s : u"IFNULL(kasir, :KasirDefault) = :UserId"_s)
           + u" AND :UserId <> ''"_s;
}

// Runs a query built on `kSums`, whose parameters must be bound by then. The column names here
// must match the aliases in `kSums`. The sums have no GROUP BY, so one row comes back even when no
// sale matches, with NULL in its columns.
Takings readSums(db::Query &q)
{
    static const db::Mapping<Takings> sums({
        {u"sumTunai"_s, &Takings::sumTunai},
        {u"sumCard"_s, &Takings::sumCard},
        {u"sumVoucher"_s, &Takings::sumVoucher},
        {u"sumdiscRp"_s, &Takings::sumDiscRp},
        {u"sumTambahan"_s, &Takings::sumTambahan},
        {u"sumTotal"_s, &Takings::sumTotal},
    });
    q.open();
    return sums.read(q);
}

// Narrow layouts make `n` zero or negative (W - 14 is -4 at W = 10); the result is then empty.
QString dashes(int n, QChar c = u'-')
{
    return n > 0 ? QString(n, c) : QString();
}

// Pads but never cuts: a text longer than `width` comes back whole, as it does for a negative
// width, and the line grows past its column.
QString padRight(const QString &text, int width)
{
    return text.size() >= width ? text : text + QString(width - text.size(), u' ');
}

QString padLeft(const QString &text, int width)
{
    return text.size() >= width ? text : QString(width - text.size(), u' ') + text;
}

// An odd blank goes to the right: "LAPORAN KASIR" (13 characters) in 40 columns gets 13 blanks
// before it and 14 after.
QString centre(const QString &text, int width)
{
    if (text.size() >= width)
        return text;
    const qsizetype left = (width - text.size()) / 2;
    return QString(left, u' ') + text + QString(width - text.size() - left, u' ');
}

QString amount(db::Currency value)
{
    return report::formatValue(value.toDouble(), u"#,##0"_s);
}

// An invalid moment gives an empty text, which is what a closing without sales has for its first
// and last sale.
QString moment(const QDateTime &when)
{
    return when.isValid() ? when.toString(u"dd/MM/yyyy hh:mm:ss"_s) : QString();
}

} // namespace

// Trimmed, so a setting of blanks counts as none. Whether the result is empty decides both the
// form of `kasirCondition` and whether `KasirDefault` gets bound; the two must agree.
QString defaultKasir(db::Connection &connection)
{
    return app::SetupTable(connection)
        .text(QString::fromUtf16(kDefaultKasirGroup), QString::fromUtf16(kDefaultKasirSubgroup))
        .trimmed();
}

// Counts the user's sales that have neither a closing number nor a cancellation date. It stamps
// nothing, so sales saved later can make the figures of `close` differ from these.
Takings takings(db::Connection &connection, const QString &userId)
{
    const QString defaultId = defaultKasir(connection);
    db::Query q(connection, kSums + u" WHERE IFNULL(NoClose, '') = '' AND TglBatal IS NULL AND "_s
                                + kasirCondition(defaultId));
    // The one value serves both places where `kasirCondition` names `:UserId`.
    q.bind(u"UserId"_s, userId);
    if (!defaultId.isEmpty())
        q.bind(u"KasirDefault"_s, defaultId);
    return readSums(q);
}

// Stamps the user's open sales, sums them and stores the new balances in one transaction, so a
// failure part way leaves neither stamped sales nor a changed balance. `kept` belongs to the
// caller and carries the drawn number from one call to the next; with null the number lasts for
// this call only.
Result close(db::Connection &connection, const QDate &date, const QString &userId, db::Currency saldoAwal,
             app::DrawnNumber *kept)
{
    // The takings of the sales stamped with the closing's number.
    const auto count = [&](Result &r) {
        // Selects by number alone, without the user, so `r.noClose` must be set and the sales
        // stamped before this runs.
        db::Query q(connection, kSums + u" WHERE NoClose = :NoClose AND TglBatal IS NULL"_s);
        q.bind(u"NoClose"_s, r.noClose);
        r.takings = readSums(q);
        r.saldoAwal = saldoAwal;
        // The closing balance adds cash, card and voucher: opening 100,000 with 50,000 cash and
        // 30,000 card gives 180,000.
        r.saldoAkhir = saldoAwal + r.takings.sumTotal;
    };
    app::DrawnNumber local;
    app::DrawnNumber &drawn = kept ? *kept : local;
    // Looks first whether the number kept from an earlier call is already the one in
    // `mKonfigurasi`. If so, that closing went through: its sales are summed again by number and
    // nothing is stamped or stored a second time.
    if (auto before = app::savedBefore(true, drawn,
                                       app::storedIn(connection, u"mKonfigurasi"_s, u"NoClose"_s, u"idKonfigurasi = 1"_s),
                                       [](const QString &n) { return u"Closing No: "_s + n; })) {
        Result r;
        r.noClose = before->number;
        r.storedBefore = true;
        r.message = before->message;
        count(r);
        return r;
    }
    const QString defaultId = defaultKasir(connection);
    db::Transaction tx(connection);
    Result r;
    // The number comes from the database function `BuatNo` for the closing's date, and `drawn`
    // holds it until `forget`.
    r.noClose = drawn.take([&] {
        db::Query q(connection, u"SELECT BuatNo('Close', 'CL', :Tanggal, 'CL', '07000001') AS NoClose"_s);
        q.bind(u"Tanggal"_s, date.toString(u"yyyy-MM-dd"_s));
        q.open();
        return q.field(u"NoClose"_s).asString();
    });
    {
        // `TglBatal` is not tested here, so the user's cancelled sales get the number as well and
        // drop out of the open ones; `count` leaves them out of the sums.
        db::Query q(connection, u"UPDATE tr_jualr_m SET NoClose = :NoClose WHERE IFNULL(NoClose, '') = '' AND "_s
                                    + kasirCondition(defaultId));
        q.bind(u"NoClose"_s, r.noClose);
        q.bind(u"UserId"_s, userId);
        if (!defaultId.isEmpty())
            q.bind(u"KasirDefault"_s, defaultId);
        q.exec();
    }
    // Exactly the sales just stamped, whatever was saved since the dialog
    // counted.
    count(r);
    {
        // `SaldoAwalTransKasir` becomes the opening balance that `FormShow` offers next time. The
        // other three columns are what `lastClosing` reads for the report, with `UangMasukKasir`
        // holding the cash part alone.
        db::Query q(connection, u"UPDATE mKonfigurasi SET NoClose = :NoClose, SaldoAwalTransKasir = :SaldoAkhir,"
                                " SaldoAwalKasir = :SaldoAwal, UangMasukKasir = :UangMasuk WHERE idKonfigurasi = 1"_s);
        q.bind(u"NoClose"_s, r.noClose);
        q.bind(u"SaldoAkhir"_s, r.saldoAkhir);
        q.bind(u"SaldoAwal"_s, r.saldoAwal);
        q.bind(u"UangMasuk"_s, r.takings.sumTunai);
        q.exec();
    }
    tx.commit();
    // Only after the commit: if the commit throws, the number stays in `drawn`, and the next call
    // can find out whether it was stored.
    drawn.forget();
    return r;
}

// The layout is read from the settings at each printout, so a changed setting applies to the next
// one.
Layout readLayout(db::Connection &connection)
{
    const app::SetupTable setup(connection);
    const QString group = u"Set Cetak Closing"_s;
    // Rounded before the integer division, which would otherwise just cut the decimals: 2.6
    // becomes 3, not 2.
    auto num = [&](const QString &sub) { return int(setup.number(group, sub).rounded(0).raw() / db::Currency::Scale); };
    Layout l;
    l.MarginAtas = num(u"MarginAtas"_s);
    l.MarginBawah = num(u"MarginBawah"_s);
    l.MarginKiri = num(u"MarginKiri"_s);
    l.MarginKanan = num(u"MarginKanan"_s);
    l.SpasiHederKeDetail = num(u"SpasiHederKeDetail"_s);
    l.MaxChar = num(u"MaxChar"_s);
    l.MaxBaris = num(u"MaxBaris"_s);
    l.GantiKertas = setup.text(group, u"GantiKertas"_s);
    l.CetakSampaiMaxBaris = setup.text(group, u"CetakSampaiMaxBaris"_s);
    return l;
}

// `userId` is only passed on to the report and filters nothing: the closing found is the last one
// stored in `mKonfigurasi`, whichever user made it.
Figures lastClosing(db::Connection &connection, const QString &userId)
{
    Figures f;
    f.userId = userId;
    db::Query q(connection,
                u"SELECT NmNeraca, SaldoAwalKasir, UangMasukKasir, NoClose FROM mKonfigurasi WHERE idKonfigurasi = 1"_s);
    static const db::Mapping<Figures> company({
        {u"NmNeraca"_s, &Figures::company},
        {u"NoClose"_s, &Figures::noClose},
        {u"SaldoAwalKasir"_s, &Figures::saldoAwalKasir},
        {u"UangMasukKasir"_s, &Figures::uangMasukKasir},
    });
    // No sale (NULL) leaves a moment invalid.
    static const db::Mapping<Figures> sales({
        {u"tgljualawal"_s, &Figures::firstSale},
        {u"tgljualakhir"_s, &Figures::lastSale},
    });
    q.open();
    if (!q.isEmpty())
        company.read(q, f);
    // Needs the number read just above. MIN and MAX return one row even without sales, hence no
    // test for an empty result.
    db::Query t(connection, u"SELECT MIN(TglEntry) AS tgljualawal, MAX(TglEntry) AS tgljualakhir FROM tr_jualr_m"
                            " WHERE NoClose = :NoClose"_s);
    t.bind(u"NoClose"_s, f.noClose);
    t.open();
    sales.read(t, f);
    return f;
}

// Builds the report as plain lines without line ends; `CetakClosing` adds those. `mode` "Cetak"
// sets the two title lines to the left and allows a form feed, while the other mode centres them.
QStringList reportLines(const Layout &layout, const Figures &f, const QString &mode)
{
    const int W = layout.width();
    const bool cetak = mode == u"Cetak";
    QStringList out;
    int counter = 0;
    for (int i = 0; i < layout.MarginAtas; ++i, ++counter)
        out << QString();
    // A company name longer than the line is cut to it. The test for `W > 0` matters because
    // `left` returns the whole string for a negative count.
    const QString company = W > 0 ? f.company.left(W) : QString();
    out << (cetak ? padRight(company, W) : centre(company, W));
    out << (cetak ? padRight(u"LAPORAN KASIR"_s, W) : centre(u"LAPORAN KASIR"_s, W));
    counter += 3;
    for (int i = 0; i < layout.SpasiHederKeDetail; ++i, ++counter)
        out << QString();
    out << padRight(u"Nomor : "_s, W - 23) + u' ' + f.noClose;
    // A full moment has 19 characters, so the padding to 4 only affects an empty one, which
    // becomes four blanks. At W = 40 the label takes 17 columns, then a blank, and the moment ends
    // at column 37.
    out << padRight(u"Trans : "_s, W - 23) + u' ' + padLeft(moment(f.firstSale), 4);
    out << padRight(u"s/d   : "_s, W - 23) + u' ' + padLeft(moment(f.lastSale), 4);
    out << QString();
    out << padRight(u"Print : "_s, W - 18) + u' ' + padLeft(f.userId, 15);
    out << dashes(W) << dashes(W);
    // These widths add up to W: at W = 40 they are 25 + 1 + 14, so the heading ends flush with the
    // dashes under it.
    out << padRight(u"KETERANGAN "_s, W - 15) + u' ' + padLeft(u"NILAI"_s, 14);
    out << dashes(W);
    counter += 5;
    // The label is 16 characters long, so it is padded only when W is above 50; below that it
    // stands whole and the amount follows directly.
    out << padRight(u"Saldo Awal : Rp."_s, W - 34) + padLeft(amount(f.saldoAwalKasir), 14);
    out << padRight(u"Uang Masuk : Rp."_s, W - 34) + padLeft(amount(f.uangMasukKasir), 14);
    out << dashes(W - 3);
    out << padRight(u"Saldo akhir: Rp."_s, W - 34) + padLeft(amount(f.saldoAwalKasir + f.uangMasukKasir), 14);
    out << dashes(W - 14, u' ') + dashes(W - 9, u'=');
    out << QString();
    counter += 1;
    // With "Y" the page ends by a form feed, and only when printing; no blank lines are added
    // then. Otherwise the bottom margin, and on request the filling up to `MaxBaris`, are made of
    // empty lines.
    if (layout.GantiKertas == u"Y") {
        if (cetak)
            out << u"\f"_s;
    } else {
        for (int i = 0; i < layout.MarginBawah; ++i, ++counter)
            out << QString();
        if (layout.CetakSampaiMaxBaris == u"Y")
            for (; counter < layout.MaxBaris; ++counter)
                out << QString();
    }
    return out;
}

} // namespace Closing

namespace {

// The figures the dialog shows, as its working record holds them.
struct ClosingEntries {
    db::Currency SaldoAwal, UangMasuk, SaldoAkhir;
};

// The names must match the fields that the constructor adds to `dmdData`, since `write` puts the
// three figures there.
const db::Mapping<ClosingEntries> &closingEntries()
{
    static const db::Mapping<ClosingEntries> m({
        {u"SaldoAwal"_s, &ClosingEntries::SaldoAwal},
        {u"UangMasuk"_s, &ClosingEntries::UangMasuk},
        {u"SaldoAkhir"_s, &ClosingEntries::SaldoAkhir},
    });
    return m;
}

// The text contains NUL characters, so it must be passed on with its length; handling it as a
// zero-terminated string would cut it short. `CetakClosing` puts it at the head of the file in
// mode "Cetak" only.
QString setupCodes()
{
    const QChar ESC(27), NUL(0);
    return QString(ESC) + u"2"_s + ESC + u"p"_s + NUL + ESC + u"x"_s + NUL + ESC + u"M"_s + ESC + u"W"_s + NUL
           + QChar(15) + ESC + u"$"_s + QChar(32) + QChar(1) + ESC + u"F"_s + ESC + u"H"_s + ESC + u"-"_s + NUL
           + ESC + u"5"_s + ESC + u"T"_s + ESC + u"T"_s;
}

} // namespace

// The fields and the single record of `dmdData` are set up before the entries that are bound to
// them. The dialog starts locked, and only `dbPasswordExit` unlocks it.
TFTransJualRtlClosing::TFTransJualRtlClosing(QWidget *parent) : ui::ModalForm(parent)
{
    setObjectName(u"FTransJualRtlClosing"_s);
    setWindowTitle(u"Closing"_s);
    dmdData.addField(u"Password"_s, db::FieldType::String);
    dmdData.addField(u"SaldoAwal"_s, db::FieldType::Currency);
    dmdData.addField(u"UangMasuk"_s, db::FieldType::Currency);
    dmdData.addField(u"SaldoAkhir"_s, db::FieldType::Currency);
    dmdData.append();

    ui::FieldRows rows(this, m_binder);
    ui::FieldGrid fields;
    rows.into(fields);
    const ui::Entry amount{.format = ui::Format::Money, .width = 14};
    auto amountEntry = [&](const QString &caption, const QString &name, const QString &field, bool display) {
        ui::Entry entry = amount;
        entry.field = field;
        entry.readOnly = display;
        // Only the entry that can be edited recalculates the closing balance when it is left.
        if (!display)
            entry.leave = [this] { dbSaldoAwalExit(); };
        auto *e = rows.add<QLineEdit>(caption, name, entry);
        e->setAlignment(Qt::AlignRight);
        return e;
    };
    dbSaldoAwal = amountEntry(u"Saldo Awal"_s, u"dbSaldoAwal"_s, u"SaldoAwal"_s, false);
    dbBayarTunai = amountEntry(u"Uang Masuk"_s, u"dbBayarTunai"_s, u"UangMasuk"_s, true);
    dbSaldoAkhir = amountEntry(u"Saldo Akhir"_s, u"dbSaldoAkhir"_s, u"SaldoAkhir"_s, true);
    dbPassword = rows.add<QLineEdit>(u"Password"_s, u"dbPassword"_s,
                                     {.field = u"Password"_s, .width = 20, .length = 20, .leave = [this] { dbPasswordExit(); }});
    dbPassword->setEchoMode(QLineEdit::Password);

    btnClosing = ui::button(this, u"F9 - Closing"_s, u"btnClosing"_s, [this] { btnClosingClick(); });
    btnSaldo = ui::button(this, u"F7 - &Saldo"_s, u"btnSaldo"_s, [this] { btnSaldoClick(); });
    btnClose = ui::button(this, u"F10 - Cancel"_s, u"btnClose"_s, [this] { btnCloseClick(); });
    btnCetak = ui::button(this, u"F8 - &Reprint"_s, u"btnCetak"_s, [this] { btnCetakClick(); });

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields.layout());
    layout->addLayout(ui::buttonBar({btnClosing, btnSaldo, btnClose, btnCetak}));
    keys().bindButtons();
    setUnlocked(false);
}

// Spontaneous show events come from the window system, for instance when a minimised window is
// restored. Loading again then would overwrite an opening balance already typed in.
void TFTransJualRtlClosing::showEvent(QShowEvent *event)
{
    ui::ModalForm::showEvent(event);
    if (!event->spontaneous())
        ui::runGuarded([this] { FormShow(); });
}

// Reprint and Cancel are not touched, so they work without the password.
void TFTransJualRtlClosing::setUnlocked(bool on)
{
    dbSaldoAwal->setReadOnly(!on);
    btnSaldo->setEnabled(on);
    btnClosing->setEnabled(on);
}

// Loads the user's open takings and the stored opening balance, which is zero when the row is
// missing. `takings` is kept in the member because `dbSaldoAwalExit` adds to it later without a
// new query.
void TFTransJualRtlClosing::FormShow()
{
    ModeCetak = app::isOn(app::mainFields().ClosingModeCetak) ? u"Cetak"_s : u"Lihat"_s;
    btnCetak->setText(ModeCetak == u"Cetak" ? u"F8 - &Reprint"_s : u"F8 - &Lihat"_s);
    db::Connection &c = app::Dmodul->dbMydac;
    takings = Closing::takings(c, app::Dmodul->UserId);
    db::Query q(c, u"SELECT SaldoAwalTransKasir FROM mKonfigurasi WHERE idKonfigurasi = 1"_s);
    q.open();
    const db::Currency saldoAwal = q.isEmpty() ? db::Currency() : q.field(u"SaldoAwalTransKasir"_s).asCurrency();
    // "Uang Masuk" shows cash alone, while "Saldo Akhir" adds the whole total with card and
    // voucher, so the first two boxes need not add up to the third.
    closingEntries().write({saldoAwal, takings.sumTunai, saldoAwal + takings.sumTotal}, dmdData);
    dbPassword->setFocus();
}

// Runs each time the password box is left, so a later entry that does not match locks the dialog
// again.
void TFTransJualRtlClosing::dbPasswordExit()
{
    setUnlocked(dmdData.field(u"Password"_s).asString() == app::Dmodul->Password);
}

void TFTransJualRtlClosing::dbSaldoAwalExit()
{
    dmdData.field(u"SaldoAkhir"_s).setValue(dmdData.field(u"SaldoAwal"_s).asCurrency() + takings.sumTotal);
}

// Stores only the opening balance, without closing anything. `FormShow` offers it next time,
// unless a closing replaces it with its closing balance first.
void TFTransJualRtlClosing::btnSaldoClick()
{
    // Brings what is still being typed into `dmdData` before the button's state and the balance
    // are read; a function key does not by itself move the focus out of an entry.
    m_binder.commitAll();
    if (!btnSaldo->isEnabled())
        return;
    if (!ui::Dialogs::confirm(u"Update Saldo Awal Kasir ?"_s))
        return;
    db::Query q(app::Dmodul->dbMydac, u"UPDATE mKonfigurasi SET SaldoAwalTransKasir = :SaldoAwal WHERE idKonfigurasi = 1"_s);
    q.bind(u"SaldoAwal"_s, dmdData.field(u"SaldoAwal"_s).asCurrency());
    q.exec();
}

void TFTransJualRtlClosing::btnClosingClick()
{
    m_binder.commitAll();
    if (!btnClosing->isEnabled())
        return;
    if (!ui::Dialogs::confirm(u"Yakin Closing ?"_s))
        return;
    // `m_drawn` outlives this call, so pressing F9 again after a failed closing hands the same
    // number holder back to `close`.
    const Closing::Result r = Closing::close(app::Dmodul->dbMydac, Tanggal, app::Dmodul->UserId,
                                             dmdData.field(u"SaldoAwal"_s).asCurrency(), &m_drawn);
    // Stored by the closing before, whose outcome was not known: said, and
    // the dialog goes on as after its own closing.
    if (r.storedBefore)
        ui::Dialogs::information(r.message);
    // Sales may have been saved since `FormShow`, so the dialog takes over the figures of the
    // closing itself.
    takings = r.takings;
    closingEntries().write({r.saldoAwal, r.takings.sumTunai, r.saldoAkhir}, dmdData);
    // The closing is already committed here: answering no skips the printout and leaves `Hasil` as
    // it was, but undoes nothing. The dialog is accepted either way.
    if (ui::Dialogs::confirm(u"Simpan Closing No: '%1', Berhasil .., %2..?"_s.arg(r.noClose, ModeCetak))) {
        CetakClosing();
        Hasil = true;
    }
    accept();
}

void TFTransJualRtlClosing::btnCloseClick()
{
    Hasil = false;
    reject();
}

void TFTransJualRtlClosing::btnCetakClick()
{
    CetakClosing();
}

// Writes the last stored closing both to a file and to the raw print job, and opens the file for
// viewing in mode "Lihat". Returns false, after a warning, when the file cannot be opened or fully
// written.
bool TFTransJualRtlClosing::CetakClosing()
{
    ModeCetak = app::isOn(app::mainFields().ClosingModeCetak) ? u"Cetak"_s : u"Lihat"_s;
    db::Connection &c = app::Dmodul->dbMydac;
    const Closing::Layout layout = Closing::readLayout(c);
    const Closing::Figures figures = Closing::lastClosing(c, app::Dmodul->UserId);
    // The settings and figures are read and the lines built before the raw job starts, so a
    // failing query leaves no job behind.
    const QStringList lines = Closing::reportLines(layout, figures, ModeCetak);

    // The raw job is dropped on every way out but the last.
    struct RawJob {
        bool ended = false;
        ~RawJob()
        {
            if (!ended) {
                output::RawAbort();
                output::RawClose();
            }
        }
    } job;
    output::RawInit(0, 999, 0, 0, false);
    output::RawBeginDoc();
    const QString fileName = ModeCetak == u"Cetak" ? u"CetakClosing.prn"_s : u"CetakClosing.txt"_s;
    QFile file(output::textPrintPath(fileName));
    // Nothing of the report reaches the printer without its file.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        ui::Dialogs::warning(u"Printer GAGAL!"_s);
        return false;
    }
    bool written = true;
    // After the first short write nothing more is written, and `written` stays false to the end.
    auto toFile = [&](const QByteArray &bytes) {
        if (written && file.write(bytes) != bytes.size())
            written = false;
    };
    if (ModeCetak == u"Cetak")
        toFile(print::toWindows1252(setupCodes()) + QByteArrayLiteral("\r\n"));
    for (const QString &line : lines) {
        // The form feed goes to the file alone and without a line end; it is not passed to
        // `RawWriteLn`.
        if (line == u"\f") {
            toFile(QByteArrayLiteral("\f"));
            continue;
        }
        output::RawWriteLn(line);
        toFile(print::toWindows1252(line) + QByteArrayLiteral("\r\n"));
    }
    // Flushed explicitly because `QFile` buffers: an error such as a full disk may show only here,
    // and it has to count before the job is ended.
    written = written && file.flush();
    file.close();
    if (!written) {
        ui::Dialogs::warning(u"Printer GAGAL!"_s);
        return false;
    }
    if (ModeCetak == u"Lihat")
        output::NotepadView(fileName, u"CetakClosing"_s, this);
    output::RawEndDoc();
    output::RawClose();
    // Set last, so that leaving earlier, by a return or an exception, makes the destructor of
    // `job` abort and close the raw job.
    job.ended = true;
    return true;
}

} // namespace pos
