#pragma once

// Kit documents as the program stores them: each builder saves a new
// document through the kits' own store (answering every question with yes)
// and gives back its number, so that a test which then opens, re-saves,
// returns, pays or deletes the document starts from what a save leaves.
// A save the store does not take fails the test with the store's message.
//
//   const QString no = testsupport::savedKitSale(conn, sale, settings);
//   testsupport::savedKitPayment(conn, testsupport::kitPaymentOf(date, "C001", {{"KR", no, amount}}));
//   testsupport::savedKitReturn(conn, testsupport::kitReturnOf(conn, "RR", date, "KR", no));

#include "kits/KitPaymentStore.h"
#include "kits/KitReturnStore.h"
#include "kits/KitSaleStore.h"

#include <QDate>
#include <QString>

#include <vector>

namespace db {
class Connection;
}

namespace testsupport {

// `sale` saved as a new kit sale (settings.editMode is ignored); its number.
QString savedKitSale(db::Connection &connection, kits::KitSale sale, kits::SaveSettings settings = {});

// What a kit payment pays on one kit sale.
struct PaidSale {
    QString transJual, noJual;
    db::Currency amount;
};
// A payment of `kodeCust` dated `date` on `sales`, paid in one means row of
// `kodeByr` that covers them all.
kits::KitPayment kitPaymentOf(const QDate &date, const QString &kodeCust, const std::vector<PaidSale> &sales,
                              const QString &kodeByr = QStringLiteral("TUNAI"));
// `payment` saved as a new kit payment (settings.editMode is ignored); its number.
QString savedKitPayment(db::Connection &connection, kits::KitPayment payment, kits::KitPaymentSettings settings = {});

// A new return `transRetJ` dated `date` of all that is left of the kit sale
// `transJual`-`noJual`, as the return form starts it; the test may change
// its lines before saving it.
kits::KitReturn kitReturnOf(db::Connection &connection, const QString &transRetJ, const QDate &date,
                            const QString &transJual, const QString &noJual);
// `ret` saved as a new kit return (settings.editMode is ignored); its number.
QString savedKitReturn(db::Connection &connection, kits::KitReturn ret, kits::ReturnSettings settings = {});

} // namespace testsupport
