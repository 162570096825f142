SET sql_mode='NO_ENGINE_SUBSTITUTION';

-- Sales orders of the demo branch: the settings the order form, its list
-- and its text print read, a customer of salesman S01 whose receivables
-- leave little of its credit limit (an order of a few hundred thousand
-- shows the credit warning; C0001 of 05_customers.sql shows the 45-day
-- one), two open orders of this month, one of them partly delivered by an
-- invoice, and a kit order for the kit print. The password for deleting
-- orders in the order report is set under File > Password Approval. Rows
-- already present are left as they are.

INSERT INTO tm_setupall (Groups, SubGroups, NilaiNum, NilaiChar, KetNilai, Visible)
SELECT v.g, v.s, v.n, v.c, v.k, 'Y'
FROM (
            SELECT 'Trans SO' AS g, '01' AS s, 0 AS n, 'SO' AS c, 'Kode transaksi sales order' AS k
  UNION ALL SELECT 'Sales Order Grosir', 'ModeCetak', 0, 'Lihat', 'Cetak atau Lihat'
  UNION ALL SELECT 'Set Harga Penjualan', 'SalesOrder', 0, 'HargaGrosir', 'HargaRetail atau HargaGrosir'
  UNION ALL SELECT 'Default List Filter', 'ListSO', 0, 'Bulan', NULL
  UNION ALL SELECT 'Set Cetak SalesOrder', 'MarginAtas', 1, '', NULL
  UNION ALL SELECT 'Set Cetak SalesOrder', 'MarginBawah', 2, '', NULL
  UNION ALL SELECT 'Set Cetak SalesOrder', 'MarginKiri', 1, '', NULL
  UNION ALL SELECT 'Set Cetak SalesOrder', 'SpasiHederKeDetail', 1, '', NULL
  UNION ALL SELECT 'Set Cetak SalesOrder', 'MarginAtasPemindahan', 2, '', NULL
  UNION ALL SELECT 'Set Cetak SalesOrder', 'MarginBwhDipindahkan', 3, '', NULL
  UNION ALL SELECT 'Set Cetak SalesOrder', 'MaxBaris', 33, '', 'Baris per halaman (setengah kertas)'
  UNION ALL SELECT 'Set Cetak SalesOrder', 'MaxBarisRakitan', 33, '', NULL
  UNION ALL SELECT 'Set Cetak SalesOrder', 'KeteranganFooter1', 0, 'Barang pesanan diambil paling lambat 7 hari', NULL
  UNION ALL SELECT 'Set Cetak SalesOrder', 'KeteranganFooter2', 0, 'Terima kasih atas pesanan Anda', NULL
  UNION ALL SELECT 'Set Cetak SalesOrder', 'GantiKertas', 0, 'N', NULL
  UNION ALL SELECT 'Set Cetak SalesOrder', 'CetakSampaiMaxBaris', 0, 'N', NULL
) v
WHERE NOT EXISTS (SELECT 1 FROM tm_setupall t WHERE t.Groups = v.g AND t.SubGroups = v.s);

-- 10 000 000 of credit, 9 600 000 owed: 400 000 left.
INSERT IGNORE INTO tm_customer (KodeCust, NamaCust, MJatuhTempo, Alamat, Kota, Telp, CustType, CreditLimit,
                                PiutangGalvalum, Piutang, Aktif, KodeSales, Area, CustomerMutasi, isPPN)
VALUES ('C0005', 'TB Hampir Penuh', 30, 'Jl. Majapahit 88', 'SEMARANG', '024-6710005', 'GROSIR', 10000000,
        9600000, 9600000, 'Y', 'S01', 'AREA1', 'Tidak', 'Tidak');
INSERT IGNORE INTO tr_jual_m (TransJual, NoJual, TglJual, TglJT, KodeCust, NamaCust, KodeSales, Nilai, Sisa,
                              BayarTunai, BayarCard, BayarVoucher, Valas, ExRate, Divisi, JenisTransaksi, TglBatal)
VALUES ('JT', 'DEMOJT0005', CURDATE() - INTERVAL 5 DAY, CURDATE() + INTERVAL 25 DAY, 'C0005', 'TB Hampir Penuh',
        'S01', 9600000, 9600000, 0, 0, 0, 'IDR', 1, 'Galvalum', 'Tempo', '1899-12-30');

INSERT IGNORE INTO tr_pojual_m (NoPO, TglPO, TglBatal, KodeCust, KodeSales, DivisiJual, Divisi, KetLimitPlafon, Valas,
                                ExRate, Keterangan, DiscRp, Tambahan, PPN, PPNRps, Nilai, SyaratByr, Updater)
VALUES ('DEMOSO0001', DATE_FORMAT(CURDATE(), '%Y-%m-01'), '1899-12-30', 'C0002', 'S01', '', 'Galvalum', '', 'IDR', 1,
        'Kirim bertahap', 0, 0, 11, 47520, 479520, 0, 1),
       ('DEMOSO0002', CURDATE(), '1899-12-30', 'C0003', 'S02', '', 'Galvalum', '', 'IDR', 1,
        '', 0, 0, 0, 0, 111000, 0, 1);
INSERT IGNORE INTO tr_pojual_d (NoPO, ItemPO, KodeBrg, Keterangan, Harga, Disc, Jml, Satuan, Konv, BeratSatuan,
                                BeratPO, TglFinish)
VALUES ('DEMOSO0001', 1, 'ATK-001', '', 42000, 2000, 6, 'LSN', 12, 1.2, 7.2, '1899-12-30'),
       ('DEMOSO0001', 2, 'ATK-002', '', 27000, 0, 7, 'BOX', 12, 0.12, 0.84, '1899-12-30'),
       ('DEMOSO0002', 1, 'ATK-001', '', 3750, 0, 24, 'PCS', 1, 0.1, 2.4, '1899-12-30'),
       ('DEMOSO0002', 2, 'ATK-002', '', 2300, 0, 9, 'PCS', 1, 0.01, 0.09, '1899-12-30');

-- Two of the six dozen books of the first order went out with an invoice:
-- the database keeps the order line's delivered quantity. The invoice takes
-- its books out of stock and into its customer's receivable as its save
-- does, once: a second load finds it in the stock ledger and leaves it.
INSERT IGNORE INTO tr_jual_m (TransJual, NoJual, TglJual, TglJT, KodeCust, NamaCust, KodeSales, Nilai, Sisa,
                              BayarTunai, BayarCard, BayarVoucher, Valas, ExRate, Divisi, JenisTransaksi, TglBatal)
VALUES ('JT', 'DEMOJT0006', CURDATE(), CURDATE() + INTERVAL 30 DAY, 'C0002', 'TK Keramik Makmur', 'S01', 80000,
        80000, 0, 0, 0, 'IDR', 1, 'Galvalum', 'Tempo', '1899-12-30');
INSERT IGNORE INTO tr_jual_d (TransJual, NoJual, ItemJual, KodeBrg, NamaBrg, Jml, Satuan, Konv, Harga, Disc, KodeGd,
                              NOPO, ItemPO)
VALUES ('JT', 'DEMOJT0006', 1, 'ATK-001', 'BUKU TULIS 38 LEMBAR', 2, 'LSN', 12, 40000, 0, 'GD', 'DEMOSO0001', 1);
DELIMITER $$
BEGIN NOT ATOMIC
  IF NOT EXISTS (SELECT 1 FROM tr_kartustock_new WHERE Sumber = 'tr_jual_d' AND NoTrans = 'DEMOJT0006') THEN
    CALL PiutangBefore('Penjualan', 'DEMOJT0006');
    CALL StockBefore('Penjualan', 'DEMOJT0006');
    CALL PiutangAfter('Penjualan', 'DEMOJT0006');
    CALL StockAfter('Penjualan', 'DEMOJT0006');
    CALL HitungSO('DEMOSO0001');
  END IF;
END$$
DELIMITER ;

INSERT IGNORE INTO tr_pojualrakitan_m (NoPo, TglPo, TglBatal, KodeCust, KodeRakitan, JmlRakitan, Valas, ExRate,
                                       Keterangan, PPN, PPNRps, Nilai)
VALUES ('DEMOSR0001', CURDATE(), '1899-12-30', 'C0001', 'PKT-SEKOLAH', 10, 'IDR', 1, 'Paket tahun ajaran baru', 0, 0,
        200000);
INSERT IGNORE INTO tr_pojualrakitan_d (NoPo, ItemPo, KodeBrg, Keterangan, Harga, Disc, Jml, Satuan, TglFinish, Konv)
VALUES ('DEMOSR0001', 1, 'ATK-001', '', 3750, 0, 40, 'PCS', '1899-12-30', 1),
       ('DEMOSR0001', 2, 'ATK-002', '', 2500, 0, 20, 'PCS', '1899-12-30', 1);
