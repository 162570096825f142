#pragma once

// Laporan > Akuntansi > Neraca Komperatif and Beban Komperatif: the rows
// the database's routines (NeracaKomparatif, lapbebankomperatif) write for
// a date into their work tables, printed (LapNeracaKomperatif.rtm, the
// totals in bold; LapBebanKomperatif.rtm) or sent to a workbook (a right
// click on F8). The call and the read are one transaction, so another
// user's call never mixes into the rows; the chart of accounts is never
// written.

#include "statements/StatementForm.h"

namespace statements {

// "Bln Lalu Periode : 01/01/yyyy s/d <end of the month before>. Bln Skrg
// Periode : 01/01/yyyy s/d <date>" (both from the first of January of the
// date's year).
QString balanceComparisonPeriod(const QDate &date);
// "Bln Lalu Periode : 01/<the month before> s/d <its last day>. Bln Skrg
// Periode : 01/<the date's month> s/d <date>".
QString expenseComparisonPeriod(const QDate &date);

class ComparativeForm : public StatementForm {
    Q_OBJECT
public:
    void FormShow() override;

protected:
    ComparativeForm(QWidget *parent, const QString &objectName, const QString &caption, const QString &layout,
                    const QString &routine, const QString &table, const QString &title);
    void openResults() override;
    // After the rows are read: a member's check of them.
    virtual void checkRows() {}

private:
    QString m_routine;
    QString m_table;
    QString m_title;
};

class TFLapNeracaKomp : public ComparativeForm {
    Q_OBJECT
public:
    explicit TFLapNeracaKomp(QWidget *parent = nullptr);

protected:
    void checkRows() override;
    QString periodText(const QDate &from, const QDate &to) const override;
};

class TFLapBebanKomp : public ComparativeForm {
    Q_OBJECT
public:
    explicit TFLapBebanKomp(QWidget *parent = nullptr);

protected:
    QString periodText(const QDate &from, const QDate &to) const override;
};

} // namespace statements
