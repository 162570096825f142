#pragma once

// `TFListLog`, "Log": the audit rows of `userlog` by period, kind and text.
// The list is read again whenever a choice, a date or the search text
// changes. Every value the user chooses or types reaches the statement as a
// bound value: a quote or a backslash in the search text is a character to
// look for, never part of the statement.

#include "platform/db/Query.h"
#include "platform/ui/Form.h"

#include <QDate>
#include <QString>
#include <QVariantMap>

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace ui {
class DateEdit;
class DbGrid;
}

namespace admin {

// The condition of one refresh: text with :Name values and those values.
struct LogCondition {
    QString sql;
    QVariantMap values;
};

enum class LogPeriod { HariIni, Seminggu, Semua, Bulan, Tgl };
enum class LogKind { Transaksi, Konfigurasi, Login, Semua };

// What the form's filters give: the period chosen with the date of "Bulan :"
// (from) or the dates of "Tgl" (from, to), the kind and the search text.
struct LogFilter {
    LogPeriod period = LogPeriod::HariIni;
    QDate from, to;
    LogKind kind = LogKind::Semua;
    QString cari;
};

// " where ..." of a period; `bulan` is the month of "Bulan :", `awal` and
// `akhir` the dates of "Tgl".
LogCondition logPeriodCondition(LogPeriod period, const QDate &bulan, const QDate &awal, const QDate &akhir);
// "Select * from userlog" with the period, the kind, the search text (a
// LIKE pattern between "%" signs: its quotes and backslashes are characters
// to look for, its own "%" and "_" still wildcards) and a closing "and true".
LogCondition logQuery(const LogCondition &period, LogKind kind, const QString &cari);

class TFListLog : public ui::MdiForm {
    Q_OBJECT
public:
    explicit TFListLog(QWidget *parent = nullptr);
    ~TFListLog() override;

    void FormShow() override;
    // Reads the list again with the choices shown.
    void Refresh();
    void btnKeluarClick();

    QRadioButton *rbHariIni;
    QRadioButton *rbSeminggu;
    QRadioButton *rbSemua;
    QRadioButton *rbBulan;
    QRadioButton *rbTgl;
    ui::DateEdit *dtBulan;
    ui::DateEdit *dtAwal;
    ui::DateEdit *dtAkhir;
    QRadioButton *rbTransaksi;
    QRadioButton *rbKonfigurasi;
    QRadioButton *rbLogin;
    QRadioButton *rbTypeSemua;
    QLineEdit *edCari;
    ui::DbGrid *GridLog;
    QPushButton *btnKeluar;

    db::Query QLog;

private:
    // The period of the last refresh: "Bulan :" without a month keeps it.
    LogCondition m_period;
};

} // namespace admin
