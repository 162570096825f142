SET sql_mode='NO_ENGINE_SUBSTITUTION';

-- Production: a bakery's sweet bread made from three raw materials, so that
-- Produksi > Master Produksi and Produksi > Transaksi Produksi can be tried
-- on the demo branch. A PC set up for production works in warehouse "GP"
-- (KodeGD=GP in its settings file; a PC on "GD" may not produce); the raw
-- materials are in stock there and in the raw-material store "GPB". Each
-- warehouse books its stock to its own account ("AkunGudang"), so that a
-- result taking materials from the store moves value between the two; a
-- result whose materials all come from "GP" nets to nothing there.

INSERT IGNORE INTO tm_gudang (KodeGd, NamaGd, Keterangan, Aktif)
VALUES ('GP', 'Gudang Produksi', 'Dapur produksi roti', 'Y'),
       ('GPB', 'Gudang Bahan Baku', 'Bahan baku produksi', 'Y');

INSERT IGNORE INTO mperkiraan (Tahun, Kode_perk, Nama_perk, Saldo_awal, Sub_perk, Neraca, DK, Saldo, Sub, Master_kode)
VALUES (YEAR(CURDATE()), '113001', 'Persediaan Barang Jadi', 0, 'True', 2, 'D', 0, '', ''),
       (YEAR(CURDATE()), '113002', 'Persediaan Bahan Baku', 0, 'True', 2, 'D', 0, '', '');

INSERT INTO tm_setupall (Groups, SubGroups, NilaiChar, KetNilai)
SELECT v.g, v.s, v.c, v.k
FROM (SELECT 'AkunGudang' AS g, 'GP' AS s, '113001' AS c, 'Persediaan gudang produksi' AS k
      UNION ALL SELECT 'AkunGudang', 'GPB', '113002', 'Persediaan gudang bahan baku') v
WHERE NOT EXISTS (SELECT 1 FROM tm_setupall t WHERE t.Groups = v.g AND t.SubGroups = v.s);

INSERT IGNORE INTO tm_barang (KodeBrg, NamaBrg, KodeGol, JenisBrg, Kondisi, Satuan, Satuan1, Konv1, HargaAvg,
                              HargaAVGProd, HargaRetail, HargaGrosir, StockMin, StockMax, DefaultGdBeli, DefaultGdJual,
                              Aktif, Keterangan, TglRelease)
VALUES ('BB-TEPUNG', 'TEPUNG TERIGU', 'ATK', 'INVENTORY', 'Bagus', 'KG', '', 0, 12000, 12000, 14000, 13000, 25,
        500, 'GPB', 'GP', 'Y', '', NOW()),
       ('BB-GULA', 'GULA PASIR', 'ATK', 'INVENTORY', 'Bagus', 'KG', '', 0, 16000, 16000, 18000, 17000, 10, 200, 'GPB',
        'GP', 'Y', '', NOW()),
       ('BB-MENTEGA', 'MENTEGA', 'ATK', 'INVENTORY', 'Bagus', 'KG', '', 0, 40000, 40000, 45000, 43000, 5, 100, 'GPB',
        'GP', 'Y', '', NOW()),
       ('BJ-ROTI', 'ROTI MANIS', 'ATK', 'INVENTORY', 'Bagus', 'PCS', '', 0, 0, 0, 3500, 3000, 50, 1000, 'GP', 'GD',
        'Y', '', NOW());

-- The materials come in through two stock corrections (found at a count),
-- one per warehouse, posted as the correction form posts them. Their
-- numbers ("D40...") lie outside the numbers the program draws.
INSERT IGNORE INTO tr_koreksistc_m (NoKoreksi, TglKoreksi, KodePerk, KodeGDKoreksi, JenisKoreksi, Keterangan, Nilai)
VALUES ('D40000001', CURDATE() - INTERVAL 10 DAY, '311002', 'GP', 'Tambah', 'Bahan baku roti', 1420000),
       ('D40000002', CURDATE() - INTERVAL 10 DAY, '311002', 'GPB', 'Tambah', 'Bahan baku roti', 2800000);
INSERT IGNORE INTO tr_koreksistc_d (NoKoreksi, ItemDet, KodeBrg, JmlSebelum, SelisihLebih, SelisihKurang, JmlSesudah,
                                    Harga, Konv, Satuan, KodeGd)
VALUES ('D40000001', 1, 'BB-TEPUNG', 0, 50, 0, 50, 12000, 1, 'KG', 'GP'),
       ('D40000001', 2, 'BB-GULA', 0, 20, 0, 20, 16000, 1, 'KG', 'GP'),
       ('D40000001', 3, 'BB-MENTEGA', 0, 12, 0, 12, 40000, 1, 'KG', 'GP'),
       ('D40000002', 1, 'BB-TEPUNG', 0, 100, 0, 100, 12000, 1, 'KG', 'GPB'),
       ('D40000002', 2, 'BB-GULA', 0, 50, 0, 50, 16000, 1, 'KG', 'GPB'),
       ('D40000002', 3, 'BB-MENTEGA', 0, 20, 0, 20, 40000, 1, 'KG', 'GPB');
CALL StockAfter('Koreksi', 'D40000001');
CALL StockAfter('Koreksi', 'D40000002');

-- One batch: 2.5 kg of flour, half a kilo of sugar and a quarter of butter
-- make 50 breads (48,000 a batch at the demo's average costs).
INSERT IGNORE INTO tm_produk_m (KodeMaster, KodeProduk, KodeGol, TglBuat, NamaProduk, Keterangan, JenisProduksi, Aktif,
                                Jml, Nilai)
VALUES ('RCP-ROTI', 'BJ-ROTI', 'ATK', CURDATE(), 'ROTI MANIS', 'Adonan roti manis', 'BJ', 'Y', 50, 48000);
INSERT IGNORE INTO tm_produk_d (KodeProduk, ItemBrg, KodeBrg, NamaBrg, KodeGd, Harga, Disc, Jml, Satuan)
VALUES ('RCP-ROTI', 1, 'BB-TEPUNG', 'TEPUNG TERIGU', 'GD', 12000, 0, 2.5, 'KG'),
       ('RCP-ROTI', 2, 'BB-GULA', 'GULA PASIR', 'GD', 16000, 0, 0.5, 'KG'),
       ('RCP-ROTI', 3, 'BB-MENTEGA', 'MENTEGA', 'GD', 40000, 0, 0.25, 'KG');

-- The print mode the result shares with the kit sale: previewed first.
INSERT INTO tm_setupall (Groups, SubGroups, NilaiChar, KetNilai)
SELECT 'Penjualan Rakitan', 'ModeCetak', 'Lihat', 'Cetak, Lihat'
WHERE NOT EXISTS (SELECT 1 FROM tm_setupall WHERE Groups = 'Penjualan Rakitan' AND SubGroups = 'ModeCetak');
