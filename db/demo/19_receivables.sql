SET sql_mode='NO_ENGINE_SUBSTITUTION';

-- Receivables of the demo branch beside the invoices of 05_suppliers.sql:
-- a "Non Galvalum" invoice of C0002 from two months ago, partly returned
-- and partly paid, with a head-office collection target, and a term invoice
-- of C0003 forty days old, so the card, both positions (both parts), the
-- ageing columns and the evaluation have something to show. The customers'
-- receivable caches are then recounted by the database. Rows already present
-- are left as they are.

INSERT IGNORE INTO tr_jual_m (TransJual, NoJual, TglJual, TglJT, KodeCust, NamaCust, KodeSales, Nilai, Sisa,
                              BayarTunai, BayarCard, BayarVoucher, Valas, ExRate, Divisi, JenisTransaksi, TglLunas,
                              Target1, KeteranganTarget)
VALUES ('JT', 'DEMOJT0101', CURDATE() - INTERVAL 60 DAY, CURDATE() - INTERVAL 30 DAY, 'C0002', 'TK Keramik Makmur',
        'S01', 4000000, 2500000, 0, 0, 0, 'IDR', 1, 'Non Galvalum', 'Tempo', NULL, CURDATE() + INTERVAL 7 DAY,
        'Janji bayar minggu depan'),
       ('JT', 'DEMOJT0102', CURDATE() - INTERVAL 40 DAY, CURDATE() - INTERVAL 10 DAY, 'C0003', 'TB Kendal Abadi',
        'S02', 1200000, 1200000, 0, 0, 0, 'IDR', 1, 'Galvalum', 'Tempo', NULL, NULL, NULL);

INSERT IGNORE INTO tr_retjual_m (TransRetJ, NoRetJ, TglRetJ, KodeCust, Nilai, TransJual, NoJual)
VALUES ('RJ', 'DEMORJ0101', CURDATE() - INTERVAL 50 DAY, 'C0002', 500000, 'JT', 'DEMOJT0101');

INSERT IGNORE INTO tr_bayarjual_m (NoBayarJ, TglBayarJ, KodeCust, Keterangan)
VALUES ('DEMOYJ0101', CURDATE() - INTERVAL 20 DAY, 'C0002', 'Angsuran');
INSERT IGNORE INTO tr_scrbayarjual (NoBayarJ, ItemSBayarJ, TransJual, NoJual, Nilai, Valas, ExRate)
VALUES ('DEMOYJ0101', 1, 'JT', 'DEMOJT0101', 1000000, 'IDR', 1);
INSERT IGNORE INTO tr_bayarjual_d (NoBayarJ, ItemDBayarJ, KodeByr, Nilai, Valas, ExRate)
VALUES ('DEMOYJ0101', 1, 'TUNAI', 1000000, 'IDR', 1);

CALL mtr_TulisPiutang('C0002', NULL, NULL);
CALL mtr_TulisPiutang('C0003', NULL, NULL);
