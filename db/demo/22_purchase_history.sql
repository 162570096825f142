SET sql_mode='NO_ENGINE_SUBSTITUTION';

-- A few months of purchase history on the demo branch, so that the purchase
-- reports (orders per item and per order, purchases, and the payables
-- reports built on them) have rows: orders and purchases of PT Sumber Kertas
-- (SP01) and CV Tirta Segar (SP02) of 02_master.sql from about four months
-- ago up to this week, of six items of their own. Some purchase lines are drawn from the orders, so the
-- order triggers count them as received; one order is received in full, one
-- in part, one not yet. One purchase is cancelled, one is paid in cash at
-- the purchase, one carries VAT. Amounts are written as the purchase and
-- order forms store them. The purchases are posted to the stock ledger once
-- (a second load finds them posted) and the two suppliers' payables are
-- recounted from their documents. Numbers "PBH..." and "DH..." lie outside
-- the numbers the program draws; a second load leaves the rows alone.

-- Items of their own, in one unit, so that the stock the other demo files
-- set up for their items stays as it is.
INSERT IGNORE INTO tm_barang (KodeBrg, NamaBrg, KodeGol, KodeSupp, JenisBrg, Kondisi, Satuan, HargaAvg, HargaRetail,
                              HargaGrosir, DefaultGdBeli, DefaultGdJual, Aktif, Keterangan, TglRelease)
VALUES
  ('ATK-020', 'KERTAS HVS A4 70 GSM', 'ATK', 'SP01', 'INVENTORY', 'Bagus', 'PCS', 3000, 5000, 4500, 'GD', 'GD', 'Y', '', NOW()),
  ('ATK-021', 'AMPLOP COKLAT PANJANG', 'ATK', 'SP01', 'INVENTORY', 'Bagus', 'PCS', 2000, 4000, 3500, 'GD', 'GD', 'Y', '', NOW()),
  ('ATK-022', 'STAPLER KECIL', 'ATK', 'SP01', 'INVENTORY', 'Bagus', 'PCS', 3500, 5500, 5000, 'GD', 'GD', 'Y', '', NOW()),
  ('ATK-023', 'PENGGARIS BESI 30 CM', 'ATK', 'SP01', 'INVENTORY', 'Bagus', 'PCS', 3700, 5700, 5200, 'GD', 'GD', 'Y', '', NOW()),
  ('MNM-020', 'TEH BOTOL 350 ML', 'MNM', 'SP02', 'INVENTORY', 'Bagus', 'PCS', 2500, 4500, 4000, 'GD', 'GD', 'Y', '', NOW()),
  ('MNM-021', 'KOPI SACHET 20 GR', 'MNM', 'SP02', 'INVENTORY', 'Bagus', 'PCS', 5500, 7500, 7000, 'GD', 'GD', 'Y', '', NOW());

INSERT IGNORE INTO tr_pobeli_m (NoPO, TglPO, KodeSupp, PPN, PPNRps, SubTotal, Nilai, Keterangan, CabangPO, NomorPO,
                                UpdatePO, POSelesai)
VALUES
  ('PBH00000001', CURDATE() - INTERVAL 120 DAY, 'SP01', 0, 0, 895000, 895000, 'Kertas dan amplop semester', 'WUJ', 'WUJ/PO/0107', 1, 'Tidak'),
  ('PBH00000002', CURDATE() - INTERVAL 100 DAY, 'SP02', 0, 0, 480000, 480000, 'Teh botol gudang', 'JQT Ventok', 'JQTV-PO-22', 1, 'Tidak'),
  ('PBH00000003', CURDATE() - INTERVAL 55 DAY, 'SP01', 0, 0, 360000, 360000, 'Tambahan kertas', NULL, NULL, 1, 'Tidak'),
  ('PBH00000004', CURDATE() - INTERVAL 5 DAY, 'SP02', 0, 0, 436800, 436800, 'Minuman akhir tahun', 'WUJ', 'WUJ/PO/0212', 1, 'Tidak');

INSERT IGNORE INTO tr_pobeli_d (NoPO, ItemPO, KodeBrg, NamaBrg, Jml, Satuan, Konv, Harga, Disc, TipeDisc,
                                DiscPersen, DiscRp, Total)
VALUES
  ('PBH00000001', 1, 'ATK-020', 'KERTAS HVS A4 70 GSM', 240, 'PCS', 1, 3000, 0, 'Persen', 0, 0, 720000),
  ('PBH00000001', 2, 'ATK-021', 'AMPLOP COKLAT PANJANG', 100, 'PCS', 1, 1750, 0, 'Persen', 0, 0, 175000),
  ('PBH00000002', 1, 'MNM-020', 'TEH BOTOL 350 ML', 240, 'PCS', 1, 2000, 0, 'Persen', 0, 0, 480000),
  ('PBH00000003', 1, 'ATK-020', 'KERTAS HVS A4 70 GSM', 120, 'PCS', 1, 3000, 0, 'Persen', 0, 0, 360000),
  ('PBH00000004', 1, 'MNM-020', 'TEH BOTOL 350 ML', 120, 'PCS', 1, 2000, 0, 'Persen', 0, 0, 240000),
  ('PBH00000004', 2, 'MNM-021', 'KOPI SACHET 20 GR', 48, 'PCS', 1, 4100, 0, 'Persen', 0, 0, 196800);

-- Headers first: the line triggers date a line by its header.
INSERT IGNORE INTO tr_beli_m (TransBeli, NoBeli, TglBeli, TglBatal, KodeSupp, NamaSupp, Keterangan, NoSJ, TglJT,
                              DiscRp, Tambahan, PPN, PPNRps, SubTotal, Nilai, Sisa, BayarTunai, Valas, ExRate,
                              IsTransPPN, TipePPN)
VALUES
  ('BT', 'DH000001', CURDATE() - INTERVAL 110 DAY, NULL, 'SP01', 'PT Sumber Kertas', 'Kiriman PO WUJ/PO/0107', 'SK/INV/0701',
   CURDATE() - INTERVAL 80 DAY, 0, 0, 0, 0.0000, 465000, 465000.0000, 465000.0000, 0, 'IDR', 1, 'Tidak', NULL),
  ('BT', 'DH000002', CURDATE() - INTERVAL 95 DAY, NULL, 'SP02', 'CV Tirta Segar', 'Teh botol', 'TS-2207',
   CURDATE() - INTERVAL 65 DAY, 0, 0, 0, 0.0000, 480000, 480000.0000, 480000.0000, 0, 'IDR', 1, 'Tidak', NULL),
  ('BT', 'DH000003', CURDATE() - INTERVAL 80 DAY, NULL, 'SP01', 'PT Sumber Kertas', 'Stapler dan penggaris', 'SK/INV/0815',
   CURDATE() - INTERVAL 50 DAY, 0, 0, 0, 0.0000, 226225.00, 226225.0000, 226225.0000, 0, 'IDR', 1, 'Tidak', NULL),
  ('BT', 'DH000004', CURDATE() - INTERVAL 65 DAY, NULL, 'SP02', 'CV Tirta Segar', 'Minuman toko', 'TS-2281',
   CURDATE() - INTERVAL 35 DAY, 0, 0, 0, 0.0000, 442800, 442800.0000, 442800.0000, 0, 'IDR', 1, 'Tidak', NULL),
  ('BT', 'DH000005', CURDATE() - INTERVAL 50 DAY, NULL, 'SP01', 'PT Sumber Kertas', 'Sebagian PO kertas', 'SK/INV/0902',
   CURDATE() - INTERVAL 20 DAY, 0, 0, 0, 0.0000, 180000, 180000.0000, 180000.0000, 0, 'IDR', 1, 'Tidak', NULL),
  ('BT', 'DH000006', CURDATE() - INTERVAL 35 DAY, CURDATE() - INTERVAL 33 DAY, 'SP02', 'CV Tirta Segar', 'Salah kirim, dibatalkan', 'TS-2350',
   CURDATE() - INTERVAL 5 DAY, 0, 0, 0, 0.0000, 96000, 96000.0000, 0, 0, 'IDR', 1, 'Tidak', NULL),
  ('BT', 'DH000007', CURDATE() - INTERVAL 20 DAY, NULL, 'SP01', 'PT Sumber Kertas', 'Amplop dengan PPN', 'SK/INV/1001',
   CURDATE() - INTERVAL -10 DAY, 0, 0, 11, 19800.0000, 180000, 199800.0000, 199800.0000, 0, 'IDR', 1, 'Ya', NULL),
  ('BT', 'DH000008', CURDATE() - INTERVAL 10 DAY, NULL, 'SP02', 'CV Tirta Segar', 'Dibayar tunai', 'TS-2402',
   CURDATE() - INTERVAL -20 DAY, 0, 0, 0, 0.0000, 192000, 192000.0000, 0.0000, 192000.0000, 'IDR', 1, 'Tidak', NULL),
  ('BT', 'DH000009', CURDATE() - INTERVAL 2 DAY, NULL, 'SP01', 'PT Sumber Kertas', 'Nota #1102 penggaris', 'SK/INV/1102',
   CURDATE() - INTERVAL -28 DAY, 0, 0, 0, 0.0000, 58000, 58000.0000, 58000.0000, 0, 'IDR', 1, 'Tidak', NULL);

-- The lines' own key is a counter: a line already there is found by its
-- purchase and item number instead.
INSERT INTO tr_beli_d (TransBeli, NoBeli, ItemBeli, NoPO, ItemPO, KodeBrg, KodeGd, NamaBrg, Jml, Satuan, Konv,
                       Harga, Disc, total)
SELECT v.* FROM (
            SELECT 'BT' AS TransBeli, 'DH000001' AS NoBeli, 1 AS ItemBeli, 'PBH00000001' AS NoPO, 1 AS ItemPO, 'ATK-020' AS KodeBrg,
                   'GD' AS KodeGd, 'KERTAS HVS A4 70 GSM' AS NamaBrg, 120 AS Jml, 'PCS' AS Satuan, 1 AS Konv, 3000 AS Harga, 0 AS Disc, 360000 AS total
  UNION ALL SELECT 'BT', 'DH000001', 2, 'PBH00000001', 2, 'ATK-021', 'GD', 'AMPLOP COKLAT PANJANG', 60, 'PCS', 1, 1750, 0, 105000
  UNION ALL SELECT 'BT', 'DH000002', 1, 'PBH00000002', 1, 'MNM-020', 'GD', 'TEH BOTOL 350 ML', 240, 'PCS', 1, 2000, 0, 480000
  UNION ALL SELECT 'BT', 'DH000003', 1, NULL, NULL, 'ATK-022', 'GD', 'STAPLER KECIL', 50, 'PCS', 1, 2900, 0, 145000
  UNION ALL SELECT 'BT', 'DH000003', 2, NULL, NULL, 'ATK-023', 'GD', 'PENGGARIS BESI 30 CM', 30, 'PCS', 1, 2850, 5, 81225.00
  UNION ALL SELECT 'BT', 'DH000004', 1, NULL, NULL, 'MNM-020', 'GD', 'TEH BOTOL 350 ML', 120, 'PCS', 1, 2050, 0, 246000
  UNION ALL SELECT 'BT', 'DH000004', 2, NULL, NULL, 'MNM-021', 'GD', 'KOPI SACHET 20 GR', 48, 'PCS', 1, 4100, 0, 196800
  UNION ALL SELECT 'BT', 'DH000005', 1, 'PBH00000003', 1, 'ATK-020', 'GD', 'KERTAS HVS A4 70 GSM', 60, 'PCS', 1, 3000, 0, 180000
  UNION ALL SELECT 'BT', 'DH000006', 1, NULL, NULL, 'MNM-020', 'GD', 'TEH BOTOL 350 ML', 48, 'PCS', 1, 2000, 0, 96000
  UNION ALL SELECT 'BT', 'DH000007', 1, NULL, NULL, 'ATK-021', 'GD', 'AMPLOP COKLAT PANJANG', 100, 'PCS', 1, 1800, 0, 180000
  UNION ALL SELECT 'BT', 'DH000008', 1, NULL, NULL, 'MNM-020', 'GD', 'TEH BOTOL 350 ML', 96, 'PCS', 1, 2000, 0, 192000
  UNION ALL SELECT 'BT', 'DH000009', 1, NULL, NULL, 'ATK-023', 'GD', 'PENGGARIS BESI 30 CM', 20, 'PCS', 1, 2900, 0, 58000
) v
WHERE NOT EXISTS (SELECT 1 FROM tr_beli_d d WHERE d.NoBeli = v.NoBeli AND d.ItemBeli = v.ItemBeli);

-- The stock of the purchases, posted once: a second load finds them posted.
SET @velmora_post = IF(EXISTS (SELECT 1 FROM tr_kartustock_new WHERE Sumber = 'tr_beli_d' AND NoTrans LIKE 'DH______'),
                       'DO 0',
                       'BEGIN NOT ATOMIC CALL StockAfter(''Pembelian'', ''DH000001''); CALL StockAfter(''Pembelian'', ''DH000002''); CALL StockAfter(''Pembelian'', ''DH000003''); CALL StockAfter(''Pembelian'', ''DH000004''); CALL StockAfter(''Pembelian'', ''DH000005''); CALL StockAfter(''Pembelian'', ''DH000006''); CALL StockAfter(''Pembelian'', ''DH000007''); CALL StockAfter(''Pembelian'', ''DH000008''); CALL StockAfter(''Pembelian'', ''DH000009''); END');
PREPARE velmora_post FROM @velmora_post;
EXECUTE velmora_post;
DEALLOCATE PREPARE velmora_post;

-- The payables of the two suppliers, counted from their documents.
CALL HutangAfter('Pembelian', 'DH000001');
CALL HutangAfter('Pembelian', 'DH000002');
