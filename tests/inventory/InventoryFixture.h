#pragma once

// The branch every inventory test starts from: warehouses GD (main), GD01
// (production) and GD02, two items (BRG1 with a box of 12, minimum stock 5),
// opening stock in GD, a 2024 and 2025 chart with the inventory, expense and
// correction accounts, the "AutoJurnal" rows, no posting period, no stock
// documents and no number drawn yet.

#include "app/Dmodul.h"
#include "app/MainFields.h"
#include "platform/db/Connection.h"

#include "support/MasterFormTest.h"

#include <QDateTime>

namespace inventorytest {

class InventoryTest : public testsupport::MasterFormTest {
protected:
    using MasterFormTest::MasterFormTest;

    void prepareBranch() override
    {
        using namespace Qt::StringLiterals;
        branch->exec(
            u"DELETE FROM tr_koreksistc_d; DELETE FROM tr_koreksistc_m; DELETE FROM tr_buanggd_d;"
            u"DELETE FROM tr_buanggd_m; DELETE FROM tr_pindahgd_d; DELETE FROM tr_pindahgd_m; DELETE FROM tb_nomor;"
            u"DELETE FROM tjurnal_d; DELETE FROM tjurnal_m; DELETE FROM tm_posting; DELETE FROM userlog;"
            u"DELETE FROM tb_saldoawal; DELETE FROM tm_stockbrg; DELETE FROM tm_barang; DELETE FROM tm_gudang;"
            u"DELETE FROM mperkiraan WHERE Tahun IN (2024, 2025);"
            u"DELETE FROM tm_setupall WHERE Groups IN ('AutoJurnal', 'AkunGudang', 'Default List Filter');"
            u"INSERT INTO tm_gudang (KodeGd, NamaGd, Aktif) VALUES ('GD', 'Gudang Utama', 'Y'),"
            u" ('GD01', 'Gudang Produksi', ''), ('GD02', 'Gudang Toko', 'Y'), ('GD09', 'Gudang Lama', 'N');"
            u"INSERT INTO tm_barang (KodeBrg, NamaBrg, Satuan, Satuan1, Konv1, HargaAvg, HargaAVGProd, StockMin, Aktif,"
            u" KodeGol, JenisBrg) VALUES"
            u" ('BRG1', 'Sabun', 'PCS', 'BOX', 12, 1000, 0, 5, 'Y', 'G1', 'Inventory'),"
            u" ('BRG2', 'Sikat', 'PCS', '', 0, 3000, 2500, 0, 'Y', 'G2', 'Inventory');"
            u"INSERT INTO tb_saldoawal (KodeBrg, NamaBrg, KodeGd, Satuan, Konv, SaldoAwal, HargaAvg) VALUES"
            u" ('BRG1', 'Sabun', 'GD', 'PCS', 1, 100, 1000), ('BRG2', 'Sikat', 'GD', 'PCS', 1, 10, 3000);"
            u"INSERT INTO mperkiraan (Tahun, Kode_perk, Nama_perk) SELECT y.Tahun, a.Kode, a.Nama FROM"
            u" (SELECT 2024 AS Tahun UNION SELECT 2025) y, (SELECT '113001' AS Kode, 'Persediaan' AS Nama"
            u" UNION SELECT '114', 'Persediaan Barang' UNION SELECT '611', 'Beban Barang Rusak'"
            u" UNION SELECT '311001', 'Selisih Stock' UNION SELECT '31', 'Modal') a;"
            u"INSERT INTO tm_setupall (Groups, SubGroups, NilaiChar) VALUES"
            u" ('AutoJurnal', 'PersediaanBarang', '114'), ('AutoJurnal', 'BebanBarangRusak', '611')"_s);
    }

    void SetUp() override
    {
        MasterFormTest::SetUp();
        dm().UserId = QStringLiteral("ADMIN");
        dm().UserName = QStringLiteral("Admin");
        fields().TglKerja = QDate(2025, 3, 14);
        fields().KodeGD = QStringLiteral("GD");
        setNow(QDateTime(QDate(2025, 3, 14), QTime(10, 0)));
    }

    db::Connection &conn() { return dm().dbMydac; }

    // StockAkhir of an item in a warehouse, whole units, "0" without a row.
    QString stock(const QString &item, const QString &gd)
    {
        using namespace Qt::StringLiterals;
        return value(u"SELECT IFNULL((SELECT ROUND(StockAkhir) FROM tm_stockbrg WHERE KodeBrg = :b AND KodeGd = :g), 0)"_s,
                     {{u"b"_s, item}, {u"g"_s, gd}});
    }
};

} // namespace inventorytest
