#include "ledger/YearEnd.h"

#include "app/Context.h"
#include "app/Dmodul.h"
#include "app/Umum.h"
#include "ledger/JournalWriter.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edits.h"
#include "platform/ui/FieldRows.h"
#include "platform/ui/KeyBindings.h"
#include "platform/ui/Layout.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace ledger {

namespace {

// The rows of `table` (aliased "a") that `where` selects, copied under
// `value` in the key column `changed`: the statement names every column of
// the description rather than relying on their positions. A row already
// stored under the new key stays as it is. Candidate for the platform.
QString copyRowsSql(const db::Table &table, const QString &changed, const QString &value, const QString &where)
{
    const QStringList columns = table.columnNames();
    QStringList selected;
    for (const QString &c : columns)
        selected << (c == changed ? value : u"a."_s + c);
    QStringList same;
    for (const QString &k : table.keyNames())
        if (k != changed)
            same << u"b.%1 = a.%1"_s.arg(k);
    return u"INSERT INTO %1 (%2) SELECT %3 FROM %1 a WHERE %4 AND NOT EXISTS (SELECT 1 FROM %1 b WHERE b.%5 = %6 AND %7)"_s
        .arg(table.qualifiedName(), columns.join(u", "_s), selected.join(u", "_s), where, changed, value,
             same.join(u" AND "_s));
}

struct Company {
    QString retained;   // PerkiraanSHUThnLalu
    int mainLength = 0; // PanjangKodePerk
};

Company readCompany(db::Connection &connection)
{
    db::Query q(connection, u"SELECT IFNULL(PerkiraanSHUThnLalu, '') AS re, IFNULL(PanjangKodePerk, 0) AS l"
                            u" FROM mKonfigurasi WHERE idKonfigurasi = 1"_s);
    q.open();
    if (q.isEmpty())
        return {};
    return {q.field(u"re"_s).asString().trimmed(), int(q.field(u"l"_s).asInteger())};
}

int count(db::Connection &connection, const QString &sql, const QVariantMap &bound)
{
    db::Query q(connection, sql);
    for (auto it = bound.begin(); it != bound.end(); ++it)
        q.bind(it.key(), it.value());
    q.open();
    return int(q.cell(0, 0).toLongLong());
}

} // namespace

YearEndCheck checkYearEnd(db::Connection &connection, int year)
{
    YearEndCheck check;
    if (count(connection, u"SELECT COUNT(*) FROM mperkiraan WHERE Tahun = :y"_s, {{u"y"_s, year}}) == 0) {
        check.refusal = u"Perkiraan Tahun %1 Belum Ada, Proses Akhir Tahun Tidak Dapat Dilakukan ..!"_s.arg(year);
        return check;
    }
    const Company company = readCompany(connection);
    if (company.retained.isEmpty()
        || count(connection, u"SELECT COUNT(*) FROM mperkiraan WHERE Tahun = :y AND Kode_perk = :k"_s,
                 {{u"y"_s, year}, {u"k"_s, company.retained}})
               == 0) {
        check.refusal = u"Perkiraan SHU Tahun Lalu '%1' Tidak Ada di Perkiraan Tahun %2, Proses Akhir Tahun Tidak"
                        u" Dapat Dilakukan ..!"_s.arg(company.retained)
                            .arg(year);
        return check;
    }
    // Unvalidated journals carry the date 0000-00-00; their year is the one
    // they are kept under.
    check.unvalidated = count(connection,
                              u"SELECT COUNT(*) FROM tjurnal_m WHERE Tanggal = '0000-00-00'"
                              u" AND Tgl_validasi BETWEEN :a AND :b"_s,
                              {{u"a"_s, QDate(year, 1, 1)}, {u"b"_s, QDate(year, 12, 31)}});
    return check;
}

QString yearEndQuestion(int year, int unvalidated)
{
    QString question;
    if (unvalidated > 0)
        question = u"%1 Jurnal Tahun %2 Belum Divalidasi dan Tidak Ikut Dihitung.\n"_s.arg(unvalidated).arg(year);
    return question + u"Proses Akhir Tahun %1 ..?"_s.arg(year);
}

void closeYear(int year)
{
    db::Connection &c = app::Dmodul->dbMydac;
    db::Transaction tx(c);
    const YearEndCheck check = checkYearEnd(c, year);
    if (!check.refusal.isEmpty())
        throw db::Error::usage(check.refusal);
    const Company company = readCompany(c);
    const QString y = QString::number(year);
    const QString next = QString::number(year + 1);

    // The balances of every account on the last day of the year.
    app::HitungSaldoAwal(y + u"-12-31"_s);

    // The year's result, class 4 less classes 5 and 6, each account counted
    // by its side (a sales discount kept on the debit side lowers the
    // income), is booked once, onto the retained-earnings account on top of
    // its own balance of the last day; every other account of the "321"
    // group keeps its own balance.
    const db::Currency result = app::yearResult(year);
    c.exec(u"UPDATE neracaawal a JOIN mperkiraan m ON m.Tahun = %1 AND m.Kode_perk = a.kode_perk"
           u" SET a.saldo_hariini = IFNULL(a.saldo_hariini, 0) + IF(m.DK = 'K', 1, -1) * %2"
           u" WHERE a.kode_perk = %3"_s.arg(y, result.toSql(), c.quote(company.retained)));
    // Income and expenses start the next year from nothing.
    c.exec(u"UPDATE neracaawal SET saldo_kemarin = 0, saldo_hariini = 0 WHERE LEFT(kode_perk, 1) IN ('4', '5', '6')"_s);
    // The closing balances rolled up again, each account for or against its
    // main account and class by its side, as the balance sheet counts them.
    app::rollUpBalances(year, company.mainLength);
    // The class headings carry their rolled-up sums into the next year too.
    c.exec(u"UPDATE neracaawal a JOIN saldoperkiraan p ON p.kode_perk = a.kode_perk"
           u" SET a.saldo1 = p.saldo WHERE a.neraca = 0"_s);
    // The closed year's chart keeps its closing balances, which the accounts
    // copied into the next year take along.
    c.exec(u"UPDATE mperkiraan m JOIN saldoperkiraan p ON p.kode_perk = m.Kode_perk"
           u" SET m.Saldo = p.saldo WHERE m.Tahun = %1"_s.arg(y));

    // The chart of the next year: accounts it lacks are copied, its own rows
    // stay; every account opens with its closing balance (0 for an account
    // the closing year does not have).
    c.exec(copyRowsSql(chartTable(), u"Tahun"_s, next, u"a.Tahun = "_s + y));
    c.exec(u"UPDATE mperkiraan m LEFT JOIN neracaawal a ON a.kode_perk = m.Kode_perk"
           u" SET m.Saldo_awal = IFNULL(a.saldo1, 0) WHERE m.Tahun = %1"_s.arg(next));
    c.exec(u"UPDATE mKonfigurasi SET tahuntrs = %1 WHERE idKonfigurasi = 1"_s.arg(next));
    tx.commit();
}

TFProsesAkhirtahun::TFProsesAkhirtahun(QWidget *parent) : ui::ModalForm(parent)
{
    setObjectName(u"FProsesAkhirtahun"_s);
    setWindowTitle(u"Proses Akhir Tahun"_s);
    lblForm = ui::heading(this, u"lblForm"_s, u"Proses Akhir Tahun"_s);

    ui::FieldGrid fields;
    ui::FieldRows rows(this);
    rows.into(fields);
    dbTanggal = rows.add<ui::DateEdit>(u"Tahun"_s, u"dbTanggal"_s);
    dbTanggal->setDisplayFormat(u"yyyy"_s);

    btnProses = ui::button(this, u"F9 - &Proses"_s, u"btnProses"_s, [this] { btnProsesClick(); });
    btnKeluar = ui::button(this, u"F10 - &Keluar"_s, u"btnKeluar"_s, [this] { reject(); });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblForm);
    layout->addLayout(fields.layout());
    layout->addLayout(ui::buttonBar({btnProses, btnKeluar}));
    keys().bindButtons();
}

void TFProsesAkhirtahun::showEvent(QShowEvent *event)
{
    ui::ModalForm::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    FormShow();
}

void TFProsesAkhirtahun::FormShow()
{
    dbTanggal->setValue(app::workDate());
    dbTanggal->setFocus();
}

void TFProsesAkhirtahun::btnProsesClick()
{
    const QDate date = dbTanggal->value();
    if (!date.isValid()) {
        ui::Dialogs::warning(u"Tahun Belum Diisi ..!"_s);
        dbTanggal->setFocus();
        return;
    }
    const int year = date.year();
    const YearEndCheck check = checkYearEnd(app::Dmodul->dbMydac, year);
    if (!check.refusal.isEmpty()) {
        ui::Dialogs::warning(check.refusal);
        dbTanggal->setFocus();
        return;
    }
    if (!ui::Dialogs::confirm(yearEndQuestion(year, check.unvalidated)))
        return;
    // A failure reaches the guard with the server's message; nothing stays.
    closeYear(year);
    ui::Dialogs::warning(u"Proses sudah selesai"_s);
}

} // namespace ledger
