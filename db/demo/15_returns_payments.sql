SET sql_mode='NO_ENGINE_SUBSTITUTION';

-- Sales returns and customer payments on the demo branch: the codes of both
-- documents, the payment codes a customer pays with, the accounts their
-- journals book to (a bank account among them), and one stored wholesale
-- invoice of TB Sinar Jaya a week old, with its stock and receivable, that
-- can be returned in part and paid in two payments. As in 01_branch.sql,
-- rows already present are left as they are.

INSERT IGNORE INTO mperkiraan (Tahun, Kode_perk, Nama_perk, Sub_perk, Neraca, DK)
VALUES (YEAR(CURDATE()), '11101', 'Kas Besar', 'True', 1, 'D'),
       (YEAR(CURDATE()), '11102', 'Bank BCA', 'True', 1, 'D'),
       (YEAR(CURDATE()), '21301', 'PPN Keluaran', 'True', 1, 'K'),
       (YEAR(CURDATE()), '41203', 'Retur Penjualan Grosir', 'True', 2, 'D');

INSERT INTO tm_setupall (Groups, SubGroups, NilaiNum, NilaiChar, KetNilai, Visible)
SELECT v.g, v.s, 0, v.c, v.k, 'Y'
FROM (
            SELECT 'Trans Jual Grosir' AS g, '01' AS s, 'JT' AS c, 'Kode transaksi penjualan grosir' AS k
  UNION ALL SELECT 'Trans Retur Jual', '01', 'RJ', 'Kode transaksi retur penjualan grosir'
  UNION ALL SELECT 'Trans Bayar Jual', '01', 'YJ', 'Kode transaksi pembayaran penjualan'
  UNION ALL SELECT 'Kode Bayar Jual', '01', 'TUNAI', 'Tunai'
  UNION ALL SELECT 'Kode Bayar Jual', '02', 'TRANSFER', 'Transfer bank'
  UNION ALL SELECT 'Kode Bayar Jual', '03', 'GIRO', 'Giro / cek'
  UNION ALL SELECT 'AkunKodeBayar', 'TUNAI', '11101', 'Kas penerimaan tunai'
  UNION ALL SELECT 'AutoJurnal', 'PPNKeluaran', '21301', 'PPN keluaran'
  UNION ALL SELECT 'AutoJurnal', 'ReturPenjualan', '41203', 'Retur penjualan grosir'
  UNION ALL SELECT 'Default List Filter', 'ListReturJual', 'Semua', 'Filter awal list retur penjualan'
) v
WHERE NOT EXISTS (SELECT 1 FROM tm_setupall t WHERE t.Groups = v.g AND t.SubGroups = v.s);

-- The invoice: 2 dozen exercise books (24 pieces) and 2 cartons of water
-- (48 bottles), 5 % off the header, 11 % VAT. Its stock and the customer's
-- receivable come from the routines every invoice save calls.
INSERT INTO tr_jual_m (TransJual, NoJual, TglJual, TglJT, KodeCust, NamaCust, Alamat, Kota, DiscRp, PPN, Tambahan,
                       PPNRps, Nilai, Sisa, Valas, ExRate, Keterangan, JenisTransaksi, Divisi)
SELECT 'JT', 'DEMOJT001', CURDATE() - INTERVAL 7 DAY, CURDATE() + INTERVAL 38 DAY, 'C0001', 'TB Sinar Jaya',
       'Jl. Pandanaran 20', 'SEMARANG', 12000, 11, 0, 25476, 257076, 257076, 'IDR', 1, 'Nota demo retur dan bayar',
       'Tempo', 'Galvalum'
WHERE NOT EXISTS (SELECT 1 FROM tr_jual_m WHERE NoJual = 'DEMOJT001');

INSERT IGNORE INTO tr_jual_d (TransJual, NoJual, ItemJual, KodeBrg, NamaBrg, Jml, Satuan, Konv, Harga, Disc, KodeGd,
                              HargaAvg)
VALUES ('JT', 'DEMOJT001', 1, 'ATK-001', 'BUKU TULIS 38 LEMBAR', 24, 'PCS', 1, 3750, 0, 'GD', 3000),
       ('JT', 'DEMOJT001', 2, 'MNM-001', 'AIR MINERAL 600 ML', 48, 'PCS', 1, 3200, 0, 'GD', 2500);

CALL StockBefore('Penjualan', 'DEMOJT001');
CALL StockAfter('Penjualan', 'DEMOJT001');
CALL PiutangAfter('Penjualan', 'DEMOJT001');
