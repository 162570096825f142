SET sql_mode='NO_ENGINE_SUBSTITUTION';

-- Kit sales orders and kit returns: TB Sinar Jaya orders five children's
-- bicycles (the kit of 36_kits.sql), so that Penjualan > Penjualan Rakitan
-- can sell kits drawn from the order (F11) and Penjualan > Retur Jual
-- Rakitan can take kits of that sale back. "Trans SO Rakitan" and "Trans
-- Retur Jual Rkt" give the order and the return their document codes; the
-- order prints with the sales order's layout rows ("Set Cetak SalesOrder")
-- and is shown before it goes to paper.

INSERT INTO tm_setupall (Groups, SubGroups, NilaiNum, NilaiChar, KetNilai, Visible)
SELECT v.g, v.s, 0, v.c, v.k, 'Y'
FROM (
            SELECT 'Trans SO Rakitan' AS g, '1' AS s, 'SR' AS c, 'Kode transaksi sales order rakitan' AS k
  UNION ALL SELECT 'Trans Retur Jual Rkt', '1', 'RT', 'Kode transaksi retur penjualan rakitan'
  UNION ALL SELECT 'Sales Order Rakitan', 'ModeCetak', 'Lihat', 'Cetak atau Lihat'
  UNION ALL SELECT 'Set Harga Penjualan', 'SalesOrderRakitan', 'HargaGrosir', NULL
  UNION ALL SELECT 'Default List Filter', 'ListSORakitan', 'Semua', NULL
) v
WHERE NOT EXISTS (SELECT 1 FROM tm_setupall t WHERE t.Groups = v.g AND t.SubGroups = v.s);

-- Five kits at the recipe's prices: 5 x (450.000 + 2 x 80.000 + 55.000 +
-- 20.000). Its number ("D43...") lies outside the numbers the program draws.
INSERT IGNORE INTO tr_pojualrakitan_m (NoPo, TglPo, TglBatal, KodeCust, KodeRakitan, JmlRakitan, Valas, ExRate,
                                       Keterangan, DiscRp, Tambahan, KetTambahan, PPN, PPNRps, Nilai, SyaratByr,
                                       KetSyaratByr, SdhTerima)
VALUES ('D43000001', CURDATE(), '1899-12-30', 'C0001', 'SPD-ANAK', 5, 'IDR', 1, 'Sepeda anak untuk toko', 0, 0, '',
        0, 0, 3425000, 0, '', 0);
INSERT IGNORE INTO tr_pojualrakitan_d (NoPo, ItemPo, KodeBrg, Keterangan, Harga, Disc, Jml, Satuan, SdhTerima,
                                       TglFinish, Konv)
VALUES ('D43000001', 1, 'SPD-RANGKA', '', 450000, 0, 5, 'PCS', 0, '1899-12-30', 1),
       ('D43000001', 2, 'SPD-RODA', '', 80000, 0, 10, 'PCS', 0, '1899-12-30', 1),
       ('D43000001', 3, 'SPD-SADEL', '', 55000, 0, 5, 'PCS', 0, '1899-12-30', 1),
       ('D43000001', 4, 'SPD-RAKIT', '', 20000, 0, 5, 'JASA', 0, '1899-12-30', 1);
