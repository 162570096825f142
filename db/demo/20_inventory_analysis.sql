SET sql_mode='NO_ENGINE_SUBSTITUTION';

-- The age limits of Laporan > Barang > "Umur Barang" (days) and purchases of
-- the exercise book ATK-001 of several ages (one of them in boxes of a dozen),
-- so that its ageing spreads the stock over several buckets: 10 days, 45
-- days, 100 days and 200 days old. Their numbers ("DU...") lie outside the
-- numbers the program draws; a second load leaves them alone.

INSERT INTO tm_setupall (Groups, SubGroups, NilaiNum, KetNilai, Visible)
SELECT v.g, v.s, v.n, 'Batas umur barang (hari)', 'Y'
FROM (SELECT 'UmurBarang' AS g, 'Umur1' AS s, 30 AS n
      UNION ALL SELECT 'UmurBarang', 'Umur2', 60
      UNION ALL SELECT 'UmurBarang', 'Umur3', 90
      UNION ALL SELECT 'UmurBarang', 'Umur4', 180
      UNION ALL SELECT 'UmurBarang', 'Umur5', 270
      UNION ALL SELECT 'UmurBarang', 'Umur6', 365) v
WHERE NOT EXISTS (SELECT 1 FROM tm_setupall t WHERE t.Groups = v.g AND t.SubGroups = v.s);

-- Rows go in header first: the line triggers date a line by its header.
INSERT IGNORE INTO tr_beli_m (TransBeli, NoBeli, TglBeli, KodeSupp, NamaSupp)
VALUES ('BT', 'DU000001', CURDATE() - INTERVAL 200 DAY, 'SP01', 'PT Sumber Kertas'),
       ('BT', 'DU000002', CURDATE() - INTERVAL 100 DAY, 'SP01', 'PT Sumber Kertas'),
       ('BT', 'DU000003', CURDATE() - INTERVAL 45 DAY, 'SP01', 'PT Sumber Kertas'),
       ('BT', 'DU000004', CURDATE() - INTERVAL 10 DAY, 'SP01', 'PT Sumber Kertas');
INSERT IGNORE INTO tr_beli_d (TransBeli, NoBeli, ItemBeli, KodeBrg, KodeGd, Jml, Satuan, Konv, Harga)
VALUES ('BT', 'DU000001', 1, 'ATK-001', 'GD', 40, 'PCS', 1, 2800),
       ('BT', 'DU000002', 1, 'ATK-001', 'GD', 2, 'LSN', 12, 34800),
       ('BT', 'DU000003', 1, 'ATK-001', 'GD', 15, 'PCS', 1, 2950),
       ('BT', 'DU000004', 1, 'ATK-001', 'GD', 10, 'PCS', 1, 3000);
CALL StockAfter('Pembelian', 'DU000001');
CALL StockAfter('Pembelian', 'DU000002');
CALL StockAfter('Pembelian', 'DU000003');
CALL StockAfter('Pembelian', 'DU000004');
