SET sql_mode='NO_ENGINE_SUBSTITUTION';

-- Sales returns and customer payments on the demo branch: the codes of both
-- documents, the payment codes a customer pays with, the cash and bank
-- accounts a payment books to, and one stored wholesale invoice of TB Sinar
-- Jaya a week old, with its stock and receivable, that can be returned in
-- part and paid in two payments. The invoice sells an item of its own
-- (cement, one unit), brought into stock by a stock correction, so that the
-- other items keep the stock the cash desk's demo sells from. The return's
-- journal books VAT and returns to the sales account (the "AutoJurnal"
-- fallbacks). As in 01_branch.sql, rows already present are left as they
-- are.

INSERT IGNORE INTO mperkiraan (Tahun, Kode_perk, Nama_perk, Sub_perk, Neraca, DK)
VALUES (YEAR(CURDATE()), '111001', 'Kas', 'True', 2, 'D'),
       (YEAR(CURDATE()), '111002', 'Bank BCA', 'True', 2, 'D');

INSERT INTO tm_setupall (Groups, SubGroups, NilaiNum, NilaiChar, KetNilai, Visible)
SELECT v.g, v.s, 0, v.c, v.k, 'Y'
FROM (
            SELECT 'Trans Jual Grosir' AS g, '01' AS s, 'JT' AS c, 'Kode transaksi penjualan grosir' AS k
  UNION ALL SELECT 'Trans Retur Jual', '01', 'RJ', 'Kode transaksi retur penjualan grosir'
  UNION ALL SELECT 'Trans Bayar Jual', '01', 'YJ', 'Kode transaksi pembayaran penjualan'
  UNION ALL SELECT 'Kode Bayar Jual', '01', 'TUNAI', 'Tunai'
  UNION ALL SELECT 'Kode Bayar Jual', '02', 'TRANSFER', 'Transfer bank'
  UNION ALL SELECT 'Kode Bayar Jual', '03', 'GIRO', 'Giro / cek'
  UNION ALL SELECT 'AkunKodeBayar', 'TUNAI', '111001', 'Kas penerimaan tunai'
  UNION ALL SELECT 'Default List Filter', 'ListReturJual', 'Semua', 'Filter awal list retur penjualan'
) v
WHERE NOT EXISTS (SELECT 1 FROM tm_setupall t WHERE t.Groups = v.g AND t.SubGroups = v.s);

INSERT IGNORE INTO tm_barang (KodeBrg, NamaBrg, KodeGol, KodeSupp, JenisBrg, Kondisi, GudangBrg, Berat, Satuan,
                              Satuan1, Konv1, HargaAvg, HargaRetail, HargaGrosir, HargaMinim,
                              DefaultGdBeli, DefaultGdJual, Aktif, Keterangan, TglRelease)
VALUES ('SMN-001', 'SEMEN 50 KG', 'ATK', 'SP01', 'INVENTORY', 'Bagus', 'GUDANG', 50, 'SAK',
        '', 1, 52000, 62000, 60000, 56000, 'GD', 'GD', 'Y', '', NOW());

INSERT INTO tr_koreksistc_m (NoKoreksi, TglKoreksi, KodeGDKoreksi, JenisKoreksi, Keterangan)
SELECT 'DEMOKR001', CURDATE() - INTERVAL 10 DAY, 'GD', 'Tambah', 'Stok awal semen demo'
WHERE NOT EXISTS (SELECT 1 FROM tr_koreksistc_m WHERE NoKoreksi = 'DEMOKR001');
INSERT IGNORE INTO tr_koreksistc_d (NoKoreksi, ItemDet, KodeBrg, SelisihLebih, SelisihKurang, Harga, KodeGd)
VALUES ('DEMOKR001', 1, 'SMN-001', 100, 0, 52000, 'GD');
CALL StockBefore('Koreksi', 'DEMOKR001');
CALL StockAfter('Koreksi', 'DEMOKR001');

-- The invoice: 20 bags at 60,000 less 5,000 a bag, 10,000 off the header,
-- 11 % VAT. Its stock and the customer's receivable come from the routines
-- every invoice save calls.
INSERT INTO tr_jual_m (TransJual, NoJual, TglJual, TglJT, KodeCust, NamaCust, Alamat, Kota, DiscRp, PPN, Tambahan,
                       PPNRps, Nilai, Sisa, Valas, ExRate, Keterangan, JenisTransaksi, Divisi)
SELECT 'JT', 'DEMOJT001', CURDATE() - INTERVAL 7 DAY, CURDATE() + INTERVAL 38 DAY, 'C0001', 'TB Sinar Jaya',
       'Jl. Pandanaran 20', 'SEMARANG', 10000, 11, 0, 119900, 1209900, 1209900, 'IDR', 1, 'Nota demo retur dan bayar',
       'Tempo', 'Galvalum'
WHERE NOT EXISTS (SELECT 1 FROM tr_jual_m WHERE NoJual = 'DEMOJT001');

INSERT IGNORE INTO tr_jual_d (TransJual, NoJual, ItemJual, KodeBrg, NamaBrg, Jml, Satuan, Konv, Harga, Disc, KodeGd,
                              HargaAvg)
VALUES ('JT', 'DEMOJT001', 1, 'SMN-001', 'SEMEN 50 KG', 20, 'SAK', 1, 60000, 5000, 'GD', 52000);

CALL StockBefore('Penjualan', 'DEMOJT001');
CALL StockAfter('Penjualan', 'DEMOJT001');
CALL PiutangAfter('Penjualan', 'DEMOJT001');
