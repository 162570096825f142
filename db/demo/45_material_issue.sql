SET sql_mode='NO_ENGINE_SUBSTITUTION';

-- Raw-material issue: materials that come in two units, in stock in the
-- production warehouse "GP" (their default sales warehouse, from which an
-- issue takes them), and the expense accounts an issue is charged to (six
-- characters beginning with "5" in this year's chart), so that Produksi >
-- Pengeluaran Barang can be tried on the demo branch.

INSERT IGNORE INTO mperkiraan (Tahun, Kode_perk, Nama_perk, Saldo_awal, Sub_perk, Neraca, DK, Saldo, Sub, Master_kode)
VALUES (YEAR(CURDATE()), '513', 'Biaya Produksi', 0, 'False', 1, 'D', 0, '', ''),
       (YEAR(CURDATE()), '513001', 'Biaya Bahan Baku', 0, 'True', 2, 'D', 0, '', ''),
       (YEAR(CURDATE()), '513002', 'Biaya Bahan Penolong', 0, 'True', 2, 'D', 0, '', '');

-- A sack of cocoa holds 10 kg, a crate of milk 12 litres, a tray 30 eggs.
INSERT IGNORE INTO tm_barang (KodeBrg, NamaBrg, KodeGol, JenisBrg, Kondisi, Satuan, Satuan1, Konv1, HargaAvg,
                              HargaAvg1, HargaAVGProd, HargaRetail, HargaSet1, HargaGrosir, StockMin, StockMax,
                              DefaultGdBeli, DefaultGdJual, Aktif, Keterangan, TglRelease)
VALUES ('BB-COKLAT', 'COKLAT BUBUK', 'ATK', 'INVENTORY', 'Bagus', 'KG', 'SAK', 10, 60000, 600000, 60000, 70000,
        680000, 65000, 5, 100, 'GP', 'GP', 'Y', '', NOW()),
       ('BB-SUSU', 'SUSU CAIR', 'ATK', 'INVENTORY', 'Bagus', 'LTR', 'KRAT', 12, 15000, 180000, 15000, 18000, 210000,
        17000, 10, 200, 'GP', 'GP', 'Y', '', NOW()),
       ('BB-TELUR', 'TELUR AYAM', 'ATK', 'INVENTORY', 'Bagus', 'BTR', 'TRAY', 30, 2000, 60000, 2000, 2500, 72000,
        2300, 60, 1000, 'GP', 'GP', 'Y', '', NOW());

-- They come in through a stock correction (found at a count), posted as the
-- correction form posts it; its number ("D45...") lies outside the numbers
-- the program draws.
INSERT IGNORE INTO tr_koreksistc_m (NoKoreksi, TglKoreksi, KodePerk, KodeGDKoreksi, JenisKoreksi, Keterangan, Nilai)
VALUES ('D45000001', CURDATE() - INTERVAL 10 DAY, '311002', 'GP', 'Tambah', 'Bahan baku coklat, susu, telur', 3300000);
INSERT IGNORE INTO tr_koreksistc_d (NoKoreksi, ItemDet, KodeBrg, JmlSebelum, SelisihLebih, SelisihKurang, JmlSesudah,
                                    Harga, Konv, Satuan, KodeGd)
VALUES ('D45000001', 1, 'BB-COKLAT', 0, 30, 0, 30, 60000, 1, 'KG', 'GP'),
       ('D45000001', 2, 'BB-SUSU', 0, 60, 0, 60, 15000, 1, 'LTR', 'GP'),
       ('D45000001', 3, 'BB-TELUR', 0, 300, 0, 300, 2000, 1, 'BTR', 'GP');
CALL StockAfter('Koreksi', 'D45000001');
