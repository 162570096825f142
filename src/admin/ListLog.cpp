/*
 * Turns the form's choices into a select over userlog and shows the result in a grid. The
 * description in filters() both builds the filter widgets and reads them back as a LogFilter.
 * Refresh makes a period condition from it, lets logQuery add kind and search text, binds the
 * values and opens QLog, which feeds the grid. The two condition functions hold no form state; the
 * period last used lives in m_period.
 */
#include "admin/ListLog.h"

#include "app/Dmodul.h"
#include "output/ReportFilter.h"
#include "platform/ui/Clock.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyBindings.h"
#include "platform/ui/Layout.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace admin {

// Each result starts with " where", even the one for all periods, so that logQuery can append its
// parts with "and" unconditionally. Today and the past week are reckoned by the database server's
// date, not by this computer's.
LogCondition logPeriodCondition(LogPeriod period, const QDate &bulan, const QDate &awal, const QDate &akhir)
{
    switch (period) {
    case LogPeriod::HariIni:
        return {u" where tgllog = curdate() "_s, {}};
    case LogPeriod::Seminggu:
        // The comparison is strict: on the 15th the bound is the 8th, and if tgllog holds a bare
        // date the list starts with the 9th.
        return {u" where tgllog > date_SUB(curdate(), INTERVAL 1 week)"_s, {}};
    // The number is bound as two digits, March as "03". An invalid date would give month 0 and so
    // "00", which Refresh avoids by not asking for it.
    case LogPeriod::Bulan:
        // The month of every year.
        return {u" where extract(month from tgllog) = :bulan"_s,
                {{u"bulan"_s, u"%1"_s.arg(bulan.month(), 2, 10, QChar(u'0'))}}};
    case LogPeriod::Tgl:
        // Both end dates are included. A date that is not valid is bound as NULL, and since a
        // comparison with NULL is never true, the list is then empty.
        return {u" where tgllog >= :awal and TglLog <= :akhir"_s,
                {{u"awal"_s, awal.isValid() ? QVariant(awal) : QVariant()},
                 {u"akhir"_s, akhir.isValid() ? QVariant(akhir) : QVariant()}}};
    case LogPeriod::Semua:
        break;
    }
    return {u" where 1=1"_s, {}};
}

// The kind is told from the first characters of the log text. Konfigurasi is whatever remains: a
// text starting with "Update" falls there because it starts with neither "Transaksi" nor "Login".
LogCondition logQuery(const LogCondition &period, LogKind kind, const QString &cari)
{
    LogCondition q{u"Select * from userlog"_s + period.sql, period.values};
    switch (kind) {
    case LogKind::Transaksi:
        q.sql += u" and Left(log, 9) = 'Transaksi' "_s;
        break;
    case LogKind::Konfigurasi:
        q.sql += u" and Left(log, 9) <> 'Transaksi' and left(log,5) <> 'Login' "_s;
        break;
    case LogKind::Login:
        q.sql += u" and left(log,5)='Login' "_s;
        break;
    case LogKind::Semua:
        break;
    }
    if (!cari.isEmpty()) {
        // A backslash is LIKE's escape character: doubled, it is one to look for.
        QString pattern = cari;
        // Typing a\b gives the pattern %a\\b%, which LIKE reads as one literal backslash between a
        // and b.
        pattern.replace(u'\\', u"\\\\"_s);
        q.sql += u" AND log LIKE :cari"_s;
        q.values.insert(u"cari"_s, QString(u'%' + pattern + u'%'));
    }
    q.sql += u" and true"_s;
    return q;
}

namespace {

// The period, the kind and the search text, as they read the list.
const output::ReportFilter<TFListLog, LogFilter> &filters()
{
    using W = TFListLog;
    using F = LogFilter;
    using Period = output::ReportFilter<W, F>::PeriodOf<LogPeriod>;
    using Kind = output::ReportFilter<W, F>::OptionOf<LogKind>;
    // Built once and shared by every instance of the form: it holds pointers to members, not
    // widgets, and gets the form as an argument when it builds or reads.
    static const output::ReportFilter<W, F> d =
        output::ReportFilter<W, F>()
            .periodChoice(QString(), &F::period, &F::from, &F::to,
                          std::vector<Period>{
                              {&W::rbHariIni, u"rbHariIni"_s, u"Hari Ini"_s, LogPeriod::HariIni},
                              {&W::rbSeminggu, u"rbSeminggu"_s, u"Seminggu Terakhir"_s, LogPeriod::Seminggu},
                              {&W::rbSemua, u"rbSemua"_s, u"Semua"_s, LogPeriod::Semua},
                              {&W::rbBulan, u"rbBulan"_s, u"Bulan :"_s, LogPeriod::Bulan, &W::dtBulan, u"dtBulan"_s,
                               nullptr, {}, u"MMMM, yyyy"_s},
                              {&W::rbTgl, u"rbTgl"_s, u"Tgl"_s, LogPeriod::Tgl, &W::dtAwal, u"dtAwal"_s, &W::dtAkhir,
                               u"dtAkhir"_s},
                          },
                          0)
            .options(u"Type Log"_s, &F::kind,
                     std::vector<Kind>{{&W::rbTransaksi, u"rbTransaksi"_s, u"Transaksi"_s, LogKind::Transaksi},
                                       {&W::rbKonfigurasi, u"rbKonfigurasi"_s, u"Konfigurasi"_s, LogKind::Konfigurasi},
                                       {&W::rbLogin, u"rbLogin"_s, u"Login"_s, LogKind::Login},
                                       {&W::rbTypeSemua, u"rbTypeSemua"_s, u"Semua"_s, LogKind::Semua}},
                     3)
            .text(u"Cari"_s, u"edCari"_s, 40, &W::edCari, &F::cari);
    return d;
}

} // namespace

TFListLog::TFListLog(QWidget *parent) : ui::MdiForm(parent), QLog(app::Dmodul->dbMydac)
{
    setObjectName(u"FListLog"_s);
    setWindowTitle(u"Log"_s);

    ui::FieldGrid rows;
    // Has to run before the connections below, which use the buttons, date boxes and search box it
    // creates.
    filters().build(*this, rows);

    GridLog = ui::make<ui::DbGrid>(this, u"GridLog"_s);
    GridLog->setDataset(&QLog);
    GridLog->setAlternateRowColor(ui::colorFromBgr(0xDDFFDD));
    GridLog->setColumns({{u"user"_s, u"USER"_s, 20},
                         {u"tgllog"_s, u"Tanggal"_s, 11, u"dd/mm/yyyy"_s},
                         {u"jamlog"_s, u"Jam"_s, 9},
                         {u"log"_s, u"Events"_s, 50},
                         {u"userip"_s, u"IP"_s, 15},
                         {u"userhost"_s, u"Komputer"_s, 15}});

    btnKeluar = ui::button(this, u"Keluar"_s, u"btnKeluar"_s, [this] { btnKeluarClick(); });

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(rows.layout());
    layout->addWidget(GridLog, 1);
    layout->addLayout(ui::buttonBar({btnKeluar}));

    // Each choice, date and letter reads the list again (a button enables
    // its date boxes first).
    for (QRadioButton *b : {rbHariIni, rbSeminggu, rbSemua, rbBulan, rbTgl, rbTransaksi, rbKonfigurasi, rbLogin, rbTypeSemua})
        ui::onClicked(b, [this] { Refresh(); });
    for (ui::DateEdit *picker : {dtBulan, dtAwal, dtAkhir})
        ui::onChanged(picker, &QDateEdit::dateChanged, [this] { Refresh(); });
    ui::onChanged(edCari, &QLineEdit::textChanged, [this] { Refresh(); });

    // Gives m_period a usable condition from the start: were it empty, choosing a month without a
    // date first would leave logQuery adding "and" with no "where" before it.
    m_period = logPeriodCondition(LogPeriod::HariIni, {}, {}, {});
}

// QLog is a member and is destroyed before the base class deletes the grid, so the grid is
// detached first.
TFListLog::~TFListLog()
{
    GridLog->setDataset(nullptr);
}

void TFListLog::FormShow()
{
    // Setting the two dates would otherwise fire dateChanged and read the list once for each;
    // blocked, they leave it to the single Refresh at the end.
    const QSignalBlocker quietAwal(dtAwal);
    const QSignalBlocker quietAkhir(dtAkhir);
    dtAwal->setValue(ui::Clock::today());
    dtAkhir->setValue(ui::Clock::today());
    ui::runGuarded([this] { Refresh(); });
}

void TFListLog::Refresh()
{
    // The from date serves as the month for Bulan and as the first day for Tgl, which is why it is
    // passed twice below; the chosen period uses only the one it needs.
    const LogFilter f = filters().read(*this);
    // "Bulan :" without a month keeps the period shown before.
    if (f.period != LogPeriod::Bulan || f.from.isValid())
        m_period = logPeriodCondition(f.period, f.from, f.from, f.to);

    const LogCondition q = logQuery(m_period, f.kind, f.cari);
    // The set of named values changes with period and search text, so the statement is replaced
    // first and its own values are bound afterwards.
    QLog.setSql(q.sql);
    for (auto it = q.values.cbegin(); it != q.values.cend(); ++it)
        QLog.bind(it.key(), it.value());
    try {
        QLog.open();
    } catch (...) {
        // The grid shows nothing rather than the rows of another condition.
        QLog.close();
        throw;
    }
}

void TFListLog::btnKeluarClick()
{
    closeForm();
}

} // namespace admin
