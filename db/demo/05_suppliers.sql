SET sql_mode='NO_ENGINE_SUBSTITUTION';

-- The partner reports on the demo branch: an inactive supplier beside the
-- two active ones of 02_master.sql, and a few wholesale invoices and a
-- payment of the demo customers (05_customers.sql), dated around today, so
-- that the customer report shows receivables, this month's sales and
-- payments and a receivable overdue by more than 45 days. Those customers'
-- receivable caches are then counted from their documents, as the sales
-- forms expect them. Rows already present are left as they are.

INSERT IGNORE INTO tm_supplier (KodeSupp, NamaSupp, Alamat, Kota, Telp, SuppType, Aktif, Keterangan)
VALUES ('SP03', 'UD Lama Jaya', 'Jl. Kauman 12', 'Kudus', '0291-430303', 'LOKAL', 'N', 'Tidak dipakai lagi');

INSERT IGNORE INTO tr_jual_m (TransJual, NoJual, TglJual, TglJT, KodeCust, NamaCust, KodeSales, Nilai, Sisa,
                              BayarTunai, BayarCard, BayarVoucher, Valas, ExRate, Divisi, JenisTransaksi, TglLunas)
VALUES ('JT', 'DEMOJT0001', CURDATE() - INTERVAL 80 DAY, CURDATE() - INTERVAL 50 DAY, 'C0001', 'TB Sinar Jaya',
        'S01', 5000000, 3000000, 0, 0, 0, 'IDR', 1, 'Galvalum', 'Tempo', NULL),
       ('JT', 'DEMOJT0002', DATE_FORMAT(CURDATE(), '%Y-%m-01'), DATE_FORMAT(CURDATE(), '%Y-%m-01') + INTERVAL 45 DAY,
        'C0001', 'TB Sinar Jaya', 'S01', 2500000, 2500000, 0, 0, 0, 'IDR', 1, 'Galvalum', 'Tempo', NULL),
       ('JT', 'DEMOJT0003', DATE_FORMAT(CURDATE(), '%Y-%m-01'), DATE_FORMAT(CURDATE(), '%Y-%m-01') + INTERVAL 45 DAY,
        'C0003', 'TB Kendal Abadi', 'S02', 1750000, 1750000, 0, 0, 0, 'IDR', 1, 'Galvalum', 'Tempo', NULL);

INSERT IGNORE INTO tr_bayarjual_m (NoBayarJ, TglBayarJ, KodeCust, Keterangan)
VALUES ('DEMOYJ0001', DATE_FORMAT(CURDATE(), '%Y-%m-01'), 'C0001', 'Angsuran');
INSERT IGNORE INTO tr_scrbayarjual (NoBayarJ, ItemSBayarJ, TransJual, NoJual, Nilai, Valas, ExRate)
VALUES ('DEMOYJ0001', 1, 'JT', 'DEMOJT0001', 2000000, 'IDR', 1);
INSERT IGNORE INTO tr_bayarjual_d (NoBayarJ, ItemDBayarJ, KodeByr, Nilai, Valas, ExRate)
VALUES ('DEMOYJ0001', 1, 'TUNAI', 2000000, 'IDR', 1);

CALL mtr_HitungPiutang(NULL, NULL, NULL, NULL);
UPDATE tm_customer c
  JOIN tmp_piutang p ON p.KodeCust = c.KodeCust
   SET c.Piutang = p.Piutang, c.PiutangGalvalum = p.PiutangGalvalum, c.PiutangNon = p.PiutangNon,
       c.PiutangDivisi1 = p.PiutangDivisi1, c.PiutangDivisi2 = p.PiutangDivisi2
 WHERE c.KodeCust IN ('C0001', 'C0002', 'C0003', 'C0004');
