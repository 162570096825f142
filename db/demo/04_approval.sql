SET sql_mode='NO_ENGINE_SUBSTITUTION';

-- Approval requests of the demo branch, so that Laporan > Approval and
-- Laporan > Approval Piutang show something at once: two wholesale
-- customers with their limits and open invoices, plafond and overdue
-- requests decided this month on those invoices, and an edit request with
-- the privileges it asked for. The dates follow the day the demo is loaded
-- (the first days of the current month). The requests keep the balances
-- they were decided on; the customers' own receivables are their invoices,
-- whose lines (29_invoice_lines.sql) post them. As in the other demo files,
-- rows already present are left as they are.

INSERT IGNORE INTO tm_customer (KodeCust, NamaCust, Alamat, Kota, MJatuhTempo, CreditLimit, PiutangGalvalum,
                                CreditLimitDivisi1, CreditLimitDivisi2, PiutangDivisi1, PiutangDivisi2, Aktif)
VALUES ('C001', 'Toko Sinar Jaya', 'Jl. Gajah Mada 5', 'Semarang', 30, 25000000, 0, 0, 0, 0, 0, 'Y'),
       ('C002', 'UD Makmur Abadi', 'Jl. Pandanaran 40', 'Semarang', 45, 10000000, 0, 0, 0, 0, 0, 'Y');

SET @demo_bulan = DATE_FORMAT(CURDATE(), '%Y-%m-01');

INSERT IGNORE INTO tr_jual_m (TransJual, NoJual, TglJual, TglJT, KodeCust, NamaCust, Alamat, Kota, KodeSales,
                              Nilai, Sisa)
VALUES ('JT', 'JT-0000001', @demo_bulan - INTERVAL 50 DAY, @demo_bulan - INTERVAL 20 DAY, 'C001', 'Toko Sinar Jaya',
        'Jl. Gajah Mada 5', 'Semarang', 'S01', 4500000, 4500000),
       ('JT', 'JT-0000002', @demo_bulan, @demo_bulan + INTERVAL 30 DAY, 'C001', 'Toko Sinar Jaya',
        'Jl. Gajah Mada 5', 'Semarang', 'S01', 3000000, 3000000),
       ('JT', 'JT-0000003', @demo_bulan, @demo_bulan + INTERVAL 45 DAY, 'C002', 'UD Makmur Abadi',
        'Jl. Pandanaran 40', 'Semarang', 'S02', 2750000, 2750000);

INSERT IGNORE INTO tr_approval (UID, JenisTrans, ApprovalStatus, TglNaik, TglTurun, UserIDKasir, UserIDAdmin, IP,
                                KodeCust, NamaCust, NilaiJual, NoTransaksi, KeteranganApprove,
                                HapusSatuNota, HapusBrg, UbahTanggalTransaksi, UbahTanggalJT, UbahKodeBrg,
                                UbahJmlBrg, UbahHargaBrg, UbahKodeSales, PiutangSebelum, PiutangSesudah)
VALUES ('d3m0a001-0000-4000-8000-000000000001', 'JT', 'Done', @demo_bulan + INTERVAL 9 HOUR,
        @demo_bulan + INTERVAL 9 HOUR + INTERVAL 5 MINUTE, 'kasir', 'admin', '127.0.0.1',
        'C001', 'Toko Sinar Jaya', 3000000, 'JT-0000002', 'Nota lama dijanjikan lunas minggu ini',
        NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 20500000, 23500000),
       ('d3m0a001-0000-4000-8000-000000000002', 'PL', 'Done', @demo_bulan + INTERVAL 10 HOUR,
        @demo_bulan + INTERVAL 10 HOUR + INTERVAL 12 MINUTE, 'kasir', 'admin', '127.0.0.1',
        'C002', 'UD Makmur Abadi', 2750000, 'JT-0000003', 'Plafon dinaikkan sementara',
        NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 10000000, 12750000),
       ('d3m0a001-0000-4000-8000-000000000003', 'JE', 'Approved', @demo_bulan + INTERVAL 11 HOUR,
        @demo_bulan + INTERVAL 11 HOUR + INTERVAL 3 MINUTE, 'kasir', 'admin', '127.0.0.1',
        'C001', 'Toko Sinar Jaya', 3000000, 'JT-0000002', 'Salah harga satu barang',
        'Tidak', 'Tidak', 'Tidak', 'Tidak', 'Tidak', 'Ya', 'Ya', 'Tidak', NULL, NULL),
       ('d3m0a001-0000-4000-8000-000000000004', 'PL', 'Denied', @demo_bulan + INTERVAL 14 HOUR,
        @demo_bulan + INTERVAL 14 HOUR + INTERVAL 1 MINUTE, 'kasir', 'admin', '127.0.0.1',
        'C002', 'UD Makmur Abadi', 5000000, NULL, 'Piutang sudah melewati plafon',
        NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 12750000, 17750000);
