SET sql_mode='NO_ENGINE_SUBSTITUTION';

-- Stock documents of this month that the earlier demo rows lack, so that the
-- stock movement analysis (Laporan > Analisa Penjualan > Mutasi Stock
-- Barang) has figures in its correction and transfer columns: the stapler
-- ATK-011, found at a count (a surplus of 24), 4 of them moved from GD to the
-- shop warehouse GD2 and one found missing at the next count (a shortage).
-- A separate item, so that the stock the other demo rows leave stays as it
-- is. The corrections post their stock through StockAfter, the transfer line
-- through the engine's line trigger (header first: a line takes its
-- header's date). Their numbers ("D...") lie outside the numbers the program
-- draws; a second load leaves them alone (StockAfter posts the stored lines
-- again, which changes nothing).

INSERT IGNORE INTO tm_barang (KodeBrg, NamaBrg, KodeGol, KodeSupp, JenisBrg, Kondisi, GudangBrg, Satuan,
                              HargaAvg, HargaRetail, HargaGrosir, StockMin, StockMax, DefaultGdBeli, DefaultGdJual,
                              Aktif, Keterangan, TglRelease)
VALUES ('ATK-011', 'STAPLER KECIL', 'ATK', 'SP01', 'INVENTORY', 'Bagus', 'RAK A', 'PCS', 12000, 18000, 16000, 2, 50,
        'GD', 'GD', 'Y', '', NOW());

INSERT IGNORE INTO tr_koreksistc_m (NoKoreksi, TglKoreksi, KodePerk, KodeGDKoreksi, JenisKoreksi, Keterangan, Nilai)
VALUES ('D00000001', CURDATE() - INTERVAL 6 DAY, '311002', 'GD', 'Tambah', 'Stapler ditemukan saat opname', 288000),
       ('D00000002', CURDATE() - INTERVAL 1 DAY, '311002', 'GD', 'Kurang', 'Stapler hilang', 12000);
INSERT IGNORE INTO tr_koreksistc_d (NoKoreksi, ItemDet, KodeBrg, JmlSebelum, SelisihLebih, SelisihKurang, JmlSesudah,
                                    Harga, Konv, Satuan, KodeGd)
VALUES ('D00000001', 1, 'ATK-011', 0, 24, 0, 24, 12000, 1, '', 'GD'),
       ('D00000002', 1, 'ATK-011', 20, 0, 1, 19, 12000, 1, '', 'GD');
CALL StockAfter('Koreksi', 'D00000001');
CALL StockAfter('Koreksi', 'D00000002');

INSERT IGNORE INTO tr_pindahgd_m (NoPindahGd, TglPindahGd, KodeGDAsal, KodeGDTujuan, Keterangan, `User`, TotAVG, TotJual)
VALUES ('D000000001', CURDATE() - INTERVAL 2 DAY, 'GD', 'GD2', 'Isi rak toko', 'admin', 48000, 48000);
INSERT IGNORE INTO tr_pindahgd_d (NoPindahGd, ItemDet, KodeBrg, KodeGdAsal, KodeGdTujuan, Jumlah, Satuan, Konv,
                                  HargaAVG, HargaJual, TotalAVG, TotalJual)
VALUES ('D000000001', 1, 'ATK-011', 'GD', 'GD2', 4, 'PCS', 1, 12000, 12000, 48000, 48000);
