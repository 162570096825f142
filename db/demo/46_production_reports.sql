SET sql_mode='NO_ENGINE_SUBSTITUTION';

-- Production reports: a day's sponge cakes made in the production warehouse
-- "GD01" from eggs and packed in bags of item group "009" (the packaging the
-- result report leaves out of "Nilai-Bahan"), then handed to the sales
-- warehouse "GD", so that Laporan > Produksi and Laporan > Analisa Penjualan
-- > Rugi Laba Produksi show figures on the demo branch. Items of their own,
-- so that the bread of 40_production.sql keeps its stock and cost. The
-- numbers ("D46...") lie outside the numbers the program draws; the
-- materials come in through a stock correction.

INSERT IGNORE INTO tm_golongan (KodeGol, NamaGol, Keterangan, Aktif)
VALUES ('009', 'KEMASAN', 'Bahan kemasan produksi', 'Y');

INSERT IGNORE INTO tm_barang (KodeBrg, NamaBrg, KodeGol, JenisBrg, Kondisi, Satuan, Satuan1, Konv1, HargaAvg,
                              HargaAVGProd, HargaRetail, HargaGrosir, StockMin, StockMax, DefaultGdBeli, DefaultGdJual,
                              Aktif, Keterangan, TglRelease)
VALUES ('PR-TELUR', 'TELUR AYAM', 'ATK', 'INVENTORY', 'Bagus', 'KG', '', 0, 25000, 25000, 28000, 27000, 5, 100,
        'GD01', 'GD01', 'Y', '', NOW()),
       ('PR-KANTONG', 'KANTONG PLASTIK KUE', '009', 'INVENTORY', 'Bagus', 'PCS', '', 0, 200, 200, 250, 250, 100, 2000,
        'GD01', 'GD01', 'Y', '', NOW()),
       ('PR-BOLU', 'BOLU PANDAN', 'ATK', 'INVENTORY', 'Bagus', 'PCS', '', 0, 0, 0, 4000, 3800, 10, 500, 'GD01', 'GD',
        'Y', '', NOW());

INSERT IGNORE INTO tr_koreksistc_m (NoKoreksi, TglKoreksi, KodePerk, KodeGDKoreksi, JenisKoreksi, Keterangan, Nilai)
VALUES ('D46000001', CURDATE() - INTERVAL 10 DAY, '311002', 'GD01', 'Tambah', 'Bahan bolu', 600000);
INSERT IGNORE INTO tr_koreksistc_d (NoKoreksi, ItemDet, KodeBrg, JmlSebelum, SelisihLebih, SelisihKurang, JmlSesudah,
                                    Harga, Konv, Satuan, KodeGd)
VALUES ('D46000001', 1, 'PR-TELUR', 0, 20, 0, 20, 25000, 1, 'KG', 'GD01'),
       ('D46000001', 2, 'PR-KANTONG', 0, 500, 0, 500, 200, 1, 'PCS', 'GD01');
CALL StockAfter('Koreksi', 'D46000001');

-- Today's batch: 50,000 of eggs and 4,000 of bags for 20 cakes; the result
-- report shows 54,000, 50,000 without the bags and 2,500 a cake. Rows go in
-- header first: the line triggers date a line by its header.
INSERT IGNORE INTO tr_hasilproduksi_m (TransProd, NoProduksi, TglProduksi, KodeMaster, KodeProduk, NamaProduk, Nilai,
                                       JmlProsesProduksi, JmlProduksi, hslProduksi, nilaiselisih, kodegol,
                                       JenisProduksi, Keterangan, satuan, KodeGD)
VALUES ('HP', 'D46000001', CURDATE(), '', 'PR-BOLU', 'BOLU PANDAN', 54000, 1, 20, 20, 0, 'ATK', 'HJ',
        'Bolu pandan dikemas', 'PCS', 'GD01');
INSERT IGNORE INTO tr_hasilproduksi_d (TransProd, NoProduksi, KodeProduk, ItemBrg, KodeBrg, NamaBrg, Satuan, KodeGd,
                                       Harga, Konv, Total, JmlSebelum, Jml)
VALUES ('HP', 'D46000001', 'PR-BOLU', 1, 'PR-TELUR', 'TELUR AYAM', 'KG', 'GD01', 25000, 1, 50000, 2, 2),
       ('HP', 'D46000001', 'PR-BOLU', 2, 'PR-KANTONG', 'KANTONG PLASTIK KUE', 'PCS', 'GD01', 200, 1, 4000, 20, 20);

-- Fifteen cakes go to the shop at their retail price: 1,300 a cake over the
-- 2,700 they cost.
INSERT IGNORE INTO tr_pindahgd_m (NoPindahGd, TglPindahGd, KodeGDAsal, KodeGDTujuan, Keterangan, `User`, TotAVG, TotJual)
VALUES ('D46000001', CURDATE(), 'GD01', 'GD', 'Bolu ke toko', 'admin', 40500, 60000);
INSERT IGNORE INTO tr_pindahgd_d (NoPindahGd, ItemDet, KodeBrg, KodeGdAsal, KodeGdTujuan, Jumlah, Satuan, Konv,
                                  HargaAVG, HargaJual, TotalAVG, TotalJual)
VALUES ('D46000001', 1, 'PR-BOLU', 'GD01', 'GD', 15, 'PCS', 1, 2700, 4000, 40500, 60000);
