/*
 * Builds kit payments and returns in memory and saves kit documents through their stores. Each
 * save helper works on its own copy of document and settings, turns edit mode off and answers yes
 * to questions. kitReturnOf needs the sale to be stored already, while kitPaymentOf reads nothing
 * from the database.
 */
#include "support/KitDocuments.h"

#include <gtest/gtest.h>

namespace testsupport {

QString savedKitSale(db::Connection &connection, kits::KitSale sale, kits::SaveSettings settings)
{
    settings.editMode = false;
    const kits::SaveResult r = kits::saveKitSale(connection, sale, settings, [](const QString &) { return true; });
    EXPECT_EQ(r.outcome, kits::SaveResult::Saved) << r.message.toStdString();
    // The number is read from this function's copy after the save; the caller's sale does not
    // receive it. A failed save is reported, but the test still runs on with whatever number the
    // copy holds.
    return sale.header.NoJual;
}

kits::KitPayment kitPaymentOf(const QDate &date, const QString &kodeCust, const std::vector<PaidSale> &sales,
                              const QString &kodeByr)
{
    kits::KitPayment p;
    p.TglBayarJ = date;
    p.KodeCust = kodeCust;
    kits::KitPaymentMeans means;
    means.KodeByr = kodeByr;
    for (const PaidSale &s : sales) {
        kits::KitPaymentInvoice i;
        i.TransJual = s.transJual;
        i.NoJual = s.noJual;
        i.Nilai = s.amount;
        p.invoices.push_back(i);
        // The single means row grows with each invoice: sales of 100 and 250 give two invoices and
        // one row of 350.
        means.Nilai += s.amount;
    }
    p.means.push_back(means);
    return p;
}

QString savedKitPayment(db::Connection &connection, kits::KitPayment payment, kits::KitPaymentSettings settings)
{
    settings.editMode = false;
    const app::DocumentSaveResult r =
        kits::saveKitPayment(connection, payment, settings, [](const QString &) { return true; });
    EXPECT_EQ(r.outcome, app::DocumentSaveResult::Saved) << r.message.toStdString();
    return payment.NoBayarJ;
}

kits::KitReturn kitReturnOf(db::Connection &connection, const QString &transRetJ, const QDate &date,
                            const QString &transJual, const QString &noJual)
{
    kits::KitReturn r;
    r.header.TransRetJ = transRetJ;
    r.header.TglRetJ = date;
    // A failed lookup marks the test as failed but still hands back the return as it stands.
    EXPECT_TRUE(kits::returnOfSale(connection, transJual, noJual, 0, r)) << noJual.toStdString();
    return r;
}

QString savedKitReturn(db::Connection &connection, kits::KitReturn ret, kits::ReturnSettings settings)
{
    settings.editMode = false;
    const app::DocumentSaveResult r =
        kits::saveKitReturn(connection, ret, settings, [](const QString &) { return true; });
    EXPECT_EQ(r.outcome, app::DocumentSaveResult::Saved) << r.message.toStdString();
    return ret.header.NoRetJ;
}

} // namespace testsupport
