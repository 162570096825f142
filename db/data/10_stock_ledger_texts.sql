SET sql_mode='NO_ENGINE_SUBSTITUTION';

-- The stock ledger's descriptions as the stock card gives them. Rows posted
-- before the ledger routines wrote the card's texts (the invoice without
-- its salesman, "RETJUAL" for a sales return, "Mutasi Masuk Dari", the
-- damaged-goods remark, the production and toll texts) are rewritten; rows
-- already right are left alone, so a second run changes nothing.

-- Wholesale invoice (K6): the customer's name and the salesman's code.
UPDATE tr_kartustock_new k
  JOIN tr_jual_m m ON m.NoJual = k.NoTrans AND m.TransJual = k.TransID
   SET k.Keterangan = stk_KetJual(m.NamaCust, m.KodeSales)
 WHERE k.Sumber = 'tr_jual_d' AND k.Batal = 0
   AND NOT (BINARY k.Keterangan <=> BINARY stk_KetJual(m.NamaCust, m.KodeSales));

-- Sales return (D7): the customer's name from the customer master.
UPDATE tr_kartustock_new k
  JOIN tr_retjual_m m ON m.NoRetJ = k.NoTrans
  LEFT JOIN tm_customer c ON c.KodeCust = m.KodeCust
   SET k.Keterangan = c.NamaCust
 WHERE k.Sumber = 'tr_retjual_d' AND k.Batal = 0 AND NOT (BINARY k.Keterangan <=> BINARY c.NamaCust);

-- Stock correction (D3 / K3): the remark cut to the card's width.
UPDATE tr_kartustock_new k
  JOIN tr_koreksistc_m m ON m.NoKoreksi = k.NoTrans
   SET k.Keterangan = stk_KetKoreksi(m.Keterangan)
 WHERE k.Sumber = 'tr_koreksistc_d' AND NOT (BINARY k.Keterangan <=> BINARY stk_KetKoreksi(m.Keterangan));

-- Damaged goods (KB), the receiving side of a warehouse transfer (K11),
-- production materials (K2) and results (D2), toll documents (K13, D13,
-- K14, D14): fixed texts, or the line's source warehouse.
UPDATE tr_kartustock_new k
   SET k.Keterangan = 'BARANG RUSAK'
 WHERE k.Sumber = 'tr_buanggd_d' AND k.Batal = 0 AND NOT (BINARY k.Keterangan <=> BINARY 'BARANG RUSAK');

UPDATE tr_kartustock_new k
  JOIN tr_pindahgd_d d ON d.NoPindahGd = k.NoTrans AND d.ItemDet = k.NoItemTrans
   SET k.Keterangan = CONCAT('Mutasi Masuk dr ', IFNULL(d.KodeGdAsal, ''))
 WHERE k.Sumber = 'tr_pindahgd_d' AND k.Batal = 0 AND k.Urut = 1
   AND NOT (BINARY k.Keterangan <=> BINARY CONCAT('Mutasi Masuk dr ', IFNULL(d.KodeGdAsal, '')));

UPDATE tr_kartustock_new k
   SET k.Keterangan = CASE k.KodeMutasi
         WHEN 'K2' THEN 'Bahan Produksi'
         WHEN 'D2' THEN 'Hasil Produksi'
         WHEN 'K13' THEN 'Jual Maklon Ke DSV'
         WHEN 'D13' THEN 'Beli Maklon dari DSV'
         WHEN 'K14' THEN 'Retur Maklon ke DSV'
         ELSE 'Retur Maklon dari DSV' END
 WHERE k.KodeMutasi IN ('K2', 'D2', 'K13', 'D13', 'K14', 'D14')
   AND k.Sumber IN ('tr_hasilproduksi_d', 'tr_hasilproduksi_m', 'tr_jualmaklon_d', 'tr_belimaklon_d',
                    'tr_returmaklon_d')
   AND NOT (BINARY k.Keterangan <=> BINARY CASE k.KodeMutasi
         WHEN 'K2' THEN 'Bahan Produksi'
         WHEN 'D2' THEN 'Hasil Produksi'
         WHEN 'K13' THEN 'Jual Maklon Ke DSV'
         WHEN 'D13' THEN 'Beli Maklon dari DSV'
         WHEN 'K14' THEN 'Retur Maklon ke DSV'
         ELSE 'Retur Maklon dari DSV' END);

-- Branch transfers (K12 / D12): the line's receiver or sender, from the
-- shared database.
SET @velmora_sql = CONCAT(
  'UPDATE tr_kartustock_new k JOIN ', stk_DbShared(), '.tr_mutasicabang_d d',
  ' ON d.NoMutasi = k.NoTrans AND d.NoItem = k.NoItemTrans',
  ' SET k.Keterangan = IF(k.KodeMutasi = ''K12'', CONCAT(''Mutasi Keluar Ke '', IFNULL(d.Penerima, '''')),',
  ' CONCAT(''Mutasi Masuk dari '', IFNULL(d.Pengirim, '''')))',
  ' WHERE k.Sumber = ''tr_mutasicabang_d'' AND k.KodeMutasi IN (''K12'', ''D12'')');
PREPARE velmora_stmt FROM @velmora_sql;
EXECUTE velmora_stmt;
DEALLOCATE PREPARE velmora_stmt;
