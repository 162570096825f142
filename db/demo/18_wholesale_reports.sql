SET sql_mode='NO_ENGINE_SUBSTITUTION';

-- The wholesale reports of the demo branch: a month of invoices with VAT
-- (one at 11 %, one of a customer with only an identity-card number), one
-- cancelled and one without VAT (both left out of the e-Faktur file), a
-- return, a payment that pays one invoice too much, a tax-invoice number
-- range, a focus-product cluster and the payment kinds of the payment
-- report. The invoices and the return move stock and receivables as their
-- saves do. Rows already present are left as they are. The numbers
-- (DEMOJT018x, DEMORJ0181, DEMOBJ0181) are this file's own: 19_receivables.sql
-- uses DEMOJT0101 and DEMORJ0101. The first invoice's value is its lines plus
-- 11 % VAT, less the return still open.

INSERT INTO tm_setupall (Groups, SubGroups, NilaiNum, NilaiChar, KetNilai, Visible)
SELECT v.g, v.s, 0, v.c, v.k, 'Y'
FROM (
            SELECT 'Kode Bayar Jual' AS g, '01' AS s, 'TN' AS c, 'Tunai' AS k
  UNION ALL SELECT 'Kode Bayar Jual', '02', 'BG', 'Giro'
  UNION ALL SELECT 'Area', '01', 'AREA1', NULL
) v
WHERE NOT EXISTS (SELECT 1 FROM tm_setupall t WHERE t.Groups = v.g AND t.NilaiChar = v.c);

INSERT IGNORE INTO tm_customer (KodeCust, NamaCust, Alamat, Kota, Telp, LevelToko, Aktif, KodeSales, Area,
                                CustomerMutasi, NPWP, NPWPNama, NPWPAlamat, email, Fax, webpage)
VALUES ('C0101', 'PT Bangun Jaya', 'Jl. Pemuda 10', 'SEMARANG', '024-7610101', 'GOLD', 'Y', 'S01', 'AREA1', 'Tidak',
        '01.234.567.8-518.000', 'PT BANGUN JAYA', 'JL. PEMUDA NO. 10, SEMARANG', NULL, NULL, NULL),
       ('C0102', 'TB Sumber Rejeki', 'Jl. Kaligawe 5', 'SEMARANG', '024-7610102', 'SILVER', 'Y', 'S02', 'AREA1',
        'Tidak', NULL, NULL, NULL, '3374010101800001', 'Slamet Riyadi', 'Jl. Kaligawe 5, Semarang');

INSERT IGNORE INTO tm_kelompok_m (ID_KELOMPOK, NAMA_KELOMPOK, AKTIF) VALUES (101, 'PRODUK FOKUS BUKU', 'Ya');
INSERT IGNORE INTO tm_kelompok_d (KodeBrg, ID_Kelompok) VALUES ('ATK-001', 101);

INSERT IGNORE INTO tm_faktur (TglMinta, TglExpire, NoStart, NoEnd, NoTerpakai, Aktif)
SELECT CURDATE() - INTERVAL 1 MONTH, CURDATE() + INTERVAL 1 YEAR, '010.000-26.00000101', '010.000-26.00000199', NULL, 'Y'
WHERE NOT EXISTS (SELECT 1 FROM tm_faktur WHERE NoStart = '010.000-26.00000101');

INSERT IGNORE INTO tr_jual_m (TransJual, NoJual, TglJual, TglJT, KodeCust, NamaCust, Alamat, Kota, KodeSales, Sales,
                              Nilai, Sisa, PPN, PPNRps, IsTransPPN, BayarTunai, BayarCard, BayarVoucher, Valas, ExRate,
                              Divisi, JenisTransaksi, TglBatal, TglLunas, Kasir)
VALUES ('JT', 'DEMOJT0181', DATE_FORMAT(CURDATE(), '%Y-%m-01'), DATE_FORMAT(CURDATE(), '%Y-%m-01') + INTERVAL 30 DAY,
        'C0101', 'PT Bangun Jaya', 'Jl. Pemuda 10', 'SEMARANG', 'S01', 'Budi Santoso', 541125, 447885, 11, 53625, 'Ya', 0,
        0, 0, 'IDR', 1, 'Galvalum', 'Tempo', '1899-12-30', NULL, 'admin'),
       ('JT', 'DEMOJT0182', DATE_FORMAT(CURDATE(), '%Y-%m-01') + INTERVAL 1 DAY,
        DATE_FORMAT(CURDATE(), '%Y-%m-01') + INTERVAL 31 DAY, 'C0102', 'TB Sumber Rejeki', 'Jl. Kaligawe 5',
        'SEMARANG', 'S02', 'Ani Wijaya', 110000, 0, 10, 10000, 'Ya', 0, 0, 0, 'IDR', 1, 'Galvalum', 'Tempo',
        '1899-12-30', CURDATE(), 'admin'),
       ('JT', 'DEMOJT0183', DATE_FORMAT(CURDATE(), '%Y-%m-01') + INTERVAL 1 DAY,
        DATE_FORMAT(CURDATE(), '%Y-%m-01') + INTERVAL 31 DAY, 'C0101', 'PT Bangun Jaya', 'Jl. Pemuda 10', 'SEMARANG',
        'S01', 'Budi Santoso', 55500, 55500, 11, 5500, 'Ya', 0, 0, 0, 'IDR', 1, 'Galvalum', 'Tempo',
        DATE_FORMAT(CURDATE(), '%Y-%m-01') + INTERVAL 2 DAY, NULL, 'admin'),
       ('JT', 'DEMOJT0184', DATE_FORMAT(CURDATE(), '%Y-%m-01') + INTERVAL 2 DAY,
        DATE_FORMAT(CURDATE(), '%Y-%m-01') + INTERVAL 2 DAY, 'C0102', 'TB Sumber Rejeki', 'Jl. Kaligawe 5', 'SEMARANG',
        'S02', 'Ani Wijaya', 75000, 75000, 0, 0, 'Tidak', 0, 0, 0, 'IDR', 1, 'Non Galvalum', 'Tunai', '1899-12-30',
        NULL, 'admin');
INSERT IGNORE INTO tr_jual_d (TransJual, NoJual, ItemJual, KodeBrg, NamaBrg, Jml, Satuan, Konv, Harga, Disc, KodeGd,
                              HargaAvg)
VALUES ('JT', 'DEMOJT0181', 1, 'ATK-001', 'BUKU TULIS 38 LEMBAR', 10, 'LSN', 12, 42000, 0, 'GD', 36000),
       ('JT', 'DEMOJT0181', 2, 'ATK-002', 'PULPEN HITAM', 2.5, 'BOX', 12, 27000, 0, 'GD', 24000),
       ('JT', 'DEMOJT0182', 1, 'ATK-001', 'BUKU TULIS 38 LEMBAR', 25, 'PCS', 1, 4000, 0, 'GD', 3000),
       ('JT', 'DEMOJT0183', 1, 'ATK-002', 'PULPEN HITAM', 25, 'PCS', 1, 2000, 0, 'GD', 1800),
       ('JT', 'DEMOJT0184', 1, 'MNM-001', 'AIR MINERAL 600 ML', 30, 'PCS', 1, 2500, 0, 'GD', 2000);

-- A return of two dozen books of the first invoice.
INSERT IGNORE INTO tr_retjual_m (TransRetJ, NoRetJ, TglRetJ, TglBatal, KodeCust, Keterangan, TRansJual, NoJual, PPN,
                                 PPNRps, Nilai, Valas, ExRate)
VALUES ('RJ', 'DEMORJ0181', DATE_FORMAT(CURDATE(), '%Y-%m-01') + INTERVAL 3 DAY, '1899-12-30', 'C0101',
        'Sampul rusak', 'JT', 'DEMOJT0181', 11, 9240, 93240, 'IDR', 1);
INSERT IGNORE INTO tr_retjual_d (TransRetJ, NoRetJ, ItemRetJ, TransJual, NoJual, ItemJual, KodeBrg, KodeGd, Jml,
                                 Satuan, Harga, Disc, Konv, HargaAVG)
VALUES ('RJ', 'DEMORJ0181', 1, 'JT', 'DEMOJT0181', 1, 'ATK-001', 'GD', 2, 'LSN', 42000, 0, 12, 36000);

-- Stock and receivables of the invoices (the cancelled one with its
-- reversal) and of the return, in the order of their dates, through the
-- routines their saves call, once: a second load finds them in the stock
-- ledger and leaves them as they are.
DELIMITER $$
BEGIN NOT ATOMIC
  FOR d IN (SELECT v.Jenis, v.NoBukti
              FROM (          SELECT 1 AS Urut, 'Penjualan' AS Jenis, 'DEMOJT0181' AS NoBukti
                    UNION ALL SELECT 2, 'Penjualan', 'DEMOJT0182'
                    UNION ALL SELECT 3, 'Penjualan', 'DEMOJT0183'
                    UNION ALL SELECT 4, 'Penjualan', 'DEMOJT0184'
                    UNION ALL SELECT 5, 'ReturJual', 'DEMORJ0181') v
             WHERE NOT EXISTS (SELECT 1 FROM tr_kartustock_new k
                                WHERE k.Sumber = stk_SumberJenis(v.Jenis) AND k.NoTrans = v.NoBukti)
             ORDER BY v.Urut) DO
    CALL PiutangBefore(d.Jenis, d.NoBukti);
    CALL StockBefore(d.Jenis, d.NoBukti);
    CALL PiutangAfter(d.Jenis, d.NoBukti);
    CALL StockAfter(d.Jenis, d.NoBukti);
  END FOR;
END$$
DELIMITER ;

-- A payment of the two VAT invoices; the second is paid 5,000 too much.
INSERT IGNORE INTO tr_bayarjual_m (NoBayarJ, TglBayarJ, KodeCust, Keterangan, TglBatal)
VALUES ('DEMOBJ0181', DATE_FORMAT(CURDATE(), '%Y-%m-01') + INTERVAL 4 DAY, 'C0102', 'Pelunasan nota', '1899-12-30');
INSERT IGNORE INTO tr_scrbayarjual (NoBayarJ, ItemSBayarJ, TransJual, NoJual, Nilai, Valas, ExRate)
VALUES ('DEMOBJ0181', 1, 'JT', 'DEMOJT0182', 115000, 'IDR', 1);
INSERT IGNORE INTO tr_bayarjual_d (NoBayarJ, ItemDBayarJ, KodeByr, KodeRek, NoBG, Bank, Nilai, Valas, ExRate, TglJT)
VALUES ('DEMOBJ0181', 1, 'BG', '', 'BG-778812', 'BCA', 115000, 'IDR', 1,
        DATE_FORMAT(CURDATE(), '%Y-%m-01') + INTERVAL 14 DAY);
