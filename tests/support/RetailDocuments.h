#pragma once

// Cash-desk documents as the program stores them: each builder fills the
// store's header and lines from a few figures and saves them through the
// store (pos/SaleStore.h, pos/ReturnStore.h), so that a test that opens or
// deletes a stored document starts from what a save writes (stock, audit
// rows, the sale lines' returned quantities), not from rows typed by hand.
// A refused save fails the test where the builder is called.
//
// Header-only: the programs that include it link the cash desk's library.

#include "pos/ReturnStore.h"
#include "pos/SaleStore.h"

#include "platform/db/Query.h"

#include "support/Money.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QString>

#include <vector>

namespace testsupport {

struct RetailLine {
    QString kodeBrg;
    double jml = 1;
    double harga = 0;
    double hargaAvg = 0;
    QString namaBrg;
    QString satuan = QStringLiteral("PCS");
    QString kodeGd = QStringLiteral("GD1");
};

struct RetailSale {
    QString number;  // stored under this number (typed in mode Edit); empty: the next number
    QDate date;
    QString cashier = QStringLiteral("KASIR1");
    QString customer = QStringLiteral("UMUM");
    double cash = 0;  // BayarTunai
    std::vector<RetailLine> lines;
    QString code = QStringLiteral("JR");
};

// Saves the sale without its journal and returns its number.
inline QString savedRetailSale(db::Connection &connection, const RetailSale &sale)
{
    pos::SaleHeader h;
    h.TransRetail = sale.code;
    h.NoJualR = sale.number;
    h.TglJual = sale.date;
    h.NamaCust = sale.customer;
    h.BayarTunai = rp(sale.cash);
    std::vector<pos::SaleLine> lines;
    int item = 0;
    for (const RetailLine &l : sale.lines) {
        pos::SaleLine line;
        line.ItemJual = ++item;
        line.KodeBrg = l.kodeBrg;
        line.KodeGd = l.kodeGd;
        line.NamaBrg = l.namaBrg.isEmpty() ? l.kodeBrg : l.namaBrg;
        line.Harga = rp(l.harga);
        line.HargaRetail = rp(l.harga);
        line.Jml = l.jml;
        line.Satuan = l.satuan;
        line.HargaAvg = rp(l.hargaAvg);
        line.Total = rp(l.harga * l.jml);
        h.Nilai += line.Total;
        h.GtAvg += rp(l.hargaAvg * l.jml);
        lines.push_back(line);
    }
    pos::SaleSettings settings;
    settings.editMode = !sale.number.isEmpty();
    settings.userId = sale.cashier;
    settings.userName = sale.cashier;
    const pos::SaveResult r = pos::saveSale(connection, h, lines, settings, [](const QString &) { return true; });
    EXPECT_EQ(r.outcome, pos::SaveResult::Saved) << r.message.toStdString();
    return h.NoJualR;
}

struct RetailReturnLine {
    int itemJual = 0;  // the sale line returned
    double jml = 1;
};

struct RetailReturn {
    QString number;  // stored under this number (typed in mode Edit); empty: the next number
    QDate date;
    QString transJual = QStringLiteral("JR");
    QString noJual;
    std::vector<RetailReturnLine> lines;
    QString code = QStringLiteral("RR");
};

// Saves a return of the stored sale's lines as the return form offers them
// (their price, unit and cost) without its journal, and returns its number.
inline QString savedRetailReturn(db::Connection &connection, const RetailReturn &ret)
{
    pos::ReturnHeader h;
    h.TransRetJ = ret.code;
    h.NoRetJ = ret.number;
    h.TglRetJ = ret.date;
    h.TransJual = ret.transJual;
    h.NoJual = ret.noJual;
    h.ExRate = rp(1);
    {
        db::Query sale(connection, QStringLiteral("SELECT NamaCust, Alamat, Kota, kasir FROM tr_jualr_m"
                                                  " WHERE TransRetail=:code AND NoJualR=:no"));
        sale.bind(QStringLiteral("code"), ret.transJual);
        sale.bind(QStringLiteral("no"), ret.noJual);
        sale.open();
        h.NamaCust = sale.field(QStringLiteral("NamaCust")).asString();
        h.Alamat = sale.field(QStringLiteral("Alamat")).asString();
        h.Kota = sale.field(QStringLiteral("Kota")).asString();
        h.Kasir = sale.field(QStringLiteral("kasir")).asString();
    }
    const std::vector<pos::ReturnLine> offered = pos::saleLinesToReturn(connection, ret.transJual, ret.noJual);
    std::vector<pos::ReturnLine> lines;
    for (const RetailReturnLine &want : ret.lines)
        for (const pos::ReturnLine &l : offered)
            if (l.ItemJual == want.itemJual) {
                lines.push_back(l);
                lines.back().Jml = want.jml;
            }
    EXPECT_EQ(lines.size(), ret.lines.size()) << "a returned line is not among the sale's lines";
    pos::ReturnSettings settings;
    settings.editMode = !ret.number.isEmpty();
    const pos::ReturnSaveResult r =
        pos::saveReturn(connection, h, std::move(lines), settings, [](const QString &) { return true; });
    EXPECT_EQ(r.outcome, pos::ReturnSaveResult::Saved) << r.message.toStdString();
    return h.NoRetJ;
}

} // namespace testsupport
