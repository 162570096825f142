SET sql_mode='NO_ENGINE_SUBSTITUTION';

-- Kit sales: a children's bicycle assembled from three components and an
-- assembly service, so that Penjualan > Penjualan Rakitan > Pembuatan can
-- sell it on the demo branch (its technicians JOKO and AGUS and the
-- "AutoJurnal" accounts come from the earlier files). The components are
-- in stock in both warehouses. "Trans Jual Rakitan" gives the kit sale its
-- document code.

INSERT INTO tm_setupall (Groups, SubGroups, NilaiChar, KetNilai)
SELECT 'Trans Jual Rakitan', '1', 'RK', 'Kode transaksi penjualan rakitan'
WHERE NOT EXISTS (SELECT 1 FROM tm_setupall WHERE Groups = 'Trans Jual Rakitan');

-- Printing: the invoice shown before it goes to paper, as the receipt text
-- when the PC prints dot-matrix; the number list opens on the month.
INSERT INTO tm_setupall (Groups, SubGroups, NilaiNum, NilaiChar, KetNilai, Visible)
SELECT v.g, v.s, v.n, v.c, v.k, 'Y'
FROM (
            SELECT 'Penjualan Rakitan' AS g, 'ModeCetak' AS s, 0 AS n, 'Lihat' AS c, 'Cetak atau Lihat' AS k
  UNION ALL SELECT 'Penjualan Rakitan', 'FormatCetak', 0, 'Struk', 'Struk atau nama set cetak teks'
  UNION ALL SELECT 'Default List Filter', 'ListJualRakitan', 0, 'Bulan', NULL
) v
WHERE NOT EXISTS (SELECT 1 FROM tm_setupall t WHERE t.Groups = v.g AND t.SubGroups = v.s);

INSERT IGNORE INTO tm_barang (KodeBrg, NamaBrg, KodeGol, JenisBrg, Kondisi, Satuan, HargaAvg, HargaRetail, HargaGrosir,
                              StockMin, StockMax, DefaultGdBeli, DefaultGdJual, Aktif, Keterangan, TglRelease)
VALUES ('SPD-RANGKA', 'RANGKA SEPEDA ANAK', 'ATK', 'INVENTORY', 'Bagus', 'PCS', 350000, 500000, 450000, 2, 20, 'GD',
        'GD', 'Y', '', NOW()),
       ('SPD-RODA', 'RODA SEPEDA 16 INCI', 'ATK', 'INVENTORY', 'Bagus', 'PCS', 60000, 90000, 80000, 4, 40, 'GD', 'GD',
        'Y', '', NOW()),
       ('SPD-SADEL', 'SADEL SEPEDA ANAK', 'ATK', 'INVENTORY', 'Bagus', 'PCS', 40000, 65000, 55000, 2, 20, 'GD2', 'GD2',
        'Y', '', NOW()),
       ('SPD-RAKIT', 'ONGKOS RAKIT SEPEDA', 'ATK', 'Service', 'Bagus', 'JASA', 0, 50000, 50000, 0, 0, 'GD', 'GD', 'Y',
        '', NOW());

-- The components' stock comes in through two stock corrections (found at a
-- count), one per warehouse, posted through StockAfter as the correction
-- form posts them. Their numbers ("D36...") lie outside the numbers the
-- program draws; a second load posts the stored lines again, which changes
-- nothing.
INSERT IGNORE INTO tr_koreksistc_m (NoKoreksi, TglKoreksi, KodePerk, KodeGDKoreksi, JenisKoreksi, Keterangan, Nilai)
VALUES ('D36000001', CURDATE() - INTERVAL 10 DAY, '311002', 'GD', 'Tambah', 'Komponen sepeda anak', 5540000),
       ('D36000002', CURDATE() - INTERVAL 10 DAY, '311002', 'GD2', 'Tambah', 'Komponen sepeda anak', 2120000);
INSERT IGNORE INTO tr_koreksistc_d (NoKoreksi, ItemDet, KodeBrg, JmlSebelum, SelisihLebih, SelisihKurang, JmlSesudah,
                                    Harga, Konv, Satuan, KodeGd)
VALUES ('D36000001', 1, 'SPD-RANGKA', 0, 10, 0, 10, 350000, 1, 'PCS', 'GD'),
       ('D36000001', 2, 'SPD-RODA', 0, 30, 0, 30, 60000, 1, 'PCS', 'GD'),
       ('D36000001', 3, 'SPD-SADEL', 0, 6, 0, 6, 40000, 1, 'PCS', 'GD'),
       ('D36000001', 4, 'SPD-RAKIT', 0, 100, 0, 100, 0, 1, 'JASA', 'GD'),
       ('D36000002', 1, 'SPD-RANGKA', 0, 4, 0, 4, 350000, 1, 'PCS', 'GD2'),
       ('D36000002', 2, 'SPD-RODA', 0, 8, 0, 8, 60000, 1, 'PCS', 'GD2'),
       ('D36000002', 3, 'SPD-SADEL', 0, 6, 0, 6, 40000, 1, 'PCS', 'GD2');
CALL StockAfter('Koreksi', 'D36000001');
CALL StockAfter('Koreksi', 'D36000002');

INSERT IGNORE INTO tm_rakitan_m (KodeRakitan, TglRakitan, NamaRakitan, Keterangan, Aktif, Nilai)
VALUES ('SPD-ANAK', CURDATE(), 'SEPEDA ANAK 16 INCI', 'Rangka, dua roda, sadel dan ongkos rakit', 'Y', 685000);
INSERT IGNORE INTO tm_rakitan_d (KodeRakitan, ItemRakitan, KodeBrg, NamaBrg, KodeGd, Jml, Satuan, Harga, Disc)
VALUES ('SPD-ANAK', 1, 'SPD-RANGKA', 'RANGKA SEPEDA ANAK', 'GD', 1, 'PCS', 450000, 0),
       ('SPD-ANAK', 2, 'SPD-RODA', 'RODA SEPEDA 16 INCI', 'GD', 2, 'PCS', 80000, 0),
       ('SPD-ANAK', 3, 'SPD-SADEL', 'SADEL SEPEDA ANAK', 'GD2', 1, 'PCS', 55000, 0),
       ('SPD-ANAK', 4, 'SPD-RAKIT', 'ONGKOS RAKIT SEPEDA', 'GD', 1, 'JASA', 20000, 0);
