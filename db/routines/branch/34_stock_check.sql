SET SESSION sql_mode = 'NO_ENGINE_SUBSTITUTION';

-- A check for support and tests, called by nothing in the program:
-- stk_PeriksaBarang(item) counts the item's stock per warehouse again from
-- the documents themselves, source by source as the ledger's writers define
-- them (a cancelled document counts nothing, since its reversal rows take
-- it back out; a line of the documents posted line by line counts before
-- its header is written, as its trigger posts it), and compares it with the ledger and the stock row. It fills
-- the session table tmp_stk_periksa with the warehouses where the three
-- differ (KodeGd, Dokumen, Buku = the ledger's sum, Stock = StockAkhir);
-- no row means the documents, the ledger and the stock agree. Like every
-- routine here it returns no result set.

DELIMITER $$

CREATE OR REPLACE PROCEDURE stk_PeriksaBarang(pKodeBrg VARCHAR(20))
MODIFIES SQL DATA
BEGIN
  -- A row per warehouse: a heap table, emptied for every item. The item's
  -- movements can be a year of its documents, so they get a table of their
  -- own for the call, dropped again at its end: an InnoDB temporary table
  -- that is only emptied keeps every deleted row (purge never visits
  -- temporary tables), and a session checking item after item would read
  -- through the movements of all the items before.
  CREATE TEMPORARY TABLE IF NOT EXISTS tmp_stk_periksa (
    KodeGd  VARCHAR(10)   NOT NULL,
    Dokumen DECIMAL(19,4) NOT NULL DEFAULT 0,
    Buku    DECIMAL(19,4) NOT NULL DEFAULT 0,
    Stock   DECIMAL(19,4) NOT NULL DEFAULT 0,
    PRIMARY KEY (KodeGd)
  ) ENGINE=MEMORY;
  DROP TEMPORARY TABLE IF EXISTS tmp_stk_gerak;
  CREATE TEMPORARY TABLE tmp_stk_gerak (
    KodeGd VARCHAR(10)   NOT NULL,
    Jumlah DECIMAL(19,4) NOT NULL DEFAULT 0
  ) ENGINE=InnoDB;
  DELETE FROM tmp_stk_periksa;

  -- AX opening stock
  INSERT INTO tmp_stk_gerak
  SELECT IFNULL(KodeGd, ''), stk_Jumlah(SaldoAwal, Konv) FROM tb_saldoawal WHERE KodeBrg = pKodeBrg;
  -- D1 purchases, K1 purchase returns
  INSERT INTO tmp_stk_gerak
  SELECT IFNULL(d.KodeGd, ''), stk_Jumlah(d.Jml, d.Konv)
    FROM tr_beli_d d JOIN tr_beli_m m ON m.NoBeli = d.NoBeli AND m.TransBeli = d.TransBeli
   WHERE d.KodeBrg = pKodeBrg AND NOT stk_IsBatal(m.TglBatal);
  INSERT INTO tmp_stk_gerak
  SELECT IFNULL(d.KodeGd, ''), -stk_Jumlah(d.Jml, d.Konv)
    FROM tr_retbeli_d d JOIN tr_retbeli_m m ON m.NoRetB = d.NoRetB
   WHERE d.KodeBrg = pKodeBrg AND NOT stk_IsBatal(m.TglBatal);
  -- K4 retail sales, D5 retail returns
  INSERT INTO tmp_stk_gerak
  SELECT IFNULL(d.KodeGd, ''), -stk_Jumlah(d.Jml, d.Konv)
    FROM tr_jualr_d d LEFT JOIN tr_jualr_m m ON m.NoJualR = d.NoJualR AND m.TransRetail = d.TransRetail
   WHERE d.KodeBrg = pKodeBrg AND NOT stk_IsBatal(m.TglBatal);
  INSERT INTO tmp_stk_gerak
  SELECT IFNULL(d.KodeGd, ''), stk_Jumlah(d.Jml, d.Konv)
    FROM tr_retjualr_d d LEFT JOIN tr_retjualr_m m ON m.NoRetJ = d.NoRetJ AND m.TransRetJ = d.TransRetJ
   WHERE d.KodeBrg = pKodeBrg AND NOT stk_IsBatal(m.TglBatal);
  -- K6 wholesale invoices, D7 sales returns
  INSERT INTO tmp_stk_gerak
  SELECT IFNULL(d.KodeGd, ''), -stk_Jumlah(d.Jml, d.Konv)
    FROM tr_jual_d d JOIN tr_jual_m m ON m.NoJual = d.NoJual AND m.TransJual = d.TransJual
   WHERE d.KodeBrg = pKodeBrg AND NOT stk_IsBatal(m.TglBatal);
  INSERT INTO tmp_stk_gerak
  SELECT IFNULL(d.KodeGd, ''), stk_Jumlah(d.Jml, stk_KonvRetJual(d.NoJual, d.ItemJual, d.Konv))
    FROM tr_retjual_d d JOIN tr_retjual_m m ON m.NoRetJ = d.NoRetJ
   WHERE d.KodeBrg = pKodeBrg AND NOT stk_IsBatal(m.TglBatal);
  -- D3 / K3 stock corrections
  INSERT INTO tmp_stk_gerak
  SELECT IFNULL(d.KodeGd, ''),
         IF(IFNULL(d.SelisihLebih, 0) > 0, stk_Jumlah(d.SelisihLebih, d.Konv), 0)
         - IF(IFNULL(d.SelisihKurang, 0) > 0, stk_Jumlah(d.SelisihKurang, d.Konv), 0)
    FROM tr_koreksistc_d d JOIN tr_koreksistc_m m ON m.NoKoreksi = d.NoKoreksi
   WHERE d.KodeBrg = pKodeBrg;
  -- K11 warehouse transfers, out of one warehouse and into another
  INSERT INTO tmp_stk_gerak
  SELECT IFNULL(d.KodeGdAsal, ''), -stk_Jumlah(d.Jumlah, d.Konv)
    FROM tr_pindahgd_d d LEFT JOIN tr_pindahgd_m m ON m.NoPindahGd = d.NoPindahGd
   WHERE d.KodeBrg = pKodeBrg AND NOT stk_IsBatal(m.TglBatal);
  INSERT INTO tmp_stk_gerak
  SELECT IFNULL(d.KodeGdTujuan, ''), stk_Jumlah(d.Jumlah, d.Konv)
    FROM tr_pindahgd_d d LEFT JOIN tr_pindahgd_m m ON m.NoPindahGd = d.NoPindahGd
   WHERE d.KodeBrg = pKodeBrg AND NOT stk_IsBatal(m.TglBatal);
  -- KB damaged goods
  INSERT INTO tmp_stk_gerak
  SELECT IFNULL(d.KodeGdAsal, ''), -stk_Jumlah(d.Jumlah, d.Konv)
    FROM tr_buanggd_d d LEFT JOIN tr_buanggd_m m ON m.NoBuangGd = d.NoBuangGd
   WHERE d.KodeBrg = pKodeBrg AND NOT stk_IsBatal(m.TglBatal);
  -- K2 production materials, D2 production results
  INSERT INTO tmp_stk_gerak
  SELECT IFNULL(d.KodeGd, ''), -stk_Jumlah(d.Jml, d.Konv)
    FROM tr_hasilproduksi_d d LEFT JOIN tr_hasilproduksi_m m ON m.TransProd = d.TransProd AND m.NoProduksi = d.NoProduksi
   WHERE d.KodeBrg = pKodeBrg;
  INSERT INTO tmp_stk_gerak
  SELECT IFNULL(KodeGD, ''), ROUND(IFNULL(JmlProduksi, 0), 4) FROM tr_hasilproduksi_m WHERE KodeProduk = pKodeBrg;
  -- K15 raw-material issues
  INSERT INTO tmp_stk_gerak
  SELECT IFNULL(d.KodeGd, ''), -stk_Jumlah(d.Jml, d.Konv)
    FROM tr_bbKeluar_d d LEFT JOIN tr_bbKeluar_m m ON m.Transbb = d.Transbb AND m.Nobb = d.Nobb
   WHERE d.KodeBrg = pKodeBrg;
  -- K8 kit sales, D9 kit returns
  INSERT INTO tmp_stk_gerak
  SELECT IFNULL(d.KodeGd, ''), -stk_Jumlah(d.Jml, d.Konv)
    FROM tr_jualrakitan_d d LEFT JOIN tr_jualrakitan_m m ON m.TransJual = d.TransJual AND m.NoJual = d.NoJual
   WHERE d.KodeBrg = pKodeBrg AND NOT stk_IsBatal(m.TglBatal);
  INSERT INTO tmp_stk_gerak
  SELECT IFNULL(d.KodeGd, ''), stk_Jumlah(d.Jml, d.Konv)
    FROM tr_retjualrakitan_d d LEFT JOIN tr_retjualrakitan_m m ON m.TransRetJ = d.TransRetJ AND m.NoRetJ = d.NoRetJ
   WHERE d.KodeBrg = pKodeBrg AND NOT stk_IsBatal(m.TglBatal);

  -- the shared database's documents of this branch: K13 toll dispatches,
  -- D13 toll receipts, K14 / D14 toll returns, K12 / D12 locked branch
  -- transfers (into and out of "GD")
  SET @stk_barang = pKodeBrg;
  SET @stk_cabang = CONCAT('(SELECT c.Cabang FROM ', stk_DbShared(), '.tm_cabang c WHERE c.DatabaseName = DATABASE())');
  SET @stk_sql = CONCAT(
    'INSERT INTO tmp_stk_gerak SELECT IFNULL(d.KodeGD, ''''), -ROUND(IFNULL(d.Jml, 0), 4) FROM ', stk_DbShared(),
    '.tr_jualmaklon_d d JOIN ', stk_DbShared(), '.tr_jualmaklon_m m ON m.NoJualMaklon = d.NoJualMaklon',
    ' WHERE d.KodeBrg = ? AND m.CabangTujuan = ''DSV'' AND m.CabangAsal IN ', @stk_cabang,
    ' UNION ALL SELECT IFNULL(d.KodeGD, ''''), ROUND(IFNULL(d.Jml, 0), 4) FROM ', stk_DbShared(),
    '.tr_belimaklon_d d JOIN ', stk_DbShared(), '.tr_belimaklon_m m ON m.NoBeliMaklon = d.NoBeliMaklon',
    ' WHERE d.KodeBrg = ? AND m.CabangAsal = ''DSV'' AND m.CabangTujuan IN ', @stk_cabang,
    ' UNION ALL SELECT IFNULL(d.KodeGd, ''''), IF(m.CabangTujuan = ''DSV'', -1, 1) * ROUND(IFNULL(d.Jml, 0), 4) FROM ',
    stk_DbShared(), '.tr_returmaklon_d d JOIN ', stk_DbShared(), '.tr_returmaklon_m m ON m.NoReturMaklon = d.NoReturMaklon',
    ' WHERE d.KodeBrg = ? AND ((m.CabangTujuan = ''DSV'' AND m.CabangAsal IN ', @stk_cabang,
    ') OR (m.CabangAsal = ''DSV'' AND m.CabangTujuan IN ', @stk_cabang, '))',
    ' UNION ALL SELECT ''GD'', stk_Jumlah(d.Jml, d.Konv) * ((m.CabangTujuan IN ', @stk_cabang,
    ') - (m.CabangAsal IN ', @stk_cabang, ')) FROM ', stk_DbShared(), '.tr_mutasicabang_d d JOIN ', stk_DbShared(),
    '.tr_mutasicabang_m m ON m.NoMutasi = d.NoMutasi WHERE d.KodeBrg = ? AND m.StatusMutasi = ''Terkunci''');
  PREPARE stk_stmt FROM @stk_sql;
  EXECUTE stk_stmt USING @stk_barang, @stk_barang, @stk_barang, @stk_barang;
  DEALLOCATE PREPARE stk_stmt;

  INSERT INTO tmp_stk_periksa (KodeGd, Dokumen)
  SELECT KodeGd, SUM(Jumlah) FROM tmp_stk_gerak GROUP BY KodeGd;
  INSERT INTO tmp_stk_periksa (KodeGd, Buku)
  SELECT KodeGD, SUM(Debet - Kredit) FROM tr_kartustock_new WHERE KodeBrg = pKodeBrg GROUP BY KodeGD
  ON DUPLICATE KEY UPDATE Buku = VALUES(Buku);
  INSERT INTO tmp_stk_periksa (KodeGd, Stock)
  SELECT KodeGd, IFNULL(StockAkhir, 0) FROM tm_stockbrg WHERE KodeBrg = pKodeBrg
  ON DUPLICATE KEY UPDATE Stock = VALUES(Stock);
  DELETE FROM tmp_stk_periksa WHERE Dokumen = Buku AND Buku = Stock;
  DROP TEMPORARY TABLE tmp_stk_gerak;
END$$

DELIMITER ;
