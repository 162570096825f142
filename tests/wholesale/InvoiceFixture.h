/*
 * Supplies one batch of SQL that puts a test's branch database into a known state: it empties the
 * sale, order, journal, stock and master rows the invoice tests touch, then inserts a small set
 * again. Because the deletes come first, the batch can run on a database that earlier tests have
 * used. The expected figures in the tests are worked out from these rows, so a changed price,
 * factor or opening stock changes them too.
 */
#pragma once

// The starting rows of the invoice tests: a chart and its "AutoJurnal" rows
// for 2024, customer C1, salesman S1, items B1 (PCS, DUS of 12) and B2 with
// opening stock in warehouse GD, and the sales order SO1 (10 DUS of B1 at
// 12,000 less 500, 5 KG of B2 at 15,000).

#include <QString>

// The text is a function-local static, set up on the first call and then handed out by reference;
// inline lets several test sources include the header. The last statement has no closing
// semicolon, so a caller that appends more SQL must put one in first.
inline const QString &invoiceFixture()
{
    using namespace Qt::StringLiterals;
    // The chart is cleared for 2024 alone and tm_setupall for three groups, so other years and
    // groups keep their rows. SO1's first line is 10 x 12 = 120 PCS, against 500 PCS of opening
    // stock.
    static const QString sql = u"DELETE FROM tr_jual_d; DELETE FROM tr_jual_m; DELETE FROM tr_pojual_d; DELETE FROM tr_pojual_m;"
            "DELETE FROM tjurnal_d; DELETE FROM tjurnal_m; DELETE FROM tm_posting; DELETE FROM userlog; DELETE FROM tr_approval;"
            "DELETE FROM tb_saldoawal; DELETE FROM tm_stockbrg; DELETE FROM tm_barang; DELETE FROM tm_customer;"
            "DELETE FROM tm_sales; DELETE FROM mperkiraan WHERE Tahun = 2024;"
            "DELETE FROM tm_setupall WHERE Groups IN ('AutoJurnal', 'Approval', 'Penjualan Grosir'); DELETE FROM mKonfigurasi;"
            "INSERT INTO mKonfigurasi (idKonfigurasi, PanjangKodePerk, PanjangSubKodePerk) VALUES (1, 3, 3);"
            "INSERT INTO mperkiraan (Tahun, Kode_perk, Nama_perk, Sub_perk, Neraca, DK, Master_kode) VALUES"
            " (2024,'111001','Kas','True',1,'D',''), (2024,'112000','Piutang Dagang','False',1,'D',''),"
            " (2024,'112001','Piutang Toko Maju','True',2,'D','C1'), (2024,'113001','Persediaan','True',1,'D',''),"
            " (2024,'212001','PPN Keluaran','True',2,'K',''), (2024,'411001','Penjualan','True',4,'K',''),"
            " (2024,'411002','Diskon Penjualan','True',4,'D',''), (2024,'421001','Pendapatan Lain','True',4,'K',''),"
            " (2024,'511001','Hpp','True',5,'D','');"
            "INSERT INTO tm_setupall (Groups, SubGroups, NilaiChar) VALUES"
            " ('AutoJurnal','Kas','111001'), ('AutoJurnal','Hpp','511001'), ('AutoJurnal','PendapatanDiskon','411002'),"
            " ('AutoJurnal','PersediaanBarang','113001'), ('AutoJurnal','PendapatanPenjualan','411001'),"
            " ('AutoJurnal','PendapatanLain','421001'), ('AutoJurnal','MasterCustomer','112000'),"
            " ('AutoJurnal','PPNKeluaran','212001');"
            "INSERT INTO tm_customer (KodeCust, NamaCust, Kota, CreditLimit) VALUES ('C1','TOKO MAJU','Solo',100000000);"
            "INSERT INTO tm_sales (KodeSales, NamaSales) VALUES ('S1','Sales Satu');"
            "INSERT INTO tm_barang (KodeBrg, NamaBrg, Satuan, Satuan1, Konv1, HargaAvg, Berat) VALUES"
            " ('B1','Seng','PCS','DUS',12,800,2), ('B2','Paku','KG','',0,10000,1);"
            "INSERT INTO tb_saldoawal (KodeBrg, NamaBrg, KodeGd, Satuan, Konv, SaldoAwal, HargaAvg) VALUES"
            " ('B1','Seng','GD','PCS',1,500,800), ('B2','Paku','GD','KG',1,50,10000);"
            "INSERT INTO tr_pojual_m (NoPO, TglPO, TglBatal, KodeCust, KodeSales) VALUES"
            " ('SO1','2024-03-01','1899-12-30','C1','S1');"
            "INSERT INTO tr_pojual_d (NoPO, ItemPO, KodeBrg, Jml, Satuan, Konv, Harga, Disc) VALUES"
            " ('SO1',1,'B1',10,'DUS',12,12000,500), ('SO1',2,'B2',5,'KG',1,15000,0)"_s;
    return sql;
}
