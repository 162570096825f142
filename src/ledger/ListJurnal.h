#pragma once

// `TFlistJurnal`, "List Jurnal": the pick list of the manual journal form
// and the voucher forms, a member of the document list
// (masterdata/DocumentList.h). It lists the manual journals of one month,
// of one voucher kind or (no kind) those without one, and, for a division
// given, only the numbers of that division:
//
//   ledger::TFlistJurnal list(this);
//   list.periodDate = dbTanggal->value();
//   list.JenisBukti = u"BKM"_s;
//   list.showModal();
//   if (!list.NoBukti.isEmpty()) ... list.TglBukti ...
//
// It starts ordered by the column of the "Default List Order" row
// "ListJurnal" (one of its own columns), else by date and number.

#include "masterdata/DocumentList.h"

#include <QDate>
#include <QString>

namespace ledger {

class TFlistJurnal : public masterdata::DocumentList {
    Q_OBJECT
public:
    explicit TFlistJurnal(QWidget *parent = nullptr);

    // Input.
    QString KodeDivisi;   // two characters: only numbers "JU" + code
    QString JenisBukti;   // "BKM" ...; empty: journals without a voucher kind

    // Results: an empty number means nothing was chosen.
    QString NoBukti;
    QDate TglBukti;

protected:
    QStringList conditions() const override;
    void bindConditions(db::Query &query) const override;
    void documentChosen() override;
};

} // namespace ledger
