SET sql_mode='NO_ENGINE_SUBSTITUTION';

-- The cash desk of the demo branch: the accounts of this year that its
-- automatic journal books to, the "AutoJurnal" rows naming them, card
-- accounts ("111..."), the transaction code, the print and price settings,
-- and the receipt and closing layouts, so that a sale of the demo items
-- (02_master.sql: three items in two units with opening stock) can be made,
-- paid by card, printed and closed at once. As in 01_branch.sql, rows
-- already present are left as they are.

-- Detail accounts of this year, six characters as the company row's
-- sub-account length.
INSERT IGNORE INTO mperkiraan (Tahun, Kode_perk, Nama_perk, Sub_perk, Neraca, DK)
VALUES (YEAR(CURDATE()), '111001', 'Kas', 'True', 2, 'D'),
       (YEAR(CURDATE()), '111002', 'Bank BCA', 'True', 2, 'D'),
       (YEAR(CURDATE()), '111003', 'Bank Mandiri', 'True', 2, 'D'),
       (YEAR(CURDATE()), '114001', 'Persediaan Barang Dagang', 'True', 2, 'D'),
       (YEAR(CURDATE()), '412001', 'Penjualan Retail', 'True', 2, 'K'),
       (YEAR(CURDATE()), '412002', 'Potongan Penjualan Retail', 'True', 2, 'D'),
       (YEAR(CURDATE()), '413001', 'Pendapatan Jasa', 'True', 2, 'K'),
       (YEAR(CURDATE()), '512001', 'Harga Pokok Penjualan', 'True', 2, 'D');

-- A settings row is added only while its group and subgroup have none (the
-- table has no key on them).
INSERT INTO tm_setupall (Groups, SubGroups, NilaiNum, NilaiChar, KetNilai, Visible)
SELECT v.g, v.s, v.n, v.c, v.k, 'Y'
FROM (
            SELECT 'AutoJurnal' AS g, 'Kas' AS s, 0 AS n, '111001' AS c, 'Kas penjualan tunai' AS k
  UNION ALL SELECT 'AutoJurnal', 'Hpp', 0, '512001', 'Harga pokok barang terjual'
  UNION ALL SELECT 'AutoJurnal', 'PersediaanBarang', 0, '114001', 'Persediaan barang dagang'
  UNION ALL SELECT 'AutoJurnal', 'PendapatanPenjualan', 0, '412001', 'Pendapatan penjualan'
  UNION ALL SELECT 'AutoJurnal', 'PendapatanDiskon', 0, '412002', 'Potongan penjualan'
  UNION ALL SELECT 'AutoJurnal', 'PendapatanLain', 0, '413001', 'Pendapatan jasa (barang Service)'
  UNION ALL SELECT 'Trans Jual Retail', '01', 0, 'JR', 'Kode transaksi penjualan retail'
  UNION ALL SELECT 'Set Harga Penjualan', 'PenjualanRetail', 0, 'HargaRetail', NULL
  UNION ALL SELECT 'Penjualan Retail', 'ModeCetak', 0, 'Cetak', 'Cetak atau Lihat'
  UNION ALL SELECT 'Penjualan Retail', 'FormatCetak', 0, 'Struk', 'Struk atau Invoice'
  UNION ALL SELECT 'Set Cetak Invoice', 'NamaCustLunas', 0, 'UMUM', 'Nama pembeli penjualan baru'
  -- Receipt of 40 characters a line.
  UNION ALL SELECT 'Set Cetak Struk', 'MarginAtas', 0, '', NULL
  UNION ALL SELECT 'Set Cetak Struk', 'MarginBawah', 5, '', NULL
  UNION ALL SELECT 'Set Cetak Struk', 'MarginKiri', 0, '', NULL
  UNION ALL SELECT 'Set Cetak Struk', 'MarginKanan', 0, '', NULL
  UNION ALL SELECT 'Set Cetak Struk', 'SpasiHederKeDetail', 1, '', NULL
  UNION ALL SELECT 'Set Cetak Struk', 'MaxChar', 40, '', NULL
  UNION ALL SELECT 'Set Cetak Struk', 'MaxBaris', 999, '', NULL
  UNION ALL SELECT 'Set Cetak Struk', 'KeteranganFooter1', 0, 'Terima Kasih Atas Kunjungan Anda', NULL
  UNION ALL SELECT 'Set Cetak Struk', 'KeteranganFooter2', 0, 'Barang yang dibeli tidak dapat ditukar', NULL
  UNION ALL SELECT 'Set Cetak Struk', 'GantiKertas', 0, 'N', NULL
  UNION ALL SELECT 'Set Cetak Struk', 'CetakSampaiMaxBaris', 0, 'N', NULL
  -- Cashier closing report, 36 characters inside margins of 2.
  UNION ALL SELECT 'Set Cetak Closing', 'MarginAtas', 1, '', NULL
  UNION ALL SELECT 'Set Cetak Closing', 'MarginBawah', 3, '', NULL
  UNION ALL SELECT 'Set Cetak Closing', 'MarginKiri', 2, '', NULL
  UNION ALL SELECT 'Set Cetak Closing', 'MarginKanan', 2, '', NULL
  UNION ALL SELECT 'Set Cetak Closing', 'SpasiHederKeDetail', 1, '', NULL
  UNION ALL SELECT 'Set Cetak Closing', 'MaxChar', 40, '', NULL
  UNION ALL SELECT 'Set Cetak Closing', 'MaxBaris', 0, '', NULL
  UNION ALL SELECT 'Set Cetak Closing', 'GantiKertas', 0, 'N', NULL
  UNION ALL SELECT 'Set Cetak Closing', 'CetakSampaiMaxBaris', 0, 'N', NULL
) v
WHERE NOT EXISTS (SELECT 1 FROM tm_setupall t WHERE t.Groups = v.g AND t.SubGroups = v.s);

-- Opening stock and stock rows written before the stock ledger kept them
-- (a demo branch loaded by an older checkout): post the opening rows to the
-- ledger and set every stock row to its ledger sum. On a fresh load this
-- changes nothing.
CALL stk_SaldoAwal_Sinkron(NULL);
