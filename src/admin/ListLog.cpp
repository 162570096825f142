#include "admin/ListLog.h"

#include "app/Dmodul.h"
#include "platform/ui/Clock.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyBindings.h"
#include "platform/ui/Layout.h"

#include <QGroupBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace admin {

LogCondition logPeriodCondition(LogPeriod period, const QDate &bulan, const QDate &awal, const QDate &akhir)
{
    switch (period) {
    case LogPeriod::HariIni:
        return {u" where tgllog = curdate() "_s, {}};
    case LogPeriod::Seminggu:
        return {u" where tgllog > date_SUB(curdate(), INTERVAL 1 week)"_s, {}};
    case LogPeriod::Bulan:
        // The month of every year.
        return {u" where extract(month from tgllog) = :bulan"_s,
                {{u"bulan"_s, u"%1"_s.arg(bulan.month(), 2, 10, QChar(u'0'))}}};
    case LogPeriod::Tgl:
        return {u" where tgllog >= :awal and TglLog <= :akhir"_s,
                {{u"awal"_s, awal.isValid() ? QVariant(awal) : QVariant()},
                 {u"akhir"_s, akhir.isValid() ? QVariant(akhir) : QVariant()}}};
    case LogPeriod::Semua:
        break;
    }
    return {u" where 1=1"_s, {}};
}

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
        pattern.replace(u'\\', u"\\\\"_s);
        q.sql += u" AND log LIKE :cari"_s;
        q.values.insert(u"cari"_s, QString(u'%' + pattern + u'%'));
    }
    q.sql += u" and true"_s;
    return q;
}

TFListLog::TFListLog(QWidget *parent) : ui::MdiForm(parent), QLog(app::Dmodul->dbMydac)
{
    setObjectName(u"FListLog"_s);
    setWindowTitle(u"Log"_s);

    auto *periode = new QGroupBox(this);
    periode->setObjectName(u"gbPeriode"_s);
    rbHariIni = ui::make<QRadioButton>(periode, u"rbHariIni"_s);
    rbHariIni->setText(u"Hari Ini"_s);
    rbHariIni->setChecked(true);
    rbSeminggu = ui::make<QRadioButton>(periode, u"rbSeminggu"_s);
    rbSeminggu->setText(u"Seminggu Terakhir"_s);
    rbSemua = ui::make<QRadioButton>(periode, u"rbSemua"_s);
    rbSemua->setText(u"Semua"_s);
    rbBulan = ui::make<QRadioButton>(periode, u"rbBulan"_s);
    rbBulan->setText(u"Bulan :"_s);
    dtBulan = ui::make<ui::DateEdit>(periode, u"dtBulan"_s);
    dtBulan->setDisplayFormat(u"MMMM, yyyy"_s);
    rbTgl = ui::make<QRadioButton>(periode, u"rbTgl"_s);
    rbTgl->setText(u"Tgl"_s);
    dtAwal = ui::make<ui::DateEdit>(periode, u"dtAwal"_s);
    dtAkhir = ui::make<ui::DateEdit>(periode, u"dtAkhir"_s);
    for (ui::DateEdit *picker : {dtBulan, dtAwal, dtAkhir})
        picker->setEnabled(false);

    auto *periodLayout = new QGridLayout(periode);
    periodLayout->addWidget(rbHariIni, 0, 0);
    periodLayout->addWidget(rbSeminggu, 0, 1);
    periodLayout->addWidget(rbSemua, 0, 2);
    periodLayout->addWidget(rbBulan, 1, 0);
    periodLayout->addWidget(dtBulan, 1, 1, 1, 2);
    periodLayout->addWidget(rbTgl, 2, 0);
    auto *range = new QHBoxLayout;
    range->addWidget(dtAwal);
    range->addWidget(new QLabel(u"s/d"_s, periode));
    range->addWidget(dtAkhir);
    range->addStretch(1);
    periodLayout->addLayout(range, 2, 1, 1, 2);

    auto *jenis = new QGroupBox(u"Type Log"_s, this);
    jenis->setObjectName(u"gbTypeLog"_s);
    rbTransaksi = ui::make<QRadioButton>(jenis, u"rbTransaksi"_s);
    rbTransaksi->setText(u"Transaksi"_s);
    rbKonfigurasi = ui::make<QRadioButton>(jenis, u"rbKonfigurasi"_s);
    rbKonfigurasi->setText(u"Konfigurasi"_s);
    rbLogin = ui::make<QRadioButton>(jenis, u"rbLogin"_s);
    rbLogin->setText(u"Login"_s);
    rbTypeSemua = ui::make<QRadioButton>(jenis, u"rbTypeSemua"_s);
    rbTypeSemua->setText(u"Semua"_s);
    rbTypeSemua->setChecked(true);
    auto *kindLayout = new QVBoxLayout(jenis);
    for (QRadioButton *b : {rbTransaksi, rbKonfigurasi, rbLogin, rbTypeSemua})
        kindLayout->addWidget(b);

    edCari = ui::make<QLineEdit>(this, u"edCari"_s);
    ui::fitWidth(edCari, 40);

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

    auto *top = new QHBoxLayout;
    top->addWidget(periode);
    top->addWidget(jenis);
    top->addStretch(1);
    ui::FieldGrid search;
    search.row(u"Cari"_s, edCari);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(search.layout());
    layout->addWidget(GridLog, 1);
    layout->addLayout(ui::buttonBar({btnKeluar}));

    for (QRadioButton *b : {rbHariIni, rbSeminggu, rbSemua, rbBulan, rbTgl})
        ui::onClicked(b, [this] { periodClicked(); });
    for (QRadioButton *b : {rbTransaksi, rbKonfigurasi, rbLogin, rbTypeSemua})
        ui::onClicked(b, [this] { Refresh(); });
    for (ui::DateEdit *picker : {dtBulan, dtAwal, dtAkhir})
        connect(picker, &QDateEdit::dateChanged, this, [this] { ui::runGuarded([this] { Refresh(); }); });
    connect(edCari, &QLineEdit::textChanged, this, [this] { ui::runGuarded([this] { Refresh(); }); });

    m_period = logPeriodCondition(LogPeriod::HariIni, {}, {}, {});
}

TFListLog::~TFListLog()
{
    GridLog->setDataset(nullptr);
}

void TFListLog::FormShow()
{
    const QSignalBlocker quietAwal(dtAwal);
    const QSignalBlocker quietAkhir(dtAkhir);
    dtAwal->setValue(ui::Clock::today());
    dtAkhir->setValue(ui::Clock::today());
    ui::runGuarded([this] { Refresh(); });
}

void TFListLog::periodClicked()
{
    dtAwal->setEnabled(rbTgl->isChecked());
    dtAkhir->setEnabled(rbTgl->isChecked());
    dtBulan->setEnabled(rbBulan->isChecked());
    Refresh();
}

LogKind TFListLog::kind() const
{
    if (rbTransaksi->isChecked())
        return LogKind::Transaksi;
    if (rbKonfigurasi->isChecked())
        return LogKind::Konfigurasi;
    if (rbLogin->isChecked())
        return LogKind::Login;
    return LogKind::Semua;
}

void TFListLog::Refresh()
{
    if (rbHariIni->isChecked())
        m_period = logPeriodCondition(LogPeriod::HariIni, {}, {}, {});
    else if (rbSeminggu->isChecked())
        m_period = logPeriodCondition(LogPeriod::Seminggu, {}, {}, {});
    else if (rbBulan->isChecked()) {
        if (!dtBulan->isEmpty())
            m_period = logPeriodCondition(LogPeriod::Bulan, dtBulan->value(), {}, {});
    } else if (rbTgl->isChecked())
        m_period = logPeriodCondition(LogPeriod::Tgl, {}, dtAwal->value(), dtAkhir->value());
    else if (rbSemua->isChecked())
        m_period = logPeriodCondition(LogPeriod::Semua, {}, {}, {});

    const LogCondition q = logQuery(m_period, kind(), edCari->text());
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
