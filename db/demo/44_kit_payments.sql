SET sql_mode='NO_ENGINE_SUBSTITUTION';

-- Kit payments: the code of the payments ("Trans Bayar Jual Rkt"), the
-- bank account of a transfer beside the cash account of the earlier files,
-- a second currency for the currency drop-down, and two open kit sales of
-- PT Bangun Jaya (C0101, 05_customers.sql / 18_wholesale_reports.sql), so
-- that Pembayaran > Pembayaran Jual Rakitan can settle both with cash and a
-- transfer, and the kit reports have something to list. The payment codes
-- TUNAI and TRANSFER come from 15_returns_payments.sql. The sales are the
-- bicycle of 36_kits.sql, sold on credit; their lines take their components
-- out of stock as a saved kit sale does. Their numbers ("D44...") lie
-- outside the numbers the program draws.

INSERT INTO tm_setupall (Groups, SubGroups, NilaiNum, NilaiChar, KetNilai, Visible)
SELECT v.g, v.s, v.n, v.c, v.k, 'Y'
FROM (
            SELECT 'Trans Bayar Jual Rkt' AS g, '1' AS s, 0 AS n, 'BK' AS c,
                   'Kode transaksi pembayaran penjualan rakitan' AS k
  UNION ALL SELECT 'AkunKodeBayar', 'TRANSFER', 0, '111002', 'Bank penerimaan transfer'
  UNION ALL SELECT 'Valas', '02', 15000, 'USD', 'Dolar Amerika'
) v
WHERE NOT EXISTS (SELECT 1 FROM tm_setupall t WHERE t.Groups = v.g AND t.SubGroups = v.s);

INSERT IGNORE INTO tr_jualrakitan_m (TransJual, NoJual, TglJual, TglJT, KodeCust, NamaCust, Alamat, Kota, KodeRakitan,
                                     NamaRakitan, JmlRakitan, Nilai, Sisa, Valas, ExRate, StatusCash, Keterangan)
VALUES ('RK', 'D44000001', CURDATE() - INTERVAL 3 DAY, CURDATE() + INTERVAL 27 DAY, 'C0101', 'PT Bangun Jaya',
        'Jl. Pemuda 10', 'SEMARANG', 'SPD-ANAK', 'SEPEDA ANAK 16 INCI', 1, 685000, 685000, 'IDR', 1, 'N',
        'Sepeda anak, tempo 30 hari'),
       ('RK', 'D44000002', CURDATE() - INTERVAL 2 DAY, CURDATE() + INTERVAL 28 DAY, 'C0101', 'PT Bangun Jaya',
        'Jl. Pemuda 10', 'SEMARANG', 'SPD-ANAK', 'SEPEDA ANAK 16 INCI', 2, 1370000, 1370000, 'IDR', 1, 'N',
        'Dua sepeda anak, tempo 30 hari');
INSERT IGNORE INTO tr_jualrakitan_d (TransJual, NoJual, ItemJual, KodeBrg, NamaBrg, KodeGd, Jml, Konv, Satuan, Harga,
                                     Disc, HargaAvg)
VALUES ('RK', 'D44000001', 1, 'SPD-RANGKA', 'RANGKA SEPEDA ANAK', 'GD', 1, 1, 'PCS', 450000, 0, 350000),
       ('RK', 'D44000001', 2, 'SPD-RODA', 'RODA SEPEDA 16 INCI', 'GD', 2, 1, 'PCS', 80000, 0, 60000),
       ('RK', 'D44000001', 3, 'SPD-SADEL', 'SADEL SEPEDA ANAK', 'GD', 1, 1, 'PCS', 55000, 0, 40000),
       ('RK', 'D44000001', 4, 'SPD-RAKIT', 'ONGKOS RAKIT SEPEDA', 'GD', 1, 1, 'JASA', 20000, 0, 0),
       ('RK', 'D44000002', 1, 'SPD-RANGKA', 'RANGKA SEPEDA ANAK', 'GD', 2, 1, 'PCS', 450000, 0, 350000),
       ('RK', 'D44000002', 2, 'SPD-RODA', 'RODA SEPEDA 16 INCI', 'GD', 4, 1, 'PCS', 80000, 0, 60000),
       ('RK', 'D44000002', 3, 'SPD-SADEL', 'SADEL SEPEDA ANAK', 'GD', 2, 1, 'PCS', 55000, 0, 40000),
       ('RK', 'D44000002', 4, 'SPD-RAKIT', 'ONGKOS RAKIT SEPEDA', 'GD', 2, 1, 'JASA', 20000, 0, 0);
