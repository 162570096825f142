SET sql_mode='NO_ENGINE_SUBSTITUTION';

-- The age limits of Laporan > Barang > "Umur Barang" (days) and purchases of
-- the drawing book ATK-010 (one unit, no opening stock) of several ages, so
-- that its ageing spreads the stock over several buckets: 10, 45, 100 and
-- 200 days old. Their numbers ("DU...") lie outside the numbers the program
-- draws; a second load leaves them and their stock alone.

INSERT INTO tm_setupall (Groups, SubGroups, NilaiNum, KetNilai, Visible)
SELECT v.g, v.s, v.n, 'Batas umur barang (hari)', 'Y'
FROM (SELECT 'UmurBarang' AS g, 'Umur1' AS s, 30 AS n
      UNION ALL SELECT 'UmurBarang', 'Umur2', 60
      UNION ALL SELECT 'UmurBarang', 'Umur3', 90
      UNION ALL SELECT 'UmurBarang', 'Umur4', 180
      UNION ALL SELECT 'UmurBarang', 'Umur5', 270
      UNION ALL SELECT 'UmurBarang', 'Umur6', 365) v
WHERE NOT EXISTS (SELECT 1 FROM tm_setupall t WHERE t.Groups = v.g AND t.SubGroups = v.s);

INSERT IGNORE INTO tm_barang (KodeBrg, NamaBrg, KodeGol, KodeSupp, JenisBrg, Kondisi, GudangBrg, Satuan,
                              HargaAvg, HargaRetail, HargaGrosir, StockMin, StockMax, DefaultGdBeli, DefaultGdJual,
                              Aktif, Keterangan, TglRelease)
VALUES ('ATK-010', 'BUKU GAMBAR A4', 'ATK', 'SP01', 'INVENTORY', 'Bagus', 'RAK A', 'PCS', 2900, 4500, 4000, 5, 100,
        'GD', 'GD', 'Y', '', NOW());

-- Rows go in header first: the line triggers date a line by its header.
INSERT IGNORE INTO tr_beli_m (TransBeli, NoBeli, TglBeli, KodeSupp, NamaSupp)
VALUES ('BT', 'DU000001', CURDATE() - INTERVAL 200 DAY, 'SP01', 'PT Sumber Kertas'),
       ('BT', 'DU000002', CURDATE() - INTERVAL 100 DAY, 'SP01', 'PT Sumber Kertas'),
       ('BT', 'DU000003', CURDATE() - INTERVAL 45 DAY, 'SP01', 'PT Sumber Kertas'),
       ('BT', 'DU000004', CURDATE() - INTERVAL 10 DAY, 'SP01', 'PT Sumber Kertas');
INSERT IGNORE INTO tr_beli_d (TransBeli, NoBeli, ItemBeli, KodeBrg, KodeGd, Jml, Satuan, Konv, Harga)
VALUES ('BT', 'DU000001', 1, 'ATK-010', 'GD', 40, 'PCS', 1, 2800),
       ('BT', 'DU000002', 1, 'ATK-010', 'GD', 24, 'PCS', 1, 2900),
       ('BT', 'DU000003', 1, 'ATK-010', 'GD', 15, 'PCS', 1, 2950),
       ('BT', 'DU000004', 1, 'ATK-010', 'GD', 10, 'PCS', 1, 3000);

-- The stock of the purchases, posted once: a second load finds them posted.
SET @velmora_post = IF(EXISTS (SELECT 1 FROM tr_kartustock_new WHERE Sumber = 'tr_beli_d' AND NoTrans LIKE 'DU00000_'),
                       'DO 0',
                       'BEGIN NOT ATOMIC CALL StockAfter(''Pembelian'', ''DU000001''); CALL StockAfter(''Pembelian'', ''DU000002''); CALL StockAfter(''Pembelian'', ''DU000003''); CALL StockAfter(''Pembelian'', ''DU000004''); END');
PREPARE velmora_post FROM @velmora_post;
EXECUTE velmora_post;
DEALLOCATE PREPARE velmora_post;
