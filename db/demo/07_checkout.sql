SET sql_mode='NO_ENGINE_SUBSTITUTION';

-- The supermarket checkout of the demo branch: an item sold by the piece
-- whose price falls from 6 pieces and again from 12 (QtySet1..2 with
-- HargaSet1..2; these columns are also the prices of larger units, so the
-- item has none), with a barcode of 13 characters as its code so that a
-- scan adds it at once, and its opening stock. A sale of mixed units takes
-- it with an item of 02_master.sql by the dozen. As in 01_branch.sql, rows
-- already present are left as they are.

INSERT IGNORE INTO tm_barang (KodeBrg, NamaBrg, KodeGol, KodeSupp, JenisBrg, Kondisi, GudangBrg, Berat,
                              Satuan, HargaSet1, QtySet1, HargaSet2, QtySet2, HargaSet3, QtySet3,
                              HargaAvg, HargaRetail, PersenRetail, HargaGrosir, PersenGrosir,
                              HargaMinim, PersenMinim, StockMin, StockMax,
                              DefaultGdBeli, DefaultGdJual, Aktif, Keterangan, TglRelease)
VALUES ('8991234500017', 'SUSU UHT COKLAT 250 ML', 'MNM', 'SP02', 'INVENTORY', 'Bagus', 'RAK B', 0.25,
        'PCS', 5500, 6, 5200, 12, 0, 0,
        4200, 6000, 0, 5600, 0,
        4500, 0, 12, 240,
        'GD', 'GD', 'Y', 'Harga bertingkat: mulai 6 pcs @5.500, mulai 12 pcs @5.200', NOW());

-- Opening stock; the stock triggers post it and create the stock row.
INSERT IGNORE INTO tb_saldoawal (KodeBrg, NamaBrg, KodeGol, KodeGd, Satuan, Konv, SaldoAwal, HargaAvg)
VALUES ('8991234500017', 'SUSU UHT COKLAT 250 ML', 'MNM', 'GD', 'PCS', 1, 120, 4200);
