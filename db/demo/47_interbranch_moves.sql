SET sql_mode='NO_ENGINE_SUBSTITUTION';

-- Older branch transfers and the moving of documents, to try with the two
-- demo branches (`scripts/run` and `scripts/run --database cabangb`):
-- - the second branch trades as "PT WUJ" (short name WUJ), so that the two
--   differ; each branch has the other as a customer marked as a branch
--   (an invoice to it is sent with Laporan > Mutasi Cabang > Kirim Mutasi
--   Cabang) and as a supplier (the purchase form takes the transfer in);
-- - an invoice of five envelopes to the branch customer CBWUJ, ready to send;
-- - a purchase made from a transfer that changed since, as the branches'
--   sync left it, so that Laporan Pembelian > Rekonsiliasi Mutasi lists it
--   in both modes;
-- - the second database of Proses > Proses Pindah Transaksi is
--   <branch>_pindah (load it with `scripts/db setup --database retail_pindah`).
-- As in the other demo files, rows already present are left as they are.

UPDATE mKonfigurasi SET NmNeraca = 'PT WUJ' WHERE DATABASE() = 'cabangb' AND NmNeraca = 'PT DREVANHOLT';

INSERT IGNORE INTO tm_customer (KodeCust, NamaCust, Alamat, Kota, CustomerMutasi, Aktif)
VALUES ('CBWUJ', 'CABANG WUJ', 'Jl. Cabang 2', 'Kudus', 'Ya', 'Y'),
       ('CBDRV', 'CABANG DREVANHOLT', 'Jl. Cabang 1', 'Kudus', 'Ya', 'Y');
INSERT IGNORE INTO tm_supplier (KodeSupp, NamaSupp, Alamat, Kota, SuppType, Aktif, Keterangan)
VALUES ('SPCB1', 'CABANG DREVANHOLT', 'Jl. Cabang 1', 'Kudus', 'LOKAL', 'Y', 'Kiriman antar cabang'),
       ('SPCB2', 'CABANG WUJ', 'Jl. Cabang 2', 'Kudus', 'LOKAL', 'Y', 'Kiriman antar cabang');

INSERT INTO tm_setupall (Groups, SubGroups, NilaiNum, NilaiChar, KetNilai, Visible)
SELECT 'PindahTransaksi', 'Database', 0, CONCAT(DATABASE(), '_pindah'), 'Database tujuan pindah transaksi', 'Y'
 WHERE NOT EXISTS (SELECT 1 FROM tm_setupall WHERE Groups = 'PindahTransaksi' AND SubGroups = 'Database');

INSERT IGNORE INTO tr_jual_m (TransJual, NoJual, TglJual, TglJT, KodeCust, NamaCust, Alamat, KodeSales, Nilai, Sisa,
                              BayarTunai, BayarCard, BayarVoucher, Valas, ExRate, Divisi, JenisTransaksi, Keterangan,
                              Sales, Kasir)
VALUES ('JT', 'DEMOJM4701', CURDATE(), CURDATE() + INTERVAL 30 DAY, 'CBWUJ', 'CABANG WUJ', 'Jl. Cabang 2', 'S01',
        10000, 10000, 0, 0, 0, 'IDR', 1, 'Galvalum', 'Tempo', 'Kiriman ke cabang WUJ', 'S01', 'admin');
INSERT IGNORE INTO tr_jual_d (TransJual, NoJual, ItemJual, KodeBrg, NamaBrg, Jml, Satuan, Konv, Harga, Disc, KodeGd)
VALUES ('JT', 'DEMOJM4701', 1, 'ATK-021', 'AMPLOP COKLAT PANJANG', 5, 'PCS', 1, 2000, 0, 'GD');
SET @velmora_post = IF(EXISTS (SELECT 1 FROM tr_kartustock_new WHERE Sumber = 'tr_jual_d' AND NoTrans = 'DEMOJM4701'),
                       'DO 0',
                       'BEGIN NOT ATOMIC CALL StockAfter(''Penjualan'', ''DEMOJM4701''); CALL PiutangAfter(''Penjualan'', ''DEMOJM4701''); CALL SimpanJurnal_JualGrosir(''DEMOJM4701''); END');
PREPARE velmora_post FROM @velmora_post;
EXECUTE velmora_post;
DEALLOCATE PREPARE velmora_post;

-- The purchase DEMOBT4701, made from transfer demo-mutasi-4701 of ten reams
-- of paper; the sending branch changed the transfer to twelve reams and
-- five envelopes.
INSERT IGNORE INTO tr_beli_m (TransBeli, NoBeli, TglBeli, KodeSupp, NamaSupp, Keterangan, NoSJ, TglJT, DiscRp,
                              Tambahan, PPN, PPNRps, SubTotal, Nilai, Sisa, BayarTunai, Valas, ExRate, UID, UIDMutasi,
                              TxHash, SyncID, Updater)
VALUES ('BT', 'DEMOBT4701', CURDATE(), 'SPCB2', 'CABANG WUJ', 'Mutasi dari cabang WUJ', 'WUJ-4701', CURDATE(), 0,
        0, 0, 0, 30000, 30000, 30000, 0, 'IDR', 1, 'demo-mutasi-4701', 'demo-mutasi-4701', 'isi-lama', 1, 0);
INSERT INTO tr_beli_d (TransBeli, NoBeli, ItemBeli, KodeBrg, KodeGd, NamaBrg, Jml, Satuan, Konv, Harga, Disc, total,
                       UIDMutasi, ItemMutasi)
SELECT 'BT', 'DEMOBT4701', 1, 'ATK-020', 'GD', 'KERTAS HVS A4 70 GSM', 10, 'PCS', 1, 3000, 0, 30000,
       'demo-mutasi-4701', 1
 WHERE NOT EXISTS (SELECT 1 FROM tr_beli_d WHERE NoBeli = 'DEMOBT4701');
SET @velmora_post = IF(EXISTS (SELECT 1 FROM tr_kartustock_new WHERE Sumber = 'tr_beli_d' AND NoTrans = 'DEMOBT4701'),
                       'DO 0',
                       'BEGIN NOT ATOMIC CALL StockAfter(''Pembelian'', ''DEMOBT4701''); CALL HutangAfter(''Pembelian'', ''DEMOBT4701''); CALL SimpanJurnal_Pembelian(''DEMOBT4701''); END');
PREPARE velmora_post FROM @velmora_post;
EXECUTE velmora_post;
DEALLOCATE PREPARE velmora_post;

INSERT IGNORE INTO tr_mutasi_d (UID, NoTrans, NoItem, KodeBrg, NamaBrg, Harga, Jml, Satuan, Konv, Total)
VALUES ('demo-mutasi-4701', 'WUJ-4701', 1, 'ATK-020', 'KERTAS HVS A4 70 GSM', 3000, 12, 'PCS', 1, 36000),
       ('demo-mutasi-4701', 'WUJ-4701', 2, 'ATK-021', 'AMPLOP COKLAT PANJANG', 2000, 5, 'PCS', 1, 10000);
INSERT IGNORE INTO tb_rekonsiliasi (UID, TxHash) VALUES ('demo-mutasi-4701', 'isi-baru');
INSERT IGNORE INTO tb_sync_mutasi (UID, SyncID) VALUES ('demo-mutasi-4701', 1), ('demo-mutasi-4701', 2);
